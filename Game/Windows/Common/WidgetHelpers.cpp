/*
 * Looks up widgets by name below a root and changes their flags, boxes and positions. The helpers
 * that take a name all start from FindChildWidget, whose result is null when nothing fits. The
 * flag setters accept that null, so a lookup can be passed straight to them, while the image and
 * label helpers log it and return. Layout boxes are only ever raised to a minimum through
 * RaiseBox.
 */
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CButtonWidget.h"

#include "engine/ObString.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace game
{

namespace
{

constexpr size_t kMaxNameLength = 87;

// The widget itself is tested first, then each child's whole subtree in order, so a label deep
// inside the first child is found before one that is the second child itself.
ob::gui::CLabelWidget* FirstLabel(ob::gui::CBaseWidget& widget)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(&widget))
        return label;
    for (const ob::gui::WidgetPtr& child : widget.GetChildren())
    {
        if (ob::gui::CLabelWidget* label = FirstLabel(*child))
            return label;
    }
    return nullptr;
}

// min = max(min, size) per axis; then the box takes max(min, the widget's size), resizing the widget
// only when that differs from the box's size.
void RaiseBox(ob::gui::CBaseWidget& widget, const ob::misc::FloatVector& size)
{
    // The layout box is dereferenced unchecked, so callers test for it first. With a minimum of
    // (50, 20), a size of (80, 10) and a widget of 60 x 30, the minimum becomes (80, 20) and the
    // box 80 x 30.
    ob::gui::CBaseWidget::CLayoutBox& box = *widget.GetLayoutBox();
    ob::misc::FloatVector minimum = box.GetMinSize();
    minimum.x = std::max(minimum.x, size.x);
    minimum.y = std::max(minimum.y, size.y);
    box.SetMinSize(minimum);
    const ob::misc::FloatVector current = widget.GetSize();
    const float width = std::max(minimum.x, current.x);
    const float height = std::max(minimum.y, current.y);
    if (width != box.GetBoxSize().x || height != box.GetBoxSize().y)
        box.SetBoxSize(width, height);
}

} // namespace

ob::gui::CBaseWidget* FindChildWidget(const ob::gui::CBaseWidget& root, const char* name)
{
    // The length is tested before the ShortString is built, so an overlong name never reaches the
    // search.
    if (name == nullptr || std::strlen(name) > kMaxNameLength)
        return nullptr;
    return root.FindChild(ob::ShortString(name), true).get();
}

void SetWidgetHidden(ob::gui::CBaseWidget* widget, bool hidden)
{
    if (widget == nullptr)
        return;
    if (hidden)
        widget->SetFlags(ob::gui::kWidgetHidden);
    else
        widget->ClearFlags(ob::gui::kWidgetHidden);
}

void SetWidgetDisabled(ob::gui::CBaseWidget* widget, bool disabled)
{
    if (widget == nullptr)
        return;
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
    {
        button->SetDisabled(disabled);
        // A template's "disabled" also took the button's input away (the widget flag): enabled, it
        // takes presses again. Disabled, it keeps its input, so a press plays its disabled sound.
        if (!disabled)
            button->ClearFlags(ob::gui::kWidgetDisabled);
    }
    else if (disabled)
        widget->SetFlags(ob::gui::kWidgetDisabled);
    else
        widget->ClearFlags(ob::gui::kWidgetDisabled);
}

void SetWidgetShownAndEnabled(ob::gui::CBaseWidget* widget, bool shown)
{
    SetWidgetHidden(widget, !shown);
    SetWidgetDisabled(widget, !shown);
    // Needed for buttons: SetWidgetDisabled gives them only the disabled state and leaves their
    // input on, so the flag that takes presses away is set here. Showing the button again clears
    // it through SetWidgetDisabled.
    if (!shown && widget != nullptr)
        widget->SetFlags(ob::gui::kWidgetDisabled);
}

void MarkWidgetRemoved(ob::gui::CBaseWidget* widget)
{
    if (widget != nullptr)
        widget->SetFlags(ob::gui::kWidgetPendingRemoval);
}

void RemoveChildWidget(const ob::gui::CBaseWidget& root, const char* name)
{
    MarkWidgetRemoved(FindChildWidget(root, name));
}

void TileImageToBox(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    // A dynamic_cast of null yields null, so a missing widget and one of another type end in the
    // same branch.
    auto* image = dynamic_cast<ob::gui::CImageWidget*>(widget);
    if (image == nullptr || !image->GetLayoutBox())
    {
        ob::diag::ShowMessage(1, "Widgets", "TileImageToBox: no image widget with a layout box named '%s'",
                              name ? name : "");
        return;
    }
    // The assignment replaces the image's whole flag value; flags set earlier do not survive it.
    image->GetImage().m_Flags = ob::graphics::CImage::kFlagTiled;
    const ob::misc::IntVector size = image->GetImageSize();
    RaiseBox(*image, {static_cast<float>(size.x), static_cast<float>(size.y)});
}

void FitLabelBoxToText(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    ob::gui::CLabelWidget* label = widget ? FirstLabel(*widget) : nullptr;
    if (label == nullptr)
    {
        ob::diag::ShowMessage(1, "Widgets", "FitLabelBoxToText: no label named '%s'", name ? name : "");
        return;
    }
    // The order matters: the label takes its text's size first, then its own box is raised to that
    // size, and only then is the holder's natural size read. When the name is the label's own, the
    // last step is skipped, as its box is already done.
    label->FitSizeToText();
    if (label->GetLayoutBox())
        RaiseBox(*label, label->GetSize());
    if (widget != label && widget->GetLayoutBox())
        RaiseBox(*widget, widget->GetLayoutBox()->GetNaturalSize());
}

void CenterInParent(ob::gui::CBaseWidget& inner, const ob::gui::CBaseWidget& outer)
{
    const ob::misc::FloatVector in = inner.GetSize();
    const ob::misc::FloatVector out = outer.GetSize();
    // An inner widget of 100 x 40 in an outer one of 300 x 30 goes to (100, -5).
    inner.SetPosition((out.x - in.x) / 2.0f, (out.y - in.y) / 2.0f);
}

void CenterOnScreen(ob::gui::CBaseWidget& window, int32_t screenWidth, int32_t screenHeight)
{
    const ob::misc::FloatVector size = window.GetSize();
    // The division is in floating point, so odd differences keep their half pixel: a window 301
    // wide on a screen of 1024 stands at 361.5.
    window.SetPosition((static_cast<float>(screenWidth) - size.x) / 2.0f,
                       (static_cast<float>(screenHeight) - size.y) / 2.0f);
}

int CountChildWidgets(const ob::gui::CBaseWidget& widget)
{
    // Counts direct children only. One marked by MarkWidgetRemoved still counts until its parent
    // drops it.
    return static_cast<int>(widget.GetChildren().size());
}

} // namespace game

std::string ToStringInt(int32_t value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Kept apart from the signed version so that large values stay positive: 4294967295 passed as
// int32_t would print as -1.
std::string ToStringUInt(uint32_t value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

ob::WString ToWStringInt(int32_t value)
{
    const std::string narrow = ToStringInt(value);
    // Widening character by character needs no decoding, because digits and the minus sign are
    // plain ASCII.
    return ob::WString(narrow.begin(), narrow.end());
}
