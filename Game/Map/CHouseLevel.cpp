/*
 * Reads the level records of a building and the artefact lists of the store from configuration
 * elements. LoadHouseLevels walks the "Level" children, pairs each with its saved state, lets
 * CHouseLevel::Load fill the record, and then cuts the table at the first gap in the numbering.
 * Numbers of a level go through ReadConfigInt, which reports bad text and goes on, so one
 * malformed attribute does not stop the load. The caller passes one LevelReadReport through the
 * calls so that its message box appears once.
 */
#include "Game/Map/CHouseLevel.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/StateKey.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <charconv>

namespace game
{

void ReadConfigInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& out,
                   LevelReadReport* report)
{
    const std::string& text = element.GetAttributeValue(ob::ShortString(key));
    // Empty text leaves the caller's value as it was, so the default has to be set before the
    // call.
    if (text.empty())
        return;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and the value must fit: "12" and "-5" read, while "12ms", "
    // 12", "+12" and "3000000000" are reported and give 0.
    if (error == std::errc() && end == text.data() + text.size())
    {
        out = value;
        return;
    }
    out = 0;
    const char* file = report != nullptr ? report->m_File.c_str() : "";
    ob::diag::CLog::Instance().Write("map", 1, "%s: <%s> \"%s\" is no whole number: '%s'", file,
                                     element.GetName().c_str(), key, text.c_str());
    // Without a report the error is only logged; with one, m_Shown holds back every box after the
    // first.
    if (report != nullptr && !report->m_Shown)
    {
        report->m_Shown = true;
        ob::diag::ShowMessage(2, "Configuration error",
                              "%s: the number %s='%s' of <%s> does not read; it counts as 0.", file, key,
                              text.c_str(), element.GetName().c_str());
    }
}

void CHouseLevel::Load(const ob::core::CSettingsGroup& element, CHouseLevelState& levelState,
                       LevelReadReport* report)
{
    // Only the address is kept, so the state has to outlive this record and stay where it is.
    m_LevelState = &levelState;
    ReadConfigInt(element, "value", m_Value, report);
    ReadConfigInt(element, "time", m_Time, report);
    ReadConfigInt(element, "build_time", m_BuildTime, report);
    ReadConfigInt(element, "boost_cost", m_BoostCost, report);
    ReadConfigInt(element, "xp", m_Xp, report);
    element.ReadAttributeWString(ob::ShortString("title_id"), m_TitleId);
    element.ReadAttributeWString(ob::ShortString("descr"), m_Descr);
    m_Icon = element.GetFixedString(ob::ShortString("icon"));
    ReadConfigInt(element, "hearts", m_Hearts, report);
    ReadConfigInt(element, "push_text", m_PushText, report);
    ReadConfigInt(element, "push_button", m_PushButton, report);
    m_TitleId = u"$" + m_TitleId;
    m_Descr = u"$" + m_Descr;

    if (const ob::core::CSettingsGroup* requirements = element.FindGroup(ob::ShortString("Requirements")))
        m_Requirements.Load(*requirements);
    if (const ob::core::CSettingsGroup* definition = element.FindGroup(ob::ShortString("unlock_trigger")))
    {
        const auto triggers = Service<IMapTriggers>();
        std::shared_ptr<IMapTrigger> trigger =
            triggers->CreateTrigger(*definition, levelState.m_TriggerState);
        if (trigger)
        {
            // The record shares ownership of the trigger with whoever else holds it. The
            // conditions are checked at once because they may already be met when the level loads.
            // If no trigger is created, m_UnlockTrigger stays null and IsUnlocked answers true.
            m_UnlockTrigger = trigger;
            triggers->AddTrigger(trigger);
            trigger->CheckConditions();
        }
    }
}

bool CHouseLevel::IsUnlocked() const
{
    return !m_UnlockTrigger || m_UnlockTrigger->IsComplete();
}

HouseLevelTable LoadHouseLevels(const ob::core::CSettingsGroup& config,
                                gamestate::CSavableContainer<CHouseLevelState>& states,
                                const std::string& building, LevelReadReport* report)
{
    HouseLevelTable levels;
    // Level 0 is put in by hand so that the gap check, which counts from 0, passes when the
    // configuration starts at level 1.
    levels[0] = CHouseLevel();
    for (const auto& child : config.GetChildren())
    {
        if (child == nullptr || !child->GetName().Equals(ob::ShortString("Level")))
            continue;
        // A "Level" whose id is absent, empty or unreadable ends up as 0 and replaces the default
        // level 0.
        int32_t id = 0;
        ReadConfigInt(*child, "id", id, report);
        if (id < 0)
        {
            // It would sort before level 0 and cut the whole table at the first gap.
            ob::diag::CLog::Instance().Write(
                "map", 1, "%s: building '%s': \"Level\" id %d is negative; it is left out",
                report != nullptr ? report->m_File.c_str() : "", building.c_str(), id);
            continue;
        }
        const std::string key = std::to_string(id);
        CHouseLevelState& state =
            gamestate::FindOrCreateElement(states, &CHouseLevelState::m_Id, ob::ShortString(key.c_str()));
        CHouseLevel level;
        level.Load(*child, state, report);
        levels[id] = std::move(level);
    }
    // The owners step one level at a time: a gap would strand every level after it.
    int32_t expected = 0;
    // The map is sorted by id, so comparing with a running count finds the first gap: ids 0, 1, 2,
    // 4 match up to 2, then 4 meets the expected 3 and is erased with all that follow. The loop
    // must break there, as the erase invalidates the iterator.
    for (auto it = levels.begin(); it != levels.end(); ++it, ++expected)
    {
        if (it->first == expected)
            continue;
        ob::diag::CLog::Instance().Write("map", 1,
                                         "building '%s': no \"Level\" %d; the levels from %d on are left out",
                                         building.c_str(), expected, it->first);
        levels.erase(it, levels.end());
        break;
    }
    return levels;
}

void CArtefactsLists::Load(const ob::core::CSettingsGroup& group)
{
    if (group.FindAttribute(ob::ShortString("fire_cost")) != nullptr)
        group.ReadIntAttribute(ob::ShortString("fire_cost"), m_FireCost);
    for (const auto& list : group.GetChildren())
    {
        if (list == nullptr || !list->GetName().Equals(ob::ShortString("ArtefactsList")))
            continue;
        // The names are collected in a fresh vector and then assigned, so a repeated list id
        // replaces the old names instead of adding to them.
        std::vector<ob::ShortString> names;
        for (const auto& item : list->GetChildren())
            if (item != nullptr)
                names.push_back(item->GetFixedString(ob::ShortString("id")));
        m_Lists[list->GetAttributeString(ob::ShortString("id"))] = std::move(names);
    }
}

ArtefactList CArtefactsLists::GetArtefacts(const std::string& listId) const
{
    ArtefactList result;
    const auto list = m_Lists.find(listId);
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (list == m_Lists.end() || holder == nullptr)
        return result;
    for (const ob::ShortString& name : list->second)
        if (const CGameArtefact* artefact = holder->FindArtefact(name))
        {
            // The count is set on a copy, so the amount in the holder's own record does not
            // change.
            CGameArtefact copy = *artefact;
            copy.SetCount(1);
            result.push_back(copy);
        }
    return result;
}

} // namespace game
