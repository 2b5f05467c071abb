#include "engine/misc/imagelib/CBmpImage.h"
#include "engine/misc/imagelib/Decoders.h"

namespace ob::misc::imagelib
{

bool CBmpDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    CBmpImage bitmap;
    if (!bitmap.ReadFromBuffer(block.m_Data, block.m_Size))
        return false;
    width = uint32_t(bitmap.m_Width);
    height = uint32_t(bitmap.m_Height);
    return true;
}

bool CBmpDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    image.Reset();
    auto bitmap = std::make_unique<CBmpImage>();
    if (!bitmap->ReadFromBuffer(block.m_Data, block.m_Size))
        return false;
    const uint32_t width = uint32_t(bitmap->m_Width);
    const uint32_t height = uint32_t(bitmap->m_Height);
    if (!AllocatePixels(image, width, height, 1))
        return false;
    uint8_t* out = image.m_Pixels.get();
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x, out += 4)
        {
            const BmpPixel& p = bitmap->At(x, y);
            out[0] = p.m_Blue;
            out[1] = p.m_Green;
            out[2] = p.m_Red;
            out[3] = uint8_t(255 - p.m_Alpha);
        }
    return true;
}

} // namespace ob::misc::imagelib
