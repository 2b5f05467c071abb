#pragma once
// The render effects: subclasses of CRenderPipelineControl that add settings, a built-in shader
// with the constants it is fed, or extra drawing. Each starts in its own mode (see the registry's
// table in docs/engine-render-effects.md) and clones through its copy constructor, which takes the
// control's settings and the class's own, asks for its own shader reference again and marks itself
// dirty so that its constants are sent on its first draw.

#include "engine/graphics/CRenderPipelineControl.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::graphics
{

// The names under which the built-in effect programs are compiled.
inline constexpr const char* kEffectColorizeShader = "__default_colorize_shader__";
inline constexpr const char* kEffectGrayscaleShader = "__default_grayscale_shader__";
inline constexpr const char* kEffectSaturationShader = "__default_saturation_shader__";
inline constexpr const char* kEffectBlurShader = "__default_blur_shader__";
inline constexpr const char* kEffectOutlineShader = "__default_outline_shader__";
inline constexpr const char* kEffectMaskShader = "__default_mask_shader__";

// Weight arrays hold this many triples when the shader cannot loop a variable number of times.
inline constexpr uint32_t kFixedWeightCount = 169;

// One sample of a weight array: texel offset and weight.
struct WeightTriple
{
    float x = 0.0f, y = 0.0f, w = 0.0f;
};

// Whether an effect must send its constants again: the shader lost them, the effect's settings
// changed, another user wrote constants in between (the counter moved), or nothing was ever
// counted (0).
inline bool NeedsConstantUpload(bool constantsSet, bool dirty, int32_t changeCount, int32_t sentCount)
{
    return !constantsSet || dirty || changeCount != sentCount || changeCount == 0;
}

// The built-in shader of name, through the host; empty without one.
std::shared_ptr<CShader> LoadEffectShader(const char* name, bool needsTexelSize);

class CColorizeEffect : public CRenderPipelineControl
{
public:
    CColorizeEffect();
    CColorizeEffect(const CColorizeEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;

    std::shared_ptr<CShader> m_EffectShader;
    misc::Color m_BlendColor;
    int32_t m_ConstantCount = 0;
    bool m_Dirty = true;

protected:
    explicit CColorizeEffect(const char* shaderName);
    void LoadShader();
    const char* m_ShaderName;
};

// The colorizer's layout and code with the grayscale program.
class CGrayscaleEffect : public CColorizeEffect
{
public:
    CGrayscaleEffect();
    CGrayscaleEffect(const CGrayscaleEffect& other) = default;
    CRenderPipelineControl* Clone() const override;
};

class CSaturationEffect : public CRenderPipelineControl
{
public:
    CSaturationEffect();
    CSaturationEffect(const CSaturationEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;

    std::shared_ptr<CShader> m_EffectShader;
    misc::Color m_BlendColor;
    float m_Saturation = -0.5f; // -1 to 1
    int32_t m_ConstantCount = 0;
    bool m_Dirty = true;
};

class CGaussianBlurEffect : public CRenderPipelineControl
{
public:
    CGaussianBlurEffect();
    CGaussianBlurEffect(const CGaussianBlurEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;
    // n x n triples (169 zeroed ones without dynamic loops), normalised to add up to 1.
    void ComputeWeights(bool dynamicLoops = true);

    std::shared_ptr<CShader> m_EffectShader;
    float m_Sigma = 0.5f; // "k"; 0 is taken as 0.5
    uint32_t m_Size = 3;  // 2 to 13
    int32_t m_ConstantCount = 0;
    std::vector<WeightTriple> m_Weights;
    bool m_Dirty = true;
};

class COutlineEffect : public CRenderPipelineControl
{
public:
    enum OutlineMode : int
    {
        kSolid = 0,
        kGradient = 1,
    };
    COutlineEffect();
    COutlineEffect(const COutlineEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;
    // (2r + 1)^2 triples: solid 1 inside the radius; gradient the distance, scaled to add up to 4.
    void ComputeWeights(bool dynamicLoops = true);

    std::shared_ptr<CShader> m_EffectShader;
    int m_OutlineMode = kSolid;
    uint32_t m_Radius = 1; // 1 to 6
    uint8_t m_Threshold = 0;
    misc::Color m_OutlineColor;
    int32_t m_ConstantCount = 0;
    std::vector<WeightTriple> m_Weights;
    bool m_Dirty = true;
};

class CShadowEffect : public CRenderPipelineControl
{
public:
    CShadowEffect();
    CShadowEffect(const CShadowEffect& other);
    CRenderPipelineControl* Clone() const override;
    // The shadow needs the off-screen capture: mode 1 becomes 2.
    void SetMode(int mode) override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;
    // T(offset - refpoint) x S(scale) x T(refpoint).
    void UpdateShadowMatrix();

    misc::FloatVector m_Scale{1.1f, 1.1f};
    misc::FloatVector m_Offset;
    misc::FloatVector m_RefPoint;
    misc::FloatMatrix m_ShadowMatrix;
    misc::Color m_BlendColor{0, 0, 0, 150};

protected:
    void ReadShadowParameters(const core::CSettingsGroup& group);
};

class CBlurredShadowEffect : public CShadowEffect
{
public:
    CBlurredShadowEffect();
    CBlurredShadowEffect(const CBlurredShadowEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;

    // Always present; mode 1 without a saved state.
    std::shared_ptr<CGaussianBlurEffect> m_Blur;
};

class CRenderMaskEffect : public CRenderPipelineControl
{
public:
    CRenderMaskEffect();
    explicit CRenderMaskEffect(const ShortString& imageName);
    explicit CRenderMaskEffect(CTexture* mask);
    CRenderMaskEffect(const CRenderMaskEffect& other);
    CRenderPipelineControl* Clone() const override;
    void ReadParameters(const core::CSettingsGroup& group) override;
    void ApplyParameters(CRenderer& renderer) override;
    // The mask program when a mask is set, else none.
    void LoadShader();

    CTexture* m_Mask = nullptr; // held by the graphics factory
    std::shared_ptr<CShader> m_EffectShader;
    misc::FloatMatrix m_CachedTransform{0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t m_ConstantCount = 0;
};

class CCompositeEffect : public CRenderPipelineControl
{
public:
    CCompositeEffect();
    CCompositeEffect(const CCompositeEffect& other);
    CRenderPipelineControl* Clone() const override;
    // Appends each child "effect" by id through the registry.
    void ReadParameters(const core::CSettingsGroup& group) override;
    // Children begin last to first and end first to last: the first listed is the innermost.
    void OnBegin(CRenderer& renderer) override;
    void OnEnd(CRenderer& renderer) override;

    std::vector<std::unique_ptr<CRenderPipelineControl>> m_Effects;
};

} // namespace ob::graphics
