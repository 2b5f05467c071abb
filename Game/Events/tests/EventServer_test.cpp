// The game's event and time clients against the stand-in server: every action answers in the form
// the game reads, the event's window, signatures, and runs that survive a restart.

#include "EventsNetFixture.h"

#include "Game/Events/CEventClient.h"
#include "Game/Events/CTimeClient.h"
#include "Game/Events/EventServerActions.h"
#include "Game/Events/StandardEventData.h"
#include "os/file.h"
#include "outside/server/StandInServer.h"

#include <atomic>
#include <filesystem>

namespace events_test
{
namespace
{

using game::EventRequestPtr;

// Runs the event client against a local server and checks the answers of each action along with
// the rules behind them. The fixture writes this description and an event window into a temporary
// folder, starts the server on it and points the client at the server. Wait turns the asynchronous
// request signals into a plain Reply, so a test reads as a sequence of calls. Time is set by hand
// through m_Now, and the player's run is kept in files under the same folder, which is why some
// tests delete those files or restart the server between steps.
const char kDescription[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest">
  <event_artefacts><a id="acorn" value="2"/></event_artefacts>
  <hogs>
    <hog id="barn"><rewards><Resource type="eventfire" value="15"/></rewards></hog>
    <hog id="mill"/>
  </hogs>
  <hog_artefacts><h id="barn"><a id="acorn"/></h></hog_artefacts>
  <hog_requirements><Resource type="energy" value="5"/></hog_requirements>
  <checkpoints><c id="100"><Resource type="eventfire" value="7"/></c></checkpoints>
  <rewards><r start="1" end="2"><Resource type="gold" value="50"/><Artefact type="silver_coin" value="1"/></r></rewards>
  <hog_fires><f from="0"/></hog_fires>
  <entities>
    <entity id="scarecrow">
      <Level id="1" reward="40"><requirements><Resource id="eventfire" value="30"/></requirements></Level>
      <Level id="2" reward="60"><requirements><Evtefact id="acorn" value="2"/></requirements></Level>
    </entity>
    <entity id="well"><Level id="1" reward="10"/></entity>
  </entities>
</standard_event>
)";

// The test clock starts at 150000, in the middle of this window. The rivals' scores bracket the
// early results: 40 from one destroyed entity already passes 30 but stays far behind 900.
const char kEventWindow[] = R"({"id": "harvest", "start": 100000, "end": 200000,
  "rivals": [{"guid": "r1", "name": "Ada", "avatar": "ada.png", "score": 900},
             {"guid": "r2", "name": "Bram", "avatar": "", "score": 30}]})";

// Every test gets its own folder, server and client, so runs and scores do not leak from one test
// to another.
class EventServer : public EventsNetTest
{
protected:
    // The event's files are in place before the server starts on the folder.
    void SetUp() override
    {
        EventsNetTest::SetUp();
        m_Data.Write("events/s1/event.json", kEventWindow);
        m_Data.Write("events/s1/harvest_standard_event.xml", kDescription);
        StartServer();
    }
    // The client goes before the server it talks to, and both go before the base fixture is torn
    // down.
    void TearDown() override
    {
        m_Client.reset();
        m_StandIn.reset();
        EventsNetTest::TearDown();
    }
    // Also serves as a restart within a test: the old client and server are dropped first, and the
    // new pair gets the same folder. Whatever survives must therefore come from the files.
    void StartServer()
    {
        m_Client.reset();
        m_StandIn.reset();
        outside::ServerConfig config;
        config.dataFolder = m_Data.Path();
        // The lambda reads m_Now through this, so the server must not outlive the fixture.
        // Changing m_Now moves the server's time without a restart.
        config.clock = [this] { return m_Now.load(); };
        m_StandIn = std::make_unique<outside::StandInServer>(config);
        // Built after the server, because the address comes from it.
        m_Client = std::make_unique<game::CEventClient>(m_StandIn->Url("/entry.php"), &m_Clock);
    }

    struct Reply
    {
        bool ok = false;
        // Starts at a value that no test expects, so a request that got no answer cannot pass for
        // status 0.
        int status = -2;
        Json::Value response;
    };
    // Connects both outcomes, then polls the client until one of them has fired. ok tells which
    // signal came, status what the server decided; the two are independent, as an early finish
    // arrives with ok true and status 1003. Without an answer the check fails, naming the action,
    // and the default Reply is returned.
    Reply Wait(const EventRequestPtr& request)
    {
        Reply reply;
        bool done = false;
        request->Succeeded.Connect(
            [&](int status, const netlib::converters::JsonObject& response)
            {
                reply = {true, status, response.GetJsonValue()};
                done = true;
            });
        request->Failed.Connect(
            [&](int status, const netlib::converters::JsonObject& response)
            {
                reply = {false, status, response.GetJsonValue()};
                done = true;
            });
        EXPECT_TRUE(PollUntil(*m_Client, [&] { return done; })) << request->GetAction();
        return reply;
    }

    // Walks a dotted path one member at a time: "data.score" looks for "data", then calls itself
    // with "score". It tests for presence, not for a value, and a step through something that is
    // not an object gives false instead of a JSON error.
    static bool HasPath(const Json::Value& value, std::string_view path)
    {
        const size_t dot = path.find('.');
        // Without a dot, find gives npos and substr takes the whole path, which makes this the
        // last step.
        const std::string head(path.substr(0, dot));
        if (!value.isObject() || !value.isMember(head))
            return false;
        return dot == std::string_view::npos || HasPath(value[head], path.substr(dot + 1));
    }
    // Compares a reply with the action's row in the game's own table, so the server and the table
    // cannot drift apart unnoticed. It returns void because ASSERT_NE leaves the function with a
    // plain return.
    static void ExpectTableForm(const Reply& reply, const std::string& action)
    {
        EXPECT_TRUE(reply.ok) << action;
        EXPECT_EQ(reply.status, 0) << action << ": " << reply.response.toStyledString();
        const game::EventServerAction* row = game::FindEventServerAction(action);
        ASSERT_NE(row, nullptr) << action;
        for (std::string_view member : row->reply)
        {
            // Empty entries in the row name no member and are passed over.
            if (!member.empty())
            {
                EXPECT_TRUE(HasPath(reply.response, member))
                    << action << ": " << member << " in " << reply.response.toStyledString();
            }
        }
    }

    testing_support::TempDir m_Data;
    // Atomic, so that a test can move the time while the server reads it from another thread.
    std::atomic<int64_t> m_Now{150000};
    // Declared before the client, so that even without TearDown the client would be destroyed
    // first.
    std::unique_ptr<outside::StandInServer> m_StandIn;
    std::unique_ptr<game::CEventClient> m_Client;
};

TEST_F(EventServer, EveryActionAnswersInTheTableForm)
{
    // A set, so repeated actions count once. The last check of this test compares its size with
    // the table, which makes a newly added action fail until it is called here.
    std::set<std::string> answered;
    // Waits for the request, checks its form, records the action and passes the response on for
    // closer checks.
    auto check = [&](const EventRequestPtr& request)
    {
        const std::string action = request->GetAction();
        const Reply reply = Wait(request);
        ExpectTableForm(reply, action);
        answered.insert(action);
        return reply.response;
    };

    const Json::Value start = check(m_Client->StartEvent("s1", false));
    const Json::Value& data = start["data"];
    // The description has just two scenes and two entities, yet four slots are filled for each, so
    // slots and ids are different things: requests name the slot ("1"), not the scene ("barn").
    EXPECT_EQ(data["hogs"].size(), 4u);
    EXPECT_EQ(data["entities"].size(), 4u);
    EXPECT_EQ(data["resources"]["eventfire"].asInt(), 100);
    EXPECT_EQ(data["resources"]["energy"].asInt(), 10);
    EXPECT_EQ(data["resourceHouses"]["energy"]["max_value"].asInt(), 10);
    EXPECT_EQ(data["resourceHouses"]["energy"]["warehouse"].asInt(), 10)
        << "a new run may collect once it played";
    EXPECT_TRUE(data["resourceHouses"]["energy"].isMember("time_end"));
    EXPECT_EQ(data["hogs"]["1"]["id"].asString(), "barn");
    EXPECT_EQ(data["hogs"]["1"]["slot"].asInt(), 0);
    EXPECT_EQ(data["entities"]["1"]["id"].asString(), "scarecrow");

    // A round: paid from energy, then its "unique" text brings the rewards and the scene's drops.
    const Json::Value hog = check(m_Client->StartHog("s1", "1", 0));
    // This text ties the finish to its start and has to be sent back unchanged; a made-up one is
    // refused, as RefusalsAndWrongSlots shows.
    const std::string unique = hog["data"]["unique"].asString();
    EXPECT_FALSE(unique.empty());
    // A new run's 10 less the 5 that hog_requirements asks for.
    EXPECT_EQ(hog["data"]["resources"]["energy"].asInt(), 5);
    const Json::Value finished = check(m_Client->FinishHog("s1", "1", 120, unique));
    EXPECT_EQ(finished["data"]["rewards"]["resources"]["eventfire"].asInt(), 15);
    EXPECT_EQ(finished["data"]["rewards"]["artifacts"]["acorn"].asInt(), 2);
    // The round's 120 points also cross the checkpoint at 100, whose 7 event fire shows up in the
    // next reply's total.
    EXPECT_EQ(finished["data"]["score"].asInt(), 120);
    EXPECT_FALSE(finished["data"]["hogs"].isMember("1")) << "the played slot takes the next scene";

    // The entity's first level takes 30 event fire and gives 40 score.
    const Json::Value destroyed = check(m_Client->DestroyEntity("s1", "1"));
    // Start 100, round reward 15, checkpoint 7, less the level's price of 30: 92.
    EXPECT_EQ(destroyed["data"]["resources"]["eventfire"].asInt(), 100 + 15 + 7 - 30)
        << "the 100 stage gave 7";
    // 120 from the round plus the level's 40.
    EXPECT_EQ(destroyed["data"]["score"].asInt(), 160);
    EXPECT_EQ(destroyed["data"]["entities"]["1"]["level"].asInt(), 2);

    // Level 2 asks for acorns and gives 60, which takes the score from 160 to 220.
    check(m_Client->DestroyEntityCheat("s1", "1"));
    // The house makes one unit in 60 seconds, so 120 seconds give 2, and 5 + 2 = 7.
    m_Now += 120;
    const Json::Value click = check(m_Client->EnergyClick("s1"));
    EXPECT_EQ(click["data"]["resources"]["energy"].asInt(), 7) << "two minutes of the house";
    // A full house gives what fits under the warehouse and keeps the rest.
    m_Now += 3600;
    const Json::Value full = check(m_Client->EnergyClick("s1"));
    EXPECT_EQ(full["data"]["resources"]["energy"].asInt(), 10);
    EXPECT_EQ(full["data"]["timeEnd"].asInt64(), m_Now + 3 * 60) << "7 of the house's 10 stay";
    check(m_Client->AddEnergyCheat("s1"));
    EXPECT_EQ(check(m_Client->GetUserScore("s1"))["data"]["position"].asInt(), 2) << "behind Ada's 900";
    check(m_Client->SetTutorialStep("s1", "stage_2"));
    check(m_Client->SetHogsCheat("s1"));
    check(m_Client->SetEntitiesCheat("s1"));
    // Adds 10000 points, which lifts the player past Ada's 900. The leaderboard and the place in
    // the final result below rely on it.
    check(m_Client->AddScoreCheat("s1"));

    const Json::Value board = check(m_Client->GetLeaderboard("s1", "2"));
    // The limit of 2 cuts off Bram, who would be third.
    ASSERT_EQ(board["users"].size(), 2u);
    EXPECT_EQ(board["users"][0]["guid"].asString(), kGuid);
    EXPECT_EQ(board["users"][1]["name"].asString(), "Ada");
    // A rival's window entry has no gcid, fbid or pgid, yet the row must still carry these
    // members.
    for (const char* member : {"guid", "gcid", "fbid", "pgid", "name", "avatar", "score", "position"})
        EXPECT_TRUE(board["users"][1].isMember(member)) << member;
    // The player and both rivals.
    EXPECT_EQ(check(m_Client->GetLeaderboardWithoutGuid("s1"))["users"].size(), 3u);
    check(m_Client->GetLeaderboardOfNine("s1"));

    const Json::Value result = check(m_Client->FinishEventCheat("s1"));
    // Place 1 lies in the reward range 1 to 2, hence the 50 gold and the coin. The cheat finishes
    // while the window is still open.
    EXPECT_EQ(result["data"]["place"].asInt(), 1);
    EXPECT_EQ(result["data"]["rewards"]["resources"]["gold"].asInt(), 50);
    EXPECT_EQ(result["data"]["rewards"]["artifacts"]["silver_coin"].asInt(), 1)
        << "the player's own artefact";

    // The plain finish is accepted from the window's end time onwards.
    m_Now = 200000;
    check(m_Client->FinishEvent("s1"));
    EXPECT_EQ(answered.size(), std::size(game::kEventServerActions));
}

TEST_F(EventServer, TheWindowDecidesStartAndFinish)
{
    // One second before the start. Together with the checks below this pins both edges: starting
    // is possible at 100000 but no longer at 200000, while finishing is possible at exactly
    // 200000.
    m_Now = 99999;
    EXPECT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 1002) << "before the window";
    EXPECT_EQ(Wait(m_Client->StartEvent("nothing", false)).status, 1002) << "no such event";
    EXPECT_EQ(Wait(m_Client->FinishEvent("s1")).status, 1001) << "not started";
    m_Now = 100000;
    EXPECT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 0);
    const Reply early = Wait(m_Client->FinishEvent("s1"));
    // An early finish is a regular answer, not a failed request: it carries the time from which
    // finishing is allowed.
    EXPECT_TRUE(early.ok);
    EXPECT_EQ(early.status, 1003);
    EXPECT_EQ(early.response["timestamp"].asInt64(), 200000);
    m_Now = 200000;
    EXPECT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 1002) << "after the window";
    EXPECT_EQ(Wait(m_Client->FinishEvent("s1")).status, 0);

    // The time service answers the same clock.
    game::CTimeClient times(m_StandIn->Url("/entry.php"));
    // Zero marks "no answer yet", which works because the expected time is not zero.
    int32_t time = 0;
    times.RequestTime("event")->TimeReceived.Connect([&](int32_t t) { time = t; });
    ASSERT_TRUE(PollUntil(times, [&] { return time != 0; }));
    EXPECT_EQ(time, 200000);
}

TEST_F(EventServer, RefusalsAndWrongSlots)
{
    ASSERT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 0);
    // No round has been started in slot 1, so no unique text could match.
    EXPECT_EQ(Wait(m_Client->FinishHog("s1", "1", 10, "guess")).status, 1005) << "not started";
    EXPECT_EQ(Wait(m_Client->StartHog("s1", "99", 0)).status, 1005);
    // A new run's 10 energy pays two rounds of 5.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(Wait(m_Client->StartHog("s1", std::to_string(i + 1), 0)).status, 0);
    EXPECT_EQ(Wait(m_Client->StartHog("s1", "3", 0)).status, 1004) << "the energy is spent";
    EXPECT_EQ(Wait(m_Client->StartHog("s1", "1", 0)).status, 0) << "a paid slot costs nothing again";
    ASSERT_EQ(Wait(m_Client->SetHogsCheat("s1")).status, 0);
    // The status is 1004 and not the 1005 of an unknown slot, so slot 5 exists after the cheat and
    // the energy alone stops the round.
    EXPECT_EQ(Wait(m_Client->StartHog("s1", "5", 0)).status, 1004) << "the energy is spent";
    // Level 1 costs 30 of the initial 100 event fire. No round was finished, so there are no
    // acorns for level 2.
    EXPECT_EQ(Wait(m_Client->DestroyEntity("s1", "1")).status, 0);
    EXPECT_EQ(Wait(m_Client->DestroyEntity("s1", "1")).status, 1004) << "level 2 asks for acorns";

    // Another salt is refused: the game's request fails with the server's status.
    m_Settings.Set("request_salt", "0a1b2c3d4e5f");
    const Reply refused = Wait(m_Client->GetUserScore("s1"));
    // Unlike the game's own refusals above, this one arrives through the Failed signal.
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 401);
}

TEST_F(EventServer, ARunSurvivesARestart)
{
    ASSERT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 0);
    ASSERT_EQ(Wait(m_Client->AddScoreCheat("s1")).status, 0);
    ASSERT_EQ(Wait(m_Client->SetTutorialStep("s1", "stage_3a")).status, 0);
    StartServer();
    // Starting an event that already has a run resumes it; a fresh run would show score 0 and no
    // tutorial step.
    const Reply again = Wait(m_Client->StartEvent("s1", false));
    EXPECT_EQ(again.response["data"]["score"].asInt(), 10000);
    EXPECT_EQ(again.response["data"]["tutorialStep"].asString(), "stage_3a") << "the step reached goes back";
    // Reads the stored run directly. The file is named after the player's guid.
    const auto run = outside::ParseJson(m_Data.Read("events/s1/players/g-7f3a.json"));
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ((*run)["tutorial_step"].asString(), "stage_3a");
    EXPECT_EQ((*run)["guid"].asString(), kGuid);
}

// A window may set a new run's start: its tutorial step, its energy, what its house holds and its
// score.
TEST_F(EventServer, TheWindowSetsANewRunsStart)
{
    const struct
    {
        // Begins with a comma because the text is appended inside the window's JSON object, before
        // the closing brace.
        const char* extra;
        int energy;
        const char* step;
        int stored; // the house's energy at the start
        int score;
    } cases[] = {
        {"", 10, nullptr, 0, 0},
        {R"(, "tutorial_step": "stage_1b", "start_energy": 5, "start_house": 3, "start_score": 1460)", 5,
         "stage_1b", 3, 1460},
        {R"(, "start_energy": -4, "start_house": 99, "start_score": -7)", 0, nullptr, 10, 0},
    };
    // The last case goes out of range on purpose: energy -4 and score -7 become 0, and a house of
    // 99 is cut to its capacity of 10.
    for (const auto& c : cases)
    {
        // The server keeps running and must take up the rewritten window.
        m_Data.Write("events/s1/event.json",
                     std::string(R"({"id": "harvest", "start": 100000, "end": 200000)") + c.extra + "}");
        // Without this the previous case's run would be resumed, and the new start values would
        // not apply.
        std::filesystem::remove_all(m_Data.Path() + "/events/s1/players");
        const Reply start = Wait(m_Client->StartEvent("s1", false));
        ASSERT_EQ(start.status, 0) << c.extra;
        const Json::Value& data = start.response["data"];
        EXPECT_EQ(data["energy"].asInt(), c.energy) << c.extra;
        EXPECT_EQ(data["score"].asInt(), c.score) << c.extra;
        // A null step means that the member must be absent altogether, not merely empty.
        if (c.step != nullptr)
            EXPECT_EQ(data["tutorialStep"].asString(), c.step) << c.extra;
        else
            EXPECT_FALSE(data.isMember("tutorialStep")) << c.extra;
        // The house is full at its end time; each unit held brings it a tick nearer.
        const Json::Value& house = data["resourceHouses"]["energy"];
        // With 3 stored, 7 units are missing: 150000 + 7 * 60 = 150420. A full house gives the
        // current time itself, an empty one 600 seconds more.
        EXPECT_EQ(house["time_end"].asInt64(), m_Now + (10 - c.stored) * 60) << c.extra;
    }
}

// A destroy whose score passes one of the player's friends (the game servers' script) names the friend
// and both places; a rival he does not know, or a destroy that passes nobody, names none.
TEST_F(EventServer, ADestroyThatPassesAFriendReportsTheFriendOvertaken)
{
    ASSERT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 0);
    const Reply stranger = Wait(m_Client->DestroyEntity("s1", "1"));
    ASSERT_EQ(stranger.status, 0);
    EXPECT_EQ(stranger.response["data"]["score"].asInt(), 40) << "past Bram's 30";
    EXPECT_FALSE(stranger.response["data"].isMember("overtaken")) << "Bram is nobody's friend yet";

    // Drops the run, so that the score begins at 0 and the same destroy passes 30 a second time,
    // now with Bram listed as a friend.
    std::filesystem::remove_all(m_Data.Path() + "/events/s1/players");
    m_Data.Write("game/game.json", R"({"friends": [{"guid": "r2", "fbid": "fb_bram", "name": "B.",
                                                    "avatar": "$(ServerUrl)/avatars/r2.bmp"}],
                                       "fake": [{"guid": "r1", "name": "Ada"}]})");
    ASSERT_EQ(Wait(m_Client->StartEvent("s1", false)).status, 0);
    const Reply passed = Wait(m_Client->DestroyEntity("s1", "1"));
    ASSERT_EQ(passed.status, 0);
    const Json::Value& data = passed.response["data"];
    EXPECT_EQ(data["score"].asInt(), 40);
    // The position is checked here together with the friend's 3, his place after being passed.
    EXPECT_EQ(data["position"].asInt(), 2) << "behind Ada's 900";
    const Json::Value& overtaken = data["overtaken"];
    EXPECT_EQ(overtaken["guid"].asString(), "r2") << data.toStyledString();
    EXPECT_EQ(overtaken["score"].asInt(), 30);
    EXPECT_EQ(overtaken["position"].asInt(), 3);
    EXPECT_EQ(overtaken["fbid"].asString(), "fb_bram");
    // The script calls him "B."; the window's name takes precedence. His window avatar is empty,
    // so the picture comes from the script, with $(ServerUrl) replaced by the server's address.
    EXPECT_EQ(overtaken["name"].asString(), "Bram") << "the board's name";
    EXPECT_EQ(overtaken["avatar"].asString(), m_StandIn->Url("/avatars/r2.bmp")) << "the script's picture";

    // 40 to 100: Ada's 900 stays ahead.
    const Reply nobody = Wait(m_Client->DestroyEntityCheat("s1", "1"));
    ASSERT_EQ(nobody.status, 0);
    EXPECT_EQ(nobody.response["data"]["score"].asInt(), 100);
    EXPECT_FALSE(nobody.response["data"].isMember("overtaken"));
    EXPECT_FALSE(nobody.response["data"].isMember("position"));
}

TEST_F(EventServer, TheSampleEventLoadsAndIsServed)
{
    // The built content holds the sample twice: as the game's own properties and as the server's
    // data. Both are checked here.
    const std::string content = OB_BUILT_CONTENT_DIR;
    const game::StandardEventData sample =
        game::LoadStandardEventData(content + "/properties/events/harvest_moon_standard_event.xml");
    EXPECT_EQ(sample.m_Id, ob::ShortString("harvest_moon"));
    EXPECT_EQ(sample.m_Checkpoints.size(), 3u);
    EXPECT_EQ(sample.m_Entities.size(), 2u);
    ASSERT_NE(sample.FindHogArtefacts("hog_old_library"), nullptr);

    const std::string served = content + "/serverdata/events/harvest_moon_1/";
    std::string window, description;
    ASSERT_TRUE(os::ReadWholeFile(served + "event.json", window));
    ASSERT_TRUE(os::ReadWholeFile(served + "harvest_moon_standard_event.xml", description));
    // The server works on copies in the temporary folder, so the run it saves does not land in the
    // built content.
    m_Data.Write("events/harvest_moon_1/event.json", window);
    m_Data.Write("events/harvest_moon_1/harvest_moon_standard_event.xml", description);
    // Moves the clock into the sample's own window; the default 150000 would not let the event
    // start.
    m_Now = 1800000000;
    const Reply start = Wait(m_Client->StartEvent("harvest_moon_1", false));
    ASSERT_EQ(start.status, 0);
    EXPECT_EQ(start.response["data"]["hogs"]["1"]["id"].asString(), "hog_old_library");
    EXPECT_EQ(start.response["data"]["entities"]["2"]["id"].asString(), "windmill");
    // The fresh run has scored nothing yet, so three rivals put the player fourth.
    EXPECT_EQ(Wait(m_Client->GetUserScore("harvest_moon_1")).response["data"]["position"].asInt(), 4)
        << "behind the three rivals";
}

} // namespace
} // namespace events_test
