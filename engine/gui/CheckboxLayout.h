#pragma once
// The checkbox's arithmetic: where the label, box and check go for either label side, and the
// check mark's alpha along its fade.

#include "engine/graphics/Vectors.h"

#include <cstdint>

namespace ob::gui
{

struct CheckboxArrangement
{
    misc::FloatVector label;
    misc::FloatVector box;
    misc::FloatVector check;
    misc::FloatVector size; // the checkbox's own size
};

// labelSide 0: the label left of the box, 1: right of it. The check is centred on the box; the
// label takes the box's height, so only its width matters here.
inline CheckboxArrangement ArrangeCheckbox(int32_t labelSide, float indent, float labelWidth,
                                           const misc::FloatVector& box, const misc::FloatVector& check)
{
    CheckboxArrangement a;
    if (labelSide == 0)
        a.box = {indent + labelWidth, 0.0f};
    else
        a.label = {indent + box.x, 0.0f};
    a.check = {a.box.x + (box.x - check.x) * 0.5f, a.box.y + (box.y - check.y) * 0.5f};
    a.size = {labelWidth + box.x + indent, box.y};
    return a;
}

// The fade position clamped into [0, checkTime] (the caller writes it back to the timer), and the
// alpha elapsed / checkTime * 255, truncated and clamped to 0..255.
inline int32_t CheckFadeAlpha(int32_t& elapsed, int32_t checkTime)
{
    if (elapsed < 0)
        elapsed = 0;
    if (elapsed > checkTime)
        elapsed = checkTime;
    const int32_t alpha =
        static_cast<int32_t>(static_cast<float>(elapsed) / static_cast<float>(checkTime) * 255.0f);
    return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

} // namespace ob::gui
