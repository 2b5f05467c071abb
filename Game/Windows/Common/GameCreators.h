#pragma once
// The creators that the game's registrations read. The game registers its widget types, map object
// types and minigames by name at fixed points of its start; the classes behind most rows belong to
// later subsystems. Each of those provides its creators here from its own registration function
// (called before the application starts), and the registration rows take them from this table. A
// row without a creator is skipped with one log line, so the engine's and the quest engine's own
// handling of an unknown name applies.
//
// Main thread only; filled before the registrations run.

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ob::gui
{
class CWidget;
}
namespace qe
{
class CScene;
class CSceneObject;
class CMinigameBase;
} // namespace qe

namespace game
{

// A new widget (reference count 0, empty name).
using GameWidgetCreator = std::function<ob::gui::CWidget*()>;
// The quest engine's factory forms.
using GameObjectFactory = qe::CSceneObject* (*)(qe::CScene* scene);
using GameMinigameFactory = std::unique_ptr<qe::CMinigameBase> (*)();

class CGameCreators
{
public:
    static CGameCreators& Instance();

    // A later provision of a name replaces the earlier one.
    void ProvideWidget(const std::string& name, GameWidgetCreator creator);
    void ProvideMapObject(const std::string& name, GameObjectFactory factory);
    void ProvideMinigame(const std::string& name, GameMinigameFactory factory);

    // Empty (or null) when nothing was provided under the name.
    GameWidgetCreator Widget(const std::string& name) const;
    GameObjectFactory MapObject(const std::string& name) const;
    GameMinigameFactory Minigame(const std::string& name) const;

    // Forgets every provision (tests).
    void Clear();

private:
    std::map<std::string, GameWidgetCreator> m_Widgets;
    std::map<std::string, GameObjectFactory> m_MapObjects;
    std::map<std::string, GameMinigameFactory> m_Minigames;
};

} // namespace game
