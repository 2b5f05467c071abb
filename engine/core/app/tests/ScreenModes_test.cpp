// Mode choice, window fitting and the letterbox bars.
#include "engine/core/app/ScreenModes.h"

#include <gtest/gtest.h>

namespace
{

using ob::core::ScreenModeRequest;
using ob::graphics::DisplayMode;

TEST(ChooseDisplayMode, RotatedSizesMatchColourFlipsAndTheLastModeIsTheFallback)
{
    const std::vector<DisplayMode> modes = {
        {800, 600, true}, {1024, 768, true}, {1280, 1024, false}, {1920, 1080, true}};
    struct Case
    {
        // Both requests are filled in the order fullscreen, is32BitColor, width, height.
        ScreenModeRequest request;
        ScreenModeRequest expected;
    };
    const Case cases[] = {
        {{true, true, 1024, 768}, {true, true, 1024, 768}},
        {{true, true, 768, 1024}, {true, true, 768, 1024}},  // rotated listed mode, orientation kept
        {{true, false, 1024, 768}, {true, true, 1024, 768}}, // only the other colour: flipped
        {{true, true, 1280, 1024}, {true, false, 1280, 1024}},
        {{true, true, 1000, 700}, {true, true, 1920, 1080}}, // unlisted: the last mode
    };
    for (const Case& c : cases)
    {
        // The colour flips only when the size is listed in the other depth alone: 1024x768 exists
        // in 32 bits, 1280x1024 does not. For 1000x700 no size matches, so the result is
        // 1920x1080, last in the list.
        const ScreenModeRequest got = ob::core::ChooseDisplayMode(modes, c.request);
        EXPECT_EQ(got.fullscreen, c.expected.fullscreen);
        EXPECT_EQ(got.is32BitColor, c.expected.is32BitColor) << c.request.width << "x" << c.request.height;
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
}

TEST(FitWindowToScreen, AWindowBeyondTheWorkAreaShrinksByTheMarginKeepingTheSourceAspect)
{
    ob::core::WindowFitInput in;
    in.width = 2732;
    in.height = 1536;
    // The outer size exceeds the client size by the frame, 16 across and 39 down, which has to fit
    // in the work area too.
    in.outerWidth = 2732 + 16;
    in.outerHeight = 1536 + 39;
    in.workWidth = 1920;
    in.workHeight = 1080;
    in.sourceWidth = 2732;
    in.sourceHeight = 1536;
    int32_t w = 0, h = 0;
    ob::core::FitWindowToScreen(in, w, h);
    // 1920 - 16 - 15 = 1889 by 1080 - 39 - 15 = 1026, then the width follows the 2732:1536 aspect.
    EXPECT_EQ(h, 1026);
    // Height is the tighter limit, as 1889 wide would need about 1062 rows. 1026 * 1.7786 is
    // 1824.89, cut to 1824.
    EXPECT_EQ(w, int32_t(1026.0f * (2732.0f / 1536.0f)));
    EXPECT_LE(w + 16, 1920 - 15);

    // A window that fits is only scaled by the DPI.
    in.width = 1024;
    in.height = 768;
    in.outerWidth = 1040;
    in.outerHeight = 807;
    ob::core::FitWindowToScreen(in, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    // 120 / 96 is 1.25, giving 1024 * 1.25 = 1280 and 768 * 1.25 = 960.
    in.dpiX = in.dpiY = 120.0f;
    ob::core::FitWindowToScreen(in, w, h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
}

TEST(LetterboxBars, TwoBarsOnTheLetterboxedSideNoneWithoutOffset)
{
    EXPECT_TRUE(ob::core::LetterboxBars(1024, 768, {1.0f, 1.0f}, {0.0f, 0.0f}).empty());

    // Corner 0 is the top left and corner 2 the bottom right. The first bar spans -96.5 to 0 above
    // the screen, the second 768 to 864.5 below it.
    const auto bars = ob::core::LetterboxBars(1024, 768, {1.0f, 1.0f}, {0.0f, 96.5f});
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0][0].y, -96.5f);
    EXPECT_FLOAT_EQ(bars[0][2].y, 0.0f);
    EXPECT_FLOAT_EQ(bars[0][2].x, 1024.0f);
    EXPECT_FLOAT_EQ(bars[1][0].y, 768.0f);
    EXPECT_FLOAT_EQ(bars[1][2].y, 768.0f + 96.5f);

    // The offset is divided by the scale: 100 / 2 = 50 units, so the bars reach from -50 on the
    // left to 1074 on the right.
    const auto side = ob::core::LetterboxBars(1024, 768, {2.0f, 2.0f}, {100.0f, 0.0f});
    ASSERT_EQ(side.size(), 2u);
    EXPECT_FLOAT_EQ(side[0][0].x, -50.0f);
    EXPECT_FLOAT_EQ(side[1][2].x, 1074.0f);
}

} // namespace
