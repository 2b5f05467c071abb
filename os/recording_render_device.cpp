#include "os/recording_render_device.h"

#include <algorithm>
#include <cstring>

namespace os
{

size_t RecordingRenderDevice::Count(CallKind kind) const
{
    return static_cast<size_t>(
        std::count_if(m_Calls.begin(), m_Calls.end(), [kind](const Call& c) { return c.kind == kind; }));
}

std::vector<RecordingRenderDevice::Call> RecordingRenderDevice::CallsOf(CallKind kind) const
{
    std::vector<Call> out;
    for (const Call& c : m_Calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

int64_t RecordingRenderDevice::LastRenderState(RenderState state) const
{
    for (auto it = m_Calls.rbegin(); it != m_Calls.rend(); ++it)
        if (it->kind == CallKind::RenderState && it->a == static_cast<uint32_t>(state))
            return it->b;
    return -1;
}

int32_t RecordingRenderDevice::CreateOrReset(void*, int width, int height, bool)
{
    if (m_CreateResult != kRenderOk)
        return m_CreateResult;
    if (m_HasDevice)
        ++m_Resets;
    else
        ++m_Creations;
    m_HasDevice = true;
    m_BackWidth = static_cast<uint32_t>(std::max(width, 0));
    m_BackHeight = static_cast<uint32_t>(std::max(height, 0));
    return kRenderOk;
}

void RecordingRenderDevice::ReleaseDevice()
{
    m_HasDevice = false;
    m_Textures.clear();
    m_QueryPolls.clear();
}

int32_t RecordingRenderDevice::GetCaps(DeviceCaps& caps)
{
    if (!m_HasDevice)
        return kRenderInvalidCall;
    caps = m_Caps;
    return kRenderOk;
}

void RecordingRenderDevice::SetRenderState(RenderState state, uint32_t value)
{
    Record(CallKind::RenderState, static_cast<uint32_t>(state), value);
}

void RecordingRenderDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    Record(CallKind::StageState, stage, type, value);
}

void RecordingRenderDevice::SetSamplerState(uint32_t stage, uint32_t type, uint32_t value)
{
    Record(CallKind::SamplerState, stage, type, value);
}

void RecordingRenderDevice::SetTexture(uint32_t stage, TextureHandle texture)
{
    if (stage == 0)
        m_Stage0 = texture;
    Record(CallKind::Texture, stage, texture);
}

void RecordingRenderDevice::SetRenderTarget(TextureHandle texture)
{
    m_Target = texture;
    Record(CallKind::RenderTarget, texture);
}

void RecordingRenderDevice::SetProgram(ProgramHandle program)
{
    Record(CallKind::Program, program);
}

void RecordingRenderDevice::SetVertexFormat(uint32_t format)
{
    Record(CallKind::VertexFormat, format);
}

int32_t RecordingRenderDevice::BeginScene()
{
    Record(CallKind::BeginScene);
    return m_BeginSceneResult;
}

int32_t RecordingRenderDevice::EndScene()
{
    Record(CallKind::EndScene);
    return kRenderOk;
}

int32_t RecordingRenderDevice::Clear(uint32_t argb)
{
    Record(CallKind::Clear, argb);
    return kRenderOk;
}

int32_t RecordingRenderDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                               const void* vertices, uint32_t stride)
{
    uint32_t count = 0;
    switch (type)
    {
    case kPointList:
        count = primitiveCount;
        break;
    case kLineList:
        count = primitiveCount * 2;
        break;
    case kLineStrip:
        count = primitiveCount + 1;
        break;
    case kTriangleList:
        count = primitiveCount * 3;
        break;
    default:
        count = primitiveCount + 2;
        break;
    }
    Draw draw{type, primitiveCount, std::vector<RenderVertex>(count), m_Stage0, m_Target};
    if (stride == sizeof(RenderVertex) && count > 0)
        std::memcpy(draw.vertices.data(), vertices, count * sizeof(RenderVertex));
    m_Draws.push_back(std::move(draw));
    Record(CallKind::Draw, type, primitiveCount, stride);
    return kRenderOk;
}

int32_t RecordingRenderDevice::Present()
{
    Record(CallKind::Present);
    return m_PresentResult;
}

int32_t RecordingRenderDevice::CreateEventQuery(QueryHandle& query)
{
    Record(CallKind::CreateQuery);
    if (m_CreateQueryResult != kRenderOk)
        return m_CreateQueryResult;
    query = m_NextHandle++;
    m_QueryPolls[query] = m_QueryPendingPolls;
    return kRenderOk;
}

void RecordingRenderDevice::IssueQuery(QueryHandle query)
{
    Record(CallKind::IssueQuery, query);
}

int32_t RecordingRenderDevice::GetQueryData(QueryHandle query, bool flush)
{
    Record(CallKind::GetQueryData, query, flush ? 1 : 0);
    auto it = m_QueryPolls.find(query);
    if (it == m_QueryPolls.end())
        return kRenderInvalidCall;
    if (it->second > 0)
    {
        --it->second;
        return kRenderPending;
    }
    return kRenderOk;
}

void RecordingRenderDevice::ReleaseQuery(QueryHandle query)
{
    Record(CallKind::ReleaseQuery, query);
    m_QueryPolls.erase(query);
}

int32_t RecordingRenderDevice::CreateTexture(uint32_t width, uint32_t height, TextureFormat format,
                                             bool renderTarget, TextureHandle& texture)
{
    Record(CallKind::CreateTexture, width, height, static_cast<uint32_t>(format));
    if (!m_HasDevice)
        return kRenderInvalidCall;
    if (m_CreateTextureResult != kRenderOk)
        return m_CreateTextureResult;
    Texture t;
    t.width = width;
    t.height = height;
    t.format = format;
    t.renderTarget = renderTarget;
    t.bytes.assign(static_cast<size_t>(TextureRowPitch(format, width)) * TextureRowCount(format, height), 0);
    texture = m_NextHandle++;
    m_Textures[texture] = std::move(t);
    return kRenderOk;
}

void RecordingRenderDevice::ReleaseTexture(TextureHandle texture)
{
    Record(CallKind::ReleaseTexture, texture);
    m_Textures.erase(texture);
}

int32_t RecordingRenderDevice::LockTexture(TextureHandle texture, uint32_t flags, LockedRect& rect,
                                           uint32_t& levelWidth)
{
    Record(CallKind::Lock, texture, flags);
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || it->second.locked)
        return kRenderInvalidCall;
    if (m_LockResult != kRenderOk)
        return m_LockResult;
    it->second.locked = true;
    rect.pitch = static_cast<int32_t>(TextureRowPitch(it->second.format, it->second.width));
    rect.bits = it->second.bytes.data();
    levelWidth = it->second.width;
    return kRenderOk;
}

int32_t RecordingRenderDevice::UnlockTexture(TextureHandle texture)
{
    Record(CallKind::Unlock, texture);
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || !it->second.locked)
        return kRenderInvalidCall;
    it->second.locked = false;
    return m_UnlockResult;
}

int32_t RecordingRenderDevice::CreateProgram(const std::string&, const std::string&, ProgramHandle& program,
                                             std::string& log)
{
    log.clear();
    program = m_NextHandle++;
    return kRenderOk;
}

void RecordingRenderDevice::ReleaseProgram(ProgramHandle) {}

int32_t RecordingRenderDevice::SetProgramConstant(ProgramHandle, const char*, const float*, uint32_t)
{
    return kRenderOk;
}

bool RecordingRenderDevice::ReadTarget(TextureHandle target, std::vector<uint8_t>& bgra, uint32_t& width,
                                       uint32_t& height)
{
    if (target == 0)
    {
        width = m_BackWidth;
        height = m_BackHeight;
        bgra.assign(static_cast<size_t>(width) * height * 4, 0);
        return true;
    }
    auto it = m_Textures.find(target);
    if (it == m_Textures.end() || it->second.format != TextureFormat::A8R8G8B8)
        return false;
    width = it->second.width;
    height = it->second.height;
    bgra = it->second.bytes;
    return true;
}

} // namespace os
