/*
 * Draws textured, vertex-coloured triangle lists with direct GL calls in a hidden SDL window. Init
 * makes the window and context, loads the entry points and sets program, vertex layout and
 * blending once; later calls rely on that state staying bound. AddTexture fills the list that
 * DrawFrame walks in index order, and FinishFrame ends the frame. GL calls act on the thread's
 * current context, so MakeCurrent comes first if another was used in between. ReadBackBuffer
 * belongs before FinishFrame, as a swap leaves the back buffer undefined.
 */
#include "os/gl_reference_quads.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <utility>

namespace os
{

namespace
{

// The list is expanded twice, once to declare a null function pointer per entry and once in Init
// to load it, so a new GL call needs just one more line here. GenBuffers, for example, is looked
// up as glGenBuffers.
#define OB_REFERENCE_GL(X)                                                                                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                             \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                             \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                                       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                             \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                                 \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                                   \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                                       \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                                         \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                                     \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                                       \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                                     \
    X(PFNGLENABLEPROC, Enable)                                                                               \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                           \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                                       \
    X(PFNGLCLEARPROC, Clear)                                                                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                                       \
    X(PFNGLFINISHPROC, Finish)                                                                               \
    X(PFNGLREADPIXELSPROC, ReadPixels)

class Reference : public GlReferenceQuads
{
public:
#define OB_REFERENCE_MEMBER(type, name) type name = nullptr;
    OB_REFERENCE_GL(OB_REFERENCE_MEMBER)
#undef OB_REFERENCE_MEMBER

    ~Reference() override
    {
        // Init can stop at any step, so either handle may still be null; the context goes before
        // the window it was made for.
        if (m_Context != nullptr)
            SDL_GL_DeleteContext(m_Context);
        if (m_Window != nullptr)
            SDL_DestroyWindow(m_Window);
    }

    bool Init(int width, int height)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        // SDL uses these attributes when it creates the window and context, so they are set before
        // both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        m_Window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                    SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_Window == nullptr)
            return false;
        // Creating the context also makes it current, which the GL calls below need; the context
        // the thread had before stays displaced until it is made current again.
        m_Context = SDL_GL_CreateContext(m_Window);
        if (m_Context == nullptr)
            return false;
        bool loaded = true;
#define OB_REFERENCE_LOAD(type, name)                                                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                        \
    loaded = loaded && name != nullptr;
        OB_REFERENCE_GL(OB_REFERENCE_LOAD)
#undef OB_REFERENCE_LOAD
        if (!loaded)
            return false;
        // With width 800, target.x is 2/800: x = -0.5 maps to -1 and x = 799.5 to 1. The y result
        // is multiplied by target.z = -1, so y = -0.5 lands at +1, the top of the window.
        const char* vs = "#version 330 core\n"
                         "layout(location = 0) in vec4 p; layout(location = 1) in vec4 c;"
                         " layout(location = 2) in vec2 t;\n"
                         "uniform vec3 target; out vec4 vc; out vec2 vt;\n"
                         "void main() { gl_Position = vec4((p.x + 0.5) * target.x - 1.0,"
                         " ((p.y + 0.5) * target.y - 1.0) * target.z, 0.0, 1.0); vc = c; vt = t; }\n";
        const char* fs = "#version 330 core\nin vec4 vc; in vec2 vt; uniform sampler2D s; out vec4 o;\n"
                         "void main() { o = vc * texture(s, vt); }\n";
        const GLuint program = CreateProgram();
        // Compile results are not read one by one: a shader that failed to compile makes the link
        // fail, and the link status below catches it.
        for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}})
        {
            const GLuint shader = CreateShader(kind);
            ShaderSource(shader, 1, &text, nullptr);
            CompileShader(shader);
            AttachShader(program, shader);
        }
        LinkProgram(program);
        GLint linked = 0;
        GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked == 0)
            return false;
        // Uniform3f writes to the program in use, so UseProgram has to precede it. The sampler s
        // keeps its initial value 0, the texture unit the textures are bound to.
        UseProgram(program);
        Uniform3f(GetUniformLocation(program, "target"), 2.0f / static_cast<float>(width),
                  2.0f / static_cast<float>(height), -1.0f);
        // A core profile has no default vertex array, so one must be bound before the attributes
        // are set.
        GLuint vao = 0;
        GenVertexArrays(1, &vao);
        BindVertexArray(vao);
        GenBuffers(1, &m_Buffer);
        BindBuffer(GL_ARRAY_BUFFER, m_Buffer);
        // Each pointer call records the buffer bound at that moment. The position is read as four
        // floats at offset 0, so it must stay the first member of RenderVertex; the shader uses
        // just x and y.
        VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(RenderVertex), nullptr);
        // GL_BGRA as the size makes GL reorder the stored B, G, R, A bytes for the shader; it is
        // allowed only with normalised values, hence GL_TRUE, which maps 255 to 1.0.
        VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RenderVertex),
                            reinterpret_cast<void*>(offsetof(RenderVertex, diffuse)));
        VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RenderVertex),
                            reinterpret_cast<void*>(offsetof(RenderVertex, u)));
        for (GLuint i = 0; i < 3; ++i)
            EnableVertexAttribArray(i);
        PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        Enable(GL_BLEND);
        // Colour is mixed by source alpha, while destination alpha only accumulates: source alpha
        // 0.5 over the cleared alpha of 1 gives 0.25 + 1, clamped to 1.
        BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
        Viewport(0, 0, width, height);
        ClearColor(0, 0, 0, 1);
        m_Width = width;
        m_Height = height;
        SDL_GL_SetSwapInterval(0);
        return true;
    }

    void MakeCurrent() override
    {
        SDL_GL_MakeCurrent(m_Window, m_Context);
    }

    int AddTexture(uint32_t width, uint32_t height, const uint8_t* bgra) override
    {
        GLuint texture = 0;
        GenTextures(1, &texture);
        BindTexture(GL_TEXTURE_2D, texture);
        // Just level 0 is supplied. The default minifying filter expects a mipmap chain, so with
        // neither this limit nor GL_LINEAR the texture would be incomplete.
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                   GL_BGRA, GL_UNSIGNED_BYTE, bgra);
        m_Textures.push_back(texture);
        return static_cast<int>(m_Textures.size()) - 1;
    }

    void DrawFrame(const RenderVertex* vertices, uint32_t count, const std::vector<uint32_t>& runs) override
    {
        Clear(GL_COLOR_BUFFER_BIT);
        // The buffer from Init is still bound, so its storage is replaced while the recorded
        // attribute pointers stay valid.
        BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(RenderVertex)), vertices,
                   GL_STREAM_DRAW);
        // Runs lie back to back in the buffer: runs {6, 12} draw vertices 0-5 with texture 0 and
        // 6-17 with texture 1. Their sum must not exceed count, and runs beyond the last texture
        // are not drawn.
        GLint first = 0;
        for (size_t i = 0; i < runs.size() && i < m_Textures.size(); ++i)
        {
            BindTexture(GL_TEXTURE_2D, m_Textures[i]);
            DrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(runs[i]));
            first += static_cast<GLint>(runs[i]);
        }
    }

    void FinishFrame() override
    {
        // Blocks until the GPU has done the work, so time taken around a frame includes the
        // drawing and not just its submission.
        Finish();
        SDL_GL_SwapWindow(m_Window);
    }

    std::vector<uint8_t> ReadBackBuffer() override
    {
        PixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<uint8_t> rows(static_cast<size_t>(m_Width) * m_Height * 4);
        ReadPixels(0, 0, m_Width, m_Height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        // GL's rows run bottom up.
        std::vector<uint8_t> out(rows.size());
        const size_t stride = static_cast<size_t>(m_Width) * 4;
        // With height 480, output row 0 comes from GL row 479.
        for (int y = 0; y < m_Height; ++y)
            std::copy_n(&rows[static_cast<size_t>(m_Height - 1 - y) * stride], stride, &out[y * stride]);
        return out;
    }

private:
    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    GLuint m_Buffer = 0;
    std::vector<GLuint> m_Textures;
    int m_Width = 0;
    int m_Height = 0;
};

} // namespace

std::unique_ptr<GlReferenceQuads> CreateGlReferenceQuads(int width, int height)
{
    auto reference = std::make_unique<Reference>();
    // On failure the unique_ptr destroys the object, which releases the window and context Init
    // had already made.
    if (!reference->Init(width, height))
        return nullptr;
    return reference;
}

} // namespace os
