/*
 * Keeps three tables from name to creator behind one shared object: registration code fills them
 * and lookups hand back a copy of the entry, so nothing is created here. Lookups go through find,
 * never operator[], so asking for an unknown name leaves the tables unchanged.
 */
#include "Game/Windows/Common/GameCreators.h"

namespace game
{

CGameCreators& CGameCreators::Instance()
{
    static CGameCreators creators;
    return creators;
}

void CGameCreators::ProvideWidget(const std::string& name, GameWidgetCreator creator)
{
    m_Widgets[name] = std::move(creator);
}

void CGameCreators::ProvideMapObject(const std::string& name, GameObjectFactory factory)
{
    m_MapObjects[name] = factory;
}

void CGameCreators::ProvideMinigame(const std::string& name, GameMinigameFactory factory)
{
    m_Minigames[name] = factory;
}

GameWidgetCreator CGameCreators::Widget(const std::string& name) const
{
    const auto it = m_Widgets.find(name);
    // Calling an empty std::function throws std::bad_function_call, so the result has to be tested
    // before it is called.
    return it == m_Widgets.end() ? GameWidgetCreator() : it->second;
}

GameObjectFactory CGameCreators::MapObject(const std::string& name) const
{
    const auto it = m_MapObjects.find(name);
    return it == m_MapObjects.end() ? nullptr : it->second;
}

GameMinigameFactory CGameCreators::Minigame(const std::string& name) const
{
    const auto it = m_Minigames.find(name);
    return it == m_Minigames.end() ? nullptr : it->second;
}

void CGameCreators::Clear()
{
    m_Widgets.clear();
    m_MapObjects.clear();
    m_Minigames.clear();
}

} // namespace game
