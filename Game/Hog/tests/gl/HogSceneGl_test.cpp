// The round's scene against what the OpenGL device draws (headless: SDL's offscreen driver on
// Mesa): the view draws only the objects the passing list keeps, where the camera puts them, and a
// silhouette read back from the device is white with the source's alpha.

#include "Game/Hog/tests/HogSceneFixture.h"

#include "Game/Hog/CHogSceneEffects.h"
#include "Game/Hog/CHogViewSingleScene.h"

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "qe/SceneObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::ShortString;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// The vector needs w * h entries, one 0xAARRGGBB word per pixel. EXPECT is used because a fatal
// ASSERT cannot stand in a function that returns a value.
std::shared_ptr<CTexture> Solid(uint16_t w, uint16_t h, const std::vector<uint32_t>& pixels)
{
    auto* surface = new CSurface(w, h, 0);
    EXPECT_EQ(surface->CreateTexture(), 0u);
    EXPECT_TRUE(surface->UploadPixels(pixels.data()));
    surface->FreePixelCopy(); // on the device alone
    return std::make_shared<CTexture>(surface, nullptr, nullptr);
}

class GlHogScene : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, but TearDown still runs.
    void SetUp() override
    {
        m_Context.SetBackend(nullptr);
        m_Renderer = std::make_unique<CRenderer>(m_Context);
        m_Renderer->m_Width = kWidth;
        m_Renderer->m_Height = kHeight;
        // The source size equals the output size, so the tests can name pixels without scaling.
        m_Renderer->SetSourceSize(kWidth, kHeight);
        ASSERT_TRUE(m_Renderer->InitGraphics());
        ASSERT_NE(m_Context.m_Device, nullptr) << "no GL device";
    }
    void TearDown() override
    {
        // The renderer goes before the device it draws with. The context is a singleton that
        // outlives the fixture, so its device is released here and the next test sets up its own.
        if (m_Renderer)
            m_Renderer->ReleaseGraphics(false);
        m_Renderer.reset();
        m_Context.ReleaseDevice(true);
    }

    // The view drawn on black; answers the pixels (BGRA, rows top first).
    std::vector<uint8_t> DrawView(game::CHogViewSingleScene& view)
    {
        EXPECT_TRUE(m_Renderer->BeginFrame());
        // Opaque black, so a pixel that no object covers reads red 0.
        m_Renderer->Device().Clear(ob::misc::Color{0, 0, 0, 255});
        view.Draw(*m_Renderer);
        m_Renderer->Device().Flush();
        std::vector<uint8_t> bgra;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(m_Context.m_Device->ReadTarget(0, bgra, w, h));
        // Red takes its row stride from kWidth, so another width would make it read the wrong
        // pixels.
        EXPECT_EQ(w, static_cast<uint32_t>(kWidth));
        m_Renderer->Device().Present();
        return bgra;
    }
    // Red is the third byte of a BGRA pixel: (512, 384) reads byte (384 * 1024 + 512) * 4 + 2 =
    // 1574914.
    static uint8_t Red(const std::vector<uint8_t>& bgra, int x, int y)
    {
        return bgra[(static_cast<size_t>(y) * kWidth + x) * 4 + 2];
    }

    hog_test::SceneWorld m_World;
    CD3D9Context& m_Context = CD3D9Context::Instance();
    std::unique_ptr<CRenderer> m_Renderer;
};

TEST_F(GlHogScene, ViewDrawsTheKeptObjectsWhereTheCameraPutsThem)
{
    game::CHogViewSingleScene view(ShortString("hogv"), false, {kWidth, kHeight});
    auto* centre = dynamic_cast<qe::CImageObject*>(view.GetScene()->FindObject(ShortString("0_centre")));
    ASSERT_NE(centre, nullptr);
    centre->SetImage(Solid(4, 4, std::vector<uint32_t>(16, 0xFFFF0000u)));

    // 100 x 40 about the scene's centre: screen (462..562, 364..404) at zoom 1.
    auto shown = DrawView(view);
    // Two points inside the rectangle, then one 7 pixels left of its edge at 462 and one 6 pixels
    // below its edge at 404.
    EXPECT_EQ(Red(shown, 512, 384), 255);
    EXPECT_EQ(Red(shown, 470, 370), 255);
    EXPECT_EQ(Red(shown, 455, 384), 0);
    EXPECT_EQ(Red(shown, 512, 410), 0);

    view.ShowOnly({ShortString("2_small")});
    auto hidden = DrawView(view);
    EXPECT_EQ(Red(hidden, 512, 384), 0) << "not in the passing list";
}

TEST_F(GlHogScene, SilhouetteReadBackIsWhiteWithTheSourceAlpha)
{
    std::vector<uint32_t> pixels(16);
    // Alpha runs from 0 to 15 * 17 = 255 in even steps. The mask keeps the colour product out of
    // the alpha byte, which it would reach from i = 14 on.
    for (uint32_t i = 0; i < 16; ++i)
        pixels[i] = ((i * 17u) << 24) | (0x00123456u * (i + 1) & 0x00FFFFFFu);
    auto source = Solid(4, 4, pixels);
    // Without a pixel copy the silhouette can only come from what the device holds.
    ASSERT_FALSE(source->m_Surface->m_Pixels);

    std::shared_ptr<CTexture> silhouette = game::MakeSilhouetteImage(source.get());
    ASSERT_NE(silhouette, nullptr);
    EXPECT_FALSE(source->m_Surface->m_Pixels) << "the read copy is freed again";
    CSurface* made = silhouette->m_Surface;
    // Dropping the copy and reading again compares the device's pixels, not leftovers in memory.
    // For i = 5 the alpha is 0x55, so 0x55FFFFFF is expected.
    made->FreePixelCopy();
    ASSERT_TRUE(made->AllocatePixelCopy());
    made->ReadPixels();
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(made->m_Pixels[i], (pixels[i] & 0xFF000000u) | 0x00FFFFFFu) << i;
    EXPECT_EQ(silhouette->GetWidth(), 4u);
}

} // namespace
