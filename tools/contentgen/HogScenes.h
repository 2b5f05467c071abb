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

// The drawing steps the sample's picture makers share.
struct Colour
{
    uint8_t r, g, b;
};
// A transparent picture.
Picture Blank(const std::string& file, int w, int h);
// One pixel, keeping the higher of its alpha and a; a point off the picture draws nothing.
void Put(Picture& p, int x, int y, Colour c, uint8_t a = 255);
// A package list's line for one file, its id the file's name without folder and extension.
std::string Asset(const std::string& type, const std::string& file);

struct ClipFile
{
    std::string file; // relative to the package's root, "clips/<id>.xml"
    std::string xml;
};

// Every picture of both scenes, of the round's effects and of the magnifying-glass hint.
std::vector<Picture> DrawHogScenePictures();
// The round's clips: the found, select and magnet effects, the score pop-ups, the HUD's fire as an
// entry is replaced, the combo's progress bar and multiplier, the boosters' and the punishment's, the
// magnifying glass with its shine; and the finish window's.
std::vector<ClipFile> HogRoundClips();
// The rounds' particle descriptions ("particles/<id>.xml"): the sphere's trails, the finish window's
// score trail.
std::vector<ClipFile> HogHintParticles();
// The package list's asset lines for those pictures and clips (one asset per file, named by it).
std::string HogSceneAssets();
// One numbered text in English and German.
struct Text
{
    int id;
    const char* en;
    const char* de;
};

// The scenes' and the round's texts (titles, object names, categories, the hint, the boosters, the
// quests), and their strings file in one language.
const std::vector<Text>& HogSceneTexts();
std::string HogSceneStrings(bool german);

} // namespace contentgen
