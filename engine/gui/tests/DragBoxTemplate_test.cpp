// The drag box's template: the inner box it builds from the element (synthesised, from "inner_box",
// by registry tag), the drag settings from the style and the element, the default anchor, the
// scale and the debug outline drawn beneath the items, and reading the template again.

#include "engine/gui/CDragBoxWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "testing/RendererTestSupport.h"

#include "GuiInputSupport.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using namespace ob::gui;
using gui_test::Document;
using ob::ShortString;
using ob::misc::CRefPtr;

class Marked : public CWidget
{
public:
    explicit Marked(const ShortString& name) : CWidget(name, 0, 0) {}
};

const char* const kNoStyles = "<GUITemplates/>";

std::string Name(const CBaseWidget& w)
{
    return std::string(w.GetName().View());
}

class DragBoxTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gui_test::EnsureWidgetTypes();
        WidgetTypeRegistry::Instance().Register(ShortString("test_marked_widget"),
                                                MakeWidgetCreator<Marked>());
    }
    CRefPtr<CDragBoxWidget> Read(const std::string& xml, const std::string& styles = kNoStyles)
    {
        Document element(xml);
        Document templates(styles);
        auto frame = ob::misc::MakeRef<CDragBoxWidget>(ShortString());
        frame->ReadTemplate(element.Element(), templates.Element());
        return frame;
    }
};

TEST_F(DragBoxTemplate, ChildrenWithoutInnerBoxGoIntoOneBoxLaidOutWithTheFramesOrient)
{
    for (const bool vertical : {false, true})
    {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        std::string xml =
            std::string(R"(<drag_box_widget id="strip" x="5" y="6" width="300" height="300" orient=")") +
            (vertical ? "vertical" : "horizontal") + R"(">)";
        for (int i = 0; i < 5; ++i)
            xml += R"(<box_widget id="item)" + std::to_string(i) + R"(" width="100" height="40"/>)";
        xml += "</drag_box_widget>";
        const auto frame = Read(xml);

        EXPECT_EQ(Name(*frame), "strip");
        EXPECT_FLOAT_EQ(frame->GetPosition().x, 5.0f);
        EXPECT_FLOAT_EQ(frame->GetSize().x, 300.0f);
        EXPECT_EQ(frame->IsHorizontal(), !vertical);
        EXPECT_TRUE(frame->HasFlags(kWidgetClipChildren));
        ASSERT_EQ(frame->GetChildren().size(), 1u);
        const WidgetPtr& box = frame->GetChildren()[0];
        EXPECT_EQ(Name(*box), "box");
        EXPECT_EQ(typeid(*box), typeid(CWidget));
        EXPECT_FLOAT_EQ(box->GetPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(box->GetPosition().y, 0.0f);
        ASSERT_TRUE(box->GetLayoutBox());
        EXPECT_TRUE(box->GetLayoutBox()->IsAbsolute());
        const std::vector<WidgetPtr> items = frame->GetItems();
        ASSERT_EQ(items.size(), 5u);
        std::set<float> starts;
        for (const WidgetPtr& item : items)
        {
            const ob::misc::FloatVector p = item->GetPosition();
            EXPECT_FLOAT_EQ(vertical ? p.x : p.y, 0.0f) << Name(*item);
            starts.insert(vertical ? p.y : p.x);
        }
        const float step = vertical ? 40.0f : 100.0f;
        EXPECT_EQ(starts, (std::set<float>{0, step, 2 * step, 3 * step, 4 * step}));
        // The box is as long as the strip, so the frame can tell where its end is.
        EXPECT_FLOAT_EQ(vertical ? box->GetSize().y : box->GetSize().x, 5 * step);
    }
}

TEST_F(DragBoxTemplate, InnerBoxGivesTheInnerWidgetAndTakesTheOtherChildren)
{
    struct Case
    {
        const char* name;
        const char* inner;
        bool marked;
        size_t children;
        const char* innerName;
    };
    const Case cases[] = {
        // An "hbox" is no widget type: a plain widget reads it, its children become items.
        {"hbox",
         R"(<hbox id="row"><box_widget width="10" height="10"/><box_widget width="20" height="10"/></hbox>)",
         false, 3, "row"},
        {"registered tag", R"(<test_marked_widget id="marked"/>)", true, 1, "marked"},
        {"unknown tag", R"(<no_such_widget id="plain"/>)", false, 1, "plain"},
        {"empty wrapper", "", false, 1, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frame = Read(
            std::string(R"(<drag_box_widget width="300" height="50" orient="vertical"><inner_box>)") +
            c.inner + R"(</inner_box><box_widget id="extra" width="30" height="10"/></drag_box_widget>)");
        ASSERT_EQ(frame->GetChildren().size(), 1u);
        const WidgetPtr& box = frame->GetChildren()[0];
        EXPECT_EQ(dynamic_cast<Marked*>(box.get()) != nullptr, c.marked);
        EXPECT_EQ(Name(*box), c.innerName);
        ASSERT_EQ(box->GetChildren().size(), c.children);
        EXPECT_TRUE(box->FindChild(ShortString("extra")));
    }

    // The appended child follows the hbox's own children along the inner box's (horizontal) axis.
    const auto frame = Read(R"(<drag_box_widget width="300" height="50"><inner_box><hbox>
        <box_widget id="a" width="10" height="10"/><box_widget id="b" width="20" height="10"/></hbox></inner_box>
        <box_widget id="extra" width="30" height="10"/></drag_box_widget>)");
    const WidgetPtr& box = frame->GetChildren()[0];
    EXPECT_FLOAT_EQ(box->FindChild(ShortString("a"))->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(box->FindChild(ShortString("b"))->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(box->FindChild(ShortString("extra"))->GetPosition().x, 30.0f);
}

TEST_F(DragBoxTemplate, SettingsFromTheStyleThenTheElement)
{
    const std::string styles =
        R"(<GUITemplates><drag_box_template id="s" kp="0.5" ki="0.25" error="3" threshold="20"
        anchor_limit="60" stick_mode="upleft" debug_draw="true" scale="2"/></GUITemplates>)";
    struct Case
    {
        const char* name;
        const char* attributes;
        float kp, ki, kd, error;
        uint32_t threshold, anchor;
        int32_t stick;
        bool debug;
        float scale;
    };
    const Case cases[] = {
        {"defaults", "", 0.01f, 0.01f, 0.01f, 10.0f, 10, 150, 0, false, 1.0f},
        {"missing style", R"(drag_box_template="nope")", 0.01f, 0.01f, 0.01f, 10.0f, 10, 150, 0, false, 1.0f},
        // The style's stick mode never survives: the element's own (here none) always decides.
        {"style", R"(drag_box_template="s")", 0.5f, 0.25f, 0.01f, 3.0f, 20, 60, 0, true, 2.0f},
        {"element wins", R"(drag_box_template="s" kp="0.75" kd="0.125" threshold="5" anchor_limit="7"
            debug_draw="false" scale="0.5" stick_mode="byway")",
         0.75f, 0.25f, 0.125f, 3.0f, 5, 7, 3, false, 0.5f},
        {"upleft", R"(stick_mode="upleft")", 0.01f, 0.01f, 0.01f, 10.0f, 10, 150, 1, false, 1.0f},
        {"downright", R"(stick_mode="downright")", 0.01f, 0.01f, 0.01f, 10.0f, 10, 150, 2, false, 1.0f},
        {"unknown mode", R"(stick_mode="sideways")", 0.01f, 0.01f, 0.01f, 10.0f, 10, 150, 0, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto frame =
            Read(std::string(R"(<drag_box_widget width="301" height="40" )") + c.attributes + "/>", styles);
        const ob::misc::CPidParameters& p = frame->GetPidParameters();
        EXPECT_FLOAT_EQ(p.kp, c.kp);
        EXPECT_FLOAT_EQ(p.ki, c.ki);
        EXPECT_FLOAT_EQ(p.kd, c.kd);
        EXPECT_FLOAT_EQ(p.error, c.error);
        EXPECT_EQ(p.minimum, 0.0f);
        EXPECT_EQ(p.maximum, 0.0f);
        EXPECT_EQ(p.maxStep, 100);
        EXPECT_EQ(frame->GetThreshold(), c.threshold);
        EXPECT_EQ(frame->GetAnchor(), c.anchor);
        EXPECT_EQ(frame->GetStickMode(), c.stick);
        EXPECT_EQ(frame->GetDebugDraw(), c.debug);
        EXPECT_FLOAT_EQ(frame->GetScale(), c.scale);
        EXPECT_FLOAT_EQ(frame->GetTransform().m00, c.scale);
        EXPECT_FLOAT_EQ(frame->GetTransform().m11, c.scale);
        EXPECT_FLOAT_EQ(frame->GetTransform().m22, 1.0f);
    }
}

TEST_F(DragBoxTemplate, TheAnchorIsHalfTheExtentAlongTheAxis)
{
    EXPECT_EQ(Read(R"(<drag_box_widget width="301" height="41"/>)")->GetAnchor(), 150u);
    EXPECT_EQ(Read(R"(<drag_box_widget width="41" height="301" orient="vertical"/>)")->GetAnchor(), 150u);
    EXPECT_EQ(Read(R"(<drag_box_widget width="301.9" height="41"/>)")->GetAnchor(), 150u);
}

TEST_F(DragBoxTemplate, ABadNumberStopsTheReadingWithTheFieldsReadSoFar)
{
    Document element(R"(<drag_box_widget id="f" width="300" height="40" kp="0.5" ki="lots"/>)");
    Document templates(kNoStyles);
    auto frame = ob::misc::MakeRef<CDragBoxWidget>(ShortString());
    EXPECT_THROW(frame->ReadTemplate(element.Element(), templates.Element()), CTemplateValueError);
    EXPECT_FLOAT_EQ(frame->GetPidParameters().kp, 0.5f);
    EXPECT_FLOAT_EQ(frame->GetPidParameters().ki, 0.01f);
    EXPECT_EQ(Name(*frame), "f");
}

TEST_F(DragBoxTemplate, ReadingAgainKeepsOneInnerBoxThatStillMoves)
{
    std::string xml = R"(<drag_box_widget width="300" height="50">)";
    for (int i = 0; i < 10; ++i)
        xml += R"(<box_widget width="100" height="50"/>)";
    xml += "</drag_box_widget>";
    Document element(xml);
    Document templates(kNoStyles);
    auto root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
    root->SetSize(800, 600);
    auto frame = ob::misc::MakeRef<CDragBoxWidget>(ShortString());
    gui_test::ManualTime time;
    frame->SetTimeSystem(&time.System());
    frame->ReadTemplate(element.Element(), templates.Element());
    root->AddChild(frame);
    frame->ReadTemplate(element.Element(), templates.Element());
    ASSERT_EQ(frame->GetChildren().size(), 1u);
    ASSERT_EQ(frame->GetItems().size(), 10u);
    const WidgetPtr box = frame->GetChildren()[0];

    gui_test::Drag(*root, 150, 20, kDragBegan);
    gui_test::Drag(*root, 110, 20, kDragMoved);
    gui_test::Drag(*root, 110, 20, kDragEnded);
    for (int i = 0; i < 500 && frame->GetState() != CDragBoxWidget::kIdle; ++i)
    {
        time.Advance(16);
        root->UpdateTree();
    }
    EXPECT_EQ(frame->GetState(), CDragBoxWidget::kIdle);
    EXPECT_NEAR(box->GetPosition().x, -40.0f, 1e-3); // stick mode none: where the pointer left it

    // A copy keeps the settings and starts idle; a deep copy drags its own strip.
    const auto copy =
        ob::misc::CRefPtr<CDragBoxWidget>(static_cast<CDragBoxWidget*>(frame->DeepClone().get()));
    EXPECT_EQ(copy->GetAnchor(), 150u);
    EXPECT_EQ(copy->GetState(), CDragBoxWidget::kIdle);
    EXPECT_FALSE(copy->GetPid());
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_NE(copy->GetChildren()[0], box);
}

class DragBoxDraw : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        gui_test::EnsureWidgetTypes();
        Begin();
    }
};

// Draws one line across its own width, so its vertices can be told from the frame's outline.
class LineItem : public CWidget
{
public:
    LineItem() : CWidget(ShortString("line"), 0, 0) {}
    void Draw(ob::graphics::CRenderer& renderer) override
    {
        renderer.DrawLine({0, 10}, {100, 10}, {0, 0, 255, 255});
        CWidget::Draw(renderer);
    }
};

TEST_F(DragBoxDraw, AtHalfScaleTheOutlineLiesBeneathTheItems)
{
    Document element(R"(<drag_box_widget width="300" height="50" scale="0.5" debug_draw="true"/>)");
    Document templates(kNoStyles);
    auto frame = ob::misc::MakeRef<CDragBoxWidget>(ShortString());
    frame->ReadTemplate(element.Element(), templates.Element());
    frame->SetColor({255, 0, 0, 255});
    auto item = ob::misc::MakeRef<LineItem>();
    item->SetSize(100, 50);
    frame->GetChildren()[0]->AddChild(item);

    frame->Render(*m_Renderer);
    const std::vector<os::RenderVertex> v = Drawn();
    ASSERT_EQ(v.size(), 10u);
    float maxX = 0, maxY = 0;
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(v[i].diffuse, v[0].diffuse);
        maxX = std::max(maxX, v[i].x + 0.5f);
        maxY = std::max(maxY, v[i].y + 0.5f);
    }
    EXPECT_FLOAT_EQ(maxX, 150.0f);
    EXPECT_FLOAT_EQ(maxY, 25.0f);
    // The item's line comes last, at half its length.
    EXPECT_NE(v[8].diffuse, v[0].diffuse);
    EXPECT_FLOAT_EQ(std::max(v[8].x, v[9].x) + 0.5f, 50.0f);

    // Without "debug_draw" only the item draws.
    frame->SetDebugDraw(false);
    frame->Render(*m_Renderer);
    EXPECT_EQ(Drawn().size(), 2u);
}

} // namespace
