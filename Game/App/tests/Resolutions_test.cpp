// The window sizes on a recording renderer: the design width of each aspect, the clamp, and a new
// size appended once.

#include "Game/App/CResolutionList.h"

#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using game::CResolutionList;

// Each test starts with a fresh list bound to a recording renderer, so every Select can be checked
// twice: in the source size left on the renderer and in the mode change the callback stores.
class ResolutionsTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        m_List.Bind(m_Renderer.get(),
                    [this](bool fullscreen, bool flag, int width, int height) {
                        m_Modes.push_back({fullscreen, flag, width, height});
                    });
    }
    CResolutionList m_List{{2048, 1536}};
    std::vector<graphics_test::RecordingHost::ModeChange> m_Modes;
};

TEST_F(ResolutionsTest, TheDesignWidthFollowsTheClampedAspect)
{
    struct Case
    {
        int width, height, designWidth;
    };
    // The width is 1536 times the aspect, with the aspect held between 4:3 and 16:9 and the
    // fraction dropped. 1280x800 gives 1.6 * 1536 = 2457.6, so 2457; 1280x1024 is narrower than
    // 4:3 and gets 2048; 640x0 becomes 640:1 and is held at 2730.
    const Case kCases[] = {
        {1024, 768, 2048}, {1280, 800, 2457},  {1920, 1080, 2730},
        {800, 480, 2560},  {1280, 1024, 2048}, {640, 0, 2730}, // a height of 0 counts as 1
    };
    for (const Case& c : kCases)
    {
        m_List.Select({c.width, c.height});
        EXPECT_EQ(m_Renderer->m_SourceWidth, c.designWidth) << c.width << "x" << c.height;
        EXPECT_EQ(m_Renderer->m_SourceHeight, 1536);
        EXPECT_EQ(m_List.DesignSize().width, c.designWidth);
        // Calling back() on an empty vector is undefined, so the test stops here if no mode change
        // arrived.
        ASSERT_FALSE(m_Modes.empty());
        EXPECT_FALSE(m_Modes.back().fullscreen);
        EXPECT_FALSE(m_Modes.back().is32);
        EXPECT_EQ(m_Modes.back().width, c.width);
        EXPECT_EQ(m_Modes.back().height, c.height);
    }
    EXPECT_EQ(m_Renderer->m_ScaleMode, 0);
}

TEST_F(ResolutionsTest, ANewSizeIsAppendedOnceAndAKnownOneIsFound)
{
    ASSERT_EQ(m_List.Sizes().size(), 5u);
    EXPECT_EQ(m_List.Sizes()[1], (CResolutionList::Size{1280, 800}));
    m_List.Select({1366, 728});
    m_List.Select({1366, 728});
    EXPECT_EQ(m_List.Sizes().size(), 6u);
    // The five starting sizes hold indices 0 to 4, so the appended one is 5.
    EXPECT_EQ(m_List.CurrentIndex(), 5);
    m_List.Select({1024, 768});
    EXPECT_EQ(m_List.CurrentIndex(), 2);
    EXPECT_EQ(m_List.Sizes().size(), 6u);
}

} // namespace
