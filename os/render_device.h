#pragma once
// The render device: what the engine's device wrapper asks of the graphics hardware. It has the
// shape of the fixed-function device the engine was written for (render states, texture stage and
// sampler states, pre-transformed 32-byte vertices drawn from memory, lockable textures, event
// queries), so the wrapper's state cache stays as written. Two implementations: OpenGL 3.3 core
// through SDL2 (os/gl_device.h) and a recording fake for unit tests (os/recording_render_device.h).
//
// Coordinates: vertices are target pixels with pixel centres at integers (the engine shifts by -0.5
// before pushing); row 0 of a texture and of a render target is the top row.
// Colours in vertices, textures and clears are 32-bit A8R8G8B8: blue, green, red, alpha in memory.

#include <cstdint>
#include <string>
#include <vector>

namespace os
{

// Result codes, 32-bit like the engine's device results. 0 is success.
inline constexpr int32_t kRenderOk = 0;
inline constexpr int32_t kRenderPending = 1; // a query that has not completed yet
inline constexpr int32_t kRenderFailed = static_cast<int32_t>(0x80004005);
inline constexpr int32_t kRenderOutOfMemory = static_cast<int32_t>(0x8007000E);
inline constexpr int32_t kRenderInvalidCall = static_cast<int32_t>(0x8876086C);
inline constexpr int32_t kRenderDeviceLost = static_cast<int32_t>(0x88760868);
inline constexpr int32_t kRenderDeviceNotReset = static_cast<int32_t>(0x88760869);
inline constexpr int32_t kRenderNotAvailable = static_cast<int32_t>(0x8876086A);

// One vertex of every draw: x, y in target pixels, z 0, rhw 1, diffuse A8R8G8B8, specular (unused),
// texture coordinates u, v.
struct RenderVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    uint32_t specular = 0;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(RenderVertex) == 32);

// The one vertex format: position with rhw, diffuse, specular, one texture coordinate pair.
inline constexpr uint32_t kVertexFormat = 0x1C4;

enum PrimitiveType : uint32_t
{
    kPrimitiveNone = 0x7FFFFFFF,
    kPointList = 1,
    kLineList = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
};

enum class RenderState : uint32_t
{
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    SeparateAlphaBlendEnable,
    SrcBlendAlpha,
    DestBlendAlpha,
    Lighting,
    SpecularEnable,
    ZWriteEnable,
    ZEnable,
    CullMode,
    Clipping,
    DitherEnable,
};

// Blend factors (values of SrcBlend, DestBlend, SrcBlendAlpha, DestBlendAlpha).
enum BlendFactor : uint32_t
{
    kBlendZero = 1,
    kBlendOne = 2,
    kBlendSrcAlpha = 5,
    kBlendInvSrcAlpha = 6,
};
inline constexpr uint32_t kCullNone = 1;

// Texture stage state types: the index i of the device wrapper's stage record, value 1 + i.
enum StageStateType : uint32_t
{
    kStageColorOp = 1,
    kStageColorArg1 = 2,
    kStageColorArg2 = 3,
    kStageAlphaOp = 4,
    kStageAlphaArg1 = 5,
    kStageAlphaArg2 = 6,
    kStageTexCoordIndex = 11,
};
// Stage operations and arguments.
inline constexpr uint32_t kOpDisable = 1;
inline constexpr uint32_t kOpSelectArg1 = 2;
inline constexpr uint32_t kOpModulate = 4;
inline constexpr uint32_t kArgDiffuse = 0;
inline constexpr uint32_t kArgTexture = 2;

enum SamplerStateType : uint32_t
{
    kSamplerAddressU = 1,
    kSamplerAddressV = 2,
    kSamplerMagFilter = 5,
    kSamplerMinFilter = 6,
    kSamplerMipFilter = 7,
};
inline constexpr uint32_t kAddressWrap = 1;
inline constexpr uint32_t kAddressClamp = 3;
inline constexpr uint32_t kFilterNone = 0;
inline constexpr uint32_t kFilterPoint = 1;
inline constexpr uint32_t kFilterLinear = 2;

// Texture formats the device creates. A8 samples as (0, 0, 0, a).
enum class TextureFormat : uint32_t
{
    A8R8G8B8,
    A4R4G4B4,
    R5G6B5,
    A1R5G5B5,
    DXT1,
    DXT3,
    DXT5,
    A8,
};

// Lock flags: the old contents are not needed / no system lock.
inline constexpr uint32_t kLockDiscard = 0x2000;
inline constexpr uint32_t kLockNoSysLock = 0x0800;

// Handles: 0 is none (for render targets: the back buffer; for programs: the device's own).
using TextureHandle = uint32_t;
using ProgramHandle = uint32_t;
using QueryHandle = uint32_t;

struct LockedRect
{
    int32_t pitch = 0; // bytes from one row (one block row for DXT) to the next
    void* bits = nullptr;
};

struct DeviceCaps
{
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
};

struct DisplayMode
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
};

class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // Makes the device for window (the SDL window of the window layer, or null for a hidden window
    // of the device's own) with a back buffer of width x height, or resets it to that size.
    virtual int32_t CreateOrReset(void* window, int width, int height, bool fullscreen) = 0;
    virtual bool HasDevice() const = 0;
    // Drops the device; its textures, programs and queries are gone with it.
    virtual void ReleaseDevice() = 0;
    virtual int32_t GetCaps(DeviceCaps& caps) = 0;
    // 0, or kRenderDeviceLost / kRenderDeviceNotReset.
    virtual int32_t TestCooperativeLevel() = 0;
    // In the adapter's order, one entry per size and refresh rate.
    virtual std::vector<DisplayMode> EnumerateDisplayModes() = 0;

    virtual void SetRenderState(RenderState state, uint32_t value) = 0;
    virtual void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual void SetTexture(uint32_t stage, TextureHandle texture) = 0;
    // A texture made as a render target, or 0 for the back buffer.
    virtual void SetRenderTarget(TextureHandle texture) = 0;
    // 0 selects the device's own program: stage 0 modulates texture and diffuse.
    virtual void SetProgram(ProgramHandle program) = 0;
    virtual void SetVertexFormat(uint32_t format) = 0;

    virtual int32_t BeginScene() = 0;
    virtual int32_t EndScene() = 0;
    // Fills the current target with an A8R8G8B8 colour.
    virtual int32_t Clear(uint32_t argb) = 0;
    virtual int32_t DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                    uint32_t stride) = 0;
    virtual int32_t Present() = 0;

    // A fence: created, issued after the frame's commands, then polled until done.
    virtual int32_t CreateEventQuery(QueryHandle& query) = 0;
    virtual void IssueQuery(QueryHandle query) = 0;
    // kRenderOk when the GPU has passed the query, kRenderPending while not.
    virtual int32_t GetQueryData(QueryHandle query, bool flush) = 0;
    // Flushes and blocks until the GPU has passed the query or timeoutMs has gone by: kRenderOk,
    // kRenderPending on time-out. This form polls GetQueryData; a backend with a blocking fence
    // wait replaces it so the caller's thread sleeps instead of spinning.
    virtual int32_t WaitForQuery(QueryHandle query, uint32_t timeoutMs);
    virtual void ReleaseQuery(QueryHandle query) = 0;

    virtual int32_t CreateTexture(uint32_t width, uint32_t height, TextureFormat format, bool renderTarget,
                                  TextureHandle& texture) = 0;
    virtual void ReleaseTexture(TextureHandle texture) = 0;
    // Level 0's memory in the texture's layout; without kLockDiscard it holds the current texels.
    virtual int32_t LockTexture(TextureHandle texture, uint32_t flags, LockedRect& rect,
                                uint32_t& levelWidth) = 0;
    // Sends what was written since the lock to the texture.
    virtual int32_t UnlockTexture(TextureHandle texture) = 0;

    // A program from GLSL 330 texts; an empty vertex text takes the device's own vertex stage.
    // Programs read ob_Texture0 and ob_Texture1 (stages 0 and 1) and the vertex stage's v_Color and
    // v_TexCoord. The compiler's messages go to log.
    virtual int32_t CreateProgram(const std::string& vertex, const std::string& fragment,
                                  ProgramHandle& program, std::string& log) = 0;
    virtual void ReleaseProgram(ProgramHandle program) = 0;
    // Sets count floats of a uniform (1 to 4 a vector, 9 a 3x3 matrix, else a float array).
    virtual int32_t SetProgramConstant(ProgramHandle program, const char* name, const float* values,
                                       uint32_t count) = 0;

    // What the target (0: the back buffer) holds, as B, G, R, A bytes, rows top first.
    virtual bool ReadTarget(TextureHandle target, std::vector<uint8_t>& bgra, uint32_t& width,
                            uint32_t& height) = 0;
};

// Bytes per texel row (uncompressed) or per block row (DXT) of a level width texels wide.
uint32_t TextureRowPitch(TextureFormat format, uint32_t width);
// Rows (or block rows) of a level height texels tall.
uint32_t TextureRowCount(TextureFormat format, uint32_t height);
bool IsCompressed(TextureFormat format);

} // namespace os
