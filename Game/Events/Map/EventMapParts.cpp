/*
 * Changes flags and clip playback on scene objects for the event places, and creates their pointer
 * arrow. The flag and clip helpers that change an object accept null and do nothing, so callers
 * can pass optional children straight from a lookup.
 */
#include "Game/Events/Map/EventMapParts.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Windows/Rewards/CAttentionEffect.h"

#include <algorithm>

namespace game::event_map
{

qe::CSceneObject* Child(const qe::CGroupObject& group, const char* name)
{
    return group.FindChild(ob::ShortString(name));
}

// The type is checked before the cast, so a child of the right name but another type also gives
// null.
qe::CClipObject* ChildClip(const qe::CGroupObject& group, const char* name)
{
    qe::CSceneObject* child = Child(group, name);
    return child != nullptr && child->GetType() == qe::kTypeClip ? static_cast<qe::CClipObject*>(child)
                                                                 : nullptr;
}

void SetHidden(qe::CSceneObject* object, bool hidden)
{
    if (object == nullptr)
        return;
    // Only the hidden bit changes. The cast is there because ~ works on a promoted int, and it
    // brings the mask back to 16 bits.
    if (hidden)
        object->m_Flags |= qe::kFlagHidden;
    else
        object->m_Flags &= static_cast<uint16_t>(~qe::kFlagHidden);
}

void SetEnabled(qe::CSceneObject* object, bool enabled)
{
    if (object == nullptr)
        return;
    if (enabled)
        object->m_Flags &= static_cast<uint16_t>(~qe::kFlagNoInput);
    else
        object->m_Flags |= qe::kFlagNoInput;
}

void StopClips(qe::CSceneObject* object)
{
    if (object == nullptr)
        return;
    // Groups are searched recursively, so clips in nested groups stop as well; objects of other
    // types are left alone.
    if (object->GetType() == qe::kTypeClip)
        static_cast<qe::CClipObject*>(object)->Stop();
    else if (object->GetType() == qe::kTypeGroup)
        for (qe::CSceneObject* child : static_cast<qe::CGroupObject*>(object)->Children())
            StopClips(child);
}

void ShowAndRestart(qe::CSceneObject* object)
{
    if (object == nullptr)
        return;
    SetHidden(object, false);
    // For a group the clips inside are stopped but not played again; only an object that is itself
    // a clip restarts.
    if (object->GetType() == qe::kTypeGroup)
        for (qe::CSceneObject* child : static_cast<qe::CGroupObject*>(object)->Children())
            StopClips(child);
    if (object->GetType() == qe::kTypeClip)
    {
        auto* clip = static_cast<qe::CClipObject*>(object);
        clip->Stop();
        clip->Play();
    }
}

void HideAndStop(qe::CSceneObject* object)
{
    SetHidden(object, true);
    StopClips(object);
}

int32_t ClipLength(const qe::CClipObject* clip)
{
    return qe::ClipObjectLength(clip);
}

void ShowArrow(qe::CGroupObject& group, qe::CClipObject*& arrow, CAttentionEffect& effect)
{
    qe::CScene* scene = group.GetScene();
    // The caller's pointer is taken by reference and keeps the clone, so later calls skip this
    // block and only start the effect again.
    if (arrow == nullptr && scene != nullptr)
        if (qe::CClipObject* prototype = ChildClip(group, "arrow"))
        {
            arrow = static_cast<qe::CClipObject*>(prototype->Clone());
            // Assigned rather than added, so no flag of the prototype carries over: the arrow
            // starts hidden and takes no input.
            arrow->m_Flags = qe::kFlagNoInput | qe::kFlagHidden;
            const ob::misc::FloatVector at = prototype->GetPosition();
            arrow->SetPosition(at.x, at.y);
            // The scene owns the clone from here on.
            scene->InsertObject(arrow, scene->FindObject(ob::ShortString("arrow_layer")), false);
        }
    if (arrow != nullptr)
        effect.Start(arrow);
}

} // namespace game::event_map
