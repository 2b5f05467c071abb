/*
 * Fills in a 2D scale matrix and extracts the last component of a path; the two functions share no
 * state.
 */
#include "engine/misc/ValueHelpers.h"

namespace ob::misc
{

FloatMatrix& MakeScaleMatrix(FloatMatrix& matrix, float sx, float sy)
{
    matrix.m00 = sx;
    matrix.m01 = 0.0f;
    matrix.m02 = 0.0f;
    matrix.m10 = 0.0f;
    matrix.m11 = sy;
    matrix.m12 = 0.0f;
    matrix.m20 = 0.0f;
    matrix.m21 = 0.0f;
    matrix.m22 = 1.0f;
    return matrix;
}

fs::CPath GetFileName(WStringView path)
{
    size_t start = path.size();
    // Stops just after the last separator: "a/b.png" leaves start at 2, and an empty path never
    // enters the loop.
    while (start > 0 && !fs::IsSeparator(path[start - 1]))
        --start;
    return fs::CPath(WString(path.substr(start)), 0);
}

} // namespace ob::misc
