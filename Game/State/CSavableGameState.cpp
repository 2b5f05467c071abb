#include "Game/State/CSavableGameState.h"

#include "Game/State/StyledText.h"

#include "engine/diag/CLog.h"

#include <algorithm>
#include <string>

namespace gamestate
{

CSavableGameState::CSavableGameState(ISavable* parent, const ob::ShortString& name)
    : m_Link(this, parent, name)
{
}

bool CSavableGameState::Load(const Json::Value& value)
{
    if (!value.isObject() && !value.isNull())
        return false;
    if (value.isNull())
        return true;

    // Names already given a key. "savable_id" is in it from the start so that it never loads.
    std::vector<ob::ShortString> loaded{ob::ShortString("savable_id")};
    auto isLoaded = [&loaded](const ob::ShortString& name)
    {
        return std::any_of(loaded.begin(), loaded.end(),
                           [&name](const ob::ShortString& n) { return n == name; });
    };

    // jsoncpp lists member names in ascending byte order.
    for (const std::string& key : value.getMemberNames())
    {
        bool taken = false;
        for (ISavable* member : m_Members)
        {
            const ob::ShortString name = member->GetName();
            if (name.View() != key || isLoaded(name))
                continue;
            member->Load(value[key]);
            loaded.push_back(name);
            taken = true;
            break;
        }
        if (!taken)
            ob::diag::CLog::Instance().Write("load_state", 2, "Couldn't load attribute '%s'", key.c_str());
    }
    return true;
}

void CSavableGameState::Save(Json::Value& value) const
{
    value = Json::Value(Json::objectValue);
    for (const ISavable* member : m_Members)
        member->Save(value[std::string(member->GetName().View())]);
}

void CSavableGameState::WriteStyled(StyledText& out) const
{
    out.Members(m_Members);
}

void CSavableGameState::AddChild(ISavable* child)
{
    if (child && std::find(m_Members.begin(), m_Members.end(), child) == m_Members.end())
        m_Members.push_back(child);
}

void CSavableGameState::RemoveChild(ISavable* child)
{
    const auto at = std::find(m_Members.begin(), m_Members.end(), child);
    if (at != m_Members.end())
        m_Members.erase(at);
}

} // namespace gamestate
