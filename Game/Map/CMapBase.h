#pragma once
// game::CMapBase: the island map as a quest-engine level. It loads "main_level", picks the map scene
// (the first whose flags have bit 0), collects the clusters (top-level objects named "cluster..."),
// binds the buildings listed in the map document to their configuration and saved state, and
// updates the level and the scene once per frame. It is the level's savable owner, so the level
// scripts ask it to store their state at their checkpoints.
//
// game::CMap (the player's own map, the global current map while it exists) and game::CVisitMap (a
// friend's map) derive from it.

#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/ObString.h"
#include "engine/fs/CPath.h"
#include "engine/graphics/Vectors.h"
#include "qe/CLevelLoader.h"
#include "qe/CSavableState.h"
#include "qe/CScene.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class Building;
class CCluster;
class CMapState;

// Where a map finds its level and configuration.
struct MapOptions
{
    // The folder the level loader looks in.
    ob::fs::CPath m_LevelsFolder = ob::fs::CPath(u"levels");
    // The configuration root holding "Houses", "GoalHouses", "HogEntry", "Blockers", ...; null for the
    // game configuration's.
    const ob::core::CSettingsGroup* m_Config = nullptr;
    // Made after the level and destroyed before it: its dropped items live in the map scene.
    std::unique_ptr<CDropManager> m_DropManager;
};

class CMapBase : public qe::CSavableState
{
public:
    static constexpr const char* kLevelName = "main_level";

    explicit CMapBase(const MapOptions& options = {});
    virtual ~CMapBase();
    CMapBase(const CMapBase&) = delete;
    CMapBase& operator=(const CMapBase&) = delete;

    void SaveState() override = 0;
    virtual int GetResourceCapacity(const std::string& resource);

    // Binds the map document's buildings (a null group binds nothing).
    void BindBuildings(const ob::core::CSettingsGroup* mapGroup, CMapState* state);
    // One child of a "Buildings" group.
    void BindBuilding(const ob::core::CSettingsGroup& element);
    // Once per frame: the level (its scripts), then the map scene.
    void Update();

    int GetProductionValue(const std::string& resource) const;

    // The live map whose level holds the scene; null when none does.
    static CMapBase* FindByScene(const qe::CScene* scene);

    qe::CLevel* GetLevel() const { return m_Level.get(); }
    qe::CScene* GetMapScene() const { return m_MapScene; }
    CMapState* GetMapState() const { return m_MapState; }
    const std::vector<CCluster*>& GetClusters() const { return m_Clusters; }
    const std::vector<Building*>& GetHouses() const { return m_Houses; }
    const std::vector<Building*>& GetHogEntries() const { return m_HogEntries; }
    const std::vector<Building*>& GetBlockers() const { return m_Blockers; }
    const std::vector<Building*>& GetGoalHouses() const { return m_GoalHouses; }
    const std::unordered_map<std::string, Building*>& GetBuildingsByName() const { return m_Buildings; }
    const ob::core::CSettingsGroup* GetConfigRoot() const { return m_Config; }
    // The configuration element of a building: the child of the kind's group (or the group itself)
    // whose "id" is the name; an empty group when there is none.
    const ob::core::CSettingsGroup& FindBuildingConfig(const char* kindGroup,
                                                       const ob::ShortString& id) const;
    // The drop manager of funds dropped on this map.
    CDropManager& GetDropManager() { return *m_DropManager; }
    // Collects every dropped item under the scene point; true.
    bool CollectDropsAt(const ob::misc::IntVector& scenePoint);

protected:
    static Building* FindNamed(const std::vector<Building*>& list, const ob::ShortString& name);

    qe::CLevelLoader m_LevelLoader; // before the level: the level reads the loader's data in place
    std::unique_ptr<qe::CLevel> m_Level;
    qe::CScene* m_MapScene = nullptr;
    CMapState* m_MapState = nullptr;
    std::vector<CCluster*> m_Clusters;
    std::unordered_map<std::string, Building*> m_Buildings;
    std::vector<Building*> m_Houses;
    std::vector<Building*> m_HogEntries;
    std::vector<Building*> m_Blockers;
    std::vector<Building*> m_GoalHouses;
    const ob::core::CSettingsGroup* m_Config = nullptr;
    // Made after the level and destroyed before it: its dropped items live in the map scene.
    std::unique_ptr<CDropManager> m_DropManager;
};

} // namespace game
