/*
 * Ties the blocks of the map's script to the buildings of its scene and supplies the creators for
 * map objects and minigames. A block's properties give the names, its script gives the scene, and
 * a name found there as a building gets bound to the minigame. Completion travels the other way:
 * the block is marked and the level scripts count one more pending completion. The creators leave
 * by two routes, straight into the engine's registries or into the game's own list of creators.
 */
#include "Game/Map/MapMinigames.h"

#include "Game/Windows/Common/GameCreators.h"

#include "Game/Map/Building.h"
#include "Game/Map/CBlocker.h"
#include "Game/Map/CCluster.h"
#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/CProgressBar.h"
#include "Game/State/Classes/CMapState.h"

#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "qe/CSceneScript.h"
#include "qe/scripts/Blocks.h"

#include <cstring>
#include <memory>

namespace game
{

// The key must match exactly, case included. Repeated keys are how a block lists several objects:
// three "id" properties give three values, duplicates kept. A missing block and an absent key both
// give an empty list, so the callers' loops do nothing.
std::vector<ob::ShortString> CMapObjectMinigame::PropertyValues(const char* key) const
{
    std::vector<ob::ShortString> values;
    if (m_Block == nullptr)
        return values;
    for (const auto& [name, value] : m_Block->Arguments())
        if (std::strcmp(name.c_str(), key) == 0)
            values.push_back(value);
    return values;
}

qe::CScene* CMapObjectMinigame::GetScene() const
{
    return m_Block != nullptr && m_Block->Script() != nullptr ? m_Block->Script()->GetScene() : nullptr;
}

bool CMapObjectMinigame::IsDone() const
{
    return m_Block != nullptr && m_Block->Has(qe::scripts::CBlockBase::kBit0);
}

Building* CMapObjectMinigame::FindBuilding(const ob::ShortString& name) const
{
    // Without a scene there is nothing to search and no scene name to report, so the answer is
    // null with no error box.
    qe::CScene* scene = GetScene();
    if (scene == nullptr)
        return nullptr;
    qe::CSceneObject* object = scene->FindObject(name);
    // The cast of a null object is null, so a missing object and one of another type end in the
    // same report.
    auto* building = dynamic_cast<Building*>(object);
    // The level's fallback group is no building: after the error box the name is skipped.
    if (building == nullptr)
        qe::ReportMissingObject(name, "Group", scene->GetName().c_str());
    return building;
}

void CMapObjectMinigame::BindObjects()
{
    for (const ob::ShortString& id : PropertyValues("id"))
        if (Building* building = FindBuilding(id))
        {
            building->SetMinigame(this);
            building->ShowEnabled(false);
        }
}

void CMapObjectMinigame::Complete()
{
    using qe::scripts::CBlockBase;
    // These checks come before the flag is set: a block without a script must not be marked as
    // requested when no count can be raised for it.
    if (m_Block == nullptr || m_Block->Has(CBlockBase::kBit0 | CBlockBase::kBit2) ||
        m_Block->Script() == nullptr)
        return;
    m_Block->m_Flags |= CBlockBase::kBit2;
    m_Block->Script()->GetLevelScripts()->AddRunning();
}

void CHogMinigame::Start()
{
    BindObjects();
    for (const ob::ShortString& id : PropertyValues("id"))
        if (Building* entry = FindBuilding(id))
            entry->SetHogMinigame(this);
}

void CStartMinigame::Start()
{
    BindObjects();
    for (const ob::ShortString& name : PropertyValues("work"))
    {
        Building* building = FindBuilding(name);
        if (building == nullptr)
            continue;
        auto* house = dynamic_cast<CHouseState*>(building->GetState());
        if (house == nullptr)
        {
            // GetScene cannot be null here, since FindBuilding has just found the building in that
            // scene.
            qe::ReportMissingObject(name, "House", GetScene()->GetName().c_str());
            continue;
        }
        // The level first, so that the working house shows the look of its level.
        if (house->m_Level.Get() < 1)
            house->m_Level.Set(1);
        // A house at level 0 arrives here at level 1, one at level 3 is still at 3. A house that
        // is already active is not put to work again.
        if (!house->m_Active.Get())
            building->ShowWorking(true);
    }
    // Reached even when every "work" name was skipped, so a wrong name does not keep the script
    // waiting for this block.
    Complete();
}

namespace
{
template <class T> std::unique_ptr<qe::CMinigameBase> MakeMinigame()
{
    return std::make_unique<T>();
}
template <class T> qe::CSceneObject* MakeObject(qe::CScene* scene)
{
    return new T(scene);
}
} // namespace

void RegisterMapModelMinigames()
{
    qe::CMinigameRegistry& registry = qe::CMinigameRegistry::Instance();
    registry.Register("building", &MakeMinigame<CBarrierMinigame>);
    registry.Register("hog_entry", &MakeMinigame<CHogMinigame>);
    registry.Register("start", &MakeMinigame<CStartMinigame>);
}

namespace
{
struct MapObjectKind
{
    const char* m_Type;
    qe::CSceneObject* (*m_Make)(qe::CScene*);
};
// "HogEntry" comes from the hidden-object entry's library, which sits above the map.
constexpr MapObjectKind kMapObjectKinds[] = {
    {"Building", &MakeObject<Building>}, {"cluster", &MakeObject<CCluster>},
    {"House", &MakeObject<CHouse>},      {"GoalHouse", &MakeObject<CGoalHouse>},
    {"Blocker", &MakeObject<CBlocker>},  {"Occupier", &MakeObject<COccupier>},
};
} // namespace

void RegisterMapModelTypes()
{
    // The slot is assigned, so a factory already held for that type name is replaced and a second
    // call changes nothing.
    for (const MapObjectKind& kind : kMapObjectKinds)
        qe::CObjectTypeRegistry::GetFactorySlot(kind.m_Type) = kind.m_Make;
}

void ProvideMapModelCreators()
{
    CGameCreators& creators = CGameCreators::Instance();
    for (const MapObjectKind& kind : kMapObjectKinds)
        creators.ProvideMapObject(kind.m_Type, kind.m_Make);
    // These three objects are given on this route only; they are not in the table that
    // RegisterMapModelTypes walks.
    creators.ProvideMapObject("progress_bar", &MakeObject<CProgressBar>);
    creators.ProvideMapObject("HogLevelIndicator", &MakeObject<CHogLevelIndicator>);
    creators.ProvideMapObject("HouseLevelIndicator", &MakeObject<CHouseLevelIndicator>);
    // The minigame names are written out here and in RegisterMapModelMinigames, so a new one has
    // to be added to both.
    creators.ProvideMinigame("building", &MakeMinigame<CBarrierMinigame>);
    creators.ProvideMinigame("hog_entry", &MakeMinigame<CHogMinigame>);
    creators.ProvideMinigame("start", &MakeMinigame<CStartMinigame>);
}

} // namespace game
