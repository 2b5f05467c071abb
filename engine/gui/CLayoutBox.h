#pragma once
// ob::gui::CBaseWidget::CLayoutBox: the engine's box layout. A tree of boxes stacks widgets
// horizontally or vertically, gives the free main-axis room to flexible boxes by their shares,
// sizes and aligns them across the stacking direction and packs the content along it, with insets,
// minimum sizes, spacers and absolutely positioned, anchored boxes. Every widget that read a
// template owns one box; its tree mixes the boxes of its child widgets with pure boxes ("vbox",
// "hbox", "spacer") that have no widget.
//
// Three passes: Measure (bottom-up content sizes), Distribute (a box sizes its children) and
// Arrange (top-down positions). A widget's SetSize runs Distribute and Arrange on its box; Layout
// runs Measure and Arrange and is what code calls after building or changing content.
//
// The template reader is also what makes the child widgets of a GUI template: each child element
// named like a registered widget type becomes a new child widget that reads that element.

#include "engine/gui/CBaseWidget.h"

#include <memory>
#include <optional>
#include <vector>

namespace ob::gui
{

class CBaseWidget::CLayoutBox
{
public:
    // Alignment of each child across the main axis.
    enum Align : int32_t
    {
        kAlignStretch = 0,
        kAlignStart = 1,
        kAlignCenter = 2,
        kAlignEnd = 3,
    };
    // Placement of the stacked children along the main axis.
    enum Pack : int32_t
    {
        kPackStart = 0,
        kPackCenter = 1,
        kPackEnd = 2,
    };

    // A box for the widget, or a pure box for null.
    explicit CLayoutBox(CBaseWidget* widget);

    // The box attributes of the element ("width", "height", "abs_pos", "orient", "flex", "align",
    // "pack", the first "insets" child, "anchor"), then the child boxes and child widgets in
    // document order; widgets inside nested boxes become children of owner. A number that does not
    // convert throws CTemplateValueError with the fields before it kept.
    void ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates,
                      CBaseWidget& owner);
    // "anchor": two keywords ("center" followed by ",center") or four numbers "%f %f, %f %f" set
    // both anchors; anything else sets none.
    void ReadAnchor(const core::CSettingsGroup& element);

    void Measure();
    void Distribute();
    // Places the box's widget (as the top box only when anchored and absolute) and its children.
    void Arrange(float offsetX, float offsetY, bool topBox, bool arrangeAbsolute);
    // Measure, then Arrange from (0, 0) as the top box without the absolute boxes.
    void Layout();
    // Raised to the minimum size; a pure box then distributes, a widget box resizes its widget and
    // takes the widget's size back (the widget has the last word).
    void SetBoxSize(float width, float height);
    // boxSize refreshed from the widget (zero while it is pending removal); a pure box's own size.
    misc::FloatVector GetWidgetSize();
    // The size Measure would aim at, changing nothing.
    misc::FloatVector GetNaturalSize() const;

    void AddChildBox(const LayoutBoxPtr& box);
    // Every occurrence, at any depth.
    void RemoveChildBox(const LayoutBoxPtr& box);
    // Every box that names widget, at any depth: the tree never keeps a widget it no longer holds.
    void RemoveWidgetBoxes(const CBaseWidget* widget);
    // The first box (depth first) that names widget becomes box, in its place among its siblings;
    // any other box naming widget leaves the tree. False when no box names widget.
    bool ReplaceWidgetBox(const CBaseWidget* widget, const LayoutBoxPtr& box);
    // Drops every child box (the widget let go of its children).
    void ClearChildBoxes() { m_ChildBoxes.clear(); }
    // The box tree for a clone of the box's widget: the widgets it references are deep-cloned and
    // added to newOwner. Null when newOwner is null, or newWidget is given and differs from it. The
    // top call (newWidget given) also makes the box newWidget's and re-orders newWidget's children
    // to follow the source's child order, deep-cloning children that were not in the box tree.
    LayoutBoxPtr Clone(CBaseWidget* newWidget, CBaseWidget* newOwner) const;

    CBaseWidget* GetWidget() const { return m_Widget; }
    const std::vector<LayoutBoxPtr>& GetChildBoxes() const { return m_ChildBoxes; }
    const misc::FloatVector& GetBoxSize() const { return m_BoxSize; }
    const misc::FloatVector& GetMinSize() const { return m_MinSize; }
    bool IsHorizontal() const { return m_Horizontal; }
    bool IsAbsolute() const { return m_Absolute; }
    int32_t GetPack() const { return m_Pack; }
    int32_t GetAlign() const { return m_Align; }
    uint32_t GetFlex() const { return m_Flex; }
    const WidgetInsets& GetBoxInsets() const { return m_BoxInsets; }
    const std::optional<misc::FloatVector>& GetSelfAnchor() const { return m_SelfAnchor; }
    const std::optional<misc::FloatVector>& GetParentAnchor() const { return m_ParentAnchor; }

    void SetMinSize(const misc::FloatVector& size) { m_MinSize = size; }
    void SetHorizontal(bool horizontal) { m_Horizontal = horizontal; }
    void SetAbsolute(bool absolute) { m_Absolute = absolute; }
    void SetPack(int32_t pack) { m_Pack = pack; }
    void SetAlign(int32_t align) { m_Align = align; }
    void SetFlex(uint32_t flex) { m_Flex = flex; }

private:
    // Sums over the children in the flow, from the given sizes.
    struct FlowSums
    {
        size_t count = 0;
        float flexSum = 0.0f;
        float fixedSum = 0.0f;
        float crossMax = 0.0f;
        float flexNeed = 0.0f;
    };
    FlowSums SumFlow(const std::vector<misc::FloatVector>& sizes) const;
    // Replaces (while replacement is set and not yet used) or removes the boxes naming widget.
    void ReplaceOrRemove(const CBaseWidget* widget, const LayoutBoxPtr* replacement, bool& replaced);
    void RefreshInsets();
    WidgetInsets CurrentInsets() const;

    CBaseWidget* m_Widget;
    std::vector<LayoutBoxPtr> m_ChildBoxes;
    misc::FloatVector m_BoxSize;
    misc::FloatVector m_MinSize;
    bool m_Horizontal = true;
    bool m_Absolute = false;
    int32_t m_Pack = kPackStart;
    int32_t m_Align = kAlignStretch;
    uint32_t m_Flex = 0;
    WidgetInsets m_BoxInsets;
    std::optional<misc::FloatVector> m_SelfAnchor;
    std::optional<misc::FloatVector> m_ParentAnchor;
};

} // namespace ob::gui
