#pragma once
// ob::misc::anim::CPathObject: the path object of a clip, whose Bezier curve other objects follow.
// Declared here with the curve queries the clip object base makes of a bound path (snapping,
// keypoints holding a curve parameter, the shorter way round a closed path); the curve itself
// is defined by the path object's own implementation.

#include "engine/misc/anim/CClipObject.h"

namespace ob::misc::anim {

class CPathObject : public CClipObject
{
public:
    // Whether the curve is closed.
    virtual bool IsClosed() const = 0;
    // The world point at curve parameter t (clamped to 0..1); (-1, -1) when no segment reaches it.
    virtual FloatVector GetPointAt(float t) = 0;
    // The curve parameter of the point of the curve nearest p; offset gets that point minus p.
    virtual float FindNearestParam(const FloatVector& p, FloatVector& offset) = 0;
};

} // namespace ob::misc::anim
