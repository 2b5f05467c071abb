/*
 * Turns a list of Bezier points into a curve that can be measured, followed, hit and drawn. Points
 * and samples are stored in unit coordinates of the quad, while lengths are measured in world
 * space, so ComputeSegment works through the quad and needs it set first. Appending a point or
 * changing closedness rebuilds the segments concerned. GetPointAt turns a share of the total
 * length into a position, and Nearest goes the other way for FindNearestParam and HitTest. Both
 * walk the segments in order and add up their lengths as they go.
 */
#include "engine/misc/anim/CPathObject.h"

#include "engine/graphics/CRenderer.h"

#include <algorithm>
#include <cmath>

namespace ob::misc::anim
{

namespace
{

// Must stay 1 / (kSamples + 1): 15 samples cut a segment into 16 pieces, the last one ending at
// the end anchor.
constexpr float kStep = 0.0625f; // 1/16

float Dist(const FloatVector& a, const FloatVector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

FloatVector Bezier(const FloatVector& p0, const FloatVector& p1, const FloatVector& p2, const FloatVector& p3,
                   float t)
{
    const float u = 1.0f - t;
    const float a = u * u * u;
    const float b = 3.0f * u * u * t;
    const float c = 3.0f * u * t * t;
    const float d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// A NaN coordinate fails these comparisons too, so such a point is refused.
bool InUnitRange(const FloatVector& p)
{
    return p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

// cum(i) of a segment for i = 0..16: 0, the stored sample lengths, the segment length.
float Cum(const PathSegment& s, int i)
{
    if (i <= 0)
        return 0.0f;
    if (i > PathSegment::kSamples)
        return s.m_Length;
    return s.m_Cumulative[static_cast<size_t>(i - 1)];
}

} // namespace

// Closedness and quad are copied before the body runs, because AppendPoint measures through the
// quad and adds the closing segment by the flag.
CPathObject::CPathObject(const CPathObject& other)
    : CClipObject(other), m_Closed(other.m_Closed), m_Length(other.m_Length), m_Quad(other.m_Quad)
{
    for (const PathPoint& point : other.m_Points)
        AppendPoint(point);
}

bool CPathObject::AppendPoint(const PathPoint& point)
{
    // Only the anchor is checked; the handles may lie outside the quad.
    if (!InUnitRange(point.m_Anchor))
        return false;
    m_Points.push_back(point);
    if (m_Points.size() >= 2)
    {
        AddLastSegment();
        UpdateLength();
    }
    return true;
}

// Segments refer to points by index, so they stay valid when the point vector grows and
// reallocates.
PathSegment CPathObject::MakeSegment(size_t start, size_t end) const
{
    PathSegment segment;
    segment.m_Start = start;
    segment.m_End = end;
    ComputeSegment(segment);
    return segment;
}

void CPathObject::ComputeSegment(PathSegment& segment) const
{
    const PathPoint& start = m_Points[segment.m_Start];
    const PathPoint& end = m_Points[segment.m_End];
    const FloatVector p0 = ToWorld(start.m_Anchor);
    const FloatVector p1 = ToWorld(start.m_P1);
    const FloatVector p2 = ToWorld(end.m_P2);
    const FloatVector p3 = ToWorld(end.m_Anchor);
    float running = 0.0f;
    FloatVector previous = p0;
    for (int i = 1; i <= PathSegment::kSamples; ++i)
    {
        const FloatVector q = Bezier(p0, p1, p2, p3, static_cast<float>(i) * kStep);
        running += Dist(previous, q);
        const size_t k = static_cast<size_t>(i - 1);
        segment.m_Cumulative[k] = running;
        segment.m_Samples[k] = m_Quad.WorldToUnit(q);
        // The stored sample, not q: lengths follow what the curve keeps.
        previous = ToWorld(segment.m_Samples[k]);
    }
    // The piece from the last sample to the end anchor completes the length, which is that of 16
    // straight chords, not of the exact curve.
    segment.m_Length = running + Dist(previous, p3);
}

void CPathObject::AddLastSegment()
{
    const size_t n = m_Points.size();
    if (n < 2)
        return;
    // The closing segment ends the list and starts at the former last point, so it has to go
    // before the new one is added. With points 0, 1, 2 and a new 3, 2-0 is removed, then 2-3 and
    // 3-0 are added. At the second point there is none yet to remove.
    if (m_Closed && !m_Segments.empty())
        m_Segments.pop_back();
    m_Segments.push_back(MakeSegment(n - 2, n - 1));
    if (m_Closed)
        m_Segments.push_back(MakeSegment(n - 1, 0));
}

void CPathObject::UpdateLength()
{
    float total = 0.0f;
    for (const PathSegment& segment : m_Segments)
        total += segment.m_Length;
    m_Length = total;
}

void CPathObject::SetClosed(bool closed)
{
    if (m_Closed)
    {
        if (!closed && !m_Segments.empty())
        {
            m_Segments.pop_back();
            m_Closed = false;
            Normalize();
        }
    }
    else if (closed && m_Points.size() >= 2)
    {
        m_Closed = true;
        m_Segments.push_back(MakeSegment(m_Points.size() - 1, 0));
        Normalize();
    }
    // With fewer than two points only the flag changes; AddLastSegment adds the closing segment
    // once a second point arrives.
    m_Closed = closed;
}

PathBounds CPathObject::GetBounds() const
{
    if (m_Points.empty())
        return {};
    // Starting from the first anchor gives a lone point a box of zero size at its own position.
    const FloatVector first = ToWorld(m_Points.front().m_Anchor);
    float x0 = first.x, y0 = first.y, x1 = first.x, y1 = first.y;
    const auto add = [&](const FloatVector& p)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const PathSegment& segment : m_Segments)
    {
        add(ToWorld(m_Points[segment.m_Start].m_Anchor));
        add(ToWorld(m_Points[segment.m_End].m_Anchor));
        for (const FloatVector& sample : segment.m_Samples)
            add(ToWorld(sample));
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void CPathObject::Normalize()
{
    const PathBounds b = GetBounds();
    // refit divides by both sides, so a curve that is practically a horizontal or vertical line
    // keeps its quad.
    if (std::fabs(b.w) < 0.001f || std::fabs(b.h) < 0.001f)
        return;
    // Reads the world position through the old quad, so every point must be refitted before m_Quad
    // changes. In a box with x 100 and width 200, world x 150 becomes 0.25.
    const auto refit = [&](FloatVector& unit)
    {
        const FloatVector w = ToWorld(unit);
        unit = {(w.x - b.x) / b.w, (w.y - b.y) / b.h};
    };
    for (PathPoint& point : m_Points)
    {
        refit(point.m_Anchor);
        refit(point.m_P1);
        refit(point.m_P2);
    }
    const float hw = b.w * 0.5f;
    const float hh = b.h * 0.5f;
    m_Quad.m_Position = {b.x + hw, b.y + hh};
    m_Quad.m_Corners = {FloatVector{-hw, -hh}, FloatVector{hw, -hh}, FloatVector{hw, hh},
                        FloatVector{-hw, hh}};
    m_Quad.m_Rotation = 0.0f;
    // The stored samples still belong to the old quad and are rebuilt from the refitted points.
    for (PathSegment& segment : m_Segments)
        ComputeSegment(segment);
    UpdateLength();
}

FloatVector CPathObject::BezierAt(const PathSegment& segment, float t) const
{
    const PathPoint& start = m_Points[segment.m_Start];
    const PathPoint& end = m_Points[segment.m_End];
    return Bezier(ToWorld(start.m_Anchor), ToWorld(start.m_P1), ToWorld(end.m_P2), ToWorld(end.m_Anchor), t);
}

FloatVector CPathObject::GetPointAt(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const float target = t * m_Length;
    float before = 0.0f;
    for (const PathSegment& segment : m_Segments)
    {
        if (target <= before + segment.m_Length)
        {
            const float into = target - before;
            for (int i = 0; i <= PathSegment::kSamples; ++i)
            {
                // Finds the first piece that ends at or after the target; the 0.001 absorbs
                // rounding in the summed lengths.
                if (into > Cum(segment, i + 1) + 0.001f)
                    continue;
                const float span = Cum(segment, i + 1) - Cum(segment, i);
                // Interpolates within the piece. If pieces 0 to 2 end at 5, 10 and 14, a length of
                // 12 falls in piece 2 with f 0.5, giving local 2.5 / 16 = 0.15625. A piece of no
                // length uses its start instead of dividing by zero.
                const float f = span > 0.0f ? (into - Cum(segment, i)) / span : 0.0f;
                const float local = std::clamp((f + static_cast<float>(i)) * kStep, 0.0f, 1.0f);
                return BezierAt(segment, local);
            }
            return BezierAt(segment, 1.0f);
        }
        before += segment.m_Length;
    }
    return {-1.0f, -1.0f};
}

float CPathObject::Nearest(const FloatVector& p, FloatVector& offset, bool& any) const
{
    any = !m_Segments.empty();
    if (!any)
        return 0.0f;
    const FloatVector first = ToWorld(m_Points[m_Segments.front().m_Start].m_Anchor);
    float best = Dist(p, first);
    offset = {first.x - p.x, first.y - p.y};
    float t = 0.0f;
    float before = 0.0f;
    for (const PathSegment& segment : m_Segments)
    {
        FloatVector a = ToWorld(m_Points[segment.m_Start].m_Anchor);
        for (int i = 0; i <= PathSegment::kSamples; ++i)
        {
            const FloatVector b = i < PathSegment::kSamples
                                      ? ToWorld(segment.m_Samples[static_cast<size_t>(i)])
                                      : ToWorld(m_Points[segment.m_End].m_Anchor);
            FloatVector n = ProjectPointOnLine(a, b, p);
            const float ab = Dist(a, b);
            // A projection outside the chord is replaced by the nearer end. A chord of zero length
            // also lands here, since 0 is not greater than any distance.
            if (!(ab > Dist(n, a) && ab > Dist(n, b)))
                n = Dist(p, a) <= Dist(p, b) ? a : b;
            const float d = Dist(n, p);
            // Strictly less, so the earlier place wins a tie: at the joint of a closed curve the
            // result is 0, not 1.
            if (d < best)
            {
                best = d;
                offset = {n.x - p.x, n.y - p.y};
                // Length up to the found point over the total: 100 in earlier segments, 30 to the
                // chord's start and 5 along it, of 300, give 0.45.
                t = m_Length > 0.0f ? (Dist(n, a) + Cum(segment, i) + before) / m_Length : 0.0f;
            }
            a = b;
        }
        before += segment.m_Length;
    }
    return t;
}

float CPathObject::FindNearestParam(const FloatVector& p, FloatVector& offset)
{
    bool any = false;
    return Nearest(p, offset, any);
}

bool CPathObject::HitTest(const FloatVector& point) const
{
    FloatVector offset;
    bool any = false;
    Nearest(point, offset, any);
    // Compares squares to avoid a root: offset (2, 2) gives 8 and hits, (3, 1) gives 10 and
    // misses. Without segments offset was never filled in, hence the test of any.
    return any && offset.x * offset.x + offset.y * offset.y <= 9.0f;
}

void CPathObject::DrawCurve(ob::graphics::CRenderer& renderer, const Color& color) const
{
    for (const PathSegment& segment : m_Segments)
    {
        FloatVector a = ToWorld(m_Points[segment.m_Start].m_Anchor);
        for (int i = 0; i <= PathSegment::kSamples; ++i)
        {
            const FloatVector b = i < PathSegment::kSamples
                                      ? ToWorld(segment.m_Samples[static_cast<size_t>(i)])
                                      : ToWorld(m_Points[segment.m_End].m_Anchor);
            renderer.DrawLine(a, b, color);
            a = b;
        }
    }
    for (const PathPoint& point : m_Points)
    {
        // The 4 by 4 anchor marker is built in world space, so it neither scales nor turns with
        // the quad.
        const FloatVector c = ToWorld(point.m_Anchor);
        const FloatVector q[4] = {
            {c.x - 2, c.y - 2}, {c.x + 2, c.y - 2}, {c.x + 2, c.y + 2}, {c.x - 2, c.y + 2}};
        for (size_t i = 0; i < 4; ++i)
            renderer.DrawLine(q[i], q[(i + 1) % 4], color);
    }
}

void CPathObject::Draw(ob::graphics::CRenderer& renderer)
{
    if (IsVisible())
        DrawCurve(renderer, Color{255, 255, 0, 255});
}

void CPathObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    CClipObject::Load(record, paths);
    ClipNode node;
    if (!record.Read(node))
        node = ClipNode();
    m_Points.clear();
    m_Segments.clear();
    m_Length = 0.0f;
    m_Closed = false;
    // Set while there are no points, so this only stores the flag and Normalize does not run; the
    // appends below then keep the closing segment last.
    SetClosed(node.m_Closed);
    for (const PathPointRecord& p : node.m_Points)
        AppendPoint({p.m_P1, p.m_P2, p.m_Anchor});
}

} // namespace ob::misc::anim
