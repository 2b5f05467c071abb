/*
 * A test derives from the fixture, whose SetUp first builds the quest world and then adds what the
 * windows need on top: widget types, the panel installation and one XML document holding four
 * layouts. The tests then reach widgets by name through the static helpers, which search below a
 * given root and boil the result down to a text, a yes or no, or a press. Widget types and
 * factories live in process-wide places, so TearDown takes them out again before the base fixture
 * goes down.
 */
#pragma once
// The decor windows' world: the decor quest's world with the engine's widget types and the scrolled
// list registered, the layouts of the decor panel, its item and empty slot, the place buttons and the
// decor quest window loaded from XML, and a map window to open windows over.

#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Decor/Windows/CDecorPanelWidget.h"
#include "Game/Decor/Windows/CDecorQuestWindow.h"
#include "Game/Decor/tests/DecorQuestFixture.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/PressWidget.h"

#include <string>

namespace decor_windows_test
{

using decor_test::MapObject;

// Builds a self-closed element, so it serves leaves only; boxes with children are written out by
// hand in SetUp. The attributes go in verbatim after abs_pos, so the caller supplies the quotes,
// as in x="60".
inline std::string Abs(const std::string& tag, const std::string& id, const std::string& attributes = "")
{
    return "<" + tag + " id=\"" + id + "\" abs_pos=\"true\" " + attributes + "/>";
}

// The id "b" is what the button attributes in SetUp refer to, and "b" in turn names the label
// template "l"; rename them together.
inline const char kButtonTemplates[] =
    R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/><label_template id="l"/></GUITemplates>)";

class DecorWindowsTest : public decor_test::DecorQuestTest
{
protected:
    void SetUp() override
    {
        // The base goes first because it prepares the map description, the funds and the schedule
        // that the quest behind these windows is started from.
        DecorQuestTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        // The layout below uses scrolled_list as an element name, which this creator maps to the
        // game's list class. The registry is a singleton, hence the matching Unregister in
        // TearDown.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        game::InstallDecorPanel();
        // Holds no position, so it can be appended to one: down_button becomes x="60" plus these,
        // leaving 20 px between it and the 40 px up_button. In the panel, slide_widget ends at 880
        // + 120 = 1000, the panel's right edge, and the list ends at 100 + 700 = 800, where
        // list_patch_right begins.
        const std::string button = "button_template=\"b\" width=\"40\" height=\"40\"";
        // A 1000 x 300 panel whose slide part (as wide as two screens, as in the sample content)
        // shows only its 60 px slide widget when closed; a 700 px list of 255 px slots.
        ASSERT_TRUE(m_Clips.AddGui(
            "decor_panel_window",
            "<?xml version=\"1.0\"?><GUI><box_widget id=\"decor_panel_widget\" width=\"1000\" "
            "height=\"300\">" +
                Abs("box_widget", "panel", "x=\"0\" y=\"100\" width=\"1000\" height=\"200\"") +
                "<box_widget id=\"slide_part_widget\" abs_pos=\"true\" x=\"0\" y=\"0\" width=\"2732\" "
                "height=\"300\">"
                "<box_widget id=\"slide_widget\" abs_pos=\"true\" x=\"880\" y=\"0\" width=\"120\" "
                "height=\"60\">" +
                Abs("button_widget", "up_button", button) +
                Abs("button_widget", "down_button", "x=\"60\" " + button) +
                Abs("box_widget", "button_for_drop", "x=\"50\" y=\"10\" width=\"10\" height=\"10\"") +
                "</box_widget>" +
                Abs("scrolled_list", "list", "x=\"100\" y=\"100\" width=\"700\" height=\"180\"") +
                Abs("button_widget", "left_button", "x=\"40\" y=\"150\" " + button) +
                Abs("button_widget", "right_button", "x=\"820\" y=\"150\" " + button) +
                Abs("box_widget", "list_patch_right", "x=\"800\" y=\"100\" width=\"20\" height=\"180\"") +
                Abs("box_widget", "slot_for_drop", "x=\"400\" y=\"150\" width=\"10\" height=\"10\"") +
                Abs("label_widget", "problem_net", "x=\"300\" y=\"150\"") +
                "</box_widget></box_widget>"
                "<box_widget id=\"decor_panel_item_widget\" width=\"255\" height=\"180\">" +
                Abs("label_widget", "title") + Abs("label_widget", "title02") +
                Abs("image_widget", "icon", "width=\"100\" height=\"100\"") +
                Abs("box_widget", "board_decor", "width=\"255\" height=\"180\"") +
                Abs("button_widget", "icon_button", "x=\"10\" y=\"120\" " + button) +
                Abs("button_widget", "install_button", "x=\"100\" y=\"120\" " + button) +
                "</box_widget>"
                "<box_widget id=\"decor_panel_empty_slot_widget\" width=\"255\" height=\"180\"/>"
                "<box_widget id=\"decor_place_buttons_widget\" width=\"120\" height=\"50\">" +
                Abs("button_widget", "decor_accept_button", button) +
                Abs("button_widget", "decor_cancel_button", "x=\"60\" " + button) + "</box_widget></GUI>",
            kButtonTemplates));
        // The same 1366 x 768 that the recording decor screen reports; twice this width is the
        // 2732 of slide_part_widget. Change the three together.
        m_Window->SetSize(1366.0f, 768.0f);
    }
    void TearDown() override
    {
        // Both factories are static state, so a leftover one would still be in place for the next
        // test in the process.
        game::CDecorPlace::SetButtonsFactory(nullptr);
        game::SetDecorPanelFactory(nullptr);
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        DecorQuestTest::TearDown();
    }

    // A missing widget and one that is not a label both give the placeholder text, while a label
    // with no text gives an empty string, so a test can tell the two apart.
    static std::string Label(const ob::gui::CBaseWidget& root, const char* name)
    {
        const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(root, name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
    }
    // A missing widget counts as hidden, so a misspelt name also yields true. Only the named
    // widget is asked here; its parents are not looked at.
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        const ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetHidden);
    }
    // Buttons answer by their state and other widgets by the disabled flag. A missing widget makes
    // the cast yield null too, falls through to the last line and counts as disabled.
    static bool Disabled(const ob::gui::CBaseWidget& root, const char* name)
    {
        const ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        if (const auto* button = dynamic_cast<const ob::gui::CButtonWidget*>(widget))
            return button->GetState() == ob::gui::kButtonDisabled;
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetDisabled);
    }
    // Must stay void, since ASSERT_NE returns from the function it stands in. On a missing widget
    // it records the failure and skips the press, but the calling test carries on.
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }

    // The map window of the recording decor screen, as a game window.
    ob::misc::CRefPtr<game::CWindow> m_Window = ob::misc::MakeRef<game::CWindow>();
};

} // namespace decor_windows_test
