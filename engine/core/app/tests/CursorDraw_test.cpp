// The engine-drawn cursor through the renderer on the recording device: centred on the pointer,
// nothing over a window's bars, clamped in full screen.
#include "engine/core/app/CCursorManager.h"

#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "testing/AppTestSupport.h"
#include "testing/RendererTestSupport.h"

namespace
{

using ob::graphics::CSurface;
using ob::graphics::CTexture;

// SetUp installs the image source before it creates the manager, so the texture is available
// whenever the manager asks for its images.
class CursorDrawTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_Texture = std::make_shared<CTexture>(new CSurface(30, 20, 0), nullptr, nullptr);
        ob::graphics::CImage::SetImageSource(
            [this](const ob::ShortString& id)
            { return std::string(id.c_str()) == "gui_cursors_pointer" ? m_Texture : nullptr; });
        m_Cursors = std::make_unique<ob::gui::CCursorManager>();
        m_Cursors->SetShell(&m_Shell);
        m_Cursors->SetEngineDrawn(true);
        m_Cursors->Apply();
        m_Shell.fake.hasWindow = true;
        m_Shell.fake.framed = false;
        // The window is unframed with its corner at (0, 0), so screen positions equal window
        // positions, and the view ends at x = 200.
        m_Shell.fake.SetOuter(0, 0, 200, 100);
        Begin();
    }
    void TearDown() override
    {
        // The manager goes first, while its texture and image source still exist. The source is
        // static and captures this, so it must be cleared before the fixture is gone.
        m_Cursors.reset();
        ob::graphics::CImage::SetImageSource(nullptr);
        m_Texture.reset();
        RendererTest::TearDown();
    }

    std::shared_ptr<CTexture> m_Texture;
    testing_support::TestShell m_Shell;
    std::unique_ptr<ob::gui::CCursorManager> m_Cursors;
};

TEST_F(CursorDrawTest, CentredOnThePointerAndNothingOutsideTheViewOfAWindow)
{
    ASSERT_NE(m_Cursors->DrawnImage(), nullptr);
    m_Shell.fake.cursor = {50, 40};
    m_Cursors->Draw(*m_Renderer);
    // Drawn() must return only what was drawn since the previous call, or the empty check further
    // down could not hold.
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 35.0f); // 50 - 30 / 2
    EXPECT_FLOAT_EQ(v[0].y + 0.5f, 30.0f); // 40 - 20 / 2

    m_Shell.fake.cursor = {250, 40};
    m_Cursors->Draw(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());

    m_Renderer->m_IsFullscreen = true;
    m_Cursors->Draw(*m_Renderer);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // x = 250 is clamped to 200 before centring: 200 - 30 / 2 = 185, so half the image hangs over
    // the edge.
    EXPECT_FLOAT_EQ(v[0].x + 0.5f, 185.0f); // clamped to the right edge, 200
    m_Renderer->Device().Present();
}

} // namespace
