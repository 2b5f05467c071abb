/*
 * Makes the player's map reachable for the rest of the game, saves its state and guides the player
 * to buildings. The constructor installs a CService as ICurrentMap and the destructor detaches it,
 * so the service can outlive the map. Guidance runs in two steps: a search collects or ranks
 * buildings, then the map screen focuses one of them, with arrows on the others where several were
 * found. The order that FindArtefactSources returns matters, since FocusBuildings focuses the last
 * entry. CVisitMap keeps its own current pointer and takes its capacities from the ICurrentMap
 * service.
 */
#include "Game/Map/CMap.h"

#include "Game/Map/Building.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/COccupier.h"
#include "Game/Services/CurrentMap.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "qe/CSceneScript.h"
#include "qe/scripts/Blocks.h"

#include <algorithm>
#include <map>

namespace game
{

namespace
{
// Not owning: the constructor of the newest map sets it, and the destructor clears it only if it
// still points to that map.
CMap* g_CurrentMap = nullptr;
}

// The current map as the rest of the game reaches it; it forgets the map when the map goes, so a
// caller that kept the service never reaches a destroyed map.
class CMap::CService final : public ICurrentMap
{
public:
    explicit CService(CMap* map) : m_Map(map) {}
    bool Exists() const override { return m_Map != nullptr; }
    int GetResourceCapacity(const std::string& resource) override
    {
        return m_Map != nullptr ? m_Map->GetResourceCapacity(resource) : 0;
    }
    void SaveToMapState(CMapState* state) override
    {
        if (m_Map != nullptr)
            m_Map->SaveToMapState(state);
    }
    CMap* m_Map;
};

CMap::CMap(const MapOptions& options) : CMapBase(options)
{
    g_CurrentMap = this;
    m_Service = std::make_shared<CService>(this);
    // The replaced service is kept so that the destructor can put it back. The pointer and the
    // service are both in place before the cluster event, so triggers that react to it can already
    // reach this map.
    m_PreviousService = InstallService<ICurrentMap>(m_Service);
    Service<IMapTriggers>()->OnOpenCluster("01");
}

CMap::~CMap()
{
    if (g_CurrentMap == this)
        g_CurrentMap = nullptr;
    // Detaching comes first and happens in any case: holders of the service then get false from
    // Exists and a capacity of 0. The previous service is restored only if this one is still
    // installed; otherwise a map created later would lose its own.
    m_Service->m_Map = nullptr;
    if (CServiceRegistry::Instance().Get<ICurrentMap>() == m_Service)
        InstallService<ICurrentMap>(std::move(m_PreviousService));
}

CMap* CMap::Current()
{
    return g_CurrentMap;
}

void CMap::LoadBankOptions(const ob::core::CSettingsGroup* group)
{
    const auto bank = Service<IMapBank>();
    // A null group becomes the shared empty group, so the bank is still asked to load and handles
    // "no options" itself.
    const ob::core::CSettingsGroup& options = group != nullptr ? *group : ob::core::CSettingsGroup::s_Empty;
    for (const std::string& purchaseId : bank->LoadBankOptions(options))
        bank->CreatePurchaseItem(purchaseId);
}

void CMap::SaveState()
{
    if (m_MapState != nullptr && m_Level && m_Level->Scripts() != nullptr)
        m_Level->Scripts()->SaveState(m_MapState->m_ScriptState);
}

void CMap::SaveToMapState(CMapState* state)
{
    if (state == nullptr)
        return;
    // The saved flag goes to the bound map state, while the script state and the camera below go
    // to the state passed in.
    if (m_MapState != nullptr)
        m_MapState->m_Saved.Set(true);
    if (m_Level && m_Level->Scripts() != nullptr)
        m_Level->Scripts()->SaveState(state->m_ScriptState);
    const IMapScreen::Camera camera = Service<IMapScreen>()->GetCamera();
    state->m_MapScale.Set(camera.m_Zoom);
    state->m_MapPosX.Set(camera.m_OffsetX);
    state->m_MapPosY.Set(camera.m_OffsetY);
}

Building* CMap::FindBuilding(const ob::ShortString& name) const
{
    const auto it = m_Buildings.find(name.c_str());
    return it == m_Buildings.end() ? nullptr : it->second;
}

CCluster* CMap::FindCluster(const ob::ShortString& name) const
{
    for (CCluster* cluster : m_Clusters)
        if (cluster->GetName() == name)
            return cluster;
    return nullptr;
}

qe::scripts::CBlockBase* CMap::FindScriptBlock(const ob::ShortString& name) const
{
    if (m_MapScene == nullptr || m_Level->Scripts() == nullptr)
        return nullptr;
    // The level's scripts can belong to other scenes, so only those of the map scene are searched;
    // the first block with the id wins.
    for (const auto& script : m_Level->Scripts()->SceneScripts())
        if (script->GetScene() == m_MapScene)
            for (const auto& block : script->Blocks())
                if (block->Record().Id() == name)
                    return block.get();
    return nullptr;
}

int CMap::CountAvailableHogEntries() const
{
    return static_cast<int>(std::count_if(m_HogEntries.begin(), m_HogEntries.end(),
                                          [](const Building* b) { return b->IsAvailable(); }));
}

COccupier* CMap::FindOccupier(const std::string& name) const
{
    const auto it = m_Occupiers.find(name);
    return it == m_Occupiers.end() ? nullptr : it->second;
}

void CMap::LoadStoreArtefacts(const ob::core::CSettingsGroup* group)
{
    if (group != nullptr)
        m_ArtefactsLists.Load(*group);
}

void CMap::LoadOccupiers(const ob::core::CSettingsGroup* group, CMapState* state)
{
    if (group == nullptr || m_MapScene == nullptr || state == nullptr)
        return;
    for (const auto& element : group->GetChildren())
    {
        if (element == nullptr || !element->GetName().Equals(ob::ShortString("Occupier")))
            continue;
        const ob::ShortString id = element->GetFixedString(ob::ShortString("id"));
        // A missing object and one of another type both give null here, so both are reported with
        // the same message, and the remaining occupiers still load.
        auto* prototype = dynamic_cast<COccupier*>(m_MapScene->FindObject(id));
        if (prototype == nullptr)
        {
            ob::diag::ShowMessage(1, "Error",
                                  "Occupier '%s' has no prototype of type 'Occupier' in scene '%s'",
                                  id.c_str(), m_MapScene->GetName().c_str());
            continue;
        }
        prototype->LoadConfig(*element, &state->GetOccupierState(id));
        m_Occupiers[id.c_str()] = prototype;
    }
}

void CMap::OccupyBuilding(Building* building, const std::string& occupierId)
{
    COccupier* prototype = FindOccupier(occupierId);
    if (building != nullptr && prototype != nullptr && building->GetOccupier() == nullptr)
        building->SetOccupier(prototype);
}

CDropManager* CMap::GetActiveDropManager()
{
    const auto events = Service<IRewardsEvent>();
    // An open screen without a drop manager does not end the search: an event screen that returns
    // null falls through to the friend's map, and that in turn to this map's own manager.
    if (events->GetEventScreen() != nullptr)
        if (CDropManager* manager = events->GetEventScreenDropManager())
            return manager;
    const auto rewards = Service<IRewardsMap>();
    if (rewards->IsVisitShown())
        if (CDropManager* manager = rewards->GetFriendMapDropManager())
            return manager;
    return m_DropManager.get();
}

void CMap::CollectAllProducts(IWindowHandle* window)
{
    std::map<std::string, int> totals;
    int grand = 0;
    for (Building* house : m_Houses)
    {
        const CBuildingState* state = house->GetState();
        // CollectProduct is called only for a house whose state is active; a house without a state
        // counts as 0.
        const int amount = state != nullptr && state->m_Active.Get() ? house->CollectProduct() : 0;
        // The entry is created even for an amount of 0. Two "corn" houses giving 5 and 3 and an
        // idle "milk" house list "corn: 8" and "milk: 0", in the key order of the map. If the
        // grand total is below 1, the list is replaced by a single text.
        totals[house->GetProductName()] += amount;
        grand += amount;
    }
    ob::WString text;
    if (grand < 1)
        text = MapString(455);
    else
    {
        text = MapString(454) + u"\n";
        for (const auto& [product, total] : totals)
            text += ob::Utf8ToWide(product) + u": " + ob::Utf8ToWide(std::to_string(total)) + u"\n";
    }
    Service<IMapMessageBox>()->ShowMessageBox(window, u"", text, 0, true);
}

std::vector<Building*> CMap::FindArtefactSources(const std::string& artefact, bool mark)
{
    std::vector<Building*> entries;
    for (Building* entry : m_HogEntries)
        if (entry->CanDropArtefact(artefact))
            entries.push_back(entry);
    // Descending order puts the entry with the lowest requirements last, where FocusBuildings
    // looks: totals 30, 10, 20 become 30, 20, 10. Equal totals keep their order in m_HogEntries.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Building* a, const Building* b)
                     { return a->GetLevelRequirementsTotal() > b->GetLevelRequirementsTotal(); });
    // Goal houses and blockers are appended after the sorted entries, so if one of them offers the
    // artefact it takes the focus instead of an entry. Only these buildings are highlighted by
    // mark; with mark false the search changes nothing on them.
    std::vector<Building*> sources = entries;
    for (const auto* list : {&m_GoalHouses, &m_Blockers})
        for (Building* building : *list)
            if (building->OffersArtefact(artefact))
            {
                if (mark)
                    building->SetHighlightedArtefact(artefact);
                sources.push_back(building);
            }
    return sources;
}

void CMap::GoToArtefactSource(const std::string& artefact, std::shared_ptr<IWindowHandle> returnWindow)
{
    const std::vector<Building*> sources = FindArtefactSources(artefact, true);
    if (!sources.empty())
    {
        FocusBuildings(sources);
        return;
    }
    const auto screen = Service<IMapScreen>();
    if (Service<IMapFunds>()->IsHintItem(artefact))
        screen->ShowHintCollections(0, 3, artefact);
    else
        screen->ShowArtefactCollections(artefact, std::move(returnWindow));
}

void CMap::GoToArtefactSourceAfterClose(const std::string& artefact, std::shared_ptr<IWindowHandle> window)
{
    // End of the recursion: with windows B over A over the map window, B closes, then A, and the
    // search runs when the map window is reached.
    if (window == nullptr || window == Service<IMapScreen>()->Window())
    {
        GoToArtefactSource(artefact);
        return;
    }
    // The owner is fetched now and held by the callback, because it is the next window to close
    // once this one has gone.
    std::shared_ptr<IWindowHandle> owner = window->GetOwner();
    std::weak_ptr<char> alive = m_Alive;
    // The map can be destroyed while the close effect plays, so the callback tests the weak
    // m_Alive token before it touches this. It is connected before the effect starts so that the
    // closing cannot be missed.
    window->ConnectClosed(
        [this, alive, artefact, owner](int)
        {
            if (!alive.expired())
                GoToArtefactSourceAfterClose(artefact, owner);
        });
    window->PlayCloseEffect();
}

void CMap::GoToResourceSource(const std::string& resource)
{
    for (Building* house : m_Houses)
    {
        const CBuildingState* state = house->GetState();
        // The first matching house in list order is focused; if no available, active house makes
        // the resource, the player is sent to a hog entry instead.
        if (house->IsAvailable() && state != nullptr && state->m_Active.Get() &&
            house->GetProductName() == resource)
        {
            Service<IMapScreen>()->FocusObject(house);
            return;
        }
    }
    GoToSuggestedHogEntry();
}

void CMap::GoToSuggestedHogEntry()
{
    Building* best = nullptr;
    int bestRemaining = 0;
    for (Building* entry : m_HogEntries)
    {
        const auto* state = dynamic_cast<const CHogEntryState*>(entry->GetState());
        if (state == nullptr || !entry->IsAvailable())
            continue;
        const CHogState& hog = state->m_HogState;
        // The entry closest to its next level wins: scores of 80 out of 100 and 45 out of 50 leave
        // 20 and 5, so the second is focused. The strict comparison below keeps the earlier entry
        // on a tie.
        const int remaining = hog.GetNextLevelScore() - hog.m_Score.Get();
        if (best == nullptr || remaining < bestRemaining)
        {
            best = entry;
            bestRemaining = remaining;
        }
    }
    if (best != nullptr)
        Service<IMapScreen>()->FocusObject(best);
}

void CMap::FocusBuildings(const std::vector<Building*>& buildings)
{
    if (buildings.empty())
        return;
    // All but the last building get an arrow, since the last one takes the focus; a single
    // building gets no arrow.
    for (size_t i = 0; i + 1 < buildings.size(); ++i)
        buildings[i]->ShowArrow();
    Service<IMapScreen>()->FocusObject(buildings.back());
}

namespace
{
CVisitMap* g_CurrentVisitMap = nullptr;
}

CVisitMap::~CVisitMap()
{
    // If SetCurrent has already named another map, that one stays current when this map goes.
    if (g_CurrentVisitMap == this)
        g_CurrentVisitMap = nullptr;
}

CVisitMap* CVisitMap::Current()
{
    return g_CurrentVisitMap;
}

void CVisitMap::SetCurrent(CVisitMap* map)
{
    g_CurrentVisitMap = map;
}

int CVisitMap::GetResourceCapacity(const std::string& resource)
{
    return Service<ICurrentMap>()->GetResourceCapacity(resource);
}

} // namespace game
