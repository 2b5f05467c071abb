/*
 * Turns shader texts into device programs and keeps the texts, so that a program can be dropped
 * and made again. Load and LoadFromData hand the texts to Compile, which stores them once the
 * device has accepted them. Restore rebuilds a dropped program from the stored texts, and
 * DrawProgram and WriteFragmentConstant call it when the program is missing. Without a device the
 * texts are parked and m_IsLoaded is lowered again, until Restore compiles them. The setters at
 * the end raise m_ChangeCount and write fragment constants by name.
 */
#include "engine/graphics/CShader.h"

#include "engine/diag/CLog.h"
#include "engine/graphics/CD3D9Context.h"

#include <cstdio>
#include <string>

namespace ob::graphics
{

namespace
{

os::IRenderDevice* Device()
{
    return CD3D9Context::Instance().m_Device;
}

// The pointer borrows from s, so the string has to outlive the call it is passed to; LoadFromData
// and Restore hold locals for this.
const char* OrNull(const std::string& s)
{
    return s.empty() ? nullptr : s.c_str();
}

// The block's size sets the length, so no closing zero is needed. Compile takes C strings,
// however, so a zero byte inside the block ends the text there.
std::string TextOf(const fs::FileBuffer* block)
{
    if (block == nullptr || block->m_Data == nullptr || block->m_Size == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(block->m_Data), block->m_Size);
}

// Stands for the fixed-function pixel stage behind a program that brings only a vertex stage.
const char* const kStagePixelProgram = R"(#version 330 core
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

} // namespace

CShader::CShader(const ShortString& name, bool custom) : m_Name(name), m_IsCustom(custom) {}

CShader::~CShader() = default;

// The source is empty, so Load given it marks the shader loaded, returns false and makes no
// program.
const ShaderSource& CShader::GetTexturedSource()
{
    static const ShaderSource source;
    return source;
}

const ShaderSource& CShader::GetSimpleSource()
{
    static const ShaderSource source;
    return source;
}

bool CShader::Load(const ShaderSource& source)
{
    if (m_IsLoaded && !m_IsCustom)
        return false;
    // Records the attempt, not its success: after a failed compile a shader that is not custom
    // refuses further loads, while a custom one can be loaded again.
    m_IsLoaded = true;
    if (source.m_VertexSource.empty() && source.m_FragmentSource.empty())
        return false;
    const bool ok = Compile(OrNull(source.m_VertexSource), OrNull(source.m_FragmentSource),
                            OrNull(source.m_VertexEntry), OrNull(source.m_VertexVersion),
                            OrNull(source.m_FragmentEntry), OrNull(source.m_FragmentVersion));
    // Refused only for want of a device: no attempt was made, the texts wait for Restore.
    if (!ok && IsWaitingForDevice())
        m_IsLoaded = false;
    return ok;
}

bool CShader::LoadFromData(const fs::FileBuffer* vertex, const fs::FileBuffer* fragment,
                           const char* vertexEntry, const char* vertexVersion, const char* fragmentEntry,
                           const char* fragmentVersion)
{
    if (m_IsLoaded && !m_IsCustom)
        return false;
    m_IsLoaded = true;
    const std::string vs = TextOf(vertex);
    const std::string fs = TextOf(fragment);
    if (vs.empty() && fs.empty())
        return false;
    const bool ok =
        Compile(OrNull(vs), OrNull(fs), vertexEntry, vertexVersion, fragmentEntry, fragmentVersion);
    if (!ok && IsWaitingForDevice())
        m_IsLoaded = false;
    return ok;
}

bool CShader::WriteFragmentConstant(const char*, const float*, uint32_t)
{
    return false;
}

CD3D9Shader::CD3D9Shader(const ShortString& name, bool custom) : CShader(name, custom) {}

CD3D9Shader::~CD3D9Shader()
{
    Release();
}

// The stage argument is ignored: both stages live in one program, so either call resets both. The
// next DrawProgram or Restore makes the program again.
void CD3D9Shader::SetDefaults(bool)
{
    // A GL program's uniforms start at their declared defaults when it is made again.
    if (m_Program != 0)
        ReleaseDeviceObjects();
    m_ConstantsSet = false;
}

// Drops the texts too, unlike ReleaseDeviceObjects, so Restore has nothing left to build from
// afterwards.
void CD3D9Shader::Release()
{
    ReleaseDeviceObjects();
    m_VertexCode.clear();
    m_PixelCode.clear();
    m_HasCode = false;
    m_WaitingForDevice = false;
}

void CD3D9Shader::ReleaseDeviceObjects()
{
    if (m_Program != 0)
    {
        if (os::IRenderDevice* device = Device())
            device->ReleaseProgram(m_Program);
        // The handle is forgotten even without a device to release it on, so that Restore sees the
        // program as missing.
        m_Program = 0;
    }
    m_ConstantsSet = false;
}

bool CD3D9Shader::MakeProgram(bool logCreateFailure)
{
    os::IRenderDevice* device = Device();
    if (device == nullptr)
        return false;
    const std::string& fragment = m_PixelCode.empty() ? std::string(kStagePixelProgram) : m_PixelCode;
    std::string log;
    os::ProgramHandle program = 0;
    if (device->CreateProgram(m_VertexCode, fragment, program, log) != os::kRenderOk || program == 0)
    {
        if (logCreateFailure)
            diag::CLog::Instance().Write("graphics", 3, "%s",
                                         m_PixelCode.empty() ? "CreateVertexShader failed"
                                                             : "CreatePixelShader failed");
        return false;
    }
    m_Program = program;
    return true;
}

bool CD3D9Shader::Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                          const char* vertexVersion, const char* fragmentEntry, const char* fragmentVersion)
{
    // This empties the stored texts, so the source pointers must not point into m_VertexCode or
    // m_PixelCode.
    Release();
    const std::string vs = vertexSource != nullptr ? vertexSource : "";
    const std::string fs = fragmentSource != nullptr ? fragmentSource : "";
    m_VertexEntry = vertexEntry != nullptr ? vertexEntry : "";
    m_VertexVersion = vertexVersion != nullptr ? vertexVersion : "";
    m_PixelEntry = fragmentEntry != nullptr ? fragmentEntry : "";
    m_PixelVersion = fragmentVersion != nullptr ? fragmentVersion : "";
    if (vs.empty() && fs.empty())
        return false;
    os::IRenderDevice* device = Device();
    if (device == nullptr)
    {
        // Kept for the first Restore with a device.
        m_VertexCode = vs;
        m_PixelCode = fs;
        m_WaitingForDevice = true;
        return false;
    }
    std::string log;
    os::ProgramHandle program = 0;
    if (!vs.empty())
    {
        // The vertex stage alone first, so that its errors are told apart from the fragment's.
        if (device->CreateProgram(vs, kStagePixelProgram, program, log) != os::kRenderOk)
        {
            if (!log.empty())
                diag::CLog::Instance().Write("graphics", 3, "(vertex) LoadShader failed: %s", log.c_str());
            return false;
        }
        // With no fragment text, the program just made for the vertex check is the final one and
        // is kept.
        if (fs.empty())
        {
            m_VertexCode = vs;
            m_Program = program;
            m_HasCode = true;
            return true;
        }
        // The check program has served its purpose; without this release its handle would be lost
        // when the real program is created.
        device->ReleaseProgram(program);
        program = 0;
    }
    if (device->CreateProgram(vs, fs, program, log) != os::kRenderOk)
    {
        if (!log.empty())
            diag::CLog::Instance().Write("graphics", 3, "(fragment) LoadShader failed: %s", log.c_str());
        return false;
    }
    // Texts are stored only after success. A failed compile leaves them empty and m_HasCode false,
    // so Restore does not try the same texts again.
    m_VertexCode = vs;
    m_PixelCode = fs;
    m_Program = program;
    m_HasCode = true;
    return true;
}

bool CD3D9Shader::Restore()
{
    if (Device() == nullptr)
        return false;
    if (m_WaitingForDevice)
    {
        // Copies are needed because Compile begins by clearing the members they come from.
        const std::string vs = m_VertexCode, fs = m_PixelCode;
        const std::string ve = m_VertexEntry, vv = m_VertexVersion, fe = m_PixelEntry, fv = m_PixelVersion;
        m_IsLoaded = true;
        return Compile(OrNull(vs), OrNull(fs), OrNull(ve), OrNull(vv), OrNull(fe), OrNull(fv));
    }
    // True also covers a shader with nothing compiled, so a true result does not promise a
    // program.
    if (!m_HasCode || m_Program != 0)
        return true;
    return MakeProgram(true);
}

os::ProgramHandle CD3D9Shader::DrawProgram()
{
    if (m_Program == 0)
        Restore();
    return m_Program;
}

bool CD3D9Shader::WriteFragmentConstant(const char* name, const float* values, uint32_t count)
{
    os::IRenderDevice* device = Device();
    // The last test is not redundant: Restore returns true with m_Program still 0 when no code is
    // held.
    if (device == nullptr || (m_Program == 0 && !Restore()) || m_Program == 0)
        return false;
    return device->SetProgramConstant(m_Program, name, values, count) == os::kRenderOk;
}

namespace
{

bool Ready(CShader* shader)
{
    return shader != nullptr && shader->HasFragmentConstants() && Device() != nullptr;
}

} // namespace

bool SetShaderConstant(CShader* shader, const char* name, const float (&value)[4])
{
    if (!Ready(shader) || name == nullptr)
        return false;
    // The count goes up before the write, so it changes even when the program does not take the
    // constant.
    ++shader->m_ChangeCount;
    return shader->WriteFragmentConstant(name, value, 4);
}

bool SetShaderConstant(CShader* shader, float threshold)
{
    if (!Ready(shader))
        return false;
    ++shader->m_ChangeCount;
    return shader->WriteFragmentConstant("threshold", &threshold, 1);
}

bool SetShaderConstant(CShader* shader, int size)
{
    if (!Ready(shader))
        return false;
    ++shader->m_ChangeCount;
    const float value = static_cast<float>(size);
    return shader->WriteFragmentConstant("size", &value, 1);
}

bool SetShaderConstant(CShader* shader, const float* weights, int count)
{
    if (!Ready(shader))
        return false;
    ++shader->m_ChangeCount;
    if (weights == nullptr || count <= 0)
        return false;
    // One vec3 element at a time: the device's array write takes plain floats.
    bool ok = true;
    // Large enough for the longest index: 8 characters, 10 digits, a bracket and the closing zero
    // make 20.
    char name[32];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(name, sizeof name, "weights[%d]", i);
        // The write stands before ok in the expression, so one failure does not stop the later
        // elements. weights must hold 3 * count floats: with count 2, weights[0] takes floats 0 to
        // 2 and weights[1] takes 3 to 5.
        ok = shader->WriteFragmentConstant(name, weights + 3 * i, 3) && ok;
    }
    return ok;
}

bool SetShaderConstant(CShader* shader, const misc::FloatMatrix& maskView)
{
    if (!Ready(shader))
        return false;
    ++shader->m_ChangeCount;
    return shader->WriteFragmentConstant("mask_view", maskView.Data(), 9);
}

bool SetShaderTexScale(CShader* shader, float x, float y)
{
    if (!Ready(shader))
        return false;
    ++shader->m_ChangeCount;
    const float values[2] = {x, y};
    return shader->WriteFragmentConstant("tex_scale", values, 2);
}

} // namespace ob::graphics
