#pragma once
// ob::gui::CTableWidget: a grid of cells read from a template. Each cell is a widget subtree over a
// background image; both are hidden children of the table, which draws them itself (so they still
// take input and are found by name). Column widths and row heights come from the cells' layout
// boxes, flexible columns sharing the width the fixed ones leave. An optional title row stays
// put while the other rows scroll under a vertical bar; grid lines are cut from one strip of
// fifteen pieces. Raises "row_selected" and "table_double_click"; neither carries the row, read
// GetSelectedRow.

#include "engine/graphics/CImage.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CScrollWidget.h"
#include "engine/gui/CWidget.h"

#include <array>
#include <vector>

namespace ob::gui
{

class CTableWidget : public CWidget
{
public:
    struct Cell
    {
        WidgetPtr content;
        misc::CRefPtr<CImageWidget> background;
        int32_t flex = 0;
        ShortString backImageName;
        float width = 0.0f;
        float height = 0.0f;
    };

    explicit CTableWidget(const ShortString& name = ShortString());
    ~CTableWidget() override;

    void SetSize(float width, float height) override;
    using CBaseWidget::SetSize;
    misc::FloatVector GetNaturalSize() override;
    void OnEvent(const char* name, CBaseWidget* sender) override;
    bool OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                     bool broadcast) override;
    bool OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast) override;
    bool OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                      bool broadcast) override;
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates) override;
    void Draw(graphics::CRenderer& renderer) override;
    // A table is never copied: null.
    misc::CRefPtr<CBaseWidget> Clone() override;
    void BindParts(CBaseWidget& source) override;
    uint32_t CollectDependencies(std::vector<ShortString>& names, const ShortString& id) override;

    virtual void NotifyRowSelected();

    void Clear();
    void ReadRow(const core::CSettingsGroup& rowElement, const core::CSettingsGroup& templates);
    // Outside the rows, the selected row and the title row change nothing.
    void SelectRow(int32_t row);
    void UpdateScrollBar();
    void ArrangeCells();

    int32_t GetSelectedRow() const { return m_SelectedRow; }
    int32_t GetRowCount() const { return m_RowCount; }
    int32_t GetColumnCount() const { return m_ColumnCount; }
    const Cell* GetCell(int32_t row, int32_t column) const;
    const std::vector<float>& GetColumnWidths() const { return m_ColumnWidths; }
    const std::vector<float>& GetRowHeights() const { return m_RowHeights; }
    CScrollWidget* GetScrollBar() const { return m_ScrollBar.get(); }
    const graphics::CImage& GetLinePiece(size_t index) const { return m_LineImages[index % 15]; }
    const ShortString& GetSelectionImage() const { return m_SelectionImage; }

private:
    struct Measure
    {
        std::vector<float> widths;
        std::vector<float> heights;
        std::vector<int32_t> flexes;
        int32_t flexSum = 0;
        float fixed = 0.0f;
    };
    Measure MeasureCells() const;
    bool ShowsSomeRows() const { return m_VisibleRows > 0 && m_VisibleRows < m_RowCount; }
    float VisibleHeight(const std::vector<float>& heights) const;
    void SetCellImage(Cell& cell, const ShortString& image);
    template <typename F> void ForEachCellAt(const misc::IntVector& point, F&& action);

    std::vector<std::vector<Cell>> m_Rows;
    ShortString m_DefaultBackImage;
    int32_t m_ColumnCount = 0;
    int32_t m_RowCount = 0;
    std::vector<float> m_ColumnWidths;
    std::vector<float> m_RowHeights;
    int32_t m_VisibleRows = 0;
    misc::CRefPtr<CScrollWidget> m_ScrollBar;
    bool m_HasTitle = false;
    bool m_SelectionEnabled = false;
    ShortString m_SelectionImage;
    int32_t m_SelectedRow = -1;
    std::array<graphics::CImage, 15> m_LineImages;
};

} // namespace ob::gui
