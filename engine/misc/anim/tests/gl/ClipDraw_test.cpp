// A clip drawn in its normal and in its absolute mode through the renderer on the OpenGL device,
// headless: the same image lands on the same pixels.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/misc/anim/ClipServices.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CClipsFactory.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::ShortString;
using ob::misc::anim::CClip;
using ob::misc::anim::CImageObject;

// The target is small enough for the test to scan all 2048 pixels and count the lit ones.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// The two texts differ only in the absolute_transform attribute, so a difference between the
// frames comes from the mode. The corners in py lie 2 around p, so the image covers 1..5 of the 8
// x 8 clip on both axes.
std::string ClipXml(bool absolute)
{
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?><Clip w="8" h="8")") +
           (absolute ? R"( absolute_transform="true")" : "") +
           R"(><image id="pic" vis="true" p="3 3" py="-2 -2 2 -2 2 2 -2 2">)"
           R"(<kp t="0" p="3 3" py="-2 -2 2 -2 2 2 -2 2" c="-1"/></image></Clip>)";
}

// ASSERT_EQ leaves this helper only: after a failure here the calling test still runs on.
void Add(ob::res::CClipsFactory& clips, const char* id, const std::string& xml)
{
    auto* desc = new ob::res::CCommonAssetDesc(ShortString("Clip"), ShortString(id), ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign((std::string(id) + ".xml").c_str());
    auto* data = new ob::res::CAssetData();
    auto* copy = new uint8_t[xml.size() + 1];
    std::memcpy(copy, xml.data(), xml.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(xml.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    ASSERT_EQ(clips.OnNewResource(desc, data), ob::res::kResOk);
}

TEST(GlClipDraw, BothModesPutTheImageOnTheSamePixels)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    // The services are shared beyond this test's objects, so the last line of the test replaces
    // them with empty ones.
    ob::misc::anim::RegisterClipServices();
    ob::res::CClipsFactory clips;
    Add(clips, "normal", ClipXml(false));
    Add(clips, "absolute", ClipXml(true));

    CD3D9Context& context = CD3D9Context::Instance();
    context.SetBackend(nullptr);
    {
        CRenderer renderer(context);
        renderer.m_Width = kWidth;
        renderer.m_Height = kHeight;
        renderer.SetSourceSize(kWidth, kHeight);
        ASSERT_TRUE(renderer.InitGraphics());
        ASSERT_NE(context.m_Device, nullptr) << "no GL device";

        auto image = std::make_shared<CTexture>(new CSurface(4, 4, 0), nullptr, nullptr);
        // Sixteen texels of opaque red; the checks below read the red channel at byte 2 of each
        // pixel.
        const std::vector<uint32_t> pixels(16, 0xFFFF0000u);
        ASSERT_EQ(image->m_Surface->CreateTexture(), 0u);
        ASSERT_TRUE(image->m_Surface->UploadPixels(pixels.data()));

        std::vector<uint8_t> frames[2];
        const char* ids[2] = {"normal", "absolute"};
        for (int i = 0; i < 2; ++i)
        {
            ASSERT_TRUE(renderer.BeginFrame());
            CClip clip;
            ASSERT_TRUE(clip.Load(ShortString(ids[i])));
            auto* pic = dynamic_cast<CImageObject*>(clip.FindObject("pic"));
            ASSERT_NE(pic, nullptr);
            // The description names no picture, so the texture is handed to the object directly.
            pic->SetImage(image);
            clip.SetPosition({32, 16});
            // The scale is the drawn size, not a factor: 16 over a clip width of 8 doubles it. The
            // clip then starts at x = 32 - 8 = 24, and the image's 1..5 becomes 26..34.
            clip.SetScale({16, 16});
            clip.Draw(renderer);
            // Queued drawing has to reach the target before ReadTarget copies it.
            renderer.Device().Flush();
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(context.m_Device->ReadTarget(0, frames[i], w, h));
            ASSERT_EQ(w, static_cast<uint32_t>(kWidth));
            renderer.Device().Present();
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        EXPECT_TRUE(frames[0] == frames[1]);
        // The image at (3, 3) +- 2 of an 8 x 8 clip, twice the size, centred at (32, 16): x 26..34,
        // y 10..18. Read-back rows may run bottom-up: look at the column only.
        const auto red = [&](int x, int y)
        { return frames[0][(static_cast<size_t>(y) * kWidth + x) * 4 + 2]; };
        int lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                lit += red(x, y) > 128 ? 1 : 0;
        EXPECT_EQ(lit, 64); // 8 x 8 pixels
        // Row 11 and its mirror, row 20, are added so that either row order passes: the image
        // fills rows 10..17 one way up and 14..21 the other, so exactly one of the two is lit.
        // Columns 25 and 35 lie just outside it.
        EXPECT_GT(red(27, 11) + red(27, kHeight - 1 - 11), 128);
        EXPECT_EQ(red(25, 11) + red(25, kHeight - 1 - 11), 0);
        EXPECT_EQ(red(35, 11) + red(35, kHeight - 1 - 11), 0);

        // The clips ended with their loop passes, so the test drops its own hold on the texture
        // here, while the device still exists. The renderer then goes at the end of its block,
        // before ReleaseDevice.
        image.reset();
        renderer.ReleaseGraphics(false);
    }
    context.ReleaseDevice(true);
    ob::res::CClipsFactory::SetClipServices({});
}

} // namespace
