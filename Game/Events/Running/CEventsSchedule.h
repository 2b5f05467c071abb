#pragma once
// game::CEventsSchedule: which timed event the player can play now. It reads the scheduled runs
// from "schedule.xml" in the events folder, keeps a clock taken from the game server, and walks the
// front run through its life with the event server: started when its window opens and its content
// is installed (the running game::CGameEvent is created from the reply), announced on the map,
// finished when the window closes, and its result shown.
//
// The schedule's times are calendar times of a zone 7 hours behind UTC read as if they were UTC;
// the server's clock is UTC, so "now" is the server time minus 25200 seconds, advanced by the wall
// clock between replies.
//
// Process-wide (Instance), made on first use by the map window's update, which ticks it every
// frame; main thread only: replies arrive inside the clients' polls in Update.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Common/CClockCountdown.h"
#include "engine/core/CSettingsGroup.h"

#include <json/value.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace game
{

class CEventClient;
class CGameEvent;
class CTimeClient;
class CTrigger;
class EventData;

struct EventScheduleEntry
{
    std::string m_Id;
    std::string m_ScheduleId;
    std::string m_EventFile; // the events folder joined with "file"
    int64_t m_Start = 0;
    int64_t m_Duration = 0;
    std::u16string m_Name;     // the event file root's "name"
    std::string m_EndPost;     // its "fb_post_end"
    std::string m_PackageName; // "event_standard_" and the id
};

// Seconds between the server's UTC clock and the schedule's zone.
inline constexpr int32_t kScheduleZoneOffsetSeconds = 25200;

// The document of an event file (its top-level element is its first child), or null.
using EventFileLoader = std::function<ob::core::SettingsGroupPtr(const std::string& path)>;
// The runs of a schedule document's root, ascending by start: each child (any tag) names its
// event file in the folder; a child whose file does not load is left out, and one whose times do
// not parse or end before they start is left out with a level-3 line naming its id and times.
std::deque<EventScheduleEntry> ReadEventSchedule(const ob::core::CSettingsGroup& root,
                                                 const std::string& eventsFolder,
                                                 const EventFileLoader& loadEventFile);

class CEventsSchedule
{
public:
    enum State : int32_t
    {
        kScheduleEmpty = 0,
        kScheduleContentMissing = 1,
        kScheduleRequestingTime = 2,
        kScheduleTimeRetry = 3,
        kScheduleStartingEvent = 4,
        kScheduleWaitingForEvent = 5,
        kScheduleWaitingForLogin = 6,
        kScheduleEventRunning = 7,
        kScheduleFinishingEvent = 8,
        kScheduleSuspended = 9,
    };

    static constexpr int64_t kTimeoutMs = 30000;
    static constexpr int64_t kRetryMs = 10000;

    // Whether the front run's content is installed.
    using ContentCheck = std::function<bool(const EventScheduleEntry&)>;

    // The process-wide schedule over the process-wide clients, made (and loaded) on first call.
    static CEventsSchedule& Instance();
    static void DestroyInstance();
    // The schedule that exists now (the process-wide one, or a test's), or null; never makes one.
    static CEventsSchedule* Active();

    // Loads at once (the first load); `contentCheck` empty: the downloadable item "event" and the
    // run's package.
    CEventsSchedule(CTimeClient& timeClient, CEventClient& eventClient, std::string eventsFolder,
                    bool debugEvent, ContentCheck contentCheck = {});
    ~CEventsSchedule();
    CEventsSchedule(const CEventsSchedule&) = delete;
    CEventsSchedule& operator=(const CEventsSchedule&) = delete;

    // The events folder the game reads (UTF-8, no trailing "/"); empty when unknown.
    static std::string EventsFolder();
    // The trigger "event_trigger" has all its conditions done; true when the game has no such trigger.
    static bool IsEventTriggerComplete();
    // The downloadable item "event" is installed and the resource manager lists the run's package.
    static bool IsInstalledContent(const EventScheduleEntry& entry);
    // "debug_event" = "true" in the game configuration's "settings".
    static bool ReadDebugEventSetting();

    void Load(bool firstLoad);
    void Update();
    void Leave(bool silent);
    void Suspend();
    void CheatFinish();
    void OpenEventDescription();

    std::shared_ptr<CGameEvent> GetCurrentEvent() const { return m_CurrentEvent; }
    bool HasCurrentEvent() const { return m_CurrentEvent != nullptr; }
    // A test's event stands as the running one, without the start reply's road.
    void SetCurrentEventForTests(std::shared_ptr<CGameEvent> event) { m_CurrentEvent = std::move(event); }
    bool IsDebugEvent() const { return m_DebugEvent; }
    // The client every event request of this schedule goes through.
    CEventClient& GetEventClient() const { return *m_EventClient; }
    State GetState() const { return m_State; }
    std::string GetFrontScheduleId() const;
    std::string GetFrontEventId() const;
    int64_t GetTimeToNextEvent() const;
    std::string GetFrontSmallBannerName() const;
    std::u16string GetFrontEventName() const;
    std::shared_ptr<EventData> GetFrontEventData() const;
    bool IsContentAvailable(const EventScheduleEntry& entry) const;

    const std::deque<EventScheduleEntry>& GetEntries() const { return m_Entries; }
    int32_t GetNow() const { return m_Now; }
    int32_t GetServerTime() const { return m_ServerTime; }
    const CClockCountdown& GetEventEndCountdown() const { return m_EventEndCountdown; }
    const CClockCountdown& GetRetryCountdown() const { return m_RetryCountdown; }
    bool IsReopenSet() const { return m_Reopen; }
    // The event reload window's close.
    void ClearReopen() { m_Reopen = false; }

private:
    void LoadEnergyBank();
    void RequestServerTime();
    void RetryLater();
    void Evaluate();
    void StartFrontEvent();
    void OnStartEventReply(int status, const Json::Value& reply);
    void OnStartEventError();
    void CreateCurrentEvent(const Json::Value& data);
    void AnnounceEvent(const std::string& eventId, const std::string& scheduleId);
    void OnEventTrigger();
    void FinishEvent(const std::string& scheduleId, const std::string& eventId);
    void OnFinishEventReply(int status, const Json::Value& reply, const std::string& scheduleId,
                            const std::string& eventId);
    void OnFinishEventError(int code, const Json::Value& reply, bool cheat);
    void ProcessFinishReply(const std::string& scheduleId, const std::string& eventId,
                            const Json::Value& reply);
    void ShowEventComplete(const std::string& eventId, const std::u16string& name, const CFund& rewards,
                           int place, const std::string& scheduleId);
    void CollectEventRewards(const CFund& rewards, const std::string& scheduleId);
    void DropFrontEntry();
    void MarkFinished(const std::string& scheduleId);
    void DropCurrentEvent();
    bool IsLoggedIn() const;
    // Logs each change.
    void SetState(State state);
    // A reply handler that runs only while this schedule exists and no later step superseded the
    // request it answers.
    template <class F> auto Current(F f);

    std::deque<EventScheduleEntry> m_Entries;
    std::shared_ptr<CGameEvent> m_CurrentEvent;
    int32_t m_Now = -1;
    int32_t m_ServerTime = -1;
    int64_t m_LastSync = 0;
    State m_State = kScheduleEmpty;
    CClockCountdown m_TimeoutCountdown{kTimeoutMs};
    CClockCountdown m_RetryCountdown{kRetryMs};
    CClockCountdown m_NextEventCountdown;
    CClockCountdown m_EventEndCountdown;
    std::string m_EventsFolder;
    std::shared_ptr<CTrigger> m_EventTrigger;
    bool m_Reopen = false;
    bool m_DebugEvent = false;

    CTimeClient* m_TimeClient;
    CEventClient* m_EventClient;
    ContentCheck m_ContentCheck;
    // Raised whenever a step gives up the requests under way (retry, leave, suspend, reload).
    uint64_t m_Generation = 0;
    std::shared_ptr<char> m_Life = std::make_shared<char>();
};

// The active schedule's current event; null without a schedule or an event.
std::shared_ptr<CGameEvent> RunningEvent();

} // namespace game
