/*
 * Connects the rest of the game to the running event through small adapters behind service
 * interfaces. Most of them hold no state: on each call they look up the running event or the
 * active schedule and forward to it, and with none there they do nothing or return a neutral value
 * such as null, false or 0. The rewards adapter differs, as it hands out an object that keeps its
 * event alive. InstallEventsServices registers all of them at the end, leaving any service already
 * installed in place.
 */
#include "Game/Events/Running/EventsServices.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/DownloadingEventsSchedule.h"
#include "Game/Services/EventLeave.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventSpendContext.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventsDebugMode.h"
#include "Game/Services/EventPurchases.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/EventsRunningEvent.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/MapFrameServices.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Base/CWindow.h"

namespace game
{

namespace
{

class CScheduleEvents final : public IEventsSchedule
{
public:
    // The caller gets a share in the event, or null when none is running.
    std::shared_ptr<IGameEvent> GetCurrentEvent() override { return RunningEvent(); }
};

// Passes server replies on to the running event; a reply that comes when no event runs is dropped.
class CRunningReplies final : public IEventRunningReplies
{
public:
    bool HasRunningEvent() override { return RunningEvent() != nullptr; }
    void OnResponse(const Json::Value& response) override
    {
        // The local share keeps the event alive until the call returns, even if handling the
        // response makes the schedule let go of it.
        if (const std::shared_ptr<CGameEvent> event = RunningEvent())
            event->OnResponse(response);
    }
    bool ApplyPending() override
    {
        const std::shared_ptr<CGameEvent> event = RunningEvent();
        // False has two meanings here: no event is running, or the event itself answered false.
        return event != nullptr && event->ApplyPending();
    }
};

// Around an update of the content item "event": the schedule suspends, then loads again.
class CDownloadingSchedule final : public IDownloadingEventsSchedule
{
public:
    // First half of the update: the schedule is suspended here and loaded again by ReloadSchedule.
    // Both do nothing without an active schedule.
    void DropCurrentEvent() override
    {
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Suspend();
    }
    int GetState() override
    {
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        // No schedule reads the same as an empty one, so the caller needs no separate case.
        return schedule != nullptr ? schedule->GetState() : CEventsSchedule::kScheduleEmpty;
    }
    void ReloadSchedule() override
    {
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Load(false);
    }
};

class CLeave final : public IEventLeave
{
public:
    // The silent flag goes through unchanged; the event's own LeaveEvent helper, used for refused
    // requests, passes false instead.
    void LeaveEvent(bool silent) override
    {
        if (CEventsSchedule* schedule = CEventsSchedule::Active())
            schedule->Leave(silent);
    }
};

class CDebugMode final : public IEventsDebugMode
{
public:
    bool IsDebugEvent() override
    {
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        // Before a schedule exists the answer comes from the stored setting, so the question can
        // be asked early.
        return schedule != nullptr ? schedule->IsDebugEvent() : CEventsSchedule::ReadDebugEventSetting();
    }
};

class CSpendContext final : public IEventSpendContext
{
public:
    // Names the event a spending belongs to. It needs a running event and also an open event
    // window, so spending elsewhere in the game is not credited to the event. On false the two
    // strings are left as they were.
    bool GetEventStage(std::string& prefixedName, std::string& stageName) override
    {
        const std::shared_ptr<CGameEvent> event = RunningEvent();
        if (event == nullptr || !Service<IEventScreen>()->IsEventWindowOpen())
            return false;
        prefixedName = MakeEventPrefixedName(*event);
        stageName = event->GetStageName();
        return true;
    }
};

class CMapSchedule final : public IMapEventSchedule
{
public:
    // Unlike its neighbours this uses Instance(), which yields a reference, so there is no branch
    // for a missing schedule.
    void Update() override { CEventsSchedule::Instance().Update(); }
};

class CBoosterEvents final : public IMapBoosterEvents
{
public:
    void RequestStart(IGameEvent& event, bool boosted) override
    {
        // The interface reference may stand for another kind of event; only a CGameEvent can take
        // the request, and others are ignored.
        if (auto* running = dynamic_cast<CGameEvent*>(&event))
            running->RequestStart(boosted);
    }
};

class CEventPurchases final : public IEventPurchases
{
public:
    // A sale bought while no event runs has no effect here.
    void OnSaleBought() override
    {
        if (const std::shared_ptr<CGameEvent> event = RunningEvent())
            event->RequestStartAfterPurchase();
    }
};

// The purchase handler's event statistics: the running event by its "event_" name and its stage.
class CPurchaseEvents final : public IPurchaseEvents
{
public:
    // Differs from CSpendContext in one condition: the event window need not be open, since a
    // purchase can be made from anywhere. The strings are written only when the result is true.
    bool GetCurrentEvent(std::string& prefixedName, std::string& stageText) override
    {
        const std::shared_ptr<CGameEvent> event = RunningEvent();
        if (event == nullptr)
            return false;
        prefixedName = MakeEventPrefixedName(*event);
        stageText = event->GetStageName();
        return true;
    }
};

// The time purchase's level of an event round; the map's decor quest adds its own rounds' level
// over this one while it exists.
class CEventRoundLevels final : public IHogRoundLevels
{
public:
    int GetEventLevelForScore(int total) override
    {
        const std::shared_ptr<CGameEvent> event = RunningEvent();
        // Level 0 stands for no running event.
        return event != nullptr ? event->GetLevelForScore(total) : 0;
    }
    int GetDecorQuestLevelForScore(int) override { return 0; }
};

class CGameStateEventStates final : public IEventStates
{
public:
    // Returns a pointer into the game state, which keeps ownership, or null while there is no game
    // state. Callers must test it and must not delete it.
    CEventState* GetEventState(const std::string& scheduleId) override
    {
        CGameState* state = CGameState::Get();
        return state != nullptr ? &state->GetEventState(scheduleId.c_str()) : nullptr;
    }
    void Save() override { Service<ISaveManager>()->StoreSessionSaveId(); }
};

// Forwards to the static CStatistics calls, so event code depends on the interface alone. Names
// are passed on as given: the caller adds the "event_" prefix, as OnFinishHogReply does when it
// turns "winter" into "event_winter".
class CStatisticsEvents final : public IEventStatistics
{
public:
    void SendShowEvent(const std::string& eventName, const std::string& stage,
                       const std::string& entityLevel) override
    {
        CStatistics::SendShowEvent(eventName, stage, entityLevel);
    }
    void SendStepEvent(const std::string& eventName, const std::string& stage, bool started) override
    {
        CStatistics::SendStepEvent(eventName, stage, started);
    }
    void SendEventArtAndRes(const std::string& eventName, const std::string& stage,
                            const std::vector<std::pair<std::string, int>>& items) override
    {
        CStatistics::SendArtAndResEvent(eventName, stage, items);
    }
    void SendEventInteraction(const std::string& eventName, const std::string& stage,
                              const std::string& entityLevel) override
    {
        CStatistics::SendInteractionEvent(eventName, stage, entityLevel);
    }
    void SendEventHogResult(const std::string& eventName, const std::string& stage, int amount) override
    {
        CStatistics::SendHogResultEvent(eventName, stage, amount);
    }
    void SendFreezeUse(const std::string& eventName, const std::string& stage, bool atStart) override
    {
        CStatistics::SendFreezeEvent(eventName, stage, atStart);
    }
};

// Drops credited to the running event merge into its resources, score or owned artefacts.
class CRewardsRunningEvent final : public IRewardsRunningEvent
{
public:
    // Takes a share in the event, so rewards still on their way have a valid target even after the
    // schedule has dropped it. The event must not be null, as the methods below use it without a
    // test; GetRunningEvent sees to that.
    explicit CRewardsRunningEvent(std::shared_ptr<CGameEvent> event) : m_Event(std::move(event)) {}
    void AddResource(const CGameResource& resource) override { m_Event->AddResources({resource}); }
    void AddScore(int32_t amount) override { m_Event->AddScore(amount); }
    void AddArtefact(const CEventArtefact& artefact) override
    {
        // Only a standard event owns artefacts here; for any other kind the artefact is passed
        // over.
        if (auto* standard = dynamic_cast<CStandardEvent*>(m_Event.get()))
            standard->AddArtefact(artefact);
    }

private:
    std::shared_ptr<CGameEvent> m_Event;
};

// The event screen's part comes with the event window; until then it is never open.
class CRewardsEvents final : public IRewardsEvent
{
public:
    const ob::gui::CBaseWidget* GetEventScreen() override
    {
        return Service<IEventScreen>()->GetEventWindow();
    }
    CDropManager* GetEventScreenDropManager() override { return Service<IEventScreen>()->GetDropManager(); }
    void RefreshEventScreen() override { Service<IEventScreen>()->UpdateInfo(); }
    std::shared_ptr<IRewardsRunningEvent> GetRunningEvent() override
    {
        std::shared_ptr<CGameEvent> event = RunningEvent();
        // Null is returned in place of a wrapper around nothing, so a caller has one pointer to
        // test.
        return event != nullptr ? std::make_shared<CRewardsRunningEvent>(std::move(event)) : nullptr;
    }
};

// The first installation wins: if the interface already has an implementation, the new one is
// simply released. This lets a program or a test put its own service in place beforehand.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

// Must run after any replacement service has been installed, since these only fill the gaps.
// Calling it again changes nothing, because by then every interface is present.
void InstallEventsServices()
{
    // The interface is spelled out as the template argument; deduced from the pointer, it would be
    // the concrete class, and a lookup by interface would not find it.
    InstallUnlessPresent<IEventsSchedule>(std::make_shared<CScheduleEvents>());
    InstallUnlessPresent<IEventRunningReplies>(std::make_shared<CRunningReplies>());
    InstallUnlessPresent<IDownloadingEventsSchedule>(std::make_shared<CDownloadingSchedule>());
    InstallUnlessPresent<IEventLeave>(std::make_shared<CLeave>());
    InstallUnlessPresent<IEventsDebugMode>(std::make_shared<CDebugMode>());
    InstallUnlessPresent<IEventSpendContext>(std::make_shared<CSpendContext>());
    InstallUnlessPresent<IMapEventSchedule>(std::make_shared<CMapSchedule>());
    InstallUnlessPresent<IMapBoosterEvents>(std::make_shared<CBoosterEvents>());
    InstallUnlessPresent<IEventPurchases>(std::make_shared<CEventPurchases>());
    InstallUnlessPresent<IPurchaseEvents>(std::make_shared<CPurchaseEvents>());
    InstallUnlessPresent<IHogRoundLevels>(std::make_shared<CEventRoundLevels>());
    InstallUnlessPresent<IEventStates>(std::make_shared<CGameStateEventStates>());
    InstallUnlessPresent<IEventStatistics>(std::make_shared<CStatisticsEvents>());
    InstallUnlessPresent<IRewardsEvent>(std::make_shared<CRewardsEvents>());
}

} // namespace game
