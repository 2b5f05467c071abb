// The list: line height and the scroll-bar rule, scrolling by the bar's value, line colours and the
// input table, the template reading with its bad values, and cloning.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CListWidget.h"
#include "engine/gui/TemplateValues.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

using namespace ob::gui;
using ob::ShortString;
using ob::misc::Color;
using ob::misc::IntVector;

namespace
{

// The style "l" has no normal text colour, which the colour test relies on, and "bare" has neither
// a font nor a scroll bar style. Colours are written with alpha first, so "#255 2 2 2" reads as
// Color{2, 2, 2, 255}.
const char* const kTemplates =
    R"(<GUITemplates>)"
    R"(<list_template id="l" font="test_font" background="bg" scroll_template="s" sound_on_select="pick" )"
    R"(color_text_selected="#255 1 1 1" color_text_over="#255 2 2 2" color_selection="#255 3 3 3">)"
    R"(<named_object name="insets"><insets left="3" right="3" top="5" bottom="5"/></named_object>)"
    R"(<named_object name="label_insets"><insets top="2" bottom="2"/></named_object>)"
    R"(</list_template>)"
    R"(<list_template id="bare" background="bg"/>)"
    R"(<scroll_template id="s" thumb_image="thumb" back_image="track" top_image="up" bottom_image="down"/>)"
    R"(</GUITemplates>)";

// Members are destroyed in reverse order, so the parent, and its references to the lists, goes
// before the image, font and sound helpers. Keep m_Parent last.
class List : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Images.Add("bg", 100, 150);
        m_Images.Add("track", 20, 100);
        m_Images.Add("thumb", 80, 20);
        m_Images.Add("up", 80, 16);
        m_Images.Add("down", 80, 16);
    }
    // The instance text is pasted into the opening tag as it is, so it must be valid XML
    // attributes. With a line count of 0 the "strings" object is left out altogether.
    ob::misc::CRefPtr<CListWidget> Read(const std::string& instance, int lines = 0)
    {
        std::string xml = "<list_widget list_template=\"l\" " + instance + ">";
        if (lines > 0)
        {
            xml += "<named_object name=\"strings\"><strings>";
            for (int i = 0; i < lines; ++i)
                xml += "<string text=\"line\"/>";
            xml += "</strings></named_object>";
        }
        xml += "</list_widget>";
        lists_test::Xml element(xml);
        lists_test::Xml templates(kTemplates);
        auto list = ob::misc::MakeRef<CListWidget>();
        // The list joins the parent before it reads its template, so events raised during the read
        // reach the parent and can be counted. In the other order TemplateValues would see none.
        m_Parent->AddChild(list);
        list->ReadTemplate(element.Element(), templates.Element());
        return list;
    }

    lists_test::ImageShelf m_Images;
    lists_test::FontShelf m_Fonts;
    lists_test::SoundRecorder m_Sounds;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
};

} // namespace

TEST_F(List, ScrollBarShowsWhenTheLinesDoNotFit)
{
    // Five lines need 5 * 24 + 10 for the top and bottom insets = 130, which fits the background's
    // 150. The bar exists all the same and is only hidden and disabled.
    auto five = Read("", 5);
    EXPECT_FLOAT_EQ(five->GetLineHeight(), 24);
    EXPECT_FLOAT_EQ(five->GetSize().y, 150);
    ASSERT_NE(five->GetScrollBar(), nullptr);
    EXPECT_TRUE(five->GetScrollBar()->HasFlags(kWidgetHidden | kWidgetDisabled));
    EXPECT_FLOAT_EQ(five->GetSize().x, 100) << "the background image is wider than the lines";

    // The sixth line brings the need to 6 * 24 + 10 = 154, more than 150, so the bar shows. The
    // background then gives up the bar's width and the bar starts where it ends.
    auto six = Read("", 6);
    CScrollWidget* bar = six->GetScrollBar();
    EXPECT_FALSE(bar->HasFlags(kWidgetHidden));
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 6);
    EXPECT_FLOAT_EQ(bar->GetPageSize(), 5);
    EXPECT_FLOAT_EQ(six->GetBackground()->GetSize().x, six->GetSize().x - bar->GetSize().x);
    EXPECT_FLOAT_EQ(bar->GetPosition().x, six->GetBackground()->GetSize().x);
    EXPECT_FLOAT_EQ(six->GetLine(1)->GetPosition().y, 29);
    EXPECT_FLOAT_EQ(six->GetLine(1)->GetInsets().left, 3);

    // Events from building the list are dropped, so the count below belongs to SetValue alone.
    m_Parent->m_Events.clear();
    bar->SetValue(1.5f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1) << "six lines, five shown: one line to scroll";
    EXPECT_FLOAT_EQ(six->GetScrollOffset(), 24);
    EXPECT_EQ(m_Parent->Count("value_changed"), 1) << "the bar's event passes on to the parent";

    auto eight = Read("", 8);
    eight->GetScrollBar()->SetValue(1.5f);
    EXPECT_FLOAT_EQ(eight->GetScrollOffset(), 36);
    EXPECT_FLOAT_EQ(eight->GetLine(1)->GetPosition().y, 29 - 36);
}

TEST_F(List, ClickSelectsAndColoursFollow)
{
    auto list = Read("", 3);
    EXPECT_EQ(list->GetSelected(), 0) << "no \"selected\": the first line";
    EXPECT_EQ(list->GetLine(2)->GetColor(), (Color{0, 0, 0, 0})) << "no normal colour: invisible";
    // Reading the list may already have raised events and sounds, so both records are emptied
    // before the click.
    m_Parent->m_Events.clear();
    m_Sounds.Take();

    // Line 1 spans y 29 to 53; the hit test shifts the pointer by the top inset.
    m_Parent->m_OnEvent = [&](const char* name)
    {
        if (std::string(name) == "line_selected")
            list->LineColor(CListWidget::kColorSelected) = Color{9, 9, 9, 255};
    };
    EXPECT_TRUE(list->OnMouseDown(IntVector{20, 40}, 0, 0, false));
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(m_Parent->Count("line_selected"), 1);
    EXPECT_EQ(list->GetLine(1)->GetColor(), (Color{9, 9, 9, 255})) << "the colours update after the event";
    EXPECT_EQ(m_Sounds.Take(), std::vector<std::string>{"pick"});
    EXPECT_TRUE(list->OnMouseDown(IntVector{20, 40}, 0, 0, false));
    EXPECT_EQ(m_Parent->Count("line_selected"), 2) << "the selected line again";
    EXPECT_TRUE(list->OnMouseDown(IntVector{20, 140}, 0, 0, false));
    EXPECT_EQ(list->GetSelected(), 1) << "empty space keeps the selection";

    EXPECT_TRUE(list->OnMouseMove(IntVector{20, 40}, 0, false));
    EXPECT_EQ(list->GetOver(), 1);
    EXPECT_EQ(list->GetLine(1)->GetColor(), (Color{2, 2, 2, 255})) << "over wins over selected";
    // The pointer is outside the list: the move is not handled, but the hover is cleared and the
    // line falls back to the selected colour.
    EXPECT_FALSE(list->OnMouseMove(IntVector{500, 40}, 0, true));
    EXPECT_EQ(list->GetOver(), -1);
    EXPECT_EQ(list->GetLine(1)->GetColor(), (Color{9, 9, 9, 255}));

    // The reference pointer takes its own reference within this statement, before the temporary
    // returned by DeepClone is gone. The cast relies on a list cloning to a list.
    ob::misc::CRefPtr<CListWidget> copy(static_cast<CListWidget*>(list->DeepClone().get()));
    ASSERT_EQ(copy->GetLineCount(), 3u);
    // The labels are new objects with the same text, so changing the copy does not touch the
    // source's lines.
    EXPECT_NE(copy->GetLine(0), list->GetLine(0));
    EXPECT_EQ(copy->GetLineText(0), list->GetLineText(0));
    EXPECT_EQ(copy->GetSelected(), 1);
    EXPECT_NE(copy->GetScrollBar(), nullptr);
    EXPECT_NE(copy->GetBackground(), nullptr);
}

TEST_F(List, WheelWithoutABarIsNotHandled)
{
    lists_test::Xml element(R"(<list_widget list_template="bare"/>)");
    lists_test::Xml templates(kTemplates);
    CListWidget bare;
    bare.ReadTemplate(element.Element(), templates.Element());
    EXPECT_EQ(bare.GetScrollBar(), nullptr);
    // With no bar there is nothing to scroll, and the wheel event is reported as unhandled.
    EXPECT_FALSE(bare.OnMouseWheel(IntVector{10, 10}, 1, 0, false));
    bare.AddLine(u"nothing");
    EXPECT_EQ(bare.GetLineCount(), 0u) << "no font: no line";

    auto list = Read("", 8);
    // A negative wheel step scrolls down: -2 raises the bar's value from 0 to 2, within the limit
    // of 8 - 5 = 3, and the offset becomes 2 * 24 = 48.
    EXPECT_TRUE(list->OnMouseWheel(IntVector{10, 10}, -2, 0, false));
    EXPECT_FLOAT_EQ(list->GetScrollBar()->GetValue(), 2);
    EXPECT_FLOAT_EQ(list->GetScrollOffset(), 48);
}

TEST_F(List, TemplateValues)
{
    struct Case
    {
        const char* instance;
        int32_t selected;
        int events;
    };
    const Case cases[] = {
        {R"(selected="2")", 2, 1},
        {R"(selected="-1")", -1, 1},
        {R"(selected="-2")", -1, 0},
        {R"(selected="3")", -1, 0},
    };
    for (const Case& c : cases)
    {
        m_Parent->m_Events.clear();
        auto list = Read(c.instance, 3);
        EXPECT_EQ(list->GetSelected(), c.selected) << c.instance;
        EXPECT_EQ(m_Parent->Count("line_selected"), c.events) << c.instance;
    }
    // A negative height is replaced by 5 instead of throwing. Five lines need 5 * 24 + 10 = 130,
    // so the background's 150 wins; seven need 178 and exceed it. Text that is not a number
    // throws.
    auto tall = Read(R"(list_height="-3")");
    EXPECT_EQ(tall->GetListHeight(), 5);
    EXPECT_FLOAT_EQ(tall->GetNaturalSize().y, 150) << "the background is taller than 5 lines";
    auto seven = Read(R"(list_height="7")");
    EXPECT_FLOAT_EQ(seven->GetNaturalSize().y, 24 * 7 + 10);
    EXPECT_THROW(Read(R"(list_height="many")"), CTemplateValueError);
}

class ListDraw : public graphics_test::RendererTest
{
protected:
    lists_test::ImageShelf m_Images;
    lists_test::FontShelf m_Fonts;
};

TEST_F(ListDraw, SelectionBandInColourThreeInsideTheClip)
{
    m_Images.Add("bg", 100, 150);
    lists_test::Xml templates(kTemplates);
    // The -1 pass is the counter-check: the same list without a selection must draw no vertex in
    // the band's colour.
    for (const char* selected : {"1", "-1"})
    {
        lists_test::Xml element(std::string("<list_widget list_template=\"l\" selected=\"") + selected +
                                "\"><named_object name=\"strings\"><strings><string text=\"ab\"/>"
                                "<string text=\"cd\"/></strings></named_object></list_widget>");
        auto list = ob::misc::MakeRef<CListWidget>();
        list->ReadTemplate(element.Element(), templates.Element());
        Begin();
        list->Render(*m_Renderer);
        int band = 0;
        // The band is recognised by colour alone: 0xFF030303 is color_selection "#255 3 3 3" as a
        // packed value, and no other colour in the style matches it.
        for (const os::RenderVertex& v : Drawn())
            if (v.diffuse == 0xFF030303u)
            {
                ++band;
                // Target pixels sit half a unit up and left of source units.
                EXPECT_GE(v.x, 2.5f) << "moved right by the left inset";
                EXPECT_GE(v.y, 28.5f);
                EXPECT_LE(v.y, 52.5f);
            }
        EXPECT_EQ(band > 0, std::string(selected) == "1") << selected;
    }
}
