// The user manager with a scripted shell: the display name, the shell user id, the guid from the
// stand-in game server and from a scripted one, the steps after the guid in order, and the retry
// back-off for replies without a usable guid.

#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/CUserManager.h"
#include "Game/Online/IdentityStartup.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/State/Classes/CNetworkState.h"
#include "OnlineFixture.h"
#include "outside/server/StandInServer.h"
#include "testing/OnlineIdentityFakes.h"

#include <gtest/gtest.h>

#include <mutex>

namespace
{

using testing_support::QueryValue;

// Service double that writes into the same list as the manager's hooks, so the window close gets a
// place in the order of steps the tests compare.
class RecordingEventWindowClose : public game::IEventWindowClose
{
public:
    explicit RecordingEventWindowClose(std::vector<std::string>& steps) : m_Steps(steps) {}
    void CloseOpenEventWindow() override { m_Steps.push_back("close event window"); }

private:
    // Not owned. The fixture declares its m_Steps before m_EventWindow, so the list is destroyed
    // after the service that refers to it.
    std::vector<std::string>& m_Steps;
};

// Runs the one CUserManager instance against a scripted HTTP route. A test raises the id flag,
// Update sends the request, the client is polled until the reply is delivered, and the hooks leave
// their trace in m_Steps. Time for the manager passes only through the arguments of Update, so
// waits of many seconds cost nothing.
class UserManagerTest : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        m_Server.Route("/entry.php",
                       [this](const testing_support::HttpLoggedRequest& request)
                       {
                           // The handler's records are shared with the test body, so Actions()
                           // takes the same lock and returns a copy.
                           std::lock_guard lock(m_Mutex);
                           const std::string action = QueryValue(request.query, "action");
                           m_Actions.push_back(action);
                           if (action == "update-user")
                               m_Names.push_back(QueryValue(request.query, "name"));
                           // Every action gets this same body. The guid is spliced in as raw JSON,
                           // so m_GuidJson must bring its own quotes: "guid-1" with quotes becomes
                           // a string member, while 17 or null stay a number and a null.
                           testing_support::HttpReply reply(
                               200, R"({"Response":{"status":0,"data":{"guid":)" + m_GuidJson + "}}}");
                           // Only get-user-id is withheld, and each withheld request uses up one
                           // count: with m_WithheldIds at 1 the first request stays silent and the
                           // second is answered.
                           if (action == "get-user-id" && m_WithheldIds > 0)
                           {
                               --m_WithheldIds;
                               reply.silent = true;
                           }
                           return reply;
                       });
        // Set ahead of the first Manager() call below, so the manager starts with the scripted
        // address in place.
        m_Settings.Set("entry_url", m_Server.Url("/entry.php"));
        Manager().SetShellUserInfo(m_Shell);
        Manager().BindUserInfo(&m_UserInfo);
        game::UserManagerHooks& hooks = Manager().Hooks();
        // Each hook only appends its name. Comparing the whole list then proves the order and also
        // that no other recorded step ran.
        hooks.setSyncUserId = [this](const std::string& guid) { m_Steps.push_back("sync " + guid); };
        hooks.newLogin = [this] { m_Steps.push_back("new login"); };
        hooks.buildPersons = [this] { m_Steps.push_back("persons"); };
        hooks.updateAllianceUser = [this] { m_Steps.push_back("alliance"); };
        hooks.startFriends = [this] { m_Steps.push_back("friends"); };
        hooks.requestSales = [this] { m_Steps.push_back("sales"); };
    }
    void TearDown() override
    {
        // The manager holds a pointer to m_UserInfo and hooks that capture this fixture, so it has
        // to go before the fixture's members do.
        game::CUserManager::DestroyInstance();
        game::CPushStreamClient::DestroyInstance();
        OnlineTest::TearDown();
    }

    static game::CUserManager& Manager() { return game::CUserManager::Instance(); }
    std::vector<std::string> Actions()
    {
        std::lock_guard lock(m_Mutex);
        return m_Actions;
    }
    // Frames of `frameMs` until `count` exchanges were answered and delivered.
    void RunUntilAnswered(size_t count)
    {
        // The count is a running total, not the number of new exchanges: a test that has seen one
        // answer passes 2 for the next. ClearRequests starts it again from zero.
        ASSERT_TRUE(m_Server.WaitForAnswered(count, 20000));
        // An answer written by the server has not yet reached its callback. Polling until nothing
        // is pending makes the manager's reaction visible to the checks that follow.
        ASSERT_TRUE(testing_support::PollUntil(Manager().Client(),
                                               [&] { return Manager().Client().PendingCount() == 0; }));
    }

    std::mutex m_Mutex;
    std::vector<std::string> m_Actions;
    std::vector<std::string> m_Names;
    std::string m_GuidJson = R"("guid-1")";
    int m_WithheldIds = 0; // get-user-id requests taken and never answered
    std::vector<std::string> m_Steps;
    std::shared_ptr<testing_support::ScriptedShellUserInfo> m_Shell =
        std::make_shared<testing_support::ScriptedShellUserInfo>();
    game::CUserInfoState m_UserInfo{nullptr, ob::ShortString("user_info")};
    game::CScopedService<game::IEventWindowClose> m_EventWindow{
        std::make_shared<RecordingEventWindowClose>(m_Steps)};
};

// First and last name are joined by one space, and a missing one leaves no stray space. The
// nickname counts only when both are empty, and the fixed text "$6346" only when all three are.
TEST_F(UserManagerTest, DisplayNameFromTheShell)
{
    struct Case
    {
        const char* first;
        const char* last;
        const char* nick;
        const char* expected;
    };
    const Case cases[] = {
        {"A", "B", "N", "A B"}, {"A", "", "N", "A"},   {"", "B", "N", "B"},
        {"", "", "N", "N"},     {"", "", "", "$6346"},
    };
    for (const Case& c : cases)
    {
        m_Shell->firstName = c.first;
        m_Shell->lastName = c.last;
        m_Shell->nickName = c.nick;
        EXPECT_EQ(Manager().GetShellUserName(), c.expected) << c.first << "|" << c.last << "|" << c.nick;
    }
    m_Shell->firstName = "Ana";
    int statuses = 0;
    // The statuses are summed so that the number of signals is checked too: one signal of 2 gives
    // 2, a repeated one would give 4.
    Manager().LoginStatusSignal().Connect(this, [&](game::UserLoginStatus status) { statuses += status; });
    Manager().Login();
    EXPECT_EQ(Manager().GetUserName(), "Ana");
    EXPECT_EQ(Manager().GetLoginStatus(), 2);
    EXPECT_EQ(statuses, 2);
    // The first name is still "Ana" here. An unavailable shell yields an empty name, not the
    // "$6346" used for a shell without names.
    m_Shell->available = false;
    EXPECT_EQ(Manager().GetShellUserName(), "");
}

TEST_F(UserManagerTest, ShellUserIdIsUnsignedAndCached)
{
    // Above the signed 32-bit maximum of 2147483647; formatted as a signed number it would read
    // -294967296.
    m_Shell->userId = 4000000000u;
    EXPECT_EQ(Manager().GetShellUserId(), "4000000000");
    // The shell's id changes after the first read, yet the manager keeps returning the one it read
    // first.
    m_Shell->userId = 1;
    EXPECT_EQ(Manager().GetShellUserId(), "4000000000");
    EXPECT_EQ(Manager().GetShellAvatarUrl(), m_Shell->avatarUrl);
    EXPECT_EQ(m_Shell->avatarSizes, std::vector<std::string>{"180x180"});
}

TEST_F(UserManagerTest, NoShellClosesAndSendsNothing)
{
    m_Shell->available = false;
    int quits = 0;
    Manager().Hooks().closeAndQuit = [&] { ++quits; };
    Manager().SetIdRequested(true);
    Manager().Update(16);
    // The second Update must not quit again, although the id request is still standing.
    Manager().Update(16);
    EXPECT_EQ(quits, 1);
    // The flag is lowered when a request goes out. Without a shell nothing is sent, so it stays
    // up.
    EXPECT_TRUE(Manager().IsIdRequested());
    EXPECT_EQ(Manager().Client().PendingCount(), 0u);
    EXPECT_EQ(Manager().GetShellAvatarUrl(), "");
}

TEST_F(UserManagerTest, GuidRunsTheStepsInOrder)
{
    m_Shell->firstName = "Ana";
    Manager().Login();
    // Login alone fetches no guid; that takes the id flag and an Update.
    EXPECT_EQ(Manager().GetGuid(), "");
    Manager().SetIdRequested(true);
    Manager().Update(16);
    EXPECT_FALSE(Manager().IsIdRequested());
    RunUntilAnswered(1);
    EXPECT_EQ(Manager().GetGuid(), "guid-1");
    EXPECT_EQ(m_UserInfo.m_GameId.Get(), "guid-1");
    // The window close arrives through the service and the other steps through hooks. The guid is
    // passed on first, before anything that may depend on it.
    EXPECT_EQ(m_Steps, (std::vector<std::string>{"sync guid-1", "close event window", "new login", "persons",
                                                 "alliance", "friends", "sales"}));
    EXPECT_TRUE(game::CPushStreamClient::Instance().IsPollDue());
    // The second exchange is update-user, which goes out as a result of the first reply and
    // carries the name taken from the shell.
    RunUntilAnswered(2);
    EXPECT_EQ(Actions(), (std::vector<std::string>{"get-user-id", "update-user"}));
    EXPECT_EQ(m_Names, std::vector<std::string>{"Ana"});

    // The same guid again: no window to close, no new login; the rest repeats.
    m_Steps.clear();
    Manager().SetIdRequested(true);
    Manager().Update(16);
    RunUntilAnswered(3);
    EXPECT_EQ(m_Steps, (std::vector<std::string>{"sync guid-1", "persons", "alliance", "friends", "sales"}));
}

TEST_F(UserManagerTest, StoredGameIdSkipsOnlyTheNewLogin)
{
    // Separates two conditions. The manager holds no guid yet, so the reply is new to it and the
    // window closes; the stored game id already equals the reply, so there is no new login.
    m_UserInfo.m_GameId.Set("guid-1");
    Manager().SetIdRequested(true);
    Manager().Update(16);
    RunUntilAnswered(1);
    EXPECT_EQ(m_Steps, (std::vector<std::string>{"sync guid-1", "close event window", "persons", "alliance",
                                                 "friends", "sales"}));
}

TEST_F(UserManagerTest, UnusableGuidIsAskedAgainWithBackOff)
{
    // An empty string, a number and a null: each arrives in a successful reply, but none is a
    // usable guid.
    for (const char* guid : {R"("")", "17", "null"})
    {
        SCOPED_TRACE(guid);
        // A fresh manager for each case, so that the back-off starts again at its first wait
        // instead of carrying on from the previous case.
        game::CUserManager::DestroyInstance();
        Manager().SetShellUserInfo(m_Shell);
        Manager().BindUserInfo(&m_UserInfo);
        m_GuidJson = guid;
        m_Server.ClearRequests();
        Manager().SetIdRequested(true);
        Manager().Update(16);
        RunUntilAnswered(1);
        // The first wait is 5000 ms and its end is inclusive: 4999 sends nothing, one more
        // millisecond sends the retry. The second wait is checked the same way at 9999 + 1.
        Manager().Update(4999);
        EXPECT_EQ(m_Server.Requests().size(), 1u);
        Manager().Update(1);
        RunUntilAnswered(2);
        // The second wait is twice as long.
        Manager().Update(9999);
        EXPECT_EQ(m_Server.Requests().size(), 2u);
        Manager().Update(1);
        RunUntilAnswered(3);
        EXPECT_EQ(Manager().GetGuid(), "");
    }
    // A failed transfer backs off the same way.
    game::CUserManager::DestroyInstance();
    // No handler is registered for this path, so the transfer itself fails instead of bringing a
    // reply with a bad guid.
    m_Settings.Set("entry_url", m_Server.Url("/missing"));
    Manager().SetShellUserInfo(m_Shell);
    m_Server.ClearRequests();
    Manager().SetIdRequested(true);
    Manager().Update(16);
    RunUntilAnswered(1);
    Manager().Update(4999);
    EXPECT_EQ(m_Server.Requests().size(), 1u);
    Manager().Update(1);
    EXPECT_EQ(Manager().Client().PendingCount(), 1u);
    // The save manager's reload clears the flag and the waiting retry.
    RunUntilAnswered(2);
    Manager().SetIdRequested(false);
    // Far beyond the 10000 ms of the second wait, so a retry that was still scheduled would have
    // been sent.
    Manager().Update(300000);
    EXPECT_EQ(Manager().Client().PendingCount(), 0u);
}

// A server that takes "get-user-id" and never answers: the request fails at its time-out and the
// retry after the usual wait gets the guid, and what follows the guid goes out.
TEST_F(UserManagerTest, AnUnansweredRequestFailsAtItsTimeOutAndTheRetryGetsTheGuid)
{
    m_Settings.Set("request_timeout", "1");
    {
        // The handler counts this value down under the same lock.
        std::lock_guard lock(m_Mutex);
        m_WithheldIds = 1;
    }
    Manager().SetIdRequested(true);
    Manager().Update(16);
    // The exchange ends only when the client hangs up.
    ASSERT_TRUE(m_Server.WaitForAnswered(1, 20000));
    ASSERT_TRUE(testing_support::PollUntil(Manager().Client(),
                                           [&] { return Manager().Client().PendingCount() == 0; }));
    // Status 0 marks an exchange that ended without any reply being sent.
    EXPECT_EQ(m_Server.Requests()[0].status, 0);
    EXPECT_EQ(Manager().GetGuid(), "");
    // Only the client was polled while the request timed out, so none of that real time counts
    // towards the 5000 ms wait.
    Manager().Update(4999);
    EXPECT_EQ(m_Server.RequestCount(), 1u);
    Manager().Update(1);
    RunUntilAnswered(2);
    EXPECT_EQ(Manager().GetGuid(), "guid-1");
    EXPECT_EQ(m_UserInfo.m_GameId.Get(), "guid-1");
    RunUntilAnswered(3);
    // The withheld request is listed as well, because the handler records the action before it
    // decides to stay silent.
    EXPECT_EQ(Actions(), (std::vector<std::string>{"get-user-id", "get-user-id", "update-user"}));
    EXPECT_EQ(m_Steps, (std::vector<std::string>{"sync guid-1", "close event window", "new login", "persons",
                                                 "alliance", "friends", "sales"}));
}

TEST_F(UserManagerTest, GuidOfTheStandInServer)
{
    testing_support::TempDir data;
    // The script ties user id 7 to this guid, so the expected value also depends on the fake shell
    // reporting that id.
    data.Write("game/game.json", R"({"users": {"7": "scripted-guid"}})");
    outside::ServerConfig config;
    config.dataFolder = data.Path();
    outside::StandInServer standIn(config);
    game::CUserManager::DestroyInstance();
    m_Settings.Set("entry_url", standIn.Url("/entry.php"));
    Manager().SetShellUserInfo(m_Shell);
    Manager().BindUserInfo(&m_UserInfo);
    Manager().SetIdRequested(true);
    Manager().Update(16);
    ASSERT_TRUE(testing_support::PollUntil(Manager().Client(), [&] { return !Manager().GetGuid().empty(); }));
    EXPECT_EQ(m_UserInfo.m_GameId.Get(), "scripted-guid");
    // The guid sets off further requests. The local server is destroyed at the end of this test,
    // before TearDown drops the manager, so they are cancelled while it still exists.
    Manager().Client().CancelAll();
}

// The start-up chain reaches the login, the id request and the push kick through IOnlineStartup.
TEST_F(UserManagerTest, StartupChainReachesTheManager)
{
    const auto startup = game::CreateIdentityOnlineStartup(nullptr);
    std::vector<int> heard;
    startup->ConnectLoginListener(this, [&](int status) { heard.push_back(status); });
    EXPECT_TRUE(startup->HasUserManager());
    startup->AnnounceLogin();
    // The listener is removed by the same key it was connected with. Two announcements with the
    // removal between them must leave one heard status, 2.
    startup->RemoveLoginListener(this);
    startup->AnnounceLogin();
    EXPECT_EQ(heard, std::vector<int>{2});
    startup->RequestPlayerId();
    EXPECT_TRUE(Manager().IsIdRequested());
    // Asked before anything touches the push client: the query must not create the instance it
    // asks about.
    EXPECT_FALSE(startup->HasPushClient());
    startup->FetchPushNow();
    EXPECT_TRUE(game::CPushStreamClient::Instance().IsPollDue());
    EXPECT_FALSE(startup->FinishVisitDrops()); // handed to the inert rest
}

} // namespace
