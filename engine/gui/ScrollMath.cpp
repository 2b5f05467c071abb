#include "engine/gui/ScrollMath.h"

#include <cmath>

namespace ob::gui
{

float ScrollRange::Clamp(float v) const
{
    if (v < 0.0f)
        return 0.0f;
    const float top = maxValue - pageSize;
    return v > top ? (top < 0.0f ? 0.0f : top) : v;
}

void ScrollRange::SetMax(float m)
{
    const float next = m < 1.0f ? 1.0f : m;
    value = value * next / maxValue;
    maxValue = next;
    if (pageSize > next)
        pageSize = next;
}

void ScrollRange::SetPage(float p)
{
    if (p < 1.0f)
        p = 1.0f;
    pageSize = p < maxValue ? p : maxValue;
}

float ScrollThumbLength(const ScrollRange& range, float trackLength)
{
    return std::ceil(range.pageSize / range.maxValue * trackLength);
}

float ScrollThumbOffset(const ScrollRange& range, float trackStart, float trackLength)
{
    return range.value / range.maxValue * trackLength + trackStart;
}

bool ScrollDragValue(const ScrollRange& range, float pointer, float dragOffset, float trackStart,
                     float trackLength, float thumbLength, float& out)
{
    const float travel = trackLength - thumbLength;
    if (std::fabs(travel) < 0.01f)
        return false;
    out = range.Clamp((pointer - dragOffset - trackStart) * (range.maxValue - range.pageSize) / travel);
    return true;
}

float ScrollPageStep(const ScrollRange& range, float pointer, float thumbStart)
{
    return range.Clamp(pointer < thumbStart ? range.value - range.pageSize : range.value + range.pageSize);
}

} // namespace ob::gui
