#pragma once
// game::CMap: the player's own map. While it exists it is the global current map (CMap::Current and
// the ICurrentMap service) and it feeds "open_cluster" with "01" when it is created. It stores the
// level's script state into the bound map state, writes the camera into the saved game, and offers
// the lookups and guidance operations that steer the map window to the building where the player
// gets a resource or an artefact.

#include "Game/Map/CHouseLevel.h"
#include "Game/Map/CMapBase.h"

#include "engine/WChar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe::scripts
{
class CBlockBase;
}

namespace game
{

class CMapState;
class COccupier;
class ICurrentMap;
class IWindowHandle;

class CMap : public CMapBase
{
public:
    explicit CMap(const MapOptions& options = {});
    ~CMap() override;

    static CMap* Current();

    // The bank of the map ("BankOptions"), with a purchase item for every option.
    void LoadBankOptions(const ob::core::CSettingsGroup* group);

    void SaveState() override;
    void SaveToMapState(CMapState* state);

    Building* FindBuilding(const ob::ShortString& name) const;
    Building* FindHogEntry(const ob::ShortString& name) const { return FindNamed(m_HogEntries, name); }
    Building* FindBlocker(const ob::ShortString& name) const { return FindNamed(m_Blockers, name); }
    Building* FindGoalHouse(const ob::ShortString& name) const { return FindNamed(m_GoalHouses, name); }
    CCluster* FindCluster(const ob::ShortString& name) const;
    qe::scripts::CBlockBase* FindScriptBlock(const ob::ShortString& name) const;
    int CountAvailableHogEntries() const;

    // Collects every working house's product and shows the amounts per product over the window.
    void CollectAllProducts(IWindowHandle* window);

    std::vector<Building*> FindArtefactSources(const std::string& artefact, bool mark);
    void GoToArtefactSource(const std::string& artefact,
                            std::shared_ptr<IWindowHandle> returnWindow = nullptr);
    // Closes the window and every window between it and the map window in turn, then searches.
    void GoToArtefactSourceAfterClose(const std::string& artefact, std::shared_ptr<IWindowHandle> window);
    void GoToResourceSource(const std::string& resource);
    void GoToSuggestedHogEntry();
    void FocusBuildings(const std::vector<Building*>& buildings);

    // The artefact store's lists ("StoreArtefacts"; a null group leaves them empty).
    void LoadStoreArtefacts(const ob::core::CSettingsGroup* group);
    const CArtefactsLists& GetArtefactsLists() const { return m_ArtefactsLists; }

    // The occupier kinds of the "Occupiers" group, each bound to its prototype in the map scene and
    // its saved state in the map state's "occupier_state"; before BindBuildings, so that buildings restore
    // their occupiers. A kind whose prototype is missing is reported by id and skipped.
    void LoadOccupiers(const ob::core::CSettingsGroup* group, CMapState* state);
    // The occupier prototypes by id, which buildings restore from their saved "occupier_id".
    void RegisterOccupier(const std::string& name, COccupier* prototype) { m_Occupiers[name] = prototype; }
    COccupier* FindOccupier(const std::string& name) const;
    // Puts the occupier on the building; a building that holds one already is not changed.
    void OccupyBuilding(Building* building, const std::string& occupierId);

    // The drop manager of the screen that shows: the event window's while one is open, else the
    // friend's map window's during a visit, else this map's.
    CDropManager* GetActiveDropManager();

private:
    class CService;

    CArtefactsLists m_ArtefactsLists;
    std::map<std::string, COccupier*> m_Occupiers;
    std::shared_ptr<CService> m_Service;
    std::shared_ptr<ICurrentMap> m_PreviousService;
    std::shared_ptr<char> m_Alive = std::make_shared<char>();
};

// A friend's map: stores nothing and asks the player's map for capacities. The friend's map window
// makes the one it shows the process's current friend's map; its destructor clears that.
class CVisitMap final : public CMapBase
{
public:
    explicit CVisitMap(const MapOptions& options = {}) : CMapBase(options) {}
    ~CVisitMap() override;
    void SaveState() override {}
    int GetResourceCapacity(const std::string& resource) override;

    static CVisitMap* Current();
    static void SetCurrent(CVisitMap* map);
};

} // namespace game
