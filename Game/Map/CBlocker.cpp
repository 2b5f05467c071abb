/*
 * Drives an obstacle from enabled through a timed wait to passed, keeping its progress in a
 * CBlockerState and mirroring it in scene children. OnClick opens the window that fits the current
 * stage, and PayAndStart begins the wait. Update measures that wait against the clock and then
 * either asks for a confirming tap or, under a running tutorial, calls Complete directly.
 * LoadConfig must run first: without a CBlockerState the timer, the payment and the completion all
 * return early.
 */
#include "Game/Map/CBlocker.h"

#include "Game/Map/CHouseLevel.h"
#include "Game/Map/CMap.h"
#include "Game/Map/MapMinigames.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CMapState.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>

namespace game
{

namespace
{
// Indexed by BlockerState, so the order must follow the enum. The strings are also the names of
// the scene children.
constexpr const char* kStateNames[] = {"disabled", "enabled", "update", "work"};
}

CBlocker::CBlocker(qe::CScene* scene) : Building(scene) {}

// Only the configured numbers are carried over. The state pointer, the running action and the
// attention clips start empty, so a clone needs its own LoadConfig before it reacts to anything.
CBlocker::CBlocker(const CBlocker& other)
    : Building(other), m_Xp(other.m_Xp), m_BuildTime(other.m_BuildTime), m_BoostCost(other.m_BoostCost),
      m_PushText(other.m_PushText), m_PushButton(other.m_PushButton), m_Hearts(other.m_Hearts)
{
}

CBlocker::~CBlocker() = default;

void CBlocker::LoadConfig(const ob::ShortString& name, CBuildingState* state,
                          const ob::core::CSettingsGroup& element)
{
    // Null when the state is of another kind; GetBlockerState then reports kDisabled and Update
    // stops after the base work.
    m_BlockerState = dynamic_cast<CBlockerState*>(state);
    BindState(name, state);
    LoadCommonConfig(element);
    LevelReadReport report{"properties/map/Blockers.xml"};
    ReadConfigInt(element, "xp", m_Xp, &report);
    ReadConfigInt(element, "build_time", m_BuildTime, &report);
    ReadConfigInt(element, "boost_cost", m_BoostCost, &report);
    ReadConfigInt(element, "push_text", m_PushText, &report);
    ReadConfigInt(element, "push_button", m_PushButton, &report);
    ReadConfigInt(element, "hearts", m_Hearts, &report);
    // The clips are bound before the refresh because RefreshIndicators may show them straight
    // away.
    m_AttentionClips.Bind(*this);
    RefreshIndicators();
    if (m_UnlockTrigger)
    {
        // The trigger can fire after this blocker is gone; the weak pointer lets the callback
        // notice that before it touches the object.
        std::weak_ptr<char> alive = m_Alive;
        m_UnlockTrigger->ConnectCompleted(
            [this, alive]
            {
                if (!alive.expired())
                    RefreshIndicators();
            });
    }
}

int CBlocker::GetBlockerState() const
{
    return m_BlockerState != nullptr ? static_cast<int>(m_BlockerState->m_BlockerState.Get()) : kDisabled;
}

bool CBlocker::IsWaitingConfirm() const
{
    return m_BlockerState != nullptr && m_BlockerState->m_WaitConfirm.Get();
}

bool CBlocker::IsUnblocked() const
{
    return m_BlockerState != nullptr && m_BlockerState->m_Unblocked.Get();
}

bool CBlocker::IsTutorialRunning() const
{
    return Service<IMapTutorial>()->IsRunning();
}

void CBlocker::SetState(int state)
{
    // Compared before the loop, because the new value is written to the state only at the end.
    const bool unchanged = state == GetBlockerState();
    for (int key = kDisabled; key <= kWork; ++key)
    {
        qe::CSceneObject* object = FindChild(ob::ShortString(kStateNames[key]));
        // The disabled and enabled children are simply shown or hidden. Update and work go through
        // SwitchStateObject with an optional transition child: for kUpdate that is "update" with
        // "update_tr".
        if (key <= kEnabled)
        {
            if (object != nullptr)
                key == state ? ShowSceneObject(object) : HideSceneObject(object);
            continue;
        }
        if (object == nullptr)
            continue;
        qe::CSceneObject* transition =
            FindChild(ob::ShortString((std::string(kStateNames[key]) + "_tr").c_str()));
        SwitchStateObject(m_StateAction, object, transition, key == state, unchanged);
    }
    if (m_BlockerState != nullptr)
        m_BlockerState->m_BlockerState.Set(static_cast<BlockerStateValue>(state));
}

void CBlocker::ShowWorking(bool working)
{
    Building::ShowWorking(working);
    SetState(StateWhenWorking(working, GetBlockerState()));
}

void CBlocker::ShowEnabled(bool disabled)
{
    Building::ShowEnabled(disabled);
    SetState(StateWhenEnabled(GetBlockerState()));
}

float CBlocker::GetProgress() const
{
    // A zero build time would divide by zero, so it counts as no progress. With a build time of
    // 60000 and a start 15000 ms ago the result is 0.25.
    if (m_BuildTime == 0 || m_State == nullptr)
        return 0.0f;
    return static_cast<float>(WallClockMs() - m_State->m_StartProgress.Get()) /
           static_cast<float>(m_BuildTime);
}

int CBlocker::GetBoostCost() const
{
    // The price falls with the time left: a cost of 20 at progress 0.25 gives 15. Past the wait
    // the product turns negative, and the floor keeps the price at 1.
    return std::max(1, static_cast<int>((1.0f - GetProgress()) * static_cast<float>(m_BoostCost)));
}

void CBlocker::Update()
{
    Building::Update();
    if (m_StateAction)
        m_StateAction->Update();
    if (m_OnFriendsMap || m_BlockerState == nullptr)
        return;

    if (Service<IMapScreen>()->IsDecorMode())
    {
        // The flag is set only if a clip was really up, so leaving decor mode brings back just
        // what it hid, and without scrolling the map.
        if (m_AttentionClips.IsShowing())
        {
            m_HiddenForDecor = true;
            m_AttentionClips.Hide();
        }
    }
    else if (m_HiddenForDecor)
    {
        m_AttentionClips.Show(true);
        m_HiddenForDecor = false;
    }

    // Zero means the start was never stamped; stamping it now keeps the elapsed time from being
    // counted from zero.
    if (m_BlockerState->m_StartProgress.Get() == 0)
        m_BlockerState->m_StartProgress.Set(WallClockMs());
    // Setting the confirm flag closes this branch, so the end of the wait is handled once and not
    // on each update.
    if (GetBlockerState() == kUpdate && !IsWaitingConfirm())
    {
        const int64_t elapsed = WallClockMs() - m_BlockerState->m_StartProgress.Get();
        if (elapsed > m_BuildTime)
        {
            if (!IsTutorialRunning())
            {
                m_BlockerState->m_WaitConfirm.Set(true);
                RefreshIndicators();
            }
            else
                Complete();
        }
        // Checked again because Complete may just have moved the state to kWork, where the bar
        // must no longer be filled.
        if (GetBlockerState() == kUpdate)
            SetProgressFill(elapsed, m_BuildTime);
    }
    m_AttentionClips.Update();
}

bool CBlocker::OnClick(const ob::misc::IntVector& point)
{
    // The tap is swallowed here, so not even the base class handles it.
    if (m_OnFriendsMap || Service<IMapScreen>()->IsDecorMode())
        return true;
    const bool enabled = m_State != nullptr && m_State->m_Enabled.Get();
    if (IsClusterOpen() && enabled)
    {
        const auto screen = Service<IMapScreen>();
        std::weak_ptr<char> alive = m_Alive;
        // The order of the cases is the order of the stages: locked, waiting, unpaid, passed.
        // Whichever window opens, the tap still goes on to Building::OnClick.
        if (!IsTriggerComplete())
            screen->ShowBlockerWindow(this);
        else if (GetBlockerState() == kUpdate)
        {
            if (IsWaitingConfirm())
                Complete();
            else
                screen->ShowBoostWindow(this,
                                        [this, alive](int result)
                                        {
                                            if (!alive.expired() && result != 0)
                                                Boost();
                                        });
        }
        else if (!IsUnblocked())
        {
            const bool covered = AreRequirementsCovered(m_Requirements);
            // The title is a dollar sign followed by the name id, so an id of 512 gives "$512".
            const ob::WString title = u"$" + ob::Utf8ToWide(std::to_string(m_NameId));
            screen->ShowBlockerDialog(title, m_Description, m_Requirements, !covered, this,
                                      [this, alive](int result)
                                      {
                                          if (!alive.expired() && result == 1)
                                              PayAndStart();
                                      });
        }
        else if (!m_ArtefactsList.Empty())
            screen->ShowStoreArtefacts(this, GetHighlightedArtefact());
    }
    return Building::OnClick(point);
}

void CBlocker::PayAndStart()
{
    if (m_BlockerState == nullptr)
        return;
    PayRequirements(m_Requirements);
    // ShowWorking picks a state of its own through StateWhenWorking, so SetState(kUpdate) has to
    // come after it.
    if (!m_State->m_Active.Get())
        ShowWorking(true);
    SetState(kUpdate);
    m_BlockerState->m_StartProgress.Set(WallClockMs());
    RefreshIndicators();
    m_AttentionClips.Hide();
}

void CBlocker::Complete()
{
    if (m_BlockerState == nullptr)
        return;
    m_AttentionClips.Hide();
    // Cleared before the refresh below, which would otherwise still see a blocker waiting for its
    // tap.
    m_BlockerState->m_WaitConfirm.Set(false);
    Service<IMapFunds>()->EmitFundsChanged();
    if (CMapObjectMinigame* minigame = GetMinigame())
        minigame->Complete();
    // Must be set before RefreshIndicators, whose second condition calls for attention while the
    // blocker is not yet passed.
    m_BlockerState->m_Unblocked.Set(true);
    ShowWorking(true);
    SetState(kWork);
    // The triggers are told only after the state is kWork, so whatever they start finds the
    // blocker already passed. It counts as a house upgraded to level 1.
    const auto triggers = Service<IMapTriggers>();
    triggers->OnPassBlocker(GetName().c_str());
    triggers->OnUpgradeHouse(GetName().c_str(), 1);
    RefreshIndicators();
}

void CBlocker::RefreshIndicators()
{
    if (m_OnFriendsMap || m_BlockerState == nullptr)
        return;
    const int state = GetBlockerState();
    const bool waiting = IsWaitingConfirm();
    RefreshProgressBar(state == kUpdate && !waiting, state == kWork || waiting, m_BuildTime);
    // Unlike a goal house, no arrow under the tutorial: Update confirms the step there at once.
    if (m_ProgressBar != nullptr && state == kUpdate && waiting && !IsTutorialRunning())
        m_AttentionClips.Show(false);
    // This second call for attention is for a blocker that can be paid for now: enabled, its
    // trigger complete, no wait running and no tutorial active.
    if (!IsUnblocked() && state != kUpdate && m_State->m_Enabled.Get() && IsTriggerComplete() &&
        !Service<IMapTutorial>()->IsActive())
        m_AttentionClips.Show(false);
}

bool CBlocker::OffersArtefact(const std::string& name) const
{
    return IsAvailable() && IsUnblocked() && ArtefactsListHolds(name);
}

} // namespace game
