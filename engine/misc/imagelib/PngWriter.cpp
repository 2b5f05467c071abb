/*
 * Converts the pixels row by row into one reused RGBA buffer and hands each row to libpng, which
 * writes through a C file handle.
 */
#include "engine/misc/imagelib/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace ob::misc::imagelib
{

bool WritePngFile(const std::string& path, const uint8_t* pixels, size_t size, uint32_t width,
                  uint32_t height, PixelOrder order, bool opaque)
{
    // Widening to size_t comes before the multiplication, so it is not done in 32 bits. A 2 x 2
    // picture needs 16 bytes.
    if (width == 0 || height == 0 || size < size_t(width) * height * 4)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The row buffer lives outside the setjmp scope so that a longjmp leaves nothing behind.
    std::vector<uint8_t> row(size_t(width) * 4);
    // The null tests must come before png_jmpbuf, which needs a valid structure. A libpng error in
    // any later call jumps back here and ends in this cleanup.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // With swap set, the bytes 10, 20, 30, 255 are written as 30, 20, 10, 255.
    const bool swap = order == PixelOrder::Bgra;
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* src = pixels + size_t(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x)
        {
            row[x * 4 + 0] = src[x * 4 + (swap ? 2 : 0)];
            row[x * 4 + 1] = src[x * 4 + 1];
            row[x * 4 + 2] = src[x * 4 + (swap ? 0 : 2)];
            row[x * 4 + 3] = opaque ? 255 : src[x * 4 + 3];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a late write error, such as a full disk, shows only here.
    return std::fclose(file) == 0;
}

} // namespace ob::misc::imagelib
