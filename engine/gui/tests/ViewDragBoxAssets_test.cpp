// A view and a drag box built from a packed GUI asset by their registered type names, and driven by
// drags that the input manager delivers to the root in both passes, frame by frame.

#include "engine/core/app/CInputManager.h"
#include "engine/gui/CDragBoxWidget.h"
#include "engine/gui/CViewWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "tools/packager/PackageBuilder.h"

#include "GuiInputSupport.h"
#include "GuiTestSupport.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::misc::CRefPtr;

// Takes a view and a drag box the whole way from XML files through a package and the resource
// manager into a live widget tree, then drives them with drags. Gallery and kStyles are the two
// files of the asset; the ids in kStyles must match the template names used in Gallery. SetUp
// builds and registers the package, loads the tree and makes it the input manager's root. Drags
// are queued on m_Input, and Frame moves the clock and delivers them. The view covers x 0 to 400
// and y 0 to 300 and the strip lies beyond its corner, so a drag starts in just one of them.
std::string Gallery()
{
    std::string xml = R"(<?xml version="1.0"?><GUI><window id="gallery" width="800" height="600">
        <view_widget id="map" abs_pos="true" x="0" y="0" width="400" height="300" content_size="1000 800"
            view_widget_template="map_style"><box_widget id="tile" width="100" height="100"/></view_widget>
        <drag_box_widget id="strip" abs_pos="true" x="400" y="300" width="300" height="100" stick_mode="upleft"
            drag_box_template="soft">)";
    for (int i = 0; i < 10; ++i)
        xml += R"(<box_widget width="100" height="100"/>)";
    return xml + "</drag_box_widget></window></GUI>";
}

// Each style sets one value that differs per widget type, so the test can tell that both were
// found and applied.
const char* const kStyles = R"(<?xml version="1.0"?><GUITemplates>
    <view_widget_template id="map_style" max_scale="2 2"/>
    <drag_box_template id="soft" threshold="5"/></GUITemplates>)";

class ViewDragBoxAssets : public ::testing::Test
{
protected:
    // Each step needs the one before: the types must be known before the tree is built, the source
    // files written before the asset is added, and the package written before it is registered.
    // Builder, asset and manager share the profile name. A failed ASSERT here makes the test body
    // be skipped.
    void SetUp() override
    {
        gui_test::EnsureWidgetTypes();
        ASSERT_EQ(m_Manager.Init(ShortString("profile1")), ob::res::kResOk);
        ob::tools::PackageBuilder builder("gallery", {"profile1"});
        m_Dir.Write("src/gallery.xml", Gallery());
        m_Dir.Write("src/gallery_templates.xml", kStyles);
        std::string error;
        ASSERT_TRUE(builder.AddAssetFromXml(
            "gallery", "Gui",
            R"(<?xml version="1.0"?><Gui id="profile1" file="gallery.xml" templates_file="gallery_templates.xml"/>)",
            m_Dir / "src", error))
            << error;
        ASSERT_TRUE(builder.WriteFile(m_Dir / "gallery.pkg", error)) << error;
        ShortString name;
        ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "gallery.pkg"), name, true),
                  ob::res::kResOk);

        m_Root = ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
        ASSERT_TRUE(m_Root->LoadTemplate(ShortString("gallery")));
        m_Input.SetViewport(0, 0, 800, 600, 1, 1);
        // The root is only pending until the next FrameStep, so one step is run before a test
        // sends input.
        m_Input.SetPendingRoot(CRefPtr<CBaseWidget>(m_Root.get()));
        m_Input.FrameStep();
    }
    // Lets go of the input manager's hold on the tree while the whole fixture still stands.
    void TearDown() override { m_Input.DropRoots(); }

    void Frame()
    {
        // The clock moves first, so widgets stepped in this frame already see the new time.
        m_Time.Advance(16);
        m_Input.FrameStep();
    }

    // Order matters: the log file lies in m_Dir, and m_Root, declared last, is released before the
    // managers it was loaded with.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    ob::res::CResourceManager m_Manager;
    ob::res::CGuiFactory m_Factory;
    gui_test::ManualTime m_Time;
    CInputManager m_Input;
    CRefPtr<CWidget> m_Root;
};

TEST_F(ViewDragBoxAssets, DragsPanTheViewAndMoveTheStrip)
{
    // Plain pointers are enough, as m_Root keeps both widgets alive for the whole test.
    auto* view = dynamic_cast<CViewWidget*>(m_Root->FindChild(ShortString("map")).get());
    auto* strip = dynamic_cast<CDragBoxWidget*>(m_Root->FindChild(ShortString("strip")).get());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_FLOAT_EQ(view->GetCamera().m_MaxZoom.x, 2.0f);
    ASSERT_TRUE(view->GetBox()->FindChild(ShortString("tile")));
    EXPECT_EQ(strip->GetThreshold(), 5u);
    EXPECT_EQ(strip->GetItems().size(), 10u);
    EXPECT_FLOAT_EQ(strip->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(strip->GetPosition().y, 300.0f);
    // Puts the strip on the test's clock before any drag, so its motion depends on the number of
    // frames and not on real time.
    strip->SetTimeSystem(&m_Time.System());

    // The view: 10 pixels to the left shows content 10 pixels further right.
    m_Input.OnDrag({200, 150}, 0.0f, kDragBegan);
    m_Input.OnDrag({190, 150}, 0.0f, kDragMoved);
    m_Input.OnDrag({190, 150}, 0.0f, kDragEnded);
    Frame();
    // The camera starts in the middle of the 1000 wide content, at 500, and the drag adds 10. The
    // box is then shifted by half the view's width less the camera: 200 - 510 = -310.
    EXPECT_FLOAT_EQ(view->GetCamera().m_Position.value.x, 510.0f);
    EXPECT_FLOAT_EQ(view->GetBox()->GetTransform().m20, 200.0f - 510.0f);

    // The strip follows the pointer 130 pixels to the left, then snaps its first visible item start
    // to the frame's start.
    const WidgetPtr content = strip->GetChildren()[0];
    m_Input.OnDrag({650, 350}, 0.0f, kDragBegan);
    m_Input.OnDrag({600, 350}, 0.0f, kDragMoved);
    m_Input.OnDrag({520, 350}, 0.0f, kDragMoved);
    // The content trails the pointer instead of jumping to it, so it gets plenty of frames to
    // settle and the check below allows some slack.
    for (int i = 0; i < 200; ++i)
        Frame();
    EXPECT_NEAR(content->GetPosition().x, -130.0f, 10.0f);
    int stops = 0;
    // Set only now, so that it counts just the stop after the release.
    strip->SetStopCallback([&] { ++stops; });
    m_Input.OnDrag({520, 350}, 0.0f, kDragEnded);
    // The limit turns a strip that never comes to rest into a failed check and not an endless
    // loop.
    for (int i = 0; i < 400 && strip->GetState() != CDragBoxWidget::kIdle; ++i)
        Frame();
    EXPECT_EQ(strip->GetState(), CDragBoxWidget::kIdle);
    EXPECT_EQ(stops, 1);
    // Items start every 100 pixels. With the content at -130, item 1 starts at -30, outside the
    // frame, and item 2 at 70 is the first start in sight; bringing it to 0 puts the content at
    // -200.
    EXPECT_NEAR(content->GetPosition().x, -200.0f, 1.0f);
    EXPECT_FLOAT_EQ(view->GetCamera().m_Position.value.x, 510.0f) << "the view saw none of it";
}

} // namespace
