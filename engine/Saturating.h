#pragma once
// Sums held at the 32-bit range, for counts that outside data may push past it (merged reply
// amounts, a trigger's progress).

#include <cstdint>
#include <limits>

namespace ob
{

inline int32_t SaturatingAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    return sum;
}

} // namespace ob
