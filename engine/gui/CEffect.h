#pragma once
// ob::gui::CEffect: a widget effect (a fade, a slide, a pulse) attached to a widget. The widget's
// UpdateTree calls Update every frame and drops the effect once it is finished; Render brackets the
// widget's Draw with BeforeDraw (in attach order) and AfterDraw (in reverse order). The concrete
// effects live with the render-control widget; this is their base.

#include "engine/misc/CRefCountedObj.h"

namespace ob::graphics
{
class CRenderer;
}

namespace ob::gui
{

class CBaseWidget;

class CEffect : public misc::CRefCountedObj
{
public:
    CEffect() = default;
    CEffect(const CEffect&) = default;
    ~CEffect() override = default;

    virtual void OnAttach(CBaseWidget& widget);
    virtual void Update(CBaseWidget& widget);
    virtual void BeforeDraw(CBaseWidget& widget, graphics::CRenderer& renderer);
    virtual void AfterDraw(CBaseWidget& widget, graphics::CRenderer& renderer);
    // The copy a cloned widget carries; the base gives none, so the effect is not carried over.
    virtual misc::CRefPtr<CEffect> Clone() const;
    // Called on a new clone with its source.
    virtual void OnCloned(const CEffect& source);

    bool IsFinished() const { return m_Finished; }
    void SetFinished(bool finished) { m_Finished = finished; }

protected:
    bool m_Finished = false;
};

using EffectPtr = misc::CRefPtr<CEffect>;

} // namespace ob::gui
