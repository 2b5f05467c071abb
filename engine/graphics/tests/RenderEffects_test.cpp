/*
 * Builds render effects directly and through the registry, then checks their settings, filter
 * weights, matrices and clones. No real device is involved: a fake host records which shaders and
 * images the effects ask for. Registry cases write an XML file, load it, create controls by id and
 * compare both the objects and the logged errors. The host and the registry are process-wide
 * instances, so fixtures install their own before the test body and put the previous ones back
 * afterwards.
 */
#include "RenderEffectsTestSupport.h"

#include "engine/graphics/CRenderEffectsRegistry.h"
#include "engine/graphics/RenderEffects.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

namespace
{

using graphics_test::Element;
using graphics_test::FakePipelineHost;
using namespace ob::graphics;

float Sum(const std::vector<WeightTriple>& w)
{
    // The 0.0f start value makes the running total a float; an integer 0 would cut off the
    // fraction at every step.
    return std::accumulate(w.begin(), w.end(), 0.0f, [](float s, const WeightTriple& t) { return s + t.w; });
}

class RenderEffects : public ::testing::Test
{
protected:
    // Being a member, the host is installed before the test body builds its first effect and
    // removed after the body's locals are gone.
    FakePipelineHost m_Host;
};

TEST_F(RenderEffects, StartModesAndBuiltInShaders)
{
    struct Case
    {
        std::unique_ptr<CRenderPipelineControl> effect;
        int mode;
        const char* shader; // asked for at construction, or null
        bool texel;
    };
    // All the effects are constructed here, before the loop starts, so their own shader requests
    // are already in the host's record.
    Case cases[] = {
        {std::make_unique<CColorizeEffect>(), 1, kEffectColorizeShader, false},
        {std::make_unique<CGrayscaleEffect>(), 1, kEffectGrayscaleShader, false},
        {std::make_unique<CSaturationEffect>(), 1, kEffectSaturationShader, false},
        {std::make_unique<CGaussianBlurEffect>(), 1, kEffectBlurShader, true},
        {std::make_unique<COutlineEffect>(), 1, kEffectOutlineShader, true},
        {std::make_unique<CShadowEffect>(), 2, nullptr, false},
        {std::make_unique<CRenderMaskEffect>(), 1, nullptr, false}, // no mask, no shader
        {std::make_unique<CCompositeEffect>(), 0, nullptr, false},
    };
    for (Case& c : cases)
    {
        // Drops the requests left by the constructors or by the previous case, so that what
        // follows counts the clone alone.
        m_Host.m_ShadersAsked.clear();
        std::unique_ptr<CRenderPipelineControl> clone(c.effect->Clone());
        EXPECT_EQ(c.effect->m_Mode, c.mode);
        EXPECT_EQ(clone->m_Mode, c.mode);
        // typeid on a dereferenced polymorphic object gives its dynamic type, so a Clone inherited
        // from a base class and returning that base would be caught.
        EXPECT_EQ(typeid(*clone), typeid(*c.effect));
        if (c.shader != nullptr)
        {
            // The clone asks for its own reference.
            ASSERT_EQ(m_Host.m_ShadersAsked.size(), 1u) << c.shader;
            EXPECT_EQ(m_Host.m_ShadersAsked[0].first, c.shader);
            EXPECT_EQ(m_Host.m_ShadersAsked[0].second, c.texel);
        }
        else
            EXPECT_TRUE(m_Host.m_ShadersAsked.empty());
    }
    // Kept out of the table because it owns an inner blur whose mode differs from its own: the
    // shadow starts in mode 2, the blur inside it in mode 1.
    CBlurredShadowEffect blurred;
    EXPECT_EQ(blurred.m_Mode, 2);
    ASSERT_TRUE(blurred.m_Blur);
    EXPECT_EQ(blurred.m_Blur->m_Mode, 1);
    EXPECT_FALSE(blurred.m_Blur->m_SaveState);
}

TEST_F(RenderEffects, ClampsOfTheSettings)
{
    struct Case
    {
        const char* attributes;
        uint32_t size, radius;
        float saturation;
        int threshold;
    };
    // The expected ranges are 2 to 13 for size, 1 to 6 for radius and -1 to 1 for saturation. The
    // threshold is not clamped but cut to its low eight bits: 300 - 256 = 44, and -1 becomes 255.
    // The first row, with no attributes, gives the defaults.
    const Case cases[] = {
        {"", 3, 1, -0.5f, 0},
        {R"(size="1" radius="0" saturation="2" threshold="300")", 2, 1, 1.0f, 44},
        {R"(size="20" radius="9" saturation="-3" threshold="-1")", 13, 6, -1.0f, 255},
        {R"(size="-1" radius="-1")", 13, 6, -0.5f, 0},         // unsigned: negative wraps to the top
        {R"(size="" radius="" saturation="")", 2, 1, 0.0f, 0}, // empty reads 0
        {R"(size="7" radius="4" saturation="0.25")", 7, 4, 0.25f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // One element feeds all three effects; each picks out its own attributes and is
        // undisturbed by the rest.
        const auto e = Element(std::string("<effect ") + c.attributes + "/>");
        CGaussianBlurEffect blur;
        COutlineEffect outline;
        CSaturationEffect saturation;
        // Cleared first, so that the last check proves ReadSettings itself sets the flag and does
        // not just find it left over from construction.
        blur.m_Dirty = outline.m_Dirty = saturation.m_Dirty = false;
        blur.ReadSettings(*e);
        outline.ReadSettings(*e);
        saturation.ReadSettings(*e);
        EXPECT_EQ(blur.m_Size, c.size);
        EXPECT_EQ(outline.m_Radius, c.radius);
        EXPECT_FLOAT_EQ(saturation.m_Saturation, c.saturation);
        EXPECT_EQ(outline.m_Threshold, c.threshold);
        EXPECT_TRUE(blur.m_Dirty && outline.m_Dirty && saturation.m_Dirty);
    }
}

TEST_F(RenderEffects, BlurWeights)
{
    CGaussianBlurEffect blur;
    blur.ReadSettings(*Element(R"(<effect k="0.5" size="3"/>)"));
    blur.ComputeWeights();
    // Size 3 gives a 3 x 3 grid. The weights add up to 1, so blurring a flat area leaves its
    // brightness unchanged.
    ASSERT_EQ(blur.m_Weights.size(), 9u);
    EXPECT_NEAR(Sum(blur.m_Weights), 1.0f, 1e-5);
    EXPECT_FLOAT_EQ(blur.m_Weights[0].x, -1.5f);
    EXPECT_FLOAT_EQ(blur.m_Weights[0].y, -1.5f);
    // x is the slow index and y the fast one, both starting at -size / 2. Entry 5 is row 1, column
    // 2, so x = 1 - 1.5 = -0.5 and y = 2 - 1.5 = 0.5.
    EXPECT_FLOAT_EQ(blur.m_Weights[5].x, -0.5f);
    EXPECT_FLOAT_EQ(blur.m_Weights[5].y, 0.5f);
    // Computing the weights also clears the flag that ReadSettings raised.
    EXPECT_FALSE(blur.m_Dirty);

    // k 0 is the default, not a division by zero.
    CGaussianBlurEffect zero;
    // With no size given the default of 3 applies, so the nine weights can be compared one by one
    // with those of k 0.5 above.
    zero.ReadSettings(*Element(R"(<effect k="0"/>)"));
    zero.ComputeWeights();
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(zero.m_Weights[i].w, blur.m_Weights[i].w);
    // A negative k only enters squared.
    CGaussianBlurEffect negative;
    negative.ReadSettings(*Element(R"(<effect k="-0.5"/>)"));
    negative.ComputeWeights();
    EXPECT_FLOAT_EQ(negative.m_Weights[4].w, blur.m_Weights[4].w);

    // With false the number of weights is the constant kFixedWeightCount instead of size squared,
    // here 9, and the sum must still be 1.
    blur.ComputeWeights(false);
    EXPECT_EQ(blur.m_Weights.size(), kFixedWeightCount);
    EXPECT_NEAR(Sum(blur.m_Weights), 1.0f, 1e-5);
}

TEST_F(RenderEffects, OutlineWeights)
{
    COutlineEffect solid;
    solid.ComputeWeights();
    // The default radius 1 spans -1 to 1 on both axes, hence 3 x 3 entries.
    ASSERT_EQ(solid.m_Weights.size(), 9u);
    // A weight is 1 within the radius and 0 outside. The corners lie 1.41 from the centre, beyond
    // radius 1, so a plus shape remains. Unlike the blur weights, these are not scaled to add up
    // to 1.
    const float expected[9] = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(solid.m_Weights[i].w, expected[i]) << i;
    // Offsets are whole steps from the centre, without the half step that the blur's even split
    // gives.
    EXPECT_FLOAT_EQ(solid.m_Weights[0].x, -1);

    COutlineEffect gradient;
    gradient.ReadSettings(*Element(R"(<effect outline_mode="gradient" radius="3"/>)"));
    gradient.ComputeWeights();
    // Radius 3 spans 7 x 7 entries, which puts the centre at 3 x 7 + 3 = 24 and a corner, at
    // distance 4.24, outside the circle.
    ASSERT_EQ(gradient.m_Weights.size(), 49u);
    EXPECT_NEAR(Sum(gradient.m_Weights), 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(gradient.m_Weights[24].w, 0);                          // centre
    EXPECT_GT(gradient.m_Weights[24 + 2].w, gradient.m_Weights[24 + 1].w); // grows outwards
    EXPECT_FLOAT_EQ(gradient.m_Weights[0].w, 0);                           // corner outside the radius

    // An unknown mode name leaves the current value alone. The effect is already in gradient mode,
    // so staying there shows that it does not fall back to the solid default.
    gradient.ReadSettings(*Element(R"(<effect outline_mode="dotted"/>)"));
    EXPECT_EQ(gradient.m_OutlineMode, COutlineEffect::kGradient);
}

TEST_F(RenderEffects, ShadowMatrixAndMode)
{
    CShadowEffect shadow;
    // The matrix is usable straight after construction, before any settings are read; it moves
    // this point by (1, 2).
    const ob::misc::FloatVector p = shadow.m_ShadowMatrix.Transform({10, 20});
    EXPECT_FLOAT_EQ(p.x, 11);
    EXPECT_FLOAT_EQ(p.y, 22);
    EXPECT_EQ(shadow.m_BlendColor, (ob::misc::Color{0, 0, 0, 150}));

    shadow.ReadSettings(*Element(R"(<effect mode="on-start" scale="2" offset="3 4" refpoint="10 10"/>)"));
    EXPECT_EQ(shadow.m_Mode, 2);
    EXPECT_FLOAT_EQ(shadow.m_Scale.y, 0); // a missing second value reads 0
    // ((p + offset - ref) x scale) + ref
    const ob::misc::FloatVector q = shadow.m_ShadowMatrix.Transform({20, 20});
    // For x this is (20 + 3 - 10) x 2 + 10 = 36. For y the factor is 0, so every point lands on
    // the reference height 10.
    EXPECT_FLOAT_EQ(q.x, (20 + 3 - 10) * 2 + 10);
    EXPECT_FLOAT_EQ(q.y, 10);
    shadow.SetMode(4);
    EXPECT_EQ(shadow.m_Mode, 4);
}

TEST_F(RenderEffects, BlurredShadowInnerBlurStaysModeOneWithoutSavedState)
{
    CBlurredShadowEffect e;
    e.ReadSettings(
        *Element(R"(<effect offset="5 5"><blur mode="once" savestate="true" size="5" k="1.5"/></effect>)"));
    // The nested element asks for another mode and for saved state, yet both are overridden after
    // reading, while size and k pass through to the inner blur.
    EXPECT_EQ(e.m_Blur->m_Mode, 1);
    EXPECT_FALSE(e.m_Blur->m_SaveState);
    EXPECT_EQ(e.m_Blur->m_Size, 5u);
    EXPECT_FLOAT_EQ(e.m_Blur->m_Sigma, 1.5f);
    EXPECT_FALSE(e.m_Blur->m_Captured);
    std::unique_ptr<CRenderPipelineControl> clone(e.Clone());
    auto* c = static_cast<CBlurredShadowEffect*>(clone.get());
    // The clone has to own a separate blur; sharing one would let a change to either effect's
    // settings show up in the other.
    EXPECT_NE(c->m_Blur, e.m_Blur);
    EXPECT_EQ(c->m_Blur->m_Size, 5u);
    EXPECT_FLOAT_EQ(c->m_Offset.x, 5);
}

TEST(ConstantUpload, ResendRule)
{
    struct Case
    {
        bool set, dirty;
        int count, sent;
        bool resend;
    };
    // Constants may be skipped in one situation: they are set, the settings are not dirty, and the
    // two counters agree on a non-zero value. The last row shows why equality is not enough, since
    // 0 and 0 match before anything has been counted.
    const Case cases[] = {
        {true, false, 5, 5, false}, // nothing changed
        {false, false, 5, 5, true}, // the device dropped the constants
        {true, true, 5, 5, true},   // own settings read
        {true, false, 6, 5, true},  // another user wrote in between
        {true, false, 0, 0, true},  // never counted
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedsConstantUpload(c.set, c.dirty, c.count, c.sent), c.resend);
}

// The registry over a file of descriptions.
class EffectsRegistry : public ::testing::Test
{
protected:
    void Load(const std::string& body)
    {
        // Each call writes the same file name, so a second Load in one test replaces the
        // descriptions on disk before they are read.
        m_Registry.LoadEffects(ob::fs::CPath::FromUtf8(m_Dir.Write("render_effects.xml", body)));
    }
    // Declaration order matters from here on. The log file lives in the temporary directory, so
    // the directory is created first and, as members are destroyed in reverse, removed last. The
    // registry must exist before its address is installed.
    FakePipelineHost m_Host;
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "log.oblog"};
    CRenderEffectsRegistry m_Registry;
    CRenderEffectsRegistry* m_Previous = CRenderEffectsRegistry::ReplaceInstance(&m_Registry);
    // The destructor body runs before the members are destroyed, so the registry is no longer the
    // current instance by the time it goes away.
    ~EffectsRegistry() override { CRenderEffectsRegistry::ReplaceInstance(m_Previous); }
};

TEST_F(EffectsRegistry, ReadsGroupsToAnyDepthLaterIdsWinEmptyIdsIgnored)
{
    Load(R"(<?xml version="1.0"?>
<RenderEffects>
  <effect id="tint" class="colorize" blend_color="#255 1 2 3"/>
  <group><group><effect id="deep" class="saturation" saturation="0.5"/></group></group>
  <other><effect id="hidden" class="basic"/></other>
  <effect id="" class="basic"/>
  <effect class="basic"/>
  <effect id="tint" class="colorize" blend_color="#255 9 9 9"/>
</RenderEffects>)");
    // Of the six effects, the two named "tint" share one entry, "hidden" sits under an element
    // that is not a group, and two have no usable id. That leaves "tint" and "deep".
    EXPECT_EQ(m_Registry.m_Effects.size(), 2u);
    EXPECT_EQ(m_Registry.m_Classes.size(), 10u);
    // The caller owns the returned control, hence the unique_ptr around each call.
    std::unique_ptr<CRenderPipelineControl> tint(m_Registry.CreateControl(ob::ShortString("tint")));
    ASSERT_NE(dynamic_cast<CColorizeEffect*>(tint.get()), nullptr);
    EXPECT_EQ(static_cast<CColorizeEffect*>(tint.get())->m_BlendColor, (ob::misc::Color{9, 9, 9, 255}));
    std::unique_ptr<CRenderPipelineControl> deep(m_Registry.CreateControl(ob::ShortString("deep")));
    ASSERT_NE(dynamic_cast<CSaturationEffect*>(deep.get()), nullptr);
    EXPECT_FLOAT_EQ(static_cast<CSaturationEffect*>(deep.get())->m_Saturation, 0.5f);
    // Skipping an entry while loading shows up here, as a null control and one logged error.
    EXPECT_EQ(m_Registry.CreateControl(ob::ShortString("hidden")), nullptr);
    EXPECT_EQ(m_Log.Count("Can not find effect 'hidden'"), 1u);
    // Each control is independent.
    std::unique_ptr<CRenderPipelineControl> again(m_Registry.CreateControl(ob::ShortString("tint")));
    EXPECT_NE(again.get(), tint.get());
}

TEST_F(EffectsRegistry, UnknownClassAndMissingFile)
{
    Load(R"(<?xml version="1.0"?><RenderEffects><effect id="x" class="sparkle"/></RenderEffects>)");
    EXPECT_EQ(m_Registry.CreateControl(ob::ShortString("x")), nullptr);
    // The count covers loading and creation together, so the bad class is reported once in all.
    EXPECT_EQ(m_Log.Count("Can not find class 'sparkle' for effect 'x'"), 1u);

    m_Registry.LoadEffects(ob::fs::CPath::FromUtf8(m_Dir / "missing.xml"));
    EXPECT_EQ(m_Log.Count("Can not load effects from '" + (m_Dir / "missing.xml") + "'"), 1u);
    Load(R"(<?xml version="1.0"?><Effects/>)");
    // A file that parses but has the wrong root element fails like a missing one. The shorter text
    // matches both messages, so the total is 2.
    EXPECT_EQ(m_Log.Count("Can not load effects from"), 2u);
}

TEST_F(EffectsRegistry, CompositeBuildsChildrenInOrderAndRefusesItself)
{
    // The composites name other effects by id. "loop" and "loop2" refer to each other, so building
    // them without a check would never end.
    Load(R"(<?xml version="1.0"?>
<RenderEffects>
  <effect id="B" class="gaussian_blur" size="5"/>
  <effect id="C" class="shadow" mode="on-start"/>
  <effect id="both" class="composite"><effect id="B"/><effect id="nope"/><effect id="C"/></effect>
  <effect id="loop" class="composite"><effect id="B"/><effect id="loop2"/></effect>
  <effect id="loop2" class="composite"><effect id="loop"/></effect>
</RenderEffects>)");
    std::unique_ptr<CRenderPipelineControl> both(m_Registry.CreateControl(ob::ShortString("both")));
    auto* composite = dynamic_cast<CCompositeEffect*>(both.get());
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(composite->m_Mode, 0);
    // The unknown "nope" is logged and dropped, and the remaining children close up in file order:
    // the blur at 0, the shadow at 1.
    ASSERT_EQ(composite->m_Effects.size(), 2u);
    EXPECT_NE(dynamic_cast<CGaussianBlurEffect*>(composite->m_Effects[0].get()), nullptr);
    EXPECT_EQ(composite->m_Effects[1]->m_Mode, 2); // "shadow" read with "on-start"
    EXPECT_EQ(m_Log.Count("Can not find effect 'nope'"), 1u);
    // Cloning a composite has to bring its children along, not just the empty container.
    std::unique_ptr<CRenderPipelineControl> copy(composite->Clone());
    EXPECT_EQ(static_cast<CCompositeEffect*>(copy.get())->m_Effects.size(), 2u);

    std::unique_ptr<CRenderPipelineControl> loop(m_Registry.CreateControl(ob::ShortString("loop")));
    auto* outer = dynamic_cast<CCompositeEffect*>(loop.get());
    ASSERT_NE(outer, nullptr);
    // "loop" builds the blur and then "loop2"; while building, "loop2" meets "loop" again and is
    // refused that child. The cycle is cut at the inner level, so the outer effect keeps both
    // children and the inner one ends up empty.
    ASSERT_EQ(outer->m_Effects.size(), 2u);
    auto* inner = dynamic_cast<CCompositeEffect*>(outer->m_Effects[1].get());
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->m_Effects.empty());
    EXPECT_EQ(m_Log.Count("Effect 'loop' contains itself"), 1u);
}

TEST_F(EffectsRegistry, MaskAsksTheFactoryForItsImage)
{
    Load(
        R"(<?xml version="1.0"?><RenderEffects><effect id="m" class="render_mask" mask="hole"/></RenderEffects>)");
    std::unique_ptr<CRenderPipelineControl> mask(m_Registry.CreateControl(ob::ShortString("m")));
    ASSERT_NE(dynamic_cast<CRenderMaskEffect*>(mask.get()), nullptr);
    ASSERT_EQ(m_Host.m_ImagesAsked.size(), 1u);
    EXPECT_EQ(m_Host.m_ImagesAsked[0], "hole");
    // The fake host answers null for every image. The control is still created, but without a
    // shader.
    EXPECT_EQ(static_cast<CRenderMaskEffect*>(mask.get())->m_EffectShader, nullptr); // unknown image
}

} // namespace

namespace
{

// The sample that ships in content/ reads whole and builds every effect it names.
TEST(SampleRenderEffects, EveryEffectBuilds)
{
    using namespace ob::graphics;
    // The host comes first because building the effects asks it for shaders.
    graphics_test::FakePipelineHost host;
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.oblog");
    const std::string path = std::string(OB_SOURCE_DIR) + "/content/properties/render_effects.xml";
    CRenderEffectsRegistry registry;
    CRenderEffectsRegistry* previous = CRenderEffectsRegistry::ReplaceInstance(&registry);
    registry.LoadEffects(ob::fs::CPath::FromUtf8(path));
    EXPECT_EQ(registry.m_Effects.size(), 10u);
    // Creating a control for each stored id also resolves the children that composites refer to,
    // which loading alone would not prove.
    for (const auto& [id, desc] : registry.m_Effects)
    {
        std::unique_ptr<CRenderPipelineControl> control(registry.CreateControl(id));
        EXPECT_NE(control, nullptr) << id.c_str();
    }
    std::unique_ptr<CRenderPipelineControl> both(registry.CreateControl(ob::ShortString("highlight_shadow")));
    EXPECT_EQ(static_cast<CCompositeEffect*>(both.get())->m_Effects.size(), 2u);
    // The registry's error messages begin with "Can not", so one count covers loading as well as
    // every control built above.
    EXPECT_EQ(log.Count("Can not"), 0u);
    // The registry is a local variable, so the previous instance must be put back before the scope
    // ends.
    CRenderEffectsRegistry::ReplaceInstance(previous);
}

} // namespace
