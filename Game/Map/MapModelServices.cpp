/*
 * Answers questions about the current map for code that knows only the service interfaces. Each
 * call fetches the current map afresh, reads or changes it, and keeps no pointer to it, so a map
 * change between two calls needs no notice here. Building data is turned into plain view records
 * on the way out. The three service classes hold no state of their own, which makes their
 * instances interchangeable.
 */
#include "Game/Map/MapModelServices.h"

#include "Game/Economy/CFund.h"
#include "Game/Map/Building.h"
#include "Game/Map/CMap.h"
#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/State/Classes/CMapState.h"

#include "qe/CScene.h"

#include <string>
#include <vector>

namespace game
{

namespace
{

// A top-level object of the current map's scene that is a building.
Building* FindSceneBuilding(const std::string& name)
{
    const CMap* map = CMap::Current();
    const qe::CScene* scene = map != nullptr ? map->GetMapScene() : nullptr;
    if (scene == nullptr)
        return nullptr;
    // The search goes through the scene and not through the map's lists of houses or blockers, so
    // an object of whatever class derived from Building is accepted. An unknown name and an object
    // of another type both give null.
    return dynamic_cast<Building*>(scene->FindObject(ob::ShortString(name.c_str())));
}

// State picks the state class whose level and state are read, CHouseState or CGoalHouseState. When
// the building's state is missing or of another class, the view still carries name, type and
// cluster, while level and state keep the defaults of TriggerHouseView.
template <class State> TriggerHouseView ViewOf(const Building& building)
{
    TriggerHouseView view;
    view.name = building.GetName().c_str();
    view.type = building.GetConfigId().c_str();
    view.clusterOpen = building.IsClusterOpen();
    if (const auto* state = dynamic_cast<const State*>(building.GetState()))
    {
        view.level = state->m_Level.Get();
        view.state = static_cast<int>(state->m_State.Get());
    }
    return view;
}

template <class State> std::vector<TriggerHouseView> ViewsOf(const std::vector<Building*>& buildings)
{
    std::vector<TriggerHouseView> views;
    views.reserve(buildings.size());
    for (const Building* building : buildings)
        views.push_back(ViewOf<State>(*building));
    return views;
}

// Adds to the list without clearing it, so one list can collect several groups of buildings. A
// building without requirements still gets an entry, with no artefacts in it. Only the artefact
// names are passed on, not their amounts.
void AppendRequirements(const std::vector<Building*>& buildings, std::vector<TriggerArtefactRequirement>& out)
{
    for (const Building* building : buildings)
    {
        TriggerArtefactRequirement requirement;
        requirement.objectId = building->GetName().c_str();
        if (const CFundRates* rates = building->GetRequirements())
            for (const CGameArtefact& artefact : rates->GetBaseArtefacts())
                requirement.artefacts.emplace_back(artefact.GetName().c_str());
        // The record is local to this turn of the loop, so its contents can be moved out instead
        // of copied.
        out.push_back(std::move(requirement));
    }
}

class CTriggerMapBuildings final : public ITriggerMapBuildings
{
public:
    std::vector<TriggerHouseView> GetHouses() override
    {
        const CMap* map = CMap::Current();
        return map != nullptr ? ViewsOf<CHouseState>(map->GetHouses()) : std::vector<TriggerHouseView>();
    }

    std::vector<TriggerHouseView> GetGoalHouses() override
    {
        const CMap* map = CMap::Current();
        return map != nullptr ? ViewsOf<CGoalHouseState>(map->GetGoalHouses())
                              : std::vector<TriggerHouseView>();
    }

    bool IsBlockerUnblocked(const std::string& blocker) override
    {
        const CMap* map = CMap::Current();
        const Building* found = map != nullptr ? map->FindBlocker(ob::ShortString(blocker.c_str())) : nullptr;
        const auto* state =
            found != nullptr ? dynamic_cast<const CBlockerState*>(found->GetState()) : nullptr;
        // False covers four cases: no current map, no blocker of that name, a state of another
        // class, and a blocker that still stands. A caller cannot tell a wrong name from a closed
        // blocker by this answer.
        return state != nullptr && state->m_Unblocked.Get();
    }

    std::vector<TriggerArtefactRequirement> GetArtefactRequirements() override
    {
        std::vector<TriggerArtefactRequirement> requirements;
        if (const CMap* map = CMap::Current())
        {
            // Goal houses come first and blockers after them, each in the map's own order.
            AppendRequirements(map->GetGoalHouses(), requirements);
            AppendRequirements(map->GetBlockers(), requirements);
        }
        return requirements;
    }

    bool HasBuilding(const std::string& building) override { return FindSceneBuilding(building) != nullptr; }

    bool HasOccupier(const std::string& occupier) override
    {
        const CMap* map = CMap::Current();
        return map != nullptr && map->FindOccupier(occupier) != nullptr;
    }

    bool IsOccupied(const std::string& building) override
    {
        const Building* found = FindSceneBuilding(building);
        // A building that does not exist counts as not occupied; HasBuilding tells the two apart.
        return found != nullptr && found->GetOccupier() != nullptr;
    }

    void Occupy(const std::string& building, const std::string& occupier) override
    {
        // The building's name is resolved in the scene, while the occupier goes on as a name for
        // the map to resolve. A building name that is not found is passed on as null.
        if (CMap* map = CMap::Current())
            map->OccupyBuilding(FindSceneBuilding(building), occupier);
    }
};

class CEventsMapHogs final : public IEventsMapHogs
{
public:
    int CountOpenHogEntries() override
    {
        const CMap* map = CMap::Current();
        return map != nullptr ? map->CountAvailableHogEntries() : 0;
    }
};

class CMapModelStartup final : public IMapModelStartup
{
public:
    bool HasCurrentMap() override { return CMap::Current() != nullptr; }
    void WriteMapState(CMapState& state) override
    {
        // Without a current map the given state is left as it was, not cleared; HasCurrentMap lets
        // the caller find out beforehand.
        if (CMap* map = CMap::Current())
            map->SaveToMapState(&state);
    }
    void FinishMapDrops() override
    {
        if (CMap* map = CMap::Current())
            map->GetDropManager().FinishAll();
    }
};

} // namespace

std::shared_ptr<ITriggerMapBuildings> MakeTriggerMapBuildings()
{
    return std::make_shared<CTriggerMapBuildings>();
}

std::shared_ptr<IEventsMapHogs> MakeEventsMapHogs()
{
    return std::make_shared<CEventsMapHogs>();
}

std::shared_ptr<IMapModelStartup> MakeMapModelStartup()
{
    return std::make_shared<CMapModelStartup>();
}

} // namespace game
