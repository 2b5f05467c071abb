#pragma once
// The pictures the sample's descriptions and property files name and nothing else draws: the
// resources' pictures and small pictures, the artefacts', the decorations' icons, quest icons and
// preview clips, the quests' icons (main_package), and the event's artefacts, entity levels and energy packs (the
// event's own package). Each is a plain round badge in its own colour; the content build's check
// (tools/contentcheck) fails when one of them is missing.

#include "HogScenes.h"

#include <string>
#include <vector>

namespace contentgen
{

std::vector<Picture> DrawNamedPictures();
std::vector<ClipFile> NamedPictureClips();
// main_package's asset lines for those pictures and clips.
std::string NamedPictureAssets();

std::vector<Picture> DrawEventNamedPictures();
// The event package's list with the asset lines of the event's pictures added.
std::string WithEventNamedPictures(const std::string& list);

} // namespace contentgen
