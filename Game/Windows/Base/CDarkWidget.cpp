/*
 * Animates the opacity of a dark layer by frame time and lets an action wait for the end of the
 * fade. StartFade sets clock and direction, Update moves the alpha, and Draw paints the layer's
 * whole rectangle with it. CDarkAction starts the fade in its constructor and afterwards only
 * polls IsFinished, so the layer itself must keep being updated for the action to end.
 */
#include "Game/Windows/Base/CDarkWidget.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"

#include <algorithm>

namespace game
{

CDarkWidget::CDarkWidget() : CWidget(ob::ShortString("dark_widget"), 0, 0u) {}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CDarkWidget::Clone()
{
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(new CDarkWidget(*this));
}

// The alpha on screen stays as it is until the next Update. A duration of 0 or less makes that
// Update jump straight to the end value.
void CDarkWidget::StartFade(int32_t durationMs, bool fadeIn)
{
    m_Duration = m_Remaining = std::max(durationMs, 0);
    m_Finished = false;
    m_FadingIn = fadeIn;
}

void CDarkWidget::SetState(int32_t alpha, int32_t target, bool fadeIn, bool finished)
{
    // The fade clock is not touched, so with finished false the next Update carries on from the
    // time left over.
    m_Colour.a = static_cast<uint16_t>(std::clamp(alpha, 0, 255));
    m_Target = target;
    m_FadingIn = fadeIn;
    m_Finished = finished;
}

void CDarkWidget::Update()
{
    if (m_Finished)
        return;
    const int32_t step = std::min(std::max(GetFrameStepMs(), 0), m_Remaining);
    m_Remaining -= step;
    int32_t alpha = 0;
    if (m_Remaining > 0)
    {
        // Time remaining implies a duration above 0, so the division holds. Target 200 over 400 ms
        // with 300 left: progress 0.25, alpha 50 fading in or 150 fading out.
        const float progress = static_cast<float>(m_Duration - m_Remaining) / static_cast<float>(m_Duration);
        alpha = static_cast<int32_t>(m_FadingIn ? static_cast<float>(m_Target) * progress
                                                : (1.0f - progress) * static_cast<float>(m_Target));
    }
    else
    {
        m_Finished = true;
        alpha = m_FadingIn ? m_Target : 0;
    }
    m_Colour.a = static_cast<uint16_t>(std::clamp(alpha, 0, 255));
}

void CDarkWidget::Draw(ob::graphics::CRenderer& renderer)
{
    CWidget::Draw(renderer);
    if (m_Colour.r == 0 && m_Colour.g == 0 && m_Colour.b == 0 && m_Colour.a == 0)
        return;
    const ob::misc::FloatVector size = GetSize();
    const ob::misc::FloatVector quad[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    // A handle per draw: a kept one would hold the texture past its package's unloading.
    const ob::graphics::CImage black(ob::ShortString("black_back"));
    if (ob::graphics::CTexture* texture = black.Resource().get())
        renderer.DrawImageFrameQuad(texture, quad, 0, m_Colour);
    else
        renderer.FillQuad(quad, m_Colour); // without the image the layer still darkens
}

CDarkAction::CDarkAction(const DarkWidgetPtr& layer, int32_t targetAlpha, int32_t durationMs) : m_Layer(layer)
{
    m_Duration = static_cast<uint32_t>(std::max(durationMs, 0));
    m_Timer = qe::actions::ActionsTimeGroup();
    if (m_Layer)
    {
        m_Layer->SetTarget(targetAlpha);
        m_Layer->StartFade(durationMs, true);
    }
}

CDarkAction::CDarkAction(const DarkWidgetPtr& layer, int32_t durationMs) : m_Layer(layer)
{
    m_Duration = static_cast<uint32_t>(std::max(durationMs, 0));
    m_Timer = qe::actions::ActionsTimeGroup();
    if (m_Layer)
        m_Layer->StartFade(durationMs, false);
}

void CDarkAction::Update()
{
    Tick();
    // A missing layer holds nothing back.
    if (m_Finished || (m_Layer && !m_Layer->IsFinished()))
        return;
    finished.Emit();
    Finish();
}

} // namespace game
