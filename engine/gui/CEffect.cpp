/*
 * Gives the hooks do-nothing defaults, so a concrete effect overrides just the moments at which it
 * acts.
 */
#include "engine/gui/CEffect.h"

namespace ob::gui
{

void CEffect::OnAttach(CBaseWidget&) {}

void CEffect::Update(CBaseWidget&) {}

void CEffect::BeforeDraw(CBaseWidget&, graphics::CRenderer&) {}

void CEffect::AfterDraw(CBaseWidget&, graphics::CRenderer&) {}

misc::CRefPtr<CEffect> CEffect::Clone() const
{
    return nullptr;
}

void CEffect::OnCloned(const CEffect&) {}

} // namespace ob::gui
