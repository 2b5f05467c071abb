// Rendering widget subtrees through the renderer on the recording device: state balance (also when a
// child throws, and for trees deeper than the state stacks), drawing order, the widget matrix and
// colour, and the "debug_render" outline.

#include "engine/core/CGameConfig.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/gui/CWidget.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::misc::CRefPtr;

// Test widget that notes, at the moment it is drawn, its name and the matrix and colour on top of
// the renderer's state stack. Tests read these members after Render returns, when the stack has
// already been unwound.
class Drawer : public CWidget
{
public:
    Drawer(const char* name, std::vector<std::string>* journal, bool throws = false)
        : CWidget(ShortString(name), 1, 0), m_Journal(journal), m_Throws(throws)
    {
    }
    void Draw(ob::graphics::CRenderer& renderer) override
    {
        const ob::graphics::CRenderStateStack& state = renderer.StateStack();
        m_Transform = state.GetTransform();
        m_ColorSeen = state.GetColor();
        // The journal is optional, so tests that look just at matrix and colour pass nullptr.
        if (m_Journal)
            m_Journal->push_back(std::string(GetName().View()));
        // Throws after the name is journalled and the state is read, so a failing widget still
        // shows up in the journal. The base Draw is then skipped.
        if (m_Throws)
            throw std::runtime_error("draw failed");
        CWidget::Draw(renderer);
    }
    std::vector<std::string>* m_Journal;
    bool m_Throws;
    ob::misc::FloatMatrix m_Transform;
    ob::misc::Color m_ColorSeen;
};

// Effect that journals its name on both sides of a widget's drawing, which makes the nesting order
// of several effects visible. Unlike Drawer it needs a journal, as it writes to the pointer
// unchecked.
class Bracket : public CEffect
{
public:
    Bracket(std::vector<std::string>* journal, const char* name) : m_Journal(journal), m_Name(name) {}
    void BeforeDraw(CBaseWidget&, ob::graphics::CRenderer&) override
    {
        m_Journal->push_back(m_Name + " before");
    }
    void AfterDraw(CBaseWidget&, ob::graphics::CRenderer&) override
    {
        m_Journal->push_back(m_Name + " after");
    }
    std::vector<std::string>* m_Journal;
    std::string m_Name;
};

// Begin() runs in SetUp, so test bodies can render at once. Depth comparisons take the level after
// Begin() as their base and don't assume it is zero.
class WidgetRender : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        Begin();
    }
    // Snapshot of both stack depths. The defaulted comparison covers transform and clip together,
    // so one EXPECT_EQ catches a leak in either stack.
    struct Depths
    {
        int32_t transform, clip;
        bool operator==(const Depths&) const = default;
    };
    Depths Now() { return {m_Renderer->StateStack().TransformDepth(), m_Renderer->StateStack().ClipDepth()}; }
};

// The exception starts two levels down, with clipping asked for on both the thrower and its
// parent. Transform and clip entries pushed on the way in must therefore be popped during
// unwinding, not by code after the child's Render call.
TEST_F(WidgetRender, AThrowingChildLeavesTheStacksAsTheyWere)
{
    std::vector<std::string> journal;
    CRefPtr<Drawer> root(new Drawer("root", &journal));
    CRefPtr<Drawer> clipper(new Drawer("clipper", &journal));
    CRefPtr<Drawer> thrower(new Drawer("thrower", &journal, true));
    clipper->SetFlags(kWidgetClipChildren);
    clipper->SetSize(50, 50);
    thrower->SetFlags(kWidgetClipChildren);
    thrower->SetSize(10, 10);
    root->AddChild(clipper);
    clipper->AddChild(thrower);
    const Depths before = Now();
    // -1 is the depth of an empty clip stack, so a clip entry left behind would show as 0 or more.
    EXPECT_EQ(before.clip, -1);
    EXPECT_THROW(root->Render(*m_Renderer), std::runtime_error);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(journal, (std::vector<std::string>{"root", "clipper", "thrower"}));
    // The next frame draws normally on the same stacks.
    thrower->m_Throws = false;
    root->Render(*m_Renderer);
    EXPECT_EQ(Now(), before);
}

TEST_F(WidgetRender, ATreeDeeperThanTheStacksRendersCleanly)
{
    std::vector<std::string> journal;
    CRefPtr<Drawer> root(new Drawer("w0", &journal));
    // A plain pointer is enough to walk down the chain: AddChild makes the parent keep the new
    // widget, which therefore outlives the loop's own reference.
    CBaseWidget* last = root.get();
    for (int i = 1; i < 40; ++i)
    {
        CRefPtr<Drawer> next(new Drawer(("w" + std::to_string(i)).c_str(), &journal));
        next->SetPosition(1, 0);
        last->AddChild(next);
        last = next.get();
    }
    const Depths before = Now();
    root->Render(*m_Renderer);
    // The second frame shows that cutting the chain short leaves nothing behind that would change
    // the next frame, and that the warning isn't repeated.
    root->Render(*m_Renderer);
    // With a base transform depth of 0, each frame draws 32 - 1 - 0 = 31 of the 40 widgets, so two
    // frames journal 62 names. The log still holds a single warning.
    EXPECT_EQ(Now(), before);
    // Levels 1 to 31 above the frame's base are there to take; the rest of the chain is left out.
    EXPECT_EQ(journal.size(), 2u * (ob::graphics::CRenderStateStack::kDepth - 1 - before.transform));
    EXPECT_EQ(m_Log.Count("is nested deeper than the 32 render state levels"), 1u) << m_Log.Text();
}

// Effects nest like brackets: the first attached begins first and ends last. The parent draws
// before its children, hidden ones are skipped, and disabled ones are still drawn.
TEST_F(WidgetRender, ChildrenBackToFrontWithEffectsAround)
{
    std::vector<std::string> journal;
    CRefPtr<Drawer> root(new Drawer("root", &journal));
    CRefPtr<Drawer> back(new Drawer("back", &journal));
    CRefPtr<Drawer> front(new Drawer("front", &journal));
    CRefPtr<Drawer> hidden(new Drawer("hidden", &journal));
    CRefPtr<Drawer> leaving(new Drawer("leaving", &journal));
    CRefPtr<Drawer> disabled(new Drawer("disabled", &journal));
    back->SetLayer(1);
    front->SetLayer(9);
    root->AddChild(back);
    root->AddChild(hidden);
    root->AddChild(leaving);
    root->AddChild(disabled);
    root->AddChild(front);
    hidden->SetFlags(kWidgetHidden);
    disabled->SetFlags(kWidgetDisabled);
    // RemoveChild doesn't take the child out of drawing at once: "leaving" still appears in the
    // journal of the Render that follows.
    root->RemoveChild(leaving);
    root->AttachEffect(ob::misc::MakeRef<Bracket>(&journal, "first"));
    root->AttachEffect(ob::misc::MakeRef<Bracket>(&journal, "second"));
    root->Render(*m_Renderer);
    EXPECT_EQ(journal, (std::vector<std::string>{"first before", "second before", "root", "back", "leaving",
                                                 "disabled", "front", "second after", "first after"}));
}

// State is passed down the tree: the child's matrix is combined with the root's, and its colour is
// multiplied by the root's.
TEST_F(WidgetRender, WidgetMatrixAndColour)
{
    CRefPtr<Drawer> root(new Drawer("root", nullptr));
    CRefPtr<Drawer> child(new Drawer("child", nullptr));
    root->SetPosition(10.7f, 20.2f);
    root->SetColor({255, 128, 0, 255});
    child->SetPosition(0.5f, 0.25f);
    // Keeps the fraction of the position. Truncated like the root's, the child's offset would be
    // 0, 0 and the point below would land at 12, 23.
    child->SetFlags(kWidgetSubPixel);
    ob::misc::FloatMatrix scale;
    scale.m00 = 2;
    scale.m11 = 3;
    child->SetTransform(scale);
    child->SetColor({255, 255, 255, 128});
    root->AddChild(child);
    root->Render(*m_Renderer);
    EXPECT_FLOAT_EQ(root->m_Transform.m20, 10.0f) << "truncated without flag 0x10";
    EXPECT_FLOAT_EQ(root->m_Transform.m21, 20.0f);
    // The child's local point (1, 1) lands at 10 + 0.5 + 2 and 20 + 0.25 + 3.
    const ob::misc::FloatVector p = child->m_Transform.Transform({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12.5f);
    EXPECT_FLOAT_EQ(p.y, 23.25f);
    EXPECT_EQ(root->m_ColorSeen, (ob::misc::Color{255, 128, 0, 255}));
    // White leaves the inherited red, green and blue as they are, so the alpha alone changes: 255
    // * 128 / 255 = 128.
    EXPECT_EQ(child->m_ColorSeen, (ob::misc::Color{255, 128, 0, 128}));
}

// Turns "debug_render" on in the global configuration for one test and restores it afterwards. The
// widgets cache the setting, so each change is followed by ForgetDebugRenderSetting(); without
// that call they could go on using the earlier value.
class DebugOutline : public WidgetRender
{
protected:
    void SetUp() override
    {
        WidgetRender::SetUp();
        auto& root = *ob::core::CGameConfig::Instance().m_Settings;
        ob::core::CSettingsGroup* settings = root.FindGroup(ShortString("settings"));
        if (!settings)
        {
            // m_Added stays null when the group already existed. TearDown relies on this to remove
            // the group only if this fixture created it.
            m_Added = boost::make_shared<ob::core::CSettingsGroup>(ShortString("settings"));
            root.AddGroup(ShortString(), m_Added);
            settings = m_Added.get();
        }
        m_Settings = settings;
        m_Old = settings->GetAttributeValue(ShortString("debug_render"));
        settings->SetAttribute(ShortString("debug_render"), "true");
        CBaseWidget::ForgetDebugRenderSetting();
    }
    void TearDown() override
    {
        // m_Settings may point into the group that m_Added holds. That reference keeps it valid
        // here and through the removal below.
        m_Settings->SetAttribute(ShortString("debug_render"), m_Old);
        if (m_Added)
            ob::core::CGameConfig::Instance().m_Settings->RemoveGroup(m_Added.get());
        CBaseWidget::ForgetDebugRenderSetting();
        WidgetRender::TearDown();
    }
    ob::core::SettingsGroupPtr m_Added;
    ob::core::CSettingsGroup* m_Settings = nullptr;
    // A string of its own, so overwriting the attribute in SetUp can't change the saved value.
    std::string m_Old;
};

// The outline is built in the widget's local space, so it is divided by the scale first: 100 / 2 =
// 50 and 50 / 2 = 25. Render then applies the matrix, and the doubled outline matches the widget's
// size again.
TEST_F(DebugOutline, ScaleTwoGivesHalfTheSizeInLocalUnits)
{
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    ob::misc::FloatMatrix scale;
    scale.m00 = 2;
    scale.m11 = 2;
    w->SetTransform(scale);
    w->SetSize(100, 50);
    w->SetColor({10, 20, 30, 255});

    // In local units: Draw under an identity transform.
    w->Draw(*m_Renderer);
    std::vector<os::RenderVertex> v = Drawn();
    ASSERT_EQ(v.size(), 8u);
    float maxX = 0, maxY = 0;
    for (const os::RenderVertex& p : v)
    {
        // Vertices sit half a pixel before the edge they mark, so 49.5 stands for 50. Adding 0.5
        // gives the edge itself.
        maxX = std::max(maxX, p.x + 0.5f);
        maxY = std::max(maxY, p.y + 0.5f);
    }
    EXPECT_FLOAT_EQ(maxX, 50.0f);
    EXPECT_FLOAT_EQ(maxY, 25.0f);

    // On screen, through Render: the widget's own size.
    w->Render(*m_Renderer);
    v = Drawn();
    // Eight again, not sixteen: vertices from the direct Draw above must not be counted with those
    // of this frame.
    ASSERT_EQ(v.size(), 8u);
    maxX = maxY = 0;
    for (const os::RenderVertex& p : v)
    {
        maxX = std::max(maxX, p.x + 0.5f);
        maxY = std::max(maxY, p.y + 0.5f);
    }
    EXPECT_FLOAT_EQ(maxX, 100.0f);
    EXPECT_FLOAT_EQ(maxY, 50.0f);
}

TEST_F(WidgetRender, NoOutlineWithoutTheSetting)
{
    // Drops any cached value, so the widget looks at the configuration as it is now and not at
    // what an earlier test left.
    CBaseWidget::ForgetDebugRenderSetting();
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    w->SetSize(100, 50);
    w->Render(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace

namespace
{

// Samples the effect's m_Active flag from inside Draw, the one point where a test can see it set.
// After Render the flag is already cleared.
class EffectWatcher : public ob::gui::CWidget
{
public:
    EffectWatcher() : CWidget(ob::ShortString("watcher"), 1, 0) {}
    void Draw(ob::graphics::CRenderer& renderer) override
    {
        m_ActiveInDraw = GetRenderEffect() && GetRenderEffect()->m_Active;
        CWidget::Draw(renderer);
    }
    bool m_ActiveInDraw = false;
};

TEST_F(WidgetRender, TheRenderEffectIsBegunAroundDrawAndEnded)
{
    ob::misc::CRefPtr<EffectWatcher> w(new EffectWatcher);
    w->SetRenderEffect(std::make_unique<ob::graphics::CRenderPipelineControl>());
    const Depths before = Now();
    w->Render(*m_Renderer);
    EXPECT_TRUE(w->m_ActiveInDraw);
    // The control is still attached after the frame; just its active flag has been reset. A flag
    // left on would make a later template read keep this control.
    EXPECT_FALSE(w->GetRenderEffect()->m_Active);
    EXPECT_EQ(Now(), before);
}

} // namespace
