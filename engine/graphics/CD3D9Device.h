#pragma once
// The renderer's device wrapper: a cache of the device state the engine uses, split into pending
// values (what the renderer wants) and applied values (what the device has), and a vertex batch of
// 6,000 vertices. Pending values are compared with the applied ones only when vertices arrive; the
// batch is flushed only when something really changed or the primitive type changes, so a run of
// draws with equal state becomes one device draw. It also runs the scene: begin, clear, present.
// Main thread only.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/Color.h"
#include "os/render_device.h"

#include <cstdint>
#include <functional>

namespace ob::graphics
{

class CShader;

// Colour blend modes.
enum : int32_t
{
    BlendNone = 1,
    BlendNormal = 2,
    BlendAdditive = 3,
};
// Alpha blend modes; FollowRGB takes the factors of the pending colour mode.
enum : int32_t
{
    AlphaBlendFollowRGB = 1,
    AlphaBlendNone = 2,
    AlphaBlendNormal = 3,
    AlphaBlendAdditive = 4,
};

class CD3D9Device
{
public:
    static constexpr uint32_t kBatchVertices = 6000;
    static constexpr uint32_t kBatchBytes = kBatchVertices * sizeof(os::RenderVertex);
    static_assert(kBatchBytes == 192000);
    static constexpr uint32_t kStageCount = 2;
    // The longest Present waits for the GPU to finish a frame.
    static constexpr uint32_t kGpuWaitTimeoutMs = 2000;

    // Value 0 is the texture; value 1 + i the setting of stage state type i (0 to 24).
    struct StageRecord
    {
        uint32_t m_Values[26] = {};

        os::TextureHandle Texture() const { return m_Values[0]; }
        bool operator==(const StageRecord&) const = default;
    };

    // Gives the backend program of a shader: its device objects are made when missing. The shaders
    // factory connects it; without it a shader draws with the device's own program.
    using ShaderProgramSource = std::function<os::ProgramHandle(CShader*)>;
    static void SetShaderProgramSource(ShaderProgramSource source);

    explicit CD3D9Device(CD3D9Context& context = CD3D9Context::Instance());

    // After every creation or reset: the render states, the vertex format and the stage defaults,
    // all forced onto the device. False without a device.
    bool InitStates();

    // Inline: every draw sets them.
    void SetPendingBlend(int32_t mode)
    {
        if (mode != m_PendingBlend)
        {
            m_PendingBlend = mode;
            m_Dirty = true;
        }
    }
    void SetPendingAlphaBlend(int32_t mode)
    {
        if (mode != m_PendingAlphaBlend)
        {
            m_PendingAlphaBlend = mode;
            m_Dirty = true;
        }
    }
    void SetPendingShader(CShader* shader)
    {
        if (shader != m_PendingShader)
        {
            m_PendingShader = shader;
            m_Dirty = true;
        }
    }
    void SetPendingTexture(uint32_t stage, os::TextureHandle texture)
    {
        if (stage < kStageCount && m_PendingStages[stage].m_Values[0] != texture)
        {
            m_PendingStages[stage].m_Values[0] = texture;
            m_Dirty = true;
        }
    }
    // A render-target texture, or 0 for the back buffer.
    void SetPendingRenderTarget(os::TextureHandle texture);

    // Ignored unless the scene accepts draws. Long pushes are split into whole primitives.
    void PushVertices(os::PrimitiveType type, const os::RenderVertex* vertices, uint32_t count);
    // Room for count vertices at the batch's end, for the caller to write at once, with the state
    // settled as PushVertices settles it. Null while the scene accepts no draws or when the vertices
    // do not fit whole in the batch's room (PushVertices then splits them as it always does).
    os::RenderVertex* ReserveVertices(os::PrimitiveType type, uint32_t count)
    {
        if (!m_AcceptingDraws || type < os::kPointList || type > os::kTriangleFan)
            return nullptr;
        if (m_Dirty || type != m_BatchType || m_BatchFvf != os::kVertexFormat ||
            m_BatchStride != sizeof(os::RenderVertex))
            SettleBatch(type);
        m_Dirty = false;
        if (count == 0 || count > kBatchVertices - m_BatchCount)
            return nullptr;
        os::RenderVertex* out = &m_Batch[m_BatchCount];
        m_BatchCount += count;
        return out;
    }
    void Flush();
    void ApplyState(bool force);
    void ApplyBlendModes(bool force);
    bool IsStateChanged() const;

    // Flushes, applies the state and fills the target with the colour.
    bool Clear(const misc::Color& color);
    // Begins the scene cleared to opaque black, accepting draws, with every state forced.
    bool BeginScene();
    // Flushes, ends the scene, presents and waits for the GPU. Always true.
    bool Present();

    CD3D9Context& Context() { return m_Context; }

    bool m_UseEventQuery = true;
    // Draws and clears of the back buffer go nowhere: a frame nobody sees (a headless run's). The
    // batches still form and the state still reaches the device; render targets still draw, since
    // what they hold may be shown in a later frame.
    bool m_DropScreenDraws = false;
    bool m_Dirty = false;
    bool m_AcceptingDraws = false;
    uint32_t m_StageCount = kStageCount;
    StageRecord m_PendingStages[kStageCount];
    StageRecord m_AppliedStages[kStageCount];
    int32_t m_PendingBlend = BlendNormal;
    int32_t m_AppliedBlend = 0;
    int32_t m_PendingAlphaBlend = AlphaBlendAdditive;
    int32_t m_AppliedAlphaBlend = 0;
    CShader* m_PendingShader = nullptr;
    CShader* m_AppliedShader = nullptr;
    os::TextureHandle m_PendingRenderTarget = 0;
    os::TextureHandle m_AppliedRenderTarget = 0;
    os::PrimitiveType m_BatchType = os::kPrimitiveNone;
    uint32_t m_BatchFvf = 0;
    uint32_t m_BatchStride = 0;
    uint32_t m_BatchCount = 0;

private:
    void SetStageDefaults();
    void ApplyStage(os::IRenderDevice& device, uint32_t stage, bool force);
    void Append(const os::RenderVertex* vertices, uint32_t count);
    // Flushes and applies the state when it or the batch's primitive type changed.
    void SettleBatch(os::PrimitiveType type);

    CD3D9Context& m_Context;
    os::RenderVertex m_Batch[kBatchVertices];
};

} // namespace ob::graphics
