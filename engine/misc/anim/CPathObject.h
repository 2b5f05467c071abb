#pragma once
// ob::misc::anim::CPathObject: the path object of a clip ("path"), a Bezier curve other objects
// follow. Its points live in unit coordinates of its quad, so moving, resizing or rotating the quad
// moves the whole curve. Each segment keeps 15 samples with their cumulative lengths, which the
// curve parameter (0 at the first anchor, 1 at the end, by length) is measured with. A closed curve
// with at least two points has one more segment back to the first point, always kept last.
//
// The clip object base asks a bound path three things: IsClosed, GetPointAt, FindNearestParam.

#include "engine/misc/anim/CClipObject.h"

#include <array>
#include <vector>

namespace ob::misc::anim
{

// Unit coordinates of the curve's quad: outgoing handle ("p1"), incoming handle ("p2"), anchor ("a").
struct PathPoint
{
    FloatVector m_P1;
    FloatVector m_P2;
    FloatVector m_Anchor;
};

struct PathSegment
{
    static constexpr int kSamples = 15;

    // Indices of the start and end points.
    size_t m_Start = 0;
    size_t m_End = 0;
    // Samples at parameters 1/16 .. 15/16, in unit coordinates.
    std::array<FloatVector, kSamples> m_Samples{};
    // World length from the start anchor to each sample.
    std::array<float, kSamples> m_Cumulative{};
    float m_Length = 0.0f;
};

struct PathBounds
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

class CPathObject : public CClipObject
{
public:
    CPathObject() = default;
    // Base copy and a copy of the curve: the points are appended again one by one.
    CPathObject(const CPathObject& other);
    CPathObject& operator=(const CPathObject&) = delete;
    ~CPathObject() override = default;

    // Whether the curve is closed.
    virtual bool IsClosed() const { return m_Closed; }
    // The world point at curve parameter t (clamped to 0..1); (-1, -1) when no segment reaches it.
    virtual FloatVector GetPointAt(float t);
    // The curve parameter of the point of the curve nearest p; offset gets that point minus p.
    // Without segments: 0, and offset is left as it was.
    virtual float FindNearestParam(const FloatVector& p, FloatVector& offset);

    // ---- curve ----
    void ComputeSegment(PathSegment& segment) const;
    // After a point was appended: the segment to it, and the closing one again when closed.
    void AddLastSegment();
    void UpdateLength();
    void SetClosed(bool closed);
    // Refits the quad to the curve's bounding box (unrotated) and re-expresses the points in it.
    void Normalize();
    // World bounding box of the anchors and samples; all 0 without points.
    PathBounds GetBounds() const;
    void DrawCurve(ob::graphics::CRenderer& renderer, const Color& color) const;
    // Appends a point (unit coordinates); false, and nothing added, when its anchor is outside 0..1.
    bool AppendPoint(const PathPoint& point);

    const std::vector<PathPoint>& Points() const { return m_Points; }
    const std::vector<PathSegment>& Segments() const { return m_Segments; }
    float GetTotalLength() const { return m_Length; }
    const OrientedRect& Quad() const { return m_Quad; }

    // ---- clip object slots ----
    void Draw(ob::graphics::CRenderer& renderer) override;
    FloatVector GetPosition() const override { return m_Quad.m_Position; }
    void SetCorners(const Corners& corners) override { m_Quad.m_Corners = corners; }
    Corners GetCorners() const override { return m_Quad.m_Corners; }
    void ResetSize() override {}
    void SetRotation(float angle) override { m_Quad.m_Rotation = angle; }
    float GetRotation() const override { return m_Quad.m_Rotation; }
    void SetColor(const Color&) override {}
    Color GetColor() const override { return Color{255, 255, 255, 255}; }
    void SetAdditive(bool) override {}
    bool IsAdditive() const override { return false; }
    int32_t GetFlipFlags() const override { return 0; }
    void SetFlipFlags(int32_t) override {}
    int32_t GetPlayFlags() const override { return 0; }
    void SetPlayFlags(int32_t) override {}
    OrientedRect GetTransform() const override { return m_Quad; }
    // Within distance 3 of the curve; a path without segments is never hit.
    bool HitTest(const FloatVector& point) const override;
    void Load(const ClipRecordView& record, LoadPathHelper* paths) override;
    const char* GetTypeName() const override { return "path"; }
    CClipObject* Clone() const override { return new CPathObject(*this); }
    bool PrepareResources() override { return true; }
    void SetPositionRaw(const FloatVector& position) override { m_Quad.m_Position = position; }

private:
    FloatVector ToWorld(const FloatVector& unit) const { return m_Quad.UnitToWorld(unit.x, unit.y); }
    FloatVector BezierAt(const PathSegment& segment, float t) const;
    PathSegment MakeSegment(size_t start, size_t end) const;
    float Nearest(const FloatVector& p, FloatVector& offset, bool& any) const;

    std::vector<PathPoint> m_Points;
    std::vector<PathSegment> m_Segments;
    bool m_Closed = false;
    float m_Length = 0.0f;
    OrientedRect m_Quad;
};

} // namespace ob::misc::anim
