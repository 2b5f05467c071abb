#pragma once
// The friends' hint in a round: the fenrik's picture (its button in the round and its icon in the
// friends hint window), the three particle effects of its trail, and the mark it leaves on each
// object it flies to. They go into the main package beside the rounds' pictures.

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

struct ParticleFile
{
    std::string file; // relative to the package's root, "particles/<id>.xml"
    std::string xml;
};

std::vector<Picture> DrawFriendsHintPictures();
std::vector<ClipFile> FriendsHintClips();
std::vector<ParticleFile> FriendsHintParticles();
// The package list's asset lines for all of them.
std::string FriendsHintAssets();
// The friends' hint's texts: its quest, the quest's row and the fenrik's name in it.
const std::vector<Text>& FriendsHintTexts();

} // namespace contentgen
