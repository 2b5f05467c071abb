// Where a widget meets its layout box and the GUI template factory. The layout boxes and the
// factory are built on top of the widget tree; until they are part of the build no widget has a box
// (ReadTemplate builds none and creates no child widgets), so these steps have nothing to do, and
// no GUI asset is loaded, so LoadTemplate finds no template.

#include "engine/gui/CBaseWidget.h"

namespace ob::gui
{

void CBaseWidget::ArrangeLayoutBox(bool) {}

void CBaseWidget::RemoveFromLayoutBox(CWidget&) {}

void CBaseWidget::ReadLayoutBox(const core::CSettingsGroup&, const core::CSettingsGroup&) {}

void CBaseWidget::CloneLayoutBoxInto(CBaseWidget&) {}

bool CBaseWidget::LoadTemplate(const ShortString&)
{
    return false;
}

} // namespace ob::gui
