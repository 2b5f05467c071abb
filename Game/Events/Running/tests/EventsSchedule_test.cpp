// The events schedule on a fake wall clock against scripted replies: loading "schedule.xml", the
// walk over the front run (ended, pending, waiting, running), starting and finishing with the event
// server, and the getters by state.

#include "RunningFixture.h"

#include "Game/Events/Running/EventsServices.h"
#include "Game/Services/DownloadingEventsSchedule.h"
#include "Game/Services/EventPurchases.h"
#include "Game/Services/HogRoundLevels.h"
#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/ServiceRegistry.h"

namespace running_test
{
namespace
{

using State = game::CEventsSchedule::State;

// The fragment has no outer braces, because ScriptStatus is handed it beside the status code.
// Tests that read the started event expect its numbers, score 40 and energy 10.
const char kStartData[] = R"("data": {"score": 40, "resources": {"energy": 10}})";

// Five entries go in and two come out. The three others fail for different reasons, and the log
// counts tell the two kinds of bad times apart.
TEST_F(RunningTest, LoadsSortedRunsSkippingBadOnesAndAsksTheServerTime)
{
    // This event file exists so that the entry added below can only fail on its times. Without it
    // the entry could be skipped for want of a file, as "missing" is.
    Write("other_standard_event.xml", R"(<?xml version="1.0"?>
<standard_event id="other" name="Other"/>
)");
    // "late" is written before "early", so keeping the file's order would fail the checks on the
    // sorted entries. "backwards" ends 100 s before it starts.
    WriteSchedule({{"harvest", "late", kNow + 7200, kNow + 9000},
                   {"harvest", "early", kNow + 3600, kNow + 5000},
                   {"missing", "gone", kNow, kNow + 100},
                   {"harvest", "backwards", kNow + 100, kNow}});
    // The helper above takes numeric times, so the entry with words for times is spliced in before
    // the closing tag. The lambda runs before Write is entered, so it still reads the old text.
    Write("schedule.xml",
          [&]
          {
              std::string text;
              os::ReadWholeFile(Events() + "/schedule.xml", text);
              const size_t end = text.find("</schedule>");
              return text.substr(0, end) +
                     "  <event id=\"other\" schedule_id=\"bad\" file=\"other_standard_event.xml\" "
                     "start_time=\"soon\" end_time=\"later\"/>\n</schedule>\n";
          }());
    MakeSchedule();

    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleRequestingTime);
    EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), -1) << "no time reply yet";
    ASSERT_EQ(m_Schedule->GetEntries().size(), 2u) << "no file, end before start and bad times are skipped";
    EXPECT_EQ(m_Schedule->GetEntries()[0].m_ScheduleId, "early");
    EXPECT_EQ(m_Schedule->GetEntries()[1].m_ScheduleId, "late");
    // Durations are in seconds: 5000 - 3600 = 1400, both offsets counted from kNow.
    EXPECT_EQ(m_Schedule->GetEntries()[0].m_Duration, 1400);
    EXPECT_EQ(m_Schedule->GetEntries()[0].m_PackageName, "event_standard_harvest");
    EXPECT_EQ(m_Schedule->GetEntries()[0].m_Name, u"Harvest");
    EXPECT_EQ(m_Schedule->GetEntries()[0].m_EndPost, "post_end");
    EXPECT_EQ(m_Log.Count("Schedule entry 'harvest' skipped: bad times"), 1u) << "ends before it starts";
    EXPECT_EQ(m_Log.Count("Schedule entry 'other' skipped: bad times 'soon - later'"), 1u);

    ASSERT_TRUE(PumpState(State::kScheduleWaitingForEvent));
    EXPECT_EQ(m_Schedule->GetNow(), kNow);
    // Milliseconds here, while GetNow and the schedule's times are in seconds: "early" starts 3600
    // s after kNow, which gives 3600000.
    EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), 3600000);
    EXPECT_EQ(m_Schedule->GetFrontSmallBannerName(), "100_harvest");
    EXPECT_EQ(m_Schedule->GetFrontEventId(), "") << "only named in states 1, 6 and 7";
}

// The update interrupts a schedule that has never had a time reply, so a reload has no known time
// to go on from. It has to ask again, or the schedule would never get to waiting for the event.
TEST_F(RunningTest, AContentUpdateThatEndsBeforeTheFirstTimeReplyAsksForTheTimeAgain)
{
    WriteSchedule({{"harvest", "harvest_1", kNow + 3600, kNow + 5000}});
    MakeSchedule();
    ASSERT_EQ(m_Schedule->GetState(), State::kScheduleRequestingTime);
    // The content client's path around an "event" update, through the service the game installs.
    game::InstallEventsServices();
    // The calls go through the installed service while most checks read m_Schedule, which shows
    // that both act on the same schedule.
    const auto downloading = game::Service<game::IDownloadingEventsSchedule>();
    downloading->DropCurrentEvent();
    ASSERT_EQ(downloading->GetState(), game::IDownloadingEventsSchedule::kWaitingForContent);
    downloading->ReloadSchedule();
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleRequestingTime);
    ASSERT_TRUE(PumpState(State::kScheduleWaitingForEvent));
    EXPECT_EQ(m_Schedule->GetNow(), kNow);
    EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), 3600000);
}

// The twenty updates give a request that should not exist the chance to appear; one check straight
// after loading could miss it.
TEST_F(RunningTest, WithoutAScheduleFileNothingIsAsked)
{
    MakeSchedule();
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleEmpty);
    for (int i = 0; i < 20; ++i)
        m_Schedule->Update();
    EXPECT_TRUE(Actions().empty());
}

// "old" ended 10 s ago and has no score mark, so it leaves the list without a "finish-event"
// request, and the walk goes on to "harvest_1", which started 100 s ago.
TEST_F(RunningTest, AnEndedRunIsDroppedAndTheNextOneRuns)
{
    WriteSchedule(
        {{"harvest", "old", kNow - 5000, kNow - 10}, {"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();

    // The tutorial's first step is asked for while the front run shows, or it would never show.
    std::string frontAtStage = "none";
    // The front run is recorded inside the callback, because a check after the wait would only see
    // the final state. The starting value "none" tells a callback that never ran from one that saw
    // no front run.
    m_Tutorial->onStage = [&](const std::string&) { frontAtStage = m_Schedule->GetFrontScheduleId(); };
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    EXPECT_EQ(frontAtStage, "harvest_1");
    ASSERT_EQ(m_Schedule->GetEntries().size(), 1u);
    EXPECT_EQ(m_Schedule->GetFrontScheduleId(), "harvest_1");
    // Zero means the front run has already started, while -1 stands for a time that is not known.
    EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), 0);
    const std::shared_ptr<game::CGameEvent> event = m_Schedule->GetCurrentEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetName(), "harvest_1");
    EXPECT_EQ(event->GetScore(), 40);
    EXPECT_EQ(event->GetEnergy(), 10);
    // The run ends at kNow + 600 and the test does not advance the fake clock, so the whole 600 s
    // remain.
    EXPECT_EQ(m_Schedule->GetEventEndCountdown().GetRemaining(), 600000);
    EXPECT_EQ(Count("finish-event"), 0u) << "the old run had no score";
    EXPECT_FALSE(State("harvest_1").m_Finished.Get()) << "announced";
    EXPECT_NE(std::find(m_Screen->log.begin(), m_Screen->log.end(), "button harvest"), m_Screen->log.end());
    EXPECT_EQ(m_Tutorial->stages, std::vector<std::string>{"stage_1a"});
}

// An in-app sale bought while the run is on asks the server to start it again, through the service
// the events install; the answer's resources are the event's.
TEST_F(RunningTest, ASaleBoughtDuringTheRunAsksForTheEventAgain)
{
    // The seam is emptied first because InstallEventsServices leaves a seam that is already filled
    // as it is; the test would otherwise talk to whatever was there.
    game::CScopedService<game::IEventPurchases> restore(nullptr);
    game::InstallEventsServices();
    // A sale with no run on must be accepted quietly and send nothing.
    game::Service<game::IEventPurchases>()->OnSaleBought();
    EXPECT_EQ(Count("start-event"), 0u) << "no run yet";

    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    const std::shared_ptr<game::CGameEvent> event = m_Schedule->GetCurrentEvent();
    ASSERT_NE(event, nullptr);
    // Starting the run has already sent "start-event", so the check at the end compares with this
    // count and not with 1.
    const size_t starts = Count("start-event");
    // Scripted only once the run is on, so that the first start still gets energy 10. The value 25
    // can then only come from the request the sale sends.
    ScriptStatus("start-event", 0, R"("data": {"resources": {"energy": 25}})");
    game::Service<game::IEventPurchases>()->OnSaleBought();
    // The wait is for the energy and not for the request, since the value changes only when the
    // reply has been handled.
    ASSERT_TRUE(testing_support::PollUntil(*m_EventClient, [&] { return event->GetEnergy() == 25; }));
    EXPECT_EQ(Count("start-event"), starts + 1);
}

// The purchase handler's event statistics and the time purchase's level read the running event
// through what the events install; with no run they answer none.
TEST_F(RunningTest, ThePurchasesReadTheRunningEventsNameStageAndLevel)
{
    // Both seams are emptied so that the events' own services are installed in them and are the
    // ones tested.
    game::CScopedService<game::IPurchaseEvents> purchases(nullptr);
    game::CScopedService<game::IHogRoundLevels> levels(nullptr);
    game::InstallEventsServices();
    std::string name, stage;
    EXPECT_FALSE(game::Service<game::IPurchaseEvents>()->GetCurrentEvent(name, stage));
    // Level 0 means none, because the real levels below count from 1.
    EXPECT_EQ(game::Service<game::IHogRoundLevels>()->GetEventLevelForScore(150), 0);

    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    ASSERT_TRUE(game::Service<game::IPurchaseEvents>()->GetCurrentEvent(name, stage));
    // The name for statistics is the schedule id "harvest_1" behind the prefix "event_", not the
    // event id "harvest".
    EXPECT_EQ(name, "event_harvest_1");
    EXPECT_EQ(stage, m_Schedule->GetCurrentEvent()->GetStageName());
    // "hog_fires" 0-99, 100-499, 500 and up.
    const auto round = game::Service<game::IHogRoundLevels>();
    // The level is the 1-based position of the range that holds the score: 150 lies in 100-499 and
    // gives 2, 100000 falls in the open last range and gives 3, and -1 lies below them all and
    // gives 0.
    EXPECT_EQ(round->GetEventLevelForScore(0), 1);
    EXPECT_EQ(round->GetEventLevelForScore(150), 2);
    EXPECT_EQ(round->GetEventLevelForScore(100000), 3);
    EXPECT_EQ(round->GetEventLevelForScore(-1), 0);
    EXPECT_EQ(round->GetDecorQuestLevelForScore(150), 0) << "no decor quest";
}

// The start is inclusive: a run whose start equals the current time is started, not waited for.
TEST_F(RunningTest, AStartTimeOfNowIsRunning)
{
    WriteSchedule({{"harvest", "harvest_1", kNow, kNow + 60}});
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
}

// The same two runs as in the dropped-run test, but "old" now has a score, so its result has to be
// fetched before the walk may go on.
TEST_F(RunningTest, AnEndedRunWithAScoreIsFinishedFirst)
{
    WriteSchedule(
        {{"harvest", "old", kNow - 5000, kNow - 10}, {"harvest", "harvest_1", kNow - 100, kNow + 600}});
    // This mark alone makes the ended run pending. Without it the run would be dropped and no
    // "finish-event" sent.
    State("old").m_Has.Set(true);
    ScriptStatus("finish-event", 0, R"("data": {"rewards": {"resources": {"gold": 50}}, "place": 2})");
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();

    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    const std::vector<std::string> actions = Actions();
    ASSERT_GE(actions.size(), 3u);
    // Index 1 because the request for the time comes first; nothing can be judged as ended before
    // that reply.
    EXPECT_EQ(actions[1], "finish-event") << "before the next run is started";
    EXPECT_EQ(m_Windows->log.front(), "complete harvest 2");
    ASSERT_EQ(m_Windows->completeRewards.size(), 1u);
    EXPECT_EQ(game::FindResourceByName(m_Windows->completeRewards[0].m_Resources, "gold")->GetCount(), 50);
    EXPECT_FALSE(State("old").m_Finished.Get()) << "until the rewards are collected";
    const int saves = m_States->saves;
    // The recording window keeps its close callback, and calling it here plays the player
    // collecting the rewards. Only then is the run marked finished, so a restart before this point
    // can still finish it.
    m_Windows->closeComplete();
    EXPECT_TRUE(State("old").m_Finished.Get());
    EXPECT_GT(m_States->saves, saves)
        << "the collection is saved, so a restart does not finish the run again";
    EXPECT_EQ(m_Screen->dropped.size(), 1u);
}

// An ended run with a score needs a user to be finished for. It stays at the front until there is
// a guid, and nothing is sent meanwhile.
TEST_F(RunningTest, WithoutLoginAPendingRunWaits)
{
    m_User->guid.clear();
    WriteSchedule({{"harvest", "old", kNow - 5000, kNow - 10}});
    State("old").m_Has.Set(true);
    // Place 0 with no rewards leaves nothing to collect, so the run is marked finished without a
    // window being closed.
    ScriptStatus("finish-event", 0, R"("data": {"rewards": {}, "place": 0})");
    MakeSchedule();

    ASSERT_TRUE(PumpState(State::kScheduleWaitingForLogin));
    EXPECT_EQ(Count("finish-event"), 0u);
    EXPECT_EQ(m_Schedule->GetFrontEventId(), "harvest");
    // Nothing tells the schedule about the login; it has to notice the guid by itself while it is
    // pumped.
    m_User->guid = events_test::kGuid;
    ASSERT_TRUE(Pump([&] { return m_Schedule->GetEntries().empty(); }));
    EXPECT_EQ(Count("finish-event"), 1u);
    EXPECT_TRUE(State("old").m_Finished.Get()) << "place 0 closes the run";
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleEmpty);
}

TEST_F(RunningTest, MissingContentWaitsAndNamesTheFrontRun)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    m_Content = false;
    MakeSchedule();

    ASSERT_TRUE(PumpState(State::kScheduleContentMissing));
    EXPECT_EQ(m_Schedule->GetFrontEventId(), "harvest");
    EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), 0);
    // The content coming back does not start the run directly. The schedule asks for the time
    // first, which is why two "time" requests are counted.
    m_Content = true;
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning)) << "the time is asked again, then the run starts";
    EXPECT_EQ(Count("time"), 2u);
}

// A refusal with a status the schedule has no special answer for and a body that cannot be parsed
// both end in the same retry, which begins with a new time request.
TEST_F(RunningTest, RefusedOrFailedStartsRetryAfterTenSeconds)
{
    struct Case
    {
        const char* name;
        HttpReply reply;
    };
    const Case cases[] = {
        {"status 5", HttpReply(200, R"({"Response": {"status": 5}})")},
        {"not JSON", HttpReply(200, "oops")},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
        Script("start-event", c.reply);
        MakeSchedule();
        ASSERT_TRUE(PumpState(State::kScheduleTimeRetry));
        EXPECT_EQ(m_Schedule->GetTimeToNextEvent(), -1);
        EXPECT_TRUE(m_Schedule->GetRetryCountdown().IsRunning()) << "no state waits without a countdown";
        const size_t asked = Count("time");
        // The retry is due after 10000 ms: 9000 must not trigger it however often Update runs, and
        // the further 1000 must.
        m_WallClock->Advance(9000);
        for (int i = 0; i < 5; ++i)
            m_Schedule->Update();
        EXPECT_EQ(Count("time"), asked);
        m_WallClock->Advance(1000);
        ASSERT_TRUE(Pump([&] { return Count("time") == asked + 1; }));
        // The schedule is destroyed so that the next case loads its own and inherits no countdown
        // or state.
        m_Schedule.reset();
    }
}

TEST_F(RunningTest, TimeFailuresAndTimeOutsRetryAndLateRepliesAreIgnored)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    Script("time", HttpReply(500, "busy"));
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleTimeRetry)) << "a failed time request";

    // The reply is held back for 3000 ms while the time-out runs on the fake clock, so moving that
    // clock brings the time-out first.
    HttpReply late(200, std::to_string(kServerTime));
    late.headerDelayMs = 3000;
    Script("time", late);
    m_WallClock->Advance(game::CEventsSchedule::kRetryMs);
    ASSERT_TRUE(PumpState(State::kScheduleRequestingTime));
    m_WallClock->Advance(game::CEventsSchedule::kTimeoutMs);
    m_Schedule->Update();
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleTimeRetry) << "the time-out gives up the request";
    // Both counts must reach zero: a request no longer pending may still have a completed reply
    // that nobody has handled, and the check would then come too early.
    ASSERT_TRUE(Pump([&] { return m_TimeClient->PendingCount() + m_TimeClient->CompletedCount() == 0; }));
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleTimeRetry) << "its late reply changes nothing";
    // The late reply carried a valid time, so -1 here shows that it was thrown away and not just
    // ignored by the state.
    EXPECT_EQ(m_Schedule->GetNow(), -1);
}

// The clock is not advanced, so a second "start-event" can only come from looking at the run again
// at once; the ten-second retry would never fall due.
TEST_F(RunningTest, OutsideTheServersWindowTheRunIsLookedAtAgain)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 1002);
    MakeSchedule();
    ASSERT_TRUE(Pump([&] { return Count("start-event") >= 2; })) << "Evaluate starts it again";
}

// Status 1003 keeps the event and sets a new end countdown from the reply's timestamp. A timestamp
// 3 s past the end gives 10000 ms, one 60 s past it gives the full 60000 ms.
TEST_F(RunningTest, TooEarlyFinishRestartsTheEndCountdown)
{
    struct Case
    {
        int late;
        int64_t countdownMs;
    };
    for (const Case c : {Case{3, 10000}, Case{60, 60000}})
    {
        SCOPED_TRACE(c.late);
        WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 5}});
        ScriptStatus("start-event", 0, kStartData);
        // The schedule counts from kNow and the replies from kServerTime, so the run's end at kNow
        // + 5 is kServerTime + 5 in the reply.
        const int64_t end = kServerTime + 5;
        ScriptStatus("finish-event", 1003, R"("timestamp": )" + std::to_string(end + c.late));
        MakeSchedule();
        ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
        const size_t finishes = Count("finish-event");
        m_WallClock->Advance(5000);
        // The state alone proves nothing, as it is also held while the request is out. The running
        // countdown shows that the refusal has been handled.
        ASSERT_TRUE(Pump(
            [&]
            {
                return m_Schedule->GetState() == State::kScheduleFinishingEvent &&
                       m_Schedule->GetEventEndCountdown().IsRunning();
            }));
        EXPECT_EQ(Count("finish-event"), finishes + 1);
        EXPECT_EQ(m_Schedule->GetEventEndCountdown().GetRemaining(), c.countdownMs);
        EXPECT_NE(m_Schedule->GetCurrentEvent(), nullptr);
        // Past the 30 s time-out, short of the new end countdown.
        m_WallClock->Advance(std::min<int64_t>(40000, c.countdownMs - 1000));
        // The clock has moved 9000 ms in the first case and 40000 ms in the second, where only
        // 60000 - 1000 would have been the limit. The countdown is still running in both.
        for (int i = 0; i < 5; ++i)
            m_Schedule->Update();
        EXPECT_EQ(m_Schedule->GetState(), State::kScheduleFinishingEvent) << "no time-out undoes the new try";
        m_Schedule.reset();
    }
}

// Unlike 1003, status 1004 gives the run up: the event goes and the run is marked finished
// although the server refused, so it is not finished again.
TEST_F(RunningTest, OtherFinishErrorsCloseTheRunAndRetry)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 5}});
    ScriptStatus("start-event", 0, kStartData);
    ScriptStatus("finish-event", 1004);
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    m_WallClock->Advance(5000);
    ASSERT_TRUE(PumpState(State::kScheduleTimeRetry));
    EXPECT_EQ(m_Schedule->GetCurrentEvent(), nullptr);
    EXPECT_TRUE(State("harvest_1").m_Finished.Get());
    EXPECT_NE(std::find(m_Screen->log.begin(), m_Screen->log.end(), "return silent"), m_Screen->log.end());
}

TEST_F(RunningTest, TheCheatFinishShowsTheResultAndRetries)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    ScriptStatus("finish-event-cheat", 0, R"("data": {"rewards": {"resources": {"gold": 500}}, "place": 1})");
    MakeSchedule();
    // Called before the run is on, where it must do nothing. The count below would catch a request
    // sent too early.
    m_Schedule->CheatFinish();
    EXPECT_EQ(Count("finish-event-cheat"), 0u) << "only while the event runs";
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    // The window is open so that closing it becomes part of the finish; with no window open there
    // would be nothing to close.
    m_Screen->windowOpen = true;
    m_Schedule->CheatFinish();
    ASSERT_TRUE(PumpState(State::kScheduleTimeRetry));
    EXPECT_EQ(m_Schedule->GetCurrentEvent(), nullptr);
    EXPECT_NE(std::find(m_Windows->log.begin(), m_Windows->log.end(), "complete harvest 1"),
              m_Windows->log.end());
    EXPECT_NE(std::find(m_Screen->log.begin(), m_Screen->log.end(), "close"), m_Screen->log.end())
        << "the event window closes first";
    EXPECT_NE(std::find(m_Screen->log.begin(), m_Screen->log.end(), "remove button"), m_Screen->log.end());
}

// Leaving goes to the retry and the run returns by itself, while suspending holds the schedule
// until Load is called.
TEST_F(RunningTest, LeaveAndSuspend)
{
    WriteSchedule({{"harvest", "harvest_1", kNow - 100, kNow + 600}});
    ScriptStatus("start-event", 0, kStartData);
    MakeSchedule();
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));

    m_Schedule->Leave(false);
    // Checked without pumping, so the state must change inside Leave itself.
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleTimeRetry);
    EXPECT_EQ(m_Schedule->GetCurrentEvent(), nullptr);
    m_WallClock->Advance(10000);
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning)) << "the next time reply starts it again";

    // Suspending with the event window open sets the reopen flag. The next start uses it up by
    // opening the window again.
    m_Screen->windowOpen = true;
    m_Schedule->Suspend();
    EXPECT_EQ(m_Schedule->GetState(), State::kScheduleSuspended);
    EXPECT_EQ(m_Schedule->GetCurrentEvent(), nullptr);
    EXPECT_TRUE(m_Schedule->IsReopenSet());
    EXPECT_EQ(m_Windows->log.back(), "reload");
    m_Schedule->Load(false);
    ASSERT_TRUE(PumpState(State::kScheduleEventRunning));
    EXPECT_FALSE(m_Schedule->IsReopenSet());
    EXPECT_EQ(m_Screen->log.back(), "open window") << "the event screen comes back";
}

} // namespace
} // namespace running_test
