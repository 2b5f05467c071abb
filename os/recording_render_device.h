#pragma once
// A render device that draws nothing and records every call, for unit tests of the device wrapper,
// surfaces and renderer. Textures are plain memory, so uploads and read-backs can be checked. Its
// answers can be set: creation and query failures, a lost or not-reset device, caps, display modes.

#include "os/render_device.h"

#include <map>
#include <string>
#include <vector>

namespace os
{

class RecordingRenderDevice : public IRenderDevice
{
public:
    enum class CallKind
    {
        RenderState,
        StageState,
        SamplerState,
        Texture,
        RenderTarget,
        Program,
        VertexFormat,
        BeginScene,
        EndScene,
        Clear,
        Draw,
        Present,
        CreateQuery,
        IssueQuery,
        GetQueryData,
        ReleaseQuery,
        CreateTexture,
        ReleaseTexture,
        Lock,
        Unlock,
    };
    struct Call
    {
        CallKind kind;
        uint32_t a = 0; // stage, state or handle
        uint32_t b = 0; // type or value
        uint32_t c = 0; // value
    };
    struct Draw
    {
        PrimitiveType type;
        uint32_t primitiveCount;
        std::vector<RenderVertex> vertices;
        TextureHandle texture0; // what stage 0 had when drawn
        TextureHandle target;
    };
    struct Texture
    {
        uint32_t width = 0;
        uint32_t height = 0;
        TextureFormat format = TextureFormat::A8R8G8B8;
        bool renderTarget = false;
        std::vector<uint8_t> bytes;
        bool locked = false;
    };

    // Answers set by tests.
    int32_t m_CreateResult = kRenderOk;
    int32_t m_CooperativeLevel = kRenderOk;
    int32_t m_BeginSceneResult = kRenderOk;
    int32_t m_PresentResult = kRenderOk;
    int32_t m_CreateQueryResult = kRenderOk;
    int32_t m_CreateTextureResult = kRenderOk;
    int32_t m_LockResult = kRenderOk;
    int32_t m_UnlockResult = kRenderOk;
    int m_QueryPendingPolls = 0; // GetQueryData answers pending this many times per query
    DeviceCaps m_Caps{4096, 4096};
    std::vector<DisplayMode> m_DisplayModes;

    // What happened.
    std::vector<Call> m_Calls;
    std::vector<Draw> m_Draws;
    std::map<TextureHandle, Texture> m_Textures;
    int m_Creations = 0;
    int m_Resets = 0;

    void ClearRecord()
    {
        m_Calls.clear();
        m_Draws.clear();
    }
    size_t Count(CallKind kind) const;
    // The calls of one kind, in order.
    std::vector<Call> CallsOf(CallKind kind) const;
    // The last value sent for a render state; -1 when never sent.
    int64_t LastRenderState(RenderState state) const;

    int32_t CreateOrReset(void* window, int width, int height, bool fullscreen) override;
    bool HasDevice() const override { return m_HasDevice; }
    void ReleaseDevice() override;
    int32_t GetCaps(DeviceCaps& caps) override;
    int32_t TestCooperativeLevel() override { return m_CooperativeLevel; }
    std::vector<DisplayMode> EnumerateDisplayModes() override { return m_DisplayModes; }

    void SetRenderState(RenderState state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) override;
    void SetTexture(uint32_t stage, TextureHandle texture) override;
    void SetRenderTarget(TextureHandle texture) override;
    void SetProgram(ProgramHandle program) override;
    void SetVertexFormat(uint32_t format) override;

    int32_t BeginScene() override;
    int32_t EndScene() override;
    int32_t Clear(uint32_t argb) override;
    int32_t DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    int32_t Present() override;

    int32_t CreateEventQuery(QueryHandle& query) override;
    void IssueQuery(QueryHandle query) override;
    int32_t GetQueryData(QueryHandle query, bool flush) override;
    void ReleaseQuery(QueryHandle query) override;

    int32_t CreateTexture(uint32_t width, uint32_t height, TextureFormat format, bool renderTarget,
                          TextureHandle& texture) override;
    void ReleaseTexture(TextureHandle texture) override;
    int32_t LockTexture(TextureHandle texture, uint32_t flags, LockedRect& rect,
                        uint32_t& levelWidth) override;
    int32_t UnlockTexture(TextureHandle texture) override;

    int32_t CreateProgram(const std::string& vertex, const std::string& fragment, ProgramHandle& program,
                          std::string& log) override;
    void ReleaseProgram(ProgramHandle program) override;
    int32_t SetProgramConstant(ProgramHandle program, const char* name, const float* values,
                               uint32_t count) override;

    bool ReadTarget(TextureHandle target, std::vector<uint8_t>& bgra, uint32_t& width,
                    uint32_t& height) override;

private:
    void Record(CallKind kind, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0)
    {
        m_Calls.push_back({kind, a, b, c});
    }

    bool m_HasDevice = false;
    uint32_t m_NextHandle = 1;
    std::map<QueryHandle, int> m_QueryPolls;
    TextureHandle m_Stage0 = 0;
    TextureHandle m_Target = 0;
    uint32_t m_BackWidth = 0;
    uint32_t m_BackHeight = 0;
};

} // namespace os
