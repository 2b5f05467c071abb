#pragma once
// Connects a renderer to the engine's factories: the shaders factory and the graphics factory as
// its render services, the shaders factory's reset hook to ResetShaderState, and the graphics
// factory's images as the fonts' textures. The application calls it once after creating the
// renderer and the factories; DisconnectRenderer undoes it before the renderer goes.

namespace ob::graphics
{

class CRenderer;

void ConnectRenderer(CRenderer& renderer);
void DisconnectRenderer();

} // namespace ob::graphics
