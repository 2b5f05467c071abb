#pragma once
// The corner test by which composite widgets (scroll bar, list, combo box, table) find the part
// under a pointer: the point lies inside a child when it is strictly on the inner side of each of
// the four edges of the child's corner quad, so rotated and scaled parts hit-test exactly. Points
// on an edge are outside; a part of size 0 contains nothing.

#include "engine/graphics/Vectors.h"

#include <array>

namespace ob::gui
{

class CBaseWidget;

// Whether p lies inside the quad c0..c3 (in the same coordinates). Each edge's cross product,
// multiplied by that of the edge c2 -> c3, must be at least 0.001, which makes the winding of the
// corners irrelevant.
bool IsInsideCorners(const std::array<misc::FloatVector, 4>& corners, const misc::FloatVector& p);

// The same for a child's GetCorners, with p in the coordinates of the child's parent; the integer
// pointer position is taken as floats.
bool IsPointInChild(const CBaseWidget& child, const misc::IntVector& point);

} // namespace ob::gui
