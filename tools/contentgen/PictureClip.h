#pragma once
// The sample's one-picture clips: a picture centred at a point of its frame, scaled, raised and
// faded by its keys.

#include <string>
#include <vector>

namespace contentgen
{

struct ClipKey
{
    int t;
    double scale, rise, alpha;
};

// The clip of the picture `image` (w x h at scale 1) in a frame of frameW x frameH, its centre at
// (cx, cy) less each key's rise; `repeat` 0 plays once, 1 loops, 2 forth and back.
std::string PictureClip(const std::string& image, int w, int h, int frameW, int frameH, int cx, int cy,
                        int repeat, const std::vector<ClipKey>& keys);

} // namespace contentgen
