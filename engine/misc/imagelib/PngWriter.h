#pragma once
// Writes 32-bit pixels as an 8-bit RGBA PNG file: the screenshots of headless runs and the pictures
// the content generator draws. Rows from top to bottom, width x 4 bytes each.

#include <cstdint>
#include <string>

namespace ob::misc::imagelib
{

enum class PixelOrder
{
    Rgba,
    // The decoders' and the renderer's blue, green, red, alpha.
    Bgra,
};

// opaque writes every alpha as 255 (a read-back frame's alpha is not coverage). False when the
// pixels are fewer than width x height, or the file cannot be written whole.
bool WritePngFile(const std::string& path, const uint8_t* pixels, size_t size, uint32_t width,
                  uint32_t height, PixelOrder order, bool opaque = false);

} // namespace ob::misc::imagelib
