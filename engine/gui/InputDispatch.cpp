// Input dispatch over the widget tree: the base bodies of the input slots of CBaseWidget.
//
// Pointer input runs in two passes. The hit-test pass offers the event front to back to every
// child under the point until one takes it; masks play no part, so a widget that does not ask for
// a kind still passes it on to its children. The broadcast pass reaches every child whose effective
// mask holds the bit: the child's slot when its own mask holds it, else straight through the base
// body to its subtree. Keys are broadcast to every interested child and never count as handled.
//
// Each walk runs over a copy of the child list: handlers may add or detach children, or drop the
// last other reference to a widget, while the event is travelling. Removal itself is deferred, so a
// child marked for removal during the walk is skipped from then on.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/gui/WidgetEventMask.h"

#include <vector>

namespace ob::gui
{

uint32_t GetEffectiveEventMask(const CWidget& widget)
{
    uint32_t mask = widget.GetEventMask();
    for (const WidgetPtr& child : widget.GetChildren())
        mask |= GetEffectiveEventMask(*child);
    return mask;
}

namespace
{

// Disabled children and those pending removal take no input, nor does anything below them. Hidden
// ones do.
bool TakesNoInput(const CWidget& child)
{
    return child.HasFlags(kWidgetDisabled | kWidgetPendingRemoval);
}

// slot (child, local point): the child's own slot with the event's arguments and the pass's flag.
// passOn (child, local point): the base body on the child, broadcast pass.
template <typename Slot, typename PassOn>
bool DispatchPointer(const CBaseWidget& widget, const misc::IntVector& point, uint32_t bit, bool broadcast,
                     const Slot& slot, const PassOn& passOn)
{
    if (widget.GetChildren().empty())
        return false;
    const std::vector<WidgetPtr> children = widget.GetChildren();
    if (!broadcast)
    {
        for (const WidgetPtr& child : children)
        {
            if (TakesNoInput(*child))
                continue;
            const misc::IntVector local = child->ParentToLocal(point);
            if (child->HitTest(local) && slot(*child, local))
                return true;
        }
        return false;
    }
    bool handled = false;
    for (const WidgetPtr& child : children)
    {
        if (TakesNoInput(*child) || (GetEffectiveEventMask(*child) & bit) == 0)
            continue;
        const misc::IntVector local = child->ParentToLocal(point);
        const bool taken = (child->GetEventMask() & bit) != 0 ? slot(*child, local) : passOn(*child, local);
        handled = handled || taken;
    }
    return handled;
}

template <typename Slot> void DispatchKeyboard(const CBaseWidget& widget, uint32_t bit, const Slot& slot)
{
    if (widget.GetChildren().empty())
        return;
    const std::vector<WidgetPtr> children = widget.GetChildren();
    for (const WidgetPtr& child : children)
        if (!TakesNoInput(*child) && (GetEffectiveEventMask(*child) & bit) != 0)
            slot(*child);
}

} // namespace

// ---- Keyboard ----

bool CBaseWidget::OnChar(uint16_t character, uint32_t modifiers, intptr_t systemData, bool)
{
    DispatchKeyboard(*this, kEventChar,
                     [&](CWidget& c) { c.OnChar(character, modifiers, systemData, true); });
    return false;
}

bool CBaseWidget::OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool)
{
    DispatchKeyboard(*this, kEventKeyDown,
                     [&](CWidget& c) { c.OnKeyDown(key, modifiers, systemData, true); });
    return false;
}

bool CBaseWidget::OnKeyUp(int32_t key, uint32_t modifiers, intptr_t systemData, bool)
{
    DispatchKeyboard(*this, kEventKeyUp, [&](CWidget& c) { c.OnKeyUp(key, modifiers, systemData, true); });
    return false;
}

// ---- Pointer slots: the base does nothing but dispatch ----

bool CBaseWidget::OnMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    return DispatchMouseMove(point, modifiers, broadcast);
}

bool CBaseWidget::OnMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                              bool broadcast)
{
    return DispatchMouseDown(point, button, modifiers, broadcast);
}

bool CBaseWidget::OnMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers, bool broadcast)
{
    return DispatchMouseUp(point, button, modifiers, broadcast);
}

bool CBaseWidget::OnDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    return DispatchDoubleClick(point, modifiers, broadcast);
}

bool CBaseWidget::OnMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                               bool broadcast)
{
    return DispatchMouseWheel(point, notches, modifiers, broadcast);
}

bool CBaseWidget::OnTap(const misc::IntVector& point, bool broadcast)
{
    return DispatchTap(point, broadcast);
}

bool CBaseWidget::OnDoubleTap(const misc::IntVector& point, bool broadcast)
{
    return DispatchDoubleTap(point, broadcast);
}

bool CBaseWidget::OnGesture26(const misc::IntVector& point, int32_t value, bool broadcast)
{
    return DispatchGesture26(point, value, broadcast);
}

bool CBaseWidget::OnGesture27(const misc::IntVector& point, int32_t value, bool broadcast)
{
    return DispatchGesture27(point, value, broadcast);
}

bool CBaseWidget::OnGesture28(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast)
{
    return DispatchGesture28(point, a, b, value, broadcast);
}

bool CBaseWidget::OnGesture29(const misc::IntVector& point, float a, float b, int32_t value, bool broadcast)
{
    return DispatchGesture29(point, a, b, value, broadcast);
}

bool CBaseWidget::OnDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    return DispatchDrag(point, velocity, phase, broadcast);
}

// ---- Pointer dispatch ----

bool CBaseWidget::DispatchMouseMove(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventMouseMove, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnMouseMove(q, modifiers, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchMouseMove(q, modifiers, true); });
}

bool CBaseWidget::DispatchMouseDown(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                    bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventMouseDown, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnMouseDown(q, button, modifiers, broadcast); },
        [&](CWidget& c, const misc::IntVector& q)
        { return c.DispatchMouseDown(q, button, modifiers, true); });
}

bool CBaseWidget::DispatchMouseUp(const misc::IntVector& point, int32_t button, uint32_t modifiers,
                                  bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventMouseUp, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnMouseUp(q, button, modifiers, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchMouseUp(q, button, modifiers, true); });
}

bool CBaseWidget::DispatchDoubleClick(const misc::IntVector& point, uint32_t modifiers, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventDoubleClick, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnDoubleClick(q, modifiers, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchDoubleClick(q, modifiers, true); });
}

bool CBaseWidget::DispatchMouseWheel(const misc::IntVector& point, int32_t notches, uint32_t modifiers,
                                     bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventMouseWheel, broadcast,
        [&](CWidget& c, const misc::IntVector& q)
        { return c.OnMouseWheel(q, notches, modifiers, broadcast); },
        [&](CWidget& c, const misc::IntVector& q)
        { return c.DispatchMouseWheel(q, notches, modifiers, true); });
}

bool CBaseWidget::DispatchTap(const misc::IntVector& point, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventTap, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnTap(q, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchTap(q, true); });
}

bool CBaseWidget::DispatchDoubleTap(const misc::IntVector& point, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventDoubleTap, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnDoubleTap(q, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchDoubleTap(q, true); });
}

bool CBaseWidget::DispatchGesture26(const misc::IntVector& point, int32_t value, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventGesture26, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnGesture26(q, value, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchGesture26(q, value, true); });
}

bool CBaseWidget::DispatchGesture27(const misc::IntVector& point, int32_t value, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventGesture27, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnGesture27(q, value, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchGesture27(q, value, true); });
}

bool CBaseWidget::DispatchGesture28(const misc::IntVector& point, float a, float b, int32_t value,
                                    bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventGesture28, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnGesture28(q, a, b, value, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchGesture28(q, a, b, value, true); });
}

bool CBaseWidget::DispatchGesture29(const misc::IntVector& point, float a, float b, int32_t value,
                                    bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventGesture29, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnGesture29(q, a, b, value, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchGesture29(q, a, b, value, true); });
}

bool CBaseWidget::DispatchDrag(const misc::IntVector& point, float velocity, int32_t phase, bool broadcast)
{
    return DispatchPointer(
        *this, point, kEventDrag, broadcast,
        [&](CWidget& c, const misc::IntVector& q) { return c.OnDrag(q, velocity, phase, broadcast); },
        [&](CWidget& c, const misc::IntVector& q) { return c.DispatchDrag(q, velocity, phase, true); });
}

} // namespace ob::gui
