/*
 * Checks how image objects are hit and drawn, and when area objects draw their outline. The
 * fixture places a 4 x 4 image at twice its size, so each pixel covers 2 x 2 scene units and a
 * test can aim at a single one. Drawing tests begin a frame, draw into the test renderer and
 * compare the vertices it recorded.
 */
#include "qe/SceneObjects.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{

// A 4 x 4 image, opaque but for pixel (1, 2) with alpha 0 and pixel (2, 1) with alpha 1.
std::shared_ptr<ob::graphics::CTexture> MakeImage()
{
    auto* surface = new ob::graphics::CSurface(4, 4, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    uint32_t pixels[16];
    for (uint32_t& p : pixels)
        p = 0xFF336699u;
    // Pixels are stored row by row, so (1, 2) is index 2 * 4 + 1 = 9. The alpha is the top byte of
    // each value.
    pixels[2 * 4 + 1] = 0x00336699u;
    pixels[1 * 4 + 2] = 0x01336699u;
    EXPECT_TRUE(surface->UploadPixels(pixels));
    auto* desc = new ob::res::CImageAssetDesc();
    desc->m_Id = ob::ShortString("img");
    // All three sizes are equal, so no trimming or scaling comes between image pixels and texture
    // pixels.
    desc->m_InitialSize.m_Width = desc->m_LogicalSize.m_Width = desc->m_ImageSize.m_Width = 4;
    desc->m_InitialSize.m_Height = desc->m_LogicalSize.m_Height = desc->m_ImageSize.m_Height = 4;
    desc->m_TexRect = {0.0f, 0.0f, 1.0f, 1.0f};
    desc->m_Finished = 1;
    // The surface and the description are handed over as raw pointers and not deleted here.
    return std::make_shared<ob::graphics::CTexture>(surface, desc, nullptr);
}

class ImageObject : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin(); // the device makes textures once a frame has begun
        m_Image.m_Image = MakeImage();
        // Centre (12, 12), displayed 8 x 8: two scene units per pixel, from (8, 8).
        m_Image.m_Position = {12, 12};
        // Half of 8 is 4, so the rectangle starts at 12 - 4 = 8 and ends at 16 on both axes.
        m_Image.m_Size = {8, 8};
    }
    // The scene point at the centre of pixel (x, y).
    static ob::misc::IntVector At(int x, int y) { return {8 + 2 * x + 1, 8 + 2 * y + 1}; }

    // Begins a new frame for each call, so the result holds the vertices of this one drawing and
    // can be compared with another call's.
    std::vector<os::RenderVertex> DrawAt(float angle)
    {
        m_Image.m_Angle = angle;
        Begin();
        m_Image.Draw(*m_Renderer);
        return Drawn();
    }

    qe::CImageObject m_Image{nullptr};
};

TEST_F(ImageObject, HitsByPixelAlphaWithFlipsMirrored)
{
    EXPECT_TRUE(m_Image.HitTest(At(0, 0)));
    EXPECT_FALSE(m_Image.HitTest(At(1, 2))); // alpha 0
    EXPECT_TRUE(m_Image.HitTest(At(2, 1)));  // alpha 1
    EXPECT_FALSE(m_Image.HitTest({7, 7}));   // outside
    // 16 is the right edge itself and is already outside.
    EXPECT_FALSE(m_Image.HitTest({16, 12}));

    // Flag 1 mirrors horizontally: column 1 moves to 3 - 1 = 2, while the row stays.
    m_Image.m_FlipFlags = 1; // pixel (1, 2) now shows at (2, 2)
    EXPECT_TRUE(m_Image.HitTest(At(1, 2)));
    EXPECT_FALSE(m_Image.HitTest(At(2, 2)));
    // Flag 2 alone mirrors vertically: row 2 moves to 3 - 2 = 1, while the column stays.
    m_Image.m_FlipFlags = 2; // and at (1, 1)
    EXPECT_FALSE(m_Image.HitTest(At(1, 1)));

    // Without an image there is no alpha to look up, so nothing is hit.
    m_Image.m_Image.reset();
    EXPECT_FALSE(m_Image.HitTest(At(0, 0)));
}

TEST_F(ImageObject, HalfADegreeStillDrawsAxisAligned)
{
    const auto straight = DrawAt(0.0f);
    ASSERT_FALSE(straight.empty());
    // Angles are in radians: 0.008 is about 0.46 degrees and 0.009 about 0.52, one on each side of
    // the half degree.
    const auto almost = DrawAt(0.008f);
    const auto turned = DrawAt(0.009f);
    ASSERT_EQ(almost.size(), straight.size());
    ASSERT_EQ(turned.size(), straight.size());
    bool same = true;
    bool moved = false;
    for (size_t i = 0; i < straight.size(); ++i)
    {
        // Every vertex has to match for the small angle, while for the larger one a single moved
        // vertex is enough.
        same = same && almost[i].x == straight[i].x && almost[i].y == straight[i].y;
        moved = moved || turned[i].x != straight[i].x || turned[i].y != straight[i].y;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(moved);
}

TEST_F(ImageObject, AlphaMultipliesIntoTheColour)
{
    m_Image.m_Color = {255, 255, 255, 255};
    const auto plain = DrawAt(0.0f);
    m_Image.m_Alpha = 0.5f;
    const auto half = DrawAt(0.0f);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(half.size(), plain.size());
    EXPECT_EQ(plain[0].diffuse >> 24, 255u);
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up.
    EXPECT_EQ(half[0].diffuse >> 24, 127u);
}

TEST_F(ImageObject, AreasDrawTheirOutlineOnlyForDebugRenderExactlyTrue)
{
    struct Case
    {
        const char* xml;
        bool on;
    };
    // The value is compared with its case, a missing attribute counts as off, and the attribute
    // counts only on a settings root.
    const Case kCases[] = {
        {R"(<?xml version="1.0"?><settings debug_render="true"/>)", true},
        {R"(<?xml version="1.0"?><settings debug_render="True"/>)", false},
        {R"(<?xml version="1.0"?><settings/>)", false},
        {R"(<?xml version="1.0"?><other debug_render="true"/>)", false},
    };
    for (const Case& c : kCases)
    {
        ob::core::CSettingsGroup root;
        ASSERT_TRUE(root.ReadXml(c.xml, std::strlen(c.xml)));
        EXPECT_EQ(qe::ReadDebugRender(&root), c.on) << c.xml;
    }
    EXPECT_FALSE(qe::ReadDebugRender(nullptr));

    qe::CAreaObject area(nullptr);
    area.m_Points = {{0, 0}, {10, 0}, {10, 10}};
    // Forces the outline off, so the result doesn't depend on any settings; 1 forces it on.
    qe::SetDebugRenderForTest(0);
    Begin();
    area.Draw(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
    qe::SetDebugRenderForTest(1);
    Begin();
    area.Draw(*m_Renderer);
    EXPECT_FALSE(Drawn().empty()); // three edges and the centre square
    // The override is global, so the test ends with -1 and not with one of the forced values.
    qe::SetDebugRenderForTest(-1);
}

} // namespace
