// On the OpenGL device, headless: while a full-screen child that dims its owner is open, the owner
// is drawn once into its snapshot and then shown from it; after the close it draws every frame.

#include "../WindowFixture.h"

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CEngineRenderPipelineHost.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/graphics/RenderServices.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::graphics;

// Passes shader requests on to a factory it holds by reference, so the factory must outlive it.
// The fixture declares m_Shaders before m_Services for that: members are destroyed in reverse
// order.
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

// Counts the draws that reach the device.
class CountingWidget : public ob::gui::CWidget
{
public:
    CountingWidget() : CWidget(ob::ShortString("counter"), 0, 0u) { SetSize(32.0f, 32.0f); }
    void Draw(CRenderer& renderer) override
    {
        // Draw can also run while the device takes no draws. The quad is still submitted then, but
        // the counter stays put, so it tells real draws from skipped ones.
        if (renderer.Device().m_AcceptingDraws)
            ++draws;
        const ob::misc::FloatVector quad[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
        renderer.FillQuad(quad, ob::misc::Color{255, 0, 0, 255});
    }
    int draws = 0;
};

class OwnerSnapshotTest : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        m_Context.SetBackend(nullptr);
        m_Renderer = std::make_unique<CRenderer>(m_Context);
        m_Services = std::make_unique<Services>(m_Shaders);
        IRenderServices::Set(m_Services.get());
        m_Renderer->m_Width = 64;
        m_Renderer->m_Height = 64;
        m_Renderer->SetSourceSize(64, 64);
        // A fatal failure here skips the test body, but TearDown still runs. It then meets an
        // empty m_Host and a null m_PreviousHost, and both can be reset and set as they are.
        ASSERT_TRUE(m_Renderer->InitGraphics());
        ASSERT_NE(m_Context.m_Device, nullptr) << "no GL device";
        m_Host = std::make_unique<CEngineRenderPipelineHost>(*m_Renderer, &m_Graphics, &m_Shaders);
        // Set returns the host that was installed before, which TearDown puts back for the tests
        // that follow.
        m_PreviousHost = IRenderPipelineHost::Set(m_Host.get());
    }
    void TearDown() override
    {
        // The host refers to the renderer, so it is uninstalled and destroyed first. The services
        // are unregistered while the object still exists; m_Services itself goes with the fixture.
        IRenderPipelineHost::Set(m_PreviousHost);
        m_Host.reset();
        m_Renderer->ReleaseGraphics(false);
        IRenderServices::Set(nullptr);
        m_Renderer.reset();
        m_Context.ReleaseDevice(true);
        WindowFixture::TearDown();
    }
    // An update and a drawn frame of the whole tree.
    void DrawnFrame(ob::gui::CBaseWidget& root)
    {
        Frame(root, 16);
        // A failed assertion leaves only this helper, not the calling test, whose loop goes on to
        // its next frame.
        ASSERT_TRUE(m_Renderer->BeginFrame());
        m_Renderer->Device().Clear(ob::misc::Color{0, 0, 0, 255});
        root.Render(*m_Renderer);
        m_Renderer->Device().Flush();
        m_Renderer->Device().Present();
    }

    CD3D9Context& m_Context = CD3D9Context::Instance();
    std::unique_ptr<CRenderer> m_Renderer;
    ob::res::CGraphicsFactory m_Graphics;
    ob::res::CShadersFactory m_Shaders;
    std::unique_ptr<Services> m_Services;
    std::unique_ptr<CEngineRenderPipelineHost> m_Host;
    IRenderPipelineHost* m_PreviousHost = nullptr;
};

TEST_F(OwnerSnapshotTest, TheOwnerDrawsOnceWhileCoveredAndEveryFrameAfter)
{
    struct Case
    {
        const char* fullscreen;
        int drawsWhileOpen;
    };
    // Five frames are drawn per case. With "true" the first frame fills the snapshot and the other
    // four show it, so the counter reaches 1. "True" is expected not to count as full-screen, so
    // the owner draws in all five.
    for (const Case& c : {Case{"true", 1}, Case{"True", 5}})
    {
        // New widgets for each case start the counter from 0 again.
        auto owner = ob::misc::MakeRef<window_test::TestWindow>("owner");
        auto counter = ob::misc::MakeRef<CountingWidget>();
        owner->AddChild(counter);
        auto cover = ob::misc::MakeRef<window_test::TestWindow>(
            "cover", std::initializer_list<std::pair<const char*, const char*>>{{"fullscreen", c.fullscreen},
                                                                                {"hide_parent", "true"}});
        owner->ShowModal(cover);
        for (int frame = 0; frame < 5; ++frame)
            DrawnFrame(*owner);
        EXPECT_EQ(counter->draws, c.drawsWhileOpen) << c.fullscreen;

        cover->PlayCloseEffect();
        ASSERT_TRUE(FramesUntil(*owner, [&] { return !owner->GetModalChild(); }));
        // Read only after the modal child is gone, so draws made during the close do not matter.
        // If the counter stands at 1 here, three more frames must bring it to 4.
        const int before = counter->draws;
        for (int frame = 0; frame < 3; ++frame)
            DrawnFrame(*owner);
        EXPECT_EQ(counter->draws, before + 3) << c.fullscreen;
    }
}

} // namespace
