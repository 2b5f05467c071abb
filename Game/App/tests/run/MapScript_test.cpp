// The map's script and its locked blockers on the product's path: content/replays/map_script.xml,
// replayed through the run command over the sample world, plays the first round (which lets the
// game store its saves), taps the signpost whose script tours the camera east and hands out its
// drops and food, follows the community link of the mountain pass's blocker window and closes the
// old bridge's, which lists the buildings to see to first, then opens the community window from the
// map's NEWS button and follows a link there too. Judged from the saved game the shell
// stand-in stored: what the script changed, the blockers still locked, the reward taken once.
#include "testing/run/GameRun.h"

#include "qe/CLevelLoader.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>

namespace
{

using testing_support::ContentAmount;
using testing_support::ContentNumber;

class MapScriptTest : public testing_support::GameRunTest
{
protected:
    MapScriptTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

Json::Value Building(const Json::Value& game, const char* list, const std::string& id)
{
    for (const Json::Value& building : game["game_state"]["map_state"][list])
        if (building["building_id"].asString() == id)
            return building;
    return Json::Value();
}

TEST_F(MapScriptTest, TheSignpostsScriptToursEastAndTheLockedBlockersShowWhy)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("map_script", log));
    EXPECT_TRUE(testing_support::NoErrorLines(log, testing_support::kDesignedLevelThreeLines));
    EXPECT_EQ(log.find("caption: Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Widget template 'access_denied' is missing"), std::string::npos);
    size_t windows = 0;
    for (size_t at = log.find("Window blocker_locked_window opened"); at != std::string::npos;
         at = log.find("Window blocker_locked_window opened", at + 1))
        ++windows;
    EXPECT_EQ(windows, 2u) << log;
    // The sample names no community page: each follow opens nothing; the first grants the reward.
    EXPECT_NE(log.find("The setting 'facebook_url' is no http or https address"), std::string::npos);
    EXPECT_NE(log.find("Window community_window opened"), std::string::npos) << log;
    EXPECT_NE(log.find("The setting 'vk_url' is no http or https address"), std::string::npos);

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    ASSERT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value& game = stored["game_state"];
    const Json::Value& map = game["map_state"];

    // The script ran to its end: its block is done in the map's saved script state.
    const int64_t guid = static_cast<int64_t>(qe::DecodeGuid("mb52"));
    bool done = false;
    for (const Json::Value& scene : map["script_state"]["scene_scripts"])
        for (const Json::Value& block : scene["block_states"])
            if (block["id"].asInt64() == guid)
                done = (block["flags"].asInt() & 1) != 0;
    EXPECT_TRUE(done) << map["script_state"].toStyledString();
    // VISIT was switched off for the tour and on again; the camera stayed where the tour ended.
    bool button = false;
    for (const Json::Value& state : map["button_states"])
        if (state["id"].asString() == "button_friend_location")
        {
            button = true;
            EXPECT_FALSE(state["val"].asBool());
        }
    EXPECT_TRUE(button) << map.toStyledString();
    EXPECT_EQ(map["map_pos_x"].asInt(), 2048 - 2732);

    // The funds: a new game's, the round's price and reward at the library's first level, the
    // script's gold purse and copper coin (collected from the map's drops) and its food.
    const std::string content = std::string(OB_BUILD_TREE) + "/content/";
    const std::string initial = content + "properties/game.xml";
    const std::string library = content + "properties/map/hogs/hog_old_library.xml";
    const std::string level = "/HogEntry/Level[@id='0']";
    const std::string script = content + "levels/main_level/map.xml";
    const std::string tour = "//action_block[@id='signpost_road_east']//";
    const int purse = ContentNumber(script, tour + "drop_item[@a='gold']", "b");
    const int food = ContentNumber(script, tour + "add_resource[@b='food']", "a");
    ASSERT_GT(purse, 0);
    ASSERT_GT(food, 0);
    EXPECT_EQ(testing_support::FundsOf(stored, "gold"),
              ContentAmount(initial, "/game/initial_resources/Resource", "gold") +
                  ContentAmount(library, level + "/Rewards/Resource", "gold") + purse);
    EXPECT_EQ(testing_support::FundsOf(stored, "food"),
              ContentAmount(initial, "/game/initial_resources/Resource", "food") -
                  ContentAmount(library, level + "/Requirements/Resource", "food") + food);
    EXPECT_EQ(testing_support::ArtefactOf(stored, "copper_coin"),
              ContentNumber(initial, "/game/initial_resources/Artefact[@type='copper_coin']") +
                  ContentNumber(script, tour + "drop_item[@a='copper_coin']", "b"));

    // The community reward once, for the blocker window's link and the community window's together;
    // both blockers still wait on their triggers, unpaid.
    EXPECT_TRUE(game["community_reward"].asBool());
    EXPECT_EQ(game["funds_state"]["gems"].asInt(), ContentNumber(initial, "/game", "initial_gems") +
                                                       ContentNumber(initial, "/game", "community_visit_crystals"))
        << game["funds_state"].toStyledString();
    for (const char* id : {"blocker_pass", "blocker_bridge"})
    {
        const Json::Value blocker = Building(stored, "blocker_states", id);
        ASSERT_TRUE(blocker.isObject()) << id << map.toStyledString();
        EXPECT_TRUE(blocker["enabled"].asBool()) << id;
        EXPECT_FALSE(blocker["unblocked"].asBool()) << id;
        EXPECT_EQ(blocker["blocker_state"].asInt(), 1) << id;
    }
}

} // namespace
