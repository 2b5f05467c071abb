/*
 * Checks how a point is read from text and that an explicit call registers the font scale reader.
 */
#include "qe/ParsePoint.h"

#include "engine/graphics/CFontAssetDescV3.h"

#include <gtest/gtest.h>

namespace
{

TEST(ParsePoint, ReadsTwoFloatsAndLeavesMissingOnesZero)
{
    struct Case
    {
        const char* text;
        float x, y;
    };
    // A first part that is no number ends the reading, so "abc 4" gives 0 for both; a third number
    // is ignored.
    const Case cases[] = {
        {"1.5 -2", 1.5f, -2.0f}, {"3", 3.0f, 0.0f},   {"", 0.0f, 0.0f},
        {"abc 4", 0.0f, 0.0f},   {"0 2", 0.0f, 2.0f}, {"  7   8 9", 7.0f, 8.0f},
    };
    for (const Case& c : cases)
    {
        const ob::misc::FloatVector p = qe::ParsePoint(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
    }
    const ob::misc::FloatVector none = qe::ParsePoint(nullptr);
    EXPECT_EQ(none.x, 0.0f);
}

TEST(ParsePoint, RegistersTheFontScaleReader)
{
    ob::res::CFontAssetDescV3::SetPointParser(nullptr);
    EXPECT_FALSE(ob::res::CFontAssetDescV3::HasPointParser());
    qe::RegisterEngineHooks();
    EXPECT_TRUE(ob::res::CFontAssetDescV3::HasPointParser());
    // The parser is static, so it is cleared for the tests that follow.
    ob::res::CFontAssetDescV3::SetPointParser(nullptr);
}

} // namespace
