// Finding widgets by name, centring, counting children, switching widgets off, integer texts and the
// refused inputs.

#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetEventMask.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace game;
using ob::ShortString;
using ob::gui::CWidget;
using ob::gui::WidgetPtr;

namespace
{

// A bare widget with no flags, for tests that need only a name, a size and a place in the tree.
WidgetPtr Make(const char* name)
{
    return ob::misc::MakeRef<CWidget>(ShortString(name), 0, 0u);
}

// The panel, with its own "ok" inside, is added before the direct "ok", so a plain depth-first
// search would return the deep one. Nested widgets are found only when no direct child matches,
// and a null name gives null. The count covers direct children: 2 for the root, although it has
// three descendants.
TEST(WidgetHelpersTest, FindChildWidgetPrefersADirectChild)
{
    WidgetPtr root = Make("root");
    WidgetPtr panel = Make("panel");
    WidgetPtr deep = Make("ok");
    WidgetPtr direct = Make("ok");
    panel->AddChild(deep);
    root->AddChild(panel);
    root->AddChild(direct);

    EXPECT_EQ(FindChildWidget(*root, "ok"), direct.get());
    EXPECT_EQ(FindChildWidget(*root, "panel"), panel.get());
    EXPECT_EQ(FindChildWidget(*panel, "ok"), deep.get());
    EXPECT_EQ(FindChildWidget(*root, "missing"), nullptr);
    EXPECT_EQ(FindChildWidget(*root, nullptr), nullptr);
    EXPECT_EQ(CountChildWidgets(*root), 2);
    EXPECT_EQ(CountChildWidgets(*deep), 0);
}

// The longer name has 88 characters. If the lookup cut it to 87, it would equal the child's name
// and return the wrong widget.
TEST(WidgetHelpersTest, OverlongNameIsNotCutToAnotherWidgetsName)
{
    const std::string name87(87, 'n');
    WidgetPtr root = Make("root");
    WidgetPtr child = Make(name87.c_str());
    root->AddChild(child);
    EXPECT_EQ(FindChildWidget(*root, name87.c_str()), child.get());
    EXPECT_EQ(FindChildWidget(*root, (name87 + "x").c_str()), nullptr);
}

// Each coordinate is half the difference of the sizes: (200 - 400) / 2 = -100 and (100 - 300) / 2
// = -100, not clamped to 0. On the screen it is (1024 - 200) / 2 = 412 and (768 - 100) / 2 = 334.
TEST(WidgetHelpersTest, CenteringGivesNegativeCoordinatesForTheLargerWidget)
{
    WidgetPtr window = Make("window");
    WidgetPtr dark = Make("dark");
    window->SetSize(200.0f, 100.0f);
    dark->SetSize(400.0f, 300.0f);
    window->AddChild(dark);
    CenterInParent(*dark, *window);
    EXPECT_FLOAT_EQ(dark->GetPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(dark->GetPosition().y, -100.0f);

    CenterOnScreen(*window, 1024, 768);
    EXPECT_FLOAT_EQ(window->GetPosition().x, 412.0f);
    EXPECT_FLOAT_EQ(window->GetPosition().y, 334.0f);
}

// A name that is not found and a widget of the wrong type are both ignored quietly, so callers
// need not check first.
TEST(WidgetHelpersTest, RefusedTargetsChangeNothing)
{
    WidgetPtr root = Make("root");
    WidgetPtr plain = Make("plain");
    plain->SetSize(10.0f, 20.0f);
    root->AddChild(plain);
    TileImageToBox(*root, "missing");
    TileImageToBox(*root, "plain");    // not an image
    FitLabelBoxToText(*root, "plain"); // holds no label
    EXPECT_FLOAT_EQ(plain->GetSize().x, 10.0f);
    EXPECT_FLOAT_EQ(plain->GetSize().y, 20.0f);
}

TEST(WidgetHelpersTest, AButtonATemplateDisabledTakesPressesOnceEnabled)
{
    // What a template's disabled="true" leaves on a button: its disabled state and no input.
    auto button = ob::misc::MakeRef<ob::gui::CButtonWidget>(ob::graphics::CImage(), WidgetPtr(), ShortString("ok"),
                                                            0, 0u);
    button->SetSize(40.0f, 20.0f);
    button->SetPosition(10.0f, 10.0f);
    // The button state and the widget flag are two separate things, and each is set here. Enabling
    // must undo both before a press gets through.
    button->SetDisabled(true);
    button->SetFlags(ob::gui::kWidgetDisabled);
    int presses = 0;
    button->m_PressCallback = [&] { ++presses; };
    WidgetPtr root = Make("root");
    root->SetSize(200.0f, 100.0f);
    // The button is placed inside a sized root before any press, so that the press has a tree to
    // travel through.
    root->AddChild(button);

    testing_support::PressWidget(*button);
    EXPECT_EQ(presses, 0);
    SetWidgetDisabled(button.get(), false);
    testing_support::PressWidget(*button);
    EXPECT_EQ(presses, 1) << "enabled, the button takes the press";
    SetWidgetDisabled(button.get(), true);
    testing_support::PressWidget(*button);
    EXPECT_EQ(presses, 1);
}

// Pressing goes by place and not by widget: every press below aims at the rear button, and the
// counters tell which of the two received it.
TEST(WidgetHelpersTest, AButtonSwitchedOffLetsThePressThroughToWhatLiesUnderIt)
{
    // Two buttons in one place; the one added last lies in front.
    WidgetPtr root = Make("root");
    root->SetSize(200.0f, 100.0f);
    int under = 0;
    int front = 0;
    // Holds references to both buttons so the test can address them after the loop, by the order
    // in which they were added.
    std::vector<ob::misc::CRefPtr<ob::gui::CButtonWidget>> buttons;
    for (int* presses : {&under, &front})
    {
        auto button = ob::misc::MakeRef<ob::gui::CButtonWidget>(ob::graphics::CImage(), WidgetPtr(),
                                                                ShortString("b"), 0, 0u);
        button->SetSize(40.0f, 20.0f);
        button->SetPosition(10.0f, 10.0f);
        button->m_PressCallback = [presses] { ++*presses; };
        root->AddChild(button);
        buttons.push_back(button);
    }
    ob::gui::CButtonWidget& inFront = *buttons[1];
    testing_support::PressWidget(*buttons[0]);
    EXPECT_EQ(front, 1) << "the front one covers the other";
    // Switching off does two things, hiding the widget and disabling the button, and switching on
    // has to reverse both for the front button to cover the other again.
    SetWidgetShownAndEnabled(&inFront, false);
    EXPECT_TRUE(inFront.HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(inFront.GetState(), ob::gui::kButtonDisabled);
    testing_support::PressWidget(*buttons[0]);
    EXPECT_EQ(under, 1) << "switched off, the front one takes no input";
    SetWidgetShownAndEnabled(&inFront, true);
    testing_support::PressWidget(*buttons[0]);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(under, 1);
    // Null is accepted and ignored, so the result of a failed lookup can be passed straight in.
    SetWidgetShownAndEnabled(nullptr, false);
}

// The limits are the risky values: INT32_MIN has no positive counterpart in 32 bits, so negating
// it before printing would overflow, and UINT32_MAX would read as -1 if it passed through a signed
// type.
TEST(WidgetHelpersTest, IntegerTexts)
{
    EXPECT_EQ(ToStringInt(INT32_MIN), "-2147483648");
    EXPECT_EQ(ToStringInt(INT32_MAX), "2147483647");
    EXPECT_EQ(ToStringInt(-7), "-7");
    EXPECT_EQ(ToStringUInt(UINT32_MAX), "4294967295");
    EXPECT_EQ(ToStringUInt(0), "0");
    EXPECT_EQ(ToWStringInt(0), u"0");
    EXPECT_EQ(ToWStringInt(-12345), u"-12345");
}

} // namespace
