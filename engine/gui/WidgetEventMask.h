#pragma once
// The input vocabulary of the widget tree: the event-mask bits a widget selects its input with, the
// modifier bits, mouse buttons and drag phases the input slots carry, and the effective mask that
// decides which subtrees a broadcast or a key reaches.

#include <cstdint>

namespace ob::gui
{

class CWidget;

// One bit per input kind, held in a CWidget's event mask. 0x10 has no input kind.
enum WidgetEventMask : uint32_t
{
    kEventChar = 0x1,         // OnChar
    kEventKeyDown = 0x2,      // OnKeyDown
    kEventKeyUp = 0x4,        // OnKeyUp
    kEventMouseMove = 0x8,    // OnMouseMove
    kEventMouseDown = 0x20,   // OnMouseDown
    kEventMouseUp = 0x40,     // OnMouseUp
    kEventDoubleClick = 0x80, // OnDoubleClick
    kEventMouseWheel = 0x100, // OnMouseWheel
    kEventTap = 0x200,        // OnTap
    kEventDoubleTap = 0x400,  // OnDoubleTap
    kEventGesture26 = 0x800,  // OnGesture26
    kEventGesture27 = 0x1000, // OnGesture27
    kEventGesture28 = 0x2000, // OnGesture28
    kEventGesture29 = 0x4000, // OnGesture29
    kEventDrag = 0x8000,      // OnDrag
};

// Modifier bits of the keyboard and pointer slots.
enum InputModifiers : uint32_t
{
    kModifierShift = 0x1,
    kModifierControl = 0x2,
    kModifierAlt = 0x4,
};

// The button argument of OnMouseDown and OnMouseUp.
enum MouseButton : int32_t
{
    kMouseLeft = 0,
    kMouseRight = 1,
    kMouseMiddle = 2,
};

// The phase argument of OnDrag.
enum DragPhase : int32_t
{
    kDragFailed = 0,
    kDragBegan = 1,
    kDragMoved = 2,
    kDragEnded = 3,
};

// The widget's own event mask OR the effective masks of all its descendants. Computed at each call,
// never stored, so a mask changed anywhere below takes effect with the next event.
uint32_t GetEffectiveEventMask(const CWidget& widget);

} // namespace ob::gui
