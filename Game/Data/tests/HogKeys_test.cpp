// The keys the scene tables are named by.

#include "Game/Data/HogDescription.h"

#include <gtest/gtest.h>

using namespace game;

namespace
{

// ParseLevelKey answers 0 both for "lvl_0" and for text that is no level key, so only IsLevelKey
// tells the two apart. The number has to be the whole rest of the key and without a padding zero:
// "lvl_7x" and "lvl_00" are refused.
TEST(HogKeysTest, LevelAndMedalKeys)
{
    struct Case
    {
        const char* key;
        uint32_t level;
        bool isLevel;
    };
    const Case cases[] = {
        {"lvl_7", 7, true},   {"lvl_0", 0, true},  {"lvl_", 0, false},   {"level_7", 0, false},
        {"xlvl_7", 0, false}, {"lvl_x", 0, false}, {"lvl_00", 0, false}, {"lvl_12", 12, true},
        {"lvl_7x", 0, false}, {"", 0, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ParseLevelKey(c.key), c.level) << c.key;
        EXPECT_EQ(IsLevelKey(c.key), c.isLevel) << c.key;
    }
    EXPECT_TRUE(IsMedalKey("medal_0"));
    EXPECT_EQ(ParseMedalKey("medal_2"), 2u);
    EXPECT_FALSE(IsMedalKey("lvl_1"));
    EXPECT_EQ(MakeLevelKey(3).View(), "lvl_3");
    EXPECT_EQ(MakeLevelKey(3).Length(), 5u);
}

TEST(HogKeysTest, SearchModesAndObjectDifficulties)
{
    EXPECT_EQ(SearchModeFromName("pairs"), 2);
    EXPECT_EQ(SearchModeFromName("night_text"), 3);
    EXPECT_EQ(SearchModeFromName("group"), 0);
    EXPECT_STREQ(SearchModeName(3), "night_text");
    EXPECT_STREQ(SearchModeName(kSearchNone), "");
    EXPECT_EQ(ObjectDifficultyFromName("obj_nightmare"), 3);
    // An unknown difficulty gives 0 here, which is also the index of obj_easy, while
    // FindObjectDifficulty gives -1. Code that must notice unknown names needs the latter.
    EXPECT_EQ(ObjectDifficultyFromName("obj_tiny"), 0);
    EXPECT_EQ(FindObjectDifficulty("obj_tiny"), -1);
}

} // namespace
