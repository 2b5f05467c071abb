// Drawing of the render pipeline controls and the effects: Begin and End around a drawable, the
// control's state, the captured image, and each effect's constants or extra geometry.

#include "engine/graphics/CRenderPipelineControl.h"

#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/IRenderPipelineHost.h"
#include "engine/graphics/RenderEffects.h"

#include <algorithm>
#include <cstring>

namespace ob::graphics
{

namespace
{

const misc::Color kWhite{255, 255, 255, 255};

misc::FloatMatrix Inverse(const misc::FloatMatrix& m)
{
    misc::FloatMatrix inv;
    misc::FloatMatrix::Inverse(inv, m);
    return inv;
}

// Maps 0..255 to 0..1, so 255 becomes exactly 1 and 51 becomes 0.2.
void ColorToFloats(const misc::Color& c, float (&out)[4])
{
    out[0] = c.r / 255.0f;
    out[1] = c.g / 255.0f;
    out[2] = c.b / 255.0f;
    out[3] = c.a / 255.0f;
}

// The host's answer takes precedence; the shader's own is used only when no host is set.
bool DynamicLoops(const CShader& shader)
{
    IRenderPipelineHost* host = IRenderPipelineHost::Get();
    return host != nullptr ? host->SupportsDynamicLoops(shader) : shader.SupportsDynamicLoops();
}

// Steps 2 and 3 of the constant upload: bind the shader and tell whether to send.
bool BindForConstants(CRenderer& renderer, const std::shared_ptr<CShader>& shader, int32_t sent, bool dirty)
{
    shader->Restore();
    renderer.StateStack().SetShader(shader);
    return NeedsConstantUpload(shader->m_ConstantsSet, dirty, shader->m_ChangeCount, sent);
}

// Call this after the last SetShaderConstant of an upload: it records the change count as it
// stands then, and the next BindForConstants passes that value on for comparison.
void AfterConstants(const std::shared_ptr<CShader>& shader, int32_t& sent, bool& dirty)
{
    sent = shader->m_ChangeCount;
    dirty = false;
}

} // namespace

// On failure the renderer's target is untouched, and Begin falls back to a direct pass. On success
// End has to put m_PreviousTarget back. The clear comes after the switch so that it hits the own
// target and not the previous one.
bool CRenderPipelineControl::SwitchToTarget(CRenderer& renderer)
{
    if (m_Target == nullptr)
        RebuildTarget(); // a refused target is tried again at every Begin
    if (m_Target == nullptr)
        return false;
    m_PreviousTarget = renderer.m_RenderTarget;
    renderer.SetRenderTarget(m_Target);
    if (m_ClearTarget)
        renderer.Device().Clear(m_ClearColor);
    return true;
}

// m_Relative still has the value Begin saw, because SetRelative refuses changes while the control
// is active.
void CRenderPipelineControl::RestoreRelative(CRenderer& renderer)
{
    if (!m_Relative)
        return;
    renderer.StateStack().SetTransform(m_SavedTransform);
    renderer.m_NoClipping = m_SavedNoClip;
}

// The early return comes before m_Active is set, which is what makes the matching End do nothing.
// The flush sends earlier draws out before the state or the target changes.
void CRenderPipelineControl::Begin(CRenderer& renderer)
{
    CD3D9Device& device = renderer.Device();
    if (!device.m_AcceptingDraws)
        return;
    device.Flush();
    m_Active = true;
    m_DirectPass = false;
    switch (m_Mode)
    {
    case kModeOnStart:
        ApplyState(renderer);
        break;
    case kModeOnStop:
        if (!SwitchToTarget(renderer))
        {
            m_DirectPass = true;
            ApplyState(renderer);
        }
        break;
    case kModeOnce:
    case kModeSnapshot:
        if (m_IsCaptured && (m_Target == nullptr || m_Target->m_Texture == 0))
            RebuildTarget(); // the budget dropped the kept image: capture again
        if (m_IsCaptured)
        {
            // The drawable's own draws are dropped from here on, and controls nested inside return
            // early from their Begin. End switches drawing on again before it shows the kept
            // image.
            device.m_AcceptingDraws = false;
            break;
        }
        if (!SwitchToTarget(renderer))
        {
            m_DirectPass = true;
            ApplyState(renderer);
            break;
        }
        // Moves the logical origin to the corner of the target while keeping the view's scale.
        // With a view that scales by 2 and shifts by 40, the origin found is x = -20; a point at 0
        // then lands on -20 * 2 + 40 = 0, and a point at 10 lands on 20.
        if (m_Relative)
        {
            CRenderStateStack& stack = renderer.StateStack();
            m_SavedTransform = stack.GetTransform();
            const misc::FloatVector origin = Inverse(stack.GetViewTransform()).Transform({0.0f, 0.0f});
            misc::FloatMatrix t;
            t.SetTranslation(origin.x, origin.y);
            stack.SetTransform(t);
            m_SavedNoClip = renderer.m_NoClipping;
            renderer.m_NoClipping = true;
        }
        break;
    default:
        break;
    }
    // Runs after the switch, so effects nested by a subclass take this control's target as their
    // previous one.
    OnBegin(renderer);
}

void CRenderPipelineControl::End(CRenderer& renderer)
{
    if (!m_Active)
        return;
    CD3D9Device& device = renderer.Device();
    // Nested effects have to finish first, while this control's target is still the current one;
    // their results would otherwise miss the capture.
    OnEnd(renderer);
    // The draws already went to the current target with the state applied, so only the state is
    // undone. m_IsCaptured stays false, and a later Begin tries to capture again.
    if (m_DirectPass)
    {
        RestoreState(renderer);
        m_DirectPass = false;
    }
    else
        switch (m_Mode)
        {
        case kModeOnStart:
            RestoreState(renderer);
            break;
        case kModeOnStop:
            // The previous target comes back before the state is applied, so the composite goes
            // there. White leaves the image's colours unchanged.
            renderer.SetRenderTarget(m_PreviousTarget);
            m_PreviousTarget = nullptr;
            ApplyState(renderer);
            renderer.DrawImage(m_Captured.get(), -1, kWhite);
            RestoreState(renderer);
            break;
        case kModeOnce:
            if (m_IsCaptured)
            {
                device.m_AcceptingDraws = true;
                DrawCaptured(renderer);
                break;
            }
            // The state is worked into a second texture, so later frames only draw the result.
            // RestoreState flushes that draw before the move below releases the raw capture, and
            // m_Target must follow or it would point to a surface of the released texture.
            if (std::shared_ptr<CTexture> second = CreateTarget())
            {
                renderer.SetRenderTarget(second->m_Surface);
                device.Clear(m_SecondPassClearColor);
                ApplyState(renderer);
                renderer.DrawImage(m_Captured.get(), -1, kWhite);
                RestoreState(renderer);
                m_Captured = std::move(second);
                m_Target = m_Captured->m_Surface;
            }
            // Without a second target the raw capture is kept.
            renderer.SetRenderTarget(m_PreviousTarget);
            m_PreviousTarget = nullptr;
            // Has to come before DrawCaptured, which for a relative control builds on the
            // drawable's own transform.
            RestoreRelative(renderer);
            m_IsCaptured = true;
            DrawCaptured(renderer);
            break;
        case kModeSnapshot:
            if (m_IsCaptured)
                device.m_AcceptingDraws = true;
            else
            {
                renderer.SetRenderTarget(m_PreviousTarget);
                m_PreviousTarget = nullptr;
                RestoreRelative(renderer);
                m_IsCaptured = true;
            }
            // The first frame and the later ones share this path: the kept image stays raw and the
            // state is applied anew at each End.
            ApplyState(renderer);
            DrawCaptured(renderer);
            RestoreState(renderer);
            break;
        default:
            break;
        }
    m_Active = false;
    device.Flush();
}

// Without m_SaveState nothing is pushed here or popped in RestoreState, so what is set stays in
// force afterwards. The control's shader is set before ApplyParameters, so an effect that binds
// its own there replaces it.
void CRenderPipelineControl::ApplyState(CRenderer& renderer)
{
    CRenderStateStack& stack = renderer.StateStack();
    if (m_SaveState)
        stack.PushState();
    // True when the state is for drawing the captured image itself. In the other cases it joins
    // the transform already in force: "on-start" and direct passes act on the drawable's draws,
    // and "snapshot" leaves placing the image to DrawCaptured.
    const bool ownTarget = !m_DirectPass && (m_Mode == kModeOnStop || m_Mode == kModeOnce);
    if (ownTarget)
    {
        // The device-sized target lands one texel per device pixel at the device origin.
        misc::FloatMatrix x = m_HasTransformation ? m_Transformation : misc::FloatMatrix();
        // The inverse cancels the view that is applied later: under a view scale of 2, texel 5
        // becomes 2.5 and lands on pixel 5 again. The control's own transformation acts first, in
        // pixels.
        x *= Inverse(stack.GetViewTransform());
        stack.SetTransform(x);
    }
    else if (m_HasTransformation)
        stack.MultiplyTransform(m_Transformation);
    if (m_HasColor)
        stack.SetColor(m_Color);
    if (m_HasBlendMode)
        stack.SetBlendMode(m_BlendMode);
    if (m_HasAlphaBlendMode)
        stack.SetAlphaBlendMode(m_AlphaBlendMode);
    if (m_HasClipQuad)
        stack.PushClipQuad(m_ClipQuad.data());
    if (m_Shader)
        stack.SetShader(m_Shader);
    ApplyParameters(renderer);
    if (m_Shader)
        m_Shader->m_ConstantsSet = true;
}

// The hook runs before the pop, so it still finds the control's state on the stack.
void CRenderPipelineControl::RestoreState(CRenderer& renderer)
{
    ResetParameters(renderer);
    if (m_SaveState)
        renderer.StateStack().PopState();
    renderer.Device().Flush();
}

// A kept image is in device texels, so the view has to be cancelled. Otherwise it is cancelled
// whole and the image returns to the pixels it was captured from. A relative control cancels only
// the linear part: under a view scale of 2, 20 texels become 10 units and cover 20 pixels again,
// at the drawable's present position.
void CRenderPipelineControl::DrawCaptured(CRenderer& renderer)
{
    CRenderStateStack& stack = renderer.StateStack();
    stack.PushTransform();
    misc::FloatMatrix inv = Inverse(stack.GetViewTransform());
    if (m_Relative)
    {
        inv.m20 = inv.m21 = 0.0f; // scale back to logical units, follow the drawable
        stack.MultiplyTransform(inv);
    }
    else
        stack.SetTransform(inv);
    renderer.DrawImage(m_Captured.get(), -1, kWhite);
    stack.PopTransform();
}

// The effects' drawing.

void CColorizeEffect::ApplyParameters(CRenderer& renderer)
{
    if (!m_EffectShader)
        return;
    // The shader is bound each time, but its constants are sent only when the check asks for it.
    // The three effects below follow the same pattern.
    if (BindForConstants(renderer, m_EffectShader, m_ConstantCount, m_Dirty))
    {
        float c[4];
        ColorToFloats(m_BlendColor, c);
        SetShaderConstant(m_EffectShader.get(), "blend_color", c);
        AfterConstants(m_EffectShader, m_ConstantCount, m_Dirty);
    }
    m_EffectShader->m_ConstantsSet = true;
}

void CSaturationEffect::ApplyParameters(CRenderer& renderer)
{
    if (!m_EffectShader)
        return;
    if (BindForConstants(renderer, m_EffectShader, m_ConstantCount, m_Dirty))
    {
        float c[4];
        ColorToFloats(m_BlendColor, c);
        SetShaderConstant(m_EffectShader.get(), "blend_color", c);
        // One factor for red, green and blue; the fourth component is 0.
        const float s[4] = {m_Saturation, m_Saturation, m_Saturation, 0.0f};
        SetShaderConstant(m_EffectShader.get(), "saturation", s);
        AfterConstants(m_EffectShader, m_ConstantCount, m_Dirty);
    }
    m_EffectShader->m_ConstantsSet = true;
}

void CGaussianBlurEffect::ApplyParameters(CRenderer& renderer)
{
    if (!m_EffectShader)
        return;
    if (BindForConstants(renderer, m_EffectShader, m_ConstantCount, m_Dirty))
    {
        const bool dynamic = DynamicLoops(*m_EffectShader);
        // Has to come before the upload, since it fills m_Weights for the path chosen. With
        // dynamic loops the count goes first and then that many weights, 25 for a size of 5;
        // otherwise a fixed number is sent whatever the size.
        ComputeWeights(dynamic);
        const int n = static_cast<int>(m_Size * m_Size);
        if (dynamic)
        {
            SetShaderConstant(m_EffectShader.get(), n);
            SetShaderConstant(m_EffectShader.get(), &m_Weights[0].x, n);
        }
        else
            SetShaderConstant(m_EffectShader.get(), &m_Weights[0].x, static_cast<int>(kFixedWeightCount));
        AfterConstants(m_EffectShader, m_ConstantCount, m_Dirty);
    }
    m_EffectShader->m_ConstantsSet = true;
}

void COutlineEffect::ApplyParameters(CRenderer& renderer)
{
    if (!m_EffectShader)
        return;
    if (BindForConstants(renderer, m_EffectShader, m_ConstantCount, m_Dirty))
    {
        const bool dynamic = DynamicLoops(*m_EffectShader);
        ComputeWeights(dynamic);
        // The kernel reaches m_Radius to both sides of the centre: a radius of 2 gives a side of 5
        // and 25 weights.
        const int side = static_cast<int>(2 * m_Radius + 1);
        if (dynamic)
        {
            SetShaderConstant(m_EffectShader.get(), side * side);
            SetShaderConstant(m_EffectShader.get(), &m_Weights[0].x, side * side);
        }
        else
            SetShaderConstant(m_EffectShader.get(), &m_Weights[0].x, static_cast<int>(kFixedWeightCount));
        float c[4];
        ColorToFloats(m_OutlineColor, c);
        SetShaderConstant(m_EffectShader.get(), "outline_color", c);
        SetShaderConstant(m_EffectShader.get(), static_cast<float>(m_Threshold) / 255.0f);
        AfterConstants(m_EffectShader, m_ConstantCount, m_Dirty);
    }
    m_EffectShader->m_ConstantsSet = true;
}

// ApplyState calls this before the captured image is drawn, so the shadow lies beneath it. It
// draws the same image, which exists only in the modes with an own target.
void CShadowEffect::ApplyParameters(CRenderer& renderer)
{
    CRenderStateStack& stack = renderer.StateStack();
    stack.PushTransform();
    stack.MultiplyTransform(m_ShadowMatrix); // the shadow matrix acts first
    renderer.DrawImage(m_Captured.get(), 0, m_BlendColor);
    stack.PopTransform();
}

// Only the shadow is drawn between the blur's Begin and End. The shader that was current is put
// back afterwards, so the captured image that follows is not drawn with the blur's.
void CBlurredShadowEffect::ApplyParameters(CRenderer& renderer)
{
    CRenderStateStack& stack = renderer.StateStack();
    const std::shared_ptr<CShader> saved = stack.PeekShader();
    m_Blur->Begin(renderer);
    CShadowEffect::ApplyParameters(renderer);
    m_Blur->End(renderer);
    stack.SetShader(saved);
}

void CRenderMaskEffect::ApplyParameters(CRenderer& renderer)
{
    if (m_Mask == nullptr || !m_EffectShader || m_Mask->m_Surface == nullptr)
        return;
    CRenderStateStack& stack = renderer.StateStack();
    m_EffectShader->Restore();
    stack.SetShader(m_EffectShader);
    stack.SetMask(m_Mask->m_Surface);
    const misc::FloatMatrix& top = stack.GetTransform();
    // The upload is skipped only if the transform is bit for bit the cached one and the shader's
    // constants are still those sent here. A count of 0 is not accepted as sent, so it leads to an
    // upload.
    if (std::memcmp(top.Data(), m_CachedTransform.Data(), sizeof(float) * 9) == 0 &&
        m_EffectShader->m_ConstantsSet && m_EffectShader->m_ChangeCount == m_ConstantCount &&
        m_ConstantCount != 0)
    {
        m_EffectShader->m_ConstantsSet = true;
        return;
    }
    m_CachedTransform = top;
    // A copy, because top refers to the stack's own matrix, which must not change.
    misc::FloatMatrix p = top;
    p *= stack.GetViewTransform();
    // Leads from device pixels back to the drawable's units and then to fractions of the mask.
    // With a total scale of 2 and a mask 200 wide, pixel 100 becomes 50 and then 0.25. The minimum
    // of 1 avoids a division by zero.
    misc::FloatMatrix view = Inverse(p);
    misc::FloatMatrix scale;
    scale.m00 = 1.0f / static_cast<float>(std::max<uint16_t>(m_Mask->m_Surface->m_Width, 1));
    scale.m11 = 1.0f / static_cast<float>(std::max<uint16_t>(m_Mask->m_Surface->m_Height, 1));
    view *= scale;
    SetShaderConstant(m_EffectShader.get(), view);
    m_ConstantCount = m_EffectShader->m_ChangeCount;
    m_EffectShader->m_ConstantsSet = true;
}

// Begins in reverse so that the first effect is innermost: for A and B the order is B begins, A
// begins, drawing, A ends, B ends. B thus works on A's result. OnEnd must keep the opposite order,
// as each effect restores the target that was current at its own Begin.
void CCompositeEffect::OnBegin(CRenderer& renderer)
{
    for (auto it = m_Effects.rbegin(); it != m_Effects.rend(); ++it)
        (*it)->Begin(renderer);
}

void CCompositeEffect::OnEnd(CRenderer& renderer)
{
    for (auto& effect : m_Effects)
        effect->End(renderer);
}

} // namespace ob::graphics
