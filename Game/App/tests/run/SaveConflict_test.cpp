// The save conflict on the product's path: a local game in the shell stand-in's storage and another
// device's copy on the HTTP stand-in's sync store, content/replays/save_conflict.xml replayed through
// the run command: the new login finds the other copy, the conflict window offers it, the player
// takes it. Judged from what the run left: the stored game, the synced copy, the game's log.
#include "os/file.h"
#include "outside/server/Services.h"
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <regex>
#include <string>
#include <vector>

namespace
{

using testing_support::FileText;
using testing_support::kDesignedLevelThreeLines;

// Another device's session, and this device's.
constexpr const char* kServerSession = "0ther5e55100fdev1ce";
constexpr const char* kLocalSession = "10ca15e55100fde5k";

Json::Value Resource(const char* type, int quantity)
{
    Json::Value resource;
    resource["type_name"] = type;
    resource["quantity"] = quantity;
    return resource;
}

// Where part holds a value whole holds otherwise ("" when whole holds all of part): every member
// of an object, every element of an array of the same length, every plain value equal.
std::string Differs(const Json::Value& whole, const Json::Value& part, const std::string& at)
{
    if (part.isObject())
    {
        if (!whole.isObject())
            return at;
        for (const std::string& name : part.getMemberNames())
        {
            if (!whole.isMember(name))
                return at + "." + name;
            const std::string inner = Differs(whole[name], part[name], at + "." + name);
            if (!inner.empty())
                return inner;
        }
        return std::string();
    }
    if (part.isArray())
    {
        if (!whole.isArray() || whole.size() != part.size())
            return at;
        for (Json::ArrayIndex i = 0; i < part.size(); ++i)
        {
            const std::string inner = Differs(whole[i], part[i], at + "[" + std::to_string(i) + "]");
            if (!inner.empty())
                return inner;
        }
        return std::string();
    }
    return whole == part ? std::string() : at;
}

class SaveConflictTest : public testing_support::GameRunTest
{
protected:
    SaveConflictTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}

    void SetUp() override
    {
        GameRunTest::SetUp();
        // A first start makes the player the shell logs in and the game servers name.
        ASSERT_TRUE(Run("new", {"--frames", "90"}));
        std::smatch user;
        const std::string shellLog = FileText(StandInsFolder() + "/shell.log");
        ASSERT_TRUE(std::regex_search(shellLog, user, std::regex(R"(F2PClientSDKUserInfo\.GetUserId (\d+))")))
            << shellLog;
        m_Guid = outside::UnscriptedPlayerGuid(user[1]);
        m_Store = StandInsFolder() + "/serverdata/sync/fenrik/" + m_Guid + ".json";
        ASSERT_TRUE(WriteReplayFromPlan("save_conflict.xml", m_Replay));
    }

    // The game this device kept: played here (its counters, the community reward, wood, a name for
    // the device) under no player yet, so that the servers' answer is a new login. The intro quest
    // is not done, so that nothing but the conflict's own save stores the game.
    std::string LocalGame() const
    {
        Json::Value game;
        game["intro_played"] = true;
        game["community_reward"] = true;
        game["launch_count"] = 5;
        game["session_count"] = 9;
        game["session_save_id"] = kLocalSession;
        game["installation_guid"] = "10ca1dev1ce";
        game["saved_time"] = "1767100000";
        game["device_name"] = "the desk at home";
        game["network_state"]["user_info"]["game_id"] = "";
        Json::Value& funds = game["funds_state"];
        funds["gems"] = 9;
        funds["real_gems"] = 0;
        for (const Json::Value& resource : {Resource("food", 45), Resource("wood", 30), Resource("heart", 3)})
            funds["resource_states"].append(resource);
        Json::Value document;
        document["version"] = 1;
        document["game_state"] = game;
        return document.toStyledString();
    }

    // The other device's copy: of another session and installation, with other funds, and without
    // most of what the local game holds.
    Json::Value ServerGame() const
    {
        Json::Value game;
        game["intro_played"] = true;
        game["session_save_id"] = kServerSession;
        game["installation_guid"] = "0ther1n57a11";
        game["saved_time"] = "1767000000";
        game["network_state"]["user_info"]["game_id"] = m_Guid;
        Json::Value& funds = game["funds_state"];
        funds["gems"] = 4;
        funds["real_gems"] = 3;
        for (const Json::Value& resource : {Resource("food", 77), Resource("heart", 12)})
            funds["resource_states"].append(resource);
        return game;
    }

    // The other device's upload in the sync stand-in's store ({"version", "data"}): its save as a
    // package sent as it is, of the save version given, beside its own device version.
    void SeedServerCopy(int saveVersion)
    {
        Json::Value document;
        document["version"] = 2;
        document["data"]["progress_data"]["save"]["version"] = saveVersion;
        document["data"]["progress_data"]["save"]["game_state"] = ServerGame();
        document["data"]["package_versions"]["progress_data"]["0a:1b:2c:3d:4e:5f"] = 2;
        m_Seeded = document.toStyledString();
        ASSERT_TRUE(os::WriteFileAtomic(m_Store, m_Seeded.data(), m_Seeded.size())) << m_Store;
    }

    // Both copies in place, the conflict replayed; gives the game's log.
    std::string Conflict(int saveVersion)
    {
        SeedServerCopy(saveVersion);
        m_Local = LocalGame();
        EXPECT_TRUE(testing_support::WriteStoredGame(StandInsFolder(), m_Local));
        EXPECT_TRUE(testing_support::ReadStoredGameBytes(StandInsFolder(), m_LocalBytes));
        EXPECT_TRUE(Run("conflict", {"--replay", m_Replay}));
        const std::string log = GameLog();
        EXPECT_NE(log.find("Window save_window opened"), std::string::npos) << log;
        EXPECT_NE(log.find("ReloadSavesDuringGameplay"), std::string::npos) << log;
        return log;
    }

    std::string LocalSessionSaveId()
    {
        Json::Value local;
        EXPECT_TRUE(Json::Reader().parse(FileText(GameFolder() + "/saves/local_state.save"), local));
        return local["local_state"]["session_save_id"].asString();
    }

    std::string m_Guid, m_Store, m_Seeded, m_Local, m_LocalBytes;
    const std::string m_Replay = m_Dir / "save_conflict.replay";
};

// The taken copy is the whole game: what it holds is stored as it holds it, and what it lacks is
// back at the defaults, never left over from the local game (its counters, reward, device, wood).
TEST_F(SaveConflictTest, TheServerCopyTakenReplacesTheWholeLocalGameAndIsUploaded)
{
    const std::string log = Conflict(1);
    EXPECT_NE(log.find("Window message_box_ok opened"), std::string::npos) << log;
    EXPECT_EQ(log.find("replay " + m_Replay + " played"), std::string::npos) << "the OK on \"$82\" ended the game";
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    const Json::Value& game = stored["game_state"];
    EXPECT_EQ(Differs(game, ServerGame(), "game_state"), "") << game.toStyledString();
    EXPECT_FALSE(game["community_reward"].asBool());
    EXPECT_EQ(game["launch_count"].asInt(), 0);
    EXPECT_EQ(game["session_count"].asInt(), 0);
    EXPECT_EQ(game["device_name"].asString(), "");
    EXPECT_EQ(testing_support::FundsOf(stored, "wood"), 0);
    EXPECT_EQ(game["funds_state"]["resource_states"].size(), 2u) << game["funds_state"].toStyledString();

    // Uploaded on top of the other device's copy, which this device now knows as its own.
    Json::Value data;
    const std::string shipped = std::string(OB_BUILD_TREE) + "/content/serverdata/sync";
    ASSERT_TRUE(testing_support::ReadSyncedGame(StandInsFolder(), shipped, data));
    EXPECT_TRUE(testing_support::SyncedEqualsStored(stored, data));
    Json::Value store;
    ASSERT_TRUE(Json::Reader().parse(FileText(m_Store), store));
    EXPECT_EQ(store["version"].asInt(), 3);
    EXPECT_EQ(LocalSessionSaveId(), kServerSession);
}

// A chosen copy that does not load (its save is of another version) changes nothing: the game is
// not stored, nothing is uploaded, the local game plays on, and the player is told.
TEST_F(SaveConflictTest, AServerCopyThatDoesNotLoadLeavesBothCopiesAndTellsThePlayer)
{
    const std::string log = Conflict(2);
    const size_t refused = log.find("ReloadSavesDuringGameplay: the server copy does not read; both copies are kept");
    ASSERT_NE(refused, std::string::npos) << log;
    EXPECT_NE(log.find("Window message_box_ok opened", refused), std::string::npos) << "\"$3693\" is shown\n" << log;
    EXPECT_NE(log.find("replay " + m_Replay + " played"), std::string::npos)
        << "the box's OK went on playing, as no \"$82\" ends the game\n"
        << log;
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({"the server copy does not read"})));

    std::string stored;
    ASSERT_TRUE(testing_support::ReadStoredGameBytes(StandInsFolder(), stored));
    EXPECT_TRUE(stored == m_LocalBytes) << "the stored game is still the local one, byte for byte";
    EXPECT_EQ(FileText(m_Store), m_Seeded) << "nothing was uploaded over the server's copy";
    EXPECT_NE(LocalSessionSaveId(), kServerSession);
}

} // namespace
