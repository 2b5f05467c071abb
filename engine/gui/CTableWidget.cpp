/*
 * Lays out rows of cells read from settings, scrolls them under an optional fixed title row and
 * draws the grid lines from pieces of one strip image. ReadTemplate fills m_Rows; SetSize turns
 * the measured cells into m_ColumnWidths and m_RowHeights, which scrolling, placement and Draw
 * then share. A size change runs through UpdateScrollBar to ArrangeCells, while a move of the
 * scroll bar comes in through OnEvent and goes straight to ArrangeCells. Draw renders the cells
 * itself, so their positions and the line positions must follow the same scroll value.
 */
#include "engine/gui/CTableWidget.h"

#include "engine/graphics/CRenderStateStack.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CornerTest.h"
#include "engine/gui/StyleTemplates.h"
#include "engine/gui/TemplateValues.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>

namespace ob::gui
{

namespace
{

constexpr uint32_t kHiddenDisabled = kWidgetHidden | kWidgetDisabled;
constexpr uint32_t kImageFlags = graphics::CImage::kFlagTiled | graphics::CImage::kFlagSnap;

ShortString TemplateName(const std::string& text)
{
    return ShortString(CutTemplateName(text));
}

graphics::CImage ImageNamed(const ShortString& name)
{
    return name.Empty() ? graphics::CImage() : graphics::CImage(name);
}

// A missing attribute leaves out as it was, so a flag keeps its earlier value; any text but "true"
// sets it to false.
bool ReadTrue(const core::CSettingsGroup& element, const char* key, bool& out)
{
    const core::SettingsAttribute* attribute = element.FindAttribute(ShortString(key));
    if (attribute == nullptr)
        return false;
    out = attribute->Value() == "true";
    return true;
}

} // namespace

CTableWidget::CTableWidget(const ShortString& name) : CWidget(name, 0, 0)
{
    SetFlags(kWidgetClipChildren);
}

CTableWidget::~CTableWidget() = default;

// Gives null for a row or column outside the table.
const CTableWidget::Cell* CTableWidget::GetCell(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0 || row >= static_cast<int32_t>(m_Rows.size()))
        return nullptr;
    const std::vector<Cell>& cells = m_Rows[static_cast<size_t>(row)];
    return column < static_cast<int32_t>(cells.size()) ? &cells[static_cast<size_t>(column)] : nullptr;
}

// Removes cells that are still children of this table and resets the counts and the selection. The
// scroll bar stays, as do the computed widths and heights, until the next SetSize.
void CTableWidget::Clear()
{
    if (m_ColumnCount != 0 && m_RowCount != 0)
        RequestFocus(nullptr);
    for (const std::vector<Cell>& row : m_Rows)
        for (const Cell& cell : row)
        {
            if (cell.content && cell.content->GetParent() == this)
                RemoveChild(cell.content);
            if (cell.background && cell.background->GetParent() == this)
                RemoveChild(cell.background);
        }
    m_Rows.clear();
    m_RowCount = 0;
    m_ColumnCount = 0;
    m_SelectedRow = -1;
}

// Counts columns from the first "cell" child on, and later children of another name count too,
// although they make no cell. The children cell, other, cell give two cells and a count of three;
// ReadTemplate later pads the row to the widest count.
void CTableWidget::ReadRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templates)
{
    std::vector<Cell> cells;
    int32_t counted = 0;
    bool started = false;
    for (const core::SettingsGroupPtr& child : rowElement.GetChildren())
    {
        if (!child)
            continue;
        const bool isCell = child->GetName().View() == "cell";
        started = started || isCell;
        if (!started)
            continue;
        ++counted;
        if (!isCell)
            continue;
        Cell cell;
        cell.content = misc::MakeRef<CWidget>(ShortString(), 0, 0u);
        cell.content->ReadTemplate(*child, templates);
        // Content and background carry the hidden flag, and Draw renders both itself, in step with
        // the grid lines.
        cell.content->SetFlags(kWidgetHidden);
        cell.backImageName = TemplateName(child->GetAttributeValue(ShortString("back_image")));
        if (cell.backImageName.Empty())
            cell.backImageName = m_DefaultBackImage;
        cell.background = misc::MakeRef<CImageWidget>(cell.backImageName, ShortString());
        cell.background->SetFlags(kWidgetHidden);
        cell.background->GetImage().m_Flags |= kImageFlags;
        cell.flex = TemplateInt("flex", child->GetAttributeValue(ShortString("flex")));
        AddChild(cell.background);
        AddChild(cell.content);
        cells.push_back(std::move(cell));
    }
    m_Rows.push_back(std::move(cells));
    ++m_RowCount;
    m_ColumnCount = std::max(m_ColumnCount, counted);
}

// A column is as wide as its widest content, a row as high as its highest, and a column's flex is
// the largest among its cells. Content without a layout box counts as 0 by 0, and background
// images do not count. Widths 100, 50 and 80 with flexes 0, 1 and 3 give fixed = 100 and flexSum =
// 4.
CTableWidget::Measure CTableWidget::MeasureCells() const
{
    Measure m;
    m.widths.assign(static_cast<size_t>(std::max(m_ColumnCount, 0)), 0.0f);
    m.heights.assign(static_cast<size_t>(std::max(m_RowCount, 0)), 0.0f);
    m.flexes.assign(m.widths.size(), 0);
    for (size_t r = 0; r < m_Rows.size() && r < m.heights.size(); ++r)
        for (size_t c = 0; c < m_Rows[r].size() && c < m.widths.size(); ++c)
        {
            const Cell& cell = m_Rows[r][c];
            if (!cell.content)
                continue;
            const LayoutBoxPtr& box = cell.content->GetLayoutBox();
            const misc::FloatVector natural = box ? box->GetNaturalSize() : misc::FloatVector{};
            m.heights[r] = std::max(m.heights[r], natural.y);
            m.flexes[c] = std::max(m.flexes[c], cell.flex);
            m.widths[c] = std::max(m.widths[c], natural.x);
        }
    for (size_t c = 0; c < m.widths.size(); ++c)
    {
        m.flexSum += m.flexes[c];
        if (m.flexes[c] == 0)
            m.fixed += m.widths[c];
    }
    return m;
}

// Sums the first m_VisibleRows rows, the title included, or all rows when the table is not
// limited; a limit above the row count adds nothing.
float CTableWidget::VisibleHeight(const std::vector<float>& heights) const
{
    const size_t count = ShowsSomeRows() ? static_cast<size_t>(m_VisibleRows) : heights.size();
    float sum = 0.0f;
    for (size_t r = 0; r < count && r < heights.size(); ++r)
        sum += heights[r];
    return sum;
}

// Shares the width left by the fixed columns in proportion to flex. With 100 fixed, flexes 1 and 3
// and a table 500 wide, the flexible columns get 400 * 1 / 4 = 100 and 400 * 3 / 4 = 300. The
// given height does not stretch the rows, which keep their measured heights.
void CTableWidget::SetSize(float width, float height)
{
    CBaseWidget::SetSize(width, height);
    Measure m = MeasureCells();
    const float tableWidth = GetSize().x;
    for (size_t c = 0; c < m.widths.size(); ++c)
        if (m.flexes[c] != 0 && m.flexSum != 0)
            m.widths[c] =
                (tableWidth - m.fixed) * static_cast<float>(m.flexes[c]) / static_cast<float>(m.flexSum);
    m_ColumnWidths = m.widths;
    m_RowHeights = m.heights;
    for (size_t r = 0; r < m_Rows.size() && r < m_RowHeights.size(); ++r)
        for (size_t c = 0; c < m_Rows[r].size() && c < m_ColumnWidths.size(); ++c)
        {
            Cell& cell = m_Rows[r][c];
            cell.width = m_ColumnWidths[c];
            cell.height = m_RowHeights[r];
            if (cell.content)
                cell.content->SetSize(cell.width, cell.height);
            if (cell.background)
                cell.background->SetSize(cell.width, cell.height);
        }
    // Has to come after the new widths and heights are stored, because the scroll range and the
    // cell positions are computed from them.
    UpdateScrollBar();
}

// Finds the smallest shared width at which each flexible column still reaches its measured width.
// Widths 50 and 80 with flexes 1 and 3 need 50 * 4 / 1 = 200 and 80 * 4 / 3 = 107, so 200 is
// taken; SetSize then splits it into 50 and 150. The bar's width is added whenever there is a bar,
// even a hidden one.
misc::FloatVector CTableWidget::GetNaturalSize()
{
    const Measure m = MeasureCells();
    float flexible = 0.0f;
    for (size_t c = 0; c < m.widths.size(); ++c)
        if (m.flexes[c] != 0)
            flexible = std::max(flexible, m.widths[c] * static_cast<float>(m.flexSum) /
                                              static_cast<float>(m.flexes[c]));
    const float bar = m_ScrollBar ? m_ScrollBar->GetSize().x : 0.0f;
    return {flexible + m.fixed + bar, VisibleHeight(m.heights)};
}

void CTableWidget::UpdateScrollBar()
{
    if (m_ColumnCount <= 0 || m_RowCount <= 0)
        return;
    if (m_ScrollBar)
    {
        if (ShowsSomeRows())
        {
            float total = 0.0f;
            for (float h : m_RowHeights)
                total += h;
            float visible = VisibleHeight(m_RowHeights);
            const float title = m_HasTitle && !m_RowHeights.empty() ? m_RowHeights[0] : 0.0f;
            // The title does not scroll, so it leaves both the range and the page. A title of 20
            // and five rows of 30 with three visible rows, title included, give a range of 150, a
            // page of 60 and a wheel step of 12.
            total -= title;
            visible -= title;
            m_ScrollBar->ClearFlags(kHiddenDisabled);
            // The range goes in before the page, which the bar limits to its range.
            m_ScrollBar->SetMaxValue(total);
            m_ScrollBar->SetPageSize(visible);
            m_ScrollBar->SetWheelStep(visible * 0.2f);
            const misc::FloatVector size = GetSize();
            const float barWidth = m_ScrollBar->GetSize().x;
            m_ScrollBar->SetPosition(size.x - barWidth, title);
            m_ScrollBar->SetSize(barWidth, size.y - title);
        }
        else
        {
            // With all rows shown there is nothing to scroll: the range drops to 0 and the bar is
            // hidden and disabled.
            m_ScrollBar->SetMaxValue(0.0f);
            m_ScrollBar->SetPageSize(1.0f);
            m_ScrollBar->UpdateThumbSize();
            m_ScrollBar->SetFlags(kHiddenDisabled);
        }
    }
    // Setting the range and page raises no event, so the cells have to be placed from here.
    ArrangeCells();
}

// Row 0 stays at y = 0 when it is a title, but its height still counts for the rows below. With a
// title of 20, rows of 30 and a scroll value of 30, row 1 lies at -10, partly under the title, and
// row 2 at 20.
void CTableWidget::ArrangeCells()
{
    const float offset = m_ScrollBar ? m_ScrollBar->GetValue() : 0.0f;
    float y = -offset;
    for (size_t r = 0; r < m_Rows.size(); ++r)
    {
        float x = 0.0f;
        const float rowY = (r == 0 && m_HasTitle) ? 0.0f : y;
        for (size_t c = 0; c < m_Rows[r].size() && c < m_ColumnWidths.size(); ++c)
        {
            const Cell& cell = m_Rows[r][c];
            if (cell.content)
                cell.content->SetPosition(x, rowY);
            if (cell.background)
                cell.background->SetPosition(x, rowY);
            x += m_ColumnWidths[c];
        }
        if (r < m_RowHeights.size())
            y += m_RowHeights[r];
    }
}

void CTableWidget::SetCellImage(Cell& cell, const ShortString& image)
{
    if (!cell.background)
        return;
    cell.background->SetImage(image);
    // The flags belong to the image, so they are added again after the image is changed.
    cell.background->GetImage().m_Flags |= kImageFlags;
}

// Refuses the title row, a row outside the table and the row already selected. The old row gets
// back the image names kept in its cells, and m_SelectedRow is set before the event so that a
// listener reads the new row.
void CTableWidget::SelectRow(int32_t row)
{
    if (row < 0 || row >= m_RowCount || row == m_SelectedRow || (row == 0 && m_HasTitle))
        return;
    if (m_SelectedRow >= 0 && m_SelectedRow < static_cast<int32_t>(m_Rows.size()))
        for (Cell& cell : m_Rows[static_cast<size_t>(m_SelectedRow)])
            SetCellImage(cell, cell.backImageName);
    m_SelectedRow = row;
    for (Cell& cell : m_Rows[static_cast<size_t>(row)])
        SetCellImage(cell, m_SelectionImage);
    NotifyRowSelected();
}

void CTableWidget::NotifyRowSelected()
{
    if (CBaseWidget* parent = GetParent())
        parent->OnEvent("row_selected", this);
}

void CTableWidget::OnEvent(const char* name, CBaseWidget* sender)
{
    CWidget::OnEvent(name, sender);
    if (sender != nullptr && sender == m_ScrollBar.get() && name != nullptr &&
        boost::algorithm::iequals(std::string_view(name), std::string_view("value_changed")))
        ArrangeCells();
}

// Calls the action once for each cell under the point, passing its row; padded cells have no
// content and are skipped.
template <typename F> void CTableWidget::ForEachCellAt(const misc::IntVector& point, F&& action)
{
    for (size_t r = 0; r < m_Rows.size(); ++r)
        for (size_t c = 0; c < m_Rows[r].size(); ++c)
        {
            const Cell& cell = m_Rows[r][c];
            if (cell.content && IsPointInChild(*cell.content, point))
                action(static_cast<int32_t>(r));
        }
}

bool CTableWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                               bool broadcast)
{
    // Holds a reference for the whole call, since a handler of "row_selected" may drop the last
    // other one.
    const misc::CRefPtr<CTableWidget> self(this);
    // The row is selected before the press goes to the children, so a control inside a cell acts
    // on an already selected row.
    if (m_SelectionEnabled)
        ForEachCellAt(point, [this](int32_t r) { SelectRow(r); });
    return DispatchMouseDown(point, button, modifiers, broadcast);
}

// Works whether or not selection is enabled. A hit on the title raises nothing, yet the children
// still get the double click.
bool CTableWidget::OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    const misc::CRefPtr<CTableWidget> self(this);
    ForEachCellAt(point,
                  [this](int32_t r)
                  {
                      if (r != 0 || !m_HasTitle)
                          if (CBaseWidget* parent = GetParent())
                              parent->OnEvent("table_double_click", this);
                  });
    return DispatchDoubleClick(point, modifiers, broadcast);
}

bool CTableWidget::OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                                bool broadcast)
{
    // The children are asked first. If none takes the wheel it goes to the bar, and the result is
    // true whenever a bar exists, even if it could not move.
    if (DispatchMouseWheel(point, notches, modifiers, broadcast))
        return true;
    if (!m_ScrollBar)
        return false;
    m_ScrollBar->OnMouseWheel(point, notches, modifiers, broadcast);
    return true;
}

void CTableWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    Clear();
    const core::CSettingsGroup& style = FindStyleTemplate(templates, "table", element);
    m_DefaultBackImage = TemplateName(style.GetAttributeValue(ShortString("default_back_image")));

    const graphics::CImage strip =
        ImageNamed(TemplateName(style.GetAttributeValue(ShortString("lines_image"))));
    int32_t stripWidth = 0;
    int32_t stripHeight = 0;
    if (const std::shared_ptr<graphics::CTexture>& resource = strip.Resource())
    {
        stripWidth = static_cast<int32_t>(resource->GetWidth());
        stripHeight = static_cast<int32_t>(resource->GetHeight());
    }
    // The strip holds 15 pieces of equal width, and one pixel is left out at each side of a piece.
    // A strip 150 wide has steps of 10, so piece 2 starts at x = 21 and is 8 wide.
    const int32_t pieceStep = stripWidth / 15;
    for (int32_t k = 0; k < 15; ++k)
    {
        graphics::CImage piece = strip;
        if (piece.Resource())
            piece.SetSourceRect({1 + k * pieceStep, 0, pieceStep - 2, stripHeight});
        m_LineImages[static_cast<size_t>(k)] = piece;
    }

    ReadTemplateInt(element, "table_height", m_VisibleRows);
    ReadTrue(element, "has_title", m_HasTitle);
    ReadTrue(element, "enable_selection", m_SelectionEnabled);
    // The element's own selection image wins over the style's default.
    m_SelectionImage = TemplateName(element.GetAttributeValue(ShortString("selection_back")));
    if (m_SelectionImage.Empty())
        m_SelectionImage = TemplateName(style.GetAttributeValue(ShortString("default_selection_back")));

    if (!style.GetAttributeValue(ShortString("scroll_template")).empty())
    {
        if (m_ScrollBar && m_ScrollBar->GetParent() == this)
            RemoveChild(m_ScrollBar);
        // Made before the rows are measured because GetNaturalSize adds its width, but it becomes
        // a child further down, once the table has its size.
        m_ScrollBar = misc::MakeRef<CScrollWidget>(ShortString());
        m_ScrollBar->ReadTemplate(style, templates);
        m_ScrollBar->SetFlags(kHiddenDisabled);
        m_ScrollBar->SetButtonStep(35.0f);
    }

    if (const core::CSettingsGroup* rows = element.FindGroup(ShortString("rows")))
        for (const core::SettingsGroupPtr& child : rows->GetChildren())
        {
            if (!child || child->GetName().View() != "row")
                continue;
            ReadRow(*child, templates);
            if (m_RowCount == 1 && m_HasTitle)
                for (const Cell& cell : m_Rows[0])
                    for (const WidgetPtr& part : {WidgetPtr(cell.background), cell.content})
                        if (part)
                            part->SetLayer(-1);
        }
    // Pads short rows with empty cells so that every row has m_ColumnCount entries. Those cells
    // have neither content nor background, which is why the loops over cells test both pointers.
    for (std::vector<Cell>& row : m_Rows)
        row.resize(static_cast<size_t>(m_ColumnCount));

    const misc::FloatVector natural = GetNaturalSize();
    SetSize(natural.x, natural.y);

    // True for a bar just made; one kept from an earlier read is already a child and was updated
    // by SetSize above.
    if (m_ScrollBar && m_ScrollBar->GetParent() != this)
    {
        // The new bar has no parent yet, so the event this raises does not reach the table.
        m_ScrollBar->SetValue(0.0f);
        m_ScrollBar->UpdateThumbPosition();
        m_ScrollBar->SetAnchors(kAnchorRight | kAnchorTop | kAnchorBottom);
        const misc::FloatVector size = GetSize();
        m_ScrollBar->SetPosition(size.x - m_ScrollBar->GetSize().x, 0.0f);
        // A width of 0 makes a vertical bar keep the width it has.
        m_ScrollBar->SetSize(0.0f, size.y);
        AddChild(m_ScrollBar);
        // Moves the bar below the title and shows it if the table is limited to some rows.
        UpdateScrollBar();
    }
    CWidget::ReadTemplate(element, templates);
}

void CTableWidget::Draw(graphics::CRenderer& renderer)
{
    CWidget::Draw(renderer);
    if (m_Rows.empty() || m_ColumnCount <= 0)
        return;

    float W = 0.0f;
    for (float w : m_ColumnWidths)
        W += w;
    float H = 0.0f;
    for (float h : m_RowHeights)
        H += h;
    const float V = VisibleHeight(m_RowHeights);
    const graphics::SourceRect* source =
        m_LineImages[0].Resource() ? m_LineImages[0].GetSourceRect() : nullptr;
    const float pw = source ? static_cast<float>(source->width) : 0.0f;
    const float ph = source ? static_cast<float>(source->height) : 0.0f;
    // A disabled bar means no scrolling, so the lines then start at 0.
    const float o =
        (m_ScrollBar && !m_ScrollBar->HasFlags(kWidgetDisabled)) ? -m_ScrollBar->GetValue() : 0.0f;
    const float h0 = m_RowHeights.empty() ? 0.0f : m_RowHeights[0];

    // The inner column borders, each line centred on its border. Widths 100, 50 and 150 with a
    // piece 8 wide give x = 96 and 146. The outer edges are left to the frame pieces.
    std::vector<float> xs;
    float x = -pw / 2.0f;
    for (int32_t c = 0; c + 1 < m_ColumnCount; ++c)
        xs.push_back(x += m_ColumnWidths[static_cast<size_t>(c)]);
    // The same for the row borders, moved by the scroll offset o.
    std::vector<float> ys;
    float y = o - ph / 2.0f;
    for (int32_t r = 0; r + 1 < m_RowCount; ++r)
        ys.push_back(y += m_RowHeights[static_cast<size_t>(r)]);

    // Pieces 9 to 12 are the top, bottom, left and right frame lines, 13 and 14 the inner
    // horizontal and vertical ones. Pieces 0 to 8 go where lines meet: 0 to 3 at the corners, 4 to
    // 7 at the frame and 8 at inner crossings.
    const auto piece = [&](size_t k, float px, float py, float w, float h)
    {
        const graphics::CImage& image = m_LineImages[k];
        image.Draw(renderer, graphics::FloatRect{px, py, w, h}, image.m_Transform);
    };
    const auto junction = [&](size_t k, float px, float py) { piece(k, px, py, pw, ph); };
    const auto renderRow = [&](size_t r)
    {
        for (const Cell& cell : m_Rows[r])
        {
            if (cell.background)
                cell.background->Render(renderer);
            if (cell.content)
                cell.content->Render(renderer);
        }
    };

    // A fixed title is drawn first with its own lines, at positions free of the scroll offset.
    const bool titleBlock = m_HasTitle && ShowsSomeRows();
    if (titleBlock)
    {
        renderRow(0);
        piece(9, 0, 0, W, ph);
        piece(11, 0, 0, pw, V);
        piece(12, W - pw, 0, pw, V);
        piece(13, 0, h0 - ph / 2.0f, W, ph);
        for (float xc : xs)
        {
            piece(14, xc, 0, pw, h0);
            junction(8, xc, h0 - ph / 2.0f);
        }
        junction(4, 0, h0 - ph / 2.0f);
        junction(6, W - pw, h0 - ph / 2.0f);
        renderer.PushState();
        const misc::FloatVector quad[4] = {{0, h0}, {W, h0}, {W, V}, {0, V}};
        // Keeps what follows between the title's lower edge and the visible height, so scrolled
        // rows and lines cannot cover the title. The PopState at the end must match the PushState
        // above.
        renderer.StateStack().PushClipQuad(quad);
    }
    const size_t last = titleBlock ? 1 : 0;
    // Runs from the last row up: five rows with a fixed title are drawn as 4, 3, 2, 1, without one
    // also 0.
    for (size_t r = m_Rows.size(); r-- > last;)
        renderRow(r);
    // Lines come after the cells and meeting points after the lines, because later pieces cover
    // the ends of earlier ones.
    for (float yr : ys)
        piece(13, 0, yr, W, ph);
    for (float xc : xs)
        piece(14, xc, o, pw, H);
    for (float yr : ys)
        for (float xc : xs)
            junction(8, xc, yr);
    piece(9, 0, 0, W, ph);
    piece(10, 0, V - ph, W, ph);
    piece(11, 0, 0, pw, V);
    piece(12, W - pw, 0, pw, V);
    for (float xc : xs)
    {
        junction(5, xc, 0);
        junction(7, xc, V - ph);
    }
    for (float yr : ys)
    {
        junction(4, 0, yr);
        junction(6, W - pw, yr);
    }
    junction(0, 0, 0);
    junction(1, W - pw, 0);
    junction(3, W - pw, V - ph);
    junction(2, 0, V - ph);
    if (titleBlock)
        renderer.PopState();
}

misc::CRefPtr<CBaseWidget> CTableWidget::Clone()
{
    return misc::CRefPtr<CBaseWidget>();
}

void CTableWidget::BindParts(CBaseWidget&) {}

// Stops with 0x80000000 at the first part that returns a nonzero result.
uint32_t CTableWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString& id)
{
    for (const std::vector<Cell>& row : m_Rows)
        for (const Cell& cell : row)
        {
            if (cell.content && cell.content->CollectDependencies(names, ShortString()) != 0)
                return 0x80000000u;
            if (cell.background && cell.background->CollectDependencies(names, ShortString()) != 0)
                return 0x80000000u;
        }
    if (!m_DefaultBackImage.Empty())
        names.push_back(m_DefaultBackImage);
    // Listed by name because no cell carries this image until a row is selected.
    if (!m_SelectionImage.Empty())
        names.push_back(m_SelectionImage);
    if (m_ScrollBar && m_ScrollBar->CollectDependencies(names, ShortString()) != 0)
        return 0x80000000u;
    for (graphics::CImage& image : m_LineImages)
        if (image.Resource() && image.CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    return CWidget::CollectDependencies(names, id);
}

} // namespace ob::gui
