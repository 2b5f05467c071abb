// The appearance schedules against the loopback server: the files they read and download, the server
// time they ask for, the entry they pick and when they ask again.

#include "Game/Schedules/CAppearanceScheduler.h"

#include "Game/Events/CTimeClient.h"
#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/UserIdentity.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/core/CSettingsGroup.h"
#include "os/calendar.h"
#include "testing/EventsServiceRecorders.h"
#include "testing/GameWorldClock.h"
#include "testing/LogCapture.h"
#include "testing/RefusedPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

namespace
{

// 2014-05-01T10:00:00 in the files' zone.
constexpr int64_t kMay1Ten = 1398963600;

// The schedule host as the tests see it: a fixed properties folder and a list of activation
// listeners that a test fires by hand through Activate. The list is open to the tests, so one of
// them can check that a destroyed scheduler has left it.
class FolderHost : public game::IScheduleHost
{
public:
    explicit FolderHost(std::string folder) : m_Folder(std::move(folder)) {}
    std::string GetPropertiesFolder() override { return m_Folder; }
    void ConnectActivation(const void* tag, std::function<void(bool)> listener) override
    {
        m_Listeners.emplace_back(tag, std::move(listener));
    }
    void DisconnectActivation(const void* tag) override
    {
        // Removes every listener under the tag, so a tag that connected twice is gone after one
        // call, and an unknown tag changes nothing.
        std::erase_if(m_Listeners, [&](const auto& entry) { return entry.first == tag; });
    }
    void Activate(bool active)
    {
        // Iterates over a copy, because a listener may connect or disconnect while it runs, and
        // that would invalidate iterators into m_Listeners.
        auto listeners = m_Listeners;
        for (auto& [tag, listener] : listeners)
            listener(active);
    }

    std::string m_Folder;
    std::vector<std::pair<const void*, std::function<void(bool)>>> m_Listeners;
};

// Counts what the scheduler asks of its chest instead of opening windows. The fixture holds one
// ChestOwner for the whole test, so the counters and the state carry over from one scheduler to
// the next.
class ChestOwner : public game::IChestScheduleOwner
{
public:
    game::CChestState& GetChestState() override { return m_State; }
    // Reads the mode from the state, so a test that sets m_State.m_Mode changes both what the
    // scheduler reads in the state and what it gets here.
    int GetChestMode() const override { return m_State.m_Mode.Get(); }
    // In seconds, 4 hours. The reminder cases in the activation test are built around this number.
    int64_t GetShowWindowCooldown() const override { return 14400; }
    bool IsTimeUp() const override { return m_TimeUp; }
    void UpdateChest() override { ++m_Updates; }
    void OpenStartWindow() override { ++m_StartWindows; }
    void ShowOfflineInfo() override { ++m_OfflineNotices; }

    game::CChestState m_State{nullptr, ob::ShortString("chest")};
    bool m_TimeUp = false;
    int m_Updates = 0;
    int m_StartWindows = 0;
    int m_OfflineNotices = 0;
};

// The decor counterpart: activation shows up here as a tick.
class DecorOwner : public game::IDecorScheduleOwner
{
public:
    game::CDecorQuestState& GetDecorQuestState() override { return m_State; }
    void Tick() override { ++m_Ticks; }
    game::CDecorQuestState m_State{nullptr, ob::ShortString("decor_quest")};
    int m_Ticks = 0;
};

// "<schedule>" with one entry per (id, start, end).
std::string Schedule(const std::vector<std::array<std::string, 3>>& entries, const std::string& extra = "")
{
    // The text is joined without escaping, so ids and dates must be free of XML special
    // characters. `extra` goes inside every entry, and an empty list gives a readable document
    // with no entries. The decor tests use the same "chest" elements, since the readers do not go
    // by the element's name.
    std::string text = "<?xml version=\"1.0\"?><schedule>";
    for (const auto& [id, start, end] : entries)
        text += "<chest id=\"" + id + "\" start=\"" + start + "\" end=\"" + end + "\">" + extra + "</chest>";
    return text + "</schedule>";
}

// Puts a scheduler between a loopback server and a fake clock. The route handlers and the test
// body share the files, the time reply and the counters, so both sides reach them under m_Mutex.
// Tests change what is served, move the clock, then call Settle before they look at the result.
class AppearanceScheduler : public online_test::OnlineTest
{
protected:
    AppearanceScheduler()
    {
        // The routes are added in the constructor's body, when the mutex, files and counters that
        // the handlers use have already been constructed.
        m_Settings.Set("resource_url", m_Server.Url("/res"));
        m_Server.Route("/res/chests_schedule.xml", [this](const testing_support::HttpLoggedRequest&)
                       { return Served("chests_schedule.xml"); });
        m_Server.Route("/res/decor_schedule.xml", [this](const testing_support::HttpLoggedRequest&)
                       { return Served("decor_schedule.xml"); });
        m_Server.Route("/entry.php",
                       [this](const testing_support::HttpLoggedRequest&)
                       {
                           std::lock_guard<std::mutex> lock(m_Mutex);
                           ++m_TimeRequests;
                           return m_TimeReply;
                       });
    }

    testing_support::HttpReply Served(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Counts before looking the file up, so a 404 is a download too. Tests that serve nothing
        // and only write a debug file still see the count rise.
        ++m_Downloads;
        const auto at = m_Files.find(name);
        return at != m_Files.end() ? testing_support::HttpReply(200, at->second)
                                   : testing_support::HttpReply(404, "");
    }
    void Serve(const std::string& name, const std::string& body)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Files[name] = body;
    }
    void AnswerTime(int status, const std::string& body)
    {
        // Holds for every later time request until it is called again; requests already answered
        // are not affected.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_TimeReply = testing_support::HttpReply(status, body);
    }
    int TimeRequests()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_TimeRequests;
    }
    int Downloads()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Downloads;
    }

    // Polls the time client and advances the scheduler until `done` holds (a deadline, not a measure).
    bool Pump(game::CAppearanceScheduler& scheduler, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (true)
        {
            // Polling comes before advancing, and `done` is asked after both, so a reply delivered
            // in this pass is already visible to it. Only m_Times is polled here: a scheduler
            // built on another time client has to have that one polled inside `done`.
            m_Times.Poll();
            scheduler.Advance();
            // Asked before the deadline, so a condition met in the last pass still counts as
            // success.
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Every request sent so far, and every one its reply sent in turn, has been delivered.
    void Settle(game::CAppearanceScheduler& scheduler)
    {
        // Both halves are needed, as a finished download can parse and send a time request. Pump
        // advances once before it first looks, which lets a countdown that has run out send its
        // request before the pending count is read. A failed assertion leaves only this helper,
        // not the test that called it.
        ASSERT_TRUE(
            Pump(scheduler, [&] { return m_Times.PendingCount() == 0 && !scheduler.IsDownloadPending(); }));
    }
    std::string Properties(const std::string& name) const { return m_Properties + "/" + name; }

    std::mutex m_Mutex;
    std::map<std::string, std::string> m_Files;
    // The same moment as kMay1Ten, as the text the time client reads. By default the server and
    // the local clock therefore agree.
    testing_support::HttpReply m_TimeReply{200, "1398963600"};
    int m_TimeRequests = 0;
    int m_Downloads = 0;

    // The members below depend on their order: each service is created before the scoped
    // registration that installs it, and the host needs the folder made here.
    std::string m_Properties = m_Dir.MakeFolder("properties");
    std::shared_ptr<FolderHost> m_Host = std::make_shared<FolderHost>(m_Properties);
    game::CScopedService<game::IScheduleHost> m_HostService{m_Host};
    // The game clock counts milliseconds while schedule and server times are seconds, hence the
    // factor 1000.
    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(kMay1Ten * 1000);
    game::CScopedService<game::IGameClock> m_ClockService{m_Clock};
    game::CScopedService<game::IUserIdentity> m_User{
        std::make_shared<testing_support::FixedUserIdentity>("g-1")};
    testing_support::LogCapture m_Log{m_Dir / "engine.oblog"};
    game::CTimeClient m_Times{m_Server.Url("/entry.php")};
    ChestOwner m_Chest;
};

TEST(ScheduleTime, FileDatesAreSevenHoursBehindUtc)
{
    // 10:00 in the file is 17:00 UTC on the same day: 10 + 7 hours.
    int64_t seconds = 0;
    ASSERT_TRUE(game::ParseScheduleTime("2014-05-01T10:00:00", seconds));
    EXPECT_EQ(seconds, kMay1Ten);
    std::tm utc{};
    ASSERT_TRUE(os::UtcCalendarTime(seconds, utc));
    EXPECT_EQ(utc.tm_hour, 17);
    EXPECT_EQ(utc.tm_mday, 1);
    // The format is matched to its end: a date without a time, other separators and a trailing
    // zone offset are all refused.
    for (const char* bad : {"", "tomorrow", "2014-05-01", "2014/05/01T10:00:00", "2014-05-01T10:00:00+02"})
        EXPECT_FALSE(game::ParseScheduleTime(bad, seconds)) << bad;
}

TEST_F(AppearanceScheduler, ReadsEntriesSortedAndSkipsDatesThatDoNotRead)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    // The later entry stands first in the text, so file order would fail the test. The element
    // names b, a and c differ on purpose, and the `other` child must not be taken for a booster.
    const std::string text =
        "<?xml version=\"1.0\"?><s>"
        "<b id=\"late\" start=\"2014-05-03T00:00:00\" end=\"2014-05-04T00:00:00\"><map_booster id=\"x\"/>"
        "<map_booster id=\"y\"/><other id=\"z\"/></b>"
        "<a id=\"broken\" start=\"soon\" end=\"2014-05-04T00:00:00\"/>"
        "<c id=\"early\" start=\"2014-05-01T00:00:00\" end=\"2014-05-02T00:00:00\"/></s>";
    ASSERT_TRUE(document->ReadXml(text.data(), text.size()));
    game::CChestScheduler scheduler(m_Chest, &m_Times);
    // Called directly, without Init or Parse, so neither a file nor a server time is involved.
    const auto entries = scheduler.ReadEntries(*document, "test.xml");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(std::string(entries[0]->m_Id.View()), "early");
    // The base entry has no boosters; the cast holds because a chest scheduler creates chest
    // entries. The size check above guarantees that entries[1] exists.
    const auto& late = static_cast<const game::ChestScheduleEntry&>(*entries[1]);
    ASSERT_EQ(late.m_Boosters.size(), 2u);
    EXPECT_EQ(std::string(late.m_Boosters[0].View()), "x");
    EXPECT_EQ(
        m_Log.Count("[CChestScheduler][3]: test.xml: entry 'broken' has a start that is no date: 'soon'"),
        1u);
}

TEST_F(AppearanceScheduler, DebugFileWinsOverDownloadsAndTheSameChecksumDoesNotParseAgain)
{
    Serve("chests_schedule.xml", Schedule({{"downloaded", "2014-05-01T09:00:00", "2014-05-02T09:00:00"}}));
    // Both files hold an entry running at 10:00, so only the id tells which file was read.
    m_Dir.Write(
        "properties/chests_schedule.debug.xml",
        Schedule({{"debug", "2014-05-01T09:00:00", "2014-05-02T09:00:00"}}, "<map_booster id=\"b1\"/>"));
    game::CChestScheduler scheduler(m_Chest, &m_Times);
    EXPECT_EQ(scheduler.GetDownloadedPath(), Properties("chests_schedule.xml"));
    scheduler.Init();
    Settle(scheduler);
    ASSERT_NE(scheduler.GetCurrentEntry(), nullptr);
    EXPECT_EQ(std::string(scheduler.GetCurrentEntry()->m_Id.View()), "debug")
        << "a newer download does not win";
    EXPECT_EQ(std::string(scheduler.GetCurrentBooster().View()), "b1");
    EXPECT_NE(m_Chest.m_State.m_FileCrc.Get(), 0) << "the download's checksum is kept";
    for (const auto& request : m_Server.Requests())
        if (request.query.find("action=time") != std::string::npos)
        {
            EXPECT_NE(request.query.find("class=chest"), std::string::npos) << request.query;
        }

    // With the debug file gone, the next parse falls back to the downloaded file.
    std::remove(Properties("chests_schedule.debug.xml").c_str());
    const int timesBefore = TimeRequests();
    // Meets the 5 s spacing between downloads exactly, so the second one goes out.
    m_Clock->Advance(5000);
    scheduler.RequestDownload();
    Settle(scheduler);
    EXPECT_EQ(Downloads(), 2);
    EXPECT_EQ(TimeRequests(), timesBefore) << "an unchanged download is not parsed again";
    // The unchanged download left the debug entry in place; only this explicit parse reads the
    // other file.
    scheduler.Parse();
    Settle(scheduler);
    ASSERT_NE(scheduler.GetCurrentEntry(), nullptr);
    EXPECT_EQ(std::string(scheduler.GetCurrentEntry()->m_Id.View()), "downloaded");
    EXPECT_EQ(scheduler.GetCurrentBooster().View(), "") << "the entry names no booster";

    // The clock has not moved since the second download, so the request below is dropped and the
    // new body stays unseen until the clock advances.
    Serve("chests_schedule.xml", Schedule({{"changed", "2014-05-01T09:00:00", "2014-05-02T09:00:00"}}));
    scheduler.RequestDownload();
    Settle(scheduler);
    EXPECT_EQ(Downloads(), 2) << "downloads are at least 5 s apart";
    m_Clock->Advance(5000);
    scheduler.RequestDownload();
    Settle(scheduler);
    ASSERT_NE(scheduler.GetCurrentEntry(), nullptr);
    EXPECT_EQ(std::string(scheduler.GetCurrentEntry()->m_Id.View()), "changed")
        << "a changed download parses";
}

TEST_F(AppearanceScheduler, PicksTheCurrentEntryOnTheLocalClockAndRechecksNoSoonerThanItsShortest)
{
    struct Case
    {
        const char* what;
        int64_t localAhead; // seconds the local clock is ahead of the server
        int64_t serverNow;  // server time, seconds after 2014-05-01T10:00:00 in the file's zone
        const char* current;
        // The length the chest countdown is started with, in milliseconds, or -1 when none runs.
        // The chest waits at least 300 s and the decor at least 600 s, so 90 s to the next start
        // becomes 300000 and 600000. At 10:10 entry "b" has 50 minutes left, above both minimums,
        // and both get 3000000.
        int64_t chestMs;
        int64_t decorMs;
    };
    // Entry "a" 09:00-10:00, entry "b" 10:01:30-11:00, entry "c" 12:00-13:00.
    const Case cases[] = {
        {"a ended, b in 90 s", 0, 0, "", 300000, 600000},
        {"b running", 0, 600, "b", 3000000, 3000000},
        {"local clock 600 s ahead, before b's start + 600", 600, 60, "", 300000, 600000},
        {"local clock 600 s ahead, b current from its local start", 600, 120, "b", 3480000, 3480000},
        {"nothing left", 0, 4 * 3600, "", -1, -1},
    };
    // Entry "a" ends at the very second of the first case, 10:00:00, and is not current there: an
    // entry's end is exclusive.
    const std::string file = Schedule({{"a", "2014-05-01T09:00:00", "2014-05-01T10:00:00"},
                                       {"b", "2014-05-01T10:01:30", "2014-05-01T11:00:00"},
                                       {"c", "2014-05-01T12:00:00", "2014-05-01T13:00:00"}});
    m_Dir.Write("properties/chests_schedule.debug.xml", file);
    m_Dir.Write("properties/decor_schedule.debug.xml", file);
    for (const Case& c : cases)
    {
        // The server's time is the base and the local clock is moved away from it. In the fourth
        // case the server says 10:02 and the local clock 10:12; "b", stated as 10:01:30, starts
        // locally at 10:11:30 and has 3480 s left.
        m_Clock->Set((kMay1Ten + c.serverNow + c.localAhead) * 1000);
        AnswerTime(200, std::to_string(kMay1Ten + c.serverNow));
        DecorOwner decor;
        game::CChestScheduler chest(m_Chest, &m_Times);
        game::CDecorScheduler decorScheduler(decor, &m_Times);
        chest.Parse();
        decorScheduler.Parse();
        // Enough for both schedulers: they share m_Times, so waiting for no pending request covers
        // the decor's as well, and Parse starts no download.
        Settle(chest);
        const auto* current = chest.GetCurrentEntry();
        EXPECT_EQ(current != nullptr ? std::string(current->m_Id.View()) : "", c.current) << c.what;
        const auto* decorCurrent = decorScheduler.GetCurrentEntry();
        EXPECT_EQ(decorCurrent != nullptr ? std::string(decorCurrent->m_Id.View()) : "", c.current) << c.what;
        // Compares the starting length rather than the remaining time, so the result does not
        // depend on how often the scheduler was advanced.
        EXPECT_EQ(chest.GetCountdown().IsRunning() ? chest.GetCountdown().GetInitial() : -1, c.chestMs)
            << c.what;
        EXPECT_EQ(decorScheduler.GetCountdown().IsRunning() ? decorScheduler.GetCountdown().GetInitial() : -1,
                  c.decorMs)
            << c.what;
    }
    const auto requests = m_Server.Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const auto& request)
                            { return request.query.find("class=decor") != std::string::npos; }))
        << "the decor schedule asks with its own class";
}

TEST_F(AppearanceScheduler, TheCountdownAsksAgainAndOnlyTheNewEntryCheckShowsTheOfflineNotice)
{
    m_Dir.Write("properties/chests_schedule.debug.xml",
                Schedule({{"old", "2014-05-01T09:00:00", "2014-05-03T11:00:00"}}));
    game::CChestScheduler scheduler(m_Chest, &m_Times);
    scheduler.Init();
    Settle(scheduler);
    ASSERT_NE(scheduler.GetCurrentEntry(), nullptr);

    const testing_support::RefusedPort refused;
    struct Failure
    {
        const char* what;
        int status;
        std::string body;
    };
    // Each case breaks one thing only: the 500 carries a body that would read as a time, and the
    // overlong body comes with status 200.
    const Failure failures[] = {{"500", 500, "1398963600"},
                                {"a body of 256 bytes", 200, std::string(256, '1')}};
    for (const Failure& f : failures)
    {
        AnswerTime(f.status, f.body);
        const int before = TimeRequests();
        // Moves the clock by exactly what is left, so the countdown runs out whatever length the
        // previous answer gave it.
        m_Clock->Advance(scheduler.GetCountdown().GetRemaining());
        Settle(scheduler);
        EXPECT_EQ(TimeRequests(), before + 1) << f.what << ": the countdown asks again";
        EXPECT_TRUE(scheduler.GetCountdown().IsRunning()) << f.what;
        EXPECT_EQ(scheduler.GetCountdown().GetInitial(), 300000) << f.what << ": retried after 300 s";
        EXPECT_NE(scheduler.GetCurrentEntry(), nullptr) << f.what << ": the current entry stays";
        EXPECT_EQ(m_Chest.m_OfflineNotices, 0) << f.what << ": periodic retries show no notice";
    }

    // A chest in cooldown with a new entry running: the new-entry check asks, with the notice.
    m_Clock->Set((kMay1Ten + 60) * 1000);
    m_Chest.m_State.m_Mode.Set(10);
    // An id other than the current entry's makes that entry count as new.
    m_Chest.m_State.m_Id.Set(ob::ShortString("served"));
    AnswerTime(500, "");
    game::CInternetMonitor::Instance().changed.Emit(false);
    Settle(scheduler);
    EXPECT_EQ(m_Chest.m_OfflineNotices, 1);
    // The server still answers 500, so a request would raise the count to 2; the matching id
    // prevents it.
    m_Chest.m_State.m_Id.Set(ob::ShortString("old"));
    game::CInternetMonitor::Instance().changed.Emit(true);
    Settle(scheduler);
    EXPECT_EQ(m_Chest.m_OfflineNotices, 1) << "the served entry is no new entry";

    // A refused connection fails the same way.
    m_Chest.m_State.m_Id.Set(ob::ShortString("served"));
    // Declared before the scheduler that keeps a pointer to it, so it is destroyed after it.
    game::CTimeClient refusedTimes(refused.Url("/entry.php"));
    game::CChestScheduler offline(m_Chest, &refusedTimes);
    offline.Parse();
    // The refused client can never deliver a time, so one is handed in; the check for a new entry
    // needs a current one to compare with the chest's id.
    offline.OnServerTime(static_cast<int32_t>(kMay1Ten));
    offline.CheckForNewEntry();
    ASSERT_TRUE(Pump(offline,
                     [&]
                     {
                         // Pump polls m_Times only, so this client is polled here. The expected
                         // count is 2 because the chest already holds the notice from the first
                         // part.
                         refusedTimes.Poll();
                         return m_Chest.m_OfflineNotices == 2;
                     }));
    EXPECT_EQ(offline.GetCountdown().GetInitial(), 300000);
}

TEST_F(AppearanceScheduler, ActivationChecksDownloadsAndRefreshesTheOwner)
{
    m_Dir.Write("properties/chests_schedule.debug.xml",
                Schedule({{"e", "2014-05-01T09:00:00", "2014-05-01T11:00:00"}}));
    {
        // The inner block destroys the scheduler before the listener list is checked.
        game::CChestScheduler scheduler(m_Chest, &m_Times);
        scheduler.Init();
        Settle(scheduler);
        EXPECT_EQ(Downloads(), 1);

        m_Host->Activate(false);
        EXPECT_EQ(m_Chest.m_Updates, 0) << "deactivation is ignored";
        m_Chest.m_State.m_Mode.Set(2);
        // The cooldown ends exactly at kMay1Ten. With the clock 5 s further, 14405 s have passed,
        // over the 14400 needed; the same 5 s allow another download.
        m_Chest.m_State.m_LastShownTime.Set(kMay1Ten - 14400);
        m_Clock->Advance(5000);
        m_Host->Activate(true);
        Settle(scheduler);
        EXPECT_EQ(m_Chest.m_Updates, 1);
        EXPECT_EQ(m_Chest.m_StartWindows, 1) << "the reminder is due";
        EXPECT_EQ(Downloads(), 2);

        struct Reminder
        {
            int mode;
            int64_t lastShown;
            bool timeUp;
        };
        // Each row has a single reason to hold the reminder back: mode 10, mode 1, only 5 s since
        // it was last shown, or time-up. A last-shown time of 0 puts the cooldown long past.
        for (const Reminder& r : {Reminder{10, 0, false}, Reminder{1, 0, false}, Reminder{6, kMay1Ten, false},
                                  Reminder{6, 0, true}})
        {
            m_Chest.m_State.m_Mode.Set(r.mode);
            m_Chest.m_State.m_LastShownTime.Set(r.lastShown);
            m_Chest.m_TimeUp = r.timeUp;
            scheduler.RefreshChest();
        }
        EXPECT_EQ(m_Chest.m_StartWindows, 1)
            << "no reminder in modes 0, 1, 10, before the cooldown, at time-up";
    }
    EXPECT_TRUE(m_Host->m_Listeners.empty()) << "the scheduler leaves the activation signal";
}

TEST_F(AppearanceScheduler, DecorNewEntriesStartLaterThanTheLastServedStatedStart)
{
    m_Dir.Write(
        "properties/decor_schedule.debug.xml",
        "<?xml version=\"1.0\"?><s><q id=\"d1\" start=\"2014-05-01T09:00:00\" end=\"2014-05-01T11:00:00\" "
        "hog_id=\"hog_03\" hog_clip=\"clip_03\"><decor id=\"bench\"/><decor id=\"lamp\"/></q></s>");
    // An empty schedule is still a successful download, which gives a checksum to keep, while the
    // debug file supplies the entries.
    Serve("decor_schedule.xml", Schedule({}));
    DecorOwner decor;
    game::CDecorScheduler scheduler(decor, &m_Times);
    // The local clock 1 s ahead: the served start is compared as stated, not as moved.
    m_Clock->Advance(1000);
    scheduler.Init();
    Settle(scheduler);
    const auto* entry = scheduler.GetCurrentEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->m_HogId.View()), "hog_03");
    EXPECT_EQ(std::string(entry->m_HogClip.View()), "clip_03");
    ASSERT_EQ(entry->m_Decors.size(), 2u);
    EXPECT_EQ(std::string(entry->m_Decors[1].View()), "lamp");
    EXPECT_NE(decor.m_State.m_ScheduleCrc.Get(), 0) << "the decor quest keeps the checksum";

    // Equal is not later, so no request may go out. Had the start been moved by the 1 s offset,
    // 09:00:01 would pass as later than 09:00:00.
    decor.m_State.m_LastScheduleTime.Set(entry->m_Start);
    int before = TimeRequests();
    scheduler.CheckForNewEntry();
    Settle(scheduler);
    EXPECT_EQ(TimeRequests(), before) << "the served entry does not start again";
    // One second less is the smallest step that makes the entry new, and it costs exactly one
    // request.
    decor.m_State.m_LastScheduleTime.Set(entry->m_Start - 1);
    scheduler.CheckForNewEntry();
    Settle(scheduler);
    EXPECT_EQ(TimeRequests(), before + 1);

    m_Host->Activate(true);
    EXPECT_EQ(decor.m_Ticks, 1);
}

} // namespace
