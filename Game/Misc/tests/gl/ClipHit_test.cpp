// The pixel-exact clip hit test against what the OpenGL device draws (headless: SDL's offscreen
// driver on Mesa): a 45°-rotated image inside a scaled nested clip, its texture pixels read back
// from the device, an alpha mask that overrules them, and the cut for clips squashed to nothing.

#include "Game/Misc/Misc.h"

#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CClipViewObject.h"
#include "engine/misc/anim/CImageObject.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "testing/ByteBuilder.h"
#include "testing/ClipFixture.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::ShortString;
using ob::misc::FloatVector;
using ob::misc::anim::CClip;
using ob::misc::anim::CClipViewObject;
using ob::misc::anim::CImageObject;

constexpr int kSize = 32;

// A 32 x 32 clip holding, at its centre, a view of an 8 x 8 clip drawn at twice its size; that clip
// holds a 4 x 4 image at its centre turned by 45°.
const char* kOuter = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="32" h="32">
<clip id="view" clip_id="inner" vis="true" p="16 16" py="-8 -8 8 -8 8 8 -8 8">
<kp t="0" p="16 16" py="-8 -8 8 -8 8 8 -8 8" c="-1"/></clip></Clip>)";
const char* kInner = R"(<?xml version="1.0" encoding="utf-8"?><Clip w="8" h="8">
<image id="pic" vis="true" p="4 4" py="-2 -2 2 -2 2 2 -2 2" a="0.7853982">
<kp t="0" p="4 4" py="-2 -2 2 -2 2 2 -2 2" a="0.7853982" c="-1"/></image></Clip>)";

// Seen on screen, the image's top-left texel quadrant lies above its centre (16, 16), the top-right
// one to its right, the bottom-left one to its left and the bottom-right one below it.
const FloatVector kTopLeft{16.0f, 13.0f};
const FloatVector kTopRight{19.0f, 16.0f};
const FloatVector kBottomLeft{13.0f, 16.0f};
const FloatVector kBottomRight{16.0f, 19.0f};

// 4 x 4, opaque red in the top-left quadrant only, resident on the device alone (no pixel copy).
std::shared_ptr<CTexture> QuadrantImage()
{
    auto* surface = new CSurface(4, 4, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    std::vector<uint32_t> pixels(16, 0x00000000u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            pixels[y * 4 + x] = 0xFFFF0000u;
    EXPECT_TRUE(surface->UploadPixels(pixels.data()));
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ShortString("quadrant");
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 4;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 4;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    return std::make_shared<CTexture>(surface, desc, nullptr);
}

// An alpha-mask bindump for "quadrant" that says the opposite of its pixels: transparent in the
// top-left quadrant, opaque elsewhere (rows: 0 0 1 1, 0 0 1 1, 1 1 1 1, 1 1 1 1).
std::string OppositeMask()
{
    using F = ob::res::AlphamaskFormat;
    static_assert(F::kName == 0 && F::kWidth == 96 && F::kOffset == 100 && F::kUniform == 108 &&
                  F::kEntrySize == 112);
    const uint16_t runs[] = {0x0002, 0x8002, 0x0002, 0x800A};
    std::vector<uint8_t> name(F::kWidth, 0);
    ShortString id("quadrant");
    id.UpdateHash();
    id.WriteStored(name.data());
    testing_support::ByteBuilder b;
    b.Text("APH").U8(F::kRevision).U32(1);
    // Name, width, height, offset (in the file) and size of the runs, uniform flag, first value, scan
    // order (rows).
    b.Bytes(name).U16(4).U16(4).U32(F::kHeaderSize + F::kEntrySize).U32(sizeof runs).U8(0).U8(0).U8(1).U8(0);
    for (uint16_t run : runs)
        b.U16(run);
    return b.AsString();
}

class GlClipHit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_World.Add("outer", kOuter);
        m_World.Add("inner", kInner);
        m_Context.SetBackend(nullptr);
        m_Renderer = std::make_unique<CRenderer>(m_Context);
        m_Renderer->m_Width = kSize;
        m_Renderer->m_Height = kSize;
        m_Renderer->SetSourceSize(kSize, kSize);
        ASSERT_TRUE(m_Renderer->InitGraphics());
        ASSERT_NE(m_Context.m_Device, nullptr) << "no GL device";
        ASSERT_TRUE(m_Clip.Load(ShortString("outer")));
        // Drawn at its own size about its centre: clip coordinates are screen pixels.
        m_Clip.SetPosition({kSize / 2.0f, kSize / 2.0f});
        m_Clip.SetScale({kSize, kSize});
        auto* view = dynamic_cast<CClipViewObject*>(m_Clip.FindObject("view"));
        ASSERT_NE(view, nullptr);
        m_Pic = dynamic_cast<CImageObject*>(view->GetClip().FindObject("pic"));
        ASSERT_NE(m_Pic, nullptr);
        m_Image = QuadrantImage();
        m_Pic->SetImage(m_Image);
    }
    void TearDown() override
    {
        m_Pic = nullptr;
        m_Clip.ClearAll();
        m_Image.reset();
        if (m_Renderer)
            m_Renderer->ReleaseGraphics(false);
        m_Renderer.reset();
        m_Context.ReleaseDevice(true);
    }

    // The red channel of every screen pixel, rows top first.
    std::vector<uint8_t> DrawRed()
    {
        std::vector<uint8_t> red;
        EXPECT_TRUE(m_Renderer->BeginFrame());
        m_Clip.Draw(*m_Renderer);
        m_Renderer->Device().Flush();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(m_Context.m_Device->ReadTarget(0, bgra, w, h));
        EXPECT_EQ(w, static_cast<uint32_t>(kSize));
        EXPECT_EQ(h, static_cast<uint32_t>(kSize));
        m_Renderer->Device().Present();
        for (size_t i = 2; i < bgra.size(); i += 4)
            red.push_back(bgra[i]);
        return red;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    testing_support::ClipWorld m_World;
    CD3D9Context& m_Context = CD3D9Context::Instance();
    std::unique_ptr<CRenderer> m_Renderer;
    CClip m_Clip;
    CImageObject* m_Pic = nullptr;
    std::shared_ptr<CTexture> m_Image;
};

TEST_F(GlClipHit, RotatedImageInANestedClipIsHitWhereItIsDrawnOpaque)
{
    ASSERT_FALSE(m_Image->m_Surface->m_Pixels);
    EXPECT_TRUE(game::IsClipHit(m_Clip, kTopLeft));
    EXPECT_TRUE(m_Image->m_Surface->m_Pixels); // read back from the device once
    EXPECT_FALSE(game::IsClipHit(m_Clip, kTopRight));
    EXPECT_FALSE(game::IsClipHit(m_Clip, kBottomLeft)); // the quadrant a turn the other way would give
    EXPECT_FALSE(game::IsClipHit(m_Clip, kBottomRight));
    EXPECT_FALSE(game::IsClipHit(m_Clip, {2.0f, 2.0f}));

    // Every pixel drawn clearly opaque is hit, every one drawn clearly empty is missed.
    const std::vector<uint8_t> red = DrawRed();
    ASSERT_EQ(red.size(), static_cast<size_t>(kSize * kSize));
    int opaque = 0;
    int empty = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t r = red[static_cast<size_t>(y) * kSize + x];
            const bool hit = game::IsClipHit(m_Clip, {x + 0.5f, y + 0.5f});
            if (r > 200)
            {
                ++opaque;
                EXPECT_TRUE(hit) << x << "," << y << " drawn " << int{r};
            }
            else if (r < 30)
            {
                ++empty;
                EXPECT_FALSE(hit) << x << "," << y << " drawn " << int{r};
            }
        }
    EXPECT_GE(opaque, 4);
    EXPECT_GE(empty, kSize * kSize - 40);
}

TEST_F(GlClipHit, AnAlphaMaskOverrulesThePixels)
{
    ob::res::CResourceManager manager;
    ob::res::CAlphamasksFactory masks;
    auto* desc = new ob::res::CCommonAssetDesc(ob::res::kTypeAlphamasks, ShortString("masks"), ShortString());
    desc->m_File = "_b_masks.xml";
    ASSERT_EQ(masks.OnNewResource(desc, testing_support::HeapAssetData(OppositeMask())), ob::res::kResOk);

    EXPECT_FALSE(game::IsClipHit(m_Clip, kTopLeft));    // an opaque pixel, the mask answers 1
    EXPECT_TRUE(game::IsClipHit(m_Clip, kBottomRight)); // a transparent pixel, the mask answers 2
    EXPECT_TRUE(game::IsClipHit(m_Clip, kBottomLeft));
    EXPECT_FALSE(m_Image->m_Surface->m_Pixels); // no pixel was read
}

TEST_F(GlClipHit, AClipSquashedOnOneAxisIsNeverHit)
{
    const FloatVector scales[] = {{0.05f, kSize}, {kSize, 0.05f}, {-0.05f, kSize}};
    for (const FloatVector& scale : scales)
    {
        m_Clip.SetScale(scale);
        EXPECT_FALSE(game::IsClipHit(m_Clip, kTopLeft)) << scale.x << " x " << scale.y;
    }
    m_Clip.SetScale({-kSize, kSize}); // mirrored, not squashed
    EXPECT_TRUE(game::IsClipHit(m_Clip, kTopLeft));
}

} // namespace
