// JPEG through libjpeg(-turbo). The source hands the library the rest of the data in place, as
// its own memory source does: with a small copy buffer libjpeg-turbo leaves its fast Huffman path
// whenever fewer bytes than an MCU's worst case remain buffered. At the end of the data the source
// supplies an end-of-image marker (FF D9) after the library's end-of-file warning, so a truncated file still
// decodes what it holds. The library writes blue, green, red, alpha (opaque) straight into the final pixels,
// converting gray as it goes; CMYK and YCCK images are refused.

#include "engine/misc/imagelib/Decoders.h"

#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <new>

namespace ob::misc::imagelib
{

namespace
{

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

struct JpegSource
{
    jpeg_source_mgr m_Manager;
    CJpegDecoder* m_Decoder;
};

struct JpegErrors
{
    jpeg_error_mgr m_Manager;
    std::jmp_buf m_Jump;
};

void OnInit(j_decompress_ptr) {}
void OnTerm(j_decompress_ptr) {}

boolean OnFill(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<JpegSource*>(info->src);
    const bool atStart = source->m_Decoder->AtStart();
    uint32_t count = 0;
    const uint8_t* data = source->m_Decoder->TakeRemaining(count);
    if (count == 0)
    {
        if (atStart)
            ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        source->m_Manager.next_input_byte = kEndOfImage;
        source->m_Manager.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    source->m_Manager.next_input_byte = data;
    source->m_Manager.bytes_in_buffer = count;
    return TRUE;
}

void OnSkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* manager = info->src;
    while (count > static_cast<long>(manager->bytes_in_buffer))
    {
        count -= static_cast<long>(manager->bytes_in_buffer);
        manager->fill_input_buffer(info);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
}

void OnErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->output_message(info);
    std::longjmp(errors->m_Jump, 1);
}

// One decompression; destroyed on every path.
class JpegRead
{
public:
    explicit JpegRead(CJpegDecoder* decoder)
    {
        m_Info.err = jpeg_std_error(&m_Errors.m_Manager);
        m_Errors.m_Manager.error_exit = OnErrorExit;
        m_Source.m_Decoder = decoder;
        m_Source.m_Manager.init_source = OnInit;
        m_Source.m_Manager.fill_input_buffer = OnFill;
        m_Source.m_Manager.skip_input_data = OnSkip;
        m_Source.m_Manager.resync_to_restart = jpeg_resync_to_restart;
        m_Source.m_Manager.term_source = OnTerm;
        m_Source.m_Manager.next_input_byte = nullptr;
        m_Source.m_Manager.bytes_in_buffer = 0;
    }
    ~JpegRead()
    {
        if (m_Created)
            jpeg_destroy_decompress(&m_Info);
    }
    JpegRead(const JpegRead&) = delete;
    JpegRead& operator=(const JpegRead&) = delete;

    void Create()
    {
        jpeg_create_decompress(&m_Info);
        m_Created = true;
        m_Info.src = &m_Source.m_Manager;
    }

    jpeg_decompress_struct m_Info{};
    JpegErrors m_Errors{};
    JpegSource m_Source{};
    bool m_Created = false;
};

// CMYK and YCCK, and pictures beyond the limits (checked before the library allocates for them).
bool Refused(const jpeg_decompress_struct& info)
{
    return info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK ||
           !WithinImageLimits(info.image_width, info.image_height);
}

} // namespace

bool CJpegDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    Begin(block);
    JpegRead read(this);
    if (setjmp(read.m_Errors.m_Jump))
        return false;
    read.Create();
    jpeg_read_header(&read.m_Info, TRUE);
    if (Refused(read.m_Info))
        return false;
    read.m_Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&read.m_Info);
    width = read.m_Info.output_width;
    height = read.m_Info.output_height;
    return true;
}

bool CJpegDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    image.m_Pixels.reset();
    Begin(block);
    JpegRead read(this);
    if (setjmp(read.m_Errors.m_Jump))
    {
        image.m_Pixels.reset();
        return false;
    }
    read.Create();
    jpeg_decompress_struct& info = read.m_Info;
    jpeg_read_header(&info, TRUE);
    if (Refused(info))
        return false;
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || !AllocatePixels(image, info.output_width, info.output_height, 1))
    {
        image.m_Pixels.reset();
        return false;
    }
    const size_t stride = size_t(info.output_width) * 4;
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = image.m_Pixels.get() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    image.m_Delays.clear();
    return true;
}

} // namespace ob::misc::imagelib
