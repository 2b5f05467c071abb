// The tab widget: the strip's layers, selection by the buttons, panels sized alike, left
// alignment and the early end without tabs.

#include "engine/gui/CTabWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ob;
using namespace ob::gui;

// Reads tab widgets from XML and checks the buttons, panels and background they build, then
// switches tabs as a button press would. Tabs::Read creates the widget by its registered type name
// and reads it against the shared kTemplates, and the tests inspect the resulting list of tabs,
// each a button with its panel. EventSink stands in as the parent where a test needs the events:
// it stores the names in order of arrival and passes nothing further up.
class EventSink : public CWidget
{
public:
    EventSink() : CWidget(ShortString("sink"), 0, 0) {}
    void OnEvent(const char* name, CBaseWidget*) override { events.push_back(name); }
    std::vector<std::string> events;
};

// The styles refer to each other by id: "captions" names button template "b", which names label
// template "caption", which names the font. That font has to exist when "captions" is read, while
// the other three styles need only the "back" image.
const char* const kTemplates = R"(<GUITemplates>
    <tab_template id="top" tab_offset_left="10" tab_space="6" back_image="back"/>
    <tab_template id="left" alignment_left="true" tab_offset_left="5" back_image="back"/>
    <tab_template id="inset" back_image="back"><tab_insets left="3" top="4"/></tab_template>
    <tab_template id="captions" tab_offset_left="10" tab_space="6" back_image="back" button_template="b"/>
    <button_template id="b" label_template="caption"/>
    <label_template id="caption" font="test_font"/>
    </GUITemplates>)";

class Tabs : public ::testing::Test
{
protected:
    // The image and the widget types must be in place before a test reads its XML. The sound
    // player is static on CButtonWidget and would carry over into later tests, so TearDown takes
    // the stub out again.
    void SetUp() override
    {
        m_Shelf.Add("back", 40, 30);
        gui_test::EnsureWidgetTypes();
        CButtonWidget::SetSoundPlayer([](const ShortString&) { return 0; });
    }
    void TearDown() override { CButtonWidget::SetSoundPlayer(nullptr); }

    misc::CRefPtr<CTabWidget> Read(const std::string& xml)
    {
        // Going through the registry checks the type name as well; the cast yields null if that
        // name is bound to another class.
        CWidget* made = WidgetTypeRegistry::Instance().CreateObject(ShortString("tab_widget"));
        misc::CRefPtr<CTabWidget> tabs(dynamic_cast<CTabWidget*>(made));
        EXPECT_TRUE(tabs);
        // The parsed document ends with this call, so what the tests see afterwards is held by the
        // widget itself.
        gui_test::Document element(xml);
        tabs->ReadTemplate(element.Element(), m_Templates.Element());
        return tabs;
    }
    static bool Shown(const CTabWidget& tabs, size_t i)
    {
        return !tabs.GetTabs()[i].panel->HasFlags(kWidgetHidden | kWidgetDisabled);
    }

    widget_test::ImageShelf m_Shelf;
    gui_test::Document m_Templates{kTemplates};
};

// The largest width, 160, and the largest height, 70, sit on different tabs, so a panel size of
// 160 x 70 can only come from taking each maximum separately.
const char* const kThreeTabs = R"(<tab_widget tab_template="top" id="tabs" %s>
    <tabs><tab caption="one" width="100" height="50"/><tab caption="two" width="160" height="40"/>
    <tab caption="three" width="120" height="70"/></tabs></tab_widget>)";

// Puts extra attributes into the opening tag by replacing the two characters of the placeholder;
// with no argument they simply vanish. The text must contain the placeholder, as replace throws
// std::out_of_range when find comes back with npos.
std::string ThreeTabs(const std::string& extra = "")
{
    std::string xml = kThreeTabs;
    xml.replace(xml.find("%s"), 2, extra);
    return xml;
}

TEST_F(Tabs, LayersAndTheFirstTabShownByDefault)
{
    auto tabs = Read(ThreeTabs());
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    EXPECT_EQ(tabs->GetName().View(), "tabs");
    EXPECT_EQ(tabs->GetSelectedTab(), 0);
    EXPECT_TRUE(Shown(*tabs, 0));
    EXPECT_FALSE(Shown(*tabs, 1));
    EXPECT_FALSE(Shown(*tabs, 2));
    // The selected tab's button goes to layer -1 and is disabled. The others count down by index:
    // with three tabs, index 0, 1 and 2 get 5, 4 and 3 when not selected. Panels stay on 2 and the
    // background on 1, between the two groups.
    EXPECT_EQ(tabs->GetTabs()[0].button->GetLayer(), -1);
    EXPECT_EQ(tabs->GetTabs()[0].button->GetState(), kButtonDisabled);
    EXPECT_EQ(tabs->GetTabs()[1].button->GetLayer(), 4);
    EXPECT_EQ(tabs->GetTabs()[2].button->GetLayer(), 3);
    EXPECT_FLOAT_EQ(tabs->GetTabs()[0].button->GetPosition().x, 10);
    for (const CTabWidget::Tab& tab : tabs->GetTabs())
    {
        EXPECT_EQ(tab.panel->GetLayer(), 2);
        EXPECT_EQ(tab.panel->GetAnchors(), 15u);
    }
    ASSERT_TRUE(tabs->GetBackground());
    EXPECT_EQ(tabs->GetBackground()->GetLayer(), 1);
    // Only the two low bits are compared, so other image flags may change without breaking this.
    EXPECT_EQ(tabs->GetBackground()->GetImage().m_Flags & 3u, 3u);
}

TEST_F(Tabs, PanelsTakeTheLargestSize)
{
    auto tabs = Read(ThreeTabs());
    for (const CTabWidget::Tab& tab : tabs->GetTabs())
    {
        EXPECT_FLOAT_EQ(tab.panel->GetSize().x, 160);
        EXPECT_FLOAT_EQ(tab.panel->GetSize().y, 70);
    }
    const misc::FloatVector natural = tabs->GetNaturalSize();
    const float buttonHeight = tabs->GetTabs().back().button->GetSize().y;
    EXPECT_FLOAT_EQ(natural.x, 160);
    // The button strip and the panels are stacked, so the heights add up while the width is that
    // of the panels. The button height is asked for, not written down, because it is not given in
    // the XML.
    EXPECT_FLOAT_EQ(natural.y, 70 + buttonHeight);
    EXPECT_FLOAT_EQ(tabs->GetSize().x, natural.x);
    EXPECT_FLOAT_EQ(tabs->GetSize().y, natural.y);
}

TEST_F(Tabs, PressingAButtonSwitchesPanels)
{
    auto sink = misc::MakeRef<EventSink>();
    auto tabs = Read(ThreeTabs());
    // Attached after the reading, so the sink's list begins with the press.
    sink->AddChild(tabs);
    const auto& t = tabs->GetTabs();

    // Hands over the event as the button would. The widget finds the tab by comparing the sender
    // with its buttons, so the pointer must be one from its own list.
    tabs->OnEvent("PRESSED", t[2].button.get());
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
    EXPECT_TRUE(Shown(*tabs, 2));
    // The two flags are checked one by one here, since the panel that was left must carry both.
    EXPECT_TRUE(t[0].panel->HasFlags(kWidgetHidden));
    EXPECT_TRUE(t[0].panel->HasFlags(kWidgetDisabled));
    // The button that was left gets back the layer of its index, 5 for index 0, and can be pressed
    // again.
    EXPECT_EQ(t[0].button->GetLayer(), 5);
    EXPECT_NE(t[0].button->GetState(), kButtonDisabled);
    EXPECT_EQ(t[2].button->GetLayer(), -1);
    EXPECT_EQ(t[2].button->GetState(), kButtonDisabled);
    // The press itself is passed up, then one "panel_selected".
    EXPECT_EQ(sink->events, (std::vector<std::string>{"PRESSED", "panel_selected"}));

    sink->events.clear();
    // Choosing the tab that is already selected raises nothing, and an event other than "PRESSED"
    // travels up without switching.
    tabs->SelectTab(2);
    tabs->OnEvent("overed", t[1].button.get());
    EXPECT_EQ(sink->events, (std::vector<std::string>{"overed"}));
    EXPECT_EQ(tabs->GetSelectedTab(), 2);
}

TEST_F(Tabs, SelectedOutsideTheRangeShowsNoPanel)
{
    // One index past the end and one before the start. Neither is pulled to the nearest tab: the
    // selection becomes -1 and all three panels stay off.
    for (const char* selected : {"selected=\"7\"", "selected=\"-1\""})
    {
        SCOPED_TRACE(selected);
        auto tabs = Read(ThreeTabs(selected));
        EXPECT_EQ(tabs->GetSelectedTab(), -1);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(Shown(*tabs, i));
    }
    // Indices count from zero, so 1 is the second tab.
    auto second = Read(ThreeTabs("selected=\"1\""));
    EXPECT_EQ(second->GetSelectedTab(), 1);
    EXPECT_TRUE(Shown(*second, 1));
}

TEST_F(Tabs, LeftAlignment)
{
    auto tabs = Read(
        R"(<tab_widget tab_template="left"><tabs><tab width="50" height="200"/><tab width="80" height="100"/></tabs></tab_widget>)");
    ASSERT_TRUE(tabs->IsAlignedLeft());
    const auto& t = tabs->GetTabs();
    // The column of buttons is as wide as its widest button, and the panels and the background
    // begin where it ends. The width is worked out here because the XML gives none for the
    // buttons.
    float widest = 0;
    for (const CTabWidget::Tab& tab : t)
        widest = std::max(widest, tab.button->GetSize().x);
    for (const CTabWidget::Tab& tab : t)
    {
        EXPECT_FLOAT_EQ(tab.button->GetPosition().x, 0);
        EXPECT_FLOAT_EQ(tab.button->GetSize().x, widest);
        EXPECT_FLOAT_EQ(tab.panel->GetPosition().x, widest);
        EXPECT_FLOAT_EQ(tab.panel->GetPosition().y, 0);
        // Again the maxima of different tabs: 80 from the second, 200 from the first.
        EXPECT_FLOAT_EQ(tab.panel->GetSize().x, 80);
        EXPECT_FLOAT_EQ(tab.panel->GetSize().y, 200);
    }
    // In this alignment tab_offset_left moves the first button down, not to the right.
    EXPECT_FLOAT_EQ(t[0].button->GetPosition().y, 5);
    EXPECT_FLOAT_EQ(tabs->GetBackground()->GetPosition().x, widest);
}

TEST_F(Tabs, ButtonsSizedByTheirCaptions)
{
    // Must come before Read, which needs the font, and as the earlier local it also outlives the
    // widget.
    widget_test::FontsFixture fonts;
    auto tabs = Read(
        R"(<tab_widget tab_template="captions"><tabs>)"
        R"(<tab caption="abcdefgh"/><tab caption="abcdefghi"/><tab caption="abcdefg"/></tabs></tab_widget>)");
    ASSERT_EQ(tabs->GetTabs().size(), 3u);
    // Starts at tab_offset_left 10. With tab_space 6 between the buttons, the steps of 74 and 84
    // mean widths of 68 and 78, so the ninth letter adds 10.
    const float xs[] = {10, 84, 168};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(tabs->GetTabs()[i].button->GetPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(tabs->GetTabs()[i].button->GetPosition().y, 0);
    }
}

TEST_F(Tabs, PanelInsetsFromTheStyle)
{
    auto tabs = Read(R"(<tab_widget tab_template="inset"><tabs><tab/></tabs></tab_widget>)");
    ASSERT_EQ(tabs->GetTabs().size(), 1u);
    // The insets land on the panel of each tab; a side the style does not name is 0.
    EXPECT_FLOAT_EQ(tabs->GetTabs()[0].panel->GetInsets().left, 3);
    EXPECT_FLOAT_EQ(tabs->GetTabs()[0].panel->GetInsets().top, 4);
    EXPECT_FLOAT_EQ(tabs->GetTabs()[0].panel->GetInsets().right, 0);
}

TEST_F(Tabs, WithoutTabsReadingEndsEarly)
{
    // The child of another name does not count as a tab. The id and x are given to show that they
    // are not applied either: reading stops before it gets to them, so the name stays empty and
    // the position 0.
    auto tabs =
        Read(R"(<tab_widget tab_template="top" id="named" x="30"><tabs><other/></tabs></tab_widget>)");
    EXPECT_TRUE(tabs->GetTabs().empty());
    EXPECT_FALSE(tabs->GetBackground());
    EXPECT_TRUE(tabs->GetName().View().empty());
    EXPECT_FLOAT_EQ(tabs->GetPosition().x, 0);
    EXPECT_FLOAT_EQ(tabs->GetNaturalSize().x, 0);
    EXPECT_FALSE(tabs->Clone());
}

TEST_F(Tabs, Dependencies)
{
    auto tabs = Read(ThreeTabs());
    std::vector<ShortString> names;
    // The return value is not the number of names collected: it is 0 although the list has been
    // filled.
    EXPECT_EQ(tabs->CollectDependencies(names, ShortString()), 0u);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0].View(), "back");
}

} // namespace
