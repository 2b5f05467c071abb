/*
 * Runs a house through its upgrade levels, each with its own price, build time and unlock trigger,
 * and keeps level and stage in a CGoalHouseState. A tap leads through OnTapIdle to
 * PayAndStartUpgrade, which raises the level at once and starts the wait. Update ends the wait by
 * asking for a confirming tap, or calls CompleteUpgrade itself while a tutorial runs. The level
 * already stands for the one being built during kUpdate, which the build time, the boost price and
 * the state objects rely on.
 */
#include "Game/Map/CGoalHouse.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMap.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <cctype>

namespace game
{

namespace
{

// Indexed by the state number in SetState, so the order must run from kDisabled to kIdle. The
// strings are also the first part of the child names.
constexpr const char* kStateNames[] = {"disabled", "enabled", "update", "idle"};

const ob::ShortString& NoIcon()
{
    // Static because GetIcon returns a reference, which must outlive the call.
    static const ob::ShortString empty;
    return empty;
}

// Leading decimal digits; 0 when there are none.
int LeadingNumber(const char* text)
{
    int value = 0;
    // The cast keeps isdigit defined for characters that are negative as plain char. Reading stops
    // at the first other character, so "12ab" gives 12.
    for (; *text != '\0' && std::isdigit(static_cast<unsigned char>(*text)) != 0; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

} // namespace

bool IsArtefactCollectionAvailable(const std::string& artefact)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return false;
    const ob::ShortString name(artefact.c_str());
    const CArtefactCollections& collections = holder->GetCollections();
    const CArtefactsCollection* found = CArtefactCollections::FindByArtefact(collections.GetRegular(), name);
    // The hint collections are searched only when no regular one holds the artefact. A regular
    // collection that is found but not available is final and gives false.
    if (found == nullptr)
        found = CArtefactCollections::FindByArtefact(collections.GetHints(), name);
    return found != nullptr && found->IsAvailable();
}

CGoalHouse::CGoalHouse(qe::CScene* scene) : Building(scene)
{
    // Level 0 exists from the start, so a lookup of the initial level finds a record even before
    // the levels are loaded.
    m_Levels[0] = CHouseLevel();
}

// The goal state and the running action are not copied, so a clone needs its own LoadConfig.
CGoalHouse::CGoalHouse(const CGoalHouse& other) : Building(other), m_Levels(other.m_Levels) {}

CGoalHouse::~CGoalHouse() = default;

void CGoalHouse::LoadConfig(const ob::ShortString& name, CBuildingState* state,
                            const ob::core::CSettingsGroup& element)
{
    // Must come before LoadLevels, which returns without reading anything while the goal state is
    // null.
    m_GoalState = dynamic_cast<CGoalHouseState*>(state);
    BindState(name, state);
    LoadLevels(element);
    LoadCommonConfig(element);
    m_AttentionClips.Bind(*this);
    RefreshIndicators();
    std::weak_ptr<char> alive = m_Alive;
    // Each level has its own trigger, and completing one may unlock the next upgrade, so all of
    // them lead to a refresh. The weak pointer covers a trigger that fires after the house is
    // gone.
    for (const auto& [number, level] : m_Levels)
        if (level.m_UnlockTrigger)
            level.m_UnlockTrigger->ConnectCompleted(
                [this, alive]
                {
                    if (!alive.expired())
                        RefreshIndicators();
                });
}

void CGoalHouse::LoadLevels(const ob::core::CSettingsGroup& element)
{
    if (m_GoalState == nullptr)
        return;
    LevelReadReport report{"properties/map/GoalHouses.xml"};
    m_Levels = LoadHouseLevels(element, m_GoalState->m_LevelStates, GetName().c_str(), &report);
}

int CGoalHouse::GetLevel() const
{
    return m_GoalState != nullptr ? m_GoalState->m_Level.Get() : 0;
}

int CGoalHouse::GetGoalState() const
{
    return m_GoalState != nullptr ? static_cast<int>(m_GoalState->m_State.Get()) : kDisabled;
}

bool CGoalHouse::IsConfirmPending() const
{
    return m_GoalState != nullptr && m_GoalState->m_ConfirmUpgrade.Get();
}

const CHouseLevel* CGoalHouse::GetLevelRecord(int level) const
{
    const auto it = m_Levels.find(level);
    return it != m_Levels.end() ? &it->second : nullptr;
}

CFundRates* CGoalHouse::GetRequirementsTarget()
{
    // The pointer leads into m_Levels, so it must not be kept across LoadLevels, which replaces
    // the whole map.
    const auto it = m_Levels.find(GetLevel());
    return it != m_Levels.end() ? &it->second.m_Requirements : nullptr;
}

const CFundRates* CGoalHouse::GetRequirements() const
{
    const CHouseLevel* level = GetLevelRecord(GetLevel());
    return level != nullptr ? &level->m_Requirements : nullptr;
}

bool CGoalHouse::HasUnlockedNextLevel() const
{
    const CHouseLevel* next = GetLevelRecord(GetLevel() + 1);
    // Levels run from 0 to the count minus one. With four levels, a house at level 2 can look at
    // level 3, while one at level 3 is finished.
    return GetLevel() + 1 < GetLevelCount() && next != nullptr && next->IsUnlocked();
}

void CGoalHouse::SetState(int state)
{
    const int level = GetLevel();
    // Compared before the loop, because the new value is stored only at the end.
    const bool unchanged = state == GetGoalState();
    // The previous state's action goes with it: a level without a state object (past the seventh)
    // has none, and an upgrade's completion must not wait for an action that has long finished.
    m_StateAction.reset();
    for (int key = kDisabled; key <= kIdle; ++key)
    {
        if (key <= kEnabled)
        {
            if (qe::CSceneObject* child = FindChild(ob::ShortString(kStateNames[key])))
                key == state ? ShowSceneObject(child) : HideSceneObject(child);
            continue;
        }
        // One object exists per state and level. At level 2 in kUpdate only "update_02" is
        // switched on, with "update_tr_02" as its transition, and the others are switched off. At
        // level 0 no digit matches, so none of them is on.
        for (int digit = 1; digit <= kStateObjectLevels; ++digit)
        {
            const std::string suffix = "_0" + std::to_string(digit);
            qe::CSceneObject* object = FindChild(ob::ShortString((kStateNames[key] + suffix).c_str()));
            if (object == nullptr)
                continue;
            qe::CSceneObject* transition =
                FindChild(ob::ShortString((std::string(kStateNames[key]) + "_tr" + suffix).c_str()));
            SwitchStateObject(m_StateAction, object, transition, key == state && digit == level, unchanged);
        }
    }
    if (m_GoalState != nullptr)
        m_GoalState->m_State.Set(static_cast<GoalHouseStateValue>(state));
}

void CGoalHouse::ShowWorking(bool working)
{
    Building::ShowWorking(working);
    SetState(StateWhenWorking(working, GetGoalState()));
}

void CGoalHouse::ShowEnabled(bool disabled)
{
    Building::ShowEnabled(disabled);
    SetState(StateWhenEnabled(GetGoalState()));
}

const ob::ShortString& CGoalHouse::GetIcon() const
{
    // Shows what the next upgrade brings, held at the last level: with four levels, a house at
    // level 1 gets the icon of level 2, and one at level 3 keeps its own.
    const CHouseLevel* level = GetLevelRecord(std::min(GetLevel() + 1, GetLevelCount() - 1));
    return level != nullptr ? level->m_Icon : NoIcon();
}

int CGoalHouse::GetBuildTime() const
{
    // The current level is the right record during an upgrade, because StartUpgrade has already
    // raised it.
    const CHouseLevel* level = GetLevelRecord(GetLevel());
    return level != nullptr ? level->m_BuildTime : 0;
}

float CGoalHouse::GetProgress() const
{
    const int total = GetBuildTime();
    if (total == 0 || m_State == nullptr)
        return 0.0f;
    const float elapsed = static_cast<float>(WallClockMs() - m_State->m_StartProgress.Get());
    // Clamped, so a start time in the future counts as 0 and an overdue upgrade as 1. With a total
    // of 120000 and 30000 ms gone the result is 0.25.
    return std::clamp(elapsed / static_cast<float>(total), 0.0f, 1.0f);
}

int CGoalHouse::GetBoostCost() const
{
    const CHouseLevel* level = GetLevelRecord(GetLevel());
    const int cost = level != nullptr ? level->m_BoostCost : 0;
    // Only the remaining share is charged: a cost of 40 at progress 0.25 gives 30. At full
    // progress the product is 0, and the floor makes it 1.
    return std::max(1, static_cast<int>((1.0f - GetProgress()) * static_cast<float>(cost)));
}

void CGoalHouse::Update()
{
    Building::Update();
    if (m_StateAction)
        m_StateAction->Update();
    if (m_OnFriendsMap || m_GoalState == nullptr)
        return;
    // Zero means the start was never stamped, and the elapsed time would otherwise be counted from
    // zero.
    if (m_GoalState->m_StartProgress.Get() == 0)
        m_GoalState->m_StartProgress.Set(WallClockMs());
    if (GetGoalState() == kUpdate && !IsConfirmPending())
    {
        const int64_t elapsed = WallClockMs() - m_GoalState->m_StartProgress.Get();
        // Strictly greater, so the wait is not over at exactly the build time. Either branch below
        // ends this block for later updates, by the confirm flag or by leaving kUpdate.
        if (elapsed > GetBuildTime())
        {
            if (!Service<IMapTutorial>()->IsRunning())
                m_GoalState->m_ConfirmUpgrade.Set(true);
            else
                CompleteUpgrade();
            RefreshIndicators();
        }
        // CompleteUpgrade may just have switched to kIdle, so the state is read again before the
        // bar is filled.
        if (GetGoalState() == kUpdate)
            SetProgressFill(elapsed, GetBuildTime());
    }
    m_AttentionClips.Update();
}

bool CGoalHouse::OnClick(const ob::misc::IntVector& point)
{
    if (m_OnFriendsMap || Service<IMapScreen>()->IsDecorMode())
        return true;
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    if (IsClusterOpen() && enabled)
    {
        std::weak_ptr<char> alive = m_Alive;
        if (GetGoalState() == kUpdate)
        {
            // A finished wait is confirmed by the tap itself; an unfinished one offers the boost,
            // and a result of 0 leaves the wait running.
            if (IsConfirmPending())
                CompleteUpgrade();
            else
                Service<IMapScreen>()->ShowBoostWindow(this,
                                                       [this, alive](int result)
                                                       {
                                                           if (!alive.expired() && result != 0)
                                                               Boost();
                                                       });
        }
        else if (COccupier* occupier = m_Occupier)
        {
            const COccupierLevel* level = occupier->GetCurrentLevel();
            Service<IMapScreen>()->ShowOccupationWindow(occupier->GetTitle(), occupier->GetInfo(),
                                                        level != nullptr ? level->m_Requirements
                                                                         : CFundRates(),
                                                        [this, alive, occupier](int result)
                                                        {
                                                            // The window may stay open while things change, so
                                                            // the house must still exist and the same occupier
                                                            // must still be in it before it is released. The
                                                            // captured pointer is only compared here. A result
                                                            // of 0 carries on as a tap on a free house.
                                                            if (alive.expired())
                                                                return;
                                                            if (result == 0)
                                                                OnTapIdle();
                                                            else if (m_Occupier == occupier)
                                                                ReleaseOccupier();
                                                        });
        }
        else
            OnTapIdle();
    }
    return Building::OnClick(point);
}

void CGoalHouse::OnTapIdle()
{
    const int level = GetLevel();
    // Below the last level the tap is about upgrading: the upgrade window if the next level is
    // unlocked, the locked information if not. Only a house at its last level goes on to the
    // artefacts.
    if (level + 1 < GetLevelCount())
    {
        if (HasUnlockedNextLevel())
        {
            std::weak_ptr<char> alive = m_Alive;
            Service<IMapScreen>()->ShowUpgradeGoalHouseWindow(this,
                                                              [this, alive](int result)
                                                              {
                                                                  if (!alive.expired() && result != 0)
                                                                      PayAndStartUpgrade();
                                                              });
        }
        else
            ShowLockedInfo();
        return;
    }
    const std::vector<ob::ShortString>* list = FindArtefactsList();
    if (list == nullptr)
        return;
    // One available collection is enough to open the store; if none is available the tap does
    // nothing here.
    for (const ob::ShortString& artefact : *list)
        if (IsArtefactCollectionAvailable(artefact.c_str()))
        {
            Service<IMapScreen>()->ShowStoreArtefacts(this, GetHighlightedArtefact());
            return;
        }
}

void CGoalHouse::PayAndStartUpgrade()
{
    const CHouseLevel* next = GetLevelRecord(GetLevel() + 1);
    if (next == nullptr)
        return;
    // The price is that of the level being bought, and it is paid before StartUpgrade raises the
    // level. The session save id is stored last, after both changes.
    PayRequirements(next->m_Requirements);
    StartUpgrade();
    Service<IMapSaveManager>()->StoreSessionSaveId();
}

void CGoalHouse::StartUpgrade()
{
    if (m_GoalState == nullptr || GetLevel() + 1 >= GetLevelCount())
        return;
    m_AttentionClips.Hide();
    // Raised before anything below, which reads the new level: from level 1 the trigger is told 2
    // and SetState picks "update_02".
    m_GoalState->m_Level.Set(GetLevel() + 1);
    Service<IMapTriggers>()->OnStartUpgradeHouse(GetName().c_str(), GetLevel());
    // ShowWorking chooses a state through StateWhenWorking, so SetState(kUpdate) has to follow it
    // to have the last word.
    if (!m_State->m_Active.Get())
        ShowWorking(true);
    SetState(kUpdate);
    m_GoalState->m_StartProgress.Set(WallClockMs());
    RefreshIndicators();
}

void CGoalHouse::CompleteUpgrade()
{
    if (m_GoalState == nullptr)
        return;
    // Left set, this flag would keep the next upgrade's timer in Update from running.
    m_GoalState->m_ConfirmUpgrade.Set(false);
    SetState(kIdle);
    // SetState may have left an action for the idle object; the completion is then reported when
    // that action ends. A later SetState drops the action, so the callback acts only if its own
    // action is still the current one.
    if (m_StateAction)
    {
        std::weak_ptr<char> alive = m_Alive;
        CStateAction* action = m_StateAction.get();
        action->completed.Connect(
            [this, alive, action]
            {
                if (!alive.expired() && m_StateAction.get() == action)
                    OnStateCompleted();
            });
    }
    else
        // No state object (a level past the seventh): nothing to wait for.
        OnStateCompleted();
    m_AttentionClips.Hide();

    if (CMapObjectMinigame* minigame = GetMinigame(); minigame != nullptr && !minigame->IsDone())
        if (GetLevel() >= GetMinigameGoalLevel())
            minigame->Complete();
}

void CGoalHouse::OnStateCompleted()
{
    Service<IMapFunds>()->EmitFundsChanged();
    Service<IMapTriggers>()->OnUpgradeHouse(GetName().c_str(), GetLevel());
}

int CGoalHouse::GetMinigameGoalLevel() const
{
    // Without a "complete_level" value the goal is the last level. If there are several values the
    // last one wins, and one without leading digits gives 0, which any level satisfies.
    int goal = GetLevelCount() - 1;
    if (const CMapObjectMinigame* minigame = GetMinigame())
        for (const ob::ShortString& value : minigame->PropertyValues("complete_level"))
            goal = LeadingNumber(value.c_str());
    return goal;
}

void CGoalHouse::RefreshIndicators()
{
    if (m_OnFriendsMap || m_GoalState == nullptr)
        return;
    const int state = GetGoalState();
    const bool confirm = IsConfirmPending();
    RefreshProgressBar(state == kUpdate && !confirm, state == kIdle || confirm, GetBuildTime());
    if (m_ProgressBar != nullptr && state == kUpdate && confirm)
        m_AttentionClips.Show(false);
    // Calls the player to an enabled house whose next level can be bought. The clips are only
    // raised here; StartUpgrade and CompleteUpgrade are what take them down.
    if (m_State->m_Enabled.Get() && HasUnlockedNextLevel())
        m_AttentionClips.Show(false);
}

void CGoalHouse::SetMinigame(CMapObjectMinigame* minigame)
{
    Building::SetMinigame(minigame);
    const int state = GetGoalState();
    // Goes on only for a house already at its last level, with no upgrade running and no tap
    // pending. No upgrade has just ended, yet CompleteUpgrade is used to report the level again
    // and to complete the minigame if its goal is met.
    if (!IsLastLevel() || (state != kIdle && state != kEnabled) || IsConfirmPending())
        return;
    Building* next = FindNextBuilding();
    if (next != nullptr && next->GetMinigame() == nullptr)
        CompleteUpgrade();
}

bool CGoalHouse::OffersArtefact(const std::string& name) const
{
    // Artefacts are offered only at the last level, and not while its upgrade is still running,
    // since the level already reads as the last one by then.
    return IsAvailable() && GetGoalState() != kUpdate && IsLastLevel() && ArtefactsListHolds(name);
}

} // namespace game
