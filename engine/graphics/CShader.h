#pragma once
// Shaders: a named pair of programs (vertex and fragment) with the bookkeeping effects rely on.
// CShader is the engine's side; CD3D9Shader is the back end, which on this port holds one GL 3.3
// program made by the render device from GLSL texts. Entry and profile strings are kept as given;
// GLSL entry points are always main.
//
// A program without a vertex stage links with the device's standard vertex stage (varyings
// v_Color and v_TexCoord, samplers ob_Texture0 and ob_Texture1; docs/engine-graphics-factory.md).
// Programs are compiled once and kept as texts; device objects come and go with device loss.
// Main thread only.

#include "engine/ObString.h"
#include "engine/fs/FileBuffer.h"
#include "engine/graphics/FloatMatrix.h"
#include "os/render_device.h"

#include <cstdint>
#include <string>

namespace ob::graphics
{

// An empty string means the item is absent.
struct ShaderSource
{
    std::string m_VertexSource;
    std::string m_FragmentSource;
    std::string m_VertexEntry;
    std::string m_VertexVersion;
    std::string m_FragmentEntry;
    std::string m_FragmentVersion;
};

class CShader
{
public:
    CShader(const ShortString& name, bool custom);
    virtual ~CShader();
    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    // Resets one stage's constants to their defaults and clears m_ConstantsSet.
    virtual void SetDefaults(bool vertexStage) = 0;
    // Frees the device objects and the compiled code.
    virtual void Release() = 0;
    // Creates the device objects missing from the compiled code; compiles texts that were handed
    // over before a device existed. False when something could not be made.
    virtual bool Restore() = 0;
    // Frees the device objects only (the code stays for Restore).
    virtual void ReleaseDeviceObjects() { m_ConstantsSet = false; }
    static const ShaderSource& GetTexturedSource();
    static const ShaderSource& GetSimpleSource();
    virtual bool SupportsDynamicLoops() const { return true; }
    // Each argument a C string or null.
    virtual bool Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                         const char* vertexVersion, const char* fragmentEntry,
                         const char* fragmentVersion) = 0;

    bool Load(const ShaderSource& source);
    // The texts of an asset's data blocks (null for a missing block); the names are the
    // description's strings (null when empty).
    bool LoadFromData(const fs::FileBuffer* vertex, const fs::FileBuffer* fragment, const char* vertexEntry,
                      const char* vertexVersion, const char* fragmentEntry, const char* fragmentVersion);

    // The back end's program to draw with, made when missing; 0 draws with the device's own.
    virtual os::ProgramHandle DrawProgram() { return 0; }
    // Whether the fragment stage has constants that can be written (a compiled fragment program).
    virtual bool HasFragmentConstants() const { return false; }
    // Writes count floats of a fragment constant; false when the program does not take it.
    virtual bool WriteFragmentConstant(const char* name, const float* values, uint32_t count);
    // True while texts wait for a device to compile on (they compile at the next Restore).
    virtual bool IsWaitingForDevice() const { return false; }

    ShortString m_Name;
    bool m_IsCustom = false;
    bool m_IsLoaded = false;
    bool m_NeedsTexelSize = false;
    bool m_ConstantsSet = false;
    int32_t m_ChangeCount = 0;
};

// The back end on the render device of CD3D9Context. The spec's six D3D objects become one
// program handle and the retained texts (the "code" that Restore makes programs from).
class CD3D9Shader : public CShader
{
public:
    CD3D9Shader(const ShortString& name, bool custom);
    ~CD3D9Shader() override;

    void SetDefaults(bool vertexStage) override;
    void Release() override;
    bool Restore() override;
    void ReleaseDeviceObjects() override;
    bool Compile(const char* vertexSource, const char* fragmentSource, const char* vertexEntry,
                 const char* vertexVersion, const char* fragmentEntry, const char* fragmentVersion) override;

    os::ProgramHandle DrawProgram() override;
    bool HasFragmentConstants() const override { return m_HasCode && !m_PixelCode.empty(); }
    bool WriteFragmentConstant(const char* name, const float* values, uint32_t count) override;
    bool IsWaitingForDevice() const override { return m_WaitingForDevice; }

    // The device program (0 when none is made).
    os::ProgramHandle m_Program = 0;
    // The compiled texts; empty for an absent stage.
    std::string m_VertexCode;
    std::string m_PixelCode;
    // The entries and profiles as given (GLSL ignores them).
    std::string m_VertexEntry, m_VertexVersion, m_PixelEntry, m_PixelVersion;

private:
    bool MakeProgram(bool logCreateFailure);

    bool m_HasCode = false;
    bool m_WaitingForDevice = false;
};

// Constant setters. Each first checks the shader, its fragment constants and the device (false,
// nothing changes); then raises m_ChangeCount and writes the fragment constant by name.
bool SetShaderConstant(CShader* shader, const char* name, const float (&value)[4]);
// "threshold".
bool SetShaderConstant(CShader* shader, float threshold);
// "size": the sample count. GLSL programs declare it float (the device writes floats only).
bool SetShaderConstant(CShader* shader, int size);
// "weights": count entries of three floats.
bool SetShaderConstant(CShader* shader, const float* weights, int count);
// "mask_view": the nine row-major floats, applied to the row vector (x, y, 1).
bool SetShaderConstant(CShader* shader, const misc::FloatMatrix& maskView);
// "tex_scale" (the renderer sets it for shaders with m_NeedsTexelSize).
bool SetShaderTexScale(CShader* shader, float x, float y);

// The built-in effect programs, compiled by the effects through LoadCustomShader under these names.
extern const char* const kColorizeShaderName;   // "__default_colorize_shader__"
extern const char* const kGrayscaleShaderName;  // "__default_grayscale_shader__"
extern const char* const kSaturationShaderName; // "__default_saturation_shader__"
extern const char* const kBlurShaderName;       // "__default_blur_shader__"
extern const char* const kOutlineShaderName;    // "__default_outline_shader__"
extern const char* const kMaskShaderName;       // "__default_mask_shader__"
extern const char* const kTexturedShaderName;   // "__default_textured_shader__"
extern const char* const kSimpleShaderName;     // "__default_simple_shader__"

const ShaderSource& GetColorizeSource();
const ShaderSource& GetGrayscaleSource();
const ShaderSource& GetSaturationSource();
const ShaderSource& GetBlurSource();
const ShaderSource& GetOutlineSource();
const ShaderSource& GetMaskSource();

} // namespace ob::graphics
