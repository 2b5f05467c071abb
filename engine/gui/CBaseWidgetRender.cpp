// Drawing a widget subtree: the renderer state around each widget, its render effect and widget
// effects around Draw, and the "debug_render" outline.

#include "engine/gui/CBaseWidget.h"

#include "engine/core/CGameConfig.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CWidget.h"

#include <cmath>

namespace ob::gui
{

namespace
{

// -1: not read yet; then 0 or 1 for the rest of the process (main thread only).
int g_DebugRender = -1;
bool g_DepthReported = false;

bool DebugRender()
{
    if (g_DebugRender < 0)
    {
        const core::CSettingsGroup* settings =
            core::CGameConfig::Instance().m_Settings->FindGroup(ShortString("settings"));
        g_DebugRender = settings && settings->GetBool(ShortString("debug_render")) ? 1 : 0;
    }
    return g_DebugRender == 1;
}

// Pops the state level Render pushed, on every way out of Render.
class StatePop
{
public:
    explicit StatePop(graphics::CRenderer& renderer) : m_Renderer(renderer) {}
    ~StatePop() { m_Renderer.PopState(); }
    StatePop(const StatePop&) = delete;
    StatePop& operator=(const StatePop&) = delete;

private:
    graphics::CRenderer& m_Renderer;
};

} // namespace

void CBaseWidget::ForgetDebugRenderSetting()
{
    g_DebugRender = -1;
}

void CBaseWidget::DrawDebugOutline(graphics::CRenderer& renderer)
{
    // The outline is drawn in local units that come out as the widget's size on screen: the size
    // divided by the scale each row of the transform carries.
    const float r0 = std::sqrt(m_Transform.m00 * m_Transform.m00 + m_Transform.m01 * m_Transform.m01 +
                               m_Transform.m02 * m_Transform.m02);
    const float r1 = std::sqrt(m_Transform.m10 * m_Transform.m10 + m_Transform.m11 * m_Transform.m11 +
                               m_Transform.m12 * m_Transform.m12);
    if (r0 == 0.0f || r1 == 0.0f)
        return;
    const float w = m_Size.x / r0;
    const float h = m_Size.y / r1;
    const misc::FloatVector corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i)
        renderer.DrawLine(corners[i], corners[(i + 1) % 4], m_Color);
}

void CBaseWidget::Draw(graphics::CRenderer& renderer)
{
    if (DebugRender())
        DrawDebugOutline(renderer);
    if (m_Children.empty())
        return;
    const std::vector<WidgetPtr> children = m_Children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!(*it)->HasFlags(kWidgetHidden))
            (*it)->Render(renderer);
}

void CBaseWidget::Render(graphics::CRenderer& renderer)
{
    graphics::CRenderStateStack& state = renderer.StateStack();
    // A level the stacks cannot give would leave this widget changing its parent's level, so a
    // subtree deeper than the stacks is left out (said once per process).
    if (state.TransformDepth() + 1 >= graphics::CRenderStateStack::kDepth)
    {
        if (!g_DepthReported)
        {
            g_DepthReported = true;
            diag::CLog::Instance().Write("renderer", 2,
                                         "Widget '%s' is nested deeper than the %d render state levels; "
                                         "its subtree is not drawn",
                                         m_Name.c_str(), graphics::CRenderStateStack::kDepth);
        }
        return;
    }
    renderer.PushState();
    const StatePop pop(renderer);

    misc::FloatVector p = m_Position;
    if (!HasFlags(kWidgetSubPixel))
        p = {std::trunc(p.x), std::trunc(p.y)};
    // The transform, followed by the move to the position.
    misc::FloatMatrix m = m_Transform;
    m.m00 += m.m02 * p.x;
    m.m01 += m.m02 * p.y;
    m.m10 += m.m12 * p.x;
    m.m11 += m.m12 * p.y;
    m.m20 += m.m22 * p.x;
    m.m21 += m.m22 * p.y;
    state.MultiplyTransform(m);

    misc::Color color = state.GetColor();
    color.Modulate(m_Color);
    state.SetColor(color);

    if (HasFlags(kWidgetClipChildren))
    {
        const misc::FloatVector size = GetSize();
        const misc::FloatVector quad[4] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
        state.PushClipQuad(quad);
    }

    BeginRenderEffect(renderer);
    const std::vector<EffectPtr> effects = m_Effects;
    for (const EffectPtr& effect : effects)
        effect->BeforeDraw(*this, renderer);
    Draw(renderer);
    for (auto it = effects.rbegin(); it != effects.rend(); ++it)
        (*it)->AfterDraw(*this, renderer);
    EndRenderEffect(renderer);
}

} // namespace ob::gui
