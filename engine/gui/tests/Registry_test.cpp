// The widget type registry, the built-in part names and the style-template lookup.

#include "engine/gui/CWidget.h"
#include "engine/gui/PartNames.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include "GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::gui;
using ob::ShortString;

// Differs from a plain widget only in its class, so a dynamic_cast tells which creator made an
// object.
class Marked : public CWidget
{
public:
    explicit Marked(const ShortString& name) : CWidget(name, 0, 0) {}
};

// Works on the registry that Instance() shares across the process, so the steps depend on their
// order and the test has to put the box type back before it ends.
TEST(WidgetTypeRegistry, TheFirstRegistrationWinsUntilUnregistered)
{
    RegisterWidgetTypes();
    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    const ShortString box("box_widget");
    ASSERT_TRUE(registry.IsRegistered(box));
    // A taken name is refused and the earlier creator stays, which the failed cast to Marked below
    // confirms.
    EXPECT_FALSE(registry.Register(box, MakeWidgetCreator<Marked>()));
    {
        // The block releases the widget before its type is unregistered.
        const WidgetPtr made(registry.CreateObject(box));
        ASSERT_TRUE(made);
        EXPECT_EQ(dynamic_cast<Marked*>(made.get()), nullptr);
        // The state of a widget fresh from the registry: layer 0, no events asked for, anchored
        // left and top, no name.
        EXPECT_EQ(made->GetLayer(), 0);
        EXPECT_EQ(made->GetEventMask(), 0u);
        EXPECT_EQ(made->GetAnchors(), kAnchorLeft | kAnchorTop);
        EXPECT_TRUE(made->GetName().Empty());
    }

    // Replaced the way the game replaces "button_widget".
    ASSERT_TRUE(registry.Unregister(box));
    EXPECT_FALSE(registry.IsRegistered(box));
    ASSERT_TRUE(registry.Register(box, MakeWidgetCreator<Marked>()));
    {
        const WidgetPtr made(registry.CreateObject(box));
        EXPECT_NE(dynamic_cast<Marked*>(made.get()), nullptr);
    }
    // Marked has to go before the standard types are registered again: the first registration
    // wins, so it would otherwise keep the name for later tests.
    ASSERT_TRUE(registry.Unregister(box));
    RegisterWidgetTypes();
    EXPECT_FALSE(registry.Unregister(ShortString("no_such_widget")));
    // Names match exactly: neither another case nor a trailing space is forgiven, and creating an
    // unknown type gives null.
    EXPECT_FALSE(registry.IsRegistered(ShortString("Box_widget")));
    EXPECT_FALSE(registry.IsRegistered(ShortString("box_widget ")));
    EXPECT_EQ(registry.CreateObject(ShortString("Box_widget")), nullptr);
}

// A registry of its own leaves the shared one untouched. The names go in unsorted, with upper
// case, lower case and bytes above 0x7F; by unsigned bytes "Zeta" comes first, then "a", "alpha",
// "zeta" and the accented name. A lookup that compared differently from the insertion, for
// instance with signed characters, could miss some of them.
TEST(WidgetTypeRegistry, NamesAreKeptInByteOrder)
{
    CWidgetTypeFactory registry;
    for (const char* name : {"zeta", "Zeta", "\xc3\xa9t\xc3\xa9", "alpha", "a"})
        EXPECT_TRUE(registry.Register(ShortString(name), MakeWidgetCreator<Marked>())) << name;
    // "zeta" and "Zeta" count as two names.
    EXPECT_EQ(registry.Count(), 5u);
    for (const char* name : {"zeta", "Zeta", "\xc3\xa9t\xc3\xa9", "alpha", "a"})
        EXPECT_TRUE(registry.IsRegistered(ShortString(name))) << name;
    // A prefix of a registered name is not a match.
    EXPECT_FALSE(registry.IsRegistered(ShortString("alph")));
}

TEST(PartNames, SpelledAsStoredTemplatesUseThem)
{
    // The expected names are written out rather than built from the constants, so changing a
    // constant fails here. The odd spelling of the combo box name is part of what must stay.
    EXPECT_EQ(std::string(parts::kComboBoxList.View()), "__ob_combobo_widgetx_list");
    EXPECT_EQ(std::string(parts::kWindowBackground.View()), "__ob_window_background");
    EXPECT_EQ(std::string(parts::kListScroll.View()), "__ob_listwidget_scroll");
    // The position is the state: normal, over, pressed, disabled, in the order of the constant
    // arrays.
    const char* buttonStates[] = {"__ob_button_widget_state_normal", "__ob_button_widget_state_over",
                                  "__ob_button_widget_state_pressed", "__ob_button_widget_state_disabled"};
    const char* clipStates[] = {"__ob_clip_button_widget_state_normal", "__ob_clip_button_widget_state_over",
                                "__ob_clip_button_widget_state_pressed",
                                "__ob_clip_button_widget_state_disabled"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(std::string(parts::kButtonStates[i].View()), buttonStates[i]);
        EXPECT_EQ(std::string(parts::kClipButtonStates[i].View()), clipStates[i]);
    }
}

// The lookup goes by kind and id together, among the direct children of the templates element
// only.
TEST(StyleTemplates, ADirectChildOfTheKindWithTheSelectedId)
{
    // Each entry sets a trap: "big" occurs twice as a label and once as a button, a label without
    // an id precedes the one with an empty id, and "deep" sits inside a group.
    const gui_test::Document templates(R"(<GUITemplates>
        <label_template id="big" font="a"/>
        <label_template id="big" font="second"/>
        <button_template id="big" font="button"/>
        <label_template font="no id"/>
        <label_template id="" font="empty id"/>
        <clip_button_template id="fancy" font="clip"/>
        <group><label_template id="deep" font="deep"/></group>
      </GUITemplates>)");
    const ShortString font("font");
    struct Case
    {
        // An empty attribute stands for the kind followed by "_template", as in label_template for
        // "label"; otherwise it names the attribute that holds the id.
        const char* element;
        const char* kind;
        const char* attribute;
        const char* font; // "" for the empty group
    };
    // An element that selects nothing gets the template whose id is present but empty, not the
    // earlier one without an id. In the last row the lookup reads "template", which the element
    // lacks, and no clip button template has an empty id, so the result is the empty group.
    const Case cases[] = {
        {R"(<label_widget label_template="big"/>)", "label", "", "a"},
        {R"(<button_widget button_template="big"/>)", "button", "", "button"},
        {R"(<label_widget/>)", "label", "", "empty id"},
        {R"(<label_widget label_template=""/>)", "label", "", "empty id"},
        {R"(<label_widget label_template="missing"/>)", "label", "", ""},
        {R"(<label_widget label_template="deep"/>)", "label", "", ""},
        {R"(<clip_button_widget template="fancy"/>)", "clip_button", "template", "clip"},
        {R"(<clip_button_widget clip_button_template="fancy"/>)", "clip_button", "template", ""},
    };
    for (const Case& c : cases)
    {
        const gui_test::Document element(c.element);
        // The reference points into templates or to the shared empty group, and both outlive the
        // loop.
        const ob::core::CSettingsGroup& style =
            FindStyleTemplate(templates.Element(), c.kind, element.Element(), c.attribute);
        EXPECT_EQ(style.GetAttributeValue(font), c.font) << c.element;
        if (*c.font == 0)
        {
            // A template without a font would also read as "", so the address is compared to prove
            // that nothing was found.
            EXPECT_EQ(&style, &ob::core::CSettingsGroup::s_Empty) << c.element;
        }
    }
}

} // namespace
