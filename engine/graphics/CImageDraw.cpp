/*
 * Draws a handle's resource by choosing among four renderer calls: sub-rectangle or current frame,
 * each plain or tiled. Position and transform come from the arguments, not from m_DestRect or
 * m_Transform.
 */
#include "engine/graphics/CImage.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CTexture.h"

#include <cmath>

namespace ob::graphics
{

void CImage::Draw(CRenderer& renderer, const FloatRect& rect, const misc::FloatMatrix& transform) const
{
    if (!m_Resource)
        return;
    FloatRect r = rect;
    // Scale changes the size but not the origin: 100 x 50 at (10, 20) with scale 0.5 becomes 50 x
    // 25 at (10, 20).
    r.width *= m_Scale;
    r.height *= m_Scale;
    if (r.width == 0.0f || r.height == 0.0f)
        return;
    // Both early returns come before this push, so it always meets its pop below.
    renderer.PushTransform();
    renderer.StateStack().MultiplyTransform(transform);
    if (m_Flags & kFlagSnap)
        r = {std::trunc(r.x), std::trunc(r.y), std::trunc(r.width), std::trunc(r.height)};
    CTexture* texture = m_Resource.get();
    if (m_SourceRect)
    {
        if (m_Flags & kFlagTiled)
            renderer.DrawImageRectTiled(texture, r, *m_SourceRect, m_Color);
        else
            renderer.DrawImageRect(texture, r, *m_SourceRect, m_Color);
    }
    else
    {
        const int32_t frame = CurrentFrame();
        if (m_Flags & kFlagTiled)
            renderer.DrawImageFrameTiled(texture, r, frame, m_Color);
        else
            renderer.DrawImageFrame(texture, r, frame, m_Color);
    }
    renderer.PopTransform();
}

} // namespace ob::graphics
