#pragma once
// Small helpers the event map objects share: showing, hiding, enabling and restarting their named children,
// the pointer arrow cloned onto the scene's arrow layer.

#include "qe/CScene.h"
#include "qe/SceneObjects.h"

#include <cstdint>
#include <memory>

namespace game
{

class CAttentionEffect;

namespace event_map
{

// Null when the group has no child of that name.
qe::CSceneObject* Child(const qe::CGroupObject& group, const char* name);
qe::CClipObject* ChildClip(const qe::CGroupObject& group, const char* name);

void SetHidden(qe::CSceneObject* object, bool hidden);
// Clears or sets the object's no-input flag; nothing for null.
void SetEnabled(qe::CSceneObject* object, bool enabled);
// Stops the clip itself, or the clips among a group's children.
void StopClips(qe::CSceneObject* object);
// Clears the hidden flag, stops the clips of its children and plays it from its beginning.
void ShowAndRestart(qe::CSceneObject* object);
// Hides it and stops its clips.
void HideAndStop(qe::CSceneObject* object);
// The clip's length in milliseconds; 0 for none.
int32_t ClipLength(const qe::CClipObject* clip);

// Clones the group's "arrow" clip once onto the scene's "arrow_layer" (kept in `arrow`), then starts
// the attention effect on it. Without an "arrow" child nothing happens.
void ShowArrow(qe::CGroupObject& group, qe::CClipObject*& arrow, CAttentionEffect& effect);

} // namespace event_map
} // namespace game
