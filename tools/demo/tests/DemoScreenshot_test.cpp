// Runs the demo headless twice (without and with a scripted click) and checks its screenshots: the
// landscape's colours where the picture lies, black pillar bars beside it, and a changed counter.
#include "os/file.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

struct Shot
{
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgba[(size_t(y) * w + x) * 4]; }
};

bool ReadPng(const std::string& path, Shot& shot)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    shot.w = image.width;
    shot.h = image.height;
    shot.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, shot.rgba.data(), 0, nullptr) != 0;
}

std::string Text(const std::string& path)
{
    std::string text;
    os::ReadWholeFile(path, text);
    return text;
}

// Runs the demo without a shell; on a failure the message carries its output and its log.
::testing::AssertionResult RunDemo(const testing_support::TempDir& dir, const std::string& name,
                                   const std::vector<std::string>& args)
{
    const std::string output = dir / (name + ".out");
    testing_support::ChildProcess child;
    if (!child.Start(OB_DEMO_PROGRAM, args, dir / "", output))
        return ::testing::AssertionFailure() << "the demo did not start";
    int code = -1;
    // Only a guard against a hung child: a run takes about a second.
    if (!child.Wait(240000, code))
    {
        child.Stop();
        return ::testing::AssertionFailure() << "the demo did not end\n" << Text(output);
    }
    if (code == 0)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the demo ended with " << code << "\n" << Text(output);
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "", ec))
        if (entry.path().extension() == ".oblog")
            failure << "\n" << entry.path().string() << ":\n" << Text(entry.path().string());
    return failure;
}

// The demo runs with per-user folders of its own (XDG_DATA_HOME, XDG_RUNTIME_DIR, TMPDIR), so a demo
// the user has running, or its single-instance lock, never meets the test's.
class DemoScreenshot : public testing_support::TempTreeTest
{
};

TEST_F(DemoScreenshot, ShowsThePictureBetweenBlackBarsAndAClickChangesTheNextShot)
{
    const testing_support::TempDir& dir = m_Dir;
    ASSERT_TRUE(RunDemo(dir, "plain", {"--frames", "6", "--screenshot", dir / "plain.png"}));
    ASSERT_TRUE(RunDemo(dir, "clicked",
                        {"--frames", "6", "--click-at-frame", "1", "--screenshot", dir / "clicked.png"}));
    Shot plain, clicked;
    ASSERT_TRUE(ReadPng(dir / "plain.png", plain));
    ASSERT_TRUE(ReadPng(dir / "clicked.png", clicked));
    ASSERT_EQ(plain.w, 960u);
    ASSERT_EQ(plain.h, 540u);

    // 1024 x 768 source in 960 x 540: 720 px wide picture with 120 px bars on both sides.
    for (uint32_t x : {10u, 110u, 850u, 950u})
    {
        const uint8_t* p = plain.At(x, 270);
        EXPECT_LT(p[0] + p[1] + p[2], 10) << "bar at x " << x;
    }
    const uint8_t* sky = plain.At(480, 150);
    EXPECT_GT(sky[2], 200);
    EXPECT_LT(sky[0], 150);
    const uint8_t* meadow = plain.At(480, 500);
    EXPECT_GT(meadow[1], 120);
    EXPECT_LT(meadow[0], 80);
    // The 512 x 384 picture fills the source twice its size: the sun at (380, 100) lies at (760, 200).
    const uint8_t* sun = plain.At(120 + 760 * 720 / 1024, 200 * 540 / 768);
    EXPECT_GT(sun[0], 200);
    EXPECT_LT(sun[1], 80);

    // The counter's line differs once the button was clicked.
    size_t differing = 0;
    for (uint32_t y = 390; y < 420; ++y)
        for (uint32_t x = 160; x < 330; ++x)
            differing += plain.At(x, y)[0] != clicked.At(x, y)[0];
    EXPECT_GT(differing, 10u);
}

} // namespace
