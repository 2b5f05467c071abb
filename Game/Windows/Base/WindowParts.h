#pragma once
// Finding a named widget of a template by its type: a missing or mistyped widget is logged at
// level 1 and answered as null, so the step that needs it is skipped.

#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CBaseWidget.h"

namespace game
{

template <typename T> T* FindWindowPart(const ob::gui::CBaseWidget& window, const char* name)
{
    T* part = dynamic_cast<T*>(FindChildWidget(window, name));
    if (part == nullptr)
        ob::diag::ShowMessage(1, "game", "Window '%s' has no widget '%s' of the expected type",
                              window.GetName().c_str(), name);
    return part;
}

// Sets the text of the named label (nothing but a log line when there is none).
void SetPartText(const ob::gui::CBaseWidget& window, const char* name, const ob::WString& text);
// Points the named image widget at the image and re-fits it.
void SetPartImage(const ob::gui::CBaseWidget& window, const char* name, const ob::ShortString& image);
// Re-runs the window's layout box when it has one.
void LayOut(ob::gui::CBaseWidget& window);
// Centres the window over the parent, in the parent's coordinates.
void CenterOver(ob::gui::CBaseWidget& window, const ob::gui::CBaseWidget& parent);

} // namespace game
