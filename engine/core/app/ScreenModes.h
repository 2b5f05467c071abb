#pragma once
// The pure parts of the application's screen-mode handling: choosing a listed display mode for a
// full-screen request, fitting a window into the work area, and the letterbox bars.

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/Vectors.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}

namespace ob::core
{

struct ScreenModeRequest
{
    bool fullscreen = false;
    bool is32BitColor = true;
    int32_t width = 0;
    int32_t height = 0;
};

// A full-screen request against the listed modes, in list order. A mode matches with the requested
// size or the size rotated; the first match with the requested colour flag ends the search and the
// request stays as it was (a rotated size keeps the requested orientation). Matches of the other
// colour only flip the colour flag. No match: the last mode, in full screen. An empty list leaves
// the request unchanged.
ScreenModeRequest ChooseDisplayMode(const std::vector<graphics::DisplayMode>& modes,
                                    ScreenModeRequest request);

struct WindowFitInput
{
    int32_t width = 0; // the requested client size
    int32_t height = 0;
    int32_t outerWidth = 0; // the window size for that client size
    int32_t outerHeight = 0;
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    int32_t workWidth = 0; // the desktop's work area
    int32_t workHeight = 0;
    int32_t sourceWidth = 0; // the game's design size, whose aspect a shrunk window keeps
    int32_t sourceHeight = 0;
};

// The client size of a window: scaled by the screen's DPI over 96, and when the window would not
// fit the work area, shrunk to it less a 15 px margin (scaled too) with the source's aspect.
void FitWindowToScreen(const WindowFitInput& in, int32_t& width, int32_t& height);

// The letterbox bars in source units: left and right when the horizontal offset is positive, else
// top and bottom when the vertical one is; none when both are 0.
std::vector<std::array<misc::FloatVector, 4>>
LetterboxBars(int32_t sourceWidth, int32_t sourceHeight, misc::FloatVector scale, misc::FloatVector offset);
// Fills the renderer's bars in opaque black.
void DrawLetterbox(graphics::CRenderer& renderer);

} // namespace ob::core
