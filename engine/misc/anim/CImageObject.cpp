/*
 * Keeps the placement of a picture as position, corners, rotation and flips, and draws the picture
 * onto the quad these give. The setters compare a new value with the stored one and raise
 * m_GeometryChanged when it differs enough; Draw goes through WorldQuad, which rebuilds the cached
 * quad if that mark is set and then clears it. An animated picture picks its frame from
 * m_FrameTime, which UpdateFrame adds to and Resume sets back to 0. Code that changes the
 * placement fields directly must also raise the mark, or the old quad is drawn.
 */
#include "engine/misc/anim/CImageObject.h"

#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"

#include <cmath>
#include <utility>

namespace ob::misc::anim
{

namespace
{

// Gives null when there is no graphics factory, so callers must cope with an object that has no
// image.
CImageObject::ImagePtr FindImage(const ob::ShortString& id)
{
    ob::res::CGraphicsFactory* factory = ob::res::CGraphicsFactory::Instance();
    return factory != nullptr ? factory->GetImage(id) : nullptr;
}

bool Near(float a, float b, float tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

CImageObject::CImageObject()
{
    m_Image = FindImage(ob::ShortString());
    ResetSize();
}

uint32_t CImageObject::CollectDependencies(std::vector<ob::ShortString>& names, const ob::ShortString& name)
{
    const ob::ShortString resource = GetResourceName();
    if (!resource.Empty())
        names.push_back(resource);
    return CClipObject::CollectDependencies(names, name);
}

ob::ShortString CImageObject::GetResourceName() const
{
    if (m_Image && m_Image->m_Desc != nullptr)
        return m_Image->m_Desc->m_Id;
    return {};
}

void CImageObject::UpdateFrame()
{
    m_FrameTime += static_cast<int32_t>(TimeSystem().FrameDelta());
}

void CImageObject::SetCorners(const Corners& corners)
{
    // The comparison is with the stored corners, not with the last ones passed in, so slow drift
    // is not lost: with 10.0 stored, 10.06 is ignored, but a following 10.12 is taken.
    bool same = true;
    for (size_t i = 0; i < 4 && same; ++i)
        same = Near(corners[i].x, m_Corners[i].x, 0.1f) && Near(corners[i].y, m_Corners[i].y, 0.1f);
    if (same)
        return;
    m_Corners = corners;
    m_GeometryChanged = 1;
}

void CImageObject::ResetSize()
{
    if (!m_Image)
        return;
    const float w = static_cast<float>(m_Image->GetWidth());
    const float h = static_cast<float>(m_Image->GetHeight());
    // Corner order is top-left, top-right, bottom-right, bottom-left around the origin; a 200 by
    // 100 image runs from (-100, -50) to (100, 50). The flips in WorldQuad rely on this order.
    SetCorners({FloatVector{-w / 2, -h / 2}, FloatVector{w / 2, -h / 2}, FloatVector{w / 2, h / 2},
                FloatVector{-w / 2, h / 2}});
}

void CImageObject::SetRotation(float angle)
{
    if (Near(angle, m_Rotation, 0.001f))
        return;
    m_Rotation = angle;
    m_GeometryChanged = 1;
}

void CImageObject::SetFlipFlags(int32_t flags)
{
    const uint8_t f = static_cast<uint8_t>(flags);
    if (f == m_FlipFlags)
        return;
    m_FlipFlags = f;
    m_GeometryChanged = 1;
}

void CImageObject::SetPositionRaw(const FloatVector& position)
{
    if (Near(position.x, m_Position.x, 0.1f) && Near(position.y, m_Position.y, 0.1f))
        return;
    m_Position = position;
    m_GeometryChanged = 1;
}

OrientedRect CImageObject::GetTransform() const
{
    OrientedRect rect;
    rect.m_Position = m_Position;
    rect.m_Corners = m_Corners;
    rect.m_Rotation = m_Rotation;
    return rect;
}

void CImageObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    ClipNode node;
    if (record.Read(node))
        m_Image = FindImage(node.m_ResourceId);
    else
        m_Image = nullptr;
    CClipObject::Load(record, paths);
}

void CImageObject::Resume()
{
    CClipObject::Resume();
    m_FrameTime = 0;
}

bool CImageObject::PrepareResources()
{
    if (m_Image && m_Image->m_Surface != nullptr)
        m_Image->m_Surface->GetTexture();
    return true;
}

int32_t CImageObject::CurrentFrame() const
{
    if (!m_Image || !m_Image->IsAnimated())
        return 0;
    return m_Image->GetFrameIndex(static_cast<uint32_t>(m_FrameTime));
}

const Corners& CImageObject::WorldQuad()
{
    if (m_GeometryChanged != 0)
    {
        m_WorldQuad = GetTransform().GetCorners();
        // Swapping corners leaves the outline in place and mirrors the picture in it, because the
        // texture is laid on by corner index. Bit 2 exchanges top and bottom, bit 1 left and
        // right; both together give the order 2, 3, 0, 1, a half turn.
        if (m_FlipFlags & 2)
        {
            std::swap(m_WorldQuad[0], m_WorldQuad[3]);
            std::swap(m_WorldQuad[1], m_WorldQuad[2]);
        }
        if (m_FlipFlags & 1)
        {
            std::swap(m_WorldQuad[0], m_WorldQuad[1]);
            std::swap(m_WorldQuad[2], m_WorldQuad[3]);
        }
        m_GeometryChanged = 0;
    }
    return m_WorldQuad;
}

void CImageObject::Draw(ob::graphics::CRenderer& renderer)
{
    if (!IsVisible() || !m_Image)
        return;
    const Corners& quad = WorldQuad();
    if (m_Additive != 0)
    {
        // The pushed state keeps the blend mode from reaching later draws, so the PopState below
        // must run under the same condition.
        renderer.PushState();
        renderer.StateStack().SetBlendMode(3);
    }
    if (m_Image->IsAnimated())
        renderer.DrawImageFrameQuad(m_Image.get(), quad.data(), CurrentFrame(), m_Color);
    else if (m_Image->m_Desc != nullptr)
        renderer.DrawTexturedQuad(m_Image.get(), quad.data(), m_Image->m_Desc->m_TexRect, m_Color);
    if (m_Additive != 0)
        renderer.PopState();
}

} // namespace ob::misc::anim
