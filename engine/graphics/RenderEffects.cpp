/*
 * Builds and clones the render effects, reads their settings and derives weight tables and the
 * shadow matrix from them. Effects with a program get their shader through LoadEffectShader, both
 * when built and when copied. ReadParameters leaves a setting alone when its key is absent.
 * Effects that keep an m_Dirty mark then raise it, and ComputeWeights lowers it again for the blur
 * and the outline; the shadows rebuild their matrix at once.
 */
#include "engine/graphics/RenderEffects.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/IRenderPipelineHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace ob::graphics
{

namespace
{

bool Has(const core::CSettingsGroup& group, const char* key)
{
    return group.FindAttribute(ShortString(key)) != nullptr;
}

void ReadColor(const core::CSettingsGroup& group, const char* key, misc::Color& out)
{
    if (Has(group, key))
        out = misc::ParseColor(group.GetAttributeString(ShortString(key)));
}

// A present unsigned setting, clamped; a negative text wraps to a large value, so it lands on the
// upper bound.
void ReadClampedUInt(const core::CSettingsGroup& group, const char* key, uint32_t lo, uint32_t hi,
                     uint32_t& out)
{
    group.ReadUInt(ShortString(key), out);
    out = std::clamp(out, lo, hi);
}

// "%f %f" with a missing second value 0.
void ReadPair(const core::CSettingsGroup& group, const char* key, misc::FloatVector& out)
{
    if (!Has(group, key))
        return;
    float x = 0.0f, y = 0.0f;
    // Both values start at 0, so text without a number gives {0, 0}, not the earlier value. A
    // scale of "2" means 2 across and 0 down; write both numbers.
    std::sscanf(group.GetAttributeString(ShortString(key)).c_str(), "%f %f", &x, &y);
    out = {x, y};
}

} // namespace

std::shared_ptr<CShader> LoadEffectShader(const char* name, bool needsTexelSize)
{
    IRenderPipelineHost* host = IRenderPipelineHost::Get();
    if (host == nullptr)
        return nullptr;
    // The host hands out a weak reference; locking it gives the effect a share in the shader, or
    // an empty pointer when the shader is gone. Callers must accept an effect without a shader.
    return host->LoadBuiltinShader(ShortString(name), needsTexelSize).lock();
}

// Colorize and grayscale.

CColorizeEffect::CColorizeEffect() : CColorizeEffect(kEffectColorizeShader) {}

CColorizeEffect::CColorizeEffect(const char* shaderName) : m_ShaderName(shaderName)
{
    LoadShader();
}

// m_ConstantCount and m_Dirty are not copied: they start at 0 and true, so NeedsConstantUpload
// holds for the copy whatever the original has sent.
CColorizeEffect::CColorizeEffect(const CColorizeEffect& other)
    : CRenderPipelineControl(other), m_BlendColor(other.m_BlendColor), m_ShaderName(other.m_ShaderName)
{
    LoadShader();
}

void CColorizeEffect::LoadShader()
{
    m_EffectShader = LoadEffectShader(m_ShaderName, false);
}

CRenderPipelineControl* CColorizeEffect::Clone() const
{
    return new CColorizeEffect(*this);
}

void CColorizeEffect::ReadParameters(const core::CSettingsGroup& group)
{
    ReadColor(group, "blend_color", m_BlendColor);
    m_Dirty = true;
}

CGrayscaleEffect::CGrayscaleEffect() : CColorizeEffect(kEffectGrayscaleShader) {}

CRenderPipelineControl* CGrayscaleEffect::Clone() const
{
    // The defaulted copy constructor runs the colorizer's, which copies m_ShaderName before
    // loading, so the grayscale program is kept. Without this override a clone would be a plain
    // CColorizeEffect.
    return new CGrayscaleEffect(*this);
}

// Saturation.

CSaturationEffect::CSaturationEffect()
{
    m_EffectShader = LoadEffectShader(kEffectSaturationShader, false);
}

CSaturationEffect::CSaturationEffect(const CSaturationEffect& other)
    : CRenderPipelineControl(other), m_BlendColor(other.m_BlendColor), m_Saturation(other.m_Saturation)
{
    m_EffectShader = LoadEffectShader(kEffectSaturationShader, false);
}

CRenderPipelineControl* CSaturationEffect::Clone() const
{
    return new CSaturationEffect(*this);
}

void CSaturationEffect::ReadParameters(const core::CSettingsGroup& group)
{
    ReadColor(group, "blend_color", m_BlendColor);
    if (Has(group, "saturation"))
        m_Saturation = std::clamp(group.GetFloat(ShortString("saturation")), -1.0f, 1.0f);
    m_Dirty = true;
}

// Gaussian blur.

CGaussianBlurEffect::CGaussianBlurEffect()
{
    m_EffectShader = LoadEffectShader(kEffectBlurShader, true);
}

// The weight table is not copied: it starts empty with m_Dirty true, and ComputeWeights has to
// fill it for the copy.
CGaussianBlurEffect::CGaussianBlurEffect(const CGaussianBlurEffect& other)
    : CRenderPipelineControl(other), m_Sigma(other.m_Sigma), m_Size(other.m_Size)
{
    m_EffectShader = LoadEffectShader(kEffectBlurShader, true);
}

CRenderPipelineControl* CGaussianBlurEffect::Clone() const
{
    return new CGaussianBlurEffect(*this);
}

void CGaussianBlurEffect::ReadParameters(const core::CSettingsGroup& group)
{
    // Negative numbers are taken too: ComputeWeights uses only the square, so -0.5 blurs like 0.5.
    if (Has(group, "k"))
        m_Sigma = group.GetFloat(ShortString("k"));
    if (Has(group, "size"))
        ReadClampedUInt(group, "size", 2, 13, m_Size);
    m_Dirty = true;
}

// Weighs each grid sample by exp(-d / (2 s^2)), d being its distance from the origin, then divides
// by the sum. Size 3 and k 0.5 give offsets -1.5, -0.5 and 0.5 on each axis: the four samples at
// distance 0.707 end near 0.210, the four at 1.581 near 0.037 and the one at 2.121 near 0.012.
void CGaussianBlurEffect::ComputeWeights(bool dynamicLoops)
{
    const uint32_t n = m_Size;
    // k 0 would divide by zero; it means the default.
    const double s = m_Sigma == 0.0f ? 0.5 : static_cast<double>(m_Sigma);
    // The fixed table has room for 13 x 13, the largest size ReadParameters lets through; entries
    // beyond n * n stay zero.
    m_Weights.assign(dynamicLoops ? n * n : kFixedWeightCount, WeightTriple{});
    const double half = n / 2.0;
    const double norm = std::sqrt(2.0 * std::numbers::pi * s * s);
    double sum = 0.0;
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            const double x = i - half, y = j - half;
            const double w = std::exp(-(std::sqrt(x * x + y * y) / (2.0 * s * s))) / norm;
            // Rows lie n apart, not 13, in the fixed table too. The bound below matters when the
            // public m_Size is set above 13 directly.
            const uint32_t k = i * n + j;
            if (k < m_Weights.size())
                m_Weights[k] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w)};
            sum += w;
        }
    // A tiny k can underflow every weight to 0, as 0.01 does at size 3; the weights then stay 0
    // instead of becoming NaN.
    if (sum > 0.0)
        for (WeightTriple& t : m_Weights)
            t.w = static_cast<float>(t.w / sum);
    m_Dirty = false;
}

// Outline.

COutlineEffect::COutlineEffect()
{
    m_EffectShader = LoadEffectShader(kEffectOutlineShader, true);
}

COutlineEffect::COutlineEffect(const COutlineEffect& other)
    : CRenderPipelineControl(other), m_OutlineMode(other.m_OutlineMode), m_Radius(other.m_Radius),
      m_Threshold(other.m_Threshold), m_OutlineColor(other.m_OutlineColor)
{
    m_EffectShader = LoadEffectShader(kEffectOutlineShader, true);
}

CRenderPipelineControl* COutlineEffect::Clone() const
{
    return new COutlineEffect(*this);
}

void COutlineEffect::ReadParameters(const core::CSettingsGroup& group)
{
    if (Has(group, "outline_mode"))
    {
        const std::string mode = group.GetAttributeString(ShortString("outline_mode"));
        if (mode == "solid")
            m_OutlineMode = kSolid;
        else if (mode == "gradient")
            m_OutlineMode = kGradient;
    }
    if (Has(group, "radius"))
        ReadClampedUInt(group, "radius", 1, 6, m_Radius);
    ReadColor(group, "outline_color", m_OutlineColor);
    // Keeps the low byte, so the value wraps instead of being clamped: 300 gives 44 and -1 gives
    // 255.
    if (Has(group, "threshold"))
        m_Threshold = static_cast<uint8_t>(group.GetAttributeInt(ShortString("threshold")) & 0xFF);
    m_Dirty = true;
}

// Walks a square of side 2r + 1 and keeps the cells within distance r. At radius 1 the corners,
// 1.414 away, drop out: solid gives the centre and its four neighbours 1 each, gradient gives the
// centre 0 and the neighbours 1. Radius 6 makes 13 x 13 cells, exactly the fixed table.
void COutlineEffect::ComputeWeights(bool dynamicLoops)
{
    const int r = static_cast<int>(m_Radius);
    const int n = 2 * r + 1;
    m_Weights.assign(dynamicLoops ? static_cast<size_t>(n * n) : kFixedWeightCount, WeightTriple{});
    float sum = 0.0f;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const int x = i - r, y = j - r;
            const float d = std::sqrt(static_cast<float>(x * x + y * y));
            const bool inside = static_cast<float>(r) >= d;
            float w = 0.0f;
            if (m_OutlineMode == kGradient)
            {
                w = inside ? d : 0.0f;
                sum += w;
            }
            else
                w = inside ? 1.0f : 0.0f;
            const size_t k = static_cast<size_t>(i * n + j);
            if (k < m_Weights.size())
                m_Weights[k] = {static_cast<float>(x), static_cast<float>(y), w};
        }
    // Only the gradient adds to sum, so solid weights stay 1. At radius 2 the distances add up to
    // about 17.66, the scale is about 0.2265 and the cells at distance 2 end near 0.453.
    if (sum > 0.0f)
    {
        const float scale = 1.0f / (sum * 0.25f);
        for (WeightTriple& t : m_Weights)
            t.w *= scale;
    }
    m_Dirty = false;
}

// Shadow.

CShadowEffect::CShadowEffect() : CRenderPipelineControl(kModeOnStop)
{
    UpdateShadowMatrix();
}

CShadowEffect::CShadowEffect(const CShadowEffect& other)
    : CRenderPipelineControl(other), m_Scale(other.m_Scale), m_Offset(other.m_Offset),
      m_RefPoint(other.m_RefPoint), m_BlendColor(other.m_BlendColor)
{
    UpdateShadowMatrix();
}

CRenderPipelineControl* CShadowEffect::Clone() const
{
    return new CShadowEffect(*this);
}

void CShadowEffect::SetMode(int mode)
{
    CRenderPipelineControl::SetMode(mode == kModeOnStart ? kModeOnStop : mode);
}

void CShadowEffect::ReadShadowParameters(const core::CSettingsGroup& group)
{
    ReadPair(group, "scale", m_Scale);
    ReadPair(group, "offset", m_Offset);
    ReadPair(group, "refpoint", m_RefPoint);
    ReadColor(group, "blend_color", m_BlendColor);
}

void CShadowEffect::ReadParameters(const core::CSettingsGroup& group)
{
    ReadShadowParameters(group);
    // Has to follow the reading, since the matrix is derived from those fields. Code that sets the
    // public fields directly must call this too.
    UpdateShadowMatrix();
}

// With the factors taken left to right, p becomes (p + offset - refpoint) * scale + refpoint. The
// offset is scaled too: 10 with scale 1.1 moves the reference point by 11.
void CShadowEffect::UpdateShadowMatrix()
{
    misc::FloatMatrix toRef, scale, back;
    toRef.SetTranslation(m_Offset.x - m_RefPoint.x, m_Offset.y - m_RefPoint.y);
    // Only the diagonal is written; the other elements rely on a new FloatMatrix being the
    // identity.
    scale.m00 = m_Scale.x;
    scale.m11 = m_Scale.y;
    back.SetTranslation(m_RefPoint.x, m_RefPoint.y);
    m_ShadowMatrix = toRef;
    m_ShadowMatrix *= scale;
    m_ShadowMatrix *= back;
}

// Blurred shadow.

namespace
{

std::shared_ptr<CGaussianBlurEffect> MakeInnerBlur()
{
    auto blur = std::make_shared<CGaussianBlurEffect>();
    blur->SetSaveState(false);
    return blur;
}

} // namespace

CBlurredShadowEffect::CBlurredShadowEffect() : m_Blur(MakeInnerBlur()) {}

// The inner blur is cloned, not shared: with a single object, reading settings into one shadow
// would change the other's blur as well.
CBlurredShadowEffect::CBlurredShadowEffect(const CBlurredShadowEffect& other)
    : CShadowEffect(other),
      m_Blur(std::shared_ptr<CGaussianBlurEffect>(static_cast<CGaussianBlurEffect*>(other.m_Blur->Clone())))
{
}

CRenderPipelineControl* CBlurredShadowEffect::Clone() const
{
    return new CBlurredShadowEffect(*this);
}

void CBlurredShadowEffect::ReadParameters(const core::CSettingsGroup& group)
{
    CShadowEffect::ReadParameters(group);
    const core::CSettingsGroup* blur = group.FindGroup(ShortString("blur"));
    m_Blur->ReadSettings(blur != nullptr ? *blur : core::CSettingsGroup::s_Empty);
    // Whatever the group says, the inner blur only binds its shader inside the shadow's pass.
    m_Blur->SetMode(kModeOnStart);
    m_Blur->SetSaveState(false);
}

// Render mask.

CRenderMaskEffect::CRenderMaskEffect() = default;

CRenderMaskEffect::CRenderMaskEffect(const ShortString& imageName)
{
    if (IRenderPipelineHost* host = IRenderPipelineHost::Get())
        m_Mask = host->GetImage(imageName);
    LoadShader();
}

CRenderMaskEffect::CRenderMaskEffect(CTexture* mask) : m_Mask(mask)
{
    LoadShader();
}

// Both copies point at the same texture, which neither owns. The cached transform starts again at
// all zeros and the count at 0.
CRenderMaskEffect::CRenderMaskEffect(const CRenderMaskEffect& other)
    : CRenderPipelineControl(other), m_Mask(other.m_Mask)
{
    LoadShader();
}

CRenderPipelineControl* CRenderMaskEffect::Clone() const
{
    return new CRenderMaskEffect(*this);
}

// Depends on m_Mask, so it has to run after every change of the mask.
void CRenderMaskEffect::LoadShader()
{
    m_EffectShader = m_Mask != nullptr ? LoadEffectShader(kEffectMaskShader, false) : nullptr;
}

void CRenderMaskEffect::ReadParameters(const core::CSettingsGroup& group)
{
    if (Has(group, "mask"))
    {
        IRenderPipelineHost* host = IRenderPipelineHost::Get();
        // A present key replaces the old mask even without a host, which leaves none; without the
        // key the old mask stays.
        m_Mask = host != nullptr ? host->GetImage(group.GetFixedString(ShortString("mask"))) : nullptr;
    }
    LoadShader();
}

// Composite.

CCompositeEffect::CCompositeEffect() : CRenderPipelineControl(kModeNone) {}

CCompositeEffect::CCompositeEffect(const CCompositeEffect& other) : CRenderPipelineControl(other)
{
    for (const auto& child : other.m_Effects)
        m_Effects.emplace_back(child->Clone());
}

CRenderPipelineControl* CCompositeEffect::Clone() const
{
    return new CCompositeEffect(*this);
}

void CCompositeEffect::ReadParameters(const core::CSettingsGroup& group)
{
    // Effects are appended, so a second call adds to the list instead of replacing it.
    for (const core::SettingsGroupPtr& child : group.GetChildren())
    {
        if (!child->GetName().Equals(ShortString("effect")))
            continue;
        // An id that yields no effect is skipped. This keeps null entries out of the list, which
        // the copy constructor needs because it calls Clone on each child unchecked.
        if (CRenderPipelineControl* effect =
                CRenderEffectsRegistry::Instance().CreateControl(child->GetFixedString(ShortString("id"))))
            m_Effects.emplace_back(effect);
    }
}

} // namespace ob::graphics
