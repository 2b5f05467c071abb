#pragma once
// Hidden objects of a round's scene: a scene object takes part only when its name starts with a
// difficulty prefix "0_" to "3_"; a name ending in "_event" is used only in timed rounds. A hidden
// object is a plain scene object or a group whose children "object", "silhouette", "area" and
// "hint_area" are its picture, its outline, its tap area and what hints point at.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <string_view>

namespace ob::graphics
{
class CTexture;
}
namespace qe
{
class CSceneObject;
}

namespace game
{

// Object difficulty names, in index order.
inline constexpr const char* kObjectDifficultyNames[4] = {"obj_easy", "obj_normal", "obj_hard",
                                                          "obj_nightmare"};
inline constexpr const char* kEventObjectSuffix = "_event";
// Object difficulty of a name without a prefix.
constexpr int32_t kNoObjectDifficulty = 4;

// The object itself when it is no group; a group's "object", else its "silhouette", else null.
qe::CSceneObject* GetHogObjectPart(qe::CSceneObject* object);
// A group's "hint_area"; null otherwise.
qe::CSceneObject* GetHogHintArea(qe::CSceneObject* object);
// The image of the object's shape: an image object's own; for a group its "object" then "silhouette"
// child (the other way round without preferObject), logged at level 1 when neither is there ("Can't
// find shape") or the one found is no image ("Shape is not image"). The image object owns it.
ob::graphics::CTexture* GetHogObjectImage(qe::CSceneObject* object, bool preferObject);
// The point against the object's "area" child, or the object itself when it has none.
bool HogObjectHitTest(qe::CSceneObject* object, const ob::misc::IntVector& point);

int32_t ObjectDifficultyFromPrefix(std::string_view name);
bool HasDifficultyPrefix(std::string_view name);
bool IsEventObjectName(std::string_view name);
bool IsObjectDifficultyName(std::string_view text);
// Levels 0-1 give 0, 2-4 give 1, 5-7 give 2, 8 and above 3.
int32_t HomeDifficultyOfLevel(int32_t level);

} // namespace game
