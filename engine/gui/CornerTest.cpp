/*
 * Tests a point against a quad by comparing which side of each edge it lies on.
 */
#include "engine/gui/CornerTest.h"

#include "engine/gui/CBaseWidget.h"

namespace ob::gui
{

namespace
{

// Zero on the line through a and b; the sign tells the side.
float Cross(const misc::FloatVector& p, const misc::FloatVector& a, const misc::FloatVector& b)
{
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

} // namespace

bool IsInsideCorners(const std::array<misc::FloatVector, 4>& c, const misc::FloatVector& p)
{
    constexpr float kMinSide = 0.001f;
    const float ref = Cross(p, c[2], c[3]);
    // At a unit square's centre all four crosses share one sign at size 0.5, giving products of
    // 0.25.
    return Cross(p, c[3], c[0]) * ref >= kMinSide && Cross(p, c[0], c[1]) * ref >= kMinSide &&
           Cross(p, c[1], c[2]) * ref >= kMinSide;
}

bool IsPointInChild(const CBaseWidget& child, const misc::IntVector& point)
{
    return IsInsideCorners(child.GetCorners(), {static_cast<float>(point.x), static_cast<float>(point.y)});
}

} // namespace ob::gui
