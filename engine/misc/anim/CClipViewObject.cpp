#include "engine/misc/anim/CClipViewObject.h"

#include <algorithm>
#include <cmath>

namespace ob::misc::anim
{

namespace
{

// The rectangle of size (w, h) centred on the origin, whatever the signs.
Corners CentredRect(float w, float h)
{
    const float x0 = std::min(-w / 2, w / 2), x1 = std::max(-w / 2, w / 2);
    const float y0 = std::min(-h / 2, h / 2), y1 = std::max(-h / 2, h / 2);
    return {FloatVector{x0, y0}, FloatVector{x1, y0}, FloatVector{x1, y1}, FloatVector{x0, y1}};
}

} // namespace

uint32_t CClipViewObject::CollectDependencies(std::vector<ob::ShortString>& names,
                                              const ob::ShortString& name)
{
    uint32_t result = 0;
    names.push_back(m_Clip.m_Id);
    if (m_Clip.CollectDependencies(names, m_Clip.m_Id) != 0)
        result = 0x80000000u;
    if (CClipObject::CollectDependencies(names, name) != 0)
        result = 0x80000000u;
    return result;
}

void CClipViewObject::Draw(ob::graphics::CRenderer& renderer)
{
    if (IsVisible())
        m_Clip.Draw(renderer);
}

void CClipViewObject::SetCorners(const Corners& corners)
{
    // Mirroring is the flips' work: the size is always positive.
    m_Clip.SetScale({std::fabs(corners[2].x - corners[0].x), std::fabs(corners[2].y - corners[0].y)});
}

Corners CClipViewObject::GetCorners() const
{
    return CentredRect(m_Clip.m_Size.x, m_Clip.m_Size.y);
}

void CClipViewObject::ResetSize()
{
    SetCorners(CentredRect(m_Clip.m_Rect.w, m_Clip.m_Rect.h));
}

void CClipViewObject::Load(const ClipRecordView& record, LoadPathHelper* paths)
{
    ClipNode node;
    m_ClipId = record.Read(node) ? node.m_ResourceId : ob::ShortString();
    // A clip that cannot be loaded leaves the nested clip empty; the keys still place it.
    m_Clip.Load(m_ClipId);
    // Loading leaves a clip running; nested inside a clip that is being loaded it waits, stopped
    // like the parent's own fresh objects, for the parent's Seek and ResumeAll. Running, the parent's
    // Seek would pass its keys at 0 once and the first update again, sounds included.
    m_Clip.StopAll();
    CClipObject::Load(record, paths);
}

void CClipViewObject::SetMuted(bool muted)
{
    CClipObject::SetMuted(muted);
    m_Clip.SetMuted(muted);
}

void CClipViewObject::StopSounds()
{
    CClipObject::StopSounds();
    for (CClipObject* object : m_Clip.Objects())
        object->StopSounds();
}

void CClipViewObject::Play(int32_t time, bool apply, const ClipTransform& transform)
{
    CClipObject::Play(time, apply, transform);
    m_Clip.Play(time);
}

void CClipViewObject::Seek(int32_t time, bool apply, const ClipTransform& transform)
{
    CClipObject::Seek(time, apply, transform);
    m_Clip.Seek(time);
}

void CClipViewObject::Resume()
{
    CClipObject::Resume();
    const auto& objects = m_Clip.Objects();
    for (size_t i = objects.size(); i-- > 0;)
        objects[i]->Resume();
}

void CClipViewObject::Pause()
{
    CClipObject::Pause();
    const auto& objects = m_Clip.Objects();
    for (size_t i = objects.size(); i-- > 0;)
        objects[i]->Pause();
}

void CClipViewObject::Stop()
{
    CClipObject::Stop();
    const auto& objects = m_Clip.Objects();
    for (size_t i = objects.size(); i-- > 0;)
        objects[i]->Stop();
}

} // namespace ob::misc::anim
