// The label: text measures, natural size, font scale, automatic scaling in its four modes and the
// area search, justification, template reading, drawing and cloning.

#include "engine/graphics/tests/FontTestSupport.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/tests/WidgetTestSupport.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CStringsFactory.h"

#include <gtest/gtest.h>

#include <cmath>

#include <boost/make_shared.hpp>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::WString;
using ob::core::CSettingsGroup;
using ob::misc::CRefPtr;
using widget_test::Attributes;

class Label : public graphics_test::RendererTest
{
protected:
    // The text is set last, because SetText is what makes the label fit itself to the size and
    // mode given before. With scaling off the label may come back larger than asked: eleven
    // characters in a width of 60 give 110.
    CRefPtr<CLabelWidget> Make(const WString& text, float w, float h,
                               uint32_t mode = CLabelWidget::kAutoScaleFull)
    {
        auto label = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString("label"));
        label->SetSize(w, h);
        label->SetAutoScale(mode, false);
        label->SetText(text);
        return label;
    }
    widget_test::TestFont m_Font;
};

TEST_F(Label, MeasuresOneLineOrThroughTheLastCharacter)
{
    auto label = Make(u"abcde fghij", 60, 200, CLabelWidget::kAutoScaleNone);
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 110.0f);
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).y, 40.0f);
    // Wrapped: the box width, and the last character's bottom on the second line.
    label->SetMultiLine(true);
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 110.0f) << "the label grew to its one-line text";
    // The width has to be set again after the text, since SetText has already widened the label.
    label->SetSize(60, 200);
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 60.0f);
    // At 60 wide only "abcde" fits on the first line, so two lines of 40 make 80.
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).y, 80.0f);
    // Adaptive: a text without a space stays on one line.
    label->SetAdaptiveMultiLine(true);
    label->SetText(u"abcdefghij");
    // Multi-line is still switched on here; the missing space alone makes the label act as a
    // single line.
    EXPECT_FALSE(label->IsEffectivelyMultiLine());
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).x, 100.0f);
    EXPECT_FLOAT_EQ(label->MeasureText(1.0f).y, 40.0f);
    label->SetText(u"abcde fghij");
    EXPECT_TRUE(label->IsEffectivelyMultiLine());

    // Built without a font, so there is nothing to measure with and both extents are zero.
    CLabelWidget none;
    none.SetText(u"abc");
    EXPECT_FLOAT_EQ(none.MeasureText(1.0f).x, 0.0f);
    EXPECT_FLOAT_EQ(none.MeasureText(1.0f).y, 0.0f);
}

TEST_F(Label, AutoScaleModes)
{
    struct Case
    {
        uint32_t mode;
        float w, h, expected;
    };
    // The text measures 100 x 40 at reference scale 1.
    const Case cases[] = {
        {CLabelWidget::kAutoScaleFull, 200, 40, 2.0f},   // both ratios >= 1: the larger
        {CLabelWidget::kAutoScaleFull, 50, 40, 0.5f},    // else the smaller
        {CLabelWidget::kAutoScaleMinor, 150, 40, 1.0f},  // 1.5 capped at the reference
        {CLabelWidget::kAutoScaleMinor, 50, 40, 0.5f},   //
        {CLabelWidget::kAutoScaleMajor, 80, 40, 1.0f},   // 0.8 raised to the reference
        {CLabelWidget::kAutoScaleMajor, 300, 40, 3.0f},  //
        {CLabelWidget::kAutoScaleFull, 100000, 40, 100}, // clamped
    };
    for (const Case& c : cases)
    {
        // The ratios are width / 100 and height / 40. For 200 by 40 they are 2 and 1, and the
        // larger wins; for 50 by 40 they are 0.5 and 1, and the smaller wins. A width of 100000
        // gives 1000, which is cut to 100.
        auto label = Make(u"abcdefghij", c.w, c.h, c.mode);
        EXPECT_FLOAT_EQ(label->GetFontScale(), c.expected) << c.mode << " " << c.w;
        // The fit shows in the transform, not in the size: the diagonal carries the scale while
        // the box keeps the width it was given.
        EXPECT_FLOAT_EQ(label->GetTransform().m00, c.expected);
        EXPECT_FLOAT_EQ(label->GetTransform().m11, c.expected);
        EXPECT_FLOAT_EQ(label->GetSize().x, c.w) << "a fitted label keeps its size";
    }
}

TEST_F(Label, FontScaleIsClampedAndScalesTheFirstTwoColumns)
{
    CLabelWidget label;
    // Nine different values, so each cell can be followed on its own.
    ob::misc::FloatMatrix m{1, 2, 3, 4, 5, 6, 7, 8, 9};
    label.SetTransform(m);
    // Raised to the lower limit of 0.1 before the matrix is touched, hence 0.1 and not 0.05 in the
    // cells below.
    label.SetFontScale(0.05f);
    EXPECT_FLOAT_EQ(label.GetFontScale(), 0.1f);
    const ob::misc::FloatMatrix& t = label.GetTransform();
    EXPECT_FLOAT_EQ(t.m00, 0.1f);
    EXPECT_FLOAT_EQ(t.m01, 0.2f);
    EXPECT_FLOAT_EQ(t.m02, 3.0f);
    EXPECT_FLOAT_EQ(t.m10, 0.4f);
    EXPECT_FLOAT_EQ(t.m11, 0.5f);
    EXPECT_FLOAT_EQ(t.m12, 6.0f);
    EXPECT_FLOAT_EQ(t.m20, 0.7f);
    EXPECT_FLOAT_EQ(t.m21, 0.8f);
    EXPECT_FLOAT_EQ(t.m22, 9.0f);
    label.SetFontScale(150.0f);
    EXPECT_FLOAT_EQ(label.GetFontScale(), 100.0f);
    // The previous scale is taken out before the new one is applied: the cell goes from 0.1 to
    // 100, its starting value of 1 times 100. Multiplying on top of the old scale would give 10.
    EXPECT_FLOAT_EQ(label.GetTransform().m00, 100.0f);
    EXPECT_FLOAT_EQ(label.GetTransform().m02, 3.0f);
}

TEST_F(Label, AnEmptyInnerAreaSwitchesScalingOffAndGrowsToTheText)
{
    auto label = Make(u"abc", 0, 0);
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::kAutoScaleNone);
    // Three characters of 10 make the width and one line makes the height.
    EXPECT_FLOAT_EQ(label->GetSize().x, 30.0f);
    EXPECT_FLOAT_EQ(label->GetSize().y, 40.0f);
    // Never shrinks; the inner area is now there, but the mode stays off until set again.
    label->SetSize(35, 50);
    label->SetText(u"ab");
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::kAutoScaleNone);
    // "ab" needs only 20, so the 35 stays.
    EXPECT_FLOAT_EQ(label->GetSize().x, 35.0f);
    EXPECT_FLOAT_EQ(label->GetFontScale(), 1.0f);
    label->SetText(u"abcd");
    // "abcd" needs 40, more than 35, so the width grows; the height of 50 is already enough and
    // stays.
    EXPECT_FLOAT_EQ(label->GetSize().x, 40.0f);
    EXPECT_FLOAT_EQ(label->GetSize().y, 50.0f);
    // Insets count against the area and add to the natural size.
    label->SetInsets({5, 5, 2, 2});
    // The horizontal insets of 5 and 5 exceed a width of 8, so no inner area is left although the
    // label itself is not empty.
    label->SetSize(8, 60);
    label->SetAutoScale(CLabelWidget::kAutoScaleFull, false);
    label->ApplyAutoScale();
    EXPECT_EQ(label->GetAutoScale(), CLabelWidget::kAutoScaleNone);
    // Four characters make 40, and the two insets bring it to 50.
    EXPECT_FLOAT_EQ(label->GetSize().x, 50.0f);
}

TEST_F(Label, AreaSearch)
{
    // 401 x 80, "abcde fghij" on one line: d = 2, and at 2 the box is 200 wide, so the text covers
    // 400 x 80 of 401 x 80: the negated slack -80 is logged, and nothing in (1, 2) beats it.
    auto grow = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString("grow"));
    grow->SetSize(401, 80);
    grow->SetMultiLine(true);
    grow->SetAutoScale(CLabelWidget::kAutoScaleFull, true);
    grow->SetText(u"abcde fghij");
    EXPECT_FLOAT_EQ(grow->GetFontScale(), 2.0f);
    // Counted as exactly one line, so the search has to report its result once, not at each step.
    EXPECT_EQ(m_Log.Count("[ob][1]: best_dsqr =-80.000000"), 1u) << m_Log.Text();

    // 100 x 40: at 1 the text wraps to two lines (b = 0.5), but it fits on one line up to about
    // 100 / 110, which the search finds.
    auto shrink = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString("shrink"));
    shrink->SetSize(100, 40);
    shrink->SetMultiLine(true);
    shrink->SetAutoScale(CLabelWidget::kAutoScaleFull, true);
    shrink->SetText(u"abcde fghij");
    // The search closes in from below. The text is 110 wide on one line, so the upper bound is 100
    // / 110, about 0.909, and anything above 0.89 is accepted as close enough.
    EXPECT_GT(shrink->GetFontScale(), 0.89f);
    EXPECT_LE(shrink->GetFontScale(), 100.0f / 110.0f);
    // One line high at the scale found: the box, divided by that scale, is now at least as wide as
    // the text.
    EXPECT_FLOAT_EQ(shrink->MeasureText(shrink->GetFontScale()).y, 40.0f);
    // Without the search the smaller ratio stays.
    shrink->SetAutoScale(CLabelWidget::kAutoScaleFull, false);
    shrink->ApplyAutoScale();
    // At scale 1 the wrapped text is 100 by 80 in a box of 100 by 40. The ratios are 1 and 0.5,
    // and the smaller is used.
    EXPECT_FLOAT_EQ(shrink->GetFontScale(), 0.5f);
    // Still the single line from "grow": fitting "shrink" logged none, with or without the search.
    EXPECT_EQ(m_Log.Count("best_dsqr"), 1u);
}

TEST_F(Label, Justification)
{
    struct Case
    {
        const char* value;
        // Two groups of bits: 0x20, 0x40 and 0x80 for left, centre and right, 0x100, 0x200 and
        // 0x400 for top, centre and bottom. "center" alone sets both axes, while in "right center"
        // it sets only the vertical one. The order of the words does not matter, and an unknown
        // word sets nothing.
        uint32_t expected;
    };
    const Case cases[] = {
        {"center", 0x40 | 0x200},
        {"bottom right", 0x80 | 0x400},
        {"left top", 0x20 | 0x100},
        {"right center", 0x80 | 0x200},
        {"", 0},
        {"middle", 0},
    };
    for (const Case& c : cases)
    {
        CSettingsGroup element, templates;
        CLabelWidget label;
        label.ReadTemplate(Attributes(element, {{"justification", c.value}}), templates);
        EXPECT_EQ(label.GetJustification(), c.expected) << c.value;
    }
    CLabelWidget label;
    // The arguments are horizontal, then vertical, with -1 for left or top, 0 for centre and 1 for
    // right or bottom.
    label.SetJustification(-1, 1);
    EXPECT_EQ(label.GetJustification(), 0x20u | 0x400u);
    label.SetJustification(0, -1);
    EXPECT_EQ(label.GetJustification(), 0x40u | 0x100u);
    label.SetJustification(2, 5);
    // Values outside -1 to 1 give no bits, and the earlier justification is replaced, not kept.
    EXPECT_EQ(label.GetJustification(), 0u);
}

TEST_F(Label, ScaleAttributesFromTheTemplate)
{
    struct Case
    {
        const char* name;
        // `group` holds attributes of the templates group, which act as defaults, and `element`
        // those of the label's own element.
        std::initializer_list<std::pair<const char*, const char*>> group, element;
        float expectedScale;
        uint32_t expectedMode;
        // In this default box the ten characters fit at 2, the larger of the ratios 2 and 1. A row
        // that ends at 1 or 0.5 was therefore not fitted.
        float w = 200, h = 40;
    };
    const Case cases[] = {
        {"tiny scale ignored", {}, {{"label_font_scale", "0.0005"}}, 1.0f, CLabelWidget::kAutoScaleNone},
        {"scale switches off", {}, {{"label_font_scale", "0.5"}}, 0.5f, CLabelWidget::kAutoScaleNone},
        {"auto_scale after it",
         {},
         {{"label_font_scale", "0.5"}, {"auto_scale", "full"}},
         2.0f,
         CLabelWidget::kAutoScaleFull},
        {"group mode reset by the element", {{"auto_scale", "full"}}, {}, 1.0f, CLabelWidget::kAutoScaleNone},
        {"unknown word", {}, {{"auto_scale", "Full"}}, 1.0f, CLabelWidget::kAutoScaleNone},
        // 600 x 120 gives 6 at either reference (the box at the reference holds the text).
        {"group reference",
         {{"label_font_reference_scale", "2"}},
         {{"auto_scale", "minor"}},
         2.0f,
         CLabelWidget::kAutoScaleMinor,
         600,
         120},
        {"element reference wins",
         {{"label_font_reference_scale", "2"}},
         {{"auto_scale", "major"}, {"label_font_reference_scale", "3"}},
         6.0f,
         CLabelWidget::kAutoScaleMajor,
         600,
         120},
        {"minor below the reference",
         {{"label_font_reference_scale", "3"}},
         {{"auto_scale", "minor"}},
         3.0f,
         CLabelWidget::kAutoScaleMinor,
         600,
         120},
    };
    // Makes "test_font" available by name for the style to refer to.
    widget_test::FontsFixture fonts;
    ASSERT_NE(fonts.m_Font, nullptr);
    for (const Case& c : cases)
    {
        CSettingsGroup element, templates;
        Attributes(templates, c.group);
        // The style is a subgroup, found by its id: the element's "label_template" value "plain"
        // matches the "id" set here.
        auto style = boost::make_shared<CSettingsGroup>(ShortString("label_template"));
        Attributes(*style, {{"id", "plain"}, {"font", "test_font"}});
        templates.AddGroup(ShortString(), style);
        Attributes(element, c.element);
        element.AddAttribute(ShortString("text"), "abcdefghij");
        element.AddAttribute(ShortString("label_template"), "plain");
        auto label = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString());
        // Set before the template is read, because the rows give no width or height and reading a
        // text fits it to the size already there.
        label->SetSize(c.w, c.h);
        label->ReadTemplate(element, templates);
        EXPECT_FLOAT_EQ(label->GetFontScale(), c.expectedScale) << c.name;
        EXPECT_EQ(label->GetAutoScale(), c.expectedMode) << c.name;
    }

    CSettingsGroup element, templates;
    auto label = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString());
    label->SetSize(200, 40);
    // The "advanced-" prefix switches the area search on along with the mode. No style is named,
    // so the label uses the font from its constructor.
    label->ReadTemplate(Attributes(element, {{"auto_scale", "advanced-minor"},
                                             {"adaptive_multi_string_flag", "true"},
                                             {"multi_string_flag", "true"},
                                             {"text", "abc"}}),
                        templates);
    EXPECT_TRUE(label->IsAdvancedAutoScale());
    EXPECT_TRUE(label->IsAdaptiveMultiLine());
    EXPECT_TRUE(label->IsMultiLine());
    // Adaptive wins over multi-line here, since "abc" has no space to break at.
    EXPECT_FALSE(label->IsEffectivelyMultiLine());
}

// Numbers no layout can use: a non-finite one fails the read like any text that is not a number;
// a reference scale of 0 or below (texts are divided by it) is logged and read as if absent.
TEST_F(Label, NonFiniteNumbersAndReferenceScalesOfZeroOrBelow)
{
    // `read` is the answer expected from the guarded read, and `logged` a piece of text that must
    // show up in the log either way.
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<const char*, const char*>> group, element;
        bool read;
        const char* logged;
    };
    const Case cases[] = {
        {"x nan", {}, {{"x", "nan"}}, false, "attribute 'x' is not a number: 'nan'"},
        {"height inf", {}, {{"height", "inf"}}, false, "attribute 'height' is not a number: 'inf'"},
        {"beyond float", {}, {{"width", "1e39"}}, false, "attribute 'width' is not a number: '1e39'"},
        {"font scale -inf",
         {},
         {{"label_font_scale", "-inf"}},
         false,
         "'label_font_scale' is not a number: '-inf'"},
        {"reference nan", {}, {{"label_font_reference_scale", "NaN"}}, false, "is not a number: 'NaN'"},
        {"reference 0", {}, {{"label_font_reference_scale", "0"}}, true, "must be above 0: '0'"},
        {"reference empty", {}, {{"label_font_reference_scale", ""}}, true, "must be above 0: ''"},
        {"group reference -2", {{"label_font_reference_scale", "-2"}}, {}, true, "must be above 0: '-2'"},
    };
    widget_test::FontsFixture fonts;
    for (const Case& c : cases)
    {
        // A log of its own for each row, so that a message from an earlier row cannot satisfy this
        // one.
        testing_support::LogCapture log(m_Dir / (std::string(c.name) + ".oblog"));
        CSettingsGroup element, templates;
        Attributes(templates, c.group);
        auto style = boost::make_shared<CSettingsGroup>(ShortString("label_template"));
        Attributes(*style, {{"id", "plain"}, {"font", "test_font"}});
        templates.AddGroup(ShortString(), style);
        Attributes(element, c.element);
        // Added to the same element after the row's own attributes, so each row differs from a
        // usable label by a single bad value.
        Attributes(element, {{"text", "abcdefghij"}, {"label_template", "plain"}, {"auto_scale", "minor"}});
        auto label = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString("l"));
        label->SetSize(200, 40);
        EXPECT_EQ(ReadTemplateGuarded(*label, element, templates), c.read) << c.name;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.name << ": " << log.Text();
        // Holds after failed reads as well: a rejected reference scale leaves the default of 1 in
        // place.
        EXPECT_FLOAT_EQ(label->GetReferenceScale(), 1.0f) << c.name;
        // A read that fails must not leave a non-finite number behind in the position or the size.
        EXPECT_TRUE(std::isfinite(label->GetPosition().x) && std::isfinite(label->GetSize().x)) << c.name;
        if (c.read)
        {
            EXPECT_FLOAT_EQ(label->GetFontScale(), 1.0f) << c.name << ": the text fits at 2, minor keeps 1";
        }
    }

    // Four numbers of an anchor that are not all finite set no anchor.
    CSettingsGroup element;
    auto label = ob::misc::MakeRef<CLabelWidget>(m_Font.m_Font, WString(), ShortString("l"));
    // Unlike the single numbers above, a bad anchor does not fail the read; it is left unset.
    ASSERT_TRUE(ReadTemplateGuarded(*label, Attributes(element, {{"anchor", "0.5 nan, 0.5 0.5"}}),
                                    CSettingsGroup::s_Empty));
    EXPECT_FALSE(label->GetLayoutBox()->GetSelfAnchor().has_value());
}

TEST_F(Label, StyleFontTextAndClone)
{
    // Locals are destroyed in reverse order, so the labels below go before the factories, the
    // manager and the textures.
    font_test::TextureShelf textures;
    textures.Add("tex", 64, 64);
    ob::res::CResourceManager manager;
    ob::res::CFontsFactory fonts;
    ASSERT_EQ(fonts.OnNewResource(
                  font_test::Declaration("ui_font", "ui_font.xml", "tex"),
                  font_test::Data(font_test::Document("<Font PixHeight=\"16\"/>"
                                                      "<Char Code=\"a\" Rect=\"0 0 8 8\" Width=\"7\"/>"))),
              0u);
    ob::res::CStringsFactory strings(false);

    CSettingsGroup templates, element;
    // Added first and with a different id, so taking the first style in the group instead of the
    // matching one would give the wrong font.
    auto decoy = boost::make_shared<CSettingsGroup>(ShortString("label_template"));
    Attributes(*decoy, {{"id", "other"}, {"font", "nothing"}});
    templates.AddGroup(ShortString(), decoy);
    auto styled = boost::make_shared<CSettingsGroup>(ShortString("label_template"));
    Attributes(*styled, {{"id", "title"}, {"font", "ui_font"}, {"label_underline", "true"}});
    templates.AddGroup(ShortString(), styled);
    Attributes(element, {{"label_template", "title"},
                         {"text", "aa $12345"},
                         {"label_font_reference_scale", "2"},
                         {"justification", "center"}});

    CLabelWidget label;
    label.ReadTemplate(element, templates);
    EXPECT_EQ(label.GetFont(), fonts.FindFont(ShortString("ui_font")));
    EXPECT_TRUE(label.IsUnderline());
    // The strings factory was given no strings, so the "$12345" reference turns into a visible
    // message while the text before it stays.
    EXPECT_EQ(label.GetText(), WString(u"aa ! string 12345 is not found !"));
    EXPECT_TRUE(label.HasSpace());
    std::vector<ShortString> names;
    EXPECT_EQ(label.CollectDependencies(names, ShortString()), 0u);
    ASSERT_FALSE(names.empty());
    // The font is reported under the name used in the style, not under its file name.
    EXPECT_EQ(names.front().View(), "ui_font");

    CRefPtr<CBaseWidget> copy = label.Clone();
    // `copy` owns the clone; the raw pointer is valid only while it lives.
    auto* clone = dynamic_cast<CLabelWidget*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->GetReferenceScale(), 2.0f);
    EXPECT_EQ(clone->GetFont(), label.GetFont());
    EXPECT_EQ(clone->GetText(), label.GetText());
    EXPECT_EQ(clone->GetJustification(), label.GetJustification());
    EXPECT_TRUE(clone->IsUnderline());

    // A style naming a font the factory does not know: no font, nothing measured.
    CSettingsGroup unknown;
    CLabelWidget bare;
    // Uses the decoy style, whose font name was never registered.
    bare.ReadTemplate(Attributes(unknown, {{"label_template", "other"}, {"text", "aa"}}), templates);
    EXPECT_EQ(bare.GetFont(), nullptr);
    EXPECT_FLOAT_EQ(bare.GetNaturalSize().x, 0.0f);
    // The vector still holds the names of the first label and has to be emptied for the last check
    // to say anything about this one.
    names.clear();
    EXPECT_EQ(bare.CollectDependencies(names, ShortString()), 0u);
    EXPECT_TRUE(names.empty());
}

TEST_F(Label, DrawsTheTextInItsBox)
{
    ASSERT_TRUE(m_Renderer->BeginFrame());
    ASSERT_EQ(m_Font.m_Texture->m_Surface->CreateTexture(), 0u);
    auto label = Make(u"abc", 100, 40, CLabelWidget::kAutoScaleNone);
    // Forgets what the set-up above left in the record, so that it starts with the label's own
    // drawing.
    m_Fake.ClearRecord();
    label->Render(*m_Renderer);
    std::vector<os::RenderVertex> left = Drawn();
    // Three glyphs, each of two triangles with three vertices, make 18.
    ASSERT_EQ(left.size(), 18u) << "three glyph quads";

    label->SetJustification(0, 0);
    label->Render(*m_Renderer);
    std::vector<os::RenderVertex> centred = Drawn();
    ASSERT_EQ(centred.size(), 18u);
    // The text is 30 wide in a box of 100, so centring moves it by (100 - 30) / 2 = 35.
    EXPECT_FLOAT_EQ(centred[0].x - left[0].x, 35.0f);

    label->SetUnderline(true);
    label->Render(*m_Renderer);
    EXPECT_GT(Drawn().size(), 18u) << "the underline";

    // A label may lose its font after it has drawn; rendering it then must produce no vertices.
    label->SetFont(nullptr);
    label->Render(*m_Renderer);
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
