// Widgets drawn through the renderer on the OpenGL device, headless, read back pixel by pixel: the
// progress bar's fill crop and the render-control widget's mask.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/RenderServices.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CRenderControlWidget.h"
#include "engine/res/CResourceManager.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using namespace ob::gui;
using ob::ShortString;
using ob::misc::Color;

// The target is 64 x 32, enough for the 40 x 8 bar and for the 16 x 16 control at (8, 8). Expect
// uses the width as the row length, so probes have to stay inside these bounds.
constexpr int kWidth = 64;
constexpr int kHeight = 32;

// Answers the engine's shader requests from the factory the fixture owns. It holds only a
// reference, so it is registered after the factory exists and withdrawn before the factory is
// destroyed.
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

// The engine host, with mask images by name from the test.
struct Host : CEngineRenderPipelineHost
{
    using CEngineRenderPipelineHost::CEngineRenderPipelineHost;
    CTexture* GetImage(const ShortString& name) override
    {
        // Unlike operator[], find adds no null entry for an unknown name. The stored pointers are
        // borrowed, so the fixture's texture list has to keep the textures alive.
        auto it = images.find(std::string(name.View()));
        return it != images.end() ? it->second : nullptr;
    }
    std::map<std::string, CTexture*> images;
};

// Gives each test its own renderer, factories and open frame. A test only has to make textures,
// call Show and probe pixels with Expect.
class GlWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.SetBackend(nullptr);
        m_Renderer = std::make_unique<CRenderer>(m_Context);
        m_Manager = std::make_unique<ob::res::CResourceManager>();
        m_Graphics = std::make_unique<ob::res::CGraphicsFactory>();
        m_Shaders = std::make_unique<ob::res::CShadersFactory>();
        m_Services = std::make_unique<Services>(*m_Shaders);
        IRenderServices::Set(m_Services.get());
        m_Renderer->m_Width = kWidth;
        m_Renderer->m_Height = kHeight;
        m_Renderer->SetSourceSize(kWidth, kHeight);
        // A fatal failure from here on skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_Renderer->InitGraphics());
        ASSERT_NE(m_Context.m_Device, nullptr) << "no GL device";
        m_Host = std::make_unique<Host>(*m_Renderer, m_Graphics.get(), m_Shaders.get());
        // Set hands back the host registered before; TearDown restores it, so nothing later in the
        // process reaches a destroyed one.
        m_PreviousHost = IRenderPipelineHost::Set(m_Host.get());
        ASSERT_TRUE(m_Renderer->BeginFrame());
    }
    void TearDown() override
    {
        // The registration changes before this host is destroyed, and the host goes before the
        // textures its map points to.
        IRenderPipelineHost::Set(m_PreviousHost);
        m_Host.reset();
        m_Textures.clear();
        m_Renderer->Device().Present();
        m_Renderer->ReleaseGraphics(false);
        IRenderServices::Set(nullptr);
        m_Shaders.reset();
        m_Graphics.reset();
        m_Manager.reset();
        m_Renderer.reset();
        // The context is a process-wide singleton that outlives the fixture, so its device is
        // released explicitly, after everything that was built on it.
        m_Context.ReleaseDevice(true);
    }
    // A 16 x 16 texture from a pixel function (0xAARRGGBB).
    std::shared_ptr<CTexture> MakeTexture(const std::function<uint32_t(int, int)>& pixel)
    {
        auto t = std::make_shared<CTexture>(new CSurface(16, 16, 0), nullptr, nullptr);
        std::vector<uint32_t> pixels(16 * 16);
        // Stored row by row: pixel (3, 2) lands at index 2 * 16 + 3 = 35.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels[y * 16 + x] = pixel(x, y);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a texture. CreateTexture reports success as 0.
        EXPECT_EQ(t->m_Surface->CreateTexture(), 0u);
        EXPECT_TRUE(t->m_Surface->UploadPixels(pixels.data()));
        // The list shares ownership until TearDown, so a test may keep just the raw pointer, as
        // the mask test does.
        m_Textures.push_back(t);
        return t;
    }
    // Clears to blue, renders the widget, reads the target back.
    void Show(CBaseWidget& widget)
    {
        // Clearing on each call keeps successive Show calls in one test independent and leaves
        // blue wherever the widget draws nothing.
        m_Renderer->Device().Clear(Color{0, 0, 255, 255});
        widget.Render(*m_Renderer);
        // Drawing that is still pending has to reach the target before it is read.
        m_Renderer->Device().Flush();
        uint32_t w = 0, h = 0;
        // A failed ASSERT leaves only Show, not the test that called it.
        ASSERT_TRUE(m_Context.m_Device->ReadTarget(0, m_Pixels, w, h));
        ASSERT_EQ(w, static_cast<uint32_t>(kWidth));
    }
    void Expect(int x, int y, std::array<int, 3> rgb) const
    {
        // Four bytes per pixel, blue first: (18, 4) starts at (4 * 64 + 18) * 4 = 1096 and has its
        // red at 1098. Alpha is not compared.
        const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
        const std::array<int, 3> got{m_Pixels[i + 2], m_Pixels[i + 1], m_Pixels[i]};
        // A difference of up to 2 per channel passes, which leaves room for rounding.
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - rgb[c]), 2) << "pixel (" << x << ", " << y << ") channel " << c
                                                    << ": " << got[0] << " " << got[1] << " " << got[2];
    }

    testing_support::TempDir m_Dir;
    // Declared after m_Dir because its path comes from there; destruction runs in reverse, so the
    // log goes before the directory.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CD3D9Context& m_Context = CD3D9Context::Instance();
    std::unique_ptr<CRenderer> m_Renderer;
    std::unique_ptr<ob::res::CResourceManager> m_Manager;
    std::unique_ptr<ob::res::CGraphicsFactory> m_Graphics;
    std::unique_ptr<ob::res::CShadersFactory> m_Shaders;
    std::unique_ptr<Services> m_Services;
    std::unique_ptr<Host> m_Host;
    IRenderPipelineHost* m_PreviousHost = nullptr;
    std::vector<std::shared_ptr<CTexture>> m_Textures;
    std::vector<uint8_t> m_Pixels;
};

TEST_F(GlWidgets, ProgressShowsTheLeftPartOfTheWholeFillImage)
{
    // Left half green, right half red: a squashed fill would show red inside the filled part.
    auto fill = MakeTexture([](int x, int) { return x < 8 ? 0xFF00FF00u : 0xFFFF0000u; });
    CProgressBarWidget bar(ShortString("bar"));
    bar.SetImages(CImage(), CImage(fill));
    bar.SetSize(40, 8);

    // Half of 40 is 20 filled pixels: 18 is inside, 21 is outside, and row 10 lies below the
    // 8-pixel height.
    bar.SetProgress(0.5f);
    Show(bar);
    Expect(1, 4, {0, 255, 0});
    Expect(18, 4, {0, 255, 0});
    Expect(21, 4, {0, 0, 255});
    Expect(38, 4, {0, 0, 255});
    Expect(5, 10, {0, 0, 255});

    bar.SetProgress(0.0f);
    Show(bar);
    Expect(1, 4, {0, 0, 255});
    Expect(30, 4, {0, 0, 255});

    // The image spans the whole bar, so its red half begins at pixel 20 and shows only now; 41 is
    // past the right edge.
    bar.SetProgress(1.0f);
    Show(bar);
    Expect(1, 4, {0, 255, 0});
    Expect(30, 4, {255, 0, 0});
    Expect(41, 4, {0, 0, 255});
}

TEST_F(GlWidgets, MaskLeavesTheTargetWhereItIsTransparent)
{
    // Both halves are white and differ only in alpha, so the mask's colour cannot explain a
    // difference between them.
    m_Host->images["half"] = MakeTexture([](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0x00FFFFFFu; }).get();
    auto sprite = MakeTexture([](int, int) { return 0xFFFFFFFFu; });

    ob::core::CSettingsGroup element, templates;
    element.AddAttribute(ShortString("mask"), "half");
    auto control = ob::misc::MakeRef<CRenderControlWidget>(ShortString("masked"));
    control->SetPosition(8, 8);
    control->SetSize(16, 16);
    control->ReadTemplate(element, templates);
    // ASSERT, because the clone check below indexes the first effect.
    ASSERT_EQ(control->GetEffects().size(), 1u);
    control->AddChild(ob::misc::MakeRef<CImageWidget>(CImage(sprite), ShortString("sprite")));

    Show(*control);
    // Offsets count from the control's corner at (8, 8): 2 and 6 fall on the opaque half of the
    // mask, 10 and 12 on the transparent half.
    Expect(8 + 2, 8 + 4, {255, 255, 255});
    Expect(8 + 6, 8 + 12, {255, 255, 255});
    Expect(8 + 12, 8 + 4, {0, 0, 255});
    Expect(8 + 10, 8 + 14, {0, 0, 255});

    // A deep clone draws through its own effect.
    ob::misc::CRefPtr<CBaseWidget> clone = control->DeepClone();
    ASSERT_EQ(clone->GetEffects().size(), 1u);
    EXPECT_NE(clone->GetEffects()[0], control->GetEffects()[0]);
    // Show clears the target first, so these pixels come from the clone alone.
    Show(*clone);
    Expect(8 + 2, 8 + 4, {255, 255, 255});
    Expect(8 + 12, 8 + 4, {0, 0, 255});
}

} // namespace
