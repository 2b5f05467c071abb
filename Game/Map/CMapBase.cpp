/*
 * Loads the level, picks its map scene and ties the scene's building objects to their saved state
 * and configuration. The constructor does the loading and leaves m_Level or m_MapScene null when a
 * step fails, and the later methods test those pointers. BindBuildings comes next, once a state
 * exists: it stores the state that BindBuilding needs, and BindBuilding fills the per-kind lists
 * that the production and name lookups walk. The scene, cluster and building pointers are borrowed
 * from the level, so they are good only while m_Level lives.
 */
#include "Game/Map/CMapBase.h"

#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "qe/CSceneScript.h"

#include <algorithm>
#include <cstring>

namespace game
{

namespace
{

// The live maps, for buildings that look up the map of their own scene. Main thread only.
std::vector<CMapBase*>& LiveMaps()
{
    // Built on the first call, so the list exists before the first map registers itself.
    static std::vector<CMapBase*> maps;
    return maps;
}

bool StartsWith(const ob::ShortString& name, const char* prefix)
{
    // Compares only as many characters as the prefix has: "cluster_3" matches "cluster", while the
    // shorter "clu" differs at its terminator and does not.
    return std::strncmp(name.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Ties an element tag of the map document to the group that configures such buildings.
struct BuildingKind
{
    const char* m_Element;   // in the map document
    const char* m_ConfigKey; // the kind's configuration group
};
// The order matters: BindBuilding switches on the row's index to pick the state getter and the
// list. A row added in the middle shifts the cases, and one added at the end lands in the default
// case and is bound as a blocker.
constexpr BuildingKind kKinds[] = {
    {"House", "Houses"},
    {"GoalHouse", "GoalHouses"},
    {"HogEntry", "HogEntry"},
    {"Blocker", "Blockers"},
};

// The map document the "Buildings" elements come from, for the log.
constexpr const char* kMapDocument = "properties/map/Map.xml";

} // namespace

CMapBase::CMapBase(const MapOptions& options)
    : m_LevelLoader(options.m_LevelsFolder), m_Config(options.m_Config)
{
    // Registered before the level exists; FindByScene skips the map until m_Level is set.
    LiveMaps().push_back(this);
    m_DropManager = std::make_unique<CDropManager>();
    // The root is borrowed either way and must outlive the map, since FindBuildingConfig searches
    // it on each call.
    if (m_Config == nullptr)
        m_Config = ob::core::CGameConfig::Instance().m_Settings.get();

    const ob::ShortString level(kLevelName);
    if (!m_LevelLoader.LoadLevel(level))
    {
        ob::diag::ShowMessage(1, "Error", "Can not load data for level '%s'", kLevelName);
        return;
    }
    // The map passes itself while its base part is still under construction. SaveState is pure at
    // this level, so it must not be called before a derived constructor has taken over.
    m_Level = m_LevelLoader.CreateLevel(this, this);
    if (!m_Level)
        return;
    // The first flagged scene wins; later ones with the same flag are ignored.
    for (const auto& scene : m_Level->Scenes())
        if ((scene->GetFlags() & qe::CScene::kMainScene) != 0)
        {
            m_MapScene = scene.get();
            break;
        }
    if (m_MapScene == nullptr)
    {
        ob::diag::ShowMessage(1, "Error", "Level '%s' has no map scene (no scene with flag bit 0)",
                              kLevelName);
        return;
    }
    m_MapScene->m_SkipHidden = true;
    // Reached only with a map scene. After a failed load the drop manager exists but was given no
    // scene.
    m_DropManager->SetScene(m_MapScene);
    for (qe::CSceneObject* object : m_MapScene->Objects())
    {
        if (!StartsWith(object->GetName(), "cluster"))
            continue;
        // The name alone is no proof of the type. An object that fails the cast is logged and left
        // out, and the loop goes on.
        if (auto* cluster = dynamic_cast<CCluster*>(object))
            m_Clusters.push_back(cluster);
        else
            ob::diag::CLog::Instance().Write("map", 1, "object '%s' is named like a cluster but is none",
                                             object->GetName().c_str());
    }
}

CMapBase::~CMapBase()
{
    auto& maps = LiveMaps();
    // Unregistered first, so that FindByScene can no longer return this map while its scenes and
    // buildings are being destroyed.
    maps.erase(std::remove(maps.begin(), maps.end(), this), maps.end());
    // Whatever is still in transit is credited; the items go before the scene they live in.
    m_DropManager->FinishAll();
    m_DropManager->RemoveFinishedBatches();
    m_DropManager.reset();
    // The level (scenes and objects) goes before the loader's data they read.
    m_Level.reset();
}

// Compares scene addresses across the live maps. A map still inside CreateLevel is not found,
// because its m_Level is assigned only when that call returns.
CMapBase* CMapBase::FindByScene(const qe::CScene* scene)
{
    if (scene == nullptr)
        return nullptr;
    for (CMapBase* map : LiveMaps())
        if (map->m_Level)
            for (const auto& own : map->m_Level->Scenes())
                if (own.get() == scene)
                    return map;
    return nullptr;
}

// Call it once per map: the building lists only grow, so binding the same elements again would
// list a house twice and double its production.
void CMapBase::BindBuildings(const ob::core::CSettingsGroup* mapGroup, CMapState* state)
{
    if (m_MapScene == nullptr || state == nullptr)
        return;
    m_MapState = state;
    // m_Level needs no test, as a map scene implies a level. The script state is loaded before the
    // scene opens, so scripts that react to the opening meet the saved values.
    if (qe::CLevelScripts* scripts = m_Level->Scripts())
        scripts->LoadState(state->m_ScriptState);
    m_MapScene->Open();

    for (CCluster* cluster : m_Clusters)
    {
        // The cluster is handed the address of this entry, so the map state must outlive the
        // clusters' use of it.
        CClusterState& clusterState = state->GetClusterState(cluster->GetName());
        cluster->SetState(&clusterState);
        if (clusterState.m_Enabled.Get())
            cluster->RemoveFog(true);
    }

    // The buildings sit two levels down: each section of the map group may have a "Buildings"
    // group, and the children of that group are bound one by one.
    if (mapGroup != nullptr)
        for (const auto& section : mapGroup->GetChildren())
            if (const ob::core::CSettingsGroup* buildings = section->FindGroup(ob::ShortString("Buildings")))
                for (const auto& element : buildings->GetChildren())
                    BindBuilding(*element);

    // The gates, once passed, take the titan's first look away.
    if (Building* gates = FindNamed(m_Blockers, ob::ShortString("blocker_gates")))
        if (auto* gateState = dynamic_cast<CBlockerState*>(gates->GetState());
            gateState && gateState->m_Unblocked.Get())
            if (qe::CSceneObject* titan = m_MapScene->FindObject(ob::ShortString("goal_titan_initial")))
                titan->m_Flags |= qe::kFlagHidden;
}

// Does nothing until BindBuildings has stored a map state. An element passes all checks before a
// state is fetched or a list changed, so a rejected one leaves no trace in the map.
void CMapBase::BindBuilding(const ob::core::CSettingsGroup& element)
{
    if (m_MapScene == nullptr || m_MapState == nullptr)
        return;
    const char* tag = element.GetName().c_str();
    const BuildingKind* kind = nullptr;
    for (const BuildingKind& k : kKinds)
        if (std::strcmp(tag, k.m_Element) == 0)
            kind = &k;
    // Elements with a tag outside kKinds are skipped without a log entry.
    if (kind == nullptr)
        return;

    // One id serves three lookups: the scene object, the saved state and the configuration
    // element.
    const ob::ShortString id = element.GetFixedString(ob::ShortString("id"));
    qe::CSceneObject* object = m_MapScene->FindObject(id);
    auto* building = dynamic_cast<Building*>(object);
    if (building == nullptr)
    {
        // Binding the level's fallback group as a building would write past it: after the error
        // box the id is skipped and gets no state.
        qe::ReportMissingObject(id, object == nullptr ? "Group" : "Building", m_MapScene->GetName().c_str());
        return;
    }

    // A building that reports no kind element is accepted under any of the known tags.
    if (const char* own = building->GetKindElement(); own != nullptr && std::strcmp(own, tag) != 0)
    {
        // Its state and configuration would be read as another kind's.
        ob::diag::CLog::Instance().Write("map", 1,
                                         "%s: <%s> id '%s' names an object of another kind; it is not bound",
                                         kMapDocument, tag, id.c_str());
        return;
    }

    CBuildingState* state = nullptr;
    std::vector<Building*>* list = nullptr;
    // The pointer difference is the row's index in kKinds, for example 2 for "HogEntry".
    switch (kind - kKinds)
    {
    case 0:
        state = &m_MapState->GetHouseState(id);
        list = &m_Houses;
        break;
    case 1:
        state = &m_MapState->GetGoalHouseState(id);
        list = &m_GoalHouses;
        break;
    case 2:
        state = &m_MapState->GetHogEntryState(id);
        list = &m_HogEntries;
        break;
    default:
        state = &m_MapState->GetBlockerState(id);
        list = &m_Blockers;
        break;
    }
    building->LoadConfig(id, state, FindBuildingConfig(kind->m_ConfigKey, id));
    list->push_back(building);
    // Keyed by the object's own name; a later building of the same name replaces the earlier entry
    // here, while the kind's list keeps both.
    m_Buildings[building->GetName().c_str()] = building;
}

// Scans each top-level group of the given name, testing the group's own id before its direct
// children, and returns the first match. The result is a reference into the configuration tree,
// not a copy.
const ob::core::CSettingsGroup& CMapBase::FindBuildingConfig(const char* kindGroup,
                                                             const ob::ShortString& id) const
{
    if (m_Config == nullptr)
        return ob::core::CSettingsGroup::s_Empty;
    const ob::ShortString key("id");
    for (const auto& group : m_Config->GetChildren())
    {
        if (std::strcmp(group->GetName().c_str(), kindGroup) != 0)
            continue;
        if (group->GetAttributeValue(key) == id.c_str())
            return *group;
        for (const auto& child : group->GetChildren())
            if (child->GetAttributeValue(key) == id.c_str())
                return *child;
    }
    return ob::core::CSettingsGroup::s_Empty;
}

void CMapBase::Update()
{
    if (!m_Level)
        return;
    m_Level->Update();
    if (m_MapScene != nullptr)
        m_MapScene->Update();
    // Swept after the scene update, so batches that finished during it go in the same frame.
    m_DropManager->RemoveFinishedBatches();
}

bool CMapBase::CollectDropsAt(const ob::misc::IntVector& scenePoint)
{
    return m_DropManager->CollectAt(scenePoint);
}

// Only visible entries of m_Houses count. With houses making 10 and 15 of a resource and a hidden
// one making 20, the result is 25.
int CMapBase::GetProductionValue(const std::string& resource) const
{
    int total = 0;
    for (const Building* house : m_Houses)
        if (!house->IsHidden() && house->GetProductName() == resource)
            total += house->GetProductionValue();
    return total;
}

// The larger of production and base capacity: production 30 with base 50 gives 50, production 80
// gives 80. A resource without a base capacity gets its production alone.
int CMapBase::GetResourceCapacity(const std::string& resource)
{
    const int production = GetProductionValue(resource);
    const std::optional<int> base = Service<IMapFunds>()->GetBaseCapacity(resource);
    return base ? std::max(production, *base) : production;
}

// Returns the first match in binding order, or null.
Building* CMapBase::FindNamed(const std::vector<Building*>& list, const ob::ShortString& name)
{
    for (Building* building : list)
        if (building->GetName() == name)
            return building;
    return nullptr;
}

} // namespace game
