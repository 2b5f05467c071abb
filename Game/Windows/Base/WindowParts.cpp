/*
 * Fills named parts of a window and re-runs its layout, where a part that the typed lookup cannot
 * find is passed over and the caller carries on.
 */
#include "Game/Windows/Base/WindowParts.h"

#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"

namespace game
{

// The window can be const although its label changes, because the lookup hands back a mutable
// pointer to the child.
void SetPartText(const ob::gui::CBaseWidget& window, const char* name, const ob::WString& text)
{
    if (auto* label = FindWindowPart<ob::gui::CLabelWidget>(window, name))
        label->SetText(text);
}

void SetPartImage(const ob::gui::CBaseWidget& window, const char* name, const ob::ShortString& image)
{
    if (auto* widget = FindWindowPart<ob::gui::CImageWidget>(window, name))
        widget->SetImage(image);
}

void LayOut(ob::gui::CBaseWidget& window)
{
    // Held: the layout may replace the window's box while it runs.
    if (const ob::gui::CBaseWidget::LayoutBoxPtr box = window.GetLayoutBox())
        box->Layout();
}

void CenterOver(ob::gui::CBaseWidget& window, const ob::gui::CBaseWidget& parent)
{
    CenterInParent(window, parent);
}

} // namespace game
