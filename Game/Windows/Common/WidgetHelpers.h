// Small free functions nearly every game window uses: finding a template's widget by name, centring,
// tiling an image widget, fitting a label's box to its text, counting children and integer texts.
#pragma once

#include "engine/WChar.h"

#include <cstdint>
#include <string>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

// The widget with that name anywhere below the root: direct children first, then each child's
// subtree depth-first. Null when none has it, or when the name is longer than a widget name can be
// (87 bytes): a cut name could match the wrong widget. The tree keeps the widget alive.
ob::gui::CBaseWidget* FindChildWidget(const ob::gui::CBaseWidget& root, const char* name);

// The named image widget draws its image tiled and its layout box is at least the image's size. A
// missing widget, one that is not an image or one without a layout box is logged and left alone.
void TileImageToBox(const ob::gui::CBaseWidget& root, const char* name);

// Marks the named label auto-sized (it grows to its text, never shrinks) and raises its layout box
// to the text's size. The name may also be a widget holding the label; the first label below it
// is fitted and the widget's box is raised to cover it. Anything else is logged and left alone.
void FitLabelBoxToText(const ob::gui::CBaseWidget& root, const char* name);

// Puts inner at ((outer width - inner width) / 2, (outer height - inner height) / 2), in the outer
// widget's coordinates (negative when inner is the larger).
void CenterInParent(ob::gui::CBaseWidget& inner, const ob::gui::CBaseWidget& outer);
// Puts the window in the middle of a screen of that size in pixels.
void CenterOnScreen(ob::gui::CBaseWidget& window, int32_t screenWidth, int32_t screenHeight);

int CountChildWidgets(const ob::gui::CBaseWidget& widget);

// The hidden flag set or cleared; nothing for null.
void SetWidgetHidden(ob::gui::CBaseWidget* widget, bool hidden);
// A button's disabled state (enabling it also clears the flag a template's "disabled" set, so that it
// takes input again), another widget's disabled flag; nothing for null.
void SetWidgetDisabled(ob::gui::CBaseWidget* widget, bool disabled);
// Shown: visible, enabled and taking input. Not shown: hidden, disabled, and taking no input, so
// that what lies under it in its place (the red button under the green one) gets the presses: a
// hidden widget still takes them. Nothing for null.
void SetWidgetShownAndEnabled(ob::gui::CBaseWidget* widget, bool shown);
// Marks the widget for removal (its parent drops it at its next update); nothing for null.
void MarkWidgetRemoved(ob::gui::CBaseWidget* widget);
// The same for the named widget below the root; nothing without it.
void RemoveChildWidget(const ob::gui::CBaseWidget& root, const char* name);

} // namespace game

std::string ToStringInt(int32_t value);
std::string ToStringUInt(uint32_t value);
ob::WString ToWStringInt(int32_t value);
