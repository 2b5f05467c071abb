/*
 * Checks that the shared constants can be read during static initialisation, that there is one
 * instance of them, and that their texts compare equal to texts built elsewhere.
 */
#include "Game/State/GameConstants.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A static initialiser of another file may use the constants.
const std::string kEarly = std::string(game::Constants().wood.c_str()) + "/" + game::Constants().lvlPrefix;

} // namespace

TEST(GameConstants, AreUsableFromStaticInitialisers)
{
    EXPECT_EQ(kEarly, "wood/lvl_");
    EXPECT_EQ(&game::Constants(), &game::Constants());
}

TEST(GameConstants, CompareEqualWithTheSameTextReadElsewhere)
{
    const game::GameConstants& c = game::Constants();
    // As read from data: a fresh string whose hash is not computed yet.
    EXPECT_TRUE(c.wood == ob::ShortString("wood"));
    // The constant stands on the right here and on the left above, so equality is checked from
    // both sides.
    EXPECT_TRUE(ob::ShortString("map_booster_energyx2") == c.mapBoosterEnergyX2);
    EXPECT_FALSE(c.energy == ob::ShortString("Energy"));
    EXPECT_TRUE(c.energyPremium == "energypremium");
    EXPECT_EQ(c.energyOffer, "energy");
    EXPECT_EQ(c.resourcesCrc, u"properties/resources.crc");
    const std::array<std::string, 4> kinds{"text", "shape", "pairs", "night_text"};
    EXPECT_EQ(c.searchKinds, kinds);
}

TEST(GameConstants, EventTutorialStagesInOrder)
{
    const auto& stages = game::Constants().eventTutorialStages;
    EXPECT_EQ(stages[0].stage, "stage_1a");
    EXPECT_EQ(stages[1].target, "event_button");
    EXPECT_TRUE(stages[1].flag);
    EXPECT_EQ(stages[6].step, "tutorial_event_conragulations");
    EXPECT_EQ(stages[7].step, "tutorial_liderboard_call");
    EXPECT_EQ(stages[9].stage, "test");
    // Stage 9 reuses the step of stage 3, so a step name alone does not identify a stage.
    EXPECT_EQ(stages[9].step, stages[3].step);
    int flagged = 0;
    for (const auto& s : stages)
        flagged += s.flag ? 1 : 0;
    // The total catches a flag changed on a stage that has no check of its own above.
    EXPECT_EQ(flagged, 5);
}
