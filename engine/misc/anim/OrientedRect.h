#pragma once
// ob::misc::OrientedRect: the quad of a clip object: a position, four corner offsets (top-left,
// top-right, bottom-right, bottom-left of the unrotated quad) and a rotation in radians. The clip
// object base builds it for GetTransform and hit-tests against it; the path geometry adds its
// mappings to unit coordinates.

#include "engine/misc/anim/ClipData.h"

#include <cmath>

namespace ob::misc
{

struct OrientedRect
{
    FloatVector m_Position;
    anim::Corners m_Corners{};
    float m_Rotation = 0.0f;

    // World corner i = position + the corner offset rotated by the rotation.
    anim::Corners GetCorners() const
    {
        const float c = std::cos(m_Rotation);
        const float s = std::sin(m_Rotation);
        anim::Corners out{};
        for (size_t i = 0; i < 4; ++i)
            out[i] = {m_Position.x + m_Corners[i].x * c - m_Corners[i].y * s,
                      m_Position.y + m_Corners[i].x * s + m_Corners[i].y * c};
        return out;
    }

    // Inside when the point lies on the same side of all four edges, each by a margin of 0.001; the
    // quad may be wound either way, and a point on an edge is outside.
    bool Contains(const FloatVector& p) const
    {
        const anim::Corners w = GetCorners();
        const auto cross = [&p](const FloatVector& a, const FloatVector& b)
        { return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x); };
        const float r = cross(w[2], w[3]);
        return cross(w[3], w[0]) * r >= 0.001f && cross(w[0], w[1]) * r >= 0.001f &&
               cross(w[1], w[2]) * r >= 0.001f;
    }

    // The world point of unit coordinates (u, v): u runs from the left edge (0) to the right edge
    // (1), v from the top edge (0) to the bottom edge (1); the crossing of the two lines.
    FloatVector UnitToWorld(float u, float v) const;
    // The unit coordinates of a world point, not clamped: points outside give values outside 0..1.
    FloatVector WorldToUnit(const FloatVector& p) const;
};

// The parameter s for which p lies on the line from b + s(a - b) to c + s(d - c): 0 on the line
// b-c, 1 on the line a-d. Points within 0.1 of a corner snap to it; with no real root (p far off
// the quad) the discriminant is taken as 0, so the result is always a number.
float SolveQuadParameter(const FloatVector& a, const FloatVector& b, const FloatVector& c,
                         const FloatVector& d, const FloatVector& p);

} // namespace ob::misc
