/*
 * Runs the schedule, its clients and standard events against a scripted local server, with
 * recorders in place of the game's own services. A test scripts replies and writes schedule.xml,
 * then calls MakeSchedule and Pump, or takes a single event from MakeEvent. Requests arrive in
 * Answer, which logs each one and picks the reply by its action; Params and Count read that log
 * back. Replies and log are shared with the server side, so m_Mutex guards them.
 */
#pragma once
// The world of the running-event tests: the events' online fixture (loopback server, clients'
// stand-ins), the game's wall clock on a fake, a server whose answers are scripted per action, and
// the running events' seams on recording stand-ins.

#include "Game/Events/CEventClient.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/tests/EventsNetFixture.h"
#include "Game/Services/GameClock.h"
#include "Game/Triggers/CTriggerManager.h"
#include "engine/core/CSettingsGroup.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/EventsRunningRecorders.h"
#include "testing/GameWorldClock.h"

#include <json/reader.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

namespace running_test
{

using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;

// The server's clock in the tests, and the schedule's "now" that follows from it.
inline constexpr int32_t kServerTime = 1800000000;
// Seconds of the schedule's zone, the unit Run and ScheduleText take, so a run from kNow - 60 to
// kNow + 60 is under way at kServerTime.
inline constexpr int32_t kNow = kServerTime - game::kScheduleZoneOffsetSeconds;

// A schedule time: calendar text of the schedule's zone for `seconds` of that zone.
inline std::string ScheduleText(int64_t seconds)
{
    // The seconds already belong to the schedule's zone, so gmtime_r only splits them into
    // calendar fields: 0 gives 1970-01-01T00:00:00 on a machine in any zone.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    return text;
}

// Checkpoints stand out of order, the last fire range has no upper end and stone has no
// requirements. SetUp writes this text to disk and MakeEvent parses it from memory, so both ways
// see the same event.
inline const char kEventFile[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest" fb_post_end="post_end" level="event_level" scene="event_scene">
  <event_artefacts>
    <Evtefact id="acorn" name="Acorn" value="1"/>
    <Evtefact id="sheaf" name="Sheaf" value="1"/>
  </event_artefacts>
  <hogs><hog id="barn"/><hog id="mill"/></hogs>
  <hog_artefacts><hog id="barn"><Evtefact id="acorn"/><Evtefact id="sheaf"/></hog></hog_artefacts>
  <checkpoints>
    <checkpoint id="100"/>
    <checkpoint id="300"/>
    <checkpoint id="200"/>
  </checkpoints>
  <hog_fires><fire from="0" to="99"/><fire from="100" to="499"/><fire from="500"/></hog_fires>
  <entities>
    <entity id="tree">
      <Level id="1" rate="0"><requirements><Resource id="eventfire" value="5"/><Evtefact id="acorn" value="2"/></requirements></Level>
      <Level id="2" rate="100"><requirements><Resource id="eventfire" value="10"/></requirements></Level>
    </entity>
    <entity id="stone"><Level id="1" rate="0"/></entity>
  </entities>
</standard_event>
)";

class RunningTest : public events_test::EventsNetTest
{
protected:
    void SetUp() override
    {
        EventsNetTest::SetUp();
        game::CGameEvent::ResetFirstTickForTests();
        game::CTriggerManager::Instance().Clear();
        os::CreateFolders(Events(), 0755);
        Write("harvest_standard_event.xml", kEventFile);
        Write("event_hog_info.xml", R"(<?xml version="1.0"?>
<hog_info><needed_score_for_difficulty lvl_0="0" lvl_1="100" lvl_2="300"/></hog_info>
)");
        // Both clients use this one path, so the action parameter alone tells their requests
        // apart.
        m_Server.Route("/entry.php", [this](const HttpLoggedRequest& request) { return Answer(request); });
        // Without a script of its own the time action would get the JSON default of Answer rather
        // than a plain number.
        Script("time", HttpReply(200, std::to_string(kServerTime)));
    }
    void TearDown() override
    {
        // The schedule is built on references to both clients, so it goes while they still exist.
        m_Schedule.reset();
        m_TimeClient.reset();
        m_EventClient.reset();
        EventsNetTest::TearDown();
    }

    std::string Events() const { return m_Dir / "events"; }
    void Write(const std::string& name, const std::string& text)
    {
        // A failed write ends only this helper; the test is marked as failed but its body runs on.
        ASSERT_TRUE(os::WriteFileAtomic(Events() + "/" + name, text.data(), text.size()));
    }
    // One <event> child per run: id, schedule id, start and end in the schedule's zone.
    struct Run
    {
        std::string id;
        std::string scheduleId;
        int64_t start;
        int64_t end;
    };
    // Each run points at the file named after its id, so harvest finds the one written by SetUp
    // and another id needs a Write of its own. Ids go into the XML unescaped and must be free of
    // quotes, ampersands and angle brackets.
    void WriteSchedule(const std::vector<Run>& runs)
    {
        std::string text = "<?xml version=\"1.0\"?>\n<schedule>\n";
        for (const Run& run : runs)
            text += "  <event id=\"" + run.id + "\" schedule_id=\"" + run.scheduleId + "\" file=\"" + run.id +
                    "_standard_event.xml\" start_time=\"" + ScheduleText(run.start) + "\" end_time=\"" +
                    ScheduleText(run.end) + "\"/>\n";
        Write("schedule.xml", text + "</schedule>\n");
    }

    // The answer of one action from now on ("Response" bodies or the time's text).
    void Script(const std::string& action, HttpReply reply)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The reply serves every later request of the action until another Script call replaces
        // it; it is not used up.
        m_Replies[action] = std::move(reply);
    }
    void ScriptStatus(const std::string& action, int status, const std::string& members = "")
    {
        Script(action, HttpReply(200, R"({"Response": {"status": )" + std::to_string(status) +
                                          (members.empty() ? "" : ", " + members) + "}}"));
    }
    // The actions asked so far, in order.
    std::vector<std::string> Actions()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Actions;
    }
    // The value of a parameter of every request of that action, in order.
    std::vector<std::string> Params(const std::string& action, const std::string& key)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        std::vector<std::string> values;
        // m_Actions[i] and m_Queries[i] describe the same request. A request without the key adds
        // nothing, so the result can be shorter than Count of the action.
        for (size_t i = 0; i < m_Actions.size(); ++i)
            if (m_Actions[i] == action)
                for (const auto& [name, value] : m_Queries[i])
                    if (name == key)
                        values.push_back(value);
        return values;
    }
    size_t Count(const std::string& action)
    {
        const std::vector<std::string> actions = Actions();
        return static_cast<size_t>(std::count(actions.begin(), actions.end(), action));
    }

    void MakeSchedule(bool contentInstalled = true)
    {
        // The schedule takes references to the clients, so they are made first. A test that also
        // uses MakeEvent calls MakeSchedule before it, since MakeEvent reuses an existing client
        // and this call replaces it.
        m_TimeClient = std::make_unique<game::CTimeClient>(m_Server.Url("/entry.php"));
        m_EventClient = std::make_unique<game::CEventClient>(m_Server.Url("/entry.php"), &m_Clock);
        // The content check combines a value fixed by this call with m_Content, which is read at
        // each check, so a test can make content appear or vanish later.
        m_Schedule =
            std::make_unique<game::CEventsSchedule>(*m_TimeClient, *m_EventClient, Events(), false,
                                                    [this, contentInstalled](const game::EventScheduleEntry&)
                                                    { return contentInstalled && m_Content; });
    }
    // Updates the schedule until the condition holds (false after 20 s).
    bool Pump(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before the first update and again before the deadline, so one
        // that already holds costs no Update and one met by the last Update still counts.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            m_Schedule->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool PumpState(game::CEventsSchedule::State state)
    {
        // Looks at the state between updates only, so a state entered and left within one Update
        // goes unseen.
        return Pump([&] { return m_Schedule->GetState() == state; });
    }
    game::CEventState& State(const std::string& scheduleId) { return *m_States->GetEventState(scheduleId); }

    // A standard event made from the event file and the start reply's "data".
    std::shared_ptr<game::CStandardEvent> MakeEvent(const std::string& dataJson)
    {
        if (m_EventClient == nullptr)
            m_EventClient = std::make_unique<game::CEventClient>(m_Server.Url("/entry.php"), &m_Clock);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        EXPECT_TRUE(document->ReadXml(kEventFile, sizeof kEventFile - 1));
        return std::make_shared<game::CStandardEvent>(*document->GetFirstChild(), Json(dataJson), "harvest_1",
                                                      *m_EventClient);
    }
    static Json::Value Json(const std::string& text)
    {
        Json::Value value;
        std::string errors;
        const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
        EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << text;
        return value;
    }

    // Milliseconds; the cast keeps the product from overflowing int. This clock is 100000000
    // seconds behind kServerTime, so a time taken from the wrong one stands out.
    std::shared_ptr<game_test::CFakeGameClock> m_WallClock =
        std::make_shared<game_test::CFakeGameClock>(int64_t(1700000000) * 1000);
    game::CScopedService<game::IGameClock> m_WallClockService{m_WallClock};
    std::shared_ptr<testing_support::RecordingEventScreen> m_Screen =
        std::make_shared<testing_support::RecordingEventScreen>();
    std::shared_ptr<testing_support::RecordingEventWindows> m_Windows =
        std::make_shared<testing_support::RecordingEventWindows>();
    std::shared_ptr<testing_support::SwitchableEventTutorial> m_Tutorial =
        std::make_shared<testing_support::SwitchableEventTutorial>();
    std::shared_ptr<testing_support::RecordingEventStatistics> m_Statistics =
        std::make_shared<testing_support::RecordingEventStatistics>();
    std::shared_ptr<testing_support::MemoryEventStates> m_States =
        std::make_shared<testing_support::MemoryEventStates>();
    game::CScopedService<game::IEventScreen> m_ScreenService{m_Screen};
    game::CScopedService<game::IEventWindows> m_WindowsService{m_Windows};
    game::CScopedService<game::IEventTutorial> m_TutorialService{m_Tutorial};
    game::CScopedService<game::IEventStatistics> m_StatisticsService{m_Statistics};
    game::CScopedService<game::IEventStates> m_StatesService{m_States};

    bool m_Content = true;
    std::unique_ptr<game::CTimeClient> m_TimeClient;
    std::unique_ptr<game::CEventClient> m_EventClient;
    std::unique_ptr<game::CEventsSchedule> m_Schedule;

private:
    HttpReply Answer(const HttpLoggedRequest& request)
    {
        std::string action;
        const testing_support::QueryPairs query = testing_support::ParseQuery(request.query);
        for (const auto& [key, value] : query)
            if (key == "action")
                action = value;
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Both lists grow under one lock, which keeps their indexes in step for Params.
        m_Actions.push_back(action);
        m_Queries.push_back(query);
        const auto found = m_Replies.find(action);
        return found != m_Replies.end() ? found->second : HttpReply(200, R"({"Response": {"status": 0}})");
    }

    std::mutex m_Mutex;
    std::map<std::string, HttpReply> m_Replies;
    std::vector<std::string> m_Actions;
    std::vector<testing_support::QueryPairs> m_Queries;
};

} // namespace running_test
