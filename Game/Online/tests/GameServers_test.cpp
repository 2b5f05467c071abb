// The game's actions against the stand-in game servers, through the game's own client: every action of
// the table answers with the members the table names; messages, scores and guids behave as the
// clients expect; a wrong signature is refused.

#include "Game/Online/CFileDownloader.h"
#include "Game/Online/CVersionChecker.h"
#include "Game/Online/GameServerActions.h"
#include "Game/Online/ServerSettings.h"
#include "OnlineFixture.h"
#include "os/file.h"
#include "outside/server/StandInServer.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::PollUntil;

// The tests lean on these values: every list that is read by index has an entry, two random users
// leave exactly one when the other is excluded, and "*" stands for houses that are not listed.
const char* const kScripted = R"({
  "users": {"7": "scripted-guid"},
  "friends": [{"guid": "f1", "name": "Fay", "avatar": "a.png", "visit": 0, "actions": 2}],
  "fake": [{"guid": "fake1", "name": "Bot"}],
  "random_users": [{"guid": "r1", "avatar": "r1.png", "name": "Rae"}, {"guid": "r2", "avatar": "", "name": "Ro"}],
  "location_rewards": {"house1": [{"Resource": {"id": "gold", "amount": 5}}], "*": []},
  "sales": [{"id": "sale1", "scheduleId": "s1", "duration": 3600, "cooldown": 600, "filters": {}}]
})";

class GameServersTest : public online_test::OnlineTest
{
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // The data files are in place before the server is constructed over their folder.
        m_Data.Write("game/game.json", kScripted);
        m_Data.Write("game/version.txt", "1.5.0");
        m_Data.Write("game/res/sales.xml", "<sales/>");
        outside::ServerConfig config;
        config.dataFolder = m_Data.Path();
        m_StandIn = std::make_unique<outside::StandInServer>(config);
        // Two addresses are in use: server_url for the version file and the resources, and the
        // client's /entry.php for the actions.
        m_Settings.Set("server_url", m_StandIn->Url(""));
        m_Client = std::make_unique<game::CHttpClient>(m_StandIn->Url("/entry.php"), "");
    }
    void TearDown() override
    {
        // The client goes first, so it never outlives the server it is connected to.
        m_Client.reset();
        m_StandIn.reset();
        OnlineTest::TearDown();
    }

    // Sends appid, action and the pairs; the unwrapped reply (null when it failed) and the status.
    Json::Value Call(const std::string& action,
                     const std::vector<std::pair<std::string, std::string>>& params,
                     int* httpStatus = nullptr)
    {
        auto request = Request(*m_Client, {{"appid", "fenrik"}, {"action", action}});
        for (const auto& [key, value] : params)
            request->SetParam(key, value);
        Json::Value result;
        bool delivered = false;
        request->m_Completed.Connect(
            [&](const game::CHttpResponse* response)
            {
                // Copied into a local, because the value is returned after the callback has ended.
                result = response->GetResponseJson();
                if (httpStatus != nullptr)
                    *httpStatus = response->GetStatus();
                delivered = true;
            });
        m_Client->Send(request, action);
        // An EXPECT because GoogleTest's ASSERT macros only work in functions that return void. On
        // a time-out the caller gets the null value that also stands for a failed call.
        EXPECT_TRUE(PollUntil(*m_Client, [&] { return delivered; })) << action;
        return result;
    }

    // Whether the member path of the action table is in the reply.
    static bool HasPath(const Json::Value& reply, std::string_view path)
    {
        // Takes the path one segment at a time. For "data.guid" it looks up "data" and recurses
        // with "guid"; a segment ending in "[]", as in "messages[].id", requires the rest of the
        // path in each element.
        const size_t dot = path.find('.');
        const std::string head(path.substr(0, dot));
        if (head.size() > 2 && head.compare(head.size() - 2, 2, "[]") == 0)
        {
            const Json::Value& array = reply[head.substr(0, head.size() - 2)];
            // An empty array fails, since it would prove nothing about the members of its
            // elements.
            if (!array.isArray() || array.empty())
                return false;
            // The rest of the path is taken from behind the dot, so an array segment has to be
            // followed by a member name.
            for (const Json::Value& element : array)
                if (!HasPath(element, path.substr(dot + 1)))
                    return false;
            return true;
        }
        if (!reply.isObject() || !reply.isMember(head))
            return false;
        // Without a dot this was the last segment, and being present is enough: the value is not
        // looked at.
        return dot == std::string_view::npos || HasPath(reply[head], path.substr(dot + 1));
    }

    testing_support::TempDir m_Data;
    std::unique_ptr<outside::StandInServer> m_StandIn;
    std::unique_ptr<game::CHttpClient> m_Client;
};

TEST_F(GameServersTest, EveryActionAnswersTheMembersTheTableNames)
{
    // All rows run against one server in table order, so what an earlier action stored is there
    // for the later ones.
    for (const game::GameServerAction& row : game::kGameServerActions)
    {
        std::vector<std::pair<std::string, std::string>> params{{std::string(row.player), "player1"}};
        // Empty keys are unused places in a row. Score and limit get a number; everything else
        // gets "house1", which is also the house with a scripted reward.
        for (std::string_view key : row.params)
            if (!key.empty())
                params.emplace_back(std::string(key), key == "score" || key == "limit" ? "10" : "house1");
        const Json::Value reply = Call(std::string(row.action), params);
        // A null reply ends the whole test, as there are no members left to check in it.
        ASSERT_FALSE(reply.isNull()) << row.action << " (" << row.sender << ")";
        for (std::string_view member : row.reply)
        {
            if (member.empty())
                continue;
            EXPECT_TRUE(HasPath(reply, member))
                << row.action << ": " << member << " in " << reply.toStyledString();
        }
    }
}

TEST_F(GameServersTest, GuidsAreStableAndScriptedOnesWin)
{
    const std::string first = Call("get-user-id", {{"adid", "42"}})["data"]["guid"].asString();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Call("get-user-id", {{"adid", "42"}})["data"]["guid"].asString(), first);
    // Another adid must give another guid. Together with the repeated call for 42 this shows that
    // the guid depends on the id and not on the request.
    EXPECT_NE(Call("get-user-id", {{"adid", "43"}})["data"]["guid"].asString(), first);
    EXPECT_EQ(Call("get-user-id", {{"adid", "7"}})["data"]["guid"].asString(), "scripted-guid");
}

TEST_F(GameServersTest, MessagesWaitUntilMarkedReceived)
{
    EXPECT_TRUE(
        Call("create-message", {{"uid", "bob"}, {"message", "gift"}, {"additional", "[\"x\"]"}}).isObject());
    Call("create-message", {{"uid", "bob"}, {"message", "hello"}});
    const Json::Value fetched = Call("get-messages", {{"uid", "bob"}});
    ASSERT_EQ(fetched["messages"].size(), 2u);
    EXPECT_EQ(fetched["messages"][0]["message"].asString(), "gift");
    // The "additional" parameter is sent as JSON text and comes back as a parsed array.
    EXPECT_EQ(fetched["messages"][0]["additional"][0].asString(), "x");
    EXPECT_TRUE(fetched["messages"][1]["timestamp"].isString());
    // The ids are compared as strings, in the order in which the messages were created.
    EXPECT_LT(fetched["messages"][0]["id"].asString(), fetched["messages"][1]["id"].asString());
    // The two timestamps differ in type: a string within each message, an integer for the whole
    // reply.
    EXPECT_TRUE(fetched["timestamp"].isIntegral());
    EXPECT_EQ(Call("get-messages", {{"uid", "alice"}})["messages"].size(), 0u);
    EXPECT_EQ(Call("mark-messages-received", {{"uid", "bob"}})["message"].asString(), "OK");
    EXPECT_EQ(Call("get-messages", {{"uid", "bob"}})["messages"].size(), 0u);
}


// The store outlives the server: each player's file, and new players start with the new-player file.
TEST_F(GameServersTest, MessagesAreKeptOnDiskAndNewPlayersStartWithTheNewPlayerOnes)
{
    // Written while the server is already running, so it has to be read when a player is first
    // needed. The bare 3 is the element that must be dropped.
    m_Data.Write("game/messages/new_player.json", R"([{"id": "40", "message": "gift", "additional": {}}, 3])");
    // A player with a file of their own, even an empty list, is not new and gets no starting
    // messages.
    m_Data.Write("game/messages/known.json", "[]");
    Call("create-message", {{"uid", "carl"}, {"message", "hello"}});
    // The first list for this player joins both sources: 40 comes from the new-player file, and
    // "hello" takes the next id, 41.
    const Json::Value carl = Call("get-messages", {{"uid", "carl"}})["messages"];
    ASSERT_EQ(carl.size(), 2u);
    EXPECT_EQ(carl[0]["id"].asString(), "40");
    // Ids rise above the stored ones; the element that is no message is dropped.
    EXPECT_EQ(carl[1]["id"].asString(), "41");
    EXPECT_EQ(Call("get-messages", {{"uid", "known"}})["messages"].size(), 0u);

    // A new server over the same folder still has them until they are marked received.
    m_Client.reset();
    outside::ServerConfig config;
    config.dataFolder = m_Data.Path();
    // The new server is built before the assignment destroys the old one, so the client has to be
    // made again for the new address.
    m_StandIn = std::make_unique<outside::StandInServer>(config);
    m_Client = std::make_unique<game::CHttpClient>(m_StandIn->Url("/entry.php"), "");
    EXPECT_EQ(Call("get-messages", {{"uid", "carl"}})["messages"].size(), 2u);
    EXPECT_EQ(Call("mark-messages-received", {{"uid", "carl"}})["message"].asString(), "OK");
    std::string stored;
    // Reads the file itself, so the removal is proven on disk and not just in the server's memory.
    ASSERT_TRUE(os::ReadWholeFile(m_Data / "game/messages/carl.json", stored));
    EXPECT_EQ(stored.find("hello"), std::string::npos) << stored;
    EXPECT_EQ(Call("get-messages", {{"uid", "carl"}})["messages"].size(), 0u);
}
TEST_F(GameServersTest, ScoresKeepTheBestAndRankThePlayers)
{
    const std::vector<std::pair<std::string, std::string>> board{{"event_id", "adventure"}, {"hog_id", "h1"}};
    auto post = [&](const std::string& uid, const std::string& score)
    {
        auto params = board;
        // The lambda works on a copy of the board's parameters, so each post adds its own uid and
        // score and leaves the shared list as it was.
        params.insert(params.begin(), {"uid", uid});
        params.emplace_back("score", score);
        return Call("update-user-score", params);
    };
    Call("update-user", {{"guid", "ann"}, {"name", "Ann"}, {"photo", "ann.png"}});
    Json::Value r = post("ann", "50");
    // A first post has no earlier score, and the server then reports the new one as the old one
    // too.
    EXPECT_EQ(r["old_score"].asInt(), 50);
    EXPECT_EQ(r["cur_score"].asInt(), 50);
    r = post("ann", "30");
    EXPECT_EQ(r["old_score"].asInt(), 50);
    // The lower 30 does not replace the best score of 50, while the 80 below does and still
    // reports 50 as the old one.
    EXPECT_EQ(r["cur_score"].asInt(), 50);
    r = post("ann", "80");
    EXPECT_EQ(r["old_score"].asInt(), 50);
    EXPECT_EQ(r["cur_score"].asInt(), 80);
    post("ben", "90");
    auto params = board;
    params.emplace_back("limit", "10");
    const Json::Value users = Call("get-leaderboard", params)["users"];
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]["guid"].asString(), "ben");
    // Name and avatar come from the update-user call above: its guid matches the uid of the posts,
    // and its photo is returned as the avatar.
    EXPECT_EQ(users[1]["name"].asString(), "Ann");
    EXPECT_EQ(users[1]["avatar"].asString(), "ann.png");
    // Positions count from 1, so the entry at index 1 is in position 2.
    EXPECT_EQ(users[1]["position"].asInt(), 2);
}

TEST_F(GameServersTest, VisitsFriendsAndSalesComeFromTheScript)
{
    EXPECT_EQ(Call("get-friends-actions", {{"guid", "p"}})["friends"][0]["name"].asString(), "Fay");
    // With r1 excluded only r2 is left, which makes the random choice predictable.
    EXPECT_EQ(Call("get-random-user", {{"guid", "p"}, {"exclude", "r1"}})["data"]["guid"].asString(), "r2");
    EXPECT_EQ(Call("location-click", {{"guid", "p"},
                                      {"fguid", "f1"},
                                      {"house", "house1"}})["data"]["rewards"][0]["Resource"]["amount"]
                  .asInt(),
              5);
    // "other" has no entry of its own and falls to "*". Its rewards must still be an array, even
    // though it is empty.
    EXPECT_TRUE(
        Call("location-click", {{"guid", "p"}, {"fguid", "f1"}, {"house", "other"}})["data"]["rewards"]
            .isArray());
    EXPECT_EQ(Call("get-sales", {{"guid", "p"}})["data"][0]["scheduleId"].asString(), "s1");
}

TEST_F(GameServersTest, AWrongHashOrAMissingParameterGetsANonZeroStatus)
{
    int status = 0;
    // The client signs with this setting at the time of each call, so the next request carries a
    // hash the server does not accept.
    m_Settings.Set("request_salt", "000000000000");
    EXPECT_TRUE(Call("get-user-id", {{"adid", "42"}}, &status).isNull());
    EXPECT_EQ(status, 403);
    // Restored first, since a wrong hash would be answered with 403 and hide the 400 for the
    // missing parameter.
    m_Settings.Set("request_salt", online_test::kSalt);
    EXPECT_TRUE(Call("get-user-id", {}, &status).isNull());
    EXPECT_EQ(status, 400);
    EXPECT_TRUE(Call("no-such-action", {}, &status).isNull());
    // The server's own log holds no signature.
    const std::string log = m_Data.Read("requests.log");
    // The refused request must be in the log, which shows that the search for "hash" below is not
    // made on an empty text.
    EXPECT_NE(log.find("GET /entry.php 403"), std::string::npos) << log;
    EXPECT_EQ(log.find("hash"), std::string::npos);
}

TEST_F(GameServersTest, VersionFileAndResourcesAreServedSigned)
{
    // The resource address is derived from server_url, and the file comes from the game/res folder
    // filled in SetUp.
    game::CFileDownloader downloader(game::GetResourceUrl() + "/sales.xml", m_Dir / "sales.xml");
    bool done = false;
    downloader.Download([&] { done = true; });
    ASSERT_TRUE(PollUntil(downloader, [&] { return done; }));
    EXPECT_EQ(m_Dir.Read("sales.xml"), "<sales/>");

    // Local 1.4 against the served 1.5.0, so the check has to end with the message.
    game::CVersionChecker checker(
        ob::fs::CPath::FromUtf8(m_Dir.Write("version.xml", "<?xml?><version id='1.4'/>")).m_Path);
    checker.StartCheck();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do
    {
        // One reported millisecond per sleep of about the same length keeps the checker's time
        // close to real time, which leaves the server its full answer time.
        checker.Tick(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (checker.GetState() != game::CVersionChecker::kIdle &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(m_Boxes->texts, std::vector<std::string>{"$6385"});
}

} // namespace
