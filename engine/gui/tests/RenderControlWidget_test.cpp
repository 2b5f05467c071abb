// The render-control widget and the two widget effects: which effect a template attaches, style
// and element names, cloning with the effect, the effects bracketing the subtree's drawing, and
// dependencies.

#include "engine/graphics/CRenderPipelineControl.h"
#include "engine/graphics/RenderEffects.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CRenderControlWidget.h"
#include "engine/gui/CWidgetEffects.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "engine/gui/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::core::CSettingsGroup;
using ob::misc::CRefPtr;
using widget_test::Attributes;

// The outcome a table row expects from reading a template; none also stands for an effect of
// neither class.
enum class Kind
{
    none,
    shader,
    mask
};

// Judges by the effect attached last. The mask cast is tried first, so an effect that matched both
// classes would count as a mask.
Kind KindOf(const CBaseWidget& widget)
{
    // back() must not be called on an empty list.
    if (widget.GetEffects().empty())
        return Kind::none;
    if (dynamic_cast<const CMaskEffect*>(widget.GetEffects().back().get()))
        return Kind::mask;
    if (dynamic_cast<const CShaderEffect*>(widget.GetEffects().back().get()))
        return Kind::shader;
    return Kind::none;
}

// Each row builds a style with the id "fx" and an element that selects it, then reads both into a
// new widget. The effect and the two stored names are checked apart, because a widget can keep a
// shader name while the effect it carries is a mask.
TEST(RenderControl, WhichEffectATemplateAttaches)
{
    struct Case
    {
        const char* name;
        // These lists only refer to their values, which live as long as the cases array; a Case
        // must not be kept beyond it.
        std::initializer_list<std::pair<const char*, const char*>> style, element;
        Kind expected;
        const char* shader;
        const char* mask;
    };
    // The shader and the mask are settled separately, the element's attribute winning over the
    // style's. In "style mask" the mask "round" comes from the style and the shader "dim" from the
    // element; both names are kept and the mask decides the effect. In "present empty shader" the
    // empty attribute still overrides "glow", so no effect is attached.
    const Case cases[] = {
        {"mask wins", {}, {{"shader", "glow"}, {"mask", "round"}}, Kind::mask, "glow", "round"},
        {"style shader", {{"shader", "glow"}}, {}, Kind::shader, "glow", ""},
        {"element over style", {{"shader", "glow"}}, {{"shader", "dim"}}, Kind::shader, "dim", ""},
        {"present empty shader", {{"shader", "glow"}}, {{"shader", ""}}, Kind::none, "", ""},
        {"style mask", {{"mask", "round"}}, {{"shader", "dim"}}, Kind::mask, "dim", "round"},
        {"nothing", {}, {}, Kind::none, "", ""},
    };
    for (const Case& c : cases)
    {
        CSettingsGroup templates, element;
        auto style = boost::make_shared<CSettingsGroup>(ShortString("render_control_template"));
        Attributes(*style, {{"id", "fx"}});
        // Adds to the id set just before, so the row's attributes and the id end up in the same
        // group.
        Attributes(*style, c.style);
        templates.AddGroup(ShortString(), style);
        Attributes(element, {{"render_control_template", "fx"}});
        Attributes(element, c.element);
        // A new widget for each row, since effects add up from one reading to the next.
        CRenderControlWidget widget;
        widget.ReadTemplate(element, templates);
        EXPECT_EQ(KindOf(widget), c.expected) << c.name;
        // Even with both a shader and a mask, one reading attaches a single effect.
        EXPECT_LE(widget.GetEffects().size(), 1u) << c.name;
        EXPECT_EQ(widget.GetShaderName().View(), c.shader) << c.name;
        EXPECT_EQ(widget.GetMaskName().View(), c.mask) << c.name;
        // Each reading attaches one more.
        if (c.expected != Kind::none)
        {
            widget.ReadTemplate(element, templates);
            EXPECT_EQ(widget.GetEffects().size(), 2u) << c.name;
        }
    }
}

// Follows one shader effect through a deep clone, then compares the names reported with a shader
// alone and with a shader and a mask.
TEST(RenderControl, CloneCarriesAClonedEffectAndDependencies)
{
    CSettingsGroup templates, element;
    auto widget = ob::misc::MakeRef<CRenderControlWidget>(ShortString("fx"));
    widget->ReadTemplate(Attributes(element, {{"shader", "glow"}}), templates);
    ASSERT_EQ(widget->GetEffects().size(), 1u);
    // The plain child has no resources to name, so the dependency list below still holds one
    // entry.
    widget->AddChild(ob::misc::MakeRef<CWidget>(ShortString("inner"), 0, 0));

    CRefPtr<CBaseWidget> copy = widget->DeepClone();
    auto* clone = dynamic_cast<CRenderControlWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetShaderName().View(), "glow");
    // Exactly one: the clone carries a copy of the effect and does not gain a second from its
    // stored shader name.
    ASSERT_EQ(clone->GetEffects().size(), 1u);
    auto* original = dynamic_cast<CShaderEffect*>(widget->GetEffects()[0].get());
    auto* cloned = dynamic_cast<CShaderEffect*>(clone->GetEffects()[0].get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    ASSERT_NE(cloned->GetControl(), nullptr);
    // With a control of its own, the clone's effect does not switch the original's on and off
    // while drawing.
    EXPECT_NE(cloned->GetControl(), original->GetControl());
    EXPECT_EQ(cloned->GetControl()->m_Mode, ob::graphics::CRenderPipelineControl::kModeOnStart);

    std::vector<ShortString> names;
    EXPECT_EQ(widget->CollectDependencies(names, ShortString()), 0u);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].View(), "glow");

    CSettingsGroup both;
    CRenderControlWidget masked;
    masked.ReadTemplate(Attributes(both, {{"shader", "glow"}, {"mask", "round"}}), templates);
    // Emptied first so that the count below covers the masked widget alone.
    names.clear();
    masked.CollectDependencies(names, ShortString());
    ASSERT_EQ(names.size(), 2u);
    // The shader is still reported, and ahead of the mask, although the effect attached is the
    // mask.
    EXPECT_EQ(names[0].View(), "glow");
    EXPECT_EQ(names[1].View(), "round");
    EXPECT_TRUE(masked.Prefetch());

    // Clones the effect directly, without its widget: the copy has a control and starts
    // unfinished.
    CRefPtr<CEffect> maskCopy = masked.GetEffects()[0]->Clone();
    auto* maskClone = dynamic_cast<CMaskEffect*>(maskCopy.get());
    ASSERT_NE(maskClone, nullptr);
    EXPECT_NE(maskClone->GetControl(), nullptr);
    EXPECT_FALSE(maskClone->IsFinished());
}

// Adds nothing to the renderer fixture; it only gives the drawing test a renderer, which the tests
// above do without.
class RenderControlDraw : public graphics_test::RendererTest
{
};

// The control has to be active while the children draw and inactive once Render returns. The state
// in between can't be seen from outside, so a child records it.
TEST_F(RenderControlDraw, TheEffectBracketsTheSubtree)
{
    Begin();
    CSettingsGroup templates, element;
    auto widget = ob::misc::MakeRef<CRenderControlWidget>(ShortString("fx"));
    widget->SetSize(50, 50);
    widget->ReadTemplate(Attributes(element, {{"shader", "glow"}}), templates);
    // The widget holds the effect, so this pointer is good for the whole test.
    auto* effect = dynamic_cast<CShaderEffect*>(widget->GetEffects()[0].get());
    ASSERT_NE(effect, nullptr);

    // A child that looks at the control while it draws.
    struct Probe : CWidget
    {
        explicit Probe(ob::graphics::CRenderPipelineControl* c)
            : CWidget(ShortString("probe"), 0, 0), control(c)
        {
        }
        void Draw(ob::graphics::CRenderer& renderer) override
        {
            // Read here because the control is switched off again by the time Render returns.
            activeWhileDrawn = control->m_Active;
            CWidget::Draw(renderer);
        }
        // Not owned: the control comes from the effect of the parent widget, which the test holds
        // throughout.
        ob::graphics::CRenderPipelineControl* control;
        // Starts false, so the test also fails if the child is never drawn.
        bool activeWhileDrawn = false;
    };
    auto probe = ob::misc::MakeRef<Probe>(effect->GetControl());
    widget->AddChild(probe);
    widget->Render(*m_Renderer);
    EXPECT_TRUE(probe->activeWhileDrawn);
    EXPECT_FALSE(effect->GetControl()->m_Active);
}

} // namespace

namespace
{

// Checks the class behind each type name, then the state of objects made without a template.
TEST(WidgetTypes, TheFourTypesCreateTheirClasses)
{
    RegisterWidgetTypes();
    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    // The name is already taken, so the image creator is refused and "label_widget" still makes a
    // label below.
    EXPECT_FALSE(registry.Register(ShortString("label_widget"), MakeWidgetCreator<CImageWidget>()));
    // The returned reference lasts until the end of the expression that calls this, so the casts
    // below are compared with null at once and not kept.
    const auto made = [&](const char* type)
    { return CRefPtr<CWidget>(registry.CreateObject(ShortString(type))); };
    EXPECT_NE(dynamic_cast<CLabelWidget*>(made("label_widget").get()), nullptr);
    EXPECT_NE(dynamic_cast<CImageWidget*>(made("image_widget").get()), nullptr);
    EXPECT_NE(dynamic_cast<CProgressBarWidget*>(made("progress_bar_widget").get()), nullptr);
    EXPECT_NE(dynamic_cast<CRenderControlWidget*>(made("render_control_widget").get()), nullptr);
    EXPECT_FALSE(registry.IsRegistered(ShortString("Label_widget")));
    // Made empty: no name, no image, size (0, 0); the bar with its two parts.
    CRefPtr<CWidget> image = made("image_widget");
    EXPECT_TRUE(image->GetName().View().empty());
    EXPECT_FLOAT_EQ(image->GetSize().x, 0.0f);
    // Both parts exist from construction, before any template or image is set.
    EXPECT_EQ(made("progress_bar_widget")->GetChildren().size(), 2u);
}

} // namespace
