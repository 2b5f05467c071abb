// The engine's media on the product's path: a first start's intro shows pictures from a PVR
// container, a JPEG 2000 file (through a render-control widget's mask) and a bare codestream, a BMP,
// a JPEG (through a render-control widget's shader) and a GIF, a clip nested in another, a WebM video
// played to its end and a translucent one stretched over the screen as the intro's cut-scene; its
// round skip button, drawn through a render effect, is hit through its picture's alpha; and the
// play-through's taps on the map's buildings are tested through the alpha masks the packager computed from
// their pictures.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using testing_support::CountLines;
using testing_support::kDesignedLevelThreeLines;

class EngineMediaTest : public testing_support::GameRunTest
{
protected:
    EngineMediaTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

// A screenshot's pixels, red, green and blue.
struct Shot
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(uint32_t x, uint32_t y) const
    {
        const size_t i = (size_t(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool ReadShot(const std::string& path, Shot& shot)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    shot.width = image.width;
    shot.height = image.height;
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr) != 0;
}

// Whether a pixel is the colour within a few steps (the renderer's filtering).
::testing::AssertionResult Near(const char* what, const std::array<int, 3>& got,
                                const std::array<int, 3>& want)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(got[c] - want[c]) > 12)
            return ::testing::AssertionFailure()
                   << what << ": " << got[0] << " " << got[1] << " " << got[2] << ", not about " << want[0]
                   << " " << want[1] << " " << want[2];
    return ::testing::AssertionSuccess();
}

TEST_F(EngineMediaTest, AFirstStartsIntroShowsEveryPictureFormatTheNestedClipAndTheVideo)
{
    ASSERT_TRUE(Run("first", {"--frames", "120"}));
    const std::string log = GameLog();
    ASSERT_NE(log.find("Window intro_window opened"), std::string::npos) << log;
    // Each picture went through its own reader into its surface: the PVR container's (plain, and
    // unpacked with LZO for the nested clip's spark), and the image library's BMP and JPEG 2000
    // decoders.
    EXPECT_NE(log.find("First pvr picture loaded: \"media_lantern\""), std::string::npos) << log;
    EXPECT_NE(log.find("First pvrlzo picture loaded: \"media_spark\""), std::string::npos) << log;
    EXPECT_NE(log.find("First bmp picture loaded: \"media_sign\""), std::string::npos) << log;
    EXPECT_NE(log.find("First jp2 picture loaded: \"media_moon\""), std::string::npos) << log;
    EXPECT_NE(log.find("First j2k picture loaded: \"media_star\""), std::string::npos) << log;
    EXPECT_NE(log.find("First jpg picture loaded: \"media_owl\""), std::string::npos) << log;
    EXPECT_NE(log.find("First gif picture loaded: \"media_leaf\""), std::string::npos) << log;
    // Each video's streams opened (the mist's two: its colour and its alpha); the fireflies' frames
    // were decoded up to its end while the title showed. (The mist ends 140 ms before the title: a
    // run paced by the wall's clock may step over that.)
    EXPECT_EQ(CountLines(log, "Video 'media_fireflies' plays (480 ms)"), 1) << log;
    EXPECT_EQ(CountLines(log, "Video 'media_fireflies' played to its end"), 1) << log;
    EXPECT_EQ(CountLines(log, "Video 'media_mist' plays (560 ms)"), 1) << log;
    // The start went on to the map as before, no line of a missing clip, picture or video.
    EXPECT_NE(log.find("Window map_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
}

// A replayed start steps its game time a fixed 16 ms a frame, so frame 25 falls in the intro, the
// video playing. The screen is 2048 x 1536 units in 1024 x 768 pixels; the intro's scene fills it.
TEST_F(EngineMediaTest, TheIntrosScreenShowsEachDecodedPictureTheMaskedMoonAndTheVideo)
{
    const std::string replay = m_Dir / "idle.replay", shotPath = m_Dir / "intro.png";
    ASSERT_TRUE(WriteReplayFromText("<replay screen=\"2048 1536\" start=\"3000\" pause=\"800\">"
                                    "<key code=\"16\"/></replay>",
                                    replay));
    ASSERT_TRUE(Run("intro", {"--replay", replay, "--frames", "25", "--screenshot", shotPath}));
    Shot shot;
    ASSERT_TRUE(ReadShot(shotPath, shot));
    ASSERT_EQ(shot.width, 1024u);
    // The BMP sign's plank (scene 230 1330), the PVR lantern's flame (230 1182).
    EXPECT_TRUE(Near("sign", shot.At(115, 665), {150, 95, 45}));
    EXPECT_TRUE(Near("lantern", shot.At(115, 591), {255, 253, 224}));
    // The JPEG 2000 moon's middle (window 1830 328); its square's corner (1710 208) cut away by the
    // render-control widget's mask, so the title's sky shows there, not the picture's (20 24 61).
    EXPECT_TRUE(Near("moon", shot.At(915, 164), {250, 248, 225}));
    EXPECT_TRUE(Near("moon's corner", shot.At(855, 104), {70, 60, 90}));
    // The spark of the clip nested in the sparks' clip, where its keys have carried it by then.
    EXPECT_TRUE(Near("nested clip's spark", shot.At(290, 603), {203, 220, 200}));
    // The video's meadow, the same in every frame (scene 1830 1380); shown only while it plays.
    EXPECT_TRUE(Near("video", shot.At(915, 690), {34, 88, 6}));
    // The JPEG owl's orange body (window 218 334) drawn through the dusk shader, which swaps red and
    // blue; the codestream's star in its middle (scene 1024 180); the GIF leaf's first frame beside
    // its vein (scene 1308 1392).
    EXPECT_TRUE(Near("owl through the shader", shot.At(109, 167), {40, 120, 200}));
    EXPECT_TRUE(Near("star", shot.At(512, 90), {255, 255, 235}));
    EXPECT_TRUE(Near("leaf", shot.At(654, 696), {225, 120, 30}));
    // The mist's solid band (scene 600 1000, its video stretched to the screen's width): its colour
    // through its alpha stream's near-opaque luma. Where that stream is clear the title shows, as
    // at the moon's corner above.
    EXPECT_TRUE(Near("mist", shot.At(300, 500), {201, 218, 230}));
    // The skip button's render effect, a blurred drop shadow: the sky below its disc's lower right
    // (window 124 248) darkened from about 77 63 90.
    EXPECT_TRUE(Near("skip button's shadow", shot.At(62, 124), {32, 26, 37}));
}

// The round skip button's rectangle holds its disc and four clear corners: at the same moment of the
// intro, a tap on a corner is no press and the intro plays to its end, a tap in its middle skips it.
TEST_F(EngineMediaTest, TheIntrosRoundSkipButtonIsPressedOnlyWhereItsPictureIsOpaque)
{
    KeepData(m_Dir / "fresh");
    std::string corner, middle;
    ASSERT_TRUE(PlayPlan("intro_corner_tap", corner));
    // The mist's video (560 ms) played to its end: the intro ran on past the tap.
    EXPECT_EQ(CountLines(corner, "Video 'media_mist' plays (560 ms)"), 1) << corner;
    EXPECT_EQ(CountLines(corner, "Video 'media_mist' played to its end"), 1) << corner;
    EXPECT_NE(corner.find("Window map_window opened"), std::string::npos) << corner;
    EXPECT_TRUE(testing_support::NoErrorLines(corner, kDesignedLevelThreeLines));

    RestoreData(m_Dir / "fresh");
    ASSERT_TRUE(PlayPlan("intro_skip", middle));
    // The intro ended at the tap, before either video's end, and the start went on to the map.
    EXPECT_EQ(CountLines(middle, "Video 'media_mist' plays (560 ms)"), 1) << middle;
    EXPECT_EQ(CountLines(middle, "Video 'media_mist' played to its end"), 0) << middle;
    EXPECT_EQ(CountLines(middle, "Video 'media_fireflies' played to its end"), 0) << middle;
    EXPECT_NE(middle.find("Window map_window opened"), std::string::npos) << middle;
    EXPECT_TRUE(testing_support::NoErrorLines(middle, kDesignedLevelThreeLines));
}

TEST_F(EngineMediaTest, ThePlayThroughsTapOnTheLibraryIsTestedThroughItsAlphaMask)
{
    ASSERT_TRUE(
        Run("first", {"--replay", std::string(OB_BUILD_TREE) + "/content/replays/playthrough.replay"}));
    const std::string log = GameLog();
    EXPECT_NE(log.find("Alpha masks 'map_masks' loaded: 25 images"), std::string::npos) << log;
    // The tap on the old library reached its picture's mask, on an opaque pixel, and opened its round.
    EXPECT_NE(log.find("First hit test through the alpha masks 'map_masks': 'map_library' opaque"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Window hog_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
}

} // namespace
