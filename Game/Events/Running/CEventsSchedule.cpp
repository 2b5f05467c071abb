/*
 * Runs a timed list of in-game events: it reads the entries from schedule.xml, asks the server for
 * the time and judges the front entry against it. Evaluate is the hub: it drops or finishes ended
 * runs, then waits for content, for login or for the start, or starts the run at once. Server
 * replies and countdowns lead back to Evaluate or to RetryLater, which asks for the time again
 * after a delay. m_State, m_Entries and m_Now are shared by these steps, and m_Generation makes
 * replies from an abandoned step harmless. Update must be called regularly, since it drives
 * polling, countdowns and the clock.
 */
#include "Game/Events/Running/CEventsSchedule.h"

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Events/CEventClient.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/StandardEventData.h"
#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseManager.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindows.h"
#include "Game/Services/EventsFolder.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CPath.h"
#include "engine/res/CResourceManager.h"
#include "os/calendar.h"
#include "os/folders.h"
#include "os/text.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr char kTimeFormat[] = "%Y-%m-%dT%H:%M:%S";
constexpr int32_t kStatusOk = 0;
// As the answer to a start request this sends the schedule back to Evaluate instead of onto the
// error path.
constexpr int32_t kStatusOutsideWindow = 1002;
constexpr int32_t kStatusTooEarly = 1003;

// g_Instance is the lazily created object owned here; g_Active is whichever schedule was
// constructed last and owns nothing. They differ when a schedule is built directly instead of
// through Instance().
CEventsSchedule* g_Instance = nullptr;
CEventsSchedule* g_Active = nullptr;

void Log(int level, const char* format, const std::string& a, const std::string& b = {})
{
    ob::diag::CLog::Instance().Write("game", level, format, a.c_str(), b.c_str());
}

bool FileExists(const std::string& path)
{
    return !path.empty() && os::IsFile(path);
}

// The document's top-level element; null when the file is missing or not XML.
ob::core::SettingsGroupPtr LoadDocument(const std::string& path)
{
    // The returned group is a container around the parsed file, so callers take its first child as
    // the root element.
    ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
    if (!FileExists(path) || !document->LoadXmlFile(ob::fs::CPath::FromUtf8(path)))
        return nullptr;
    return document;
}

// Reads the text as UTC and leaves the zone alone; the shift to the schedule's zone is applied to
// the server time instead, in RequestServerTime. Returns false if either the parsing or the
// conversion fails.
bool ParseScheduleTime(const std::string& text, int64_t& seconds)
{
    std::tm tm{};
    return os::ParseCalendarTime(text.c_str(), kTimeFormat, tm) && os::UtcCalendarSeconds(tm, seconds);
}

std::string Attribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.GetAttributeString(ob::ShortString(key));
}

} // namespace

// A missing configuration, a missing "settings" group or any text other than exactly "true" counts
// as off.
bool CEventsSchedule::ReadDebugEventSetting()
{
    const ob::core::CSettingsGroup* root = ob::core::CGameConfig::Instance().m_Settings.get();
    const ob::core::CSettingsGroup* settings =
        root != nullptr ? root->FindGroup(ob::ShortString("settings")) : nullptr;
    return settings != nullptr && Attribute(*settings, "debug_event") == "true";
}

// Builds the sorted list the schedule works through, front first. The file loader is a parameter,
// so the entries can be read without touching the disk. An entry whose event file yields no root
// element is left out silently; one with bad times is left out with a log line.
std::deque<EventScheduleEntry> ReadEventSchedule(const ob::core::CSettingsGroup& root,
                                                 const std::string& eventsFolder,
                                                 const EventFileLoader& loadEventFile)
{
    std::deque<EventScheduleEntry> entries;
    for (const ob::core::SettingsGroupPtr& child : root.GetChildren())
    {
        EventScheduleEntry entry;
        entry.m_Id = Attribute(*child, "id");
        entry.m_ScheduleId = Attribute(*child, "schedule_id");
        entry.m_EventFile = eventsFolder + "/" + Attribute(*child, "file");
        // Held in a local because eventRoot is a raw pointer into this document and is read
        // further down.
        const ob::core::SettingsGroupPtr eventDocument = loadEventFile(entry.m_EventFile);
        const ob::core::CSettingsGroup* eventRoot =
            eventDocument != nullptr ? eventDocument->GetFirstChild() : nullptr;
        if (eventRoot == nullptr)
            continue;
        if (eventRoot->FindAttribute(ob::ShortString("name")) != nullptr)
            entry.m_Name = os::Utf8ToUtf16(Attribute(*eventRoot, "name"));
        entry.m_EndPost = Attribute(*eventRoot, "fb_post_end");
        const std::string startText = Attribute(*child, "start_time");
        const std::string endText = Attribute(*child, "end_time");
        int64_t start = 0;
        int64_t end = 0;
        // An end equal to the start is accepted and gives a duration of 0; only an end before the
        // start is refused.
        if (!ParseScheduleTime(startText, start) || !ParseScheduleTime(endText, end) || end < start)
        {
            Log(3, "Schedule entry '%s' skipped: bad times '%s'", entry.m_Id, startText + " - " + endText);
            continue;
        }
        entry.m_Start = start;
        // In seconds: a start at 10:00:00 and an end at 12:00:00 on the same day give 7200.
        entry.m_Duration = end - start;
        entry.m_PackageName = "event_standard_" + entry.m_Id;
        entries.push_back(std::move(entry));
    }
    // Evaluate looks only at the front, so the earliest start has to be there. The stable sort
    // keeps entries with equal starts in document order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const EventScheduleEntry& a, const EventScheduleEntry& b)
                     { return a.m_Start < b.m_Start; });
    return entries;
}

// ---- process-wide

CEventsSchedule& CEventsSchedule::Instance()
{
    // Creates the schedule on first use, and the constructor already loads the files and may send
    // a time request. Creation is not guarded against concurrent calls.
    if (g_Instance == nullptr)
        g_Instance = new CEventsSchedule(CTimeClient::Instance(), CEventClient::Instance(), EventsFolder(),
                                         ReadDebugEventSetting());
    return *g_Instance;
}

void CEventsSchedule::DestroyInstance()
{
    delete g_Instance;
    g_Instance = nullptr;
}

// Unlike Instance(), this never creates a schedule, so callers must expect null.
CEventsSchedule* CEventsSchedule::Active()
{
    return g_Active;
}

std::shared_ptr<CGameEvent> RunningEvent()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    return schedule != nullptr ? schedule->GetCurrentEvent() : nullptr;
}

std::string CEventsSchedule::EventsFolder()
{
    return Service<IEventsFolder>()->GetEventsFolder();
}

// With no event trigger defined there is nothing to wait for, so the answer is true and the event
// screen's button may be shown at once.
bool CEventsSchedule::IsEventTriggerComplete()
{
    const std::shared_ptr<CTrigger> trigger = CTriggerManager::Instance().FindEventTrigger();
    return trigger == nullptr || trigger->IsComplete();
}

// The default content check. Both parts are needed: the "event" download must be installed and the
// entry's own package must be known to the resource manager. For an entry with id "7" that package
// is "event_standard_7". Any missing link in the chain means not available.
bool CEventsSchedule::IsInstalledContent(const EventScheduleEntry& entry)
{
    const CDownloadingProfiles* profiles = CDownloadingProfiles::Get();
    const std::shared_ptr<CDownloadingProfile> profile =
        profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
    const std::shared_ptr<CDownloadingItem> item = profile != nullptr ? profile->FindItem("event") : nullptr;
    if (item == nullptr || !item->IsInstalled())
        return false;
    ob::res::CResourceManager* resources = ob::res::CResourceManager::Instance();
    return resources != nullptr &&
           resources->FindPackage(ob::ShortString(entry.m_PackageName.c_str())) != resources->PackagesEnd();
}

// ---- construction

CEventsSchedule::CEventsSchedule(CTimeClient& timeClient, CEventClient& eventClient, std::string eventsFolder,
                                 bool debugEvent, ContentCheck contentCheck)
    : m_EventsFolder(std::move(eventsFolder)), m_DebugEvent(debugEvent), m_TimeClient(&timeClient),
      m_EventClient(&eventClient), m_ContentCheck(std::move(contentCheck))
{
    // Set before anything else, so code reached from the rest of the constructor can already find
    // this schedule through Active().
    g_Active = this;
    if (!m_ContentCheck)
        m_ContentCheck = &CEventsSchedule::IsInstalledContent;
    // The four countdowns carry the schedule between states: a time-out leads to a retry, the
    // retry to a time request, the next-event countdown to a start request and the end countdown
    // to a finish request.
    m_TimeoutCountdown.elapsed.Connect(this, [this] { RetryLater(); });
    m_RetryCountdown.elapsed.Connect(this, [this] { RequestServerTime(); });
    m_NextEventCountdown.elapsed.Connect(this, [this] { StartFrontEvent(); });
    m_EventEndCountdown.elapsed.Connect(this,
                                        [this]
                                        {
                                            if (!m_Entries.empty())
                                                FinishEvent(m_Entries.front().m_ScheduleId,
                                                            m_Entries.front().m_Id);
                                        });
    m_EventTrigger = CTriggerManager::Instance().FindEventTrigger();
    if (m_EventTrigger != nullptr)
    {
        // Checked before the handler is connected, so a completion raised inside this call does
        // not reach OnEventTrigger.
        m_EventTrigger->CheckConditions();
        m_EventTrigger->completed.Connect(this, [this](CTrigger*) { OnEventTrigger(); });
    }
    // Must stay last: it can start countdowns and requests, which rely on the connections made
    // above.
    Load(true);
}

CEventsSchedule::~CEventsSchedule()
{
    // The trigger is shared with the trigger manager and can outlive this object, so its signal
    // must not keep a handler pointing here.
    if (m_EventTrigger != nullptr)
        m_EventTrigger->completed.Disconnect(this);
    // Destroyed while g_Active is still set, so the event's destruction can still reach the
    // schedule through Active().
    m_CurrentEvent.reset();
    if (g_Active == this)
        g_Active = nullptr;
}

// Wraps a handler so that it runs only if the schedule still exists and has not moved on since the
// wrapping. A handler wrapped at generation 4 does nothing once RetryLater, Load or Suspend has
// raised the counter to 5.
template <class F> auto CEventsSchedule::Current(F f)
{
    return [life = std::weak_ptr<char>(m_Life), generation = m_Generation, this,
            f = std::move(f)](auto&&... args)
    {
        // The life check must come first: after destruction, reading m_Generation through the
        // captured pointer would be invalid.
        if (!life.expired() && generation == m_Generation)
            f(std::forward<decltype(args)>(args)...);
    };
}

// ---- loading

void CEventsSchedule::Load(bool firstLoad)
{
    // The energy bank has its own file and is refreshed even if there is no schedule file. In that
    // case the method returns before the generation, the entries and the countdowns are touched,
    // so an already loaded schedule carries on.
    LoadEnergyBank();
    const std::string schedulePath = m_EventsFolder + "/schedule.xml";
    if (m_EventsFolder.empty() || !FileExists(schedulePath))
        return;
    // Replies requested for the old entries must not act on the new ones.
    ++m_Generation;
    m_Entries.clear();
    SetState(kScheduleEmpty);
    m_RetryCountdown.Stop();
    m_NextEventCountdown.Stop();

    const ob::core::SettingsGroupPtr document = LoadDocument(schedulePath);
    if (const ob::core::CSettingsGroup* root = document != nullptr ? document->GetFirstChild() : nullptr)
        m_Entries = ReadEventSchedule(*root, m_EventsFolder, &LoadDocument);
    // Without a server time yet (a content update finished before the first reply, whose answer
    // the new generation no longer takes) the schedule asks again instead of judging at time -1.
    if (firstLoad || m_Now < 0)
        RequestServerTime();
    else
        Evaluate();
}

void CEventsSchedule::LoadEnergyBank()
{
    const std::string path = m_EventsFolder + "/BankEnergy.xml";
    if (m_EventsFolder.empty() || !FileExists(path))
        return;
    const std::shared_ptr<CBank> bank = Service<IPurchaseMapBank>()->CurrentBank();
    if (bank == nullptr)
        return;
    const ob::core::SettingsGroupPtr document = LoadDocument(path);
    const ob::core::SettingsGroupPtr empty = ob::core::CSettingsGroup::MakeEmpty();
    const ob::core::CSettingsGroup* group =
        document != nullptr ? document->FindGroup(ob::ShortString("EnergyBank"), false) : nullptr;
    // Cleared before loading so that a reload replaces the options instead of adding to them. If
    // the file exists but cannot be read or has no EnergyBank group, the empty group is loaded in
    // its place; if the file is missing, the bank is left as it was.
    bank->RemoveGroup("energy");
    bank->Load(group != nullptr ? *group : *empty, "energy", "quantity");
    for (const auto& [key, option] : bank->GetOptions("energy"))
    {
        const purchase::PurchaseItemPtr item =
            purchase::CPurchaseManager::Instance().CreateItem(option.m_PurchaseId, purchase::PropertyMap());
        // Stores the option's purchase id on the item itself; options for which no item could be
        // created are passed over.
        if (item != nullptr)
            item->Set("purchaseId", option.m_PurchaseId);
    }
}

// ---- the clock

void CEventsSchedule::RequestServerTime()
{
    // Started before the request so that an answer that never comes still ends in RetryLater.
    m_TimeoutCountdown.Restart();
    SetState(kScheduleRequestingTime);
    const std::shared_ptr<CTimeRequest> request = m_TimeClient->RequestTime("event");
    request->TimeReceived.Connect(Current(
        [this](int32_t time)
        {
            m_ServerTime = time;
            // m_ServerTime keeps the raw value while m_Now is shifted to the zone in which the
            // schedule's times are written. Both must be set together with m_LastSync, from which
            // Update advances them.
            m_Now = time - kScheduleZoneOffsetSeconds;
            m_LastSync = WallClockSeconds();
            m_TimeoutCountdown.Stop();
            Evaluate();
        }));
    request->Failed.Connect(Current([this] { RetryLater(); }));
}

void CEventsSchedule::RetryLater()
{
    // Invalidates replies still under way, so a late answer cannot disturb the retry. The end
    // countdown is stopped too, because the run is judged afresh once a new time arrives.
    ++m_Generation;
    m_TimeoutCountdown.Stop();
    m_EventEndCountdown.Stop();
    m_RetryCountdown.Restart();
    SetState(kScheduleTimeRetry);
}

// ---- the front entry

void CEventsSchedule::Evaluate()
{
    // Settles ended entries from the front. The end is inclusive: with start 1000 and duration 600
    // an entry is still kept at 1600 and counts as over from 1601.
    while (!m_Entries.empty())
    {
        const EventScheduleEntry& front = m_Entries.front();
        if (front.m_Start + front.m_Duration >= m_Now)
            break;
        // A run the player has taken part in and not finished must be closed with the server
        // before later entries are looked at. DropFrontEntry calls Evaluate again afterwards, so
        // several such runs are settled one after another.
        const CEventState* state = Service<IEventStates>()->GetEventState(front.m_ScheduleId);
        if (state != nullptr && state->m_Has.Get() && !state->m_Finished.Get())
        {
            if (IsLoggedIn())
                FinishEvent(front.m_ScheduleId, front.m_Id);
            else
                SetState(kScheduleWaitingForLogin);
            return;
        }
        m_Entries.pop_front();
    }
    if (m_Entries.empty())
    {
        SetState(kScheduleEmpty);
        return;
    }
    const EventScheduleEntry& front = m_Entries.front();
    // Checked before the times, so a missing package is reported even while the event is still in
    // the future. Update watches for the content to arrive.
    if (!IsContentAvailable(front))
    {
        SetState(kScheduleContentMissing);
        return;
    }
    const int64_t end = front.m_Start + front.m_Duration;
    if (m_Now < front.m_Start || end == m_Now)
    {
        // At the very end the countdown is not positive and elapses on the next update.
        m_NextEventCountdown.Start((front.m_Start - m_Now) * 1000);
        SetState(kScheduleWaitingForEvent);
        return;
    }
    if (IsLoggedIn())
    {
        StartFrontEvent();
        return;
    }
    SetState(kScheduleWaitingForLogin);
    // Entry times are in seconds and countdowns take milliseconds: start 1000, duration 600 and
    // m_Now 1200 give 400000. The countdown runs without a login too, so FinishEvent can drop the
    // entry when its window closes.
    m_EventEndCountdown.Start((end - m_Now) * 1000);
    if (IsEventTriggerComplete())
        AnnounceEvent(front.m_Id, front.m_ScheduleId);
}

// Reached from the next-event countdown or from Evaluate. Its reply goes to OnStartEventReply, and
// silence is caught by the time-out.
void CEventsSchedule::StartFrontEvent()
{
    if (m_Entries.empty())
        return;
    SetState(kScheduleStartingEvent);
    const EventRequestPtr request = m_EventClient->StartEvent(m_Entries.front().m_ScheduleId);
    request->Succeeded.Connect(Current([this](int status, const netlib::converters::JsonObject& reply)
                                       { OnStartEventReply(status, reply.GetJsonValue()); }));
    request->Failed.Connect(
        Current([this](int, const netlib::converters::JsonObject&) { OnStartEventError(); }));
    m_TimeoutCountdown.Restart();
    // Comes last so that the handlers are connected and the time-out is running if a reply is
    // delivered within this call.
    request->DeliverCannedReply();
}

void CEventsSchedule::OnStartEventReply(int status, const Json::Value& reply)
{
    m_TimeoutCountdown.Stop();
    if (status == kStatusOk)
        CreateCurrentEvent(reply.isObject() ? reply["data"] : Json::Value());
    else if (status == kStatusOutsideWindow)
        Evaluate();
    else
        OnStartEventError(); // no state waits without a countdown
}

void CEventsSchedule::OnStartEventError()
{
    m_Reopen = false;
    if (m_State == kScheduleWaitingForLogin)
        Service<IEventScreen>()->ReturnFromEvent(false);
    RetryLater();
}

// Needs at least one entry, since the front is read without a check.
void CEventsSchedule::CreateCurrentEvent(const Json::Value& data)
{
    const EventScheduleEntry& front = m_Entries.front();
    std::shared_ptr<CGameEvent> event;
    const ob::core::SettingsGroupPtr document = LoadDocument(front.m_EventFile);
    const ob::core::CSettingsGroup* root = document != nullptr ? document->GetFirstChild() : nullptr;
    // Any other root element, or an unreadable file, leaves the event null. The state still
    // becomes running and the end countdown still starts, so the entry is brought to its end
    // without an event object.
    if (root != nullptr && root->GetName().View() == "standard_event")
        event = std::make_shared<CStandardEvent>(*root, data, front.m_ScheduleId, *m_EventClient);
    m_CurrentEvent = std::move(event);
    m_EventEndCountdown.Start((front.m_Start + front.m_Duration - m_Now) * 1000);
    // Running before the announcement: the tutorial's first step, asked for there, shows only for
    // the front run of a running (or waiting) schedule.
    SetState(kScheduleEventRunning);
    if (m_CurrentEvent != nullptr && IsEventTriggerComplete())
        AnnounceEvent(m_CurrentEvent->GetDescription().m_Id.c_str(), m_CurrentEvent->GetName());
}

// Makes the run visible: event button, tutorial stage and, after a suspension, the reopened
// window.
void CEventsSchedule::AnnounceEvent(const std::string& eventId, const std::string& scheduleId)
{
    // Marks the run as open and saves that, so a run the player took part in is found by Evaluate
    // after its end and finished, even after a restart.
    if (CEventState* state = Service<IEventStates>()->GetEventState(scheduleId))
        state->m_Finished.Set(false);
    Service<IEventStates>()->Save();
    Service<IEventScreen>()->AddEventButton(eventId);
    Service<IEventTutorial>()->SetStage("stage_1a");
    // m_Reopen is set by Suspend when it closes an open window. It waits for a live event and is
    // cleared first, so the window is reopened only once.
    if (m_CurrentEvent != nullptr && m_Reopen)
    {
        m_Reopen = false;
        Service<IEventScreen>()->OpenEventWindow();
    }
}

// Makes up for the announcement that was withheld while the trigger was incomplete, both for a
// live event and for a run waiting for login. In other states there is nothing to announce yet.
void CEventsSchedule::OnEventTrigger()
{
    if (m_CurrentEvent != nullptr)
        AnnounceEvent(m_CurrentEvent->GetDescription().m_Id.c_str(), m_CurrentEvent->GetName());
    else if (m_State == kScheduleWaitingForLogin && !m_Entries.empty())
        AnnounceEvent(m_Entries.front().m_Id, m_Entries.front().m_ScheduleId);
}

// ---- finishing

void CEventsSchedule::FinishEvent(const std::string& scheduleId, const std::string& eventId)
{
    // Without a user there is nobody to finish the run for, so the entry is simply dropped.
    // RetryLater comes after DropFrontEntry because that calls Evaluate, whose state is then
    // replaced by the retry.
    if (!IsLoggedIn())
    {
        if (Service<IEventScreen>()->IsEventWindowOpen())
            Service<IEventScreen>()->CloseEventWindow(nullptr);
        DropFrontEntry();
        RetryLater();
        return;
    }
    m_EventClient->CancelAll();
    const EventRequestPtr request = m_EventClient->FinishEvent(scheduleId);
    // The ids are captured by value: callers pass references into the front entry, and handling
    // the reply removes that entry.
    request->Succeeded.Connect(
        Current([this, scheduleId, eventId](int status, const netlib::converters::JsonObject& reply)
                { OnFinishEventReply(status, reply.GetJsonValue(), scheduleId, eventId); }));
    request->Failed.Connect(Current([this](int code, const netlib::converters::JsonObject& reply)
                                    { OnFinishEventError(code, reply.GetJsonValue(), false); }));
    m_TimeoutCountdown.Restart();
    SetState(kScheduleFinishingEvent);
    request->DeliverCannedReply();
}

void CEventsSchedule::OnFinishEventReply(int status, const Json::Value& reply, const std::string& scheduleId,
                                         const std::string& eventId)
{
    m_TimeoutCountdown.Stop();
    if (status != kStatusOk)
    {
        // Refused: the error road with that status, so the schedule never waits without a countdown.
        OnFinishEventError(status, reply, false);
        return;
    }
    // Only a run the player took part in can bring rewards; otherwise the window is closed and the
    // run is marked finished.
    const CEventState* state = Service<IEventStates>()->GetEventState(scheduleId);
    if (state != nullptr && state->m_Has.Get())
        ProcessFinishReply(scheduleId, eventId, reply);
    else
    {
        if (Service<IEventScreen>()->IsEventWindowOpen())
            Service<IEventScreen>()->CloseEventWindow(nullptr);
        MarkFinished(scheduleId);
    }
    // After the reply was processed, because ProcessFinishReply still reads the event's name from
    // the front entry.
    DropFrontEntry();
}

// Either tries the finish again later or gives up the current event. The cheat flag keeps a
// too-early refusal of a cheat request from marking the run as finished.
void CEventsSchedule::OnFinishEventError(int code, const Json::Value& reply, bool cheat)
{
    if (code == kStatusTooEarly && m_CurrentEvent != nullptr && !m_Entries.empty())
    {
        const Json::Value& timestamp = reply.isObject() ? reply["timestamp"] : Json::Value::nullSingleton();
        if (timestamp.isInt())
        {
            // The server's own clock replaces the local estimate, so the next attempt is timed
            // from the corrected value.
            m_ServerTime = timestamp.asInt();
            m_Now = m_ServerTime - kScheduleZoneOffsetSeconds;
            m_LastSync = WallClockSeconds();
        }
        const EventScheduleEntry& front = m_Entries.front();
        const int64_t late = m_Now - (front.m_Start + front.m_Duration);
        // The reply came, so the time-out must not undo the new try.
        m_TimeoutCountdown.Stop();
        m_EventEndCountdown.Start(std::max<int64_t>(late, 10) * 1000);
        return;
    }
    if (Service<IEventScreen>()->IsEventWindowOpen())
        Service<IEventScreen>()->CloseEventWindow(nullptr);
    // Reached with a too-early status only if there is no live event or no entry. For codes
    // outside this list the run stays unfinished, so it can be tried again after the retry.
    const bool closesRun = code == 100 || code == 1001 || code == 1004 || (code == kStatusTooEarly && !cheat);
    if (closesRun && !m_Entries.empty())
        MarkFinished(m_Entries.front().m_ScheduleId);
    Service<IEventScreen>()->ReturnFromEvent(true);
    m_EventClient->CancelAll();
    m_TimeoutCountdown.Stop();
    m_EventEndCountdown.Stop();
    DropCurrentEvent();
    RetryLater();
}

void CEventsSchedule::ProcessFinishReply(const std::string& scheduleId, const std::string& eventId,
                                         const Json::Value& reply)
{
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    // Without a rewards member nothing is shown and the run is not marked finished here.
    if (!data.isObject() || !data.isMember("rewards"))
        return;
    // A missing place is treated like 0, which closes the run without a reward window.
    const int place = ReadReplyInt(data, "place").value_or(0);
    if (place == 0)
    {
        MarkFinished(scheduleId);
        return;
    }
    const CFund rewards = ReadRewardFund(data["rewards"]);
    // Copied now because the front entry is usually gone by the time the window closes and the
    // completion is shown.
    const std::u16string name = m_Entries.empty() ? std::u16string() : m_Entries.front().m_Name;
    if (Service<IEventScreen>()->IsEventWindowOpen())
    {
        // The completion is queued only after the event window has closed, so the two do not
        // overlap.
        Service<IEventScreen>()->CloseEventWindow(
            Current([this, eventId, name, rewards, place, scheduleId]
                    { ShowEventComplete(eventId, name, rewards, place, scheduleId); }));
    }
    else
        ShowEventComplete(eventId, name, rewards, place, scheduleId);
}

void CEventsSchedule::ShowEventComplete(const std::string& eventId, const std::u16string& name,
                                        const CFund& rewards, int place, const std::string& scheduleId)
{
    // The window may close after the schedule moved on: the rewards are still collected then.
    Service<IEventWindows>()->QueueEventComplete(
        eventId, name, rewards, place,
        [life = std::weak_ptr<char>(m_Life), this, rewards, scheduleId]
        {
            if (!life.expired())
                CollectEventRewards(rewards, scheduleId);
        });
}

void CEventsSchedule::CollectEventRewards(const CFund& rewards, const std::string& scheduleId)
{
    Service<IEventScreen>()->DropFundAtScreenCentre(rewards);
    // Saved too: otherwise the next start would finish the run again.
    MarkFinished(scheduleId);
}

void CEventsSchedule::MarkFinished(const std::string& scheduleId)
{
    if (CEventState* state = Service<IEventStates>()->GetEventState(scheduleId))
        state->m_Finished.Set(true);
    Service<IEventStates>()->Save();
}

// Ends with Evaluate, so on return the schedule may already be starting, finishing or waiting for
// the next entry. Requests and countdowns of the old entry are cancelled first, so they cannot hit
// the new front.
void CEventsSchedule::DropFrontEntry()
{
    if (IsEventTriggerComplete())
        Service<IEventScreen>()->RemoveEventButton();
    m_EventClient->CancelAll();
    m_TimeoutCountdown.Stop();
    m_EventEndCountdown.Stop();
    DropCurrentEvent();
    if (!m_Entries.empty())
        m_Entries.pop_front();
    Evaluate();
}

void CEventsSchedule::DropCurrentEvent()
{
    // Moved out first: the event's destruction may reach back here.
    std::shared_ptr<CGameEvent> event = std::move(m_CurrentEvent);
    m_CurrentEvent.reset();
    event.reset();
}

// ---- the event screens' operations

void CEventsSchedule::Leave(bool silent)
{
    if (IsEventTriggerComplete())
        Service<IEventScreen>()->ReturnFromEvent(silent);
    // The entry itself is kept: after the retry delay the server time is asked for and the same
    // entry is judged again.
    m_EventClient->CancelAll();
    DropCurrentEvent();
    RetryLater();
}

void CEventsSchedule::CheatFinish()
{
    if (m_State != kScheduleEventRunning || m_CurrentEvent == nullptr)
        return;
    // Name and id are copied because the event is destroyed while the reply is handled.
    const std::string name = m_CurrentEvent->GetName();
    const std::string eventId = m_CurrentEvent->GetDescription().m_Id.c_str();
    const EventRequestPtr request = m_EventClient->FinishEventCheat(name);
    request->Succeeded.Connect(Current(
        [this, name, eventId](int, const netlib::converters::JsonObject& reply)
        {
            ProcessFinishReply(name, eventId, reply.GetJsonValue());
            if (IsEventTriggerComplete())
                Service<IEventScreen>()->RemoveEventButton();
            m_EventClient->CancelAll();
            m_TimeoutCountdown.Stop();
            m_EventEndCountdown.Stop();
            DropCurrentEvent();
            // Unlike the regular finish, the front entry is not removed here; it is judged again
            // after the retry.
            RetryLater();
        }));
    request->Failed.Connect(Current([this](int code, const netlib::converters::JsonObject& reply)
                                    { OnFinishEventError(code, reply.GetJsonValue(), true); }));
    request->DeliverCannedReply();
}

void CEventsSchedule::Suspend()
{
    // Drops outstanding replies. Together with the stopped countdowns below this keeps the
    // schedule from moving on by itself, while the entries stay loaded.
    ++m_Generation;
    if (m_CurrentEvent != nullptr)
    {
        // Checked only with a live event, and before it is dropped. An open window is replaced by
        // the reload window, and m_Reopen asks AnnounceEvent to bring it back.
        if (Service<IEventScreen>()->IsEventWindowOpen())
        {
            Service<IEventScreen>()->CloseEventWindow(nullptr);
            Service<IEventWindows>()->OpenEventReload();
            m_Reopen = true;
        }
        DropCurrentEvent();
    }
    m_TimeoutCountdown.Stop();
    m_RetryCountdown.Stop();
    m_NextEventCountdown.Stop();
    m_EventEndCountdown.Stop();
    if (!m_Entries.empty())
        Service<IEventScreen>()->ReturnFromEvent(true);
    SetState(kScheduleSuspended);
}

void CEventsSchedule::OpenEventDescription()
{
    if (m_CurrentEvent != nullptr)
    {
        m_CurrentEvent->OpenDescription(false);
        return;
    }
    // With no live event the description is loaded from the front entry's data file; an id of "7"
    // gives "7_standard_event.xml" in the events folder.
    if (m_Entries.empty())
        return;
    const StandardEventData data =
        LoadStandardEventData(m_EventsFolder + "/" + m_Entries.front().m_Id + "_standard_event.xml");
    Service<IEventWindows>()->OpenEventDescription(data, 2147483647, false);
}

// ---- the frame

void CEventsSchedule::Update()
{
    // The wait may have been long, so a fresh server time is requested instead of evaluating with
    // the running estimate.
    if (m_State == kScheduleContentMissing && !m_Entries.empty() && IsContentAvailable(m_Entries.front()))
    {
        RequestServerTime();
        return;
    }
    // The early returns skip the clock step below, but m_LastSync stays as it was, so the next
    // full update adds the whole gap.
    if (m_State == kScheduleWaitingForLogin && IsLoggedIn())
    {
        Evaluate();
        return;
    }
    if (m_CurrentEvent != nullptr)
    {
        // Held for the tick: a reply inside it may drop the event.
        const std::shared_ptr<CGameEvent> event = m_CurrentEvent;
        event->Tick();
    }
    // Polled before the clock step: a time reply handled here sets m_LastSync, so the time already
    // contained in the reply is not added again.
    m_TimeClient->Poll();
    m_EventClient->Poll();
    m_TimeoutCountdown.Update();
    m_RetryCountdown.Update();
    m_NextEventCountdown.Update();
    m_EventEndCountdown.Update();
    const int64_t t = WallClockSeconds();
    // A negative m_Now means no server time has arrived yet. Otherwise both clocks move by the
    // wall-clock difference: a last sync at 500 and a reading of 503 add 3 seconds.
    if (m_Now >= 0)
    {
        m_Now += static_cast<int32_t>(t - m_LastSync);
        m_ServerTime += static_cast<int32_t>(t - m_LastSync);
    }
    m_LastSync = t;
}

// ---- getters

void CEventsSchedule::SetState(State state)
{
    // Only real changes are logged, while the assignment is unconditional. The entry named in the
    // log is the front at the time of the call.
    if (state != m_State)
        ob::diag::CLog::Instance().Write("game", 1, "Events schedule: state %d (%s)", static_cast<int>(state),
                                         m_Entries.empty() ? "" : m_Entries.front().m_ScheduleId.c_str());
    m_State = state;
}

bool CEventsSchedule::IsLoggedIn() const
{
    return !Service<IUserIdentity>()->GetUserId().empty();
}

bool CEventsSchedule::IsContentAvailable(const EventScheduleEntry& entry) const
{
    return m_ContentCheck(entry);
}

// Empty while the schedule is asking, retrying, starting or finishing, so screens see an id only
// in the three states listed.
std::string CEventsSchedule::GetFrontScheduleId() const
{
    const bool shown = m_State == kScheduleContentMissing || m_State == kScheduleWaitingForLogin ||
                       m_State == kScheduleEventRunning;
    return shown && !m_Entries.empty() ? m_Entries.front().m_ScheduleId : std::string();
}

std::string CEventsSchedule::GetFrontEventId() const
{
    const bool shown = m_State == kScheduleContentMissing || m_State == kScheduleWaitingForLogin ||
                       m_State == kScheduleEventRunning;
    return shown && !m_Entries.empty() ? m_Entries.front().m_Id : std::string();
}

// Gives the remaining countdown before a start, 0 when the front entry's time has come or its
// content is missing, and -1 when no time can be given, as during a time request, a retry or a
// suspension.
int64_t CEventsSchedule::GetTimeToNextEvent() const
{
    switch (m_State)
    {
    case kScheduleWaitingForEvent:
        return m_NextEventCountdown.GetRemaining();
    case kScheduleContentMissing:
    case kScheduleStartingEvent:
    case kScheduleWaitingForLogin:
    case kScheduleEventRunning:
    case kScheduleFinishingEvent:
        return 0;
    default:
        return -1;
    }
}

std::string CEventsSchedule::GetFrontSmallBannerName() const
{
    return m_Entries.empty() ? std::string() : "100_" + m_Entries.front().m_Id;
}

std::u16string CEventsSchedule::GetFrontEventName() const
{
    return m_Entries.empty() ? std::u16string() : m_Entries.front().m_Name;
}

// Reads the data file anew on each call and hands the caller its own object, so it is costly for
// use in every frame.
std::shared_ptr<EventData> CEventsSchedule::GetFrontEventData() const
{
    if (m_Entries.empty())
        return nullptr;
    return std::make_shared<StandardEventData>(
        LoadStandardEventData(m_EventsFolder + "/" + m_Entries.front().m_Id + "_standard_event.xml"));
}

} // namespace game
