#pragma once
// The render device on OpenGL 3.3 core through SDL2 (entry points from SDL_GL_GetProcAddress).
//
// How the fixed-function device the engine was written for maps onto GL:
// - Vertices arrive in target pixels shifted by -0.5 (the engine's pixel centres); the vertex stage
//   adds the half pixel back: x_ndc = (x + 0.5) * 2 / W - 1, and y likewise, mirrored for the window.
//   Render targets are FBO textures drawn unmirrored, so memory row 0 is the top row of what was
//   drawn, a target samples upright and a read-back gives rows top first, as for the window.
// - Colours stay A8R8G8B8 (B, G, R, A bytes): the diffuse is a GL_BGRA normalised-byte attribute,
//   textures go up as GL_BGRA; the 16-bit formats use the packed _REV and 5_6_5 types, DXT uses S3TC,
//   A8 samples as (0, 0, 0, a).
// - The device's own program stands for the stage tables: stage 0 modulates texture and diffuse in
//   colour and alpha (the diffuse alone without a texture); stage 1 only feeds sampler 1 of a bound
//   program. Samplers clamp and filter linearly, no mipmaps.
// - Blending is separate (glBlendFuncSeparate) from the four blend render states.
// - Swap interval 0; event queries are fences. GL contexts are not lost: the cooperative level is
//   always fine while a device exists.
// - The window given to CreateOrReset must have been made with SDL_WINDOW_OPENGL; a null window
//   makes a hidden window of the device's own (tests: SDL_VIDEODRIVER=offscreen).

#include "os/render_device.h"

#include <memory>

namespace os
{

std::unique_ptr<IRenderDevice> CreateGlRenderDevice();

} // namespace os
