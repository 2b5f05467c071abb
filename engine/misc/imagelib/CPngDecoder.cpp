// PNG through libpng. Every image comes out as 8-bit blue, green, red, alpha: palettes and low bit
// depths are expanded (transparency becomes alpha), gray becomes RGB, images without alpha get an
// opaque filler and 16-bit samples are stripped to 8 bits, so each row is width x 4 bytes. Images of
// more than 32 bits per pixel (16-bit RGB and RGBA) are refused.

#include "engine/misc/imagelib/Decoders.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace ob::misc::imagelib
{

namespace
{

struct PngErrorState
{
    char m_Message[256] = {};
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    if (state && message)
        std::snprintf(state->m_Message, sizeof state->m_Message, "%.255s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void OnPngRead(png_structp png, png_bytep destination, size_t length)
{
    auto* decoder = static_cast<CPngDecoder*>(png_get_io_ptr(png));
    if (length > UINT32_MAX || decoder->ReadData(destination, static_cast<uint32_t>(length)) != length)
        png_error(png, "Read Error");
}

// One read: the library structures live exactly as long as this object.
class PngRead
{
public:
    explicit PngRead(CPngDecoder* decoder)
    {
        m_Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_Errors, OnPngError, OnPngWarning);
        if (m_Png)
            m_Info = png_create_info_struct(m_Png);
        if (m_Png && m_Info)
            png_set_read_fn(m_Png, decoder, OnPngRead);
    }
    ~PngRead()
    {
        if (m_Png)
            png_destroy_read_struct(&m_Png, m_Info ? &m_Info : nullptr, nullptr);
    }
    PngRead(const PngRead&) = delete;
    PngRead& operator=(const PngRead&) = delete;

    bool Ready() const { return m_Png && m_Info; }

    png_structp m_Png = nullptr;
    png_infop m_Info = nullptr;
    PngErrorState m_Errors;
    // Kept here, behind the address the library holds, so that it survives a jump back intact.
    std::unique_ptr<png_bytep[]> m_Rows;
};

} // namespace

bool CPngDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    Begin(block);
    PngRead read(this);
    if (!read.Ready())
        return false;
    if (setjmp(png_jmpbuf(read.m_Png)))
        return false;
    png_read_info(read.m_Png, read.m_Info);
    width = png_get_image_width(read.m_Png, read.m_Info);
    height = png_get_image_height(read.m_Png, read.m_Info);
    return true;
}

bool CPngDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    image.m_Pixels.reset();
    Begin(block);
    PngRead read(this);
    if (!read.Ready())
        return false;
    // Nothing that a jump back must release lives in this frame: the row table is in `read`.
    if (setjmp(png_jmpbuf(read.m_Png)))
    {
        image.m_Pixels.reset();
        return false;
    }
    png_structp png = read.m_Png;
    png_infop info = read.m_Info;
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int channels = png_get_channels(png, info);
    if (depth * channels > 32)
        return false;
    if (!WithinImageLimits(width, height))
        return false;

    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    (void)passes;
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;

    if (!AllocatePixels(image, width, height, 1))
        return false;
    read.m_Rows.reset(new (std::nothrow) png_bytep[height]);
    if (!read.m_Rows)
    {
        image.m_Pixels.reset();
        return false;
    }
    for (uint32_t y = 0; y < height; ++y)
        read.m_Rows[y] = image.m_Pixels.get() + size_t(y) * width * 4;
    png_read_image(png, read.m_Rows.get());
    png_read_end(png, nullptr);
    image.m_Delays.clear();
    return true;
}

} // namespace ob::misc::imagelib
