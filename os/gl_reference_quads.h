#pragma once
// A hand-written OpenGL 3.3 loop: the reference the render device is measured against
// (bench/device_quads). It has a hidden window and a GL context of its own, so it never disturbs
// the device's state, uploads a frame's vertices into one buffer and draws one run per texture.

#include "os/render_device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace os
{

class GlReferenceQuads
{
public:
    virtual ~GlReferenceQuads() = default;
    // Makes its context current on the calling thread.
    virtual void MakeCurrent() = 0;
    // Adds a 32-bit B, G, R, A texture; answers its index.
    virtual int AddTexture(uint32_t width, uint32_t height, const uint8_t* bgra) = 0;
    // Clears, uploads count vertices at once and draws them as triangle lists, runs[i] vertices with
    // texture i in turn.
    virtual void DrawFrame(const RenderVertex* vertices, uint32_t count,
                           const std::vector<uint32_t>& runs) = 0;
    // Waits for the GPU and presents.
    virtual void FinishFrame() = 0;
    // The back buffer as B, G, R, A rows, top row first (as the render device's ReadTarget gives it).
    virtual std::vector<uint8_t> ReadBackBuffer() = 0;
};

// Null when no GL 3.3 context can be made.
std::unique_ptr<GlReferenceQuads> CreateGlReferenceQuads(int width, int height);

} // namespace os
