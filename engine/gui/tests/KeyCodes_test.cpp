/*
 * Checks EngineKeyFromVirtualKey first against chosen inputs with exact results, then over a whole
 * range for one result that must not occur. Codes 48 to 57 and 65 to 90 are expected back
 * unchanged, tested at both ends, while their neighbours 47, 58, 64 and 91 give 0.
 */
#include "engine/gui/KeyCodes.h"

#include <gtest/gtest.h>

namespace ob::gui
{
namespace
{

TEST(KeyCodes, VirtualKeysTranslateThroughTheTable)
{
    const struct
    {
        int32_t vk;
        int32_t code;
    } cases[] = {
        {37, 10000},
        {39, 10001},
        {38, 10002},
        {40, 10003},
        {36, 10004},
        {35, 10005},
        {33, 10006},
        {34, 10007},
        {45, 10008},
        {46, 10009},
        {32, 10010},
        {8, 10011},
        {13, 10012},
        {9, 10013},
        {27, 10014},
        {112, 10015},
        {117, 10020},
        {123, 10026},
        {191, 10027},
        {189, 10029},
        {187, 10030},
        {48, 48},
        {57, 57},
        {65, 65},
        {90, 90},
        // Keys the engine does not know.
        {0, 0},
        {16, 0},
        {47, 0},
        {58, 0},
        {64, 0},
        {91, 0},
        {97, 0},
        {111, 0},
        {124, 0},
        {186, 0},
        {188, 0},
        {190, 0},
        {-1, 0},
        {10000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineKeyFromVirtualKey(c.vk), c.code) << c.vk;
}

TEST(KeyCodes, NoKeyGivesTenThousandTwentyEight)
{
    // Starts below zero and runs past 255, so inputs outside the byte range are covered too.
    for (int32_t vk = -1; vk < 512; ++vk)
        EXPECT_NE(EngineKeyFromVirtualKey(vk), 10028) << vk;
}

} // namespace
} // namespace ob::gui
