// The engine's effect programs in GLSL 330, with the uniforms and the maths the effects expect.
// Every program reads sampler 0 at the interpolated texture coordinate; c is that texel times the
// vertex colour.

#include "engine/graphics/CShader.h"

namespace ob::graphics
{

const char* const kColorizeShaderName = "__default_colorize_shader__";
const char* const kGrayscaleShaderName = "__default_grayscale_shader__";
const char* const kSaturationShaderName = "__default_saturation_shader__";
const char* const kBlurShaderName = "__default_blur_shader__";
const char* const kOutlineShaderName = "__default_outline_shader__";
const char* const kMaskShaderName = "__default_mask_shader__";
const char* const kTexturedShaderName = "__default_textured_shader__";
const char* const kSimpleShaderName = "__default_simple_shader__";

namespace
{

// Joined to each program by literal concatenation, so that `#version` comes first in the text, as
// GLSL requires. The vertex shader linked with these programs must write v_Color and v_TexCoord
// under the same names and types.
#define OB_SHADER_HEAD                                                                                       \
    "#version 330 core\n"                                                                                    \
    "in vec4 v_Color;\n"                                                                                     \
    "in vec2 v_TexCoord;\n"                                                                                  \
    "uniform sampler2D ob_Texture0;\n"                                                                       \
    "out vec4 ob_FragColor;\n"

// Only the alpha of c counts; its colour is dropped. All four channels of blend_color are scaled,
// alpha included: c.a = 0.5 with (1, 0, 0, 1) gives (0.5, 0, 0, 0.5).
const char* const kColorize = OB_SHADER_HEAD R"(
uniform vec4 blend_color;
void main()
{
    vec4 c = texture(ob_Texture0, v_TexCoord) * v_Color;
    ob_FragColor = c.a * blend_color;
}
)";

// The zero weight keeps alpha out of the average, so (0.9, 0.3, 0.0) turns into a grey of 0.4 at
// any alpha.
const char* const kGrayscale = OB_SHADER_HEAD R"(
uniform vec4 blend_color;
void main()
{
    vec4 c = texture(ob_Texture0, v_TexCoord) * v_Color;
    float g = dot(c, vec4(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0.0));
    ob_FragColor = vec4(g, g, g, c.a) * blend_color;
}
)";

// Moves each channel away from the grey g: -1 gives plain grey, 0 changes nothing, and 1 doubles
// the distance, so 0.8 with g = 0.5 becomes 1.1. Alpha goes through the same formula, so
// saturation.w must be 0 for it to stay as it was.
const char* const kSaturation = OB_SHADER_HEAD R"(
uniform vec4 blend_color;
uniform vec4 saturation;
void main()
{
    vec4 c = texture(ob_Texture0, v_TexCoord) * v_Color;
    float g = dot(c, vec4(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 0.0));
    ob_FragColor = (c + (c - vec4(g)) * saturation) * blend_color;
}
)";

// "size" is a float holding the sample count: the device writes float uniforms only.
const char* const kBlur = OB_SHADER_HEAD R"(
uniform vec3 weights[169];
uniform float size;
uniform vec2 tex_scale;
void main()
{
    int n = min(int(size), 169);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < n; ++i)
        sum += texture(ob_Texture0, v_TexCoord + weights[i].xy * tex_scale) * weights[i].z;
    ob_FragColor = sum * v_Color;
}
)";

// Texels above the threshold are drawn as they are. The others take outline_color, with the
// weighted alpha of their neighbours as strength: two opaque samples of weight 0.25 among clear
// ones give 0.5. The vertex colour is not applied to the outline. The count is capped at 169, the
// length of weights, because indexing past a uniform array is undefined.
const char* const kOutline = OB_SHADER_HEAD R"(
uniform vec3 weights[169];
uniform float size;
uniform vec2 tex_scale;
uniform vec4 outline_color;
uniform float threshold;
void main()
{
    vec4 p = texture(ob_Texture0, v_TexCoord);
    if (p.a > threshold)
    {
        ob_FragColor = p * v_Color;
        return;
    }
    int n = min(int(size), 169);
    float a = 0.0;
    for (int i = 0; i < n; ++i)
        a += texture(ob_Texture0, v_TexCoord + weights[i].xy * tex_scale).a * weights[i].z;
    ob_FragColor = outline_color * vec4(1.0, 1.0, 1.0, a);
}
)";

// The pixel's screen position as the engine means it: integer pixel centres, row 0 at the top of
// the current target. ob_Target is the device's (2 / width, 2 / height, -1 window or 1 target).
const char* const kMask = OB_SHADER_HEAD R"(
uniform sampler2D ob_Texture1;
uniform vec3 ob_Target;
uniform mat3 mask_view;
void main()
{
    vec4 c = texture(ob_Texture0, v_TexCoord) * v_Color;
    float x = gl_FragCoord.x - 0.5;
    float y = ob_Target.z < 0.0 ? 2.0 / ob_Target.y - gl_FragCoord.y - 0.5 : gl_FragCoord.y - 0.5;
    vec3 uvw = vec3(x, y, 1.0) * mask_view;
    c.a *= texture(ob_Texture1, uvw.xy).a;
    ob_FragColor = c;
}
)";

#undef OB_SHADER_HEAD

// Sets only the fragment half and leaves the other fields at their defaults. The profile is a
// Direct3D style name kept beside the text; the GLSL version comes from the text's own first line.
ShaderSource Fragment(const char* text, const char* profile)
{
    ShaderSource s;
    s.m_FragmentSource = text;
    s.m_FragmentEntry = "main";
    s.m_FragmentVersion = profile;
    return s;
}

} // namespace

// The source is built on the first call, which C++ makes thread-safe for a local static, and the
// reference stays valid until the program exits. The getters below work the same way.
const ShaderSource& GetColorizeSource()
{
    static const ShaderSource s = Fragment(kColorize, "ps_2_0");
    return s;
}

const ShaderSource& GetGrayscaleSource()
{
    static const ShaderSource s = Fragment(kGrayscale, "ps_2_0");
    return s;
}

const ShaderSource& GetSaturationSource()
{
    static const ShaderSource s = Fragment(kSaturation, "ps_2_0");
    return s;
}

const ShaderSource& GetBlurSource()
{
    static const ShaderSource s = Fragment(kBlur, "ps_3_0");
    return s;
}

const ShaderSource& GetOutlineSource()
{
    static const ShaderSource s = Fragment(kOutline, "ps_3_0");
    return s;
}

const ShaderSource& GetMaskSource()
{
    static const ShaderSource s = Fragment(kMask, "ps_3_0");
    return s;
}

} // namespace ob::graphics
