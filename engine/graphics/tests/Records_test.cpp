/*
 * Checks the value types for colours and 2D matrices through their public functions, comparing
 * results with figures worked out by hand. Colour channels are compared exactly as integers, while
 * most geometry is compared within a small tolerance because rotation goes through floating-point
 * sine and cosine. The cases hold no shared state and can run in any order.
 */
#include "engine/graphics/Color.h"
#include "engine/graphics/FloatMatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

using ob::misc::Color;
using ob::misc::FloatMatrix;
using ob::misc::FloatVector;

TEST(ColorText, ParseColorForms)
{
    struct Case
    {
        const char* text;
        Color expected;
    };
    // After "#" the first number is alpha, then red, green and blue, and channels left out read
    // 255. Without "#" the text is one packed decimal: 16711680 is 0x00FF0000, so red is 255 and
    // alpha 0.
    const Case cases[] = {
        {"#128 255 0 0", {255, 0, 0, 128}}, {"#10", {255, 255, 255, 10}},
        {"16711680", {255, 0, 0, 0}},       {"", {0, 0, 0, 0}},
        {"4278255360", {0, 255, 0, 255}}, // 0xFF00FF00 wraps through a 32-bit int, as atoi reads it
        {"#300 -5 0 0", {-5, 0, 0, 300}}, // not clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ob::misc::ParseColor(c.text), c.expected) << c.text;
}

TEST(ColorText, ParseColorAttributeKeepsMissingChannels)
{
    Color c;
    ob::misc::ParseColorAttribute(std::string("$FF 80 00 10"), c);
    EXPECT_EQ(c, (Color{128, 0, 16, 255}));

    Color partial{1, 2, 3, 4};
    const char text[] = "#9 7xyz";
    ob::misc::ParseColorAttribute(text, 2, partial); // only "#9" is the attribute's value
    EXPECT_EQ(partial, (Color{1, 2, 3, 9}));

    Color decimal{1, 2, 3, 4};
    ob::misc::ParseColorAttribute(std::string("255"), decimal);
    EXPECT_EQ(decimal, (Color{0, 0, 255, 0}));
}

TEST(ColorArithmetic, ModulateAndClamp)
{
    // Channels multiply as fractions of 255: 128 x 128 / 255 is 64.25, stored as 64.
    Color a{255, 128, 0, 255};
    a.Modulate(Color{128, 128, 128, 128});
    EXPECT_EQ(a, (Color{128, 64, 0, 128}));

    Color b{300, 0, 0, 255};
    b.Modulate(Color{255, 255, 255, 255});
    EXPECT_EQ(b.r, 255);

    Color c{-3, 256, 255, 1000};
    EXPECT_EQ(c.Clamp(), (Color{0, 255, 255, 255}));
}

TEST(ColorArithmetic, ArgbRoundTrip)
{
    Color c;
    ob::graphics::ColorFromArgb(c, 0x80FF1002);
    EXPECT_EQ(c, (Color{255, 16, 2, 128}));
    EXPECT_EQ(ob::graphics::ColorToArgb(c), 0x80FF1002u);
}

TEST(Matrix, RotationTranslationProductInverse)
{
    FloatMatrix r;
    r.SetRotation(std::numbers::pi_v<float> / 2);
    const FloatVector p = r.Transform({1, 0});
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);

    FloatMatrix t;
    t.SetTranslation(10, 20);
    // Row vectors: r x t rotates first, then moves.
    FloatMatrix rt;
    // The point (1, 0) turns to (0, 1), then moves to (10, 21); the other order would turn the
    // translation too.
    r.Product(rt, t);
    const FloatVector q = rt.Transform({1, 0});
    EXPECT_NEAR(q.x, 10.0f, 1e-5f);
    EXPECT_NEAR(q.y, 21.0f, 1e-5f);
    FloatMatrix same = r;
    same *= t;
    // Comparing bytes asks for identical bits, stricter than the tolerances above.
    EXPECT_EQ(std::memcmp(&same, &rt, sizeof same), 0);

    FloatMatrix inverse;
    FloatMatrix::Inverse(inverse, rt);
    const FloatVector back = inverse.Transform(q);
    EXPECT_NEAR(back.x, 1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST(Geometry, ProjectPointOnLine)
{
    struct Case
    {
        FloatVector a, b, p, expected;
    };
    const Case cases[] = {
        {{0, 0}, {0, 5}, {3, 2}, {0, 2}}, // vertical
        {{0, 1}, {5, 1}, {3, 7}, {3, 1}}, // horizontal
        {{0, 0}, {2, 2}, {2, 0}, {1, 1}}, // diagonal
    };
    for (const Case& c : cases)
    {
        const FloatVector r = ob::misc::ProjectPointOnLine(c.a, c.b, c.p);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f);
    }
}

} // namespace
