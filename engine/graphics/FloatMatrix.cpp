/*
 * Implements 3x3 matrix arithmetic for row vectors and the projection of a point onto a line. Both
 * products go through Multiply. The setters reset the whole matrix to the identity before writing
 * their own entries, so nothing of the earlier transform survives. The arithmetic reads the nine
 * entries as one array in row order, starting at Data().
 */
#include "engine/graphics/FloatMatrix.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace ob::misc
{

namespace
{

void Multiply(float* r, const float* a, const float* b)
{
    // Filled completely before r is written, because operator*= passes the same matrix as r and a.
    float out[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    for (int k = 0; k < 9; ++k)
        r[k] = out[k];
}

} // namespace

FloatVector ProjectPointOnLine(const FloatVector& a, const FloatVector& b, const FloatVector& p)
{
    // Near-vertical and near-horizontal lines are handled first, since the general formula divides
    // by the x difference and by the slope k.
    if (std::fabs(b.x - a.x) < 0.001f)
        return {a.x, p.y};
    if (std::fabs(b.y - a.y) < 0.001f)
        return {p.x, a.y};
    // For a line from (0, 0) to (2, 2) and p (2, 0), k is 1, c is 0 and x is 2 / 2, giving (1, 1).
    const float k = (b.y - a.y) / (b.x - a.x);
    const float c = a.y - a.x * k;
    const float x = (p.x / k + p.y - c) / (1.0f / k + k);
    return {x, c + x * k};
}

FloatMatrix& FloatMatrix::operator*=(const FloatMatrix& m)
{
    Multiply(Data(), Data(), m.Data());
    return *this;
}

FloatMatrix& FloatMatrix::Product(FloatMatrix& dst, const FloatMatrix& m) const
{
    Multiply(dst.Data(), Data(), m.Data());
    return dst;
}

bool FloatMatrix::KeptByIdentity() const
{
    uint32_t bits[9];
    std::memcpy(bits, Data(), sizeof(bits));
    bool kept = true;
    // 0x80000000 is negative zero; an exponent field of all ones marks infinity or NaN.
    for (uint32_t b : bits)
        kept &= b != 0x80000000u && (b & 0x7F800000u) != 0x7F800000u;
    return kept;
}

void FloatMatrix::SetRotation(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = FloatMatrix{};
    m00 = c;
    m01 = s;
    m10 = -s;
    m11 = c;
}

void FloatMatrix::SetIdentity()
{
    *this = FloatMatrix{};
}

void FloatMatrix::SetTranslation(float x, float y)
{
    *this = FloatMatrix{};
    m20 = x;
    m21 = y;
}

void FloatMatrix::Inverse(FloatMatrix& dst, const FloatMatrix& src)
{
    const float* m = src.Data();
    float adj[9];
    // The adjugate is finished before dst is touched, so dst may be src. A translation by (5, 7)
    // has determinant 1 and yields -5 and -7 in adj[6] and adj[7].
    adj[0] = m[4] * m[8] - m[5] * m[7];
    adj[1] = m[2] * m[7] - m[1] * m[8];
    adj[2] = m[1] * m[5] - m[2] * m[4];
    adj[3] = m[5] * m[6] - m[3] * m[8];
    adj[4] = m[0] * m[8] - m[2] * m[6];
    adj[5] = m[2] * m[3] - m[0] * m[5];
    adj[6] = m[3] * m[7] - m[4] * m[6];
    adj[7] = m[1] * m[6] - m[0] * m[7];
    adj[8] = m[0] * m[4] - m[1] * m[3];
    const float det = m[0] * adj[0] + m[1] * adj[3] + m[2] * adj[6];
    float* d = dst.Data();
    for (int k = 0; k < 9; ++k)
        d[k] = adj[k] / det;
}

} // namespace ob::misc
