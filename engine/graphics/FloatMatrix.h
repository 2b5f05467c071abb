#pragma once
// A 3x3 transform for row vectors: (x, y, 1) x M. The third column stays (0, 0, 1) in every matrix
// the engine builds, so the third row is the translation, and A x B applies A first, then B.

#include "engine/graphics/Vectors.h"

#include <cstring>

namespace ob::misc
{

struct FloatMatrix
{
    float m00 = 1.0f, m01 = 0.0f, m02 = 0.0f;
    float m10 = 0.0f, m11 = 1.0f, m12 = 0.0f;
    float m20 = 0.0f, m21 = 0.0f, m22 = 1.0f;

    // this <- this x m
    FloatMatrix& operator*=(const FloatMatrix& m);
    // dst <- this x m; dst may be this or m.
    FloatMatrix& Product(FloatMatrix& dst, const FloatMatrix& m) const;
    // Clockwise on a y-down screen for a positive angle (radians).
    void SetRotation(float angle);
    void SetIdentity();
    // The identity that moves a point by (x, y).
    void SetTranslation(float x, float y);
    // Every entry the identity's, bit for bit.
    bool IsIdentity() const
    {
        static constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return std::memcmp(Data(), kIdentity, sizeof(kIdentity)) == 0;
    }
    // True when identity x this and this x identity give this bit for bit: every entry finite and
    // none a negative zero (a product adds zero terms, which turn -0 into +0 and inf into NaN).
    bool KeptByIdentity() const;
    // dst <- inverse of src (adjugate over determinant; callers never invert a singular matrix).
    static void Inverse(FloatMatrix& dst, const FloatMatrix& src);

    FloatVector Transform(const FloatVector& p) const
    {
        return {p.x * m00 + p.y * m10 + m20, p.x * m01 + p.y * m11 + m21};
    }

    float* Data() { return &m00; }
    const float* Data() const { return &m00; }
};

static_assert(sizeof(FloatMatrix) == 36);

} // namespace ob::misc
