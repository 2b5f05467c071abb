#pragma once
// What the window tests ask of a window's named parts: the part, its text, whether it is on its
// way out. Header only; the test target links the game's window libraries.

#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "os/text.h"

#include <string>

namespace testing_support
{

inline ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* name)
{
    return game::FindChildWidget(root, name);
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

// Missing, or closed and waiting to be unlinked.
inline bool Removed(const ob::gui::CBaseWidget& root, const char* name)
{
    const ob::gui::CBaseWidget* widget = Part(root, name);
    return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
}

} // namespace testing_support
