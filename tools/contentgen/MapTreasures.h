#pragma once
// The chest's pictures and clips on the sample map: the chest itself (closed, open), its bubble and
// the sparkling book that marks the chest's round while it is searched. They go into the main
// package beside the rounds' pictures.

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

std::vector<Picture> DrawTreasurePictures();
std::vector<ClipFile> TreasureClips();
// The package list's asset lines for those pictures and clips.
std::string TreasureAssets();

} // namespace contentgen
