#pragma once
// Small value records the engine passes positions and sizes in.

#include <cstdint>

namespace ob::misc
{

struct FloatVector
{
    float x = 0.0f;
    float y = 0.0f;
};

struct IntVector
{
    int32_t x = 0;
    int32_t y = 0;
};

// The foot of the perpendicular from p to the line through a and b. Nearly vertical and nearly
// horizontal lines (within 0.001) are treated as exactly so, which keeps the slope form finite.
FloatVector ProjectPointOnLine(const FloatVector& a, const FloatVector& b, const FloatVector& p);

} // namespace ob::misc
