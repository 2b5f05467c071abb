// The tool tip a template's "tool_tip_text" asks for: a tool-tip helper widget covering this one.
// The window the widget sits in shows and places the tip.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"

namespace ob::gui
{

void CBaseWidget::SetToolTipText(const WString& text)
{
    misc::CRefPtr<CToolTipHelperWidget> helper(new CToolTipHelperWidget());
    helper->SetText(text);
    helper->SetPosition(0.0f, 0.0f);
    const misc::FloatVector size = GetSize();
    helper->SetSize(size.x, size.y);
    AddChild(WidgetPtr(helper.get()));
}

} // namespace ob::gui
