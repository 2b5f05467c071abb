#pragma once
// What a texture loader needs of a surface: its size and the upload of ready texel data. The
// surface (CSurface) implements it; readers of prebuilt texture files write against it.

#include <cstdint>

namespace ob::graphics
{

class ISurfaceUpload
{
public:
    virtual ~ISurfaceUpload() = default;

    virtual uint16_t GetSurfaceWidth() const = 0;
    virtual uint16_t GetSurfaceHeight() const = 0;
    // Copies length bytes of texels laid out for the surface's format; true when the texture took
    // them. Refuses a height other than the surface's. Never reads beyond length.
    virtual bool UploadData(const uint8_t* pixels, uint32_t length, uint32_t width, uint32_t height) = 0;
};

} // namespace ob::graphics
