/*
 * Builds a trigger's actions from settings elements and carries them out. CreateAction picks the
 * class by the element's type and loads it; Execute then looks up the map service on each run, so
 * it acts on the map registered at that moment.
 */
#include "Game/Triggers/CAction.h"

#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerMapBuildings.h"

#include "engine/core/CSettingsGroup.h"

#include <string>

namespace game
{

void CAction::Load(const ob::core::CSettingsGroup& element)
{
    m_Id = element.GetFixedString(ob::ShortString("id"));
    m_Type = element.GetFixedString(ob::ShortString("type"));
}

void COccupationAction::Load(const ob::core::CSettingsGroup& element)
{
    CAction::Load(element);
    m_TargetId = element.GetFixedString(ob::ShortString("target_id"));
    // The same attribute as the base's m_Id: the action's id doubles as the occupier's name.
    m_OccupierId = element.GetFixedString(ob::ShortString("id"));
}

void COccupationAction::Execute()
{
    const std::shared_ptr<ITriggerMapBuildings> map = Service<ITriggerMapBuildings>();
    const std::string building(m_TargetId.View());
    const std::string occupier(m_OccupierId.View());
    // An occupied building keeps its occupier, so a repeated run does not replace it.
    if (!map->HasBuilding(building) || !map->HasOccupier(occupier) || map->IsOccupied(building))
        return;
    map->Occupy(building, occupier);
}

std::unique_ptr<CAction> CreateAction(const ob::core::CSettingsGroup& element)
{
    if (element.GetAttributeValue(ob::ShortString("type")) != "occupation")
        return nullptr;
    auto action = std::make_unique<COccupationAction>();
    action->Load(element);
    return action;
}

} // namespace game
