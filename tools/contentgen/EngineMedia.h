#pragma once
// The intro's lantern corner: pictures stored in each format the engine reads besides PNG (a PVR
// container plain and LZO-packed, a JPEG 2000 file and a bare codestream, a BMP, a JPEG, a GIF), a
// clip that plays another clip inside it, a short VP8 video in a WebM file and a translucent one (a
// colour and an alpha stream), a fragment shader, all encoded here through the same libraries the
// engine decodes them with. The intro scene (content/levels/intro_level) shows them over its title
// while the title shows. Also the alpha masks of the map buildings' pictures, through which the map's
// taps are tested.

#include <string>

namespace contentgen
{

// Writes the files under the package's root `out` ("images/", "clips/", "video/", "shaders/", "masks/").
bool WriteEngineMedia(const std::string& out);
// The package list's asset lines for them.
std::string EngineMediaAssets();
// The asset line of the map buildings' alpha masks ("map_masks"): computed by the packager from the
// pictures of "world_map", so it goes into a package packed with that one loaded.
std::string MapMaskAssets();
// The intro window's moon, the JPEG 2000 picture in a render-control widget that masks it round, and
// the owl's JPEG painting in one that draws it through the dusk shader ("media_dusk").
std::string IntroMoonWidget();
// The intro's skip button, round ("intro_skip": hit through its picture's alpha).
std::string IntroSkipButton();

} // namespace contentgen
