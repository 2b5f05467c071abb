// The shaders on the OpenGL device, headless: the built-in programs against the same maths in C++,
// and the shaders factory's compile rules.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CD3D9Device.h"
#include "engine/graphics/CShader.h"
#include "engine/graphics/CShaderAssetDesc.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::res::CShadersFactory;

// Side of the input textures and of the area compared. The window is 8 x 8, so Draw cuts this part
// out of what it reads back.
constexpr int kSide = 4;
using Rgba = std::array<double, 4>; // 0..1, r g b a

// Tests upload a known image with Texture, run one shader over it with Draw and compare the bytes
// with the same formula in C++ through ExpectPixels. Start is separate from SetUp so that a test
// can release the device and set up a new one.
class Shaders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.SetBackend(nullptr);
        ASSERT_TRUE(m_Context.CreateOrReset(nullptr, 8, 8, false)) << "no GL device";
        Start();
    }
    void Start()
    {
        // A plain copy of the context's pointer. It is stale once the device is released, so Start
        // has to run again after each new CreateOrReset.
        m_Gl = m_Context.m_Device;
        m_Device = std::make_unique<CD3D9Device>(m_Context);
        ASSERT_TRUE(m_Device->InitStates());
        ASSERT_TRUE(m_Device->BeginScene());
    }
    void TearDown() override
    {
        // The device wrapper and the factory with its shaders go first, while the GL device they
        // use still exists.
        m_Device.reset();
        m_Factory.reset();
        m_Context.ReleaseDevice(true);
    }

    // Expects tightly packed rows of b, g, r, a bytes. An empty vector uploads nothing, which
    // suits the render targets because Draw clears them first.
    os::TextureHandle Texture(const std::vector<uint8_t>& bgra, bool target = false)
    {
        os::TextureHandle t = 0;
        EXPECT_EQ(m_Gl->CreateTexture(kSide, kSide, os::TextureFormat::A8R8G8B8, target, t), os::kRenderOk);
        if (!bgra.empty())
        {
            os::LockedRect rect;
            uint32_t levelWidth = 0;
            EXPECT_EQ(m_Gl->LockTexture(t, os::kLockDiscard | os::kLockNoSysLock, rect, levelWidth),
                      os::kRenderOk);
            // One copy for the whole image relies on a row pitch of 4 * 4 = 16 bytes without
            // padding.
            std::memcpy(rect.bits, bgra.data(), bgra.size());
            EXPECT_EQ(m_Gl->UnlockTexture(t), os::kRenderOk);
        }
        return t;
    }

    // Draws the 4 x 4 input one to one at the top left of target with shader, and reads it back.
    std::vector<uint8_t> Draw(CShader* shader, os::TextureHandle input, os::TextureHandle target,
                              os::TextureHandle mask = 0, int blend = BlendNone)
    {
        // Has to come before the clear, which applies to the target that is set at that point.
        m_Device->SetPendingRenderTarget(target);
        ob::misc::Color black;
        m_Device->Clear(ColorFromArgb(black, 0));
        // BlendNone writes the shader's output unmixed, so the tests can compare its alpha too.
        // Only the mask test asks for BlendNormal.
        m_Device->SetPendingBlend(blend);
        m_Device->SetPendingAlphaBlend(AlphaBlendNone);
        m_Device->SetPendingShader(shader);
        m_Device->SetPendingTexture(0, input);
        // Set on each draw, also when it is 0, so that a mask from an earlier draw does not stay
        // bound.
        m_Device->SetPendingTexture(1, mask);
        // Two triangles share the diagonal from (4, 0) to (0, 4) and together cover the 4 x 4
        // square.
        const float xs[6] = {0, kSide, 0, kSide, kSide, 0};
        const float ys[6] = {0, 0, kSide, 0, kSide, kSide};
        os::RenderVertex v[6];
        for (int i = 0; i < 6; ++i)
        {
            // Direct3D 9 puts pixel centres at whole coordinates, so the half pixel shift lines up
            // texels and pixels. Pixel 1 then samples u = 1.5 / 4 = 0.375, the centre of texel 1,
            // and filtering mixes in no neighbour.
            v[i].x = xs[i] - 0.5f;
            v[i].y = ys[i] - 0.5f;
            v[i].u = xs[i] / kSide;
            v[i].v = ys[i] / kSide;
        }
        m_Device->PushVertices(os::kTriangleList, v, 6);
        m_Device->Flush();
        std::vector<uint8_t> bytes;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(m_Gl->ReadTarget(target, bytes, w, h));
        std::vector<uint8_t> out;
        // Rows are w pixels apart in the readback but 4 pixels apart in the result. In the 8 pixel
        // wide window row 1 starts at byte 32, in a 4 pixel wide target at byte 16.
        for (uint32_t y = 0; y < kSide && y < h; ++y)
            out.insert(out.end(), bytes.begin() + y * w * 4, bytes.begin() + (y * w + kSide) * 4);
        return out;
    }

    std::shared_ptr<CShader> Custom(const char* name, const ShaderSource& source)
    {
        // The factory hands out a weak pointer and finds shaders by name, so a name that is
        // already loaded returns the existing shader whatever the source. A failed compile is
        // reported with the log text and gives null.
        auto shader = m_Factory->LoadCustomShader(ob::ShortString(name), source).lock();
        EXPECT_TRUE(shader) << name << "\n" << m_Log.Text();
        return shader;
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CD3D9Context& m_Context = CD3D9Context::Instance();
    // Declared before the factory, so the manager exists when the factory is built and is
    // destroyed after it.
    ob::res::CResourceManager m_Manager;
    std::unique_ptr<CShadersFactory> m_Factory = std::make_unique<CShadersFactory>();
    os::IRenderDevice* m_Gl = nullptr;
    std::unique_ptr<CD3D9Device> m_Device;
};

std::vector<uint8_t> InputPixels()
{
    std::vector<uint8_t> p(kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i)
    {
        // With i from 0 to 15 no channel leaves the byte range: blue ends at 215, green at 75 and
        // red at 240.
        p[i * 4 + 0] = static_cast<uint8_t>(20 + i * 13);                       // b
        p[i * 4 + 1] = static_cast<uint8_t>(240 - i * 11);                      // g
        p[i * 4 + 2] = static_cast<uint8_t>(i * 16);                            // r
        // Even texels have alpha 129 or more, and the odd ones climb from 15 to 225. Texels 1, 3,
        // 5 and 7 are below one half, so the outline test goes through both of its branches.
        p[i * 4 + 3] = static_cast<uint8_t>(i % 2 == 0 ? 255 - i * 9 : i * 15); // a
    }
    return p;
}

Rgba At(const std::vector<uint8_t>& p, int x, int y)
{
    // Repeats the sampler's edge clamping: x = 4 reads column 3, which the blur and outline
    // formulas need for their neighbours.
    x = std::clamp(x, 0, kSide - 1);
    y = std::clamp(y, 0, kSide - 1);
    const uint8_t* b = &p[(y * kSide + x) * 4];
    return {b[2] / 255.0, b[1] / 255.0, b[0] / 255.0, b[3] / 255.0};
}

// Expected values are in 0..1 and ordered r, g, b, a, while the bytes are b, g, r, a. With alpha
// false the fourth channel is left out of the comparison.
void ExpectPixels(const std::vector<uint8_t>& got, const std::function<Rgba(int, int)>& expected, bool alpha,
                  const char* what)
{
    ASSERT_EQ(got.size(), size_t(kSide * kSide * 4)) << what;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
        {
            const Rgba e = expected(x, y);
            const uint8_t* g = &got[(y * kSide + x) * 4];
            const int channels[4] = {g[2], g[1], g[0], g[3]};
            for (int c = 0; c < (alpha ? 4 : 3); ++c)
            {
                // The formulas may leave 0..1, as saturation does, and an 8-bit target stores the
                // clamped value.
                const int want = static_cast<int>(std::lround(std::clamp(e[c], 0.0, 1.0) * 255.0));
                EXPECT_NEAR(channels[c], want, 1) << what << " at " << x << "," << y << " channel " << c;
            }
        }
}

TEST_F(Shaders, BuiltInsTurnAKnownInputIntoTheExpectedPixels)
{
    const std::vector<uint8_t> input = InputPixels();
    const os::TextureHandle texture = Texture(input);
    const os::TextureHandle target = Texture({}, true);
    // Four different factors, so swapped channels would show up. They are exact in binary, which
    // makes the float and the double copy equal.
    const float blend[4] = {0.5f, 0.25f, 1.0f, 0.75f};
    const Rgba b = {0.5, 0.25, 1.0, 0.75};

    auto colorize = Custom(kColorizeShaderName, GetColorizeSource());
    ASSERT_TRUE(SetShaderConstant(colorize.get(), "blend_color", blend));
    ExpectPixels(
        Draw(colorize.get(), texture, target),
        [&](int x, int y)
        {
            const Rgba c = At(input, x, y);
            // Only the input's alpha counts here. Texel 0 has alpha 255 and so becomes (128, 64,
            // 255, 191) whatever its colour.
            return Rgba{c[3] * b[0], c[3] * b[1], c[3] * b[2], c[3] * b[3]};
        },
        true, "colorize");

    auto gray = Custom(kGrayscaleShaderName, GetGrayscaleSource());
    ASSERT_TRUE(SetShaderConstant(gray.get(), "blend_color", blend));
    ExpectPixels(
        Draw(gray.get(), texture, target),
        [&](int x, int y)
        {
            const Rgba c = At(input, x, y);
            // Plain mean without luminance weights. Texel 0 is (0, 240, 20) with a mean of 86.67,
            // which the blend colour turns into (43, 22, 87); alpha is only scaled.
            const double g = (c[0] + c[1] + c[2]) / 3.0;
            return Rgba{g * b[0], g * b[1], g * b[2], c[3] * b[3]};
        },
        true, "grayscale");

    auto saturation = Custom(kSaturationShaderName, GetSaturationSource());
    // Each colour channel moves away from the mean by half its distance, and the 0 in the last
    // place leaves alpha out of it.
    const float amount[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    ASSERT_TRUE(SetShaderConstant(saturation.get(), "blend_color", blend));
    ASSERT_TRUE(SetShaderConstant(saturation.get(), "saturation", amount));
    ExpectPixels(
        Draw(saturation.get(), texture, target),
        [&](int x, int y)
        {
            const Rgba c = At(input, x, y);
            const double g = (c[0] + c[1] + c[2]) / 3.0;
            Rgba o;
            for (int i = 0; i < 4; ++i)
                o[i] = (c[i] + (c[i] - g) * amount[i]) * b[i];
            return o;
        },
        true, "saturation");

    // Half the texel and half its right neighbour (the sampler clamps at the edge).
    const float weights[6] = {0, 0, 0.5f, 1, 0, 0.5f};
    auto blur = Custom(kBlurShaderName, GetBlurSource());
    // The weights are triples of x offset, y offset and weight, with offsets in texels, and the
    // last argument counts triples, not floats.
    ASSERT_TRUE(SetShaderConstant(blur.get(), weights, 2));
    ASSERT_TRUE(SetShaderConstant(blur.get(), 2));
    // Turns texel offsets into texture coordinates: an offset of 1 becomes a step of 0.25 in u.
    ASSERT_TRUE(SetShaderTexScale(blur.get(), 1.0f / kSide, 1.0f / kSide));
    ExpectPixels(
        Draw(blur.get(), texture, target),
        [&](int x, int y)
        {
            // In the last column q is the same texel as p because of the clamp, so the average
            // leaves that column unchanged.
            const Rgba p = At(input, x, y), q = At(input, x + 1, y);
            return Rgba{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2, (p[3] + q[3]) / 2};
        },
        true, "blur");

    const float outlineWeights[3] = {0, 1, 1}; // the texel below
    const float red[4] = {1, 0, 0, 1};
    auto outline = Custom(kOutlineShaderName, GetOutlineSource());
    ASSERT_TRUE(SetShaderConstant(outline.get(), outlineWeights, 1));
    ASSERT_TRUE(SetShaderConstant(outline.get(), 1));
    ASSERT_TRUE(SetShaderTexScale(outline.get(), 1.0f / kSide, 1.0f / kSide));
    ASSERT_TRUE(SetShaderConstant(outline.get(), "outline_color", red));
    // The alpha threshold, the same 0.5 that the expected formula below tests against.
    ASSERT_TRUE(SetShaderConstant(outline.get(), 0.5f));
    ExpectPixels(
        Draw(outline.get(), texture, target),
        [&](int x, int y)
        {
            const Rgba p = At(input, x, y);
            // A texel above the threshold keeps its own colour; any other takes the outline colour
            // with the alpha of the texel below. Texel (1, 0) has alpha 15 and the one below it
            // 75, so the result is (255, 0, 0, 75).
            if (p[3] > 0.5)
                return p;
            return Rgba{1, 0, 0, At(input, x, y + 1)[3]};
        },
        true, "outline");
}

// OpenGL counts window rows from the bottom, so a shader that derives the mask position from the
// pixel position can be right in a texture and upside down in the window. One expected image has
// to hold for both.
TEST_F(Shaders, MaskFollowsANonSymmetricViewInTheWindowAndInARenderTarget)
{
    const std::vector<uint8_t> input = InputPixels();
    std::vector<uint8_t> maskBytes(kSide * kSide * 4, 0);
    for (int i = 0; i < kSide * kSide; ++i)
        maskBytes[i * 4 + 3] = static_cast<uint8_t>(i * 17);
    const os::TextureHandle texture = Texture(input);
    const os::TextureHandle mask = Texture(maskBytes);
    const os::TextureHandle target = Texture({}, true);

    // (x, y, 1) x M = ((y + 0.5) / 4, (x + 0.5) / 4, 1): the mask is read transposed.
    ob::misc::FloatMatrix view;
    // Pixel (2, 1) reads the mask at (0.375, 0.625), the centre of texel (1, 2), whose alpha is 9
    // * 17 = 153. An unswapped lookup would find texel (2, 1) with 102, so a mix-up of rows and
    // columns in the matrix cannot pass.
    view.m00 = 0;
    view.m01 = 0.25f;
    view.m10 = 0.25f;
    view.m11 = 0;
    view.m20 = 0.125f;
    view.m21 = 0.125f;
    auto shader = Custom(kMaskShaderName, GetMaskSource());
    ASSERT_TRUE(SetShaderConstant(shader.get(), view));
    // Normal blending over black shows the alpha in the colour, which the window keeps.
    auto expected = [&](int x, int y)
    {
        const Rgba c = At(input, x, y);
        // The index x * kSide + y is the transposed lookup that the matrix asks for.
        const double a = c[3] * maskBytes[(x * kSide + y) * 4 + 3] / 255.0;
        return Rgba{c[0] * a, c[1] * a, c[2] * a, 0};
    };
    // Handle 0 stands for the window and the other one for the texture target.
    for (os::TextureHandle where : {os::TextureHandle(0), target})
        ExpectPixels(Draw(shader.get(), texture, where, mask, BlendNormal), expected, false,
                     where == 0 ? "window" : "render target");
}

TEST_F(Shaders, FactoryCompileRules)
{
    // Twice the same name: one compile, the same shader.
    auto first = Custom(kColorizeShaderName, GetColorizeSource());
    const auto program = std::static_pointer_cast<CD3D9Shader>(first)->m_Program;
    // A different source under the same name on purpose: the name alone decides, so the grayscale
    // text is ignored and the colorize program stays.
    auto second =
        m_Factory->LoadCustomShader(ob::ShortString(kColorizeShaderName), GetGrayscaleSource()).lock();
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::static_pointer_cast<CD3D9Shader>(second)->m_Program, program);
    // A shader loaded as custom cannot be released as a resource. The call reports not found and
    // leaves it loaded.
    EXPECT_EQ(m_Factory->ReleaseResource(ob::ShortString(kColorizeShaderName)), ob::res::kResNotFound);
    EXPECT_TRUE(m_Factory->IsLoaded(ob::ShortString(kColorizeShaderName)));

    // A fragment-only asset draws.
    const std::string red = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0, 0.0, 0.0, 1.0); }\n";
    auto* desc =
        new ob::res::CShaderAssetDesc(ob::ShortString("Shader"), ob::ShortString("red"), ob::ShortString());
    auto* data = new ob::res::CAssetData();
    // Slot 1 holds the fragment text. Slot 0 counts but stays empty, and the factory must then
    // manage without a vertex text.
    data->m_Count = 2;
    // The buffer is lent, so the string has to stay alive while the factory reads it. The length
    // is passed along and does not depend on a terminator.
    data->m_Buffers[1] = {reinterpret_cast<const uint8_t*>(red.data()), uint32_t(red.size()),
                          ob::fs::kFileBufferLent};
    ASSERT_EQ(m_Factory->OnNewResource(desc, data), ob::res::kResOk) << m_Log.Text();
    auto shader = m_Factory->GetShader(ob::ShortString("red")).lock();
    ASSERT_TRUE(shader);
    const std::vector<uint8_t> pixels = Draw(shader.get(), Texture(InputPixels()), Texture({}, true));
    ExpectPixels(
        pixels,
        [](int, int) {
            return Rgba{1, 0, 0, 1};
        },
        true, "fragment-only asset");

    // The same id again, and a GLSL error with the compiler's text.
    desc =
        new ob::res::CShaderAssetDesc(ob::ShortString("Shader"), ob::ShortString("red"), ob::ShortString());
    // The answer for a known id does not depend on the data, which is null here.
    EXPECT_EQ(m_Factory->OnNewResource(desc, nullptr), ob::res::kResDuplicate);
    const std::string broken = "#version 330 core\nvoid main() { undefined_call(); }\n";
    desc = new ob::res::CShaderAssetDesc(ob::ShortString("Shader"), ob::ShortString("broken"),
                                         ob::ShortString());
    data = new ob::res::CAssetData();
    data->m_Count = 2;
    data->m_Buffers[1] = {reinterpret_cast<const uint8_t*>(broken.data()), uint32_t(broken.size()),
                          ob::fs::kFileBufferLent};
    // A compile error gives the same code as missing text. The log is what tells them apart, and
    // the id does not stay registered.
    EXPECT_EQ(m_Factory->OnNewResource(desc, data), ob::res::kResNotFound);
    EXPECT_NE(m_Log.Text().find("(fragment) LoadShader failed: "), std::string::npos) << m_Log.Text();
    EXPECT_NE(m_Log.Text().find("undefined_call"), std::string::npos);
    EXPECT_FALSE(m_Factory->IsLoaded(ob::ShortString("broken")));

    // No text at all.
    desc =
        new ob::res::CShaderAssetDesc(ob::ShortString("Shader"), ob::ShortString("empty"), ob::ShortString());
    EXPECT_EQ(m_Factory->OnNewResource(desc, new ob::res::CAssetData()), ob::res::kResNotFound);
    EXPECT_TRUE(m_Factory->GetShader(ob::ShortString()).expired());
}

// Follows one shader through three stages: no device and no program, compiled by Restore on a new
// device, then dropped on device loss and built again on use.
TEST_F(Shaders, AnAssetHandedOverBeforeTheDeviceCompilesAtItsFirstRestore)
{
    // The wrapper goes before the device it works on. The factory stays, since the asset is handed
    // to it while no device exists.
    m_Device.reset();
    m_Context.ReleaseDevice(true);
    ASSERT_EQ(m_Context.m_Device, nullptr);
    const std::string& text = GetColorizeSource().m_FragmentSource;
    auto* desc =
        new ob::res::CShaderAssetDesc(ob::ShortString("Shader"), ob::ShortString("early"), ob::ShortString());
    auto* data = new ob::res::CAssetData();
    data->m_Count = 2;
    data->m_Buffers[1] = {reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()),
                          ob::fs::kFileBufferLent};
    // Accepting the asset does not mean that it compiled. Without a device the shader is
    // registered and can be looked up, but its program stays 0.
    ASSERT_EQ(m_Factory->OnNewResource(desc, data), ob::res::kResOk);
    auto shader =
        std::static_pointer_cast<CD3D9Shader>(m_Factory->GetShader(ob::ShortString("early")).lock());
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->m_Program, 0u);
    const float white[4] = {1, 1, 1, 1};
    EXPECT_FALSE(SetShaderConstant(shader.get(), "blend_color", white)); // no device: nothing changes
    EXPECT_EQ(shader->m_ChangeCount, 0);

    ASSERT_TRUE(m_Context.CreateOrReset(nullptr, 8, 8, false));
    // Both m_Gl and the wrapper belonged to the released device, so they are set up again before
    // the shader is used.
    Start();
    EXPECT_TRUE(shader->Restore()) << m_Log.Text();
    EXPECT_NE(shader->m_Program, 0u);
    EXPECT_TRUE(SetShaderConstant(shader.get(), "blend_color", white));
    EXPECT_EQ(shader->m_ChangeCount, 1);
    // A constant the program does not have still counts as a change.
    EXPECT_FALSE(SetShaderConstant(shader.get(), "no_such_constant", white));
    // False alone does not say whether the count moved: it stays put without a device but rises
    // for an unknown name once a program exists.
    EXPECT_EQ(shader->m_ChangeCount, 2);

    // A full device loss drops the program; the next use makes it again from the kept texts.
    m_Factory->OnDeviceLost(false);
    EXPECT_EQ(shader->m_Program, 0u);
    // No Restore in between: asking for the program to draw with is enough to rebuild it.
    EXPECT_NE(shader->DrawProgram(), 0u);
}

} // namespace
