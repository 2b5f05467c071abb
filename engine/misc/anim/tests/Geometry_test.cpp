// Quad mappings, SolveQuadParameter's branches and the path curve.

#include "engine/misc/anim/CPathObject.h"
#include "engine/misc/anim/OrientedRect.h"

#include "ClipTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clip_test;
using ob::misc::OrientedRect;

namespace
{

OrientedRect Rect(float x, float y, float w, float h, float angle = 0.0f)
{
    // The corners are offsets from the position, in the order top-left, top-right, bottom-right,
    // bottom-left, with y growing downwards. The angle is kept apart; GetCorners gives the corners
    // in world coordinates.
    OrientedRect r;
    r.m_Position = {x, y};
    r.m_Corners = {FloatVector{-w / 2, -h / 2}, FloatVector{w / 2, -h / 2}, FloatVector{w / 2, h / 2},
                   FloatVector{-w / 2, h / 2}};
    r.m_Rotation = angle;
    return r;
}

void ExpectNear(const FloatVector& a, const FloatVector& b, float tolerance, const char* what)
{
    // The tolerance holds for each coordinate, not for the distance.
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

} // namespace

TEST(OrientedRectTest, UnitToWorldHitsCornersAndCentre)
{
    // Unrotated, rotated, and a skewed quad.
    OrientedRect skewed = Rect(0, 0, 10, 10);
    // Moves the bottom-right corner from (5, 5) to (9, 7), after which neither pair of opposite
    // edges is parallel.
    skewed.m_Corners[2] = {9.0f, 7.0f};
    const OrientedRect quads[] = {Rect(50, 20, 40, 20), Rect(10, 10, 8, 8, 0.7f), skewed};
    for (const OrientedRect& q : quads)
    {
        // The corners go round the quad, not row by row: index 2 is unit (1, 1) and index 3 is (0,
        // 1).
        const auto w = q.GetCorners();
        ExpectNear(q.UnitToWorld(0, 0), w[0], 1e-3f, "top-left");
        ExpectNear(q.UnitToWorld(1, 1), w[2], 1e-3f, "bottom-right");
        ExpectNear(q.UnitToWorld(1, 0), w[1], 1e-3f, "top-right");
        ExpectNear(q.UnitToWorld(0, 1), w[3], 1e-3f, "bottom-left");
    }
    // A square's centre is its position whatever the angle. For a skewed quad, unit (0.5, 0.5)
    // need not be the position, so a square is used.
    ExpectNear(Rect(10, 10, 8, 8, 0.7f).UnitToWorld(0.5f, 0.5f), {10, 10}, 1e-3f, "centre of a square");
}

TEST(OrientedRectTest, WorldToUnitRoundTripsSnapsAndExtends)
{
    const OrientedRect r = Rect(50, 20, 40, 20, 0.3f);
    for (const FloatVector uv : {FloatVector{0.25f, 0.75f}, FloatVector{0.5f, 0.5f}, FloatVector{0.9f, 0.1f}})
        ExpectNear(r.WorldToUnit(r.UnitToWorld(uv.x, uv.y)), uv, 1e-3f, "round trip");

    // Within 0.1 of the top-left corner: exactly (0, 0).
    const auto w = r.GetCorners();
    // The point is about 0.07 from the corner. The checks are for exactly 0, because the snap
    // returns the corner's coordinates instead of a solved value close to them.
    const FloatVector nearCorner = r.WorldToUnit({w[0].x + 0.05f, w[0].y + 0.05f});
    EXPECT_EQ(nearCorner.x, 0.0f);
    EXPECT_EQ(nearCorner.y, 0.0f);

    // Left of an unrotated rectangle (the parallel branch): u negative; right of it beyond 1.
    const OrientedRect flat = Rect(50, 20, 40, 20);
    EXPECT_LT(flat.WorldToUnit({20, 20}).x, 0.0f);
    EXPECT_NEAR(flat.WorldToUnit({20, 20}).x, -0.25f, 1e-3f);
    EXPECT_NEAR(flat.WorldToUnit({80, 25}).x, 1.25f, 1e-3f);
    EXPECT_NEAR(flat.WorldToUnit({80, 25}).y, 0.75f, 1e-3f);
}

TEST(OrientedRectTest, SolveQuadParameterBranches)
{
    // The answer s is 0 on the line b-c and 1 on a-d; in between, the line runs from b + s(a - b)
    // to c + s(d - c). For "general, middle", s = 0.5 gives the line (5, 0) to (10, 11), whose
    // midpoint is (7.5, 5.5). For "general, beyond a-d", s = 1.5 ends at (30, 13), the point
    // itself.
    struct Case
    {
        const char* name;
        FloatVector a, b, c, d, p;
        float expected;
    };
    // Trapezoid (a-d and b-c not parallel) and a rectangle.
    const Case kCases[] = {
        {"snap to b", {10, 0}, {0, 0}, {0, 10}, {20, 10}, {0.05f, 0.05f}, 0.0f},
        {"snap to c", {10, 0}, {0, 0}, {0, 10}, {20, 10}, {0.05f, 10.0f}, 0.0f},
        {"snap to a", {10, 0}, {0, 0}, {0, 10}, {20, 10}, {10.0f, 0.05f}, 1.0f},
        {"snap to d", {10, 0}, {0, 0}, {0, 10}, {20, 10}, {20.0f, 9.95f}, 1.0f},
        {"parallel, inside", {10, 0}, {0, 0}, {0, 10}, {10, 10}, {2.5f, 5.0f}, 0.25f},
        {"parallel, behind b", {10, 0}, {0, 0}, {0, 10}, {10, 10}, {-5.0f, 5.0f}, -0.5f},
        // General quad: both roots, the one whose line passes nearer wins.
        {"general, middle", {10, 0}, {0, 0}, {0, 10}, {20, 12}, {7.5f, 5.5f}, 0.5f},
        {"general, quarter", {10, 0}, {0, 0}, {0, 10}, {20, 12}, {2.5f, 0.0f}, 0.25f},
        {"general, beyond a-d", {10, 0}, {0, 0}, {0, 10}, {20, 12}, {30.0f, 13.0f}, 1.5f},
    };
    for (const Case& c : kCases)
        EXPECT_NEAR(ob::misc::SolveQuadParameter(c.a, c.b, c.c, c.d, c.p), c.expected, 1e-3f) << c.name;

    // Edges a-b and c-d parallel (the leading term vanishes, and turning does not change it): after
    // ten turns of 10 degrees the answer is 0.5.
    EXPECT_EQ(ob::misc::SolveQuadParameter({10, 0}, {0, 0}, {0, 10}, {20, 10}, {3, 3}), 0.5f);
}

TEST(OrientedRectTest, SolveQuadParameterHasNoNaNOffTheQuad)
{
    // Far outside a strongly skewed quad the quadratic has no real root: still a number.
    const float s = ob::misc::SolveQuadParameter({10, 0}, {0, 0}, {0, 10}, {100, 10}, {-500, 300});
    EXPECT_FALSE(std::isnan(s));
}

namespace
{

PathPointRecord Straight(float x, float y)
{
    // Both handles lie on the anchor, so a curve between two such points is a straight line. With
    // three equal values the order of the fields doesn't matter.
    return {{x, y}, {x, y}, {x, y}};
}

// A path on a 100 x 100 quad at the origin's corner: unit coordinates are world / 100.
ClipNode PathNode(const std::vector<PathPointRecord>& points, bool closed)
{
    ClipNode node;
    node.m_Kind = kClipNodePath;
    // The snapped object's node refers to this id in m_Path.
    node.m_Id = "track";
    node.m_Visible = true;
    node.m_Position = {50, 50};
    node.m_Corners = {FloatVector{-50, -50}, FloatVector{50, -50}, FloatVector{50, 50}, FloatVector{-50, 50}};
    node.m_Closed = closed;
    node.m_Points = points;
    return node;
}

} // namespace

class PathObjectTest : public ::testing::Test
{
protected:
    ClipTime m_Time;
};

TEST_F(PathObjectTest, OnePointHasNoSegmentAndDropsOutsideAnchors)
{
    const OneNodeClip data(PathNode({Straight(0.5f, 0.5f), Straight(1.2f, 0.5f)}, false));
    CPathObject path;
    path.Load(data.record, nullptr);
    EXPECT_EQ(path.Points().size(), 1u); // (1.2, 0.5) dropped
    EXPECT_TRUE(path.Segments().empty());
    // A path without segments answers (-1, -1), whatever the parameter.
    const FloatVector at = path.GetPointAt(0.5f);
    EXPECT_EQ(at.x, -1.0f);
    EXPECT_EQ(at.y, -1.0f);
    // Set to a value no result would give, to show that FindNearestParam leaves the offset alone
    // when it has no curve.
    FloatVector offset{7, 7};
    EXPECT_EQ(path.FindNearestParam({50, 50}, offset), 0.0f);
    EXPECT_EQ(offset.x, 7.0f);            // untouched
    EXPECT_FALSE(path.HitTest({50, 50})); // a path without segments is never hit
    EXPECT_STREQ(path.GetTypeName(), "path");
}

TEST_F(PathObjectTest, StraightCurveLengthsPointsAndNearest)
{
    const OneNodeClip data(PathNode({Straight(0.0f, 0.5f), Straight(1.0f, 0.5f)}, false));
    CPathObject path;
    path.Load(data.record, nullptr);
    ASSERT_EQ(path.Segments().size(), 1u);
    EXPECT_NEAR(path.GetTotalLength(), 100.0f, 1e-3f);
    ExpectNear(path.GetPointAt(0.0f), {0, 50}, 1e-3f, "start");
    ExpectNear(path.GetPointAt(1.0f), {100, 50}, 1e-3f, "end");
    ExpectNear(path.GetPointAt(2.0f), {100, 50}, 1e-3f, "clamped");
    // Straight handles make the Bezier non-uniform in t; by length, 0.5 is the middle.
    EXPECT_NEAR(path.GetPointAt(0.5f).x, 50.0f, 0.5f);

    FloatVector offset;
    // The parameter is a share of the length. The Bezier's own t at x = 30 is about 0.36, since x
    // = 100(3t² - 2t³) here, so this check tells the two apart. The offset leads from the point to
    // the curve: 50 - 60 = -10.
    EXPECT_NEAR(path.FindNearestParam({30, 60}, offset), 0.3f, 0.01f);
    EXPECT_NEAR(offset.y, -10.0f, 1e-3f);
    // The hit distance is 3 world units, the limit included, and it reaches past the ends of the
    // curve as well.
    EXPECT_TRUE(path.HitTest({40, 53.0f}));
    EXPECT_FALSE(path.HitTest({40, 53.01f}));
    EXPECT_TRUE(path.HitTest({-3.0f, 50}));
    EXPECT_FALSE(path.HitTest({-3.01f, 50}));
}

TEST_F(PathObjectTest, ClosingAddsTheSegmentBackAndRefitsTheQuad)
{
    const OneNodeClip data(PathNode({Straight(0.2f, 0.2f), Straight(0.6f, 0.8f)}, false));
    CPathObject path;
    path.Load(data.record, nullptr);
    ASSERT_EQ(path.Segments().size(), 1u);
    // Taken while the path is open. With two points the closing segment is the same straight way
    // back, so closing doubles the length.
    const float open = path.GetTotalLength();
    path.SetClosed(true);
    ASSERT_EQ(path.Segments().size(), 2u);
    EXPECT_EQ(path.Segments().back().m_Start, 1u);
    EXPECT_EQ(path.Segments().back().m_End, 0u);
    EXPECT_NEAR(path.GetTotalLength(), 2 * open, 1e-2f);
    // The quad now spans the bounding box (20, 20)-(60, 80), anchors at its corners.
    const OrientedRect& q = path.Quad();
    ExpectNear(q.m_Position, {40, 50}, 1e-3f, "centre");
    ExpectNear(q.m_Corners[0], {-20, -30}, 1e-3f, "corner");
    ExpectNear(path.Points()[0].m_Anchor, {0, 0}, 1e-4f, "first anchor");
    ExpectNear(path.Points()[1].m_Anchor, {1, 1}, 1e-4f, "second anchor");
    ExpectNear(path.GetPointAt(0.5f), {60, 80}, 0.5f, "halfway is the far point");

    // Another point keeps the closing segment last.
    ASSERT_TRUE(path.AppendPoint({{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}}));
    ASSERT_EQ(path.Segments().size(), 3u);
    EXPECT_EQ(path.Segments().back().m_Start, 2u);
    EXPECT_EQ(path.Segments().back().m_End, 0u);

    // Opening drops the closing segment again and keeps the two between neighbouring points.
    path.SetClosed(false);
    EXPECT_EQ(path.Segments().size(), 2u);
    EXPECT_FALSE(path.IsClosed());
}

TEST_F(PathObjectTest, CopyHasItsOwnCurve)
{
    const OneNodeClip data(
        PathNode({Straight(0.0f, 0.0f), Straight(1.0f, 0.0f), Straight(1.0f, 1.0f)}, true));
    CPathObject path;
    path.Load(data.record, nullptr);
    // Clone returns a raw pointer that the caller owns.
    std::unique_ptr<CClipObject> copy(path.Clone());
    auto* other = dynamic_cast<CPathObject*>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Segments().size(), path.Segments().size());
    EXPECT_NEAR(other->GetTotalLength(), path.GetTotalLength(), 1e-3f);
    // Moving the copy would also move the source's points if the two shared a curve.
    other->SetPositionRaw({500, 500});
    ExpectNear(path.GetPointAt(0.0f), {0, 0}, 1e-3f, "source unmoved");
}

TEST_F(PathObjectTest, SnappedObjectGoesForwardThroughTheEndOfAClosedPath)
{
    // A closed square loop: 0 and 1 are the same point.
    const OneNodeClip pathData(PathNode(
        {Straight(0.0f, 0.0f), Straight(1.0f, 0.0f), Straight(1.0f, 1.0f), Straight(0.0f, 1.0f)}, true));
    CPathObject path;
    path.Load(pathData.record, nullptr);
    ASSERT_TRUE(path.IsClosed());

    // The parameters 0.9 and 0.1 are 0.2 apart going forward through 1.0. A plain blend would pass
    // 0.5, which is 200 of the loop's 400 units: the corner (100, 100) opposite the start.
    ClipNode node = NodeWithKeys({0, 1000});
    node.m_Snap = true;
    node.m_Path = "track";
    node.m_Keys[0].m_PathParam = 0.9f;
    node.m_Keys[1].m_PathParam = 0.1f;
    const OneNodeClip data(node);
    // Returns its path for any name, so the lookup of "track" can't fail here. The pointer must be
    // set before Load, which does the lookup.
    struct Finder : CClipObject::LoadPathHelper
    {
        CPathObject* path;
        CPathObject* FindPath(const ob::ShortString&) override { return path; }
    } finder;
    finder.path = &path;
    RecordingObject object;
    object.Load(data.record, &finder);
    // The object refers to this very path, not to a copy, so the path must outlive it; being
    // declared earlier, it is destroyed later.
    ASSERT_EQ(object.GetPath(), &path);
    object.Play(0, true, ClipTransform::Identity());
    object.Resume();
    // The clock must move before Update, which takes the object to the time reached: 500 of 1000,
    // halfway between the keypoints.
    m_Time.Step(500);
    object.Update(ClipTransform::Identity());
    // Halfway from 0.9 to 0.1 forward is 0.0: the loop's start at the top-left corner, not 0.5.
    ExpectNear(object.position, path.GetPointAt(0.0f), 0.5f, "through 1.0");

    // SetPosition snaps onto the curve.
    object.SetPosition({50, -7});
    ExpectNear(object.position, {50, 0}, 0.5f, "snapped");
}
