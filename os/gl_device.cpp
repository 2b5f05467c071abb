/*
 * Draws batches of pre-positioned vertices with OpenGL 3.3 behind an interface shaped like
 * Direct3D 9. CreateOrReset must succeed first: it makes the context, loads the GL functions and
 * builds the shared buffer, samplers and default program. Most setters only record what is wanted;
 * DrawPrimitiveUP then has ApplyDrawState compare that with what GL last received, send the
 * differences, and append the vertices to a streaming buffer. Textures, programs and queries live
 * in maps keyed by handles, and ReleaseDevice destroys them with the context.
 */
#include "os/gl_device.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace os
{

namespace
{

// The GL entry points the device uses, loaded once a context exists.
#define OB_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLGETERRORPROC, GetError)                                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                                 \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                                 \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, CompressedTexImage2D)                                                   \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, CompressedTexSubImage2D)                                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLTEXPARAMETERIVPROC, TexParameteriv)                                                               \
    X(PFNGLGETTEXIMAGEPROC, GetTexImage)                                                                     \
    X(PFNGLGETCOMPRESSEDTEXIMAGEPROC, GetCompressedTexImage)                                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                                 \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange)                                                               \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer)                                                                     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                         \
    X(PFNGLUNIFORM1FVPROC, Uniform1fv)                                                                       \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv)                                                                       \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                                                       \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                                       \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                           \
    X(PFNGLGENSAMPLERSPROC, GenSamplers)                                                                     \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers)                                                               \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                                                                     \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)                                                         \
    X(PFNGLFENCESYNCPROC, FenceSync)                                                                         \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                               \
    X(PFNGLDELETESYNCPROC, DeleteSync)                                                                       \
    X(PFNGLFLUSHPROC, Flush)

// The list above is expanded twice, once into null pointers and once into the loads that fill
// them, so a new entry point needs one line in the list. The members drop the gl prefix, so calls
// read gl.Clear or gl.DrawArrays.
struct GlFunctions
{
#define OB_GL_MEMBER(type, name) type name = nullptr;
    OB_GL_FUNCTIONS(OB_GL_MEMBER)
#undef OB_GL_MEMBER

    bool Load()
    {
        // Each pointer is assigned before ok is tested, so one missing function does not keep the
        // rest from being loaded.
        bool ok = true;
#define OB_GL_LOAD(type, name)                                                                               \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                        \
    ok = ok && name != nullptr;
        OB_GL_FUNCTIONS(OB_GL_LOAD)
#undef OB_GL_LOAD
        return ok;
    }
};

// Turns pixel positions into clip space, ignoring the depth and w of the input. The half pixel
// moves Direct3D 9's whole-number pixel centres to GL's: on a target 800 wide, x = 0 becomes 0.5 *
// 0.0025 - 1 = -0.99875, the centre of the first column. With a height of 600, y = 0 gives
// -0.99833, which the factor -1 turns into the top row of the window. For a render target the
// factor 1 leaves it in the texture's first row.
const char* const kVertexStage = R"(#version 330 core
layout(location = 0) in vec4 ob_Position;
layout(location = 1) in vec4 ob_Color;
layout(location = 2) in vec2 ob_TexCoord;
// 2 / width, 2 / height, and -1 for the window (mirrored) or 1 for a render target.
uniform vec3 ob_Target;
out vec4 v_Color;
out vec2 v_TexCoord;
void main()
{
    gl_Position = vec4((ob_Position.x + 0.5) * ob_Target.x - 1.0,
                       ((ob_Position.y + 0.5) * ob_Target.y - 1.0) * ob_Target.z, 0.0, 1.0);
    v_Color = ob_Color;
    v_TexCoord = ob_TexCoord;
}
)";

// The vertex colour is multiplied by the texture, or used alone when ob_Textured is 0. Without
// that switch an empty stage would be sampled all the same and spoil plain coloured draws.
const char* const kFragmentStage = R"(#version 330 core
in vec4 v_Color;
in vec2 v_TexCoord;
uniform sampler2D ob_Texture0;
uniform int ob_Textured;
out vec4 ob_FragColor;
void main()
{
    vec4 c = v_Color;
    if (ob_Textured != 0)
        c *= texture(ob_Texture0, v_TexCoord);
    ob_FragColor = c;
}
)";

// How GL stores a texture and how the caller's bytes are to be read. The format and type are 0 for
// compressed layouts, whose upload and read-back calls take neither.
struct TextureLayout
{
    GLint internalFormat;
    GLenum format;
    GLenum type;
    bool compressed;
};

TextureLayout LayoutOf(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::A8R8G8B8:
        // The 32-bit value 0xAARRGGBB lies in little-endian memory as blue, green, red, alpha,
        // which is GL_BGRA read byte by byte.
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case TextureFormat::A4R4G4B4:
        // The REV types put the first component into the lowest bits. With GL_BGRA that is blue in
        // bits 0 to 3 and alpha in bits 12 to 15, so 0xF00F is opaque blue.
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false};
    case TextureFormat::R5G6B5:
        // Red takes the top five bits, so 0xF800 is pure red. The store has no alpha channel, and
        // sampling it gives alpha 1.
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case TextureFormat::A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false};
    case TextureFormat::DXT1:
        return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, true};
    case TextureFormat::DXT3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, true};
    case TextureFormat::DXT5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, true};
    case TextureFormat::A8:
        // The core profile has no alpha-only format, so the single channel is stored as red;
        // CreateTexture adds the swizzle that moves it to alpha.
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false};
    }
    // Reached only by a value outside the enumeration, which is treated as 32-bit colour.
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
}

// Maps a Direct3D blend factor to GL's. A factor that is not listed counts as one, so the term it
// belongs to is kept at full strength.
GLenum BlendOf(uint32_t factor)
{
    switch (factor)
    {
    case kBlendZero:
        return GL_ZERO;
    case kBlendOne:
        return GL_ONE;
    case kBlendSrcAlpha:
        return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 3: // source colour
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum ModeOf(PrimitiveType type)
{
    switch (type)
    {
    case kPointList:
        return GL_POINTS;
    case kLineList:
        return GL_LINES;
    case kLineStrip:
        return GL_LINE_STRIP;
    case kTriangleList:
        return GL_TRIANGLES;
    case kTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kTriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Lists use separate vertices for each primitive, while strips and fans share them. Ten primitives
// need 20 vertices as a line list, 11 as a line strip, 30 as a triangle list and 12 as a triangle
// strip or fan. Zero primitives still give 1 or 2 vertices for the strips and fans, too few for GL
// to draw anything.
uint32_t VertexCount(PrimitiveType type, uint32_t primitives)
{
    switch (type)
    {
    case kPointList:
        return primitives;
    case kLineList:
        return primitives * 2;
    case kLineStrip:
        return primitives + 1;
    case kTriangleList:
        return primitives * 3;
    default:
        return primitives + 2;
    }
}

// The vertex stream's store: room for five full batches of the device wrapper.
constexpr GLsizeiptr kStreamBytes = 30000 * sizeof(RenderVertex);

// Keeps two pictures of the state, what the caller asked for and what GL was last told, and
// reconciles them at a draw or clear. Code that changes a GL binding must put it back, update the
// cached value or set the matching dirty flag, or later draws will skip a call they need. The GL
// calls need the context to be current on the calling thread, as it is on the thread that ran
// CreateOrReset.
class GlRenderDevice : public IRenderDevice
{
public:
    GlRenderDevice() = default;
    // The video subsystem stays up: the window layer shares it, and quitting it would unload the
    // GL driver while the process still runs.
    ~GlRenderDevice() override { ReleaseDevice(); }

    int32_t CreateOrReset(void* window, int width, int height, bool fullscreen) override;
    bool HasDevice() const override { return m_Context != nullptr; }
    void ReleaseDevice() override;
    int32_t GetCaps(DeviceCaps& caps) override;
    // The device counts as lost only while there is no context; there is no state in between that
    // needs a reset.
    int32_t TestCooperativeLevel() override { return HasDevice() ? kRenderOk : kRenderDeviceLost; }
    std::vector<DisplayMode> EnumerateDisplayModes() override;

    void SetRenderState(RenderState state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) override;
    void SetSamplerState(uint32_t stage, uint32_t type, uint32_t value) override;
    void SetTexture(uint32_t stage, TextureHandle texture) override;
    void SetRenderTarget(TextureHandle texture) override;
    void SetProgram(ProgramHandle program) override;
    // Ignored because InitObjects sets up one vertex layout, RenderVertex, and DrawPrimitiveUP
    // refuses a different stride.
    void SetVertexFormat(uint32_t) override {}

    // GL has no scene bracket, so both calls merely report whether a device exists.
    int32_t BeginScene() override { return HasDevice() ? kRenderOk : kRenderInvalidCall; }
    int32_t EndScene() override { return HasDevice() ? kRenderOk : kRenderInvalidCall; }
    int32_t Clear(uint32_t argb) override;
    int32_t DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                            uint32_t stride) override;
    int32_t Present() override;

    int32_t CreateEventQuery(QueryHandle& query) override;
    void IssueQuery(QueryHandle query) override;
    int32_t GetQueryData(QueryHandle query, bool flush) override;
    int32_t WaitForQuery(QueryHandle query, uint32_t timeoutMs) override;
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
    struct Texture
    {
        GLuint id = 0;
        // Nonzero only for a texture created as a render target; ApplyTarget and ReadTarget use
        // this to tell whether it can be drawn to or read.
        GLuint framebuffer = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        TextureFormat format = TextureFormat::A8R8G8B8;
        // Holds the texel data between LockTexture and UnlockTexture and is empty otherwise. The
        // caller writes straight into it, so it must not be resized while locked is set.
        std::vector<uint8_t> staging;
        bool locked = false;
    };
    // GL keeps uniform values separately in each program, so the record of what was last sent has
    // to be kept per program too.
    struct Program
    {
        GLuint id = 0;
        GLint target = -1;
        GLint textured = -1;
        // m_TargetVersion starts at 1, so the 0 here makes the first draw with a new program send
        // the target uniform.
        uint64_t targetVersion = 0;
        // Neither 0 nor 1, so the first draw sends the flag whatever its value.
        int texturedValue = -1;
    };

    bool StartVideo();
    bool InitObjects();
    GLuint Compile(GLenum kind, const std::string& text, std::string& log);
    bool Link(const std::string& vertex, const std::string& fragment, Program& out, std::string& log);
    void ApplyTarget();
    void ApplyDrawState();
    Program* CurrentProgram();
    void BindForUpdate(GLuint id);
    void DeleteTextureObject(Texture& texture);
    void DeleteUnboundRetired();

    GlFunctions gl;
    bool m_VideoStarted = false;
    SDL_Window* m_Window = nullptr;
    // True for a window made by CreateOrReset itself. Only such a window is resized and destroyed
    // here; one handed in stays the caller's.
    bool m_OwnWindow = false;
    SDL_GLContext m_Context = nullptr;
    // The size used for the viewport and for reading back when no render target is set.
    uint32_t m_BackWidth = 0;
    uint32_t m_BackHeight = 0;

    GLuint m_VertexArray = 0;
    GLuint m_VertexBuffer = 0;
    // The vertex buffer is a stream: each draw's vertices go after the previous draw's, and a fresh
    // store is taken only when the current one is full (see DrawPrimitiveUP).
    GLsizeiptr m_StreamCapacity = 0;
    // Byte position of the next draw's vertices. It grows by whole vertices, so dividing it by the
    // stride gives the first vertex exactly.
    GLsizeiptr m_StreamOffset = 0;
    GLuint m_Samplers[2] = {0, 0};
    // What each sampler object holds: wrap S, wrap T, magnification, minification filter.
    GLint m_SamplerValues[2][4] = {};
    // Draws use this one when no program is set or the set handle is no longer known.
    Program m_OwnProgram;

    std::map<TextureHandle, Texture> m_Textures;
    // Released while a stage held them: deleted once no stage does (see ReleaseTexture).
    std::map<TextureHandle, Texture> m_Retired;
    std::map<ProgramHandle, Program> m_Programs;
    std::map<QueryHandle, GLsync> m_Queries;
    // Shared by textures, programs and queries. It starts at 1 because 0 means none, and
    // ReleaseDevice does not set it back, so a handle kept from a released device does not match
    // the first objects of the next one.
    uint32_t m_NextHandle = 1;

    // Requested state, and what GL has.
    uint32_t m_RenderStates[13] = {};
    bool m_BlendDirty = true;
    // The stage 0 colour operation matters only as on or off: kOpDisable turns texturing off in
    // ApplyDrawState.
    uint32_t m_Stage0ColorOp = kOpModulate;
    TextureHandle m_StageTextures[2] = {0, 0};
    // GL texture names, not handles as in m_StageTextures. They let a draw skip binding a texture
    // that is already on its unit.
    GLuint m_BoundTextures[2] = {0, 0};
    TextureHandle m_Target = 0;
    bool m_TargetDirty = true;
    // Goes up each time the target uniform is worked out again. A program whose own number differs
    // has old values and gets the new ones at its next draw.
    uint64_t m_TargetVersion = 1;
    float m_TargetUniform[3] = {0, 0, -1};
    ProgramHandle m_Program = 0;
    GLuint m_UsedProgram = 0;
};

bool GlRenderDevice::StartVideo()
{
    if (!m_VideoStarted)
    {
        m_VideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // One more hold on the GL library, never given back: destroying the last GL window would
        // unload the driver otherwise, and a new device would load it all again.
        static const bool loaded = m_VideoStarted && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)loaded;
    }
    // A failed start leaves the flag false, so the next call tries again.
    return m_VideoStarted;
}

// The first call builds the window, context and GL objects. With a context in place a call only
// adjusts window and sizes, so textures, programs and handles survive a reset.
int32_t GlRenderDevice::CreateOrReset(void* window, int width, int height, bool fullscreen)
{
    if (!StartVideo())
        return kRenderNotAvailable;
    if (m_Context == nullptr)
    {
        // SDL reads these attributes when the window and context are created, so they are set
        // before both. Version 3.3 core matches the #version line of the built-in shaders. No
        // depth or stencil buffer is asked for, since the drawing here uses colour alone.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        if (window != nullptr)
        {
            // SDL can only make a context for a window that was created with the OpenGL flag, so
            // the caller's window must have it.
            m_Window = static_cast<SDL_Window*>(window);
            m_OwnWindow = false;
        }
        else
        {
            // Without a window from the caller a hidden one carries the context, at least one
            // pixel in each direction.
            m_Window =
                SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, std::max(width, 1),
                                 std::max(height, 1), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            m_OwnWindow = true;
            if (m_Window == nullptr)
                return kRenderNotAvailable;
        }
        m_Context = SDL_GL_CreateContext(m_Window);
        // The order matters: the functions are looked up with the new context current, and
        // InitObjects calls them. ReleaseDevice undoes whatever part was reached, including the
        // window made here.
        if (m_Context == nullptr || !gl.Load() || !InitObjects())
        {
            ReleaseDevice();
            return kRenderNotAvailable;
        }
        // Presenting does not wait for the display's refresh.
        SDL_GL_SetSwapInterval(0);
    }
    else
    {
        // GL calls act on the thread's current context, and other code may have switched it since
        // the last call.
        SDL_GL_MakeCurrent(m_Window, m_Context);
        if (m_OwnWindow && width > 0 && height > 0)
            SDL_SetWindowSize(m_Window, width, height);
    }
    if (!m_OwnWindow)
        SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
    // The drawable size is in pixels, which can be more than the window size on high-density
    // displays.
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(m_Window, &drawableWidth, &drawableHeight);
    // Windowed with no size given, the back buffer is the client area.
    m_BackWidth = static_cast<uint32_t>(width > 0 ? width : std::max(drawableWidth, 1));
    // The given size wins over the drawable one: with height 600 the result is 600 whatever the
    // window has, with height 0 a drawable of 720 gives 720.
    m_BackHeight = static_cast<uint32_t>(height > 0 ? height : std::max(drawableHeight, 1));
    // The viewport and the target uniform are derived from the size just stored, so they must be
    // worked out again.
    m_TargetDirty = true;
    return kRenderOk;
}

bool GlRenderDevice::InitObjects()
{
    // With alignment 1 GL takes rows as following each other without padding. Its default of 4
    // would step 8 bytes for a row of three 16-bit texels, which holds only 6.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.GenVertexArrays(1, &m_VertexArray);
    // The core profile draws nothing without a vertex array. This one and the vertex buffer stay
    // bound for as long as the context lives, so the draw code does not bind them again.
    gl.BindVertexArray(m_VertexArray);
    gl.GenBuffers(1, &m_VertexBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    m_StreamCapacity = kStreamBytes;
    m_StreamOffset = 0;
    // The null pointer only reserves the store; its contents are written by the draws.
    gl.BufferData(GL_ARRAY_BUFFER, m_StreamCapacity, nullptr, GL_STREAM_DRAW);
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), reinterpret_cast<void*>(0));
    // GL_BGRA as the size makes GL read the 0xAARRGGBB colour's bytes as blue, green, red, alpha
    // and hand the shader red first. GL_TRUE scales 0 to 255 into 0 to 1, which GL requires with
    // this size.
    gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RenderVertex),
                           reinterpret_cast<void*>(offsetof(RenderVertex, diffuse)));
    gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RenderVertex),
                           reinterpret_cast<void*>(offsetof(RenderVertex, u)));
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(1);
    gl.EnableVertexAttribArray(2);
    gl.GenSamplers(2, m_Samplers);
    // A sampler object bound to a unit overrides the texture's own wrap and filter settings, which
    // gives Direct3D's rule that sampling belongs to the stage. The values are recorded as they
    // are set, because SetSamplerState skips a call when its record already matches.
    for (int stage = 0; stage < 2; ++stage)
    {
        static constexpr GLenum kNames[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                                             GL_TEXTURE_MIN_FILTER};
        static constexpr GLint kValues[4] = {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR};
        for (int i = 0; i < 4; ++i)
        {
            gl.SamplerParameteri(m_Samplers[stage], kNames[i], kValues[i]);
            m_SamplerValues[stage][i] = kValues[i];
        }
        gl.BindSampler(stage, m_Samplers[stage]);
    }
    std::string log;
    if (!Link(kVertexStage, kFragmentStage, m_OwnProgram, log))
    {
        SDL_Log("render device: %s", log.c_str());
        return false;
    }
    m_BlendDirty = true;
    // A new context has nothing bound. An old name left here could equal a new texture's name, and
    // the first bind would be skipped.
    m_BoundTextures[0] = m_BoundTextures[1] = 0;
    m_UsedProgram = 0;
    // GL keeps an error until it is asked for, so this one test covers the calls above.
    return gl.GetError() == GL_NO_ERROR;
}

// Destroys the GL objects, then the context, then the window if it was made here. It also serves
// as clean-up for a half-finished CreateOrReset and may be called with nothing created. Render
// states are kept and apply to the next device.
void GlRenderDevice::ReleaseDevice()
{
    if (m_Context != nullptr)
    {
        // Names are deleted in whichever context is current, so ours must be current first.
        SDL_GL_MakeCurrent(m_Window, m_Context);
        if (gl.DeleteTextures != nullptr)
        {
            for (auto& [handle, texture] : m_Textures)
            {
                if (texture.framebuffer != 0)
                    gl.DeleteFramebuffers(1, &texture.framebuffer);
                gl.DeleteTextures(1, &texture.id);
            }
            // No framebuffers to delete here, since ReleaseTexture removes a texture's framebuffer
            // before retiring it.
            for (auto& [handle, texture] : m_Retired)
                gl.DeleteTextures(1, &texture.id);
            for (auto& [handle, program] : m_Programs)
                gl.DeleteProgram(program.id);
            for (auto& [handle, sync] : m_Queries)
                if (sync != nullptr)
                    gl.DeleteSync(sync);
            if (m_OwnProgram.id != 0)
                gl.DeleteProgram(m_OwnProgram.id);
            gl.DeleteSamplers(2, m_Samplers);
            gl.DeleteBuffers(1, &m_VertexBuffer);
            m_StreamCapacity = m_StreamOffset = 0;
            gl.DeleteVertexArrays(1, &m_VertexArray);
        }
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
    }
    // The handles the caller still holds are now unknown, so calls that look them up return an
    // error or do nothing.
    m_Textures.clear();
    m_Retired.clear();
    m_Programs.clear();
    m_Queries.clear();
    m_OwnProgram = Program{};
    m_StageTextures[0] = m_StageTextures[1] = 0;
    // The stages, target and program go back to none, as their handles no longer lead to anything.
    m_Target = 0;
    m_Program = 0;
    // The context was deleted above, before the window it drew to.
    if (m_Window != nullptr && m_OwnWindow)
        SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    m_OwnWindow = false;
}

int32_t GlRenderDevice::GetCaps(DeviceCaps& caps)
{
    if (!HasDevice())
        return kRenderInvalidCall;
    GLint size = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // Textures may be as large in one direction as in the other, so one GL limit fills both
    // fields. The max keeps a negative answer from turning into a huge unsigned number.
    caps.maxTextureWidth = caps.maxTextureHeight = static_cast<uint32_t>(std::max(size, 0));
    return kRenderOk;
}

// Needs only the video subsystem, not a device, so modes can be listed before CreateOrReset. The
// first display is the one asked.
std::vector<DisplayMode> GlRenderDevice::EnumerateDisplayModes()
{
    std::vector<DisplayMode> modes;
    if (!StartVideo())
        return modes;
    // A negative count signals an error; the loop then does not run and the list stays empty.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i)
    {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0)
            modes.push_back({static_cast<uint32_t>(mode.w), static_cast<uint32_t>(mode.h),
                             static_cast<uint32_t>(mode.refresh_rate)});
    }
    return modes;
}

void GlRenderDevice::SetRenderState(RenderState state, uint32_t value)
{
    const auto index = static_cast<size_t>(state);
    // States beyond the table are ignored rather than written past its end.
    if (index >= std::size(m_RenderStates))
        return;
    if (m_RenderStates[index] != value)
    {
        m_RenderStates[index] = value;
        // Set for a change to any state in the table, also one that has nothing to do with
        // blending; the cost is only that the blend calls are sent once more.
        m_BlendDirty = true;
    }
}

void GlRenderDevice::SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value)
{
    // The shader knows just one switch, texture on or off for stage 0, so the other stage states
    // have no effect.
    if (stage == 0 && type == kStageColorOp)
        m_Stage0ColorOp = value;
}

void GlRenderDevice::SetSamplerState(uint32_t stage, uint32_t type, uint32_t value)
{
    // Sampler objects exist for stages 0 and 1 and only with a device. Unlike a render state, a
    // value set before the device exists is dropped, not remembered.
    if (stage > 1 || !HasDevice())
        return;
    int slot = 0;
    GLenum name = 0;
    GLint glValue = 0;
    switch (type)
    {
    case kSamplerAddressU:
    case kSamplerAddressV:
        slot = type == kSamplerAddressU ? 0 : 1;
        name = type == kSamplerAddressU ? GL_TEXTURE_WRAP_S : GL_TEXTURE_WRAP_T;
        // Only wrapping is told apart; the other address modes all clamp to the edge.
        glValue = value == kAddressWrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        break;
    case kSamplerMagFilter:
    case kSamplerMinFilter:
        slot = type == kSamplerMagFilter ? 2 : 3;
        name = type == kSamplerMagFilter ? GL_TEXTURE_MAG_FILTER : GL_TEXTURE_MIN_FILTER;
        // Filters other than point count as linear.
        glValue = value == kFilterPoint ? GL_NEAREST : GL_LINEAR;
        break;
    default: // textures have one level: no mipmap filter
        return;
    }
    // The wrapper sends every sampler state at each scene start; GL hears only what changes, since
    // a sampler change makes the driver check its draw state again at the next draw.
    if (m_SamplerValues[stage][slot] == glValue)
        return;
    gl.SamplerParameteri(m_Samplers[stage], name, glValue);
    m_SamplerValues[stage][slot] = glValue;
}

// Records the handle without binding anything; the next draw does that. The new handle is stored
// before the sweep so that a retired texture this stage has just let go can be deleted in the same
// call.
void GlRenderDevice::SetTexture(uint32_t stage, TextureHandle texture)
{
    if (stage < 2)
        m_StageTextures[stage] = texture;
    if (!m_Retired.empty())
        DeleteUnboundRetired();
}

void GlRenderDevice::SetRenderTarget(TextureHandle texture)
{
    // Setting the same target again costs nothing, so no new viewport and uniform are sent.
    if (texture != m_Target)
    {
        m_Target = texture;
        m_TargetDirty = true;
    }
}

void GlRenderDevice::SetProgram(ProgramHandle program)
{
    // The handle is not checked here. CurrentProgram looks it up at each draw and falls back to
    // the built-in program if it is gone.
    m_Program = program;
}

// Binds the wanted framebuffer and derives viewport and shader values from its size. Draws and
// clears both call it, so a change of target takes effect at whichever comes first.
void GlRenderDevice::ApplyTarget()
{
    if (!m_TargetDirty)
        return;
    m_TargetDirty = false;
    uint32_t width = m_BackWidth;
    uint32_t height = m_BackHeight;
    GLuint framebuffer = 0;
    float mirror = -1.0f;
    // A target that was released, or is not a render target, leads back to the window and its
    // size.
    auto it = m_Textures.find(m_Target);
    if (m_Target != 0 && it != m_Textures.end() && it->second.framebuffer != 0)
    {
        framebuffer = it->second.framebuffer;
        width = it->second.width;
        height = it->second.height;
        mirror = 1.0f;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // Clip space spans 2 units, so each pixel is 2 / width wide: 800 pixels give 0.0025. The lower
    // bound of 1 avoids a division by zero.
    m_TargetUniform[0] = 2.0f / static_cast<float>(std::max(width, 1u));
    m_TargetUniform[1] = 2.0f / static_cast<float>(std::max(height, 1u));
    m_TargetUniform[2] = mirror;
    // Invalidates the target uniform of each program at once; each gets it again when it is next
    // used.
    ++m_TargetVersion;
}

GlRenderDevice::Program* GlRenderDevice::CurrentProgram()
{
    if (m_Program != 0)
    {
        auto it = m_Programs.find(m_Program);
        if (it != m_Programs.end())
            return &it->second;
    }
    // A handle that is no longer in the map ends here too, so releasing the current program leaves
    // drawing possible.
    return &m_OwnProgram;
}

// Brings GL in line with the requested state just before a draw. The target comes first because it
// may raise m_TargetVersion, and the program comes before the uniforms because glUniform writes to
// the program in use.
void GlRenderDevice::ApplyDrawState()
{
    ApplyTarget();
    Program* program = CurrentProgram();
    if (m_UsedProgram != program->id)
    {
        gl.UseProgram(program->id);
        m_UsedProgram = program->id;
    }
    if (program->targetVersion != m_TargetVersion)
    {
        // A custom vertex shader without ob_Target has location -1, which GL ignores without an
        // error.
        gl.Uniform3f(program->target, m_TargetUniform[0], m_TargetUniform[1], m_TargetUniform[2]);
        program->targetVersion = m_TargetVersion;
    }
    for (int stage = 0; stage < 2; ++stage)
    {
        // Stays 0 for an empty stage or an unknown handle, which unbinds the unit. A retired
        // texture is still found, so draws the caller batched before releasing it come out right.
        GLuint id = 0;
        if (m_StageTextures[stage] != 0)
        {
            auto it = m_Textures.find(m_StageTextures[stage]);
            if (it != m_Textures.end())
                id = it->second.id;
            else if (auto retired = m_Retired.find(m_StageTextures[stage]); retired != m_Retired.end())
                id = retired->second.id;
        }
        if (m_BoundTextures[stage] != id)
        {
            // glBindTexture acts on the active unit, and BindForUpdate may have left unit 2
            // active, so the unit is selected each time.
            gl.ActiveTexture(GL_TEXTURE0 + stage);
            gl.BindTexture(GL_TEXTURE_2D, id);
            m_BoundTextures[stage] = id;
        }
    }
    // Tests the texture really bound, so a stage 0 handle that leads nowhere draws with the plain
    // vertex colour instead of sampling an empty unit.
    const int textured = (m_BoundTextures[0] != 0 && m_Stage0ColorOp != kOpDisable) ? 1 : 0;
    // A custom program that does not use ob_Textured has location -1 and is left alone.
    if (program->textured >= 0 && program->texturedValue != textured)
    {
        gl.Uniform1i(program->textured, textured);
        program->texturedValue = textured;
    }
    if (m_BlendDirty)
    {
        m_BlendDirty = false;
        const auto state = [this](RenderState s) { return m_RenderStates[static_cast<size_t>(s)]; };
        if (state(RenderState::AlphaBlendEnable) != 0)
            gl.Enable(GL_BLEND);
        else
            gl.Disable(GL_BLEND);
        const GLenum source = BlendOf(state(RenderState::SrcBlend));
        const GLenum destination = BlendOf(state(RenderState::DestBlend));
        // Without the separate setting alpha is blended with the same factors as colour; the
        // stored alpha factors are then ignored.
        const bool separate = state(RenderState::SeparateAlphaBlendEnable) != 0;
        gl.BlendFuncSeparate(source, destination,
                             separate ? BlendOf(state(RenderState::SrcBlendAlpha)) : source,
                             separate ? BlendOf(state(RenderState::DestBlendAlpha)) : destination);
    }
}

int32_t GlRenderDevice::Clear(uint32_t argb)
{
    if (!HasDevice())
        return kRenderInvalidCall;
    // Clearing needs just the framebuffer, not the program, textures or blending, so the full draw
    // state is not applied.
    ApplyTarget();
    // The colour comes as 0xAARRGGBB: 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128 /
    // 255, about 0.5.
    gl.ClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f,
                  static_cast<float>((argb >> 8) & 0xFF) / 255.0f, static_cast<float>(argb & 0xFF) / 255.0f,
                  static_cast<float>(argb >> 24) / 255.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    return kRenderOk;
}

int32_t GlRenderDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                                        uint32_t stride)
{
    // The attribute pointers were set up for RenderVertex, so a different stride would make GL
    // read the wrong bytes.
    if (!HasDevice() || stride != sizeof(RenderVertex) || vertices == nullptr)
        return kRenderInvalidCall;
    const uint32_t count = VertexCount(type, primitiveCount);
    if (count == 0)
        return kRenderOk;
    // Done before the vertices are written; it does not touch the array buffer binding the calls
    // below rely on.
    ApplyDrawState();
    // Widened before the multiplication, so a large batch does not overflow 32 bits.
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(count) * stride;
    // The draw's vertices go after those of the draws before it in the same store, written without
    // waiting: no queued draw reads that range. Only a full store is replaced by a fresh one (the
    // queued draws keep the old one), so a frame of a few draws costs one store, not one a draw.
    if (m_StreamOffset + bytes > m_StreamCapacity)
    {
        // A draw larger than the usual store gets one of exactly its own size, which it fills, so
        // the draw after it takes a fresh store again.
        m_StreamCapacity = std::max<GLsizeiptr>(kStreamBytes, bytes);
        gl.BufferData(GL_ARRAY_BUFFER, m_StreamCapacity, nullptr, GL_STREAM_DRAW);
        m_StreamOffset = 0;
    }
    // Only the range for this draw is mapped, and its old contents are given up. The
    // unsynchronized flag is allowed because the offset only moves forward within one store, so no
    // earlier draw uses these bytes.
    void* target =
        gl.MapBufferRange(GL_ARRAY_BUFFER, m_StreamOffset, bytes,
                          GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target != nullptr)
    {
        std::memcpy(target, vertices, static_cast<size_t>(bytes));
        // GL returns false when the buffer's contents were lost while mapped. The draw must not
        // use them then, so control drops to the copy below.
        if (gl.UnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE)
        {
            // The first vertex is the offset in vertices: after one draw of 6 the next starts at
            // vertex 6. This way the attribute pointers can stay at the start of the buffer.
            gl.DrawArrays(ModeOf(type), static_cast<GLint>(m_StreamOffset / stride),
                          static_cast<GLsizei>(count));
            // Moved only after success; a failed attempt leaves it for the fallback, which sets
            // its own values.
            m_StreamOffset += bytes;
            return kRenderOk;
        }
    }
    // The range could not be written in place: a store of the draw's own, and a fresh one next time.
    gl.BufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
    gl.DrawArrays(ModeOf(type), 0, static_cast<GLsizei>(count));
    // Offset equal to capacity marks the store as full, so the next draw, whatever its size, takes
    // a fresh one and does not overwrite vertices that may still be queued.
    m_StreamCapacity = bytes;
    m_StreamOffset = bytes;
    return kRenderOk;
}

int32_t GlRenderDevice::Present()
{
    if (!HasDevice())
        return kRenderInvalidCall;
    SDL_GL_SwapWindow(m_Window);
    return kRenderOk;
}

// Hands out a handle with no fence behind it yet. Until IssueQuery places one, GetQueryData and
// WaitForQuery answer kRenderInvalidCall.
int32_t GlRenderDevice::CreateEventQuery(QueryHandle& query)
{
    if (!HasDevice())
        return kRenderNotAvailable;
    query = m_NextHandle++;
    m_Queries[query] = nullptr;
    return kRenderOk;
}

void GlRenderDevice::IssueQuery(QueryHandle query)
{
    auto it = m_Queries.find(query);
    if (it == m_Queries.end())
        return;
    // A query issued again gives up its earlier fence, so only the latest point in the command
    // stream can be asked about.
    if (it->second != nullptr)
        gl.DeleteSync(it->second);
    // The fence is signalled once the GPU has finished the commands given before it.
    it->second = gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

int32_t GlRenderDevice::GetQueryData(QueryHandle query, bool flush)
{
    auto it = m_Queries.find(query);
    if (it == m_Queries.end() || it->second == nullptr)
        return kRenderInvalidCall;
    // A timeout of 0 makes this a poll that returns at once. Without a flush the fence may still
    // sit unsent on the CPU side, so a caller that polls in a loop should ask for one at some
    // point.
    const GLenum status = gl.ClientWaitSync(it->second, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0);
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED)
        return kRenderOk;
    if (status == GL_TIMEOUT_EXPIRED)
        return kRenderPending;
    return kRenderFailed;
}

int32_t GlRenderDevice::WaitForQuery(QueryHandle query, uint32_t timeoutMs)
{
    auto it = m_Queries.find(query);
    if (it == m_Queries.end() || it->second == nullptr)
        return kRenderInvalidCall;
    // GL takes nanoseconds: 16 ms become 16000000. The cast comes first because in 32 bits the
    // product would overflow from 4295 ms on. The flush makes sure the fence reaches the GPU,
    // since otherwise the wait could only run out.
    const GLenum status = gl.ClientWaitSync(it->second, GL_SYNC_FLUSH_COMMANDS_BIT,
                                            static_cast<GLuint64>(timeoutMs) * 1000000u);
    if (status == GL_ALREADY_SIGNALED || status == GL_CONDITION_SATISFIED)
        return kRenderOk;
    if (status == GL_TIMEOUT_EXPIRED)
        return kRenderPending;
    return kRenderFailed;
}

void GlRenderDevice::ReleaseQuery(QueryHandle query)
{
    auto it = m_Queries.find(query);
    if (it == m_Queries.end())
        return;
    // A query that was never issued has no fence to delete.
    if (it->second != nullptr)
        gl.DeleteSync(it->second);
    m_Queries.erase(it);
}

void GlRenderDevice::BindForUpdate(GLuint id)
{
    // Unit 2 is never a drawing stage, so the stage bindings stay as the draw cache knows them.
    gl.ActiveTexture(GL_TEXTURE2);
    gl.BindTexture(GL_TEXTURE_2D, id);
}

// Makes a texture with a single level and, for a render target, a framebuffer around it. The
// handle is given out only after every step worked; a failure deletes what was made and leaves the
// output untouched.
int32_t GlRenderDevice::CreateTexture(uint32_t width, uint32_t height, TextureFormat format,
                                      bool renderTarget, TextureHandle& texture)
{
    if (!HasDevice())
        return kRenderInvalidCall;
    if (width == 0 || height == 0)
        return kRenderInvalidCall;
    const TextureLayout layout = LayoutOf(format);
    Texture t;
    t.width = width;
    t.height = height;
    t.format = format;
    // GL errors stay until read, so older ones are drained here and the test further down speaks
    // only of this texture.
    while (gl.GetError() != GL_NO_ERROR)
    {
    }
    gl.GenTextures(1, &t.id);
    BindForUpdate(t.id);
    // Base and maximum level 0 tell GL that there are no further mipmap levels to expect.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (format == TextureFormat::A8)
    {
        // The shader reads four channels from every texture. For A8 it gets zero colour and the
        // stored red value as alpha, the way Direct3D 9 samples this format.
        const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
        gl.TexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    if (layout.compressed)
    {
        // The compressed upload needs a byte count that fits the block layout, so a zeroed image
        // of the full size is passed: an 8 x 8 DXT1 texture has 4 blocks of 8 bytes, 32 in all.
        const std::vector<uint8_t> zeros(static_cast<size_t>(TextureRowPitch(format, width)) *
                                         TextureRowCount(format, height));
        gl.CompressedTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLenum>(layout.internalFormat),
                                static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                                static_cast<GLsizei>(zeros.size()), zeros.data());
    }
    else
        gl.TexImage2D(GL_TEXTURE_2D, 0, layout.internalFormat, static_cast<GLsizei>(width),
                      static_cast<GLsizei>(height), 0, layout.format, layout.type, nullptr);
    // Catches sizes or formats the driver refuses as well as lack of memory, which the caller gets
    // told apart.
    const GLenum error = gl.GetError();
    if (error != GL_NO_ERROR)
    {
        gl.DeleteTextures(1, &t.id);
        return error == GL_OUT_OF_MEMORY ? kRenderOutOfMemory : kRenderInvalidCall;
    }
    if (renderTarget)
    {
        gl.GenFramebuffers(1, &t.framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
        const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        // The framebuffer bound above replaced the one for drawing. The flag is set before the
        // status is tested, so both the success and the failure path get the drawing target bound
        // again.
        m_TargetDirty = true;
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.DeleteFramebuffers(1, &t.framebuffer);
            gl.DeleteTextures(1, &t.id);
            return kRenderInvalidCall;
        }
    }
    texture = m_NextHandle++;
    m_Textures[texture] = std::move(t);
    return kRenderOk;
}

void GlRenderDevice::ReleaseTexture(TextureHandle texture)
{
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end())
        return;
    // The framebuffer goes at once even if the texture itself lives on in m_Retired. If it was the
    // current target, the next draw or clear finds no framebuffer for the handle and goes to the
    // window.
    if (it->second.framebuffer != 0)
    {
        gl.DeleteFramebuffers(1, &it->second.framebuffer);
        it->second.framebuffer = 0;
        if (m_Target == texture)
            m_TargetDirty = true;
    }
    // A stage that holds it may still have draws waiting in the caller's batch, which is flushed
    // before the stage changes: the texture lives until then, as Direct3D kept a texture alive until
    // the draws using it were done. The handle itself is gone at once.
    if (m_StageTextures[0] == texture || m_StageTextures[1] == texture)
        m_Retired[texture] = std::move(it->second);
    else
        DeleteTextureObject(it->second);
    // Erased in both cases, so locking, unlocking or releasing this handle again finds nothing,
    // even while the texture waits in m_Retired.
    m_Textures.erase(it);
}

void GlRenderDevice::DeleteTextureObject(Texture& texture)
{
    // GL may give the freed name to the next texture. A stale entry would then look like a match,
    // and the new texture would never be bound.
    for (GLuint& bound : m_BoundTextures)
        if (bound == texture.id)
            bound = 0; // deleting a bound texture unbinds it
    gl.DeleteTextures(1, &texture.id);
    texture.id = 0;
}

void GlRenderDevice::DeleteUnboundRetired()
{
    for (auto it = m_Retired.begin(); it != m_Retired.end();)
    {
        // Compared by handle, not by GL name, because a stage may hold a texture that no draw has
        // bound yet.
        if (it->first == m_StageTextures[0] || it->first == m_StageTextures[1])
        {
            ++it;
            continue;
        }
        DeleteTextureObject(it->second);
        // Erasing invalidates the iterator, so the loop goes on from the one returned.
        it = m_Retired.erase(it);
    }
}

// Gives the caller a block of ordinary memory to edit; the GPU's copy changes only in
// UnlockTexture. A texture can be locked once at a time, and a second lock is refused because it
// would refill the block in use.
int32_t GlRenderDevice::LockTexture(TextureHandle texture, uint32_t flags, LockedRect& rect,
                                    uint32_t& levelWidth)
{
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || it->second.locked)
        return kRenderInvalidCall;
    Texture& t = it->second;
    const uint32_t pitch = TextureRowPitch(t.format, t.width);
    // Filled with zeros, so after a discarding lock the texels the caller leaves unwritten are
    // uploaded as zero.
    t.staging.assign(static_cast<size_t>(pitch) * TextureRowCount(t.format, t.height), 0);
    // Without the discard flag the present texels are read back first, which makes the CPU wait
    // for the GPU to finish with the texture.
    if ((flags & kLockDiscard) == 0)
    {
        const TextureLayout layout = LayoutOf(t.format);
        BindForUpdate(t.id);
        if (layout.compressed)
            gl.GetCompressedTexImage(GL_TEXTURE_2D, 0, t.staging.data());
        else
            gl.GetTexImage(GL_TEXTURE_2D, 0, layout.format, layout.type, t.staging.data());
    }
    t.locked = true;
    rect.pitch = static_cast<int32_t>(pitch);
    // Points into the staging memory, so it is valid only until UnlockTexture frees that.
    rect.bits = t.staging.data();
    levelWidth = t.width;
    return kRenderOk;
}

int32_t GlRenderDevice::UnlockTexture(TextureHandle texture)
{
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || !it->second.locked)
        return kRenderInvalidCall;
    Texture& t = it->second;
    const TextureLayout layout = LayoutOf(t.format);
    // Uses the spare unit, so an upload between two draws does not disturb what the stages have
    // bound.
    BindForUpdate(t.id);
    // The whole texture is uploaded, however little of it the caller changed.
    if (layout.compressed)
        gl.CompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(t.width),
                                   static_cast<GLsizei>(t.height), static_cast<GLenum>(layout.internalFormat),
                                   static_cast<GLsizei>(t.staging.size()), t.staging.data());
    else
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(t.width),
                         static_cast<GLsizei>(t.height), layout.format, layout.type, t.staging.data());
    t.locked = false;
    // Swapping with an empty vector gives the memory back, where clear() would keep it allocated
    // for each texture ever locked.
    std::vector<uint8_t>().swap(t.staging);
    return gl.GetError() == GL_NO_ERROR ? kRenderOk : kRenderInvalidCall;
}

// Returns 0 on failure, which GL never uses as a shader name. The compiler's message is appended
// to the log, not put in its place.
GLuint GlRenderDevice::Compile(GLenum kind, const std::string& text, std::string& log)
{
    const GLuint shader = gl.CreateShader(kind);
    const char* source = text.c_str();
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0)
    {
        char buffer[2048] = {};
        // One byte less than the buffer is offered, and a longer message is cut off there.
        gl.GetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlRenderDevice::Link(const std::string& vertex, const std::string& fragment, Program& out,
                          std::string& log)
{
    // Empty vertex text selects the built-in vertex shader, so a caller can supply just a fragment
    // shader that reads v_Color and v_TexCoord.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex.empty() ? std::string(kVertexStage) : vertex, log);
    // The fragment shader is not compiled after a vertex failure, so the log then holds only the
    // vertex shader's message.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    if (vs == 0 || fs == 0)
    {
        if (vs != 0)
            gl.DeleteShader(vs);
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // The attached shaders are only marked here; GL frees them together with the program, so
    // nobody has to keep their names.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0)
    {
        char buffer[2048] = {};
        gl.GetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
        log += buffer;
        gl.DeleteProgram(program);
        return false;
    }
    // Written only after a successful link. The fresh Program also resets the cached uniform
    // values, as a new GL program has received none of them yet.
    out = Program{};
    out.id = program;
    out.target = gl.GetUniformLocation(program, "ob_Target");
    out.textured = gl.GetUniformLocation(program, "ob_Textured");
    // glUniform writes to the program in use, so the new one is made current while its samplers
    // are set.
    gl.UseProgram(program);
    const GLint texture0 = gl.GetUniformLocation(program, "ob_Texture0");
    const GLint texture1 = gl.GetUniformLocation(program, "ob_Texture1");
    // Sampler 0 reads stage 0 and sampler 1 reads stage 1. This is settled once here, and a shader
    // that lacks one of them has location -1 and is skipped.
    if (texture0 >= 0)
        gl.Uniform1i(texture0, 0);
    if (texture1 >= 0)
        gl.Uniform1i(texture1, 1);
    gl.UseProgram(m_UsedProgram);
    return true;
}

int32_t GlRenderDevice::CreateProgram(const std::string& vertex, const std::string& fragment,
                                      ProgramHandle& program, std::string& log)
{
    // Cleared before anything else, so the log holds messages from this call alone.
    log.clear();
    if (!HasDevice())
        return kRenderInvalidCall;
    Program p;
    if (!Link(vertex, fragment, p, log))
        return kRenderFailed;
    program = m_NextHandle++;
    m_Programs[program] = p;
    return kRenderOk;
}

void GlRenderDevice::ReleaseProgram(ProgramHandle program)
{
    auto it = m_Programs.find(program);
    if (it == m_Programs.end())
        return;
    // Forgetting the cached name matters because GL may reuse it: a new program with the same name
    // would otherwise seem to be in use already.
    if (m_UsedProgram == it->second.id)
    {
        gl.UseProgram(0);
        m_UsedProgram = 0;
    }
    gl.DeleteProgram(it->second.id);
    m_Programs.erase(it);
}

// Takes effect at once and stays stored in the program, so it can be called for a program that is
// not the one being drawn with.
int32_t GlRenderDevice::SetProgramConstant(ProgramHandle program, const char* name, const float* values,
                                           uint32_t count)
{
    auto it = m_Programs.find(program);
    if (it == m_Programs.end() || values == nullptr || count == 0)
        return kRenderInvalidCall;
    const GLint location = gl.GetUniformLocation(it->second.id, name);
    // A uniform the shader does not use is removed by the GLSL compiler and has no location, so a
    // wrong name and an unused one both end here.
    if (location < 0)
        return kRenderFailed;
    gl.UseProgram(it->second.id);
    // The count alone picks the GLSL type: 3 values set a vec3, 9 a mat3, and a count not listed,
    // such as 5, an array of floats.
    switch (count)
    {
    case 1:
        gl.Uniform1fv(location, 1, values);
        break;
    case 2:
        gl.Uniform2fv(location, 1, values);
        break;
    case 3:
        gl.Uniform3fv(location, 1, values);
        break;
    case 4:
        gl.Uniform4fv(location, 1, values);
        break;
    case 9: // row by row, for row vectors: v * m in GLSL
        gl.UniformMatrix3fv(location, 1, GL_TRUE, values);
        break;
    default:
        gl.Uniform1fv(location, static_cast<GLsizei>(count), values);
        break;
    }
    // Puts back the program the draw code believes is in use; otherwise ApplyDrawState would skip
    // its own call and draw with this one.
    gl.UseProgram(m_UsedProgram);
    return gl.GetError() == GL_NO_ERROR ? kRenderOk : kRenderFailed;
}

// Copies a render target, or the window for handle 0, into tightly packed 32-bit pixels with the
// top row first. A handle that is not a render target fails.
bool GlRenderDevice::ReadTarget(TextureHandle target, std::vector<uint8_t>& bgra, uint32_t& width,
                                uint32_t& height)
{
    if (!HasDevice())
        return false;
    GLuint framebuffer = 0;
    width = m_BackWidth;
    height = m_BackHeight;
    if (target != 0)
    {
        auto it = m_Textures.find(target);
        if (it == m_Textures.end() || it->second.framebuffer == 0)
            return false;
        framebuffer = it->second.framebuffer;
        width = it->second.width;
        height = it->second.height;
    }
    // Four bytes a pixel: 800 x 600 makes 1920000. The cast keeps the product from overflowing 32
    // bits.
    bgra.assign(static_cast<size_t>(width) * height * 4, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.ReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA, GL_UNSIGNED_BYTE,
                  bgra.data());
    // Reading bound another framebuffer, so the next draw or clear has to bind its own again.
    m_TargetDirty = true;
    // Only the window needs turning: the vertex shader mirrors its picture, while a render target
    // already stores its top row first.
    if (target == 0)
    {
        // The window's rows come bottom first.
        const size_t row = static_cast<size_t>(width) * 4;
        std::vector<uint8_t> line(row);
        // Swaps the outer rows and moves inwards. With 5 rows it swaps 0 with 4 and 1 with 3, and
        // row 2 stays where it is.
        for (uint32_t y = 0; y < height / 2; ++y)
        {
            uint8_t* a = bgra.data() + y * row;
            uint8_t* b = bgra.data() + (height - 1 - y) * row;
            std::memcpy(line.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, line.data(), row);
        }
    }
    return gl.GetError() == GL_NO_ERROR;
}

} // namespace

// The new device holds no context yet; until CreateOrReset succeeds, drawing, clearing and
// creating textures or programs return kRenderInvalidCall.
std::unique_ptr<IRenderDevice> CreateGlRenderDevice()
{
    return std::make_unique<GlRenderDevice>();
}

} // namespace os
