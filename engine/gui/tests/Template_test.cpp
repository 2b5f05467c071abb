// Reading the base and concrete-widget template attributes, and the template number policy.

#include "engine/gui/CWidget.h"
#include "engine/gui/TemplateValues.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace ob::gui;
using ob::ShortString;
using ob::core::CSettingsGroup;
using ob::misc::CRefPtr;

// Checks how attribute text becomes widget state, from the converters in TemplateValues up to
// ReadTemplate and its guarded form. Element adds the given pairs to the caller's group and
// returns that same group. A converter that cannot use its text throws CTemplateValueError;
// ReadTemplate lets it through, while ReadTemplateGuarded logs it and returns false. Absent
// attributes leave the widget as it was, so several tests read into one widget in turn, and their
// later checks rest on the earlier reads.
CSettingsGroup& Element(CSettingsGroup& e,
                        std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    for (const auto& [key, value] : attributes)
        e.AddAttribute(ShortString(key), value);
    return e;
}

// Counts the calls a child makes on a layer change and still forwards them, so that the base class
// keeps its sorting state right.
class Recorder : public CWidget
{
public:
    Recorder() : CWidget(ShortString("recorder"), 1, 0) {}
    void MarkChildrenUnsorted(CWidget* child) override
    {
        ++m_Marks;
        CWidget::MarkChildrenUnsorted(child);
    }
    int m_Marks = 0;
};

TEST(TemplateValues, NumbersConvertFromTheWholeText)
{
    EXPECT_EQ(TemplateInt("x", "12"), 12);
    EXPECT_EQ(TemplateInt("x", "-7"), -7);
    // Empty text is not an error but 0, for the unsigned form too.
    EXPECT_EQ(TemplateInt("x", ""), 0);
    EXPECT_EQ(TemplateUInt("flex", "3"), 3u);
    EXPECT_EQ(TemplateUInt("flex", ""), 0u);
    EXPECT_FLOAT_EQ(TemplateFloat("x", "1.5"), 1.5f);
    EXPECT_FLOAT_EQ(TemplateFloat("x", "-2"), -2.0f);
    // The whole text has to be the number: letters after it, a space on either side or a fraction
    // all fail. 4000000000 is above the largest 32-bit int, 2147483647, and is refused, not
    // wrapped.
    for (const char* bad : {"12a", " 1", "1 ", "x", "4000000000", "1.5"})
    {
        // Caught by hand because EXPECT_THROW would not give access to the attribute and text the
        // error carries. ADD_FAILURE covers a value that converts after all.
        try
        {
            TemplateInt("layer", bad);
            ADD_FAILURE() << bad;
        }
        catch (const CTemplateValueError& error)
        {
            EXPECT_EQ(error.Attribute(), "layer");
            EXPECT_EQ(error.Text(), bad);
        }
    }
    // A minus sign is refused as well, where strtoul would turn -1 into a huge number.
    EXPECT_THROW(TemplateUInt("flex", "-1"), CTemplateValueError);
    EXPECT_THROW(TemplateFloat("x", "1.5px"), CTemplateValueError);
}

TEST(TemplateValues, NamesAreCutAtACharacterBoundary)
{
    // The limit is 87 bytes, not characters.
    const std::string ascii(100, 'a');
    EXPECT_EQ(CutTemplateName(ascii).size(), 87u);
    // 86 bytes, then a two-byte character across the limit: it goes whole.
    const std::string split = std::string(86, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(CutTemplateName(split), std::string(86, 'a'));
    // Here 85 + 2 bytes fill the 87 exactly, so the character stays and only the "b" is cut. The
    // "b" is a separate literal because a hex escape takes in every hex digit that follows, and
    // "\xA9b" would be read as one escape.
    const std::string fits = std::string(85, 'a') + "\xC3\xA9" + "b";
    EXPECT_EQ(CutTemplateName(fits), std::string(85, 'a') + "\xC3\xA9");
    EXPECT_EQ(CutTemplateName("short"), "short");

    // The same cut applies to an id that arrives through a template.
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    CSettingsGroup e(ShortString("widget"));
    Element(e, {{"id", split.c_str()}});
    w->ReadTemplate(e, CSettingsGroup::s_Empty);
    EXPECT_EQ(std::string(w->GetName().View()), std::string(86, 'a'));
}

TEST(WidgetTemplate, BaseAttributes)
{
    CRefPtr<Recorder> w(new Recorder);
    // Gives y a value that the template does not mention, to show below that it survives.
    w->SetPosition(5, 6);
    CSettingsGroup e(ShortString("widget"));
    Element(e, {{"id", "ok_button"},
                {"x", "12.5"},
                {"color", "#128 1 2 3"},
                {"hidden", "true"},
                {"disabled", "yes"}});
    w->ReadTemplate(e, CSettingsGroup::s_Empty);
    EXPECT_EQ(std::string(w->GetName().View()), "ok_button");
    EXPECT_EQ(w->GetPosition().x, 12.5f);
    EXPECT_EQ(w->GetPosition().y, 6.0f) << "absent y stays";
    EXPECT_EQ(w->GetBasePosition().x, 12.5f);
    EXPECT_EQ(w->GetBasePosition().y, 6.0f);
    // The first number of the text is the alpha: "#128 1 2 3" gives red 1, green 2, blue 3 and
    // alpha 128.
    EXPECT_EQ(w->GetColor(), (ob::misc::Color{1, 2, 3, 128}));
    EXPECT_TRUE(w->HasFlags(kWidgetHidden));
    EXPECT_FALSE(w->HasFlags(kWidgetDisabled)) << "only exactly \"true\" sets a flag";

    // "false" does not show a widget that code hid; an empty number is 0; an empty colour is 0.
    CSettingsGroup again(ShortString("widget"));
    Element(again, {{"hidden", "false"}, {"y", ""}, {"color", ""}, {"id", ""}});
    w->ReadTemplate(again, CSettingsGroup::s_Empty);
    EXPECT_TRUE(w->HasFlags(kWidgetHidden));
    EXPECT_EQ(w->GetPosition().y, 0.0f);
    EXPECT_EQ(w->GetColor(), (ob::misc::Color{0, 0, 0, 0}));
    EXPECT_EQ(std::string(w->GetName().View()), "ok_button") << "an empty id renames nothing";

    CSettingsGroup renamed(ShortString("widget"));
    Element(renamed, {{"id", "other"}});
    // With this off, an id in the template no longer renames the widget.
    w->SetTemplateIdApplies(false);
    w->ReadTemplate(renamed, CSettingsGroup::s_Empty);
    EXPECT_EQ(std::string(w->GetName().View()), "ok_button");
}

TEST(WidgetTemplate, LayerMarksTheParentOnlyOnAChange)
{
    CRefPtr<Recorder> parent(new Recorder);
    CRefPtr<CWidget> child(new CWidget(ShortString("child"), 4, 0));
    parent->AddChild(child);
    CSettingsGroup same(ShortString("widget"));
    Element(same, {{"layer", "4"}});
    child->ReadTemplate(same, CSettingsGroup::s_Empty);
    // Reading the layer the child already has leaves the parent alone. The count is still 0, so
    // AddChild did not add to it either.
    EXPECT_EQ(parent->m_Marks, 0);
    CSettingsGroup other(ShortString("widget"));
    Element(other, {{"layer", "9"}});
    child->ReadTemplate(other, CSettingsGroup::s_Empty);
    EXPECT_EQ(child->GetLayer(), 9);
    EXPECT_EQ(parent->m_Marks, 1);
}

TEST(WidgetTemplate, ABadNumberFailsTheGuardedReadAndKeepsWhatCameBefore)
{
    // Declared before the log, whose file lies inside it, so the directory outlives the log.
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "log.txt");
    CRefPtr<CWidget> w(new CWidget(ShortString("w"), 1, 0));
    w->SetPosition(1, 2);
    CSettingsGroup e(ShortString("widget"));
    // Four attributes with the bad one second in reading order: the id is applied, then x throws,
    // and y and hidden are never reached.
    Element(e, {{"id", "score_label"}, {"x", "12a"}, {"y", "30"}, {"hidden", "true"}});
    EXPECT_THROW(w->ReadTemplate(e, CSettingsGroup::s_Empty), CTemplateValueError);

    // A fresh widget, because the failed read above has already renamed the first one.
    CRefPtr<CWidget> guarded(new CWidget(ShortString("g"), 1, 0));
    guarded->SetPosition(1, 2);
    EXPECT_FALSE(ReadTemplateGuarded(*guarded, e, CSettingsGroup::s_Empty));
    EXPECT_EQ(std::string(guarded->GetName().View()), "score_label");
    EXPECT_EQ(guarded->GetPosition().x, 1.0f);
    EXPECT_EQ(guarded->GetPosition().y, 2.0f);
    EXPECT_FALSE(guarded->HasFlags(kWidgetHidden));
    // The message can name the widget because its id was applied before x failed. A count of 1
    // also shows that the unguarded read logged nothing.
    EXPECT_EQ(log.Count("[res][3]: Template 'score_label': attribute 'x' is not a number: '12a'"), 1u)
        << log.Text();

    CSettingsGroup layer(ShortString("widget"));
    Element(layer, {{"layer", "top"}});
    EXPECT_FALSE(ReadTemplateGuarded(*guarded, layer, CSettingsGroup::s_Empty));
    // The layer keeps its value from the constructor, since the conversion fails before anything
    // is assigned.
    EXPECT_EQ(guarded->GetLayer(), 1);
    EXPECT_EQ(log.Count("attribute 'layer' is not a number: 'top'"), 1u);

    CSettingsGroup fine(ShortString("widget"));
    Element(fine, {{"x", "3"}});
    // An earlier failure does not stick: the same widget reads a good template normally.
    EXPECT_TRUE(ReadTemplateGuarded(*guarded, fine, CSettingsGroup::s_Empty));
    EXPECT_EQ(guarded->GetPosition().x, 3.0f);
}

} // namespace
