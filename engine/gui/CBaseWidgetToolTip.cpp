// The tool tip a template's "tool_tip_text" asks for is a tool-tip helper widget covering this one;
// it comes with the windows, which show the tips. Until then the text has nowhere to go.

#include "engine/gui/CBaseWidget.h"

namespace ob::gui
{

void CBaseWidget::SetToolTipText(const WString&) {}

} // namespace ob::gui
