// game::CStandardEvent: the windows of a hidden-object round of the event: the start window with the
// prices, the round's own window with the event as its observer, and the finish window.

#include "Game/Events/Running/CStandardEvent.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/HogDescription.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/Finish/CHogFinishEventWindow.h"
#include "Game/Hog/Start/CHogStartEventWindow.h"
#include "Game/Hog/Windows/CHogClipWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Services/EconomyMap.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/StateKey.h"

#include "engine/diag/CLog.h"
#include "engine/sound/CAudioManager.h"

namespace game
{

namespace
{

// Looked up afresh on each call. No active booster gives nullopt, which MakeEventHogPrices reads
// as the full price and OnHogStartClosed turns into 0 for the start request.
std::optional<int> HogCostBoosterValue()
{
    if (const auto booster = FindActiveHogMapBooster(kMapBoosterHogCost))
        return booster->value;
    return std::nullopt;
}

// A slot without a description gives an empty id instead of a null access.
ob::ShortString HogIdOf(const CEventHog& slot)
{
    return slot.m_HogDescription != nullptr ? slot.m_HogDescription->m_Id : ob::ShortString();
}

// What the start window reads of the event; empty once the event is gone.
class StartWindowEvent : public IHogStartEvent
{
public:
    StartWindowEvent(const CGameEvent& event, std::weak_ptr<const void> alive)
        : m_Event(&event), m_Alive(alive)
    {
    }
    // The token is tested before the raw pointer is used; a window that outlives the event sees an
    // empty list.
    ResourceList GetResources() const override
    {
        return m_Alive.expired() ? ResourceList() : m_Event->GetResources();
    }

private:
    // Not owned, and valid only while m_Alive has not expired.
    const CGameEvent* m_Event;
    std::weak_ptr<const void> m_Alive;
};

} // namespace

// What the round's windows point into. They may outlive the event (the schedule drops it when a
// request is refused), so each window's closed signal keeps its own share.
struct EventRoundHold
{
    // Copies the id, mode, difficulty and play mode out of the event's own state, so preparing
    // another round or losing the event does not change what an open window reads.
    explicit EventRoundHold(const CHogState& from, const CHogDifficultySettings& difficulty)
        : state(nullptr, ob::ShortString("hog_state")), settings(difficulty)
    {
        state.m_HogId.Set(from.m_HogId.Get());
        state.m_Mode.Set(from.m_Mode.Get());
        state.m_Difficulty.Set(from.m_Difficulty.Get());
        state.SetPlayMode(from.GetPlayMode());
    }
    CHogState state;
    CHogDifficultySettings settings;
    // Filled when the start button is pressed. The round window gets only a raw pointer to it, so
    // this share keeps the hint alive.
    std::shared_ptr<CHogHint> hint;
};

// Prepares the state and prices for one slot and opens the start window over the event window.
// Nothing is paid here: the payment waits for the start signal, and the round itself for the
// closing of the window.
void CStandardEvent::OpenHogStart(const std::shared_ptr<CEventHog>& hog)
{
    if (IsRoundInProgress())
        return;
    IEventScreen& screen = *Service<IEventScreen>();
    // Comes before the null check, so running drops are finished even when no hog is given.
    screen.FinishEventWindowDrops();
    if (hog == nullptr)
        return;
    CWindow* eventWindow = screen.GetEventWindow();
    if (eventWindow == nullptr)
    {
        ob::diag::CLog::Instance().Write("CStandardEvent", 1,
                                         "no event window to open the start window over");
        return;
    }
    const ob::ShortString hogId = HogIdOf(*hog);
    const HogDescription description = FindHogDescription(hogId);
    SetStateKey(m_HogState, hogId);
    m_HogState.m_Mode.Set(hog->m_ShapeMode ? 1 : 0);
    m_HogState.SetPlayMode(kHogPlayEvent);
    m_HogState.m_Difficulty.Set(GetDifficultyIndex());

    const EventHogPrices prices =
        MakeEventHogPrices(m_Description->m_HogRequirements, HogCostBoosterValue(), hog->m_Started);
    const EventArtefactsCollection artefacts = FindHogArtefacts(hogId);
    // Made after m_HogState has been filled above, because it copies the values at this moment.
    const auto hold = std::make_shared<EventRoundHold>(m_HogState, m_DifficultySettings);
    auto window = ob::misc::MakeRef<CHogStartEventWindow>(
        description, hold->state, prices.m_ToPay, prices.m_Full, artefacts.m_Artefacts,
        std::make_shared<StartWindowEvent>(*this, GetLifeToken()));
    // The handler's body is empty on purpose: its capture is what keeps the hold alive for the
    // window.
    window->closed.Connect([hold](int) {});
    window->Open(*eventWindow);
    CHogStartEventWindow* start = window.get();
    // A copy taken with the window's opening. The player pays, and if need be gets back, exactly
    // the price shown, even if the booster runs out in between.
    const CFundRates price = prices.m_ToPay;
    start->startSignal.Connect(Guarded(
        [this, start, hog, price, hold]
        {
            // A refused press ends here, before the closed handler below is connected.
            // OnHogStartClosed therefore runs only for a round that has been paid.
            if (!OnHogStartPressed(hog, price))
                return;
            const HogFriend* chosen = start->GetChosenFriend();
            std::shared_ptr<CHogHint> hint = start->GetChosenHint();
            // The friend is remembered and the hint gets its single use only when both were
            // chosen.
            if (chosen != nullptr && hint != nullptr)
            {
                Service<IHogFriends>()->SetLastHogFriend(chosen->guid);
                hint->SetCount(1);
            }
            hold->hint = hint;
            start->closed.Connect(Guarded([this, hog, price, hold](int result)
                                          { OnHogStartClosed(hog, price, result, hold); }));
        }));
}

// The order of the tests matters: PayHogPrice takes the resources as soon as it succeeds, so it is
// tried last, after the slot and the running round have been checked.
bool CStandardEvent::OnHogStartPressed(const std::shared_ptr<CEventHog>& slot, const CFundRates& price)
{
    if (slot == nullptr || IsRoundInProgress() || !PayHogPrice(price))
        return false;
    m_CurrentRound = slot;
    return true;
}

// Turns a paid start into a running round, or undoes the payment. A slot that is no longer the
// current round is ignored, so a late close can neither refund nor start a different one.
void CStandardEvent::OnHogStartClosed(const std::shared_ptr<CEventHog>& slot, const CFundRates& price,
                                      int result, std::shared_ptr<EventRoundHold> hold)
{
    if (slot == nullptr || m_CurrentRound != slot)
        return;
    CWindow* eventWindow = Service<IEventScreen>()->GetEventWindow();
    if (result == 0 || eventWindow == nullptr)
    {
        // The player backed out after paying: the slot is free again and the price comes back.
        m_CurrentRound.reset();
        RefundHogPrice(price);
        return;
    }
    if (hold == nullptr)
        hold = std::make_shared<EventRoundHold>(m_HogState, m_DifficultySettings);
    HogWindowArgs args;
    args.hogId = HogIdOf(*slot);
    // The window gets plain addresses into the hold, which the closed handler below keeps alive by
    // its capture.
    args.state = &hold->state;
    args.settings = &hold->settings;
    args.observer = this;
    // The schedule may drop the event mid-round: the window then reports to nobody.
    m_RoundToken = std::make_shared<char>();
    args.observerAlive = std::weak_ptr<const void>(m_RoundToken);
    args.friendHint = hold->hint.get();
    const auto window = ob::misc::MakeRef<CHogWindow>(args);
    // Set before StartRound, since the reply's ConfirmRoundWindow looks the window up through this
    // pointer.
    m_RoundWindow = window.get();
    window->closed.Connect(
        [this, hold, token = std::weak_ptr<char>(m_RoundToken)](int)
        {
            // The token lives while the event does and this round is attached to it.
            if (!token.expired())
                m_RoundWindow = nullptr;
        });
    eventWindow->ShowModalFullscreen(window);
    StartRound(slot, HogCostBoosterValue().value_or(0));
}

// Cuts the link between event and window: dropping the token makes observerAlive expire and turns
// the window's closed handler into a no-op. The window itself is not closed here.
void CStandardEvent::DetachRoundWindow()
{
    m_RoundToken.reset();
    m_RoundWindow = nullptr;
}

// Called after each accepted reply. A clip already on screen is told to close when it is done;
// otherwise the setting is left with the round window for the clip to come.
void CStandardEvent::ConfirmRoundWindow()
{
    if (m_RoundWindow == nullptr)
        return;
    if (CHogClipWindow* clip = m_RoundWindow->GetClipWindow())
        clip->SetCloseWhenDone(true);
    else
        m_RoundWindow->SetClipWindowAutoClose(true);
}

// The clip is shown before the request goes out, so a reply that arrives at once finds it in
// ConfirmRoundWindow. Without a round window nothing is reported.
void CStandardEvent::EndRoundWithClip(const char* clip, int32_t score, int32_t timeBonus, int32_t comboBonus)
{
    if (m_RoundWindow == nullptr)
        return;
    m_RoundWindow->ShowClipWindow(ob::ShortString(clip));
    FinishRound(score, timeBonus, comboBonus);
}

void CStandardEvent::OnHogCompleted(int32_t score, int32_t timeBonus, int32_t comboBonus)
{
    EndRoundWithClip("hidden_show_win_2", score, timeBonus, comboBonus);
}

void CStandardEvent::OnHogFailed(int32_t score, int32_t timeBonus, int32_t comboBonus)
{
    EndRoundWithClip("hidden_show_end", score, timeBonus, comboBonus);
}

// An aborted round is still reported to the server, with a total of 0.
void CStandardEvent::OnHogAborted()
{
    EndRoundWithClip("hidden_load", 0, 0, 0);
}

// The finish window comes first because it needs the name of m_CurrentRound, which EndRound
// resets.
void CStandardEvent::OnHogWindowClosed(bool won)
{
    if (won)
        OpenFinishWindow(m_CurrentRound != nullptr ? m_CurrentRound->m_Name : std::string());
    DetachRoundWindow();
    EndRound(won);
}

// Shows m_LastRound and drops its rewards when the window closes with a non-zero result. If no
// window can be shown, the rewards drop right away so they are not lost.
void CStandardEvent::OpenFinishWindow(const std::string& placeName)
{
    CWindow* eventWindow = Service<IEventScreen>()->GetEventWindow();
    if (eventWindow == nullptr)
    {
        // Nothing to show the result in: the rewards drop at once.
        DropRoundRewards(placeName);
        return;
    }
    CHogFinishEventWindow* finish = OpenHogFinishEventWindow(
        *eventWindow, m_LastRound.m_Score, m_LastRound.m_TimeBonus, m_LastRound.m_ComboBonus,
        m_LastRound.m_ScorePercents, m_LastRound.m_Resources, m_LastRound.m_Artefacts.m_Artefacts);
    if (finish == nullptr)
    {
        DropRoundRewards(placeName);
        return;
    }
    // The place name is captured by value: by the time the window closes, the current round has
    // been reset.
    finish->closed.Connect(Guarded(
        [this, placeName](int result)
        {
            if (result != 0)
                DropRoundRewards(placeName);
        }));
}

// Lists the hog's artefacts that a present entity requires at its current level. How many the
// player already owns plays no part. An unknown hog gives an empty collection.
EventArtefactsCollection CStandardEvent::FindHogArtefacts(const ob::ShortString& hogId) const
{
    EventArtefactsCollection found;
    const EventHogArtefactsData* entry = m_Description->FindHogArtefacts(hogId.c_str());
    if (entry == nullptr)
        return found;
    for (const CEventArtefact& artefact : entry->m_Artefacts.m_Artefacts)
    {
        for (const auto& entity : m_Entities)
        {
            if (!entity->IsPresent() || entity->GetData() == nullptr)
                continue;
            const StandardEntityLevelData* level = entity->GetLevelData();
            if (level != nullptr && level->m_ArtefactRequirements.Find(artefact.GetName()) != nullptr)
            {
                found.AddArtefact(artefact);
                // One entity is enough. If the first and third slots both require the artefact,
                // the search stops at the first and it is added once.
                break;
            }
        }
    }
    return found;
}

void CStandardEvent::PointAtHogPlaces()
{
    if (m_Scene == nullptr)
        return;
    for (const std::shared_ptr<CEventHog>& hog : m_Hogs)
        if (hog != nullptr)
            if (IEventHogPlace* place = m_Scene->FindHogPlace(hog->m_Name))
                place->ShowArrow();
}

// Points only at hogs whose filtered list contains the artefact, so an artefact that no present
// entity needs gets no arrow at all.
void CStandardEvent::PointAtHogPlacesFor(const CEventArtefact& artefact)
{
    if (m_Scene == nullptr)
        return;
    for (const std::shared_ptr<CEventHog>& hog : m_Hogs)
    {
        if (hog == nullptr || FindHogArtefacts(HogIdOf(*hog)).Find(artefact.GetName()) == nullptr)
            continue;
        if (IEventHogPlace* place = m_Scene->FindHogPlace(hog->m_Name))
            place->ShowArrow();
    }
}

} // namespace game
