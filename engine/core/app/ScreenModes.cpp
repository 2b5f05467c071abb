/*
 * Settles which display mode or window size a request gets and where black bars fill the space
 * beside the picture. The first three functions work on their arguments alone and need neither a
 * window nor a device; DrawLetterbox is the one that reads the renderer's state and draws.
 */
#include "engine/core/app/ScreenModes.h"

#include "engine/graphics/CRenderer.h"

namespace ob::core
{

ScreenModeRequest ChooseDisplayMode(const std::vector<graphics::DisplayMode>& modes,
                                    ScreenModeRequest request)
{
    if (modes.empty())
        return request;
    bool matched = false;
    for (const graphics::DisplayMode& mode : modes)
    {
        const bool sizeMatches = (mode.m_Width == request.width && mode.m_Height == request.height) ||
                                 (mode.m_Width == request.height && mode.m_Height == request.width);
        if (!sizeMatches)
            continue;
        if (mode.m_Is32BitColor == request.is32BitColor)
            return request;
        matched = true;
    }
    // The size is listed, but only with the other colour depth, so flipping the flag gives a mode
    // that exists.
    if (matched)
    {
        request.is32BitColor = !request.is32BitColor;
        return request;
    }
    const graphics::DisplayMode& last = modes.back();
    return {true, last.m_Is32BitColor, last.m_Width, last.m_Height};
}

void FitWindowToScreen(const WindowFitInput& in, int32_t& width, int32_t& height)
{
    const float sx = in.dpiX * (1.0f / 96.0f);
    const float sy = in.dpiY * (1.0f / 96.0f);
    // The outer size is scaled like the client size, so the frame, which is their difference,
    // grows with the DPI too.
    const int32_t ow = int32_t(float(in.outerWidth) * sx);
    const int32_t oh = int32_t(float(in.outerHeight) * sy);
    int32_t w = int32_t(float(in.width) * sx);
    int32_t h = int32_t(float(in.height) * sy);
    // One side that is too large is enough to recompute both.
    if (ow > in.workWidth || oh > in.workHeight)
    {
        w = int32_t(unsigned(float(w - ow + in.workWidth) - 15.0f * sx));
        h = int32_t(unsigned(float(h - oh + in.workHeight) - 15.0f * sy));
        if (in.sourceWidth > 0 && in.sourceHeight > 0 && h > 0)
        {
            const float a = float(in.sourceWidth) / float(in.sourceHeight);
            // The side that is too long for the aspect is cut, so the result stays within the room
            // found above: 1200 x 600 for a 1024 x 768 source becomes 800 x 600.
            if (float(w) / float(h) > a)
                w = int32_t(unsigned(float(h) * a));
            else
                h = int32_t(unsigned(float(w) / a));
        }
    }
    width = w;
    height = h;
}

std::vector<std::array<misc::FloatVector, 4>> LetterboxBars(int32_t sourceWidth, int32_t sourceHeight,
                                                            misc::FloatVector scale, misc::FloatVector offset)
{
    const float W = float(sourceWidth);
    const float H = float(sourceHeight);
    std::vector<std::array<misc::FloatVector, 4>> bars;
    auto bar = [&](float x0, float y0, float x1, float y1)
    {
        bars.push_back({misc::FloatVector{x0, y0}, misc::FloatVector{x1, y0}, misc::FloatVector{x1, y1},
                        misc::FloatVector{x0, y1}});
    };
    if (offset.x > 0.0f)
    {
        // The offset is in target pixels and the bars are in source units: an offset of 100 at a
        // scale of 2 makes a bar 50 wide. The bars lie outside the source rectangle and cover none
        // of it.
        const float w = offset.x / scale.x;
        bar(-w, 0.0f, 0.0f, H);
        bar(W, 0.0f, W + w, H);
    }
    else if (offset.y > 0.0f)
    {
        const float h = offset.y / scale.y;
        bar(0.0f, -h, W, 0.0f);
        bar(0.0f, H, W, H + h);
    }
    return bars;
}

void DrawLetterbox(graphics::CRenderer& renderer)
{
    const misc::Color black{0, 0, 0, 255};
    for (const auto& quad : LetterboxBars(renderer.m_SourceWidth, renderer.m_SourceHeight, renderer.m_AspectK,
                                          renderer.m_AspectOffset))
        renderer.FillQuad(quad.data(), black);
}

} // namespace ob::core
