/*
 * Maps between unit coordinates (u, v) and points of a rotated, possibly skewed four-cornered
 * shape. UnitToWorld intersects two lines drawn across the quad. WorldToUnit goes the other way by
 * calling SolveQuadParameter once per axis with the corners in a different order. The small
 * helpers at the top supply the vector arithmetic for both.
 */
#include "engine/misc/anim/OrientedRect.h"

#include <cmath>

namespace ob::misc
{

namespace
{

FloatVector Sub(const FloatVector& a, const FloatVector& b)
{
    return {a.x - b.x, a.y - b.y};
}

FloatVector Lerp(const FloatVector& a, const FloatVector& b, float t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

float Cross(const FloatVector& a, const FloatVector& b)
{
    return a.x * b.y - a.y * b.x;
}

float Dist2(const FloatVector& a, const FloatVector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float Dist(const FloatVector& a, const FloatVector& b)
{
    return std::sqrt(Dist2(a, b));
}

// Takes the cosine and sine ready-made, so a caller turning several points by one angle computes
// them once.
FloatVector RotateAboutOrigin(const FloatVector& p, float c, float s)
{
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The foot of the perpendicular from p on the line e-f, or the nearer end when it falls outside.
FloatVector FootOnSegment(const FloatVector& e, const FloatVector& f, const FloatVector& p)
{
    const FloatVector n = ProjectPointOnLine(e, f, p);
    const float ef = Dist(e, f);
    // The foot lies inside when it is nearer to both ends than they are to each other. For e =
    // (0,0), f = (10,0), p = (13,4) the foot (13,0) is 13 from e, so f is returned.
    if (ef > Dist(n, e) && ef > Dist(n, f))
        return n;
    return Dist2(p, e) <= Dist2(p, f) ? e : f;
}

} // namespace

FloatVector OrientedRect::UnitToWorld(float u, float v) const
{
    const anim::Corners w = GetCorners();
    const FloatVector t = Lerp(w[0], w[1], u);
    const FloatVector b = Lerp(w[3], w[2], u);
    const FloatVector l = Lerp(w[0], w[3], v);
    const FloatVector r = Lerp(w[1], w[2], v);
    // Lines t-b and l-r cross at the wanted point. For corners (0,0), (10,0), (10,4), (0,4) with u
    // = 0.5 and v = 0.25, k is -40 and s is -10 / -40 = 0.25, giving (5,1). When the lines are
    // nearly parallel, the point on edge 0-1 is returned.
    const float k = Cross(Sub(b, t), Sub(r, l));
    if (std::fabs(k) < 0.001f)
        return t;
    const float s = ((t.y - l.y) * (r.x - l.x) - (t.x - l.x) * (r.y - l.y)) / k;
    return Lerp(t, b, s);
}

FloatVector OrientedRect::WorldToUnit(const FloatVector& p) const
{
    const float c = std::cos(m_Rotation);
    const float s = std::sin(m_Rotation);
    anim::Corners q{};
    for (size_t i = 0; i < 4; ++i)
        q[i] = RotateAboutOrigin(m_Corners[i], c, s);
    // The corners were rotated but not moved, so the position is taken off p to bring both into
    // one frame.
    const FloatVector local = Sub(p, m_Position);
    return {SolveQuadParameter(q[1], q[0], q[3], q[2], local),
            SolveQuadParameter(q[3], q[0], q[1], q[2], local)};
}

float SolveQuadParameter(const FloatVector& a0, const FloatVector& b0, const FloatVector& c0,
                         const FloatVector& d0, const FloatVector& p0)
{
    FloatVector a = a0, b = b0, c = c0, d = d0, p = p0;
    constexpr float kSnap = 0.01f;
    // Compared with squared distances, so a point within 0.1 of a corner snaps to it.
    if (Dist2(p, b) < kSnap || Dist2(p, c) < kSnap)
        return 0.0f;
    if (Dist2(p, a) < kSnap || Dist2(p, d) < kSnap)
        return 1.0f;

    // Lines a-d and b-c parallel: measure along the perpendicular between them.
    if (std::fabs((d.y - a.y) * (c.x - b.x) - (d.x - a.x) * (c.y - b.y)) < 0.001f)
    {
        const FloatVector f1 = ProjectPointOnLine(a, d, b);
        const FloatVector f2 = ProjectPointOnLine(b, f1, p);
        const float bf1 = Dist(b, f1);
        if (bf1 == 0.0f)
            return 0.0f; // the two lines coincide: every point is on both
        const float s = Dist(b, f2) / bf1;
        // If b lies between the two feet, p is on the far side of b and the result is negative.
        // With b = (0,0), f1 = (10,0), f2 = (-2,0), 144 exceeds both 100 and 4, giving -0.2.
        const float f12 = Dist2(f1, f2);
        return (f12 > Dist2(b, f1) && f12 > Dist2(b, f2)) ? -s : s;
    }

    const auto quadA = [&]()
    { return (a.y - b.y) * (d.x - c.x - a.x + b.x) - (a.x - b.x) * (d.y - c.y - a.y + b.y); };
    float qa = quadA();
    // A vanishing leading term in this orientation: turn everything by 10 degrees and try again.
    const float rc = std::cos(0.17452778f);
    const float rs = std::sin(0.17452778f);
    int turns = 0;
    while (std::fabs(qa) < 0.001f)
    {
        if (turns == 10)
            return 0.5f;
        a = RotateAboutOrigin(a, rc, rs);
        b = RotateAboutOrigin(b, rc, rs);
        c = RotateAboutOrigin(c, rc, rs);
        d = RotateAboutOrigin(d, rc, rs);
        p = RotateAboutOrigin(p, rc, rs);
        ++turns;
        qa = quadA();
    }

    const float qb = (p.x - b.x) * (d.y - c.y - a.y + b.y) - (a.x - b.x) * (c.y - b.y) +
                     (a.y - b.y) * (c.x - b.x) - (p.y - b.y) * (d.x - c.x - a.x + b.x);
    const float qc = (p.x - b.x) * (c.y - b.y) - (p.y - b.y) * (c.x - b.x);
    const float disc = qb * qb - 4.0f * qa * qc;
    // A negative discriminant counts as 0, so both candidates become -qb / (2 * qa).
    const float root = disc > 0.0f ? std::sqrt(disc) : 0.0f;
    const float s1 = (root - qb) / (2.0f * qa);
    const float s2 = (-qb - root) / (2.0f * qa);

    const auto miss = [&](float s)
    {
        const FloatVector e = Lerp(b, a, s);
        const FloatVector f = Lerp(c, d, s);
        return Dist(p, FootOnSegment(e, f, p));
    };
    // Both roots put p on the endless line through e and f; the one whose segment passes nearer to
    // p wins.
    return miss(s1) < miss(s2) ? s1 : s2;
}

} // namespace ob::misc
