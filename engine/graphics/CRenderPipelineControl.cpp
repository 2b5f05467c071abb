/*
 * Holds a control's settings and the render target that some modes need. Settings arrive through
 * the setters, from a description through ReadSettings, or from another control by copying. Mode,
 * target size and the adjust flag shape the target, so changing one of them ends in RebuildTarget,
 * which drops the old texture with the image in it and asks the host for a new one. ReadSettings
 * holds these rebuilds back until everything is read.
 */
#include "engine/graphics/CRenderPipelineControl.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CTexture.h"
#include "engine/graphics/IRenderPipelineHost.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace ob::graphics
{

namespace
{

// Not owned. Null until Set is called, so code that gets it through Get has to check.
IRenderPipelineHost* g_Host = nullptr;

struct Keyword
{
    const char* text;
    int value;
};

constexpr Keyword kModes[] = {
    {"none", CRenderPipelineControl::kModeNone},         {"on-start", CRenderPipelineControl::kModeOnStart},
    {"on-stop", CRenderPipelineControl::kModeOnStop},    {"once", CRenderPipelineControl::kModeOnce},
    {"snapshot", CRenderPipelineControl::kModeSnapshot},
};
constexpr Keyword kBlendModes[] = {{"none", 1}, {"normal", 2}, {"additive", 3}};
// The same word can have another number here than in kBlendModes: "normal" is 3 here and 2 there,
// so the tables are not interchangeable.
constexpr Keyword kAlphaBlendModes[] = {{"none", 2}, {"normal", 3}, {"additive", 4}, {"follow-rgb", 1}};

// The match is exact and case-sensitive. Without one, out keeps its value and the answer is false,
// so ReadSettings leaves the setting as it was.
template <size_t N> bool FindKeyword(const Keyword (&table)[N], const std::string& text, int& out)
{
    for (const Keyword& k : table)
        if (text == k.text)
        {
            out = k.value;
            return true;
        }
    return false;
}

bool UsesTarget(int mode)
{
    return mode == CRenderPipelineControl::kModeOnStop || mode == CRenderPipelineControl::kModeOnce ||
           mode == CRenderPipelineControl::kModeSnapshot;
}

} // namespace

IRenderPipelineHost* IRenderPipelineHost::Get()
{
    return g_Host;
}

IRenderPipelineHost* IRenderPipelineHost::Set(IRenderPipelineHost* host)
{
    IRenderPipelineHost* old = g_Host;
    g_Host = host;
    return old;
}

CRenderPipelineControl::CRenderPipelineControl() = default;

CRenderPipelineControl::CRenderPipelineControl(int mode) : m_Mode(mode)
{
    RebuildTarget();
}

// m_TargetSize counts only together with m_HasTargetSize; otherwise RebuildTarget replaces it with
// the device size. The shader object is shared with the source, the target is not.
CRenderPipelineControl::CRenderPipelineControl(const CRenderPipelineControl& other)
    : m_ClearTarget(other.m_ClearTarget), m_SaveState(other.m_SaveState),
      m_HasTransformation(other.m_HasTransformation), m_HasColor(other.m_HasColor),
      m_HasBlendMode(other.m_HasBlendMode), m_HasAlphaBlendMode(other.m_HasAlphaBlendMode),
      m_HasClipQuad(other.m_HasClipQuad), m_HasTargetSize(other.m_HasTargetSize),
      m_AdjustTargetSize(other.m_AdjustTargetSize), m_Mode(other.m_Mode), m_Relative(other.m_Relative),
      m_Shader(other.m_Shader), m_Transformation(other.m_Transformation), m_Color(other.m_Color),
      m_BlendMode(other.m_BlendMode), m_AlphaBlendMode(other.m_AlphaBlendMode), m_ClipQuad(other.m_ClipQuad),
      m_ClearColor(other.m_ClearColor), m_SecondPassClearColor(other.m_SecondPassClearColor),
      m_TargetSize(other.m_TargetSize)
{
    RebuildTarget();
}

CRenderPipelineControl::~CRenderPipelineControl() = default;

// Setting the mode it already has still drops a kept image, so the next Begin captures again.
void CRenderPipelineControl::SetMode(int mode)
{
    if (m_Active)
        return;
    m_Mode = mode;
    RebuildTarget();
}

// Without a host the current shader is removed, not kept. The work is passed to the other
// overload, which is virtual, so a subclass that overrides it also sees shaders set by name.
void CRenderPipelineControl::SetShader(const ShortString& name)
{
    if (m_Active)
        return;
    IRenderPipelineHost* host = IRenderPipelineHost::Get();
    SetShader(host != nullptr ? host->GetShader(name) : std::weak_ptr<CShader>());
}

void CRenderPipelineControl::SetShader(std::weak_ptr<CShader> shader)
{
    if (m_Active)
        return;
    m_Shader = shader.lock(); // empty or expired: no shader
}

CRenderPipelineControl* CRenderPipelineControl::Clone() const
{
    return new CRenderPipelineControl(*this);
}

// Empty hooks for subclasses, called in this order by ReadSettings, ApplyState, RestoreState,
// Begin and End.
void CRenderPipelineControl::ReadParameters(const core::CSettingsGroup&) {}
void CRenderPipelineControl::ApplyParameters(CRenderer&) {}
void CRenderPipelineControl::ResetParameters(CRenderer&) {}
void CRenderPipelineControl::OnBegin(CRenderer&) {}
void CRenderPipelineControl::OnEnd(CRenderer&) {}

void CRenderPipelineControl::SetTransformation(const misc::FloatMatrix& m)
{
    if (m_Active)
        return;
    m_Transformation = m;
    m_HasTransformation = true;
}

void CRenderPipelineControl::SetClipQuad(const Quad& quad)
{
    if (m_Active)
        return;
    m_ClipQuad = quad;
    m_HasClipQuad = true;
}

void CRenderPipelineControl::SetColor(const misc::Color& color)
{
    if (m_Active)
        return;
    m_Color = color;
    m_HasColor = true;
}

void CRenderPipelineControl::SetBlendMode(int mode)
{
    if (m_Active)
        return;
    m_BlendMode = mode;
    m_HasBlendMode = true;
}

void CRenderPipelineControl::SetAlphaBlendMode(int mode)
{
    if (m_Active)
        return;
    m_AlphaBlendMode = mode;
    m_HasAlphaBlendMode = true;
}

void CRenderPipelineControl::SetClearTarget(bool clear)
{
    if (!m_Active)
        m_ClearTarget = clear;
}

void CRenderPipelineControl::SetSaveState(bool save)
{
    if (!m_Active)
        m_SaveState = save;
}

void CRenderPipelineControl::SetClearColor(const misc::Color& color)
{
    if (!m_Active)
        m_ClearColor = color;
}

void CRenderPipelineControl::SetSecondPassClearColor(const misc::Color& color)
{
    if (!m_Active)
        m_SecondPassClearColor = color;
}

void CRenderPipelineControl::SetRelative(bool relative)
{
    if (!m_Active)
        m_Relative = relative;
}

void CRenderPipelineControl::SetTargetSize(int width, int height)
{
    if (m_Active)
        return;
    m_TargetSize = {width, height};
    m_HasTargetSize = true;
    RebuildTarget();
}

void CRenderPipelineControl::SetAdjustTargetSize(bool adjust)
{
    if (m_Active)
        return;
    m_AdjustTargetSize = adjust;
    RebuildTarget();
}

// An absent attribute or an unknown keyword leaves its setting as it was, so a second description
// is laid over the first.
void CRenderPipelineControl::ReadSettings(const core::CSettingsGroup& group)
{
    if (m_Active)
        return;
    // While this is set RebuildTarget returns at once, so the mode, size and adjust setters below
    // do not each create a texture.
    m_Loading = true;
    auto has = [&](const char* key) { return group.FindAttribute(ShortString(key)) != nullptr; };
    auto text = [&](const char* key) { return group.GetAttributeString(ShortString(key)); };
    int value = 0;
    if (has("mode") && FindKeyword(kModes, text("mode"), value))
        SetMode(value);
    if (has("shader"))
        SetShader(group.GetFixedString(ShortString("shader")));
    if (has("color"))
    {
        m_Color = misc::ParseColor(text("color"));
        m_HasColor = true;
    }
    if (has("clipping"))
        SetClipQuad(ParseQuad(text("clipping")));
    if (has("blendmode") && FindKeyword(kBlendModes, text("blendmode"), value))
    {
        m_BlendMode = value;
        m_HasBlendMode = true;
    }
    if (has("blendmode_alpha") && FindKeyword(kAlphaBlendModes, text("blendmode_alpha"), value))
    {
        m_AlphaBlendMode = value;
        m_HasAlphaBlendMode = true;
    }
    if (has("rtclear"))
        m_ClearTarget = group.GetBool(ShortString("rtclear"));
    if (has("rtclear_color"))
        m_ClearColor = misc::ParseColor(text("rtclear_color"));
    if (has("rtclear_color_2nd_pass"))
        m_SecondPassClearColor = misc::ParseColor(text("rtclear_color_2nd_pass"));
    if (has("savestate"))
        m_SaveState = group.GetBool(ShortString("savestate"));
    if (const core::CSettingsGroup* t = group.FindGroup(ShortString("transformations"));
        t != nullptr && !t->GetChildren().empty())
        SetTransformation(ReadTransformations(*t));
    if (has("relative"))
        m_Relative = group.GetBool(ShortString("relative"));
    if (has("rtsize"))
    {
        const auto size = group.GetIntVector(ShortString("rtsize"));
        SetTargetSize(size.first, size.second);
    }
    if (has("adjust_rtsize"))
        SetAdjustTargetSize(group.GetBool(ShortString("adjust_rtsize")));
    // Still inside the loading span, so setters a subclass calls here do not rebuild the target
    // either.
    ReadParameters(group);
    m_Loading = false;
    RebuildTarget();
}

// Points are row vectors, so multiplying on the right makes a later child act later. An offset of
// dx 10 followed by a scale of kx 2 takes x = 1 to 22; the other way round it gives 12. A rotation
// by 90 degrees takes (1, 0) to (0, 1).
misc::FloatMatrix CRenderPipelineControl::ReadTransformations(const core::CSettingsGroup& group)
{
    misc::FloatMatrix m;
    for (const core::SettingsGroupPtr& child : group.GetChildren())
    {
        misc::FloatMatrix step;
        const core::CInternString& name = child->GetName();
        if (name.Equals(ShortString("offset")))
            step.SetTranslation(child->GetFloat(ShortString("dx")), child->GetFloat(ShortString("dy")));
        else if (name.Equals(ShortString("scale")))
        {
            step.m00 = child->GetFloat(ShortString("kx"));
            step.m11 = child->GetFloat(ShortString("ky"));
        }
        else if (name.Equals(ShortString("rotate")))
        {
            const float a = child->GetFloat(ShortString("angle")) * std::numbers::pi_v<float> / 180.0f;
            step.m00 = std::cos(a);
            step.m01 = std::sin(a);
            step.m10 = -std::sin(a);
            step.m11 = std::cos(a);
        }
        else
            continue;
        m *= step;
    }
    return m;
}

// Reading stops at the first thing that is not a number, commas included: "1 2 3" gives the
// corners (1, 2), (3, 0), (0, 0) and (0, 0).
CRenderPipelineControl::Quad CRenderPipelineControl::ParseQuad(const std::string& text)
{
    float v[8] = {};
    std::sscanf(text.c_str(), "%f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                &v[7]);
    return {misc::FloatVector{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
}

// m_Target points into the texture m_Captured owns, so both are dropped and set together. Modes
// without a target return before m_IsCaptured is touched; only "once" and "snapshot" read that
// flag, and switching to them passes through here again.
void CRenderPipelineControl::RebuildTarget()
{
    if (m_Loading)
        return;
    m_Target = nullptr;
    m_Captured.reset();
    if (!UsesTarget(m_Mode))
        return;
    // The device size is asked for anew at each rebuild. Without a host the size is 0 by 0, which
    // CreateTarget refuses.
    if (!m_HasTargetSize)
    {
        IRenderPipelineHost* host = IRenderPipelineHost::Get();
        m_TargetSize = host != nullptr ? host->DeviceSize() : misc::IntVector{};
    }
    m_Captured = CreateTarget();
    m_Target = m_Captured ? m_Captured->m_Surface : nullptr;
    m_IsCaptured = false;
}

// Only a size that was set is scaled, since the device size is already in pixels. Rounding up
// keeps the last partial texel: 101 by 50 under a view scale of 1.5 gives 152 by 75.
misc::IntVector CRenderPipelineControl::GetTargetSize() const
{
    IRenderPipelineHost* host = IRenderPipelineHost::Get();
    if (!m_AdjustTargetSize || !m_HasTargetSize || host == nullptr)
        return m_TargetSize;
    const misc::FloatMatrix v = host->ViewMatrix();
    const float w = static_cast<float>(m_TargetSize.x);
    const float h = static_cast<float>(m_TargetSize.y);
    return {static_cast<int32_t>(std::ceil(v.m00 * w + v.m10 * h)),
            static_cast<int32_t>(std::ceil(v.m01 * w + v.m11 * h))};
}

// The host is asked only for sides from 1 to 65535, tested after scaling. Null is a normal answer
// that callers must handle. End also calls this for the second texture of "once".
std::shared_ptr<CTexture> CRenderPipelineControl::CreateTarget()
{
    const misc::IntVector size = GetTargetSize();
    IRenderPipelineHost* host = IRenderPipelineHost::Get();
    std::shared_ptr<CTexture> target;
    if (host != nullptr && size.x > 0 && size.y > 0 && size.x <= 0xFFFF && size.y <= 0xFFFF)
        target = host->CreateTarget(size.x, size.y);
    if (!target && !m_TargetFailureLogged)
    {
        m_TargetFailureLogged = true;
        diag::CLog::Instance().Write("graphics", 2, "Can not create a %ix%i render target", size.x, size.y);
    }
    return target;
}

} // namespace ob::graphics
