#pragma once
// The pictures the quest windows show: a portrait per quest giver, the pictures of the resources and
// artefacts that conditions and rewards name (the descriptions' "image_id"), and the clear face of
// the reward slots' info button, which lies over the reward's own picture.

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

// The portrait of a giver id is "portrait_" + the id.
std::string GiverPortrait(const std::string& giver);
std::vector<Picture> DrawQuestPictures();
// The package list's asset lines for those pictures.
std::string QuestPictureAssets();

} // namespace contentgen
