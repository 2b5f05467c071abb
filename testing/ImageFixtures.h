/*
 * Encodes small pictures wholly in memory, so no encoder touches a file. PNG, JPEG and JPEG 2000
 * each take one call that turns raw samples into a finished byte vector, while GIF uses a builder
 * that keeps the encoder open between calls. PNG, GIF and JPEG 2000 output reaches its vector
 * through write callbacks that get the destination as a user pointer; JPEG goes through libjpeg's
 * own memory buffer. The GIF calls run in file order: construct, then a control block before the
 * frame it applies to, then finish. Failures caught from libpng and OpenJPEG become
 * std::runtime_error.
 */
#pragma once
// Image files made with the same libraries the image library decodes them with: the decoders' test
// fixtures, the fuzz seeds and the sample content's JPEG, GIF and JPEG 2000 pictures.

#include "engine/fs/FileBuffer.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace imagelib_fixtures
{

using Bytes = std::vector<uint8_t>;

inline ob::fs::FileBuffer Block(const Bytes& bytes)
{
    return ob::fs::FileBuffer{bytes.data(), static_cast<uint32_t>(bytes.size()),
                              ob::fs::kFileBufferHeapArray};
}

struct PngSpec
{
    uint32_t width = 1, height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    // No padding between rows; the stride is taken from the total size, so the size must be a
    // whole multiple of height.
    Bytes samples; // rows packed as libpng takes them
    std::vector<png_color> palette;
    // Alpha for palette images, one byte per entry from index 0; entries past its end stay opaque.
    Bytes trns;
    bool interlace = false;
};

inline void PngWrite(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Passed instead of null because libpng's default flush would treat the user pointer as a FILE*.
inline void PngFlush(png_structp) {}

inline Bytes MakePng(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a nonzero result, which becomes an exception
    // for the caller.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png write");
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
                 spec.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency have to be set before png_write_info, which writes their chunks.
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.trns.empty())
        png_set_tRNS(png, info, spec.trns.data(), int(spec.trns.size()), nullptr);
    png_write_info(png, info);
    // For example, a 2 x 2 RGBA image at 8 bits has 16 bytes of samples, so 8 per row. The height
    // must not be zero.
    const size_t rowBytes = spec.samples.size() / spec.height;
    std::vector<png_bytep> rows(spec.height);
    for (uint32_t y = 0; y < spec.height; ++y)
        rows[y] = const_cast<png_bytep>(spec.samples.data() + y * rowBytes);
    // Makes the Adam7 passes itself from the full rows, so an interlaced image needs no reordering
    // here.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// components 3 (RGB samples) or 1 (gray).
inline Bytes MakeJpeg(uint32_t width, uint32_t height, int components, const Bytes& samples,
                      int quality = 100)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler prints a fatal error and exits the process; nothing is thrown. It is
    // set first because creating the compressor can already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer with malloc, which is why it is released with free
    // below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so that is set earlier; the quality comes after, or
    // the defaults would replace it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * width * components);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Buffer and size are final only after jpeg_finish_compress.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

// A GIF builder over EGif.
class GifBuilder
{
public:
    GifBuilder(int width, int height, int background, const std::vector<GifColorType>& globalColours)
    {
        int error = 0;
        // The open file keeps the address of m_Out, so the builder must stay in place until it is
        // closed.
        m_File = EGifOpen(&m_Out, Write, &error);
        // giflib makes a map only for a power-of-two number of colours, such as 2, 4 or 256.
        // Without a global map, frames need local colours.
        ColorMapObject* map = globalColours.empty()
                                  ? nullptr
                                  : GifMakeMapObject(int(globalColours.size()), globalColours.data());
        // Selects GIF89a, which control blocks require; set before the screen descriptor because
        // the header is written with it.
        EGifSetGifVersion(m_File, true);
        EGifPutScreenDesc(m_File, width, height, 8, background, map);
        if (map)
            GifFreeMapObject(map);
    }
    // Packed byte as given (bit 0: transparency), delay in hundredths.
    GifBuilder& Control(uint8_t packed, uint16_t delay, uint8_t transparent)
    {
        // The delay is stored low byte first: 300 (3 seconds) becomes 0x2C, 0x01.
        const GifByteType block[4] = {packed, GifByteType(delay & 0xFF), GifByteType(delay >> 8),
                                      transparent};
        EGifPutExtension(m_File, GRAPHICS_EXT_FUNC_CODE, 4, block);
        return *this;
    }
    // Rows of indexes, top to bottom in image order; an interlaced frame is written in pass order.
    GifBuilder& Frame(int left, int top, int width, int height, const Bytes& indexes, bool interlace = false,
                      const std::vector<GifColorType>& localColours = {})
    {
        ColorMapObject* map =
            localColours.empty() ? nullptr : GifMakeMapObject(int(localColours.size()), localColours.data());
        EGifPutImageDesc(m_File, left, top, width, height, interlace, map);
        if (map)
            GifFreeMapObject(map);
        auto put = [&](int row)
        { EGifPutLine(m_File, const_cast<GifPixelType*>(indexes.data() + size_t(row) * width), width); };
        if (interlace)
        {
            // giflib does not reorder lines. A frame 10 rows high goes out as 0, 8, then 4, then
            // 2, 6, then 1, 3, 5, 7, 9.
            const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int row = start[pass]; row < height; row += step[pass])
                    put(row);
        }
        else
        {
            for (int row = 0; row < height; ++row)
                put(row);
        }
        return *this;
    }
    Bytes Finish()
    {
        int error = 0;
        // Closing writes the trailer, so the bytes are complete only now. The null pointer keeps
        // the destructor from closing again; no further calls may follow.
        EGifCloseFile(m_File, &error);
        m_File = nullptr;
        return m_Out;
    }
    ~GifBuilder()
    {
        if (m_File)
        {
            int error = 0;
            EGifCloseFile(m_File, &error);
        }
    }

private:
    static int Write(GifFileType* file, const GifByteType* data, int length)
    {
        auto* out = static_cast<Bytes*>(file->UserData);
        out->insert(out->end(), data, data + length);
        // giflib takes any count other than length as a write failure.
        return length;
    }

    Bytes m_Out;
    GifFileType* m_File = nullptr;
};

struct J2kComponent
{
    uint32_t dx = 1, dy = 1;
    uint32_t precision = 8;
    std::vector<int32_t> samples; // w/dx x h/dy, rounded up
};

// Position is kept apart from the size because the encoder seeks back to fill in lengths it learns
// later.
struct J2kSink
{
    Bytes out;
    size_t position = 0;
};
inline OPJ_SIZE_T J2kWrite(void* buffer, OPJ_SIZE_T length, void* user)
{
    auto* sink = static_cast<J2kSink*>(user);
    // Grows only past the end: with 100 bytes held, 20 written at 90 make 110, while 4 written at
    // 10 overwrite.
    if (sink->out.size() < sink->position + length)
        sink->out.resize(sink->position + length);
    std::memcpy(sink->out.data() + sink->position, buffer, length);
    sink->position += length;
    return length;
}
inline OPJ_OFF_T J2kSkip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<J2kSink*>(user);
    sink->position += size_t(count);
    if (sink->out.size() < sink->position)
        sink->out.resize(sink->position);
    return count;
}
inline OPJ_BOOL J2kSeek(OPJ_OFF_T position, void* user)
{
    auto* sink = static_cast<J2kSink*>(user);
    sink->position = size_t(position);
    if (sink->out.size() < sink->position)
        sink->out.resize(sink->position);
    return OPJ_TRUE;
}

// Lossless; jp2 chooses the JP2 file form (which carries the colour space) over the codestream.
inline Bytes MakeJ2k(uint32_t width, uint32_t height, const std::vector<J2kComponent>& comps, bool jp2,
                     OPJ_COLOR_SPACE space = OPJ_CLRSPC_UNSPECIFIED)
{
    std::vector<opj_image_cmptparm_t> params(comps.size());
    for (size_t i = 0; i < comps.size(); ++i)
    {
        std::memset(&params[i], 0, sizeof params[i]);
        params[i].dx = comps[i].dx;
        params[i].dy = comps[i].dy;
        // Rounds up: width 5 with dx 2 gives 3 samples per row.
        params[i].w = (width + comps[i].dx - 1) / comps[i].dx;
        params[i].h = (height + comps[i].dy - 1) / comps[i].dy;
        params[i].prec = comps[i].precision;
        params[i].sgnd = 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(comps.size()), params.data(), space);
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = width;
    image->y1 = height;
    // The image holds w x h values per component, so samples must have exactly that many.
    for (size_t i = 0; i < comps.size(); ++i)
        std::memcpy(image->comps[i].data, comps[i].samples.data(), comps[i].samples.size() * sizeof(int32_t));
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // Rate 0 in the single layer means no truncation, which keeps the result lossless.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    // One resolution means no wavelet reduction, so even a 1 x 1 image can be encoded.
    parameters.numresolution = 1;
    // No colour transform: components are coded as given and may differ in subsampling.
    parameters.tcp_mct = 0;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &parameters, image);
    J2kSink sink;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_write_function(stream, J2kWrite);
    opj_stream_set_skip_function(stream, J2kSkip);
    opj_stream_set_seek_function(stream, J2kSeek);
    opj_stream_set_user_data(stream, &sink, nullptr);
    const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    // Checked after the cleanup, so a failed encode releases the stream, codec and image too.
    if (!ok)
        throw std::runtime_error("j2k encode");
    return sink.out;
}

} // namespace imagelib_fixtures
