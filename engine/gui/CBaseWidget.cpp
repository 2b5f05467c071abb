/*
 * Builds, changes and walks the widget tree, and answers the geometry questions asked of it.
 * UpdateTree drives a frame from the parent down: it settles requested removals, runs effects and
 * children, then the widget itself, and sorts last. RemoveChild and MarkChildrenUnsorted only
 * leave marks for it to act on. UpdateTree, Resize and CollectDependencies walk copies of the
 * lists, because the calls they make may change the originals. ParentToLocal and GetCorners use
 * the same position and transform in opposite directions.
 */
#include "engine/gui/CBaseWidget.h"

#include "engine/TextConv.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/TemplateValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ob::gui
{

namespace
{

const ShortString kId("id");
const ShortString kX("x");
const ShortString kY("y");
const ShortString kColor("color");
const ShortString kToolTipText("tool_tip_text");
const ShortString kDisabled("disabled");
const ShortString kHidden("hidden");
const ShortString kRenderEffect("render_effect");

// Half away from zero, then toward zero: what the input points of widgets are rounded with.
// A point that maps nowhere (a singular transform) lands far outside every widget.
int32_t RoundHalfAway(float v)
{
    // Casting a float outside the int32_t range is undefined, so such values are caught first;
    // 2147483520 is the largest float below 2^31. NaN and both infinities give INT32_MIN.
    if (!std::isfinite(v) || v <= -2147483520.0f || v >= 2147483520.0f)
        return std::isfinite(v) && v > 0.0f ? INT32_MAX : INT32_MIN;
    // The cast truncates, so the half is added on the value's own side of zero: 2.5 becomes 3.0
    // and gives 3, -2.5 gives -3, and -0.4 becomes -0.9 and gives 0.
    return static_cast<int32_t>(v + (v < 0.0f ? -0.5f : 0.5f));
}

} // namespace

CBaseWidget::CBaseWidget(const ShortString& name) : m_Name(CutTemplateName(name.View())) {}

CBaseWidget::CBaseWidget(const CBaseWidget& other)
    : misc::CRefCountedObj(other), res::IAssetDependencies(other), m_Name(other.m_Name),
      m_Position(other.m_Position), m_BasePosition(other.m_BasePosition), m_Size(other.m_Size),
      m_Transform(other.m_Transform), m_Color(other.m_Color), m_Flags(other.m_Flags),
      m_Insets(other.m_Insets), m_ChildrenUnsorted(other.m_ChildrenUnsorted),
      m_TemplateIdApplies(other.m_TemplateIdApplies)
{
    CopyRenderEffectFrom(other);
    for (const EffectPtr& effect : other.m_Effects)
    {
        EffectPtr copy = effect->Clone();
        if (!copy)
            continue;
        // OnCloned comes before OnAttach, so the copy has taken over its source's state by the
        // time it meets the new widget.
        copy->OnCloned(*effect);
        m_Effects.push_back(copy);
        // Only the base part of the new widget exists here: virtual calls on it do not reach a
        // derived class yet.
        copy->OnAttach(*this);
    }
}

CBaseWidget::~CBaseWidget()
{
    m_RenderEffect.reset();
    m_Effects.clear();
    m_LayoutBox.reset();
    // A child kept alive elsewhere may have another parent by now, so only links that still point
    // here are cleared.
    for (const WidgetPtr& child : m_Children)
        if (child->m_Parent == this)
            child->m_Parent = nullptr;
    m_Children.clear();
}

// ---- Slots ----

void CBaseWidget::SetPosition(const misc::FloatVector& position)
{
    m_Position = position;
}

void CBaseWidget::SetPosition(float x, float y)
{
    m_Position = {x, y};
}

void CBaseWidget::SetBasePosition(const misc::FloatVector& position)
{
    m_BasePosition = position;
}

// Makes the current position the template position; SetPosition alone leaves the template position
// as it was.
void CBaseWidget::ResetBasePosition()
{
    m_BasePosition = m_Position;
}

void CBaseWidget::SetSize(float width, float height, bool arrangeAbsolute)
{
    Resize(width, height, arrangeAbsolute);
}

void CBaseWidget::SetSize(float width, float height)
{
    Resize(width, height, false);
}

// Setting the same size again still arranges the layout box but tells the children nothing. Going
// from 100x50 to 200x50 passes them (100, 50); the new size is already stored by then.
void CBaseWidget::Resize(float width, float height, bool arrangeAbsolute)
{
    const misc::FloatVector old = m_Size;
    m_Size = {width, height};
    if (m_LayoutBox)
        ArrangeLayoutBox(arrangeAbsolute);
    const misc::FloatVector now = GetSize();
    if (now.x == old.x && now.y == old.y)
        return;
    // The copy holds a reference to each child, so a handler may change m_Children without
    // breaking the loop.
    const std::vector<WidgetPtr> children = m_Children;
    for (const WidgetPtr& child : children)
        child->OnParentResized(old.x, old.y);
}

misc::FloatVector CBaseWidget::GetNaturalSize()
{
    return {};
}

void CBaseWidget::SetTransform(const misc::FloatMatrix& transform)
{
    m_Transform = transform;
}

void CBaseWidget::SetColor(const misc::Color& color)
{
    m_Color = color;
}

void CBaseWidget::RequestFocus(CWidget*) {}

void CBaseWidget::OnEvent(const char*, CBaseWidget*) {}

// Sorting waits for the end of UpdateTree, so the list is not reordered under a loop that is
// walking it.
void CBaseWidget::MarkChildrenUnsorted(CWidget*)
{
    m_ChildrenUnsorted = true;
}

void CBaseWidget::OnHiddenChanged(bool) {}

void CBaseWidget::OnDisabledChanged(bool) {}

void CBaseWidget::ReadTemplate(const core::CSettingsGroup& element, const core::CSettingsGroup& templates)
{
    // An empty id, or a widget whose template id does not apply, keeps its present name.
    if (const core::SettingsAttribute* id = element.FindAttribute(kId))
        if (!id->Value().empty() && m_TemplateIdApplies)
            SetName(id->Value());
    ReadTemplateFloat(element, "x", m_Position.x);
    ReadTemplateFloat(element, "y", m_Position.y);
    // Taken after both coordinates are read, so the template position matches them.
    m_BasePosition = m_Position;
    if (const core::SettingsAttribute* color = element.FindAttribute(kColor))
        m_Color = misc::ParseColor(color->Value());
    ReadLayoutBox(element, templates);
    if (const core::SettingsAttribute* text = element.FindAttribute(kToolTipText))
    {
        const WString wide = AnsiToWide(text->Value());
        if (!wide.empty())
            SetToolTipText(wide);
    }
    // This and "hidden" can only switch a flag on; a false value does not clear one already set.
    // SetFlags is used so that the change hooks run.
    if (element.GetBool(kDisabled))
        SetFlags(kWidgetDisabled);
    if (element.GetBool(kHidden))
        SetFlags(kWidgetHidden);
    if (const core::SettingsAttribute* effect = element.FindAttribute(kRenderEffect))
        ReadRenderEffect(effect->Value());
}

// The size is truncated first: a width of 10.9 accepts x from 0 to 9. A widget pending removal has
// size (0, 0), so no point hits it.
bool CBaseWidget::HitTest(const misc::IntVector& point)
{
    const misc::FloatVector size = GetSize();
    const auto w = static_cast<int32_t>(size.x);
    const auto h = static_cast<int32_t>(size.y);
    return point.x >= 0 && point.x < w && point.y >= 0 && point.y < h;
}

void CBaseWidget::SetParent(CBaseWidget* parent)
{
    m_Parent = parent;
}

void CBaseWidget::ClearParent()
{
    m_Parent = nullptr;
}

bool CBaseWidget::Prefetch()
{
    return true;
}

void CBaseWidget::Update() {}

void CBaseWidget::BindParts(CBaseWidget&) {}

// Adds no names of its own and ignores its id argument. Names gathered before a child fails stay
// in the list.
uint32_t CBaseWidget::CollectDependencies(std::vector<ShortString>& names, const ShortString&)
{
    const std::vector<WidgetPtr> children = m_Children;
    for (const WidgetPtr& child : children)
        if (child->CollectDependencies(names, ShortString()) != 0)
            return 0x80000000u;
    return 0;
}

// ---- Tree ----

void CBaseWidget::AddChild(const WidgetPtr& child)
{
    if (!child || std::find(m_Children.begin(), m_Children.end(), child) != m_Children.end())
        return;
    if (child->GetLayer() == 0)
    {
        // The list is ordered by descending layer, so the first child whose layer is not -1 gives
        // the front-most usable one. Layers 7, 3, -1 give 7; an empty list gives 1.
        int32_t layer = 1;
        for (const WidgetPtr& other : m_Children)
            if (other->GetLayer() != -1)
            {
                layer = other->GetLayer();
                break;
            }
        child->SetLayer(layer);
    }
    const int32_t layer = child->GetLayer();
    // Stops at the first layer not above the new one: adding layer 3 to 5, 3, 1 inserts at index
    // 1, ahead of the existing 3. This relies on the descending order.
    auto at = std::find_if(m_Children.begin(), m_Children.end(),
                           [layer](const WidgetPtr& other) { return other->GetLayer() <= layer; });
    m_Children.insert(at, child);
    child->SetParent(this);
}

bool CBaseWidget::RemoveChild(const WidgetPtr& child)
{
    if (!child || child->m_Parent != this)
        return false;
    // The child stays in the list until the purge, but its GetSize is (0, 0) from now on.
    child->SetFlags(kWidgetPendingRemoval);
    return true;
}

// Children marked for removal are still found until they are purged.
WidgetPtr CBaseWidget::FindChild(const ShortString& name, bool recursive) const
{
    for (const WidgetPtr& child : m_Children)
        if (child->m_Name.Equals(name))
            return child;
    if (!recursive)
        return nullptr;
    // Reached only when no direct child matches, so a direct child at the back wins over a deeper
    // one under the front child.
    for (const WidgetPtr& child : m_Children)
        if (WidgetPtr found = child->FindChild(name, true))
            return found;
    return nullptr;
}

WidgetPtr CBaseWidget::FindChildRecursive(const ShortString& name) const
{
    return FindChild(name, true);
}

void CBaseWidget::DetachAllChildren()
{
    // The swap empties m_Children before ClearParent runs, while the local list keeps the children
    // alive until the layout box has been dropped.
    std::vector<WidgetPtr> children;
    children.swap(m_Children);
    for (const WidgetPtr& child : children)
        child->ClearParent();
    DropLayoutBox();
}

void CBaseWidget::PurgeRemovedChildren()
{
    if (std::none_of(m_Children.begin(), m_Children.end(),
                     [](const WidgetPtr& child) { return child->HasFlags(kWidgetPendingRemoval); }))
        return;
    std::vector<WidgetPtr> removed;
    std::vector<WidgetPtr> kept;
    kept.reserve(m_Children.size());
    for (const WidgetPtr& child : m_Children)
        (child->HasFlags(kWidgetPendingRemoval) ? removed : kept).push_back(child);
    // The shortened list is in place before ClearParent is called, so that call no longer finds
    // the removed children here. The kept ones hold their relative order.
    m_Children.swap(kept);
    for (const WidgetPtr& child : removed)
    {
        child->ClearParent();
        if (m_LayoutBox)
            RemoveFromLayoutBox(*child);
    }
    // The references of the purged children go with `removed` and `kept` (the old list) here.
}

void CBaseWidget::UpdateTree()
{
    PurgeRemovedChildren();
    // An effect that finishes during this pass is dropped at the start of the next one.
    m_Effects.erase(std::remove_if(m_Effects.begin(), m_Effects.end(),
                                   [](const EffectPtr& effect) { return effect->IsFinished(); }),
                    m_Effects.end());
    if (!m_Effects.empty())
    {
        // An effect's Update may attach further effects; the copy keeps the loop valid, and the
        // new ones get their first update next pass.
        const std::vector<EffectPtr> effects = m_Effects;
        for (const EffectPtr& effect : effects)
            effect->Update(*this);
    }
    if (!m_Children.empty())
    {
        const std::vector<WidgetPtr> children = m_Children;
        for (const WidgetPtr& child : children)
            child->UpdateTree();
    }
    // Disabling stops only this widget's own Update; its effects and children have already run.
    if (!HasFlags(kWidgetDisabled))
        Update();
    if (m_ChildrenUnsorted)
    {
        // Runs last to include layer changes made during the updates above. The stable sort keeps
        // the order of children with equal layers.
        std::stable_sort(m_Children.begin(), m_Children.end(),
                         [](const WidgetPtr& a, const WidgetPtr& b)
                         { return a->GetLayer() > b->GetLayer(); });
        m_ChildrenUnsorted = false;
    }
}

// ---- Flags ----

void CBaseWidget::SetFlags(uint32_t bits)
{
    AssignFlags(m_Flags | bits);
}

void CBaseWidget::ClearFlags(uint32_t bits)
{
    AssignFlags(m_Flags & ~bits);
}

void CBaseWidget::AssignFlags(uint32_t value)
{
    // Only bits that differ call a hook: going from 0x2 to 0x3 gives 0x1, so OnHiddenChanged(true)
    // runs and OnDisabledChanged does not.
    const uint32_t changed = m_Flags ^ value;
    if (changed & kWidgetHidden)
        OnHiddenChanged((value & kWidgetHidden) != 0);
    if (changed & kWidgetDisabled)
        OnDisabledChanged((value & kWidgetDisabled) != 0);
    // This replaces the whole word, so a flag that a hook sets on this widget does not last.
    m_Flags = value;
}

// ---- Geometry ----

misc::FloatVector CBaseWidget::GetSize() const
{
    if (HasFlags(kWidgetPendingRemoval))
        return {};
    return m_Size;
}

// Sums positions up to the root and leaves transforms out: a child at (5, 5) in a parent at (10,
// 20) gives (15, 25).
misc::FloatVector CBaseWidget::GetPosition(bool absolute) const
{
    if (!absolute || !m_Parent)
        return m_Position;
    const misc::FloatVector base = m_Parent->GetPosition(true);
    return {base.x + m_Position.x, base.y + m_Position.y};
}

misc::IntVector CBaseWidget::ParentToLocal(const misc::IntVector& point) const
{
    misc::FloatMatrix inverse;
    misc::FloatMatrix::Inverse(inverse, m_Transform);
    // The position is removed before the inverse is applied, because it is added after the
    // transform. With position (100, 50) and a scale of 2, the point (110, 60) becomes (10, 10)
    // and then (5, 5).
    const float x = static_cast<float>(point.x) - m_Position.x;
    const float y = static_cast<float>(point.y) - m_Position.y;
    const float lx = x * inverse.m00 + y * inverse.m10 + inverse.m20;
    const float ly = x * inverse.m01 + y * inverse.m11 + inverse.m21;
    return {RoundHalfAway(lx), RoundHalfAway(ly)};
}

std::array<misc::FloatVector, 4> CBaseWidget::GetCorners() const
{
    // Reads m_Size directly, so the corners keep their extent even while removal is pending.
    const float w = m_Size.x;
    const float h = m_Size.y;
    const misc::FloatVector local[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    std::array<misc::FloatVector, 4> corners;
    for (size_t i = 0; i < 4; ++i)
    {
        const misc::FloatVector p = m_Transform.Transform(local[i]);
        corners[i] = {p.x + m_Position.x, p.y + m_Position.y};
    }
    return corners;
}

// ---- Name, effects, cloning ----

void CBaseWidget::SetName(std::string_view name)
{
    m_Name = core::CInternString(CutTemplateName(name));
}

void CBaseWidget::AttachEffect(const EffectPtr& effect)
{
    if (!effect)
        return;
    // Listed before OnAttach, so the effect already finds itself among the widget's effects.
    m_Effects.push_back(effect);
    effect->OnAttach(*this);
}

misc::CRefPtr<CBaseWidget> CBaseWidget::DeepClone()
{
    misc::CRefPtr<CBaseWidget> clone = Clone();
    if (!clone)
        return nullptr;
    // A plain link that does not keep the source alive.
    clone->m_CloneSource = this;
    if (m_LayoutBox)
        CloneLayoutBoxInto(*clone);
    // Comes last because the clone can only find its named parts once the layout box tree has
    // brought its widgets.
    clone->BindParts(*this);
    return clone;
}

} // namespace ob::gui
