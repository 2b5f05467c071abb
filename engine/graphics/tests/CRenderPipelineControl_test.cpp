/*
 * Checks the settings side of a render pipeline control, without drawing. Setters and ReadSettings
 * fill the fields, and the mode decides whether the control owns an off-screen target. The fake
 * host supplies the device size and the view matrix, notes the size of each requested target in
 * m_TargetsMade and can refuse to make one. Settings are frozen while m_Active is set, and a copy
 * takes the settings but neither the running state nor the target.
 */
#include "RenderEffectsTestSupport.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/graphics/CRenderPipelineControl.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using graphics_test::Element;
using graphics_test::FakePipelineHost;
using ob::core::CSettingsGroup;
using ob::graphics::CRenderPipelineControl;
using ob::misc::FloatVector;

class PipelineControl : public ::testing::Test
{
protected:
    // Controls find the host without being given it. As a fixture member it exists before the
    // controls in a test body and outlives them.
    FakePipelineHost m_Host;
};

TEST_F(PipelineControl, NewControlIsModeOneWithoutTarget)
{
    CRenderPipelineControl c;
    EXPECT_EQ(c.m_Mode, 1);
    EXPECT_FALSE(c.m_Captured);
    EXPECT_TRUE(m_Host.m_TargetsMade.empty());
    EXPECT_TRUE(c.m_ClearTarget);
    EXPECT_TRUE(c.m_SaveState);
    EXPECT_EQ(c.m_Color, (ob::misc::Color{255, 255, 255, 255}));
}

TEST_F(PipelineControl, SetModeTwoMakesADeviceSizedTargetAndOneFreesIt)
{
    CRenderPipelineControl c;
    c.SetMode(2);
    ASSERT_TRUE(c.m_Captured);
    // m_Target is a shortcut to the surface inside m_Captured, so the two have to be set and
    // cleared together.
    EXPECT_EQ(c.m_Target, c.m_Captured->m_Surface);
    EXPECT_EQ(c.m_Target->m_Width, 1024);
    EXPECT_EQ(c.m_Target->m_Height, 768);
    EXPECT_TRUE(c.m_Target->m_Flags & ob::graphics::CSurface::kFlagEvictable);
    c.SetMode(1);
    EXPECT_FALSE(c.m_Captured);
    EXPECT_EQ(c.m_Target, nullptr);
    // The constructor that takes a mode makes the target as well, with no SetMode call.
    CRenderPipelineControl once(3);
    EXPECT_TRUE(once.m_Captured);
}

TEST_F(PipelineControl, TargetSizeFromSettings)
{
    m_Host.m_View.m00 = 0.5f;
    m_Host.m_View.m11 = 0.5f;
    m_Host.m_View.m20 = 7.0f; // the offset takes no part
    struct Case
    {
        const char* attributes;
        int width, height;
    };
    // The view's scale of 0.5 applies to a given rtsize unless adjust_rtsize is false: 300 x 200
    // becomes 150 x 100, and 301 x 201 gives 150.5 x 100.5, rounded up to 151 x 101. Without
    // rtsize the device size is used unscaled, whatever adjust_rtsize says.
    const Case cases[] = {
        {R"(rtsize="300 200")", 150, 100},      {R"(rtsize="300 200" adjust_rtsize="false")", 300, 200},
        {R"(rtsize="301 201")", 151, 101}, // ceil
        {R"(adjust_rtsize="true")", 1024, 768}, {R"(adjust_rtsize="false")", 1024, 768},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // All cases share one host, so the list is emptied before the next control makes its
        // target.
        m_Host.m_TargetsMade.clear();
        CRenderPipelineControl control;
        control.ReadSettings(*Element(std::string("<effect mode=\"on-stop\" ") + c.attributes + "/>"));
        ASSERT_EQ(m_Host.m_TargetsMade.size(), 1u); // one rebuild for the whole read
        EXPECT_EQ(m_Host.m_TargetsMade[0].x, c.width);
        EXPECT_EQ(m_Host.m_TargetsMade[0].y, c.height);
    }
}

TEST_F(PipelineControl, TransformationsMultiplyInDocumentOrder)
{
    struct Case
    {
        const char* children;
        FloatVector in, out;
    };
    // The first child acts on the point first: (0 + 10) x 2 = 20, but 0 x 2 + 10 = 10 the other
    // way round. Rotating (1, 0) by 90 gives (0, 1), and the offset moves it to (5, 2). In the
    // last case the missing ky reads as 0 and the unknown element is skipped.
    const Case cases[] = {
        {R"(<offset dx="10"/><scale kx="2" ky="2"/>)", {0, 0}, {20, 0}},
        {R"(<scale kx="2" ky="2"/><offset dx="10"/>)", {0, 0}, {10, 0}},
        {R"(<rotate angle="90"/><offset dx="5" dy="1"/>)", {1, 0}, {5, 2}},
        {R"(<scale kx="3"/><unknown dx="100"/>)", {1, 1}, {3, 0}}, // no ky flattens
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.children);
        CRenderPipelineControl control;
        control.ReadSettings(
            *Element(std::string("<effect><transformations>") + c.children + "</transformations></effect>"));
        ASSERT_TRUE(control.m_HasTransformation);
        const FloatVector p = control.m_Transformation.Transform(c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-5);
        EXPECT_NEAR(p.y, c.out.y, 1e-5);
    }
    CRenderPipelineControl empty;
    empty.ReadSettings(*Element("<effect><transformations/></effect>"));
    // An element without children does not count as a transformation.
    EXPECT_FALSE(empty.m_HasTransformation);
}

TEST_F(PipelineControl, KeywordsAndBooleans)
{
    CRenderPipelineControl c;
    c.ReadSettings(*Element(R"(<effect mode="none" blendmode="additive" blendmode_alpha="follow-rgb"
        rtclear="TRUE" savestate="false" relative="true" color="#128 1 2 3" rtclear_color="#1 2 3 4"
        clipping="1 2 3 4 5 6 7"/>)"));
    EXPECT_EQ(c.m_Mode, 0);
    EXPECT_EQ(c.m_BlendMode, 3);
    EXPECT_TRUE(c.m_HasBlendMode);
    EXPECT_EQ(c.m_AlphaBlendMode, 1);
    // The match is case-sensitive: "TRUE" reads as false and replaces the default, which is true.
    EXPECT_FALSE(c.m_ClearTarget);
    EXPECT_FALSE(c.m_SaveState);
    EXPECT_TRUE(c.m_Relative);
    EXPECT_TRUE(c.m_HasColor);
    // The first number after the sign is alpha and the other three are red, green and blue, all
    // decimal. Color keeps alpha last, hence 128 at the end.
    EXPECT_EQ(c.m_Color, (ob::misc::Color{1, 2, 3, 128}));
    EXPECT_EQ(c.m_ClearColor, (ob::misc::Color{2, 3, 4, 1}));
    ASSERT_TRUE(c.m_HasClipQuad);
    // The values fill four corners in pairs. Seven of them leave the last corner with x = 7 and no
    // y, which becomes 0.
    EXPECT_FLOAT_EQ(c.m_ClipQuad[3].x, 7);
    EXPECT_FLOAT_EQ(c.m_ClipQuad[3].y, 0); // missing value

    // Unknown keywords leave the values as they were.
    c.ReadSettings(*Element(R"(<effect mode="frozen" blendmode="multiply" blendmode_alpha="x"/>)"));
    EXPECT_EQ(c.m_Mode, 0);
    EXPECT_EQ(c.m_BlendMode, 3);
    EXPECT_EQ(c.m_AlphaBlendMode, 1);
}

TEST_F(PipelineControl, SettersAreIgnoredWhileActive)
{
    CRenderPipelineControl c;
    c.m_Active = true;
    c.SetMode(2);
    c.SetColor({1, 1, 1, 1});
    c.SetBlendMode(3);
    c.SetTargetSize(10, 10);
    c.SetRelative(true);
    c.ReadSettings(*Element(R"(<effect mode="once" color="#1 1 1 1"/>)"));
    // Each field still has its initial value and no target was requested, so ReadSettings is
    // ignored as a whole, like the single setters.
    EXPECT_EQ(c.m_Mode, 1);
    EXPECT_FALSE(c.m_HasColor);
    EXPECT_FALSE(c.m_HasBlendMode);
    EXPECT_FALSE(c.m_HasTargetSize);
    EXPECT_FALSE(c.m_Relative);
    EXPECT_TRUE(m_Host.m_TargetsMade.empty());
}

TEST_F(PipelineControl, CopyTakesSettingsAndAFreshTarget)
{
    CRenderPipelineControl a;
    a.SetColor({1, 2, 3, 4});
    a.SetTargetSize(64, 32);
    a.SetMode(3);
    // Running state, set by hand here so that the checks can tell it is not copied.
    a.m_IsCaptured = true;
    a.m_SavedNoClip = true;
    CRenderPipelineControl b(a);
    EXPECT_EQ(b.m_Mode, 3);
    EXPECT_TRUE(b.m_HasColor);
    EXPECT_EQ(b.m_Color, a.m_Color);
    EXPECT_FALSE(b.m_IsCaptured);
    EXPECT_FALSE(b.m_Active);
    EXPECT_FALSE(b.m_SavedNoClip);
    ASSERT_TRUE(b.m_Captured);
    // Sharing one target would let two controls draw over each other's picture. The copy makes its
    // own from the copied size.
    EXPECT_NE(b.m_Captured, a.m_Captured);
    EXPECT_EQ(b.m_Target->m_Width, 64);
    // Clone returns an object that the caller owns.
    std::unique_ptr<CRenderPipelineControl> clone(a.Clone());
    EXPECT_NE(clone->m_Captured, a.m_Captured);
}

TEST_F(PipelineControl, RefusedTargetIsLoggedOncePerControl)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.oblog");
    m_Host.m_RefuseTargets = true;
    CRenderPipelineControl c;
    c.SetMode(2);
    // Each mode change asks the host again, and m_TargetsMade counts refused requests too, but the
    // control logs the refusal only the first time.
    c.SetMode(4);
    EXPECT_FALSE(c.m_Captured);
    EXPECT_EQ(c.m_Target, nullptr);
    EXPECT_EQ(m_Host.m_TargetsMade.size(), 2u);
    EXPECT_EQ(log.Count("Can not create a 1024x768 render target"), 1u);
    m_Host.m_RefuseTargets = false;
    // A refusal is not final: the mode is still 4, so a rebuild gets the target once the host
    // agrees.
    c.RebuildTarget();
    EXPECT_TRUE(c.m_Captured);
}

TEST_F(PipelineControl, NonNumericSettingReadsZeroWithALine)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.oblog");
    CRenderPipelineControl c;
    c.ReadSettings(
        *Element(R"(<effect><transformations><offset dx="ten" dy="2"/></transformations></effect>)"));
    // The bad value costs only its own field: dx becomes 0 with a log line, and dy is still read.
    EXPECT_FLOAT_EQ(c.m_Transformation.m20, 0);
    EXPECT_FLOAT_EQ(c.m_Transformation.m21, 2);
    EXPECT_EQ(log.Count("is not a number"), 1u);
}

} // namespace
