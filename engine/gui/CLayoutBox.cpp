/*
 * Sizes and places widgets with a tree of boxes that stack their children along one axis, sharing
 * spare room by flex. A box either wraps a widget, whose size and insets then count, or has none
 * and merely groups children that belong to the same owner widget. Layout runs Measure from the
 * leaves up and then Arrange from the top down. SetBoxSize links the steps: it resizes the widget,
 * or for a group calls Distribute, which sets the child boxes' sizes in turn. Children marked
 * absolute take no part in this flow and are placed by anchors. ReadTemplate builds the box tree
 * and the widget tree together, and Clone copies both.
 */
#include "engine/gui/CLayoutBox.h"

#include "engine/gui/CWidget.h"
#include "engine/gui/TemplateValues.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace ob::gui
{

namespace
{

const ShortString kWidthKey("width");
const ShortString kHeightKey("height");
const ShortString kAbsPosKey("abs_pos");
const ShortString kOrientKey("orient");
const ShortString kAlignKey("align");
const ShortString kPackKey("pack");
const ShortString kAnchorKey("anchor");

// Main, Cross and FromAxes let one piece of code serve both directions. A size of (30, 10) has
// main 30 and cross 10 in a horizontal box, main 10 and cross 30 in a vertical one; FromAxes turns
// such a pair back into x and y.
float Main(const misc::FloatVector& v, bool horizontal)
{
    return horizontal ? v.x : v.y;
}

float Cross(const misc::FloatVector& v, bool horizontal)
{
    return horizontal ? v.y : v.x;
}

misc::FloatVector FromAxes(float main, float cross, bool horizontal)
{
    return horizontal ? misc::FloatVector{main, cross} : misc::FloatVector{cross, main};
}

// The comparison is exact: it serves to skip a resize that would change nothing.
bool SameSize(const misc::FloatVector& a, const misc::FloatVector& b)
{
    return a.x == b.x && a.y == b.y;
}

misc::FloatVector Max(const misc::FloatVector& a, const misc::FloatVector& b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The first keyword the text begins with (first anchor) or contains (second anchor).
struct AnchorKeyword
{
    // The point is a fraction of the size, x from left to right and y from top to bottom, so (1,
    // 0) is the right top corner.
    std::string_view text;
    misc::FloatVector point;
};
constexpr AnchorKeyword kFirstAnchors[] = {
    {"left-top", {0.0f, 0.0f}},     {"left-bottom", {0.0f, 1.0f}}, {"right-top", {1.0f, 0.0f}},
    {"right-bottom", {1.0f, 1.0f}}, {"center", {0.5f, 0.5f}},
};
// The leading comma keeps this search from matching the first anchor. It must touch the word:
// "left-top, center" with a space has no second anchor.
constexpr AnchorKeyword kSecondAnchors[] = {
    {",left-top", {0.0f, 0.0f}},     {",left-bottom", {0.0f, 1.0f}}, {",right-top", {1.0f, 0.0f}},
    {",right-bottom", {1.0f, 1.0f}}, {",center", {0.5f, 0.5f}},
};

} // namespace

// A null widget makes this a grouping box, which keeps its size and insets itself.
CBaseWidget::CLayoutBox::CLayoutBox(CBaseWidget* widget) : m_Widget(widget) {}

void CBaseWidget::CLayoutBox::ReadTemplate(const core::CSettingsGroup& element,
                                           const core::CSettingsGroup& templates, CBaseWidget& owner)
{
    // 1-2: a minimum size, and the box grows to it at once.
    float width = 0.0f;
    float height = 0.0f;
    ReadTemplateFloat(element, "width", width);
    ReadTemplateFloat(element, "height", height);
    // The maximum means that reading a template can raise an earlier minimum but not lower it.
    m_MinSize = {std::max(m_MinSize.x, width), std::max(m_MinSize.y, height)};
    // GetWidgetSize also refreshes m_BoxSize, so the comparison below is against the widget's
    // present size.
    const misc::FloatVector wanted = Max(GetWidgetSize(), m_MinSize);
    if (!SameSize(wanted, m_BoxSize))
        SetBoxSize(wanted.x, wanted.y);

    if (const core::SettingsAttribute* absolute = element.FindAttribute(kAbsPosKey))
        m_Absolute = absolute->Value() == "true";
    // An absent or unknown word keeps the current direction. The tags hbox and vbox preset it
    // before this runs, so "orient" can override the tag.
    const std::string& orient = element.GetAttributeValue(kOrientKey);
    if (orient == "horizontal")
        m_Horizontal = true;
    else if (orient == "vertical")
        m_Horizontal = false;
    ReadTemplateUInt(element, "flex", m_Flex);
    const std::string& align = element.GetAttributeValue(kAlignKey);
    if (align == "stretch")
        m_Align = kAlignStretch;
    else if (align == "start")
        m_Align = kAlignStart;
    else if (align == "center")
        m_Align = kAlignCenter;
    else if (align == "end")
        m_Align = kAlignEnd;
    const std::string& pack = element.GetAttributeValue(kPackKey);
    if (pack == "start")
        m_Pack = kPackStart;
    else if (pack == "center")
        m_Pack = kPackCenter;
    else if (pack == "end")
        m_Pack = kPackEnd;

    for (const core::SettingsGroupPtr& child : element.GetChildren())
    {
        if (child->GetName().View() != "insets")
            continue;
        WidgetInsets insets;
        ReadTemplateFloat(*child, "left", insets.left);
        ReadTemplateFloat(*child, "top", insets.top);
        ReadTemplateFloat(*child, "right", insets.right);
        ReadTemplateFloat(*child, "bottom", insets.bottom);
        // Stored twice because a widget box takes its insets from the widget, see CurrentInsets,
        // while a box without one has just this copy. The first "insets" child counts; later ones
        // are ignored.
        m_BoxInsets = insets;
        if (m_Widget != nullptr)
            m_Widget->SetInsets(insets);
        break;
    }

    ReadAnchor(element);

    CWidgetTypeFactory& registry = WidgetTypeRegistry::Instance();
    for (const core::SettingsGroupPtr& child : element.GetChildren())
    {
        const std::string_view tag = child->GetName().View();
        if (tag == "vbox" || tag == "hbox" || tag == "spacer")
        {
            // These tags create no widget. Their nested widgets are added to the same owner, so
            // grouping changes the layout but not the parent. A spacer is a vertical box that
            // usually matters for its flex or minimum size.
            auto box = std::make_shared<CLayoutBox>(nullptr);
            box->m_Horizontal = tag == "hbox";
            box->ReadTemplate(*child, templates, owner);
            m_ChildBoxes.push_back(std::move(box));
            continue;
        }
        const ShortString type(tag);
        // Tags that name no registered widget type, such as "insets" handled above, are passed
        // over.
        if (!registry.IsRegistered(type))
            continue;
        const WidgetPtr widget(registry.CreateObject(type));
        if (!widget)
            continue;
        // The widget reads its own template, with its nested children, before it joins the owner.
        // It then enters both trees: AddChild makes it a child of the owner, AddChildBox gives it
        // a place in this box's flow.
        widget->ReadTemplate(*child, templates);
        owner.AddChild(widget);
        AddChildBox(widget->GetLayoutBox());
    }
}

void CBaseWidget::CLayoutBox::ReadAnchor(const core::CSettingsGroup& element)
{
    // Clearing first means that an element without a usable anchor ends up with none, even if the
    // box had one before.
    m_SelfAnchor.reset();
    m_ParentAnchor.reset();
    const std::string& value = element.GetAttributeValue(kAnchorKey);
    const std::string_view text(value);
    std::optional<misc::FloatVector> first;
    std::optional<misc::FloatVector> second;
    for (const AnchorKeyword& keyword : kFirstAnchors)
        if (text.substr(0, keyword.text.size()) == keyword.text)
        {
            first = keyword.point;
            break;
        }
    for (const AnchorKeyword& keyword : kSecondAnchors)
        if (text.find(keyword.text) != std::string_view::npos)
        {
            second = keyword.point;
            break;
        }
    // Both words are needed; one alone falls through to the numeric form. "left-top,center" puts
    // the widget's corner (0, 0) on the parent's middle (0.5, 0.5).
    if (first && second)
    {
        m_SelfAnchor = first;
        m_ParentAnchor = second;
        return;
    }
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    // The numeric form is four fractions, own point then parent point, as in "0.5 0, 0.5 1". The
    // finite tests are needed because %f also accepts "nan" and "inf".
    if (std::sscanf(value.c_str(), "%f %f, %f %f", &a, &b, &c, &d) == 4 && std::isfinite(a) &&
        std::isfinite(b) && std::isfinite(c) && std::isfinite(d))
    {
        m_SelfAnchor = misc::FloatVector{a, b};
        m_ParentAnchor = misc::FloatVector{c, d};
    }
}

CBaseWidget::CLayoutBox::FlowSums
CBaseWidget::CLayoutBox::SumFlow(const std::vector<misc::FloatVector>& sizes) const
{
    // sizes runs parallel to m_ChildBoxes and has an entry for absolute children too, so the index
    // moves on before they are skipped.
    FlowSums sums;
    size_t i = 0;
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        const misc::FloatVector& size = sizes[i++];
        if (child->m_Absolute)
            continue;
        ++sums.count;
        if (child->m_Flex > 0)
            sums.flexSum += static_cast<float>(child->m_Flex);
        else
            sums.fixedSum += Main(size, m_Horizontal);
        sums.crossMax = std::max(sums.crossMax, Cross(size, m_Horizontal));
    }
    // A second pass, because the complete flexSum is needed. Flex 1 with extent 50 and flex 2 with
    // extent 60 need max(50 * 3 / 1, 60 * 3 / 2) = 150; the shares are then 50 and 100, and both
    // children fit.
    i = 0;
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        const misc::FloatVector& size = sizes[i++];
        if (child->m_Absolute || child->m_Flex == 0)
            continue;
        // The room all flexible children need so that each keeps its extent in its share.
        sums.flexNeed = std::max(sums.flexNeed,
                                 Main(size, m_Horizontal) * sums.flexSum / static_cast<float>(child->m_Flex));
    }
    return sums;
}

WidgetInsets CBaseWidget::CLayoutBox::CurrentInsets() const
{
    if (m_Widget == nullptr)
        return m_BoxInsets;
    // A widget waiting for removal reports no insets, so they stop adding to its box.
    if (m_Widget->HasFlags(kWidgetPendingRemoval))
        return {};
    return m_Widget->GetInsets();
}

void CBaseWidget::CLayoutBox::RefreshInsets()
{
    m_BoxInsets = CurrentInsets();
}

misc::FloatVector CBaseWidget::CLayoutBox::GetWidgetSize()
{
    // The widget's size is the authority and may have changed outside the layout, so it is fetched
    // on each call. m_BoxSize is just a cached copy for a widget box.
    if (m_Widget != nullptr)
        m_BoxSize = m_Widget->GetSize();
    return m_BoxSize;
}

void CBaseWidget::CLayoutBox::Measure()
{
    // Children go first, since the sums below use their finished sizes.
    for (const LayoutBoxPtr& child : m_ChildBoxes)
        child->Measure();
    std::vector<misc::FloatVector> sizes;
    sizes.reserve(m_ChildBoxes.size());
    // Absolute children get a zero placeholder to keep the indices aligned for SumFlow.
    for (const LayoutBoxPtr& child : m_ChildBoxes)
        sizes.push_back(child->m_Absolute ? misc::FloatVector{} : child->GetWidgetSize());
    const FlowSums sums = SumFlow(sizes);
    if (sums.count > 0)
    {
        RefreshInsets();
        // Insets 5 and 5, a flexible need of 150 and fixed children of 40 make a horizontal box
        // 200 wide. This content size replaces the current one, so such a box can shrink as well
        // as grow, down to its minimum and the widget's natural size.
        const float along = sums.flexNeed + sums.fixedSum;
        float width = m_BoxInsets.left + m_BoxInsets.right + (m_Horizontal ? along : sums.crossMax);
        float height = m_BoxInsets.top + m_BoxInsets.bottom + (m_Horizontal ? sums.crossMax : along);
        if (m_Widget != nullptr)
        {
            const misc::FloatVector natural = m_Widget->GetNaturalSize();
            width = std::max(width, natural.x);
            height = std::max(height, natural.y);
        }
        // Called even if the size is unchanged, because for a group this is what hands the
        // children their shares.
        SetBoxSize(width, height);
        return;
    }
    // A group with no children in the flow, such as a spacer, keeps the size it has. A widget in
    // the same position can grow to its natural size but does not shrink.
    if (m_Widget == nullptr)
        return;
    const misc::FloatVector wanted = Max(GetWidgetSize(), m_Widget->GetNaturalSize());
    if (!SameSize(wanted, m_BoxSize))
        SetBoxSize(wanted.x, wanted.y);
}

void CBaseWidget::CLayoutBox::Distribute()
{
    const misc::FloatVector size = GetWidgetSize();
    // Fixed children are summed first, since the flexible ones divide what these leave over.
    float flexTotal = 0.0f;
    float fixedSum = 0.0f;
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        if (child->m_Absolute)
            continue;
        if (child->m_Flex > 0)
            flexTotal += static_cast<float>(child->m_Flex);
        else
            fixedSum += Main(child->GetWidgetSize(), m_Horizontal);
    }
    RefreshInsets();
    const misc::FloatVector inner{size.x - m_BoxInsets.left - m_BoxInsets.right,
                                  size.y - m_BoxInsets.top - m_BoxInsets.bottom};
    const float innerMain = Main(inner, m_Horizontal);
    const float innerCross = Cross(inner, m_Horizontal);
    // A copy: resizing a child's widget may change this tree's lists through its own layout.
    const std::vector<LayoutBoxPtr> children = m_ChildBoxes;
    for (const LayoutBoxPtr& child : children)
    {
        if (child->m_Absolute)
            continue;
        const misc::FloatVector current = child->GetWidgetSize();
        if (child->m_Flex > 0)
        {
            // With 300 inside, 60 fixed and flex values 1 and 2, the shares are 80 and 160.
            // flexTotal includes this child's own flex, so it is above 0. A negative share, when
            // the fixed children exceed the room, is raised to the child's minimum by SetBoxSize.
            const float main = (innerMain - fixedSum) * static_cast<float>(child->m_Flex) / flexTotal;
            const float cross = m_Align == kAlignStretch ? innerCross : Cross(current, m_Horizontal);
            const misc::FloatVector next = FromAxes(main, cross, m_Horizontal);
            child->SetBoxSize(next.x, next.y);
        }
        else if (m_Align == kAlignStretch)
        {
            // A fixed child keeps its main extent and takes the full inner cross extent. Under the
            // other alignments fixed children are not resized at all.
            const misc::FloatVector next = FromAxes(Main(current, m_Horizontal), innerCross, m_Horizontal);
            child->SetBoxSize(next.x, next.y);
        }
    }
}

void CBaseWidget::CLayoutBox::Arrange(float offsetX, float offsetY, bool topBox, bool arrangeAbsolute)
{
    if (m_Widget != nullptr)
    {
        // A top box ignores the offsets: its widget stays where it is unless it is absolute and
        // anchored. Any other widget box is moved to the offset its parent box worked out.
        if (topBox)
        {
            CBaseWidget* parent = m_Widget->GetParent();
            if (m_Absolute && m_SelfAnchor && parent != nullptr)
            {
                const misc::FloatVector base = m_Widget->GetBasePosition();
                const misc::FloatVector parentSize = parent->GetSize();
                const misc::FloatVector ownSize = m_Widget->GetSize();
                const misc::FloatVector parentAnchor = m_ParentAnchor.value_or(misc::FloatVector{});
                // The widget's own anchor point is laid on the parent's. With parent 400 by 300,
                // widget 100 by 50 and both anchors (0.5, 0.5), the position is the base plus (200
                // - 50, 150 - 25) = (150, 125).
                m_Widget->SetPosition(base.x + parentAnchor.x * parentSize.x - m_SelfAnchor->x * ownSize.x,
                                      base.y + parentAnchor.y * parentSize.y - m_SelfAnchor->y * ownSize.y);
            }
        }
        else
            m_Widget->SetPosition(offsetX, offsetY);
        // The children of a widget box are placed in the widget's own coordinates.
        offsetX = 0.0f;
        offsetY = 0.0f;
    }
    float sumWidth = 0.0f;
    float sumHeight = 0.0f;
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        if (child->m_Absolute)
            continue;
        const misc::FloatVector size = child->GetWidgetSize();
        sumWidth += size.x;
        sumHeight += size.y;
    }
    RefreshInsets();
    const misc::FloatVector size = GetWidgetSize();
    const float innerWidth = size.x - m_BoxInsets.left - m_BoxInsets.right;
    const float innerHeight = size.y - m_BoxInsets.top - m_BoxInsets.bottom;
    // For a group the offset is still in here, as its widgets use the coordinates of the same
    // owner; for a widget box it is 0 by now.
    float x = m_BoxInsets.left + offsetX;
    float y = m_BoxInsets.top + offsetY;
    // Packing shifts the whole row by the unused room. With 300 inside and children of 200, center
    // starts 50 further and end 100. If the children are too large the shift is negative.
    if (m_Pack == kPackCenter || m_Pack == kPackEnd)
    {
        const float factor = m_Pack == kPackCenter ? 0.5f : 1.0f;
        if (m_Horizontal)
            x += (innerWidth - sumWidth) * factor;
        else
            y += (innerHeight - sumHeight) * factor;
    }
    // Copied for the same reason as in Distribute: moving or resizing widgets below may change the
    // list during the walk.
    const std::vector<LayoutBoxPtr> children = m_ChildBoxes;
    for (const LayoutBoxPtr& child : children)
    {
        if (child->m_Absolute)
        {
            // An absolute child starts as a top box of its own and uses up no room in the row, so
            // x and y are not advanced for it.
            if (arrangeAbsolute)
                child->Arrange(0.0f, 0.0f, true, true);
            continue;
        }
        float cx = x;
        float cy = y;
        // Start and stretch both begin at the inset edge, so just these two alignments need a
        // shift across the row.
        if (m_Align == kAlignCenter || m_Align == kAlignEnd)
        {
            const float factor = m_Align == kAlignCenter ? 0.5f : 1.0f;
            const misc::FloatVector childSize = child->GetWidgetSize();
            if (m_Horizontal)
                cy = y + (innerHeight - childSize.y) * factor;
            else
                cx = x + (innerWidth - childSize.x) * factor;
        }
        child->Arrange(cx, cy, false, arrangeAbsolute);
        // The size is read again after the child was arranged, because that can have changed it
        // and the next child must start behind it.
        const misc::FloatVector arranged = child->GetWidgetSize();
        if (m_Horizontal)
            x += arranged.x;
        else
            y += arranged.y;
    }
}

void CBaseWidget::CLayoutBox::Layout()
{
    // Arrange places boxes by the sizes Measure leaves behind, so the order matters. The last
    // argument is false: absolute children are not re-anchored by this call.
    Measure();
    Arrange(0.0f, 0.0f, true, false);
}

void CBaseWidget::CLayoutBox::SetBoxSize(float width, float height)
{
    width = std::max(width, m_MinSize.x);
    height = std::max(height, m_MinSize.y);
    // Set before Distribute runs, which reads the box size back through GetWidgetSize.
    m_BoxSize = {width, height};
    if (m_Widget == nullptr)
    {
        Distribute();
        return;
    }
    m_Widget->SetSize(width, height);
    // The widget may settle on another size than the one asked for, so the cached copy follows the
    // widget.
    m_BoxSize = m_Widget->GetSize();
}

misc::FloatVector CBaseWidget::CLayoutBox::GetNaturalSize() const
{
    std::vector<misc::FloatVector> sizes;
    sizes.reserve(m_ChildBoxes.size());
    // Mirrors Measure without resizing anything: it sums the children's natural sizes instead of
    // their current ones, and reads the insets without storing them.
    for (const LayoutBoxPtr& child : m_ChildBoxes)
        sizes.push_back(child->m_Absolute ? misc::FloatVector{} : child->GetNaturalSize());
    const FlowSums sums = SumFlow(sizes);
    misc::FloatVector natural;
    if (sums.count > 0)
    {
        const WidgetInsets insets = CurrentInsets();
        const float along = sums.flexNeed + sums.fixedSum;
        natural.x = insets.left + insets.right + (m_Horizontal ? along : sums.crossMax);
        natural.y = insets.top + insets.bottom + (m_Horizontal ? sums.crossMax : along);
        if (m_Widget != nullptr)
            natural = Max(natural, m_Widget->GetNaturalSize());
    }
    else if (m_Widget != nullptr)
        natural = Max(m_Widget->GetNaturalSize(), m_Widget->GetSize());
    // The minimum applies in all cases; for a group with no children in the flow it is the whole
    // answer.
    return Max(natural, m_MinSize);
}

void CBaseWidget::CLayoutBox::AddChildBox(const LayoutBoxPtr& box)
{
    if (box)
        m_ChildBoxes.push_back(box);
}

void CBaseWidget::CLayoutBox::RemoveChildBox(const LayoutBoxPtr& box)
{
    if (!box)
        return;
    // Removes all entries for the box here and then searches the remaining subtrees, so the caller
    // need not know where it sits.
    m_ChildBoxes.erase(std::remove(m_ChildBoxes.begin(), m_ChildBoxes.end(), box), m_ChildBoxes.end());
    for (const LayoutBoxPtr& child : m_ChildBoxes)
        child->RemoveChildBox(box);
}

void CBaseWidget::CLayoutBox::RemoveWidgetBoxes(const CBaseWidget* widget)
{
    bool replaced = false;
    // The null test matters: grouping boxes have a null widget, so a null argument would match and
    // remove all of them.
    if (widget != nullptr)
        ReplaceOrRemove(widget, nullptr, replaced);
}

bool CBaseWidget::CLayoutBox::ReplaceWidgetBox(const CBaseWidget* widget, const LayoutBoxPtr& box)
{
    bool replaced = false;
    if (widget != nullptr && box)
        ReplaceOrRemove(widget, &box, replaced);
    return replaced;
}

void CBaseWidget::CLayoutBox::ReplaceOrRemove(const CBaseWidget* widget, const LayoutBoxPtr* replacement,
                                              bool& replaced)
{
    std::vector<LayoutBoxPtr> kept;
    kept.reserve(m_ChildBoxes.size());
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        // The replacement may belong to the same widget and already be in the tree, so it is kept
        // and not treated as a match. Kept boxes are searched further down.
        if (child->m_Widget != widget || (replacement != nullptr && child == *replacement))
        {
            child->ReplaceOrRemove(widget, replacement, replaced);
            kept.push_back(child);
        }
        else if (replacement != nullptr && !replaced)
        {
            // The first match in depth-first order gives its place to the replacement. Later
            // matches, and all of them when removing, are dropped together with their subtrees.
            // The flag is shared through the recursion so that the box is inserted just once.
            replaced = true;
            kept.push_back(*replacement);
        }
    }
    m_ChildBoxes.swap(kept);
}

CBaseWidget::LayoutBoxPtr CBaseWidget::CLayoutBox::Clone(CBaseWidget* newWidget, CBaseWidget* newOwner) const
{
    // Two forms are accepted: a widget box, where newWidget and newOwner are the same, and a
    // group, where newWidget is null and the clones go to newOwner.
    if (newOwner == nullptr || (newWidget != nullptr && newWidget != newOwner))
        return nullptr;
    auto box = std::make_shared<CLayoutBox>(newWidget);
    box->m_BoxSize = m_BoxSize;
    box->m_MinSize = m_MinSize;
    box->m_Horizontal = m_Horizontal;
    box->m_Absolute = m_Absolute;
    box->m_Pack = m_Pack;
    box->m_Align = m_Align;
    box->m_Flex = m_Flex;
    box->m_BoxInsets = m_BoxInsets;
    box->m_SelfAnchor = m_SelfAnchor;
    box->m_ParentAnchor = m_ParentAnchor;
    for (const LayoutBoxPtr& child : m_ChildBoxes)
    {
        if (child->m_Widget != nullptr)
        {
            // DeepClone yields a widget with a layout box of its own, so that box is linked here
            // rather than copied. A child that cannot be cloned is left out of both trees.
            const BaseWidgetPtr clone = child->m_Widget->DeepClone();
            if (!clone)
                continue;
            newOwner->AddChild(boost::static_pointer_cast<CWidget>(clone));
            box->AddChildBox(clone->GetLayoutBox());
        }
        else
            box->AddChildBox(child->Clone(nullptr, newOwner));
    }
    // A group is finished here; matching the child lists is left to the call for the widget that
    // owns it.
    if (newWidget == nullptr)
        return box;

    newWidget->m_LayoutBox = box;
    // The clones follow the source's child order; children the box tree did not reference are
    // cloned now.
    const CBaseWidget* source = m_Widget != nullptr ? m_Widget : newWidget->GetCloneSource();
    if (source == nullptr)
        return box;
    std::vector<WidgetPtr> ordered;
    ordered.reserve(source->m_Children.size());
    for (const WidgetPtr& sourceChild : source->m_Children)
    {
        // A clone is matched by the widget it came from, since box order and child order may
        // differ.
        const auto it =
            std::find_if(newWidget->m_Children.begin(), newWidget->m_Children.end(),
                         [&](const WidgetPtr& c) { return c->GetCloneSource() == sourceChild.get(); });
        if (it != newWidget->m_Children.end())
        {
            ordered.push_back(*it);
            continue;
        }
        const BaseWidgetPtr clone = sourceChild->DeepClone();
        if (!clone)
            continue;
        const WidgetPtr widget = boost::static_pointer_cast<CWidget>(clone);
        // Such a child joins the widget tree but gets no box in this tree.
        newWidget->AddChild(widget);
        ordered.push_back(widget);
    }
    // Children that match no source child are about to fall out of the list. Their parent is
    // cleared first, so that they do not go on pointing at a widget that no longer holds them.
    for (const WidgetPtr& child : newWidget->m_Children)
        if (std::find(ordered.begin(), ordered.end(), child) == ordered.end() &&
            child->GetParent() == newWidget)
            child->ClearParent();
    newWidget->m_Children = std::move(ordered);
    return box;
}

} // namespace ob::gui
