#include "qe/ParsePoint.h"

#include "engine/graphics/CFontAssetDescV3.h"
#include "qe/SceneObjects.h"

#include <cstdio>

namespace qe
{

ob::misc::FloatVector ParsePoint(const char* text)
{
    ob::misc::FloatVector point;
    if (text == nullptr)
        return point;
    float x = 0.0f;
    float y = 0.0f;
    // sscanf stops at the first value it cannot read; the values not read stay 0.
    std::sscanf(text, "%f %f", &x, &y);
    point.x = x;
    point.y = y;
    return point;
}

void RegisterEngineHooks(ClipLengthHook clipLength)
{
    ob::res::CFontAssetDescV3::SetPointParser(&ParsePoint);
    SetClipLengthHook(clipLength);
}

} // namespace qe
