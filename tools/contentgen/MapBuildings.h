#pragma once
// The map's goal house and occupier: the old watchtower in each of its states and levels, and the
// crow that settles on it. Their places are the map scene's (content/levels/main_level/map.xml).

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

// The pictures, each "world/<name>.png" of the package "world_map".
std::vector<Picture> DrawMapBuildingPictures();
// The package list's asset lines for them ("map_<name>").
std::string MapBuildingAssets();
// The texts of the tower, its levels and the crow.
const std::vector<Text>& MapBuildingTexts();

} // namespace contentgen
