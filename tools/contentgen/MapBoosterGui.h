#pragma once
// The map boosters' templates: the button each sample booster (properties/map_boosters.xml) names for
// the services column, and the info window every booster's button opens. Each is a GUI asset of its
// own in "demo_ui", named as its template, which the game loads by that name.

#include <string>
#include <vector>

namespace contentgen
{

struct GuiFile
{
    std::string id;   // the asset's and the template's name; the file is "gui/<id>.xml"
    std::string body; // the template's elements, for the generator's GUI writer
};

std::vector<GuiFile> MapBoosterGuiFiles();
// The package list's asset lines for them.
std::string MapBoosterGuiAssets();

} // namespace contentgen
