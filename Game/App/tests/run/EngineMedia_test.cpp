// The engine's media on the product's path: a first start's intro shows pictures from a PVR
// container, a JPEG 2000 file and a BMP, a clip nested in another and a WebM video played to its
// end; and the play-through's taps on the map's buildings are tested through the alpha masks the
// packager computed from their pictures.
#include "testing/run/GameRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testing_support::CountLines;
using testing_support::kDesignedLevelThreeLines;

class EngineMediaTest : public testing_support::GameRunTest
{
protected:
    EngineMediaTest() : GameRunTest(OB_RUN_SCRIPT, OB_BUILD_TREE) {}
};

TEST_F(EngineMediaTest, AFirstStartsIntroShowsEveryPictureFormatTheNestedClipAndTheVideo)
{
    ASSERT_TRUE(Run("first", {"--frames", "120"}));
    const std::string log = GameLog();
    ASSERT_NE(log.find("Window intro_window opened"), std::string::npos) << log;
    // Each picture went through its own reader into its surface: the PVR container's, and the image
    // library's BMP and JPEG 2000 decoders.
    EXPECT_NE(log.find("First pvr picture loaded: \"media_lantern\""), std::string::npos) << log;
    EXPECT_NE(log.find("First bmp picture loaded: \"media_sign\""), std::string::npos) << log;
    EXPECT_NE(log.find("First jp2 picture loaded: \"media_moon\""), std::string::npos) << log;
    // The video's stream opened and its frames were decoded up to its end while the title showed.
    EXPECT_EQ(CountLines(log, "Video 'media_fireflies' plays (480 ms)"), 1) << log;
    EXPECT_EQ(CountLines(log, "Video 'media_fireflies' played to its end"), 1) << log;
    // The start went on to the map as before, no line of a missing clip, picture or video.
    EXPECT_NE(log.find("Window map_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
}

TEST_F(EngineMediaTest, ThePlayThroughsTapOnTheLibraryIsTestedThroughItsAlphaMask)
{
    ASSERT_TRUE(
        Run("first", {"--replay", std::string(OB_BUILD_TREE) + "/content/replays/playthrough.replay"}));
    const std::string log = GameLog();
    EXPECT_NE(log.find("Alpha masks 'map_masks' loaded: 22 images"), std::string::npos) << log;
    // The tap on the old library reached its picture's mask, on an opaque pixel, and opened its round.
    EXPECT_NE(log.find("First hit test through the alpha masks 'map_masks': 'map_library' opaque"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Window hog_window opened"), std::string::npos) << log;
    EXPECT_TRUE(testing_support::NoErrorLines(log, kDesignedLevelThreeLines));
}

} // namespace
