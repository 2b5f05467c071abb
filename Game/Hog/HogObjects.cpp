/*
 * Resolves the parts of a hidden object and reads the rules coded in names and levels. The part
 * lookups share one pattern: the object is tested for being a group, then a child is found by its
 * fixed name, so plain objects and groups can be passed alike. The name and level helpers are
 * independent of the scene and keep no state.
 */
#include "Game/Hog/HogObjects.h"

#include "Game/Data/HogDescription.h"

#include "engine/diag/CLog.h"
#include "qe/CSceneObject.h"
#include "qe/SceneObjects.h"

namespace game
{

namespace
{

const ob::ShortString kObjectChild("object");
const ob::ShortString kSilhouetteChild("silhouette");
const ob::ShortString kAreaChild("area");
const ob::ShortString kHintAreaChild("hint_area");

// The type tag is checked before the downcast, and null comes back as null, so callers need no
// null test of their own.
qe::CGroupObject* AsGroup(qe::CSceneObject* object)
{
    return object != nullptr && object->GetType() == qe::kTypeGroup ? static_cast<qe::CGroupObject*>(object)
                                                                    : nullptr;
}

} // namespace

qe::CSceneObject* GetHogObjectPart(qe::CSceneObject* object)
{
    qe::CGroupObject* group = AsGroup(object);
    // A null object also takes this path and is returned as null.
    if (group == nullptr)
        return object;
    if (qe::CSceneObject* part = group->FindChild(kObjectChild))
        return part;
    return group->FindChild(kSilhouetteChild);
}

qe::CSceneObject* GetHogHintArea(qe::CSceneObject* object)
{
    qe::CGroupObject* group = AsGroup(object);
    return group != nullptr ? group->FindChild(kHintAreaChild) : nullptr;
}

ob::graphics::CTexture* GetHogObjectImage(qe::CSceneObject* object, bool preferObject)
{
    if (object == nullptr)
        return nullptr;
    if (object->GetType() == qe::kTypeImage)
        return static_cast<qe::CImageObject*>(object)->GetImage();
    qe::CGroupObject* group = AsGroup(object);
    if (group == nullptr)
        return nullptr;
    const ob::ShortString& first = preferObject ? kObjectChild : kSilhouetteChild;
    const ob::ShortString& second = preferObject ? kSilhouetteChild : kObjectChild;
    // The second name is tried only when the first child is missing; a first child that is no
    // image ends in the error below, not in the fallback.
    qe::CSceneObject* shape = group->FindChild(first);
    if (shape == nullptr)
        shape = group->FindChild(second);
    if (shape == nullptr)
    {
        ob::diag::ShowMessage(1, "Can't find shape", "%s", group->GetName().c_str());
        return nullptr;
    }
    if (shape->GetType() != qe::kTypeImage)
    {
        ob::diag::ShowMessage(1, "Shape is not image", "%s", group->GetName().c_str());
        return nullptr; // only image objects have an image
    }
    return static_cast<qe::CImageObject*>(shape)->GetImage();
}

bool HogObjectHitTest(qe::CSceneObject* object, const ob::misc::IntVector& point)
{
    if (object == nullptr)
        return false;
    // An "area" child decides alone: a miss on it is final, even where the group itself would be
    // hit.
    if (qe::CGroupObject* group = AsGroup(object))
        if (qe::CSceneObject* area = group->FindChild(kAreaChild))
            return area->HitTest(point);
    return object->HitTest(point);
}

int32_t ObjectDifficultyFromPrefix(std::string_view name)
{
    // Exactly one digit counts: "2_lamp" gives 2, while "4_lamp" and "12_lamp" give
    // kNoObjectDifficulty, which is one past the last index of kObjectDifficultyNames. The length
    // test comes first because it guards both index reads.
    if (name.size() >= 2 && name[1] == '_' && name[0] >= '0' && name[0] <= '3')
        return name[0] - '0';
    return kNoObjectDifficulty;
}

bool HasDifficultyPrefix(std::string_view name)
{
    return ObjectDifficultyFromPrefix(name) != kNoObjectDifficulty;
}

bool IsEventObjectName(std::string_view name)
{
    const std::string_view suffix(kEventObjectSuffix);
    // The length test must come first: for a shorter name the unsigned subtraction would wrap and
    // substr would throw.
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

bool IsObjectDifficultyName(std::string_view text)
{
    return FindObjectDifficulty(text) >= 0;
}

int32_t HomeDifficultyOfLevel(int32_t level)
{
    // Negative levels also give 0.
    if (level < 2)
        return 0;
    if (level < 5)
        return 1;
    if (level < 8)
        return 2;
    return 3;
}

} // namespace game
