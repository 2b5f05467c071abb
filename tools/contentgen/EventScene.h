#pragma once
// The sample event's scene, drawn: the harvest field, the energy house in its three looks with its
// bubble and time bar, the hidden-object places with their mode icons, the two entities, and the
// clips the scene's objects play. The scene itself (content/levels/event_harvest) names them.

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

// The scene's pictures ("images/event_*.png" of "main_package").
std::vector<Picture> DrawEventScenePictures();
// The scene's clips ("clips/event_*.xml" of "main_package").
std::vector<ClipFile> EventSceneClips();
// The package list's asset lines for both.
std::string EventSceneAssets();
// The event's banner "100_<event id>" of its own package, at the size the banner windows show it.
Picture DrawEventBanner();

} // namespace contentgen
