#pragma once
// What the round's score and mechanics read of the boosters that act on them: the gold-mode
// booster's multiplier and combo window, and the magnet's count, fly counter and target point. The
// boosters own these values and hand them over by reference when they apply.

#include "engine/graphics/Vectors.h"

#include <cstdint>

namespace game
{

struct HogGoldMode
{
    int32_t multiplier = 1;  // "multiplicator"
    int32_t comboTimeMs = 0; // "combo_time"
};

struct HogMagnet
{
    int32_t objectCount = 0; // "obj_count"
    // Set to 0 by the booster before it applies; the mechanics raise it once per flight (single
    // objects) or per task (pairs), so the delays grow by 100 ms each.
    int32_t flyCounter = 0;
    ob::misc::IntVector targetScreenPoint; // where the collected objects fly, in screen coordinates
};

} // namespace game
