// Runs the gallery program headless over a small built content folder (the layout check's fixture) at
// both screen sizes and reads its pictures: the map alone first, then each window over it, placed as
// the game places it, the size of the picture that of the screen's shape.
#include "os/file.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"
#include "tools/contentcheck/tests/LayoutFixture.h"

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
    // The pixel at a point given as fractions of the picture.
    const uint8_t* At(float x, float y) const
    {
        return &rgba[(size_t(y * float(h)) * w + size_t(x * float(w))) * 4];
    }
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

bool IsBlue(const uint8_t* p)
{
    return p[2] > 200 && p[0] < 60 && p[1] < 60;
}
bool IsRed(const uint8_t* p)
{
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

const char* const kWindows = R"(<?xml version="1.0"?>
<GUI>
  <window id="map_window" fullscreen="true">
    <label_widget abs_pos="true" id="gold" label_template="text" text="100" x="20" y="20"/>
  </window>
  <window id="plate_window" window_template="dialog" width="600" height="400">
    <button_widget abs_pos="true" id="ok" button_template="button" text="OK" x="20" y="300"/>
  </window>
</GUI>
)";

class Gallery : public testing_support::TempTreeTest
{
protected:
    ::testing::AssertionResult Run(const std::string& screen)
    {
        const std::string output = m_Dir / ("gallery-" + screen + ".out");
        testing_support::ChildProcess child;
        if (!child.Start(OB_GALLERY_PROGRAM,
                         {"--content", m_Dir / "content", "--out", m_Dir / "pictures", "--screen", screen},
                         m_Dir / "", output))
            return ::testing::AssertionFailure() << "the gallery did not start";
        int code = -1;
        // Only a guard against a hung child: a run takes a few seconds.
        if (!child.Wait(240000, code))
        {
            child.Stop();
            return ::testing::AssertionFailure() << "the gallery did not end";
        }
        std::string text;
        os::ReadWholeFile(output, text);
        if (code != 0)
            return ::testing::AssertionFailure() << "the gallery ended with " << code << "\n" << text;
        return ::testing::AssertionSuccess() << text;
    }
};

TEST_F(Gallery, DrawsTheMapThenEachWindowOverItAtBothScreenSizes)
{
    ASSERT_TRUE(layout_fixture::BuildContent(m_Dir, kWindows, "main_package"));
    ASSERT_TRUE(Run("2048x1536"));
    ASSERT_TRUE(Run("2732x1536"));

    struct Case
    {
        const char* file;
        uint32_t w, h;
        bool window; // the red plate in the middle
    };
    const Case kCases[] = {
        {"map_window@2048x1536.png", 1024, 768, false},
        {"plate_window@2048x1536.png", 1024, 768, true},
        {"map_window@2732x1536.png", 1024, 575, false},
        {"plate_window@2732x1536.png", 1024, 575, true},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.file);
        Shot shot;
        ASSERT_TRUE(ReadPng(m_Dir / ("pictures/" + std::string(c.file)), shot));
        EXPECT_EQ(shot.w, c.w);
        EXPECT_EQ(shot.h, c.h);
        // The map's landscape round the window, the window's plate centred on the screen.
        EXPECT_TRUE(IsBlue(shot.At(0.05f, 0.9f)));
        EXPECT_EQ(IsRed(shot.At(0.5f, 0.5f)), c.window);
        EXPECT_EQ(IsBlue(shot.At(0.5f, 0.5f)), !c.window);
    }
    std::error_code ec;
    size_t pictures = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_Dir / "pictures", ec))
        ++pictures;
    EXPECT_EQ(pictures, 4u);
}

} // namespace
