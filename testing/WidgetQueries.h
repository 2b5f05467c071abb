#pragma once
// What the window tests ask of a window's named parts: the part, its text, whether it is hidden,
// disabled or on its way out. Header only; the test target links the game's window libraries.

#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "os/text.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support
{

inline ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* name)
{
    return game::FindChildWidget(root, name);
}

// The part, failing the test when the window has none of that name.
inline ob::gui::CBaseWidget* ExpectedPart(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = Part(root, name);
    EXPECT_NE(widget, nullptr) << "no part " << name;
    return widget;
}

// A label's text, or a button's label's; "<none>" when the part has no text to show.
inline std::string Text(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = Part(root, name);
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
        widget = button->GetLabel().get();
    const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(widget);
    return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
}

// The part's hidden flag. A missing part fails the test (and is not hidden): a misspelt name must
// not pass for a shown part.
inline bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
{
    const ob::gui::CBaseWidget* widget = ExpectedPart(root, name);
    return widget != nullptr && widget->HasFlags(ob::gui::kWidgetHidden);
}

// A button's disabled state, or another part's disabled flag; a missing part fails the test.
inline bool Disabled(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = ExpectedPart(root, name);
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
        return button->GetState() == ob::gui::kButtonDisabled;
    return widget != nullptr && widget->HasFlags(ob::gui::kWidgetDisabled);
}

// Missing, or closed and waiting to be unlinked.
inline bool Removed(const ob::gui::CBaseWidget& root, const char* name)
{
    const ob::gui::CBaseWidget* widget = Part(root, name);
    return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
}

// The queries as members of a fixture that derives from this, so that the tests of every fixture
// derived from that one call them unqualified.
struct WidgetQueries
{
    static constexpr auto Part = &testing_support::Part;
    static constexpr auto ExpectedPart = &testing_support::ExpectedPart;
    static constexpr auto Text = &testing_support::Text;
    static constexpr auto Hidden = &testing_support::Hidden;
    static constexpr auto Disabled = &testing_support::Disabled;
    static constexpr auto Removed = &testing_support::Removed;
};

} // namespace testing_support
