#pragma once
// The sample hidden-object scenes' pictures: each scene's backdrop and, for every findable object,
// its picture and its silhouette, drawn from a few filled shapes. The scenes themselves (object
// names, places and sizes) are the levels under content/levels; the sizes drawn here are theirs.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen
{

struct Picture
{
    std::string file; // relative to the package's root, "images/..."
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

// Every picture of both scenes.
std::vector<Picture> DrawHogScenePictures();
// The package list's asset lines for those pictures (one "Image" asset per file).
std::string HogSceneAssets();
// The scenes' texts (titles, object names, categories, quests) as a strings file.
std::string HogSceneStrings();

} // namespace contentgen
