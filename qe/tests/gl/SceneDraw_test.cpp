// A scene drawn on the OpenGL device, headless, read back: overlapping images in depth order, and an
// image between a mask's begin and end markers cut by the mask.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/RenderEffects.h"
#include "engine/graphics/RenderServices.h"
#include "qe/CLevelLoader.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"
#include "qe/tests/LevelBytes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace
{

using namespace ob::graphics;
using ob::misc::Color;
using namespace qe_test;

// The scene, the renderer and its source size share this side, so one scene unit falls on one
// target pixel and the checks below can use scene coordinates directly.
constexpr int kSide = 32;

// Passes the renderer's shader requests on to the factory. It holds the factory by reference, so
// the factory must outlive it; the test declares shaders before services for that reason.
struct Services : IRenderServices
{
    explicit Services(ob::res::CShadersFactory& f) : factory(f) {}
    std::shared_ptr<CShader> GetTexturedShader() override { return factory.GetTexturedShader(); }
    std::shared_ptr<CShader> GetSimpleShader() override { return factory.GetSimpleShader(); }
    void RestoreShader(CShader& s) override { s.Restore(); }
    bool NeedsTexelSize(const CShader& s) override { return s.m_NeedsTexelSize; }
    bool SetTexScale(CShader& s, float x, float y) override { return SetShaderTexScale(&s, x, y); }
    ob::res::CShadersFactory& factory;
};

// Builds a 16 by 16 texture by asking the callback for each texel, row by row. A texel is
// 0xAARRGGBB: 0xFFFF0000 is opaque red, 0x00FFFFFF is white with zero alpha.
std::shared_ptr<CTexture> MakeTexture(const std::function<uint32_t(int, int)>& pixel)
{
    auto t = std::make_shared<CTexture>(new CSurface(16, 16, 0), nullptr, nullptr);
    std::vector<uint32_t> pixels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[y * 16 + x] = pixel(x, y);
    // CreateTexture reports success as 0, and it has to run before the upload, which needs a
    // texture to fill. These checks are EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_EQ(t->m_Surface->CreateTexture(), 0u);
    EXPECT_TRUE(t->m_Surface->UploadPixels(pixels.data()));
    return t;
}

// Records in draw order from the top: "top" over "bottom", then the mask pair around "masked".
std::vector<uint8_t> DrawLevel()
{
    ByteBuilder b;
    const size_t script = Container(b);
    const Counted level = LevelHeader(b, "gl", "");
    const Counted scene = SceneHeader(b, "s", "", 1, 1, kSide, kSide);
    // The two numbers after the empty string are the image's centre, the next two its size. Centre
    // 12 with size 8 covers pixels 8 to 15, and "bottom" covers 12 to 19, so the two overlap in 12
    // to 15 on both axes.
    Image(b, "top", 1, "", 12, 12, 8, 8);
    Image(b, "bottom", 2, "", 16, 16, 8, 8);
    // Drawing runs from the last record to the first, so the end marker is written before the
    // masked image and the begin marker after it. Swapping them would put the end of the mask
    // ahead of its beginning.
    Image(b, "end", 3, "", 0, 0, 0, 0, 0, false, false, {}, "", 0, "mask_end");
    Image(b, "masked", 4, "", 8, 24, 8, 8);
    Image(b, "begin", 5, "", 8, 24, 8, 8, 0, false, false, {}, "", 0, "mask_begin");
    // The 5 equals the number of Image records written above; change both together.
    EndScene(b, scene, 5);
    return EndLevel(b, script, level, 1);
}

TEST(GlSceneDraw, ImagesInDepthOrderAndTheMaskedOneCut)
{
    testing_support::TempDir dir;
    // The log file lies inside dir, so dir is declared first and destroyed last.
    testing_support::LogCapture log{dir / "test.oblog"};
    const auto bytes = DrawLevel();
    dir.Write("levels/level_gl.xml", std::string(bytes.begin(), bytes.end()));
    qe::CLevelLoader loader(ob::fs::CPath::FromUtf8(dir / "levels"));
    ASSERT_TRUE(loader.LoadLevel(ob::ShortString("gl")));

    CD3D9Context& context = CD3D9Context::Instance();
    context.SetBackend(nullptr);
    {
        // The renderer, factories and host live in this inner block so that they are gone before
        // the device is released at the end of the test.
        auto renderer = std::make_unique<CRenderer>(context);
        ob::res::CResourceManager manager;
        ob::res::CGraphicsFactory graphics;
        ob::res::CShadersFactory shaders;
        Services services(shaders);
        IRenderServices::Set(&services);
        renderer->m_Width = kSide;
        renderer->m_Height = kSide;
        renderer->SetSourceSize(kSide, kSide);
        ASSERT_TRUE(renderer->InitGraphics());
        ASSERT_NE(context.m_Device, nullptr) << "no GL device";
        CEngineRenderPipelineHost host(*renderer, &graphics, &shaders);
        // The previous host is kept so that it can be put back once drawing is done.
        IRenderPipelineHost* previous = IRenderPipelineHost::Set(&host);

        // Declared outside the level's block because the pixels are checked after the scene and
        // its textures have been destroyed.
        std::vector<uint8_t> pixels;
        {
            auto level = loader.CreateLevel(nullptr, nullptr);
            qe::CScene* scene = level->FindScene(ob::ShortString("s"));
            scene->Open();
            const auto image = [&](const char* name)
            { return static_cast<qe::CImageObject*>(scene->FindObject(ob::ShortString(name))); };
            ASSERT_TRUE(image("top")->SetImage(MakeTexture([](int, int) { return 0xFFFF0000u; })));
            ASSERT_TRUE(image("bottom")->SetImage(MakeTexture([](int, int) { return 0xFF00FF00u; })));
            ASSERT_TRUE(image("masked")->SetImage(MakeTexture([](int, int) { return 0xFFFFFFFFu; })));
            // Both halves of the mask are white and differ in alpha alone, so the cut has to come
            // from alpha. Texels 0 to 7 land on the left half of the 8 pixel wide image, screen x
            // 4 to 7.
            ASSERT_TRUE(image("begin")->SetImage(
                MakeTexture([](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu; })));

            ASSERT_TRUE(renderer->BeginFrame());
            // Blue appears in none of the images, so a blue pixel means that nothing was drawn
            // there.
            renderer->Device().Clear(Color{0, 0, 255, 255});
            scene->Draw(*renderer);
            // Flush comes before the read so that queued drawing reaches the target, and the read
            // comes before Present, after which the back buffer's contents are no longer
            // guaranteed.
            renderer->Device().Flush();
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(context.m_Device->ReadTarget(0, pixels, w, h));
            ASSERT_EQ(w, static_cast<uint32_t>(kSide));
            renderer->Device().Present();
            scene->Close(true);
        }
        const auto at = [&](int x, int y) -> std::array<int, 3>
        {
            // The target is read as rows of kSide pixels, 4 bytes each in blue, green, red order.
            // Pixel (9, 9) starts at (9 * 32 + 9) * 4 = 1188, so its red is byte 1190.
            const size_t i = (static_cast<size_t>(y) * kSide + x) * 4;
            return {pixels[i + 2], pixels[i + 1], pixels[i]};
        };
        const auto expect = [&](int x, int y, std::array<int, 3> rgb)
        {
            const auto got = at(x, y);
            // Each channel may be off by 2, which leaves room for rounding in blending and
            // conversion.
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(got[c] - rgb[c]), 2)
                    << "pixel (" << x << ", " << y << "): " << got[0] << " " << got[1] << " " << got[2];
        };
        // The sampled points keep at least one pixel away from the image edges, where filtering
        // could mix colours.
        expect(9, 9, {255, 0, 0});      // top alone
        expect(14, 14, {255, 0, 0});    // the overlap: the first record is on top
        expect(18, 18, {0, 255, 0});    // bottom alone
        expect(5, 24, {255, 255, 255}); // the masked image's left half shows
        expect(10, 24, {0, 0, 255});    // its right half is cut
        expect(2, 2, {0, 0, 255});

        IRenderPipelineHost::Set(previous);
        // The renderer lets go of its graphics while the render services are still set; they are
        // cleared before the local services object goes away.
        renderer->ReleaseGraphics(false);
        IRenderServices::Set(nullptr);
    }
    context.ReleaseDevice(true);
}

} // namespace
