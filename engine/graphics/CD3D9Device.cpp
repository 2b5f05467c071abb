/*
 * Gathers vertices into one batch and sends state to the device only where it differs from what
 * was last sent. Setters change pending values and mark them dirty; the next push compares them
 * with the applied ones, and on a real difference draws the batch under the old state before
 * applying the new. A frame runs from BeginScene, which forces all state and opens the batch to
 * draws, to Present, which draws the rest and closes it. InitStates must run after each device
 * creation or reset, because the applied values no longer describe the device then.
 */
#include "engine/graphics/CD3D9Device.h"

#include "engine/diag/CLog.h"

#include <cstring>

namespace ob::graphics
{

namespace
{

// A function-local static is constructed on first use, so the source can be set even during static
// initialisation. It is shared by all CD3D9Device objects.
CD3D9Device::ShaderProgramSource& ProgramSource()
{
    static CD3D9Device::ShaderProgramSource source;
    return source;
}

void LogFailure(int level, const char* what, int32_t result)
{
    diag::CLog::Instance().Write("graphics", level, "%s failed, result: %x", what,
                                 static_cast<unsigned>(result));
}

// Step and minimum vertex count per primitive type (index = type value).
constexpr uint32_t kStep[7] = {1, 1, 2, 1, 3, 1, 1};
constexpr uint32_t kMinimum[7] = {1, 1, 2, 2, 3, 3, 3};

// The stage record entries that are ever sent: index i of the record, and the sampler state it is
// sent as (0: sent as a texture stage state of type i).
struct StageEntry
{
    uint32_t index;
    uint32_t sampler;
};
// The texture, index 0 of the record, is not listed because ApplyStage sends it separately through
// SetTexture.
constexpr StageEntry kStageEntries[] = {
    {os::kStageColorOp, 0},       {os::kStageColorArg1, 0},    {os::kStageColorArg2, 0},
    {os::kStageAlphaOp, 0},       {os::kStageAlphaArg1, 0},    {os::kStageAlphaArg2, 0},
    {os::kStageTexCoordIndex, 0}, {13, os::kSamplerAddressU},  {14, os::kSamplerAddressV},
    {16, os::kSamplerMagFilter},  {17, os::kSamplerMinFilter}, {18, os::kSamplerMipFilter},
};

struct BlendPair
{
    uint32_t source;
    uint32_t destination;
};

// Factors of a colour mode (1 to 3); false for other values, which send nothing.
bool ColorFactors(int32_t mode, BlendPair& pair)
{
    switch (mode)
    {
    case BlendNone:
        pair = {os::kBlendOne, os::kBlendZero};
        return true;
    case BlendNormal:
        pair = {os::kBlendSrcAlpha, os::kBlendInvSrcAlpha};
        return true;
    case BlendAdditive:
        pair = {os::kBlendSrcAlpha, os::kBlendOne};
        return true;
    default:
        return false;
    }
}

// Alpha modes other than FollowRGB are numbered one above the colour mode with the same factors:
// AlphaBlendAdditive (4) becomes BlendAdditive (3), giving source alpha and one.
bool AlphaFactors(int32_t alphaMode, int32_t colorMode, BlendPair& pair)
{
    if (alphaMode == AlphaBlendFollowRGB)
        return ColorFactors(colorMode, pair);
    return ColorFactors(alphaMode - 1, pair);
}

// Counts whole primitives only, dropping leftover vertices: 7 vertices make 2 listed triangles, or
// 5 in a strip. The strip and fan cases test the minimum first because the unsigned subtraction
// would wrap for fewer vertices.
uint32_t PrimitiveCount(os::PrimitiveType type, uint32_t vertices)
{
    switch (type)
    {
    case os::kPointList:
        return vertices;
    case os::kLineList:
        return vertices / 2;
    case os::kLineStrip:
        return vertices >= 2 ? vertices - 1 : 0;
    case os::kTriangleList:
        return vertices / 3;
    case os::kTriangleStrip:
    case os::kTriangleFan:
        return vertices >= 3 ? vertices - 2 : 0;
    default:
        return 0;
    }
}

} // namespace

void CD3D9Device::SetShaderProgramSource(ShaderProgramSource source)
{
    ProgramSource() = std::move(source);
}

CD3D9Device::CD3D9Device(CD3D9Context& context) : m_Context(context)
{
    // Fills pending values only; nothing reaches the device until InitStates.
    SetStageDefaults();
}

void CD3D9Device::SetStageDefaults()
{
    for (uint32_t stage = 0; stage < kStageCount; ++stage)
    {
        StageRecord& r = m_PendingStages[stage];
        // Entries outside kStageEntries must stay zero. IsStateChanged compares whole records but
        // ApplyStage copies only the listed entries and the texture, so any other value set here
        // would count as a change at every comparison.
        r = StageRecord{};
        // Stage 0 multiplies texture by diffuse colour; stage 1 starts disabled.
        const bool first = stage == 0;
        r.m_Values[os::kStageColorOp] = first ? os::kOpModulate : os::kOpDisable;
        r.m_Values[os::kStageColorArg1] = os::kArgTexture;
        r.m_Values[os::kStageColorArg2] = os::kArgDiffuse;
        r.m_Values[os::kStageAlphaOp] = first ? os::kOpModulate : os::kOpDisable;
        r.m_Values[os::kStageAlphaArg1] = os::kArgTexture;
        r.m_Values[os::kStageAlphaArg2] = os::kArgDiffuse;
        r.m_Values[os::kStageTexCoordIndex] = 0;
        r.m_Values[13] = os::kAddressClamp;
        r.m_Values[14] = os::kAddressClamp;
        r.m_Values[16] = os::kFilterLinear;
        r.m_Values[17] = os::kFilterLinear;
        r.m_Values[18] = os::kFilterNone;
    }
}

bool CD3D9Device::InitStates()
{
    os::IRenderDevice* device = m_Context.m_Device;
    if (device == nullptr)
        return false;
    m_Dirty = false;
    m_PendingBlend = BlendNormal;
    m_PendingAlphaBlend = AlphaBlendAdditive;
    // Zero is none of the blend modes, so both applied values differ from the pending ones until
    // ApplyBlendModes has run.
    m_AppliedBlend = 0;
    m_AppliedAlphaBlend = 0;
    m_PendingShader = m_AppliedShader = nullptr;
    m_PendingRenderTarget = m_AppliedRenderTarget = 0;

    using os::RenderState;
    device->SetRenderState(RenderState::AlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlend, os::kBlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlend, os::kBlendInvSrcAlpha);
    device->SetRenderState(RenderState::SeparateAlphaBlendEnable, 1);
    device->SetRenderState(RenderState::SrcBlendAlpha, os::kBlendSrcAlpha);
    device->SetRenderState(RenderState::DestBlendAlpha, os::kBlendOne);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::SpecularEnable, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    device->SetRenderState(RenderState::ZEnable, 0);
    device->SetRenderState(RenderState::CullMode, os::kCullNone);
    device->SetRenderState(RenderState::Clipping, 0);
    device->SetRenderState(RenderState::DitherEnable, 0);
    device->SetVertexFormat(os::kVertexFormat);

    SetStageDefaults();
    // Forced, because the applied records may equal the pending ones while the new or reset device
    // holds neither. It has to follow SetStageDefaults, whose values it sends.
    ApplyState(true);
    return true;
}

void CD3D9Device::SetPendingRenderTarget(os::TextureHandle texture)
{
    if (texture != m_PendingRenderTarget)
    {
        m_PendingRenderTarget = texture;
        m_Dirty = true;
    }
}

// The dirty flag only says that a setter changed something. Switching from texture A to B and back
// to A between two draws leaves it set with nothing different, and this comparison then keeps the
// batch whole.
bool CD3D9Device::IsStateChanged() const
{
    if (m_PendingRenderTarget != m_AppliedRenderTarget || m_PendingShader != m_AppliedShader ||
        m_PendingBlend != m_AppliedBlend || m_PendingAlphaBlend != m_AppliedAlphaBlend)
        return true;
    for (uint32_t stage = 0; stage < m_StageCount && stage < kStageCount; ++stage)
        if (std::memcmp(&m_PendingStages[stage], &m_AppliedStages[stage], sizeof(StageRecord)) != 0)
            return true;
    return false;
}

void CD3D9Device::Append(const os::RenderVertex* vertices, uint32_t count)
{
    if (count == 0)
        return;
    // There is no bounds check here: the caller must pass no more vertices than the batch has room
    // for.
    std::memcpy(&m_Batch[m_BatchCount], vertices, count * sizeof(os::RenderVertex));
    m_BatchCount += count;
}

void CD3D9Device::PushVertices(os::PrimitiveType type, const os::RenderVertex* vertices, uint32_t count)
{
    if (!m_AcceptingDraws)
        return;
    // This also guards the kStep and kMinimum lookups below, which are indexed by type.
    if (type < os::kPointList || type > os::kTriangleFan)
        return;
    SettleBatch(type);
    const uint32_t step = kStep[type];
    const uint32_t minimum = kMinimum[type];
    uint32_t space = kBatchVertices - m_BatchCount;
    while (count > space)
    {
        // Rounds the room down to whole primitives. With 5,994 vertices held, a push of 9 for a
        // triangle list finds room for 6, sends those and leaves 3 for the emptied batch. If the
        // chunk is 0, the flush alone makes room; an empty batch takes a nonzero chunk of every
        // type, so the loop ends.
        uint32_t chunk = space / step * step;
        if (chunk < minimum)
            chunk = 0;
        Append(vertices, chunk);
        Flush();
        vertices += chunk;
        count -= chunk;
        space = kBatchVertices - m_BatchCount;
    }
    Append(vertices, count);
    // Any difference has been applied by SettleBatch, so later pushes can skip the comparison
    // until a setter changes something.
    m_Dirty = false;
}

void CD3D9Device::SettleBatch(os::PrimitiveType type)
{
    if ((m_Dirty && IsStateChanged()) || type != m_BatchType || m_BatchFvf != os::kVertexFormat ||
        m_BatchStride != sizeof(os::RenderVertex))
    {
        // The order matters: the held vertices were pushed under the applied state and would be
        // drawn with the new one if it were applied first.
        Flush();
        ApplyState(false);
        m_BatchType = type;
        m_BatchFvf = os::kVertexFormat;
        m_BatchStride = sizeof(os::RenderVertex);
    }
}

void CD3D9Device::Flush()
{
    if (m_BatchCount == 0)
        return;
    os::IRenderDevice* device = m_Context.m_Device;
    const uint32_t primitives = PrimitiveCount(m_BatchType, m_BatchCount);
    // Tests the applied target, not the pending one, since the batch belongs to the state already
    // on the device. The batch is emptied below even when nothing is drawn.
    if (device != nullptr && primitives > 0 && !(m_DropScreenDraws && m_AppliedRenderTarget == 0))
        device->DrawPrimitiveUP(m_BatchType, primitives, m_Batch, m_BatchStride);
    m_BatchCount = 0;
}

void CD3D9Device::ApplyStage(os::IRenderDevice& device, uint32_t stage, bool force)
{
    StageRecord& pending = m_PendingStages[stage];
    StageRecord& applied = m_AppliedStages[stage];
    for (const StageEntry& entry : kStageEntries)
    {
        const uint32_t value = pending.m_Values[entry.index];
        if (!force && value == applied.m_Values[entry.index])
            continue;
        if (entry.sampler != 0)
            device.SetSamplerState(stage, entry.sampler, value);
        else
            device.SetTextureStageState(stage, entry.index, value);
        applied.m_Values[entry.index] = value;
    }
    if (force || pending.m_Values[0] != applied.m_Values[0])
    {
        device.SetTexture(stage, pending.m_Values[0]);
        applied.m_Values[0] = pending.m_Values[0];
    }
}

void CD3D9Device::ApplyState(bool force)
{
    os::IRenderDevice* device = m_Context.m_Device;
    if (device == nullptr)
        return;
    for (uint32_t stage = 0; stage < m_StageCount && stage < kStageCount; ++stage)
        ApplyStage(*device, stage, force);
    if (force || m_PendingRenderTarget != m_AppliedRenderTarget)
    {
        device->SetRenderTarget(m_PendingRenderTarget);
        m_AppliedRenderTarget = m_PendingRenderTarget;
    }
    if (force || m_PendingShader != m_AppliedShader)
    {
        m_AppliedShader = m_PendingShader;
        // Stays 0 for a null shader or while no program source is set.
        os::ProgramHandle program = 0;
        if (m_PendingShader != nullptr && ProgramSource())
            program = ProgramSource()(m_PendingShader);
        device->SetProgram(program);
    }
    ApplyBlendModes(force);
}

void CD3D9Device::ApplyBlendModes(bool force)
{
    os::IRenderDevice* device = m_Context.m_Device;
    if (device == nullptr)
        return;
    // Taken before either part updates its applied value, as both parts need it. With FollowRGB
    // unchanged, a colour switch from normal to additive must also resend the alpha factors,
    // because they derive from the colour mode.
    const bool colorChanged = m_PendingBlend != m_AppliedBlend;
    if (force || m_PendingAlphaBlend != m_AppliedAlphaBlend ||
        (m_AppliedAlphaBlend == AlphaBlendFollowRGB && colorChanged))
    {
        BlendPair pair;
        if (AlphaFactors(m_PendingAlphaBlend, m_PendingBlend, pair))
        {
            device->SetRenderState(os::RenderState::DestBlendAlpha, pair.destination);
            device->SetRenderState(os::RenderState::SrcBlendAlpha, pair.source);
        }
        // Recorded even when the mode has no factors and nothing was sent, so that an unknown mode
        // does not count as a change at every later draw.
        m_AppliedAlphaBlend = m_PendingAlphaBlend;
    }
    if (force || colorChanged)
    {
        BlendPair pair;
        if (ColorFactors(m_PendingBlend, pair))
        {
            device->SetRenderState(os::RenderState::DestBlend, pair.destination);
            device->SetRenderState(os::RenderState::SrcBlend, pair.source);
        }
        m_AppliedBlend = m_PendingBlend;
    }
}

bool CD3D9Device::Clear(const misc::Color& color)
{
    // Earlier vertices go to the old target first; applying the state then makes the clear hit the
    // pending target.
    Flush();
    ApplyState(false);
    os::IRenderDevice* device = m_Context.m_Device;
    if (device != nullptr && !(m_DropScreenDraws && m_AppliedRenderTarget == 0))
        device->Clear(ColorToArgb(color));
    return true;
}

bool CD3D9Device::BeginScene()
{
    os::IRenderDevice* device = m_Context.m_Device;
    if (device == nullptr)
        return false;
    const int32_t result = device->BeginScene();
    if (result != os::kRenderOk)
    {
        LogFailure(0, "Begin scene", result);
        return false;
    }
    Clear(misc::Color{0, 0, 0, 255});
    m_AcceptingDraws = true;
    // Texture bindings do not carry over from the previous frame; the forced apply below unbinds
    // them on the device too.
    for (StageRecord& stage : m_PendingStages)
        stage.m_Values[0] = 0;
    ApplyState(true);
    // No pushed type equals this one, so the first push of the scene always settles the state.
    m_BatchType = os::kPrimitiveNone;
    m_BatchCount = 0;
    return true;
}

bool CD3D9Device::Present()
{
    Flush();
    // Clears only the pending values; the device keeps its bindings until the state is next
    // applied.
    for (StageRecord& stage : m_PendingStages)
        stage.m_Values[0] = 0;
    os::IRenderDevice* device = m_Context.m_Device;
    if (device == nullptr)
    {
        m_AcceptingDraws = false;
        return true;
    }
    device->EndScene();

    os::QueryHandle query = 0;
    bool haveQuery = false;
    if (m_UseEventQuery)
    {
        // The query is issued after the scene's last draw and before Present, so its signal covers
        // the frame's drawing. If creation fails, queries are switched off, and later frames
        // neither log it again nor wait.
        const int32_t result = device->CreateEventQuery(query);
        if (result != os::kRenderOk)
            LogFailure(2, "Create query", result);
        haveQuery = result == os::kRenderOk;
        if (haveQuery)
            device->IssueQuery(query);
        else
            m_UseEventQuery = false;
    }

    const int32_t presented = device->Present();
    if (presented != os::kRenderOk)
        LogFailure(0, "Present", presented);
    if (haveQuery)
    {
        // Until the GPU has processed the frame, asleep rather than spinning; a driver that never
        // signals costs one time-out, not the program.
        if (presented == os::kRenderOk)
            device->WaitForQuery(query, kGpuWaitTimeoutMs);
        // Released also when Present failed and the wait was skipped.
        device->ReleaseQuery(query);
    }
    // Pushes are ignored from here until the next successful BeginScene.
    m_AcceptingDraws = false;
    return true;
}

} // namespace ob::graphics
