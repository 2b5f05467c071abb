/*
 * Builds the extra scene objects of a timed place and keeps their display current. The place's own
 * named children serve as markers for position, or as the original to copy, while the shared parts
 * are cloned from the scene. The Add functions return the inserted object, and the Show functions
 * take such an object later and accept null, so a place that lacks a part needs no special
 * handling.
 */
#include "Game/Map/MapPlaceParts.h"

#include "Game/Map/Building.h"
#include "Game/Map/CProgressBar.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "qe/CScene.h"
#include "qe/SceneObjects.h"

#include <algorithm>

namespace game
{

ob::misc::FloatVector PlaceAreaPosition(const qe::CGroupObject& place)
{
    const qe::CSceneObject* area = place.FindChild(ob::ShortString("area"));
    return area != nullptr ? area->GetPosition() : place.GetPosition();
}

void ScrollToPlaceArea(const qe::CGroupObject& place, int ms)
{
    const ob::misc::FloatVector at = PlaceAreaPosition(place);
    // The casts cut the fraction towards zero, so the scroll ends on whole coordinates: 120.9
    // becomes 120 and -3.7 becomes -3. The empty callback means that nothing follows the scroll.
    Service<IMapScreen>()->ScrollTo(static_cast<float>(static_cast<int>(at.x)),
                                    static_cast<float>(static_cast<int>(at.y)), ms, [] {});
}

qe::CSceneObject* AddPlaceProgressBar(qe::CScene& scene, const qe::CGroupObject& place)
{
    const qe::CSceneObject* progress = place.FindChild(ob::ShortString("progress"));
    // Checked before the clone is made, because a copy that never enters the scene would have no
    // owner.
    if (progress == nullptr)
        return nullptr;
    qe::CSceneObject* bar = scene.CloneObject(ob::ShortString("progress_bar"));
    if (bar == nullptr)
        return nullptr;
    const ob::misc::FloatVector at = progress->GetPosition();
    bar->SetPosition(at.x, at.y);
    scene.InsertObject(bar, scene.FindObject(ob::ShortString("house_progressbar_layer")), false);
    if (auto* shown = dynamic_cast<CProgressBar*>(bar))
        shown->SetValue(0.0f);
    HideSceneObject(bar);
    return bar;
}

void ShowPeriodProgress(CProgressBar* bar, int64_t endSeconds, int32_t periodSeconds)
{
    // A period of 0 would divide by zero below, and a negative one would give the clamp an upper
    // bound under its lower one.
    if (bar == nullptr || endSeconds <= 0 || periodSeconds <= 0)
        return;
    // With a period of 3600 s and an end 900 s ahead, 3600 - 900 = 2700 s are gone and the bar
    // shows 0.75. An end in the past is held at the full period (1.0), one further off than the
    // period at 0.
    const int64_t gone =
        std::clamp<int64_t>(periodSeconds - (endSeconds - WallClockSeconds()), 0, periodSeconds);
    bar->SetTotalTime(static_cast<float>(periodSeconds));
    bar->SetValue(static_cast<float>(gone) / static_cast<float>(periodSeconds));
}

qe::CSceneObject* AddPlaceHogIcons(qe::CScene& scene, qe::CGroupObject& place)
{
    qe::CSceneObject* icons = scene.CloneObject(ob::ShortString("hog_icons"));
    if (icons == nullptr)
        return nullptr;
    if (const qe::CSceneObject* icon = place.FindChild(ob::ShortString("icon")))
    {
        const ob::misc::FloatVector at = icon->GetPosition();
        icons->SetPosition(at.x, at.y);
    }
    scene.InsertObject(icons, &place, false);
    return icons;
}

void ShowHogModeIcon(qe::CSceneObject* icons, const ob::ShortString& modeName)
{
    if (icons == nullptr)
        return;
    ShowSceneObject(icons);
    auto* group = dynamic_cast<qe::CGroupObject*>(icons);
    if (group == nullptr)
        return;
    // The test for an empty mode is needed besides the comparison, since a child without a name
    // would otherwise match it.
    for (qe::CSceneObject* child : group->Children())
        if (!modeName.Empty() && child->GetName() == modeName)
            ShowSceneObject(child);
        else
            HideSceneObject(child);
}

qe::CClipObject* AddPlaceArrow(qe::CScene& scene, const qe::CGroupObject& place)
{
    qe::CSceneObject* arrow = place.FindChild(ob::ShortString("arrow"));
    if (arrow == nullptr || arrow->GetType() != qe::kTypeClip)
        return nullptr;
    // The type check above is what makes this static cast valid: a clone of a clip is a clip.
    auto* copy = static_cast<qe::CClipObject*>(arrow->Clone());
    // Assigned, not added: whatever other flags the original carried are dropped from the copy.
    copy->m_Flags = qe::kFlagNoInput | qe::kFlagHidden;
    const ob::misc::FloatVector at = arrow->GetPosition();
    copy->SetPosition(at.x, at.y);
    scene.InsertObject(copy, scene.FindObject(ob::ShortString("arrow_layer")), false);
    return copy;
}

} // namespace game
