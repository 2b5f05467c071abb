// The four widgets built by type name from a GUI asset packed with the packager and loaded through
// the resource manager: a panel holding a checkbox, a slider, a scroll bar and a list, applied with
// LoadTemplate and deep-cloned.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CListWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CSliderWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;

namespace
{

// The ids are what the test searches by, and each *_template attribute names an entry in kStyles.
// The widgets sit inside a vbox, yet they become children of the panel.
const char* const kPanel = R"(<?xml version="1.0"?><GUI>
  <widget id="panel" orient="vertical"><vbox>
    <checkbox_widget id="cb" checkbox_template="c" checked="true"/>
    <slider_widget id="sl" slider_template="s" value="0.5"/>
    <scroll_widget id="sc" scroll_template="b" max_value="50" page_size="5" value="10"/>
    <list_widget id="li" list_template="l" selected="-2"/>
  </vbox></widget>
</GUI>)";

// The scroll style "b" serves both the standalone scroll bar and the one inside the list. The list
// style names no font, and the panel gives the list no strings, so it stays empty.
const char* const kStyles = R"(<?xml version="1.0"?><GUITemplates>
  <checkbox_template id="c" box_image="box" check_image="check" sound_on_check="tick"/>
  <slider_template id="s" slider_image="track" thumb_image="knob" sound="slide"/>
  <scroll_template id="b" thumb_image="knob_strip" back_image="bar" top_image="arrow" bottom_image="arrow"/>
  <list_template id="l" background="bg" scroll_template="b"/>
</GUITemplates>)";

TEST(ListWidgetsPacked, PanelBuildsEveryTypeAndClones)
{
    // Loading creates widgets by type name, so registration has to come before LoadTemplate.
    RegisterWidgetTypes();
    testing_support::TempDir dir;
    testing_support::LogCapture log{dir / "test.oblog"};
    lists_test::ImageShelf images;
    lists_test::SoundRecorder sounds;
    // The image sizes feed the size checks below: the track's width becomes the slider's width,
    // and the bar and arrow heights make up the scroll bar's height.
    images.Add("box", 20, 20);
    images.Add("check", 10, 10);
    images.Add("track", 200, 10);
    images.Add("knob", 20, 20);
    images.Add("knob_strip", 80, 20);
    images.Add("bar", 20, 100);
    images.Add("arrow", 80, 16);
    images.Add("bg", 100, 150);

    ob::res::CResourceManager manager;
    ob::res::CGuiFactory factory;
    // The manager runs with the same profile id that the package builder and the Gui element use
    // below.
    ASSERT_EQ(manager.Init(ShortString("profile1")), ob::res::kResOk);
    // Both source files must be on disk before AddAssetFromXml, which is given the src directory
    // to find the files named in the Gui element.
    dir.Write("src/panel_gui.xml", kPanel);
    dir.Write("src/panel_gui_templates.xml", kStyles);
    ob::tools::PackageBuilder builder("panel", {"profile1"});
    std::string error;
    ASSERT_TRUE(builder.AddAssetFromXml("panel_gui", "Gui",
                                        R"(<?xml version="1.0"?><Gui id="profile1" file="panel_gui.xml" )"
                                        R"(templates_file="panel_gui_templates.xml"/>)",
                                        dir / "src", error))
        << error;
    ASSERT_TRUE(builder.WriteFile(dir / "panel.pkg", error)) << error;
    // RegisterPackageFile reads the package written just above, so the steps have to stay in this
    // order: add the asset, write the file, register it.
    ShortString name;
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(dir / "panel.pkg"), name, true),
              ob::res::kResOk);

    auto panel = ob::misc::MakeRef<lists_test::EventParent>();
    ASSERT_TRUE(panel->LoadTemplate(ShortString("panel")));
    // dynamic_cast gives null both for a missing widget and for one of another class, so the
    // combined assertion proves that each tag built its own type. The raw pointers stay valid
    // because the panel keeps its children.
    auto* checkbox = dynamic_cast<CCheckboxWidget*>(panel->FindChild(ShortString("cb"), true).get());
    auto* slider = dynamic_cast<CSliderWidget*>(panel->FindChild(ShortString("sl"), true).get());
    auto* scroll = dynamic_cast<CScrollWidget*>(panel->FindChild(ShortString("sc"), true).get());
    auto* list = dynamic_cast<CListWidget*>(panel->FindChild(ShortString("li"), true).get());
    ASSERT_TRUE(checkbox && slider && scroll && list);
    EXPECT_TRUE(checkbox->IsChecked());
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider->GetSize().x, 200);
    EXPECT_FLOAT_EQ(scroll->GetValue(), 10);
    // The height is top arrow, track and bottom arrow together: 16 + 100 + 16 = 132.
    EXPECT_FLOAT_EQ(scroll->GetSize().y, 132);
    // A selected value of -2 is out of range and ends as no selection.
    EXPECT_EQ(list->GetSelected(), -1);
    ASSERT_NE(list->GetScrollBar(), nullptr);

    std::vector<ShortString> deps;
    // The search for names must go down the whole tree, since the panel itself uses none of them:
    // "box" and "tick" come from the checkbox, "track" and "slide" from the slider, "knob_strip"
    // from the scroll style and "bg" from the list.
    EXPECT_EQ(panel->CollectDependencies(deps, ShortString()), 0u);
    std::vector<std::string> names;
    for (const ShortString& d : deps)
        names.emplace_back(d.View());
    // Only presence is checked, so further names, repeats and a different order are all accepted.
    for (const char* wanted : {"box", "tick", "track", "slide", "knob_strip", "bg"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;

    const ob::gui::BaseWidgetPtr copy = panel->DeepClone();
    auto* scrollCopy = dynamic_cast<CScrollWidget*>(copy->FindChild(ShortString("sc"), true).get());
    ASSERT_NE(scrollCopy, nullptr);
    ASSERT_NE(scrollCopy->GetThumb(), nullptr);
    // A copy sharing the source's thumb would move the source's widget when its own value changes,
    // so the clone must hold a thumb of its own.
    EXPECT_NE(scrollCopy->GetThumb(), scroll->GetThumb());
    auto* checkCopy = dynamic_cast<CCheckboxWidget*>(copy->FindChild(ShortString("cb"), true).get());
    ASSERT_NE(checkCopy, nullptr);
    // The checked state travels with the clone, as does the box part, which must be set again on
    // the copy.
    EXPECT_TRUE(checkCopy->IsChecked());
    EXPECT_NE(checkCopy->GetBox(), nullptr);
}

} // namespace
