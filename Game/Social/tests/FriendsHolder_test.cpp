// The friends holder: reading "get-friends-actions" replies into its map, the one request at a
// time with its 60 s time-out, and the internet monitor's recovery reaching it on the main thread.

#include "Game/Social/CFriendsHolder.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "SocialOnlineFixture.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using game::CFriendsHolder;
using testing_support::HttpReply;

// Tests the friends holder by two routes: Handle passes parsed JSON straight to HandleReply and
// looks at the returned status and the map, while the sync tests let StartSync ask a loopback
// server and collect statuses from SyncSignal. The holder's clock stands at 1000 and its time-out
// advances only by what is passed to Tick, so no test waits a real minute. Hold and Release decide
// when the server answers. The monitor's resolver follows m_Online, and its changes are handed
// over by DispatchChanges on the test's thread.
Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream stream(text);
    std::string errors;
    // A text that doesn't parse marks the test as failed but doesn't stop it; the value is
    // returned all the same.
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), stream, &value, &errors)) << text;
    return value;
}

// Resolves the loopback address while `online` is set, fails otherwise (on the monitor's thread).
game::CInternetMonitor::Resolver SwitchedResolver(std::atomic<bool>& online, std::atomic<int>& calls)
{
    return [&online, &calls](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
    {
        ++calls;
        // Emptied first, so that a failed call leaves no addresses from an earlier one.
        out.clear();
        // The host asked for is ignored. While offline the && stops before resolving, and while
        // online a numeric loopback address needs no name lookup.
        return online.load() && os::ResolveStreamHost("127.0.0.1", "80", out);
    };
}

class FriendsHolderTest : public social_test::SocialOnlineTest
{
protected:
    void SetUp() override
    {
        SocialOnlineTest::SetUp();
        m_Server.Route("/entry.php",
                       [this](const testing_support::HttpLoggedRequest&)
                       {
                           std::unique_lock lock(m_HoldMutex);
                           // The predicate covers both a spurious wake-up and a Release that came
                           // before the wait, so a request is held only while m_Hold is set.
                           m_HoldChanged.wait(lock, [this] { return !m_Hold; });
                           return m_Reply;
                       });
        m_Holder = std::make_unique<CFriendsHolder>(m_Monitor);
        m_Holder->SetIdentity(Identity());
        // A fixed clock makes the converted visit times exact numbers.
        m_Holder->SetClock([] { return int64_t{1000}; });
        m_Holder->SyncSignal().Connect(this, [this](CFriendsHolder::SyncStatus status)
                                       { m_Statuses.push_back(status); });
    }
    void TearDown() override
    {
        // Comes first because a test that ended early may have left the server's handler waiting,
        // and that wait has no time limit of its own.
        Release();
        m_Holder.reset();
        m_Monitor.Stop();
        SocialOnlineTest::TearDown();
    }
    // The server keeps its answers back until released.
    void Hold()
    {
        std::lock_guard lock(m_HoldMutex);
        m_Hold = true;
    }
    void Release()
    {
        {
            // The inner block ends the lock before the notification, so the woken handler can take
            // the mutex at once.
            std::lock_guard lock(m_HoldMutex);
            m_Hold = false;
        }
        m_HoldChanged.notify_all();
    }
    CFriendsHolder::SyncStatus Handle(const std::string& json)
    {
        return m_Holder->HandleReply(ParseJson(json));
    }
    // Frames until the sync signal has fired `count` times.
    void TickUntilStatuses(size_t count)
    {
        for (int i = 0; i < 20000 && m_Statuses.size() < count; ++i)
        {
            // Passing 0 takes nothing off the request's countdown, so a slow reply can't turn into
            // a time-out here. The loop itself gives up after 20000 rounds of at least 1 ms.
            m_Holder->Tick(0);
            std::this_thread::sleep_for(1ms);
        }
        // Fails on too many statuses as well as on too few.
        ASSERT_EQ(m_Statuses.size(), count);
    }

    std::mutex m_HoldMutex;
    std::condition_variable m_HoldChanged;
    bool m_Hold = false;
    std::atomic<bool> m_Online{true};
    std::atomic<int> m_ResolverCalls{0};
    // Declared after the two atomics its resolver holds by reference, and before the holder that
    // is built on it, so destruction in reverse order keeps each in place while it is needed.
    game::CInternetMonitor m_Monitor{SwitchedResolver(m_Online, m_ResolverCalls), 5ms};
    std::unique_ptr<CFriendsHolder> m_Holder;
    std::vector<CFriendsHolder::SyncStatus> m_Statuses;
    HttpReply m_Reply{200, R"({"Response":{"status":0,"timestamp":900,"friends":[]}})"};
};

TEST_F(FriendsHolderTest, RepliesUpdateTheMapAndTellWhetherItChanged)
{
    // The steps build on each other: each status tells how the reply differs from the map the step
    // before left behind.
    struct Step
    {
        const char* reply;
        CFriendsHolder::SyncStatus status;
        size_t size;
    };
    // In the second step only "a" is taken: "b" has no name, the next entry has no guid and 5 is
    // no object. In the last step a null list and a fake list of 3 both count as empty, so "a"
    // goes and the status is changed, whereas the text "many" fails the reply.
    const Step steps[] = {
        {R"({"timestamp": 900, "friends": []})", CFriendsHolder::kUnchanged, 0},
        {R"({"timestamp": 900, "friends": [{"guid": "a", "name": "Ann", "visit": 800, "actions": 2},
                                           {"guid": "b", "name": ""}, {"guid": "", "name": "X"}, 5]})",
         CFriendsHolder::kChanged, 1},
        // Only the visit time and the actions differ: unchanged, but kept.
        {R"({"timestamp": 950, "friends": {"k": {"guid": "a", "name": "Ann", "visit": 810, "actions": 3}}})",
         CFriendsHolder::kUnchanged, 1},
        // In both lists: the fake reading wins.
        {R"({"timestamp": 950, "friends": [{"guid": "a", "name": "Ann"}], "fake": [{"guid": "a", "name": "Ann"}]})",
         CFriendsHolder::kChanged, 1},
        // Members of the wrong type read as empty or 0; the changed avatar counts.
        {R"({"timestamp": 950, "friends": [{"guid": "a", "name": "Ann", "avatar": 7, "visit": "1"}],
             "fake": [{"guid": "a", "name": "Ann", "avatar": "p.png"}]})",
         CFriendsHolder::kChanged, 1},
        // Bad replies change nothing.
        {R"({"timestamp": "950", "friends": []})", CFriendsHolder::kFailed, 1},
        {R"({"timestamp": 1.5, "friends": []})", CFriendsHolder::kFailed, 1},
        {R"({"friends": []})", CFriendsHolder::kFailed, 1},
        {R"({"timestamp": 950, "friends": "many"})", CFriendsHolder::kFailed, 1},
        {R"(null)", CFriendsHolder::kFailed, 1},
        {R"({"timestamp": 950, "friends": null, "fake": 3})", CFriendsHolder::kChanged, 0},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(Handle(step.reply), step.status) << step.reply;
        EXPECT_EQ(m_Holder->GetFriends().size(), step.size) << step.reply;
        // Only the third reply contains 810, so the entry is examined just after that step, before
        // the fake reading replaces it.
        if (step.size == 1 && std::string(step.reply).find("810") != std::string::npos)
        {
            const game::FriendEntry& entry = m_Holder->GetFriends().at("a");
            // The server's time of the visit in this machine's time: 1000 - 950 later.
            EXPECT_EQ(entry.visitTime, 860);
            EXPECT_EQ(entry.actions, 3);
            EXPECT_EQ(entry.info.fake, 0);
        }
    }
}

TEST_F(FriendsHolderTest, AnEmptyListReportsAChangeOnlyWhenEntriesWent)
{
    EXPECT_EQ(
        Handle(
            R"({"timestamp": 1, "friends": [{"guid": "a", "name": "A"}], "fake": [{"guid": "f", "name": "F"}]})"),
        CFriendsHolder::kChanged);
    EXPECT_EQ(m_Holder->GetFriends().at("f").info.fake, 1);
    // A missing visit time stays 0 and is not shifted by the clock difference, which would have
    // made it 999 (1000 - 1).
    EXPECT_EQ(m_Holder->GetFriends().at("a").visitTime, 0);
    EXPECT_EQ(Handle(R"({"timestamp": 1, "friends": []})"), CFriendsHolder::kChanged);
    EXPECT_TRUE(m_Holder->GetFriends().empty());
    // The same reply again, but the map is already empty, so nothing went and nothing changed.
    EXPECT_EQ(Handle(R"({"timestamp": 1, "friends": []})"), CFriendsHolder::kUnchanged);
}

TEST_F(FriendsHolderTest, ASyncAsksOnceAndReportsTheReply)
{
    m_Reply =
        HttpReply(200, R"({"Response":{"status":0,"timestamp":900,"friends":[{"guid":"a","name":"Ann"}]}})");
    m_Holder->StartSync();
    EXPECT_TRUE(m_Holder->IsWaiting());
    // A second call while the first request is waiting must do nothing; the request count of 1
    // below proves it.
    m_Holder->StartSync();
    TickUntilStatuses(1);
    EXPECT_EQ(m_Statuses[0], CFriendsHolder::kChanged);
    EXPECT_FALSE(m_Holder->IsWaiting());
    ASSERT_EQ(m_Server.RequestCount(), 1u);
    const std::string query = Query(0);
    EXPECT_EQ(testing_support::QueryValue(query, "action"), "get-friends-actions");
    EXPECT_EQ(testing_support::QueryValue(query, "guid"), "guid-1");
    EXPECT_EQ(testing_support::QueryValue(query, "appid"), "fenrik");
}

TEST_F(FriendsHolderTest, WithoutAGuidTheSyncFailsAtOnce)
{
    m_Guid.clear();
    m_Holder->StartSync();
    m_Holder->Tick(0);
    // Comparing the whole list shows that the failure is reported exactly once.
    EXPECT_EQ(m_Statuses, std::vector<CFriendsHolder::SyncStatus>{CFriendsHolder::kFailed});
    EXPECT_FALSE(m_Holder->IsWaiting());
    EXPECT_EQ(m_Server.RequestCount(), 0u);
}

TEST_F(FriendsHolderTest, ARequestUnansweredForAMinuteIsDropped)
{
    Hold();
    m_Holder->StartSync();
    // The countdown is in milliseconds and starts at 60000, so 59999 leaves 1 and the request is
    // still alive.
    m_Holder->Tick(59999);
    EXPECT_TRUE(m_Statuses.empty());
    EXPECT_EQ(m_Holder->GetCountdown(), 1);
    // 5 is more than the 1 left: the time-out must also work when a frame steps past zero.
    m_Holder->Tick(5);
    EXPECT_EQ(m_Statuses, std::vector<CFriendsHolder::SyncStatus>{CFriendsHolder::kFailed});
    EXPECT_FALSE(m_Holder->IsWaiting());
    // The late reply is never delivered.
    Release();
    // Gives the released reply time to arrive. A second status would mean that the dropped request
    // still reached the holder.
    for (int i = 0; i < 50; ++i)
    {
        m_Holder->Tick(16);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(m_Statuses.size(), 1u);
    EXPECT_EQ(m_Holder->Client().PendingCount(), 0u);
}

TEST_F(FriendsHolderTest, TheInternetComingBackSyncsOnTheMainThreadOnceAtATime)
{
    std::vector<std::thread::id> threads;
    // Notes the thread of each change, to show that listeners run where DispatchChanges is called
    // and not on the polling thread.
    m_Monitor.changed.Connect(&threads, [&threads](bool) { threads.push_back(std::this_thread::get_id()); });
    // The held reply keeps the holder waiting through the whole outage, so the recovery finds a
    // request already under way.
    Hold();
    m_Holder->StartSync();
    // Off, then on again on the monitor's thread while the reply waits undelivered.
    m_Online = false;
    m_Monitor.StartPolling({"127.0.0.1", "8765"});
    for (int i = 0; i < 20000 && m_Monitor.IsAvailable(); ++i)
    {
        m_Monitor.DispatchChanges();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(m_Monitor.IsAvailable());
    m_Online = true;
    for (int i = 0; i < 20000 && !m_Monitor.IsAvailable(); ++i)
    {
        m_Monitor.DispatchChanges();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(m_Monitor.IsAvailable());
    // One change for going off and one for coming back.
    ASSERT_EQ(threads.size(), 2u);
    for (const std::thread::id& thread : threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    Release();
    TickUntilStatuses(1);
    // Still one request: the recovery during the wait added none.
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    // Idle again: the next recovery asks once more.
    m_Online = false;
    for (int i = 0; i < 20000 && m_Monitor.IsAvailable(); ++i)
    {
        m_Monitor.DispatchChanges();
        std::this_thread::sleep_for(1ms);
    }
    m_Online = true;
    for (int i = 0; i < 20000 && !m_Monitor.IsAvailable(); ++i)
    {
        m_Monitor.DispatchChanges();
        std::this_thread::sleep_for(1ms);
    }
    // Stopped before the wait, so the monitor polls no further while the second reply is awaited.
    m_Monitor.Stop();
    TickUntilStatuses(2);
    EXPECT_EQ(m_Server.RequestCount(), 2u);
}

} // namespace
