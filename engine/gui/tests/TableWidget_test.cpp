// The table: flexible columns, the visible rows and the scroll bar, selection and double clicks
// around the title row, cell images, the line pieces and reading again.

#include "ListWidgetsTestSupport.h"
#include "engine/gui/CTableWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "testing/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace ob::gui;
using ob::ShortString;

namespace
{

// Reads tables from XML and checks column widths, scrolling, selection, cell images and drawing.
// Table::Read keeps one widget per test and reads each new XML into it, so a second call tests
// reading again and not a fresh table. Rows produces uniform rows whose positions are plain
// multiples of 20, from which the expected numbers follow. Style "t" has the selection and line
// images but no scroll bar, and style "s" has the scroll bar. Drawing needs a renderer, so it has
// its own fixture, TableDraw.
const char* const kTemplates =
    R"(<GUITemplates>)"
    R"(<table_template id="t" default_back_image="cellbg" default_selection_back="sel" lines_image="lines"/>)"
    R"(<table_template id="s" default_back_image="cellbg" scroll_template="bar"/>)"
    R"(<scroll_template id="bar" thumb_image="thumb" back_image="track" top_image="up" bottom_image="down"/>)"
    R"(</GUITemplates>)";

class Table : public ::testing::Test
{
protected:
    // Registers the images that the templates name and then the widget types, which the registry
    // must know before Read can create a table.
    void SetUp() override
    {
        for (const char* name : {"cellbg", "sel", "own"})
            m_Images.Add(name, 10, 10);
        m_Images.Add("lines", 150, 6);
        m_Images.Add("track", 20, 100);
        m_Images.Add("thumb", 20, 20);
        m_Images.Add("up", 20, 16);
        m_Images.Add("down", 20, 16);
        RegisterWidgetTypes();
    }
    ob::misc::CRefPtr<CTableWidget> Read(const std::string& xml)
    {
        // Created once and then reused. A pointer from an earlier Read is therefore the same table
        // and shows the newly read rows.
        if (!m_Table)
        {
            m_Table.reset(dynamic_cast<CTableWidget*>(
                WidgetTypeRegistry::Instance().CreateObject(ShortString("table_widget"))));
            m_Parent->AddChild(m_Table);
        }
        lists_test::Xml element(xml);
        lists_test::Xml templates(kTemplates);
        m_Table->ReadTemplate(element.Element(), templates.Element());
        // Drops whatever the reading raised, so the tests count from zero.
        m_Parent->m_Events.clear();
        return m_Table;
    }
    // n rows of one 50 x 20 cell.
    static std::string Rows(const std::string& attributes, int n, const char* style = "s")
    {
        // The attributes go into the tag as they are and must be valid XML, with their own quotes.
        std::string xml =
            std::string("<table_widget table_template=\"") + style + "\" " + attributes + "><rows>";
        for (int i = 0; i < n; ++i)
            xml += "<row><cell width=\"50\" height=\"20\"/></row>";
        return xml + "</rows></table_widget>";
    }

    lists_test::ImageShelf m_Images;
    lists_test::SoundRecorder m_Sounds;
    ob::misc::CRefPtr<lists_test::EventParent> m_Parent = ob::misc::MakeRef<lists_test::EventParent>();
    ob::misc::CRefPtr<CTableWidget> m_Table;
};

TEST_F(Table, FlexibleColumnsShareTheSpareWidth)
{
    auto table = Read(
        R"(<table_widget table_template="t"><rows><row>)"
        R"(<cell width="50" height="10"/><cell width="80" height="10" flex="1"/><cell width="40" height="10" flex="3"/>)"
        R"(</row></rows></table_widget>)");
    // One flex unit must be wide enough for each flexible cell: 80 / 1 = 80 and 40 / 3 = 13.3, so
    // it is 80. The four units take 320, and the fixed column adds 50.
    EXPECT_FLOAT_EQ(table->GetNaturalSize().x, 370);
    table->SetSize(400, 10);
    ASSERT_EQ(table->GetColumnWidths().size(), 3u);
    EXPECT_FLOAT_EQ(table->GetColumnWidths()[0], 50);
    // 400 - 50 leaves 350 for four units, 87.5 each: one for the second column and three, 262.5,
    // for the third, which starts at 50 + 87.5 = 137.5.
    EXPECT_FLOAT_EQ(table->GetColumnWidths()[1], 87.5);
    EXPECT_FLOAT_EQ(table->GetColumnWidths()[2], 262.5);
    EXPECT_FLOAT_EQ(table->GetCell(0, 2)->content->GetPosition().x, 137.5);
}

TEST_F(Table, VisibleRowsAndTheScrollBar)
{
    auto table = Read(Rows("table_height=\"4\" has_title=\"true\"", 10));
    CScrollWidget* bar = table->GetScrollBar();
    ASSERT_TRUE(bar);
    // table_height counts rows, the title included: 4 * 20 = 80.
    EXPECT_FLOAT_EQ(table->GetNaturalSize().y, 80);
    EXPECT_FLOAT_EQ(table->GetSize().y, 80);
    EXPECT_FALSE(bar->HasFlags(kWidgetHidden));
    // The title takes no part in scrolling. The range is the height of the other nine rows, 9 * 20
    // = 180, the page is the 60 left below the title, and the bar itself starts at y 20.
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 180);
    EXPECT_FLOAT_EQ(bar->GetPageSize(), 60);
    EXPECT_FLOAT_EQ(bar->GetWheelStep(), 12);
    EXPECT_FLOAT_EQ(bar->GetButtonStep(), 35);
    EXPECT_FLOAT_EQ(bar->GetPosition().y, 20);
    EXPECT_FLOAT_EQ(table->GetNaturalSize().x, 50 + bar->GetSize().x);

    // Scrolling moves every row but the title.
    bar->SetValue(30);
    // Called by hand because no frame runs here to place the cells after the bar has moved.
    table->ArrangeCells();
    EXPECT_FLOAT_EQ(table->GetCell(0, 0)->content->GetPosition().y, 0);
    // Row 2 lies at 40 unscrolled, and 40 - 30 = 10.
    EXPECT_FLOAT_EQ(table->GetCell(2, 0)->content->GetPosition().y, 10);

    // 0 means no limit, and 10 is just the number of rows, so in both cases 10 * 20 = 200 is shown
    // and nothing is left to scroll. The bar still exists, but hidden and disabled.
    for (const char* height : {"table_height=\"0\"", "table_height=\"10\""})
    {
        SCOPED_TRACE(height);
        auto all = Read(Rows(height, 10));
        EXPECT_FLOAT_EQ(all->GetNaturalSize().y, 200);
        EXPECT_TRUE(all->GetScrollBar()->HasFlags(kWidgetHidden));
        EXPECT_TRUE(all->GetScrollBar()->HasFlags(kWidgetDisabled));
    }
}

TEST_F(Table, SelectionAndDoubleClicksAroundTheTitle)
{
    auto table = Read(Rows("has_title=\"true\" enable_selection=\"true\"", 6, "t"));
    EXPECT_EQ(table->GetCell(0, 0)->content->GetLayer(), -1);
    // Row 0 is the title here, so neither code nor a press can select it, and a double click on it
    // raises nothing.
    table->SelectRow(0);
    table->OnMouseDown({5, 5}, 0, 0, false);
    EXPECT_EQ(table->GetSelectedRow(), -1);
    table->OnDoubleClick({5, 5}, 0, false);
    EXPECT_TRUE(m_Parent->m_Events.empty());

    // y 105 is 5 pixels into row 5, the last one.
    table->OnMouseDown({5, 5 * 20 + 5}, 0, 0, false);
    EXPECT_EQ(table->GetSelectedRow(), 5);
    EXPECT_EQ(m_Parent->Count("row_selected"), 1);
    table->OnDoubleClick({5, 5 * 20 + 5}, 0, false);
    EXPECT_EQ(m_Parent->Count("table_double_click"), 1);

    table->SelectRow(2);
    // Selecting from code notifies just as a press does. The count of 2 also shows that the double
    // click selected nothing anew.
    EXPECT_EQ(m_Parent->Count("row_selected"), 2);
    // The row that lost the selection has its own background back. Images are compared by the
    // resource behind them, so one made from the name will do.
    EXPECT_EQ(table->GetCell(5, 0)->background->GetImage().Resource(),
              ob::graphics::CImage(ShortString("cellbg")).Resource());
    EXPECT_EQ(table->GetCell(2, 0)->background->GetImage().Resource(),
              ob::graphics::CImage(ShortString("sel")).Resource());
    EXPECT_EQ(table->GetCell(2, 0)->background->GetImage().m_Flags & 3u, 3u);
    // Valid rows are 0 to 5; a row beyond them is ignored and the selection stays.
    table->SelectRow(9);
    EXPECT_EQ(table->GetSelectedRow(), 2);
}

TEST_F(Table, CellImagesPaddingAndLinePieces)
{
    auto table = Read(
        R"(<table_widget table_template="t"><rows>)"
        R"(<row><cell width="10" height="10" back_image="own"/><cell width="10" height="10" back_image=""/></row>)"
        R"(<row><x/><cell width="10" height="10"/><cell width="10" height="10"/></row>)"
        R"(</rows></table_widget>)");
    // The second row counts every child from its first cell on; the first is padded.
    EXPECT_EQ(table->GetColumnCount(), 2);
    const CTableWidget::Cell* pad = table->GetCell(0, 1);
    ASSERT_TRUE(pad);
    EXPECT_EQ(table->GetCell(0, 0)->background->GetImage().Resource(),
              ob::graphics::CImage(ShortString("own")).Resource());
    EXPECT_EQ(table->GetCell(0, 1)->backImageName.View(), "cellbg");
    // The 150 pixel image is cut into 15 pieces of 10, and each leaves out one column on either
    // side. Piece 0 covers x 1 to 8 and piece 14 covers 141 to 148, at the full height of 6.
    for (size_t k = 0; k < 15; ++k)
    {
        const ob::graphics::SourceRect* r = table->GetLinePiece(k).GetSourceRect();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->x, 1 + 10 * static_cast<int>(k));
        EXPECT_EQ(r->width, 8);
        EXPECT_EQ(r->height, 6);
    }
    // A table does not clone, even with its cells in place.
    EXPECT_FALSE(table->Clone());
}

TEST_F(Table, ReadingAgainRemovesTheOldCells)
{
    auto table = Read(Rows("enable_selection=\"true\"", 3, "t"));
    table->SelectRow(1);
    // Holds its own reference, so the widget can still be examined after the table has let go of
    // it.
    const WidgetPtr oldContent = table->GetCell(1, 0)->content;
    Read(Rows("", 2, "t"));
    // Old cells are marked for removal, and the selection is cleared, as its row number belonged
    // to the old content.
    EXPECT_TRUE(oldContent->HasFlags(kWidgetPendingRemoval));
    EXPECT_EQ(table->GetSelectedRow(), -1);
    EXPECT_EQ(table->GetRowCount(), 2);
}

class TableDraw : public graphics_test::RendererTest
{
protected:
    lists_test::ImageShelf m_Images;
};

TEST_F(TableDraw, TitleClipIsPushedAndPopped)
{
    m_Images.Add("cellbg", 10, 10);
    m_Images.Add("lines", 150, 6);
    for (const char* name : {"track", "thumb", "up", "down"})
        m_Images.Add(name, 20, 20);
    // Both a title and more rows than table_height are needed: six rows with three shown make the
    // rows scroll beneath a fixed title.
    lists_test::Xml templates(
        R"(<GUITemplates><table_template id="t" default_back_image="cellbg" lines_image="lines" scroll_template="bar"/>)"
        R"(<scroll_template id="bar" thumb_image="thumb" back_image="track" top_image="up" bottom_image="down"/></GUITemplates>)");
    std::string xml = R"(<table_widget table_template="t" table_height="3" has_title="true"><rows>)";
    for (int i = 0; i < 6; ++i)
        xml += R"(<row><cell width="40" height="20"/><cell width="40" height="20"/></row>)";
    lists_test::Xml element(xml + "</rows></table_widget>");
    auto table = ob::misc::MakeRef<CTableWidget>();
    table->ReadTemplate(element.Element(), templates.Element());
    Begin();
    // Measured after Begin, so the comparison covers only what Render pushes and pops.
    const int32_t clips = m_Renderer->StateStack().ClipDepth();
    const int32_t transforms = m_Renderer->StateStack().TransformDepth();
    table->Render(*m_Renderer);
    EXPECT_EQ(m_Renderer->StateStack().ClipDepth(), clips);
    EXPECT_EQ(m_Renderer->StateStack().TransformDepth(), transforms);
    // Without this, a table that drew nothing would pass the depth checks too.
    EXPECT_FALSE(Drawn().empty());
}

} // namespace
