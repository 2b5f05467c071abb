#pragma once
// The parts a timed place of the map (the chest, the decor quest's place) adds to the map scene from
// its own children: the period's progress bar at "progress", the search mode's icons at "icon", the
// attention arrow from "arrow", and the camera's scroll to its "area". Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>

namespace qe
{
class CClipObject;
class CGroupObject;
class CScene;
class CSceneObject;
} // namespace qe

namespace game
{

class CProgressBar;

// The position of the place's child "area" (where it is tapped and drops fall from), else its own.
ob::misc::FloatVector PlaceAreaPosition(const qe::CGroupObject& place);
// The map's camera scrolls to the place's area over `ms`.
void ScrollToPlaceArea(const qe::CGroupObject& place, int ms);

// A copy of the scene's "progress_bar" at the place's child "progress", inserted before
// "house_progressbar_layer", at 0 and hidden; null without the child or the bar. The scene owns it.
qe::CSceneObject* AddPlaceProgressBar(qe::CScene& scene, const qe::CGroupObject& place);
// The bar's total is the period and its value the share of it gone by now (wall clock, seconds);
// nothing without a bar, an end or a period.
void ShowPeriodProgress(CProgressBar* bar, int64_t endSeconds, int32_t periodSeconds);

// A copy of the scene's "hog_icons" at the place's child "icon" (where it stands without one),
// inserted just before the place; null when the scene has none. The scene owns it.
qe::CSceneObject* AddPlaceHogIcons(qe::CScene& scene, qe::CGroupObject& place);
// Shows the icons with their child named for the search mode, the others hidden (all of them for an
// empty mode).
void ShowHogModeIcon(qe::CSceneObject* icons, const ob::ShortString& modeName);

// A copy of the place's clip child "arrow" (no input, hidden) in the scene's "arrow_layer"; null when
// the place has no such clip. The scene owns it.
qe::CClipObject* AddPlaceArrow(qe::CScene& scene, const qe::CGroupObject& place);

} // namespace game
