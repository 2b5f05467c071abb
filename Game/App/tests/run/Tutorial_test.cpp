// The tutorial's first lessons on the product's path: content/replays/tutorial.xml, replayed through
// the run command over the sample world on a first start, follows the arrow to the old library, the
// start window's step to its SEARCH button and the round's step to the magnifying glass, and wins the
// round; the saved game the shell stand-in stored holds the tutorial's progress from its checkpoint.
// Then the first round on the market square holds the combo lesson: its three clips, each dismissed
// by a tap, the second naming the pepper, the next thing to find; the quit's save holds the lesson
// as passed.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <string>
#include <vector>

namespace
{

class TutorialPathTest : public testing_support::GameRunTest
{
protected:
    TutorialPathTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// What the quest engine and the tutorial log when the level's scripts name what is not there.
const std::vector<std::string> kScriptFaults = {"Command is not registered", "no tutorial level",
                                                "scene scripts: no scene", "Can't find object",
                                                "object type is not registered", "Can not load script"};

TEST_F(TutorialPathTest, AFirstStartFollowsTheLibraryGlassAndComboLessonsAndTheSavesStoreThem)
{
    std::string log;
    ASSERT_TRUE(PlayPlan("tutorial", log));
    // The square's round is played after the introduction, so its passes over the scene miss.
    EXPECT_TRUE(testing_support::NoErrorLines(
        log, testing_support::DesignedLevelThreeLinesAnd({testing_support::kMissedTapLine})));
    for (const std::string& line : kScriptFaults)
        EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
    // Each lesson's blocks ran: the map's arrow, the start window's step, the round's step and the
    // checkpoint after the won round.
    for (const char* block : {"point_at_library", "step_01_library_start", "step_01_library_search",
                              "step_02_glass_start", "glass_used", "step_02_glass_end",
                              "checkpoint_intro_quest"})
        EXPECT_NE(log.find(std::string("block '") + block + "' complete"), std::string::npos) << block;

    // The combo lesson: the pig found first, the pepper next, each clip of the content.
    const std::string lesson =
        "combo lesson before '0_pepper': tutorial_combo01, tutorial_combo02_2, tutorial_combo03";
    EXPECT_NE(log.find(lesson), std::string::npos) << log;
    // Once: the finds after it go on without a lesson.
    EXPECT_EQ(log.find("combo lesson before", log.find(lesson) + lesson.size()), std::string::npos) << log;
    EXPECT_NE(log.find("combo lesson passed"), std::string::npos);
    EXPECT_EQ(log.find("the lesson's clip"), std::string::npos) << log;

    Json::Value stored;
    ASSERT_TRUE(testing_support::ReadStoredGame(StandInsFolder(), stored));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hog_old_library"));
    EXPECT_TRUE(testing_support::QuestComplete(stored, "q00_orange"));
    const Json::Value& tutorial = stored["game_state"]["tutorial_state"];
    ASSERT_TRUE(tutorial.isObject()) << stored["game_state"].toStyledString();
    EXPECT_EQ(tutorial["step"].asString(), "") << tutorial.toStyledString();
    ASSERT_TRUE(tutorial["complete_steps"].isArray()) << tutorial.toStyledString();
    std::vector<std::string> steps;
    for (const Json::Value& step : tutorial["complete_steps"])
        steps.push_back(step.asString());
    // The combo lesson is no step: it leaves the completed steps as they were.
    EXPECT_EQ(steps, (std::vector<std::string>{"step_01_library", "step_02_glass"}));
    EXPECT_TRUE(testing_support::RoundWon(stored, "hidden_square"));
    EXPECT_TRUE(tutorial["combo_passed"].asBool()) << tutorial.toStyledString();
    // The step's input switches are off again, and the level's state is kept for the next start.
    EXPECT_FALSE(tutorial["enable_click"].asBool());
    EXPECT_FALSE(tutorial["enable_tap"].asBool());
    EXPECT_FALSE(tutorial["cancelled"].asBool());
    EXPECT_EQ(tutorial["version"].asInt(), 3);
    EXPECT_FALSE(tutorial["level_state"].isNull()) << tutorial.toStyledString();
    // The glass was used once, through its step's opening.
    int glassUses = -1;
    for (const Json::Value& hint : stored["game_state"]["funds_state"]["hints"])
        if (hint["id"].asString() == "hint_glass")
            glassUses = hint["usage_cnt"].asInt();
    EXPECT_EQ(glassUses, 1) << stored["game_state"]["funds_state"]["hints"].toStyledString();
}

} // namespace
