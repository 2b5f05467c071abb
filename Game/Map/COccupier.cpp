/*
 * Loads an occupier's texts, fines and day levels, shows it on the map and picks the level that
 * fits its stay. LoadConfig has to run first, because it stores the state pointer the other
 * methods test and fill. Appear stamps the start time there and GetCurrentLevel counts whole days
 * from it, while Leave clears only the active flag and keeps the stamp.
 */
#include "Game/Map/COccupier.h"

#include "Game/Map/Building.h"
#include "Game/Map/CHouseLevel.h"
#include "Game/Services/GameClock.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"

namespace game
{

COccupier::COccupier(qe::CScene* scene) : qe::CGroupObject(scene) {}

COccupier::~COccupier() = default;

void COccupier::LoadConfig(const ob::core::CSettingsGroup& element, COccupierState* state)
{
    m_OccupierState = state;
    m_Id = element.GetFixedString(ob::ShortString("id"));
    m_Title = ob::Utf8ToWide(element.GetAttributeValue(ob::ShortString("name")));
    m_Info = ob::Utf8ToWide(element.GetAttributeValue(ob::ShortString("info")));
    ReadConfigInt(element, "product_fine", m_ProductFine);
    ReadConfigInt(element, "cost_fine", m_CostFine);
    m_Icon = element.GetFixedString(ob::ShortString("icon"));
    for (const auto& child : element.GetChildren())
    {
        if (child == nullptr || !child->GetName().Equals(ob::ShortString("Level")))
            continue;
        COccupierLevel level;
        ReadConfigInt(*child, "day", level.m_Day);
        if (const ob::core::CSettingsGroup* requirements = child->FindGroup(ob::ShortString("Requirements")))
            level.m_Requirements.Load(*requirements);
        int32_t id = 0;
        ReadConfigInt(*child, "id", id);
        // The last element with a given id wins, and id 0 replaces the built-in default level.
        m_Levels[id] = std::move(level);
    }
}

void COccupier::Appear(bool restore)
{
    ShowSceneObject(this);
    qe::CSceneObject* idle = FindChild(ob::ShortString("idle"));
    ShowSceneObject(idle);
    if (m_OccupierState == nullptr)
        return;
    m_OccupierState->m_IsActive.Set(true);
    // A stored 0 counts as never stamped, so even a restore then starts counting from now.
    if (!restore || m_OccupierState->m_StartedTime.Get() == 0)
        m_OccupierState->m_StartedTime.Set(WallClockSeconds());
}

void COccupier::Leave()
{
    if (m_OccupierState != nullptr)
        m_OccupierState->m_IsActive.Set(false);
}

const COccupierLevel* COccupier::GetCurrentLevel() const
{
    int64_t days = 0;
    if (m_OccupierState != nullptr)
    {
        const int64_t elapsed = WallClockSeconds() - m_OccupierState->m_StartedTime.Get();
        // Whole days only: 200000 seconds give 2. A clock set back behind the stamp counts as 0
        // days.
        days = elapsed > 0 ? elapsed / kSecondsPerDay : 0;
    }
    const COccupierLevel* best = nullptr;
    for (const auto& [id, level] : m_Levels)
        // Ids ascend: on equal days the later (higher) id wins.
        if (level.m_Day <= days && (best == nullptr || level.m_Day >= best->m_Day))
            best = &level;
    // Key 0 is there from the member's initializer and nothing here erases it, so at() finds it.
    return best != nullptr ? best : &m_Levels.at(0);
}

} // namespace game
