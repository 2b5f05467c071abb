/*
 * Drives the render state stack directly and checks the vertices, regions and depths it hands
 * back. The two helpers build its input: triangles whose u and v are their position divided by
 * 100, so a clipped vertex can be checked against its own x and y, and axis-aligned rectangles
 * pushed as clip quads. PushState and PopState save and bring back clip and transform levels, and
 * a clip pushed after PushState is cut by the region below it. Mapped vertices come out half a
 * pixel lower on both axes, which the expected values include.
 */
#include "engine/graphics/CRenderStateStack.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

using namespace ob::graphics;
using ob::misc::FloatVector;

std::vector<os::RenderVertex> Triangle(FloatVector a, FloatVector b, FloatVector c)
{
    std::vector<os::RenderVertex> v(3);
    const FloatVector p[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
    {
        v[i].x = p[i].x;
        v[i].y = p[i].y;
        v[i].u = p[i].x / 100.0f;
        v[i].v = p[i].y / 100.0f;
    }
    return v;
}

void Rect(CRenderStateStack& s, float x, float y, float w, float h)
{
    const FloatVector q[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    s.PushClipQuad(q);
}

class StateStack : public ::testing::Test
{
protected:
    // The directory has to be declared before the log, which opens a file in it. Members are
    // destroyed in reverse, so the capture also goes before the directory.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CRenderStateStack m_Stack;
};

TEST_F(StateStack, ClipLevelsFollowPushAndPop)
{
    m_Stack.PushState();
    EXPECT_FALSE(m_Stack.HasClip());
    Rect(m_Stack, 10, 10, 50, 50);
    ASSERT_TRUE(m_Stack.HasClip());
    m_Stack.PushState();
    Rect(m_Stack, 10.3f, 9.8f, 50, 50); // the same rectangle within half a pixel: taken as is
    EXPECT_EQ(m_Stack.ClipDepth(), 1);
    EXPECT_FLOAT_EQ(m_Stack.GetClip()->m_Points[0].x, 10.3f);
    EXPECT_EQ(m_Stack.GetClip()->Count(), 4);
    // 100 to 110 shares nothing with the region that ends near 60. The level then holds an empty
    // region, which differs from having no clip: an empty one drops everything.
    Rect(m_Stack, 100, 100, 10, 10); // disjoint: empty at the same level
    EXPECT_EQ(m_Stack.ClipDepth(), 1);
    EXPECT_EQ(m_Stack.GetClip()->m_Last, -1);
    // This triangle lies inside the outer 10 to 60 rectangle, so only the empty top level can
    // remove it.
    auto tri = Triangle({20, 20}, {30, 20}, {20, 30});
    m_Stack.ClipTriangles(tri);
    EXPECT_TRUE(tri.empty());
    m_Stack.PopState();
    EXPECT_EQ(m_Stack.GetClip()->Count(), 4);
    m_Stack.PopState();
    EXPECT_FALSE(m_Stack.HasClip());
    m_Stack.PopState(); // below the base: nothing happens
    m_Stack.PopState();
    // Two pushes and four pops: the third pop goes from 0 to -1 and the fourth leaves it there.
    EXPECT_EQ(m_Stack.TransformDepth(), -1);
}

TEST_F(StateStack, RectangleFastPathsAndClippedTextureCoordinates)
{
    Rect(m_Stack, 10, 10, 50, 50);
    auto inside = Triangle({20, 20}, {30, 20}, {20, 30});
    const auto before = inside;
    m_Stack.ClipTriangles(inside);
    ASSERT_EQ(inside.size(), 3u);
    // Compared exactly: a triangle wholly inside must pass through without being recomputed.
    EXPECT_EQ(inside[1].x, before[1].x);
    auto left = Triangle({0, 20}, {5, 20}, {0, 30});
    m_Stack.ClipTriangles(left);
    EXPECT_TRUE(left.empty());

    // Crossing the right edge at x = 60: a quadrilateral fanned into two triangles.
    auto crossing = Triangle({40, 20}, {80, 20}, {40, 40});
    // The edges meet x = 60 at (60, 20) and (60, 30), which leaves the corners (40, 20), (60, 20),
    // (60, 30) and (40, 40). At (60, 30) the coordinates must be 0.6 and 0.3.
    m_Stack.ClipTriangles(crossing);
    ASSERT_EQ(crossing.size(), 6u);
    for (const auto& v : crossing)
    {
        EXPECT_LE(v.x, 60.001f);
        EXPECT_NEAR(v.u, v.x / 100.0f, 1e-4f);
        EXPECT_NEAR(v.v, v.y / 100.0f, 1e-4f);
    }
    // uv taken from the triangle's plane are clamped to [0, 1].
    CRenderStateStack wide;
    Rect(wide, 0, 0, 500, 500);
    wide.PushState();
    Rect(wide, 0, 0, 300, 300);
    // u reaches 4 at x = 400 and would still be 3 at the clip edge x = 300, so without the clamp
    // the check below fails.
    auto big = Triangle({0, 0}, {400, 0}, {0, 400});
    for (auto& v : big)
        v.u = v.x / 100.0f;
    wide.ClipTriangles(big);
    ASSERT_FALSE(big.empty());
    for (const auto& v : big)
        EXPECT_LE(v.u, 1.0f);
}

TEST_F(StateStack, ManyPointRegionsAgainstLongDraws)
{
    // A 12-point region: a square cut by the same square turned by 30 and by 60 degrees.
    Rect(m_Stack, 0, 0, 100, 100);
    for (int level = 1; level <= 2; ++level)
    {
        m_Stack.PushState();
        const float a = 0.5235988f * level;
        const float c = std::cos(a), s = std::sin(a);
        FloatVector q[4];
        const float corners[4][2] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
        for (int i = 0; i < 4; ++i)
            q[i] = {50 + corners[i][0] * c - corners[i][1] * s, 50 + corners[i][0] * s + corners[i][1] * c};
        m_Stack.PushClipQuad(q);
    }
    // Three squares with four sides each, and each turned square cuts off corners of the others,
    // so all twelve sides remain.
    EXPECT_EQ(m_Stack.GetClip()->Count(), 12);
    // 64 vertices of triangles across the whole region: every output point inside the bounds.
    std::vector<os::RenderVertex> v;
    for (int i = 0; i < 21; ++i)
    {
        auto t = Triangle({-50.0f + i * 3, -50}, {150, 10.0f + i}, {10, 150});
        v.insert(v.end(), t.begin(), t.end());
    }
    // 21 triangles give 63 vertices; the 64th starts a triangle that has no other corners. The
    // output must be a multiple of three, so the leftover is dropped.
    v.push_back(v[0]);
    m_Stack.ClipTriangles(v);
    EXPECT_GT(v.size(), 64u);
    EXPECT_EQ(v.size() % 3, 0u);
    for (const auto& p : v)
    {
        EXPECT_GE(p.x, -0.5f);
        EXPECT_LE(p.x, 100.5f);
        // The input u runs from -0.5 to 1.5, and these bounds have no tolerance, unlike those for
        // x.
        EXPECT_GE(p.u, 0.0f);
        EXPECT_LE(p.u, 1.0f);
    }
}

TEST_F(StateStack, TransformsMultiplyBeforeTheTopAndShiftHalfAPixel)
{
    ob::misc::FloatMatrix move;
    move.SetTranslation(10, 0);
    ob::misc::FloatMatrix scale;
    scale.m00 = 2;
    scale.m11 = 2;
    m_Stack.SetTransform(move);
    m_Stack.MultiplyTransform(scale); // scale first, then move
    ob::misc::FloatMatrix view;
    view.m00 = 0.5f;
    view.m11 = 0.5f;
    m_Stack.SetViewTransform(view);
    os::RenderVertex v[2];
    v[0].x = 1;
    v[0].y = 1;
    v[1].x = 3;
    uint32_t count = 2;
    const os::RenderVertex* out = m_Stack.TransformVertices(v, count, true);
    ASSERT_EQ(count, 2u);
    // (1 * 2 + 10) * 0.5 - 0.5 = 5.5. With the two transforms in the other order it would be (1 +
    // 10) * 2 * 0.5 - 0.5 = 10.5.
    EXPECT_FLOAT_EQ(out[0].x, (1 * 2 + 10) * 0.5f - 0.5f);
    EXPECT_FLOAT_EQ(out[0].y, 1 * 2 * 0.5f - 0.5f);
    EXPECT_FLOAT_EQ(out[1].x, (3 * 2 + 10) * 0.5f - 0.5f);
}

TEST_F(StateStack, AnIdentityLocalTransformGivesWhatTheProductGives)
{
    using ob::misc::FloatMatrix;
    FloatMatrix scaled;
    scaled.m00 = 1.5f;
    scaled.m11 = 1.5f;
    scaled.m20 = 20;
    FloatMatrix turned;
    turned.SetRotation(0.5f);
    FloatMatrix unturned; // m10 is -0, which the product turns into +0
    unturned.SetRotation(0.0f);
    FloatMatrix negativeZeroMove;
    negativeZeroMove.SetTranslation(-0.0f, 3);
    FloatMatrix infinite;
    infinite.m20 = std::numeric_limits<float>::infinity();
    const FloatMatrix identity;
    for (const FloatMatrix& top : {scaled, turned, unturned, negativeZeroMove, infinite})
    {
        m_Stack.SetTransform(top);
        m_Stack.MultiplyTransform(identity);
        FloatMatrix product;
        identity.Product(product, top);
        // Bits are compared because == would take -0 for +0, and would reject a NaN made by zero
        // times infinity even when both sides have it. A shortcut for the identity has to leave
        // the same bits as the multiplication.
        EXPECT_EQ(std::memcmp(&m_Stack.GetTransform(), &product, sizeof(FloatMatrix)), 0)
            << top.m10 << " " << top.m20;
    }
}

TEST_F(StateStack, MappingFollowsEveryChangeOfTransformViewAndClip)
{
    ob::misc::FloatMatrix scale;
    scale.m00 = 2;
    scale.m11 = 2;
    // Adds the half pixel back, so that the results read as plain products.
    auto mappedX = [&](float x)
    {
        os::RenderVertex v;
        v.x = x;
        uint32_t count = 1;
        return m_Stack.TransformVertices(&v, count, true)[0].x + 0.5f;
    };
    EXPECT_EQ(mappedX(10), 10.0f);
    m_Stack.PushTransform();
    m_Stack.MultiplyTransform(scale);
    EXPECT_EQ(mappedX(10), 20.0f);
    m_Stack.PopTransform();
    EXPECT_EQ(mappedX(10), 10.0f);
    m_Stack.SetViewTransform(scale);
    EXPECT_EQ(mappedX(10), 20.0f);
    m_Stack.SetViewTransform({});

    // Each clip level, and a level written again, is tested against its own region.
    auto inside = [&]()
    {
        // The triangle reaches 40 on both axes, so a region ending at 30 on either one turns it
        // into a quadrilateral and the size is no longer 3.
        auto t = Triangle({20, 20}, {40, 20}, {20, 40});
        m_Stack.ClipTriangles(t);
        return t.size() == 3 && t[1].x == 40.0f;
    };
    Rect(m_Stack, 0, 0, 100, 100);
    EXPECT_TRUE(inside());
    m_Stack.PushState();
    Rect(m_Stack, 0, 0, 30, 100);
    EXPECT_FALSE(inside());
    m_Stack.PopState();
    EXPECT_TRUE(inside());
    m_Stack.PushState();
    // The level held the 30-wide region a moment ago; anything remembered from that would wrongly
    // cut this triangle.
    Rect(m_Stack, 0, 0, 100, 100);
    EXPECT_TRUE(inside());
    m_Stack.PopState();
    m_Stack.PushState();
    Rect(m_Stack, 0, 0, 100, 30); // the same level, another region
    EXPECT_FALSE(inside());
    m_Stack.PopState();
}

TEST_F(StateStack, DepthIsBoundedAndBalanced)
{
    for (int i = 0; i < 40; ++i)
        m_Stack.PushState();
    EXPECT_EQ(m_Stack.TransformDepth(), CRenderStateStack::kDepth - 1);
    EXPECT_GE(m_Log.Count("is full"), 1u);
    for (int i = 0; i < 40; ++i)
        m_Stack.PopState();
    // Pushes beyond the limit are still matched by their pops. If they were simply lost, 40 pops
    // would end at -1 instead of the base level 0.
    EXPECT_EQ(m_Stack.TransformDepth(), 0);
    EXPECT_EQ(m_Stack.GetColor(), (ob::misc::Color{255, 255, 255, 255}));
}

} // namespace
