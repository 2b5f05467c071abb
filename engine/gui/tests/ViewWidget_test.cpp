// The view widget: its template (the box with the content, the camera settings from the style and
// the element), the box transform of each update, pinch zoom and drag pan delivered to a root in
// both passes, the fit modes that take input but move nothing, and content widgets that take it.

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CViewWidget.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/TemplateValues.h"

#include "GuiInputSupport.h"
#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ob::gui;
using gui_test::Document;
using gui_test::Drag;
using gui_test::Pinch;
using ob::ShortString;
using ob::misc::CRefPtr;

// A content widget that takes every drag and pinch offered to it.
class Taker : public CWidget
{
public:
    Taker() : CWidget(ShortString("taker"), 0, 0) {}
    // Taken in the direct pass and declined in the broadcast pass, but counted in both. A count of
    // two after two drags therefore also shows that the taker was asked just once per event.
    bool OnDrag(const ob::misc::IntVector&, float, int32_t, bool broadcast) override
    {
        ++m_Drags;
        return !broadcast;
    }
    bool OnGesture28(const ob::misc::IntVector&, float, float, int32_t, bool broadcast) override
    {
        ++m_Pinches;
        return !broadcast;
    }
    int m_Drags = 0;
    int m_Pinches = 0;
};

// The view sits at (50, 60) in the root and is 400 x 300; its centre is (250, 210) in the root.
constexpr int kCx = 250;
// In view coordinates the centre is (200, 150), so a pointer at kCx + 10 is recorded by the view
// as x = 210.
constexpr int kCy = 210;

class ViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { gui_test::EnsureWidgetTypes(); }

    // Each call makes a new root and a new view, so the cases of a loop start from an untouched
    // camera. The attributes go into the opening tag as they are and must be complete name="value"
    // pairs; the children become the element's body.
    void Build(const std::string& attributes, const std::string& styles = "<GUITemplates/>",
               const std::string& children = "")
    {
        // The content is 1000 x 800 unless the attributes say otherwise.
        const std::string content =
            attributes.find("content_size") == std::string::npos ? R"(content_size="1000 800" )" : "";
        Document element(R"(<view_widget id="view" x="50" y="60" width="400" height="300" )" + content +
                         attributes + ">" + children + "</view_widget>");
        // Both documents end with this call, so whatever the tests read afterwards must already
        // have been taken over into the view.
        Document templates(styles);
        m_Root = ob::misc::MakeRef<CWidget>(ShortString("root"), 0, 0u);
        m_Root->SetSize(1024, 768);
        m_View = ob::misc::MakeRef<CViewWidget>(ShortString());
        m_View->ReadTemplate(element.Element(), templates.Element());
        m_Root->AddChild(m_View);
        // One update before the tests look: it hands the camera transform to the box and leaves
        // the camera's m_Changed down.
        m_Root->UpdateTree();
    }
    ob::misc::FloatVector Zoom() const { return m_View->GetCamera().m_Zoom.value; }
    ob::misc::FloatVector Position() const { return m_View->GetCamera().m_Position.value; }
    // Asks the view for its box on every call, because Build and a second ReadTemplate each put
    // another box in place.
    const ob::misc::FloatMatrix& BoxTransform() const { return m_View->GetBox()->GetTransform(); }

    CRefPtr<CWidget> m_Root;
    CRefPtr<CViewWidget> m_View;
};

TEST_F(ViewWidgetTest, TheBoxHoldsTheContentAtTheContentSize)
{
    // The fractional width shows that the content size is not rounded to whole pixels. The anchor
    // gives the view's layout box a self anchor, which the checks below expect on the view and not
    // on the box.
    Build(R"(anchor="center,center" content_size="1000.5 800")", "<GUITemplates/>",
          R"(<box_widget id="a" x="7" y="8" width="10" height="10"/><box_widget id="b"/>)");
    EXPECT_EQ(std::string(m_View->GetName().View()), "view");
    EXPECT_FLOAT_EQ(m_View->GetPosition().x, 50.0f);
    EXPECT_FLOAT_EQ(m_View->GetSize().x, 400.0f);
    ASSERT_EQ(m_View->GetChildren().size(), 1u);
    const WidgetPtr& box = m_View->GetBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box, m_View->GetChildren()[0]);
    EXPECT_EQ(box->GetName().View(), parts::kViewBox.View());
    EXPECT_FALSE(box->GetTemplateIdApplies());
    EXPECT_FLOAT_EQ(box->GetSize().x, 1000.5f);
    EXPECT_FLOAT_EQ(box->GetSize().y, 800.0f);
    // Neither the view's position nor its anchors reach the box.
    EXPECT_FLOAT_EQ(box->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 0.0f);
    ASSERT_TRUE(box->GetLayoutBox());
    EXPECT_TRUE(box->GetLayoutBox()->IsAbsolute());
    EXPECT_FALSE(box->GetLayoutBox()->GetSelfAnchor());
    EXPECT_TRUE(m_View->GetLayoutBox()->GetSelfAnchor());
    // The layout boxes form a tree of their own beside the widgets, so the link from view to box
    // is checked there too.
    const auto& childBoxes = m_View->GetLayoutBox()->GetChildBoxes();
    ASSERT_EQ(childBoxes.size(), 1u);
    EXPECT_EQ(childBoxes[0], box->GetLayoutBox());
    // The content widgets live in the box.
    ASSERT_EQ(box->GetChildren().size(), 2u);
    EXPECT_FLOAT_EQ(box->FindChild(ShortString("a"))->GetPosition().x, 7.0f);
    EXPECT_EQ(m_View->GetCamera().m_ViewSize.x, 400.0f);
    EXPECT_EQ(m_View->GetCamera().m_ViewSize.y, 300.0f);
}

TEST_F(ViewWidgetTest, EachChangeGivesTheBoxTheCameraTransform)
{
    Build("");
    // Fitted at once: zoom 1, the content's centre at the view's centre.
    EXPECT_FLOAT_EQ(Position().x, 500.0f);
    EXPECT_FLOAT_EQ(Position().y, 400.0f);
    const ob::misc::FloatMatrix& m = BoxTransform();
    EXPECT_FLOAT_EQ(m.m00, 1.0f);
    EXPECT_FLOAT_EQ(m.m11, 1.0f);
    EXPECT_FLOAT_EQ(m.m01, 0.0f);
    EXPECT_FLOAT_EQ(m.m10, 0.0f);
    // The translation is half the view minus position times zoom: 200 - 500 * 1 = -300, and 150 -
    // 400 = -250 for y. Content point (500, 400) then lands on view point (200, 150).
    EXPECT_FLOAT_EQ(m.m20, 200.0f - 500.0f);
    EXPECT_FLOAT_EQ(m.m21, 150.0f - 400.0f);
    EXPECT_FLOAT_EQ(m.m22, 1.0f);
    EXPECT_FALSE(m_View->GetCamera().m_Changed);

    // Nothing changed: the box keeps a transform set from elsewhere.
    ob::misc::FloatMatrix other;
    other.m20 = 3.0f;
    m_View->GetBox()->SetTransform(other);
    // With m_Changed down this update must not write the transform; if it did, m20 would be back
    // at -300.
    m_Root->UpdateTree();
    EXPECT_FLOAT_EQ(BoxTransform().m20, 3.0f);
}

TEST_F(ViewWidgetTest, SettingsFromTheStyleThenTheElement)
{
    // The style sets three things only. What it leaves out, such as max_scale and scale_kp, has to
    // stay at the camera's defaults in the "style" case.
    const std::string styles =
        R"(<GUITemplates><view_widget_template id="v" min_scale="0.25 0.25" scale_type="fill"
        move_kp="0.5"/></GUITemplates>)";
    struct Case
    {
        const char* name;
        const char* attributes;
        ob::misc::FloatVector minZoom, maxZoom;
        // The numbers follow the scale_type names: "fill" is 0, "work-area" is 1 and "scale" is 2,
        // which is also the mode of a new camera.
        int32_t mode;
        float zoomKp, moveKp;
    };
    // The last case shows that the merge goes attribute by attribute: min_scale and scale_type
    // come from the element, while move_kp, which the element does not give, keeps the style's
    // 0.5.
    const Case cases[] = {
        {"defaults", "", {1, 1}, {1, 1}, 2, 0.005f, 0.005f},
        {"min_scale with one number", R"(min_scale="0.5")", {0.5f, 0}, {1, 1}, 2, 0.005f, 0.005f},
        {"max_scale", R"(max_scale="3 3")", {1, 1}, {3, 3}, 2, 0.005f, 0.005f},
        {"move_kp only moves the position controller", R"(move_kp="0.02")", {1, 1}, {1, 1}, 2, 0.005f, 0.02f},
        {"scale_kp only the zoom controller", R"(scale_kp="0.03")", {1, 1}, {1, 1}, 2, 0.03f, 0.005f},
        {"fill", R"(scale_type="fill")", {1, 1}, {1, 1}, 0, 0.005f, 0.005f},
        {"work-area", R"(scale_type="work-area")", {1, 1}, {1, 1}, 1, 0.005f, 0.005f},
        {"unknown type keeps the mode", R"(scale_type="zoom")", {1, 1}, {1, 1}, 2, 0.005f, 0.005f},
        {"style", R"(view_widget_template="v")", {0.25f, 0.25f}, {1, 1}, 0, 0.005f, 0.5f},
        {"element over style",
         R"(view_widget_template="v" min_scale="0.75 0.5" scale_type="scale")",
         {0.75f, 0.5f},
         {1, 1},
         2,
         0.005f,
         0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.attributes, styles);
        const ob::graphics::CViewCamera& camera = m_View->GetCamera();
        EXPECT_FLOAT_EQ(camera.m_MinZoom.x, c.minZoom.x);
        EXPECT_FLOAT_EQ(camera.m_MinZoom.y, c.minZoom.y);
        EXPECT_FLOAT_EQ(camera.m_MaxZoom.x, c.maxZoom.x);
        EXPECT_FLOAT_EQ(camera.m_MaxZoom.y, c.maxZoom.y);
        EXPECT_EQ(camera.m_FitMode, c.mode);
        EXPECT_FLOAT_EQ(camera.m_Zoom.params.kp, c.zoomKp);
        EXPECT_FLOAT_EQ(camera.m_Position.params.kp, c.moveKp);
        // The rest of each record stays the camera's.
        EXPECT_FLOAT_EQ(camera.m_Zoom.params.error, 0.01f);
        EXPECT_FLOAT_EQ(camera.m_Position.params.ki, 0.01f);
        EXPECT_EQ(camera.m_Position.params.maxStep, 100);
    }
}

TEST_F(ViewWidgetTest, RectanglesAndPairsFillMissingNumbersWithZero)
{
    Document element(R"(<view_widget work_area="1 2 3" content_size="640" scale_error="" move_error="4"/>)");
    auto view = ob::misc::MakeRef<CViewWidget>(ShortString());
    // Reads the settings straight into the camera, with no style, box or parent needed. "1 2 3"
    // fills x, y and width and leaves height at 0; "640" becomes (640, 0).
    view->ReadViewSettings(element.Element());
    const ob::graphics::CViewCamera& camera = view->GetCamera();
    EXPECT_FLOAT_EQ(camera.m_WorkArea.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.m_WorkArea.width, 3.0f);
    EXPECT_FLOAT_EQ(camera.m_WorkArea.height, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_ContentSize.x, 640.0f);
    EXPECT_FLOAT_EQ(camera.m_ContentSize.y, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_Zoom.params.error, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_Position.params.error, 4.0f);
    // An attribute that is not there gives a rectangle of zeros and does not throw.
    const auto absent = CViewWidget::ParseRect(element.Element(), ShortString("no_such"));
    EXPECT_EQ(absent.x + absent.y + absent.width + absent.height, 0.0f);

    Document bad(R"(<view_widget move_kp="fast"/>)");
    // A missing number counts as zero, but text that is no number is an error that reaches the
    // caller.
    EXPECT_THROW(view->ReadViewSettings(bad.Element()), CTemplateValueError);
}

TEST_F(ViewWidgetTest, PinchesZoomByTheRatioToThePreviousScale)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        // State 1 is the began event, which records the scale; state 2 is a change, which zooms by
        // scale / previous scale.
        std::vector<std::pair<float, int32_t>> pinch; // scale, state
        float zoom;
    };
    // Worked through for 1.0, 1.2, 1.5: the second event gives 1 * 1.2 / 1.0 = 1.2, the third 1.2
    // * 1.5 / 1.2 = 1.5. A jump from 1.0 to 4.0 asks for zoom 4 and is held at max_scale 3.
    // Without a began event the previous scale counts as 1. In the zero case a plain division
    // would be 0 / 0, and the resulting NaN would stay in the zoom.
    const Case cases[] = {
        {"default limits keep zoom 1", "", {{1.0f, 1}, {2.0f, 2}}, 1.0f},
        {"max_scale 3 allows three times", R"(max_scale="3 3")", {{1.0f, 1}, {4.0f, 2}}, 3.0f},
        {"1.0, 1.2: zoom 1.2", R"(max_scale="3 3")", {{1.0f, 1}, {1.2f, 2}}, 1.2f},
        {"1.0, 1.2, 1.5: then by 1.25", R"(max_scale="3 3")", {{1.0f, 1}, {1.2f, 2}, {1.5f, 2}}, 1.5f},
        {"a first change event zooms by its scale", R"(max_scale="3 3")", {{1.5f, 2}}, 1.5f},
        {"a began event only records", R"(max_scale="3 3")", {{2.0f, 1}, {2.0f, 1}}, 1.0f},
        {"a zero scale does not break the camera",
         R"(max_scale="3 3")",
         {{0.0f, 1}, {0.0f, 2}, {2.0f, 1}},
         1.0f},
        {"fill takes pinches and moves nothing",
         R"(max_scale="3 3" scale_type="fill")",
         {{1.0f, 1}, {2.0f, 2}},
         1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Build(c.attributes);
        const ob::misc::FloatVector before = Position();
        for (const auto& [scale, state] : c.pinch)
        {
            EXPECT_TRUE(Pinch(*m_Root, kCx, kCy, scale, state));
            // The scale is recorded for every event of the table, also by a began event and in the
            // fill mode, where nothing moves.
            EXPECT_FLOAT_EQ(m_View->GetLastPinchScale(), scale);
        }
        // The zoom is a product of float ratios, so it is compared with a tolerance.
        EXPECT_NEAR(Zoom().x, c.zoom, 1e-5);
        EXPECT_NEAR(Zoom().y, c.zoom, 1e-5);
        // About the view's centre the position stays.
        EXPECT_FLOAT_EQ(Position().x, before.x);
        EXPECT_FLOAT_EQ(Position().y, before.y);
        // A pinch changes only the camera; the box gets the new zoom as its scale at the next
        // update.
        m_Root->UpdateTree();
        EXPECT_NEAR(BoxTransform().m00, c.zoom, 1e-5);
    }
    // Outside the view a pinch reaches nobody.
    Build(R"(max_scale="3 3")");
    // (10, 10) lies left of and above the view's corner at (50, 60).
    EXPECT_FALSE(Pinch(*m_Root, 10, 10, 1.0f, 1));
    EXPECT_FALSE(Pinch(*m_Root, 10, 10, 2.0f, 2));
    EXPECT_FLOAT_EQ(Zoom().x, 1.0f);
}

TEST_F(ViewWidgetTest, DragsPanWithThePointerAndStopAtTheContentsEdge)
{
    Build(R"(max_scale="2 2")");
    // At zoom 2 a pointer step and a content step differ by a factor of two, so a pan that forgot
    // to divide by the zoom would show.
    Pinch(*m_Root, kCx, kCy, 1.0f, 1);
    Pinch(*m_Root, kCx, kCy, 2.0f, 2);
    m_Root->UpdateTree();
    ASSERT_FLOAT_EQ(Zoom().x, 2.0f);
    const float startX = Position().x;
    // At this point the translation is 200 - 500 * 2 = -800.
    const float boxX = BoxTransform().m20;

    // The first event of a drag records the point and moves nothing; the next one is measured from
    // it.
    EXPECT_TRUE(Drag(*m_Root, kCx, kCy, kDragBegan));
    EXPECT_FLOAT_EQ(Position().x, startX);
    // Ten pixels at zoom 2 are five content units. The position is the content point at the view's
    // centre, so it falls when the pointer goes right: 500 to 495.
    EXPECT_TRUE(Drag(*m_Root, kCx + 10, kCy, kDragMoved));
    EXPECT_FLOAT_EQ(Position().x, startX - 5.0f);
    EXPECT_FLOAT_EQ(m_View->GetLastDragPoint().x, 210.0f); // view coordinates
    m_Root->UpdateTree();
    // 200 - 495 * 2 = -790, ten more than before.
    EXPECT_FLOAT_EQ(BoxTransform().m20, boxX + 10.0f) << "the content moves with the pointer";

    // Strokes across the view: at the left edge the position sticks at half the view over the zoom.
    EXPECT_TRUE(Drag(*m_Root, kCx + 10, kCy, kDragEnded));
    // Each stroke covers 380 pixels, or 190 content units: 495, 305, 115, and then -75, which is
    // held at 200 / 2 = 100. With fewer strokes the edge would not be reached.
    for (int stroke = 0; stroke < 3; ++stroke)
    {
        // Beginning anew at 60 resets the recorded point; otherwise the way back from 440 would
        // pan the content the other way.
        Drag(*m_Root, 60, kCy, kDragBegan);
        Drag(*m_Root, 440, kCy, kDragMoved);
        Drag(*m_Root, 440, kCy, kDragEnded);
    }
    EXPECT_FLOAT_EQ(Position().x, 100.0f);
    m_Root->UpdateTree();
    // 200 - 100 * 2 = 0.
    EXPECT_FLOAT_EQ(BoxTransform().m20, 0.0f) << "the content's left edge at the view's";
}

TEST_F(ViewWidgetTest, FitModesTakeDragsAndMoveNothing)
{
    Build(R"(max_scale="3 3" scale_type="fill")");
    const ob::misc::FloatVector before = Position();
    // The view still answers true here, so the drag does not go on to widgets behind it.
    EXPECT_TRUE(Drag(*m_Root, kCx, kCy, kDragBegan));
    EXPECT_TRUE(Drag(*m_Root, kCx + 50, kCy + 20, kDragMoved));
    EXPECT_FLOAT_EQ(Position().x, before.x);
    EXPECT_FLOAT_EQ(Position().y, before.y);
}

TEST_F(ViewWidgetTest, InputThatAContentWidgetTakesNeitherPansNorZooms)
{
    Build(R"(max_scale="3 3")");
    auto taker = ob::misc::MakeRef<Taker>();
    // As large as the content, so the taker lies under the pointer wherever the view shows
    // content. View point (200, 150) is content point (500, 400) here.
    taker->SetSize(1000, 800);
    m_View->GetBox()->AddChild(taker);
    const ob::misc::FloatVector before = Position();
    EXPECT_TRUE(Drag(*m_Root, kCx, kCy, kDragBegan));
    EXPECT_TRUE(Drag(*m_Root, kCx + 30, kCy, kDragMoved));
    EXPECT_FLOAT_EQ(Position().x, before.x);
    // Still the initial value: the view was not given the drag at all, rather than having ignored
    // it.
    EXPECT_FLOAT_EQ(m_View->GetLastDragPoint().x, 0.0f);
    EXPECT_EQ(taker->m_Drags, 2);
    // A change event with no began event would zoom the view to 2, which max_scale 3 allows, so a
    // zoom of 1 shows that the view did not get it.
    EXPECT_TRUE(Pinch(*m_Root, kCx, kCy, 2.0f, 2));
    EXPECT_FLOAT_EQ(Zoom().x, 1.0f);
    EXPECT_EQ(taker->m_Pinches, 1);
}

TEST_F(ViewWidgetTest, ReadingAgainRebuildsTheBoxAndCopiesFindItByName)
{
    Build(R"(max_scale="3 3")", "<GUITemplates/>", R"(<box_widget id="a"/>)");
    Document element(
        R"(<view_widget width="200" height="100" content_size="300 200"><box_widget id="b"/></view_widget>)");
    Document templates("<GUITemplates/>");
    m_View->ReadTemplate(element.Element(), templates.Element());
    // The old box must be gone straight after the second read. RemoveChild would not do for this,
    // since it leaves the child in the list until the next update.
    ASSERT_EQ(m_View->GetChildren().size(), 1u);
    const WidgetPtr box = m_View->GetBox();
    EXPECT_EQ(box, m_View->GetChildren()[0]);
    EXPECT_FALSE(box->FindChild(ShortString("a")));
    EXPECT_TRUE(box->FindChild(ShortString("b")));
    EXPECT_FLOAT_EQ(box->GetSize().x, 300.0f);

    // The temporary returned by DeepClone lives to the end of the statement, so the new pointer
    // takes its reference before the first one is dropped. The cast relies on the view cloning
    // itself as its own type.
    const auto copy = CRefPtr<CViewWidget>(static_cast<CViewWidget*>(m_View->DeepClone().get()));
    ASSERT_TRUE(copy->GetBox());
    // The copy has to find the box among its own children; a pointer copied from the source would
    // still lead to the source's box.
    EXPECT_NE(copy->GetBox(), box);
    EXPECT_EQ(copy->GetBox(), copy->GetChildren()[0]);
    EXPECT_TRUE(copy->GetBox()->FindChild(ShortString("b")));
    // max_scale came from the first template alone: the second read left it in place and the clone
    // carried it over.
    EXPECT_FLOAT_EQ(copy->GetCamera().m_MaxZoom.x, 3.0f);
    // A plain copy has no box until its parts are bound.
    const auto plain = CRefPtr<CViewWidget>(static_cast<CViewWidget*>(m_View->Clone().get()));
    EXPECT_FALSE(plain->GetBox());
    // No check follows: the point is that an update without a box gets through.
    plain->Update();
}

} // namespace
