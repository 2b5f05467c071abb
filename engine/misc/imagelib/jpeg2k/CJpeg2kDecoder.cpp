// JPEG 2000 through OpenJPEG: a memory stream over the decoder's data, the library's messages in
// the log, and the conversion of the decoded components into 8-bit blue, green, red, alpha.

#include "engine/misc/imagelib/jpeg2k/CJpeg2kDecoder.h"

#include "engine/diag/CLog.h"

#include <openjpeg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace ob::misc::imagelib
{

namespace
{

// The log channel that LogMessage and LogError both write to.
constexpr const char* kChannel = "jpeg2k";

// Shared by the three library callbacks. Trailing line breaks are stripped, so "bad marker\r\n" is
// logged as "bad marker"; a null message becomes an empty line.
void LogMessage(int level, const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // The text goes through "%s" because a percent sign inside a library message would otherwise
    // be taken as a format directive.
    diag::CLog::Instance().Write(kChannel, level, "%s", text.c_str());
}

void OnInfo(const char* message, void*)
{
    LogMessage(1, message);
}
void OnWarning(const char* message, void*)
{
    LogMessage(2, message);
}
void OnError(const char* message, void*)
{
    LogMessage(3, message);
}

void LogError(const char* text)
{
    diag::CLog::Instance().Write(kChannel, 3, "%s", text);
}

// Read cursor over bytes it does not own. The callbacks below keep m_Position at or below m_Size,
// which lets them compute m_Size - m_Position in unsigned arithmetic without wrapping.
struct MemoryStream
{
    const uint8_t* m_Data;
    OPJ_SIZE_T m_Size;
    OPJ_SIZE_T m_Position;
};

// Copies what is left when fewer bytes remain than asked: with 10 bytes and the position at 8, a
// request for 5 returns 2. The next call returns -1 cast to the unsigned type, which OpenJPEG
// takes as end of stream; 0 would not mean that.
OPJ_SIZE_T OnRead(void* buffer, OPJ_SIZE_T length, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (s->m_Position >= s->m_Size)
        return static_cast<OPJ_SIZE_T>(-1);
    const OPJ_SIZE_T count = length < s->m_Size - s->m_Position ? length : s->m_Size - s->m_Position;
    std::memcpy(buffer, s->m_Data + s->m_Position, count);
    s->m_Position += count;
    return count;
}

// Moves the cursor and returns the distance moved. A backward skip past the start is refused with
// the position unchanged, while a forward skip stops at the end: from position 8 of 10, a skip of
// 5 returns 2.
OPJ_OFF_T OnSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    if (count < 0)
    {
        const OPJ_SIZE_T back = static_cast<OPJ_SIZE_T>(-count);
        if (back > s->m_Position)
            return -1;
        s->m_Position -= back;
        return count;
    }
    const OPJ_SIZE_T left = s->m_Size - s->m_Position;
    const OPJ_SIZE_T step = static_cast<OPJ_SIZE_T>(count) < left ? static_cast<OPJ_SIZE_T>(count) : left;
    s->m_Position += step;
    return static_cast<OPJ_OFF_T>(step);
}

OPJ_BOOL OnSeek(OPJ_OFF_T position, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // A position equal to the size is accepted; the next read then reports the end.
    if (position < 0 || static_cast<OPJ_SIZE_T>(position) > s->m_Size)
        return OPJ_FALSE;
    s->m_Position = static_cast<OPJ_SIZE_T>(position);
    return OPJ_TRUE;
}

// Owns the OpenJPEG objects of one run, so each early return in Run releases whatever had been
// created by then. m_Memory sits here too because the stream keeps a pointer to it and must not
// outlive it.
class Jpeg2kRead
{
public:
    ~Jpeg2kRead()
    {
        if (m_Image)
            opj_image_destroy(m_Image);
        if (m_Codec)
            opj_destroy_codec(m_Codec);
        if (m_Stream)
            opj_stream_destroy(m_Stream);
    }

    MemoryStream m_Memory{};
    opj_stream_t* m_Stream = nullptr;
    opj_codec_t* m_Codec = nullptr;
    opj_image_t* m_Image = nullptr;
};

// Scales one sample to 0..255 from the component's own precision. Signed samples are first shifted
// up by half the range: at 12 bits, -2048 becomes 0 and 2047 becomes 4095, which the right shift
// by 4 turns into 255.
uint8_t ToEightBits(int32_t value, const opj_image_comp_t& comp)
{
    int64_t v = value;
    const uint32_t precision = comp.prec;
    if (comp.sgnd && precision >= 1 && precision <= 32)
        v += int64_t(1) << (precision - 1);
    // Clamped before the unsigned cast, which would turn a negative value into a huge one.
    if (v < 0)
        v = 0;
    uint64_t u = static_cast<uint64_t>(v);
    if (precision <= 8)
    {
        const uint32_t p = precision ? precision : 1;
        // The top bits are repeated in the freed low bits so that full scale stays full scale: at
        // 5 bits, 31 gives 248 + (31 >> 2) = 255.
        uint64_t out = (u << (8 - p)) & 0xFF;
        const int replicate = int(2 * p) - 8;
        if (replicate >= 0)
            out += u >> replicate;
        u = out;
    }
    else
    {
        const uint32_t shift = precision - 8;
        // Shifting a 64-bit value by 64 or more is undefined, so such precisions give 0.
        u = shift < 64 ? u >> shift : 0;
    }
    return u > 255 ? 255 : static_cast<uint8_t>(u);
}

// The sample of comp for image pixel (x, y): subsampled components repeat each sample over their
// steps; the last sample serves any pixel past the component's own size.
int32_t SampleAt(const opj_image_comp_t& comp, uint32_t x, uint32_t y)
{
    const uint32_t dx = comp.dx ? comp.dx : 1;
    const uint32_t dy = comp.dy ? comp.dy : 1;
    uint32_t cx = x / dx;
    uint32_t cy = y / dy;
    // The component must have at least one column and one row, since w - 1 or h - 1 would wrap at
    // zero; callers check this first. With dx = 2 and w = 2, pixel x = 5 maps to column 2 and is
    // pulled back to 1.
    if (cx >= comp.w)
        cx = comp.w - 1;
    if (cy >= comp.h)
        cy = comp.h - 1;
    return comp.data[size_t(cy) * comp.w + cx];
}

} // namespace

void ColorSyccToRgb(opj_image* image)
{
    if (image->numcomps < 3)
    {
        image->color_space = OPJ_CLRSPC_GRAY;
        return;
    }
    opj_image_comp_t* c = image->comps;
    // Luma must be at full resolution and both chroma planes must share one layout, because the
    // loop below indexes luma directly and gets chroma through SampleAt.
    const bool yFull = c[0].dx == 1 && c[0].dy == 1;
    const bool same12 = c[1].dx == c[2].dx && c[1].dy == c[2].dy;
    const bool s420 = yFull && same12 && c[1].dx == 2 && c[1].dy == 2;
    const bool s422 = yFull && same12 && c[1].dx == 2 && c[1].dy == 1;
    const bool s444 = yFull && same12 && c[1].dx == 1 && c[1].dy == 1;
    if (!(s420 || s422 || s444) || !c[0].data || !c[1].data || !c[2].data || c[1].w == 0 || c[1].h == 0 ||
        c[2].w != c[1].w || c[2].h != c[1].h)
    {
        std::fprintf(stderr, "%s:%d:color_sycc_to_rgb\n\tCAN NOT CONVERT\n", __FILE__, 261);
        return;
    }
    const uint32_t w = c[0].w;
    const uint32_t h = c[0].h;
    const size_t count = size_t(w) * h;
    const uint32_t precision = c[0].prec;
    // Chroma is stored around the middle of the range: at 8 bits the offset is 128 and top is 255.
    const int32_t offset = precision >= 1 ? int32_t(1) << (precision - 1) : 0;
    const int64_t top = (int64_t(1) << precision) - 1;
    auto* r = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    auto* g = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    auto* b = static_cast<OPJ_INT32*>(opj_image_data_alloc(count * sizeof(OPJ_INT32)));
    if (!r || !g || !b)
    {
        // The image has not been touched yet, so it keeps its old planes and colour space, and Run
        // goes on with the unconverted components.
        opj_image_data_free(r);
        opj_image_data_free(g);
        opj_image_data_free(b);
        return;
    }
    auto clamp = [top](double v) -> OPJ_INT32
    {
        if (v < 0)
            return 0;
        if (v > double(top))
            return OPJ_INT32(top);
        return OPJ_INT32(v);
    };
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const size_t i = size_t(y) * w + x;
            // In double throughout: corrupt samples must not overflow an integer conversion.
            const double Y = c[0].data[i];
            const double cb = double(SampleAt(c[1], x, y)) - offset;
            const double cr = double(SampleAt(c[2], x, y)) - offset;
            // At 8 bits, Y = 100, cb = 128 and cr = 228 leave chroma 0 and 100 after the offset,
            // giving red 100 + 140 = 240, green 100 - 71 = 29 and blue 100.
            r[i] = clamp(Y + std::trunc(1.402 * cr));
            g[i] = clamp(Y - std::trunc(0.344 * cb + 0.714 * cr));
            b[i] = clamp(Y + std::trunc(1.772 * cb));
        }
    OPJ_INT32* planes[3] = {r, g, b};
    for (int k = 0; k < 3; ++k)
    {
        // The old planes can go only now, since the loop read all three for each pixel. The new
        // ones are full size, so the chroma components must also take luma's size and steps, or
        // SampleAt would index them wrongly. A fourth component is left alone.
        opj_image_data_free(c[k].data);
        c[k].data = planes[k];
        c[k].w = w;
        c[k].h = h;
        c[k].dx = c[0].dx;
        c[k].dy = c[0].dy;
        c[k].prec = precision;
    }
    image->color_space = OPJ_CLRSPC_SRGB;
}

bool CJpeg2kDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    return Run(block, nullptr, width, height);
}

bool CJpeg2kDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    // Cleared first so that a reused image carries nothing over, and again on failure so that the
    // caller finds no partial result.
    image.Reset();
    uint32_t width = 0, height = 0;
    if (Run(block, &image, width, height))
        return true;
    image.Reset();
    return false;
}

// Common path of GetInfo and Decode. A null out stops after the header, with width and height set;
// otherwise the picture is decoded into out. An unknown codec value fails before any library call.
bool CJpeg2kDecoder::Run(const fs::FileBuffer& block, DecodedImage* out, uint32_t& width, uint32_t& height)
{
    OPJ_CODEC_FORMAT format;
    switch (m_Codec)
    {
    case kCodestream:
        format = OPJ_CODEC_J2K;
        break;
    case kJp2:
        format = OPJ_CODEC_JP2;
        break;
    case kJpt:
        format = OPJ_CODEC_JPT;
        break;
    default:
        return false;
    }
    Begin(block);
    Jpeg2kRead read;
    // Null data becomes a stream of length 0, whose first read reports the end, so the header read
    // fails.
    read.m_Memory = MemoryStream{m_Data, m_Data ? m_Size : 0, 0};
    read.m_Stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!read.m_Stream)
    {
        LogError("Failed to create the stream.");
        return false;
    }
    opj_stream_set_read_function(read.m_Stream, OnRead);
    opj_stream_set_skip_function(read.m_Stream, OnSkip);
    opj_stream_set_seek_function(read.m_Stream, OnSeek);
    opj_stream_set_user_data(read.m_Stream, &read.m_Memory, nullptr);
    opj_stream_set_user_data_length(read.m_Stream, read.m_Memory.m_Size);

    read.m_Codec = opj_create_decompress(format);
    if (!read.m_Codec)
        return false;
    opj_set_info_handler(read.m_Codec, OnInfo, nullptr);
    opj_set_warning_handler(read.m_Codec, OnWarning, nullptr);
    opj_set_error_handler(read.m_Codec, OnError, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(read.m_Codec, &parameters))
    {
        LogError("Failed to setup the decoder.");
        return false;
    }
    if (!opj_read_header(read.m_Stream, read.m_Codec, &read.m_Image) || !read.m_Image)
    {
        LogError("Failed to read the header.");
        return false;
    }
    opj_image_t* image = read.m_Image;
    // The extents are unsigned, so x0 = 20 with x1 = 10 would give a width of 4294967286.
    if (image->x1 < image->x0 || image->y1 < image->y0)
    {
        LogError("Failed to read the header.");
        return false;
    }
    width = image->x1 - image->x0;
    height = image->y1 - image->y0;
    if (!out)
        return true;

    // Checked before opj_decode, so an oversized picture is turned away before its samples are
    // decoded. GetInfo has already returned and does not apply this limit.
    if (!WithinImageLimits(width, height))
        return false;
    // Four zeros select the whole image.
    if (!opj_set_decode_area(read.m_Codec, image, 0, 0, 0, 0))
    {
        LogError("Failed to set the decoded area.");
        return false;
    }
    if (!opj_decode(read.m_Codec, read.m_Stream, image) || !opj_end_decompress(read.m_Codec, read.m_Stream))
    {
        LogError("Failed to decode image.");
        return false;
    }
    if (image->color_space == OPJ_CLRSPC_SYCC)
        ColorSyccToRgb(image);
    // The profile is dropped without being applied. The pointer is cleared because
    // opj_image_destroy would free it a second time.
    if (image->icc_profile_buf)
    {
        opj_image_data_free(image->icc_profile_buf);
        image->icc_profile_buf = nullptr;
        image->icc_profile_len = 0;
    }

    const uint32_t components = image->numcomps;
    if (components == 2 || components == 0)
    {
        LogError("Unsupported input data.");
        return false;
    }
    // One component is gray, three are colour, and from four on the fourth serves as alpha and the
    // rest are ignored.
    const uint32_t used = components == 1 ? 1 : components > 3 ? 4 : 3;
    // Establishes what SampleAt relies on for each component used below: data present and a size
    // that is not zero.
    for (uint32_t k = 0; k < used; ++k)
        if (!image->comps[k].data || image->comps[k].w == 0 || image->comps[k].h == 0)
        {
            LogError("Failed to decode image.");
            return false;
        }
    if (!AllocatePixels(*out, width, height, 1))
        return false;
    const opj_image_comp_t* c = image->comps;
    uint8_t* p = out->m_Pixels.get();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, p += 4)
        {
            if (used == 1)
            {
                p[0] = p[1] = p[2] = ToEightBits(SampleAt(c[0], x, y), c[0]);
                p[3] = 255;
            }
            else
            {
                // Component 0 is red and belongs in byte 2, so the order is reversed on the way
                // out.
                p[0] = ToEightBits(SampleAt(c[2], x, y), c[2]);
                p[1] = ToEightBits(SampleAt(c[1], x, y), c[1]);
                p[2] = ToEightBits(SampleAt(c[0], x, y), c[0]);
                p[3] = used == 4 ? ToEightBits(SampleAt(c[3], x, y), c[3]) : 255;
            }
        }
    return true;
}

} // namespace ob::misc::imagelib
