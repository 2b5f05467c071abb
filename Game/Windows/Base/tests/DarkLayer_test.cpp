// The dark layer's fades, frame by frame, its draw, and the dark action's single finished signal.

#include "Game/Windows/Base/CDarkWidget.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/core/CTimeSystem.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Drives the layer with a frame length chosen by the test; the empty sources leave the screen size
// and the root window to the engine.
class DarkLayerTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        game::SetWindowEnvironment({[this] { return m_Step; }, {}, {}});
    }
    void TearDown() override
    {
        // The frame source captures this fixture, so it must be removed before the fixture is
        // destroyed.
        game::SetWindowEnvironment({});
        RendererTest::TearDown();
    }
    // The alpha is read after each update, so the first value is the one after a full step, not
    // the starting one.
    std::vector<int> Steps(game::CDarkWidget& layer, int32_t ms, int count)
    {
        m_Step = ms;
        std::vector<int> alphas;
        for (int i = 0; i < count; ++i)
        {
            layer.Update();
            alphas.push_back(layer.GetAlpha());
        }
        return alphas;
    }
    int32_t m_Step = 16;
};

TEST_F(DarkLayerTest, FadesAdvanceByTheFrameStepWithTruncatedAlpha)
{
    struct Case
    {
        const char* what;
        int target, duration, step;
        std::vector<int> alphas;
    };
    // In the second case 25 of 100 ms towards 200 gives 50 per step. In the first, a 16 ms step
    // overshoots the 10 ms fade and must still stop at 150.
    const Case cases[] = {
        {"shorter than a frame", 150, 10, 16, {150}},
        {"four steps", 200, 100, 25, {50, 100, 150, 200}},
        {"no duration", 90, 0, 16, {90}},
    };
    for (const Case& c : cases)
    {
        auto layer = ob::misc::MakeRef<game::CDarkWidget>();
        game::CDarkAction fade(layer, c.target, c.duration);
        EXPECT_FALSE(layer->IsFinished()) << c.what << ": the fade starts with the action";
        EXPECT_EQ(Steps(*layer, c.step, static_cast<int>(c.alphas.size())), c.alphas) << c.what;
        EXPECT_TRUE(layer->IsFinished()) << c.what;
    }
}

TEST_F(DarkLayerTest, AFadeOutStartsFromTheTargetNotFromTheAlphaShown)
{
    auto layer = ob::misc::MakeRef<game::CDarkWidget>();
    game::CDarkAction in(layer, 150, 150);
    // 80 of 150 ms towards 150 shows an alpha of 80, and the fade is left unfinished on purpose.
    EXPECT_EQ(Steps(*layer, 80, 1), std::vector<int>{80});
    game::CDarkAction out(layer, 100);
    // Counted from 150 over 100 ms: 112.5, 75, 37.5 and 0, cut to whole numbers. A start from the
    // shown 80 would give 60 first.
    EXPECT_EQ(Steps(*layer, 25, 4), (std::vector<int>{112, 75, 37, 0}));
    EXPECT_TRUE(layer->IsFinished());
}

TEST_F(DarkLayerTest, DrawsOnlyWhenNotTransparent)
{
    auto layer = ob::misc::MakeRef<game::CDarkWidget>();
    layer->SetSize(200.0f, 100.0f);
    Begin();
    layer->Render(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());

    // An alpha of 1 is the smallest that is not transparent, so the draw must already happen here.
    layer->SetState(1, 1, true, true);
    Begin();
    layer->Render(*m_Renderer);
    const std::vector<os::RenderVertex> drawn = Drawn();
    ASSERT_FALSE(drawn.empty());
    for (const os::RenderVertex& v : drawn)
        EXPECT_EQ(v.diffuse >> 24, 1u) << "black at the layer's alpha";
}

TEST_F(DarkLayerTest, TheActionSignalsOnceWhenTheLayerIsDone)
{
    ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
    // The time system is a single shared instance, so another test may already have made this
    // group.
    if (time.FindTimeGroup("qe_actions") == nullptr)
        time.CreateTimeGroup("qe_actions");
    auto layer = ob::misc::MakeRef<game::CDarkWidget>();
    qe::actions::CActionRunner runner;
    auto action = ob::misc::MakeRef<game::CDarkAction>(layer, 100, 40);
    int signals = 0;
    action->finished.Connect([&] { ++signals; });
    runner.Add(*action, nullptr, nullptr, true);
    // Drops the test's own reference, so from here the runner alone must keep the action alive
    // until it signals.
    action.reset();
    // At 16 ms a frame the 40 ms fade ends in the third frame; the remaining frames would reveal a
    // second signal.
    for (int frame = 0; frame < 5; ++frame)
    {
        m_Step = 16;
        layer->Update();
        runner.Update();
    }
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(runner.IsEmpty()) << "retired after its signal";
}

} // namespace
