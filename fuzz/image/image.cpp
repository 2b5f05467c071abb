// Every image format the engine decodes (the signature picks the decoder): what GetInfo reports is
// what Decode produces, within the engine's pixel limit, and the pixels are all there.

#include "engine/misc/imagelib/ImageLib.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

using namespace ob::misc::imagelib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    ob::fs::FileBuffer block;
    block.m_Data = bytes.data();
    block.m_Size = static_cast<uint32_t>(bytes.size());
    block.m_Kind = ob::fs::kFileBufferLent;
    DecoderPtr decoder = CreateDecoderBySignature(block);
    if (!decoder)
        return 0;
    uint32_t width = 0, height = 0;
    const bool info = decoder->GetInfo(block, width, height);
    DecodedImage image;
    if (!decoder->Decode(block, image))
    {
        FUZZ_CHECK(!image.m_Pixels);
        return 0;
    }
    FUZZ_CHECK(info && image.m_Width == width && image.m_Height == height);
    FUZZ_CHECK(WithinImageLimits(image.m_Width, image.m_Height, image.m_FrameCount));
    const size_t count = size_t(image.m_Width) * image.m_Height * image.m_FrameCount * 4;
    FUZZ_CHECK(count == 0 || image.m_Pixels);
    volatile uint8_t sum = 0;
    for (size_t i = 0; i < count; i += 61)
        sum = sum + image.m_Pixels[i];
    if (count)
        sum = sum + image.m_Pixels[count - 1];
    return 0;
}
