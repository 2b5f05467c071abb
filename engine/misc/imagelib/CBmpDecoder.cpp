/*
 * Answers a bitmap's size or decodes its pixels through a CBmpImage that lives for one call, so
 * nothing is kept between calls.
 */
#include "engine/misc/imagelib/CBmpImage.h"
#include "engine/misc/imagelib/Decoders.h"

namespace ob::misc::imagelib
{

bool CBmpDecoder::GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height)
{
    // The header and the table decide what a full read answers; the rows never fail it.
    CBmpImage bitmap;
    if (!bitmap.ReadHeaderFromBuffer(block.m_Data, block.m_Size))
        return false;
    width = uint32_t(bitmap.m_Width);
    height = uint32_t(bitmap.m_Height);
    return true;
}

bool CBmpDecoder::Decode(const fs::FileBuffer& block, DecodedImage& image)
{
    image.Reset();
    CBmpImage bitmap;
    const bool read = bitmap.DecodeToBgra(block.m_Data, block.m_Size,
                                          [&](uint32_t width, uint32_t height) -> uint8_t*
                                          {
                                              // Runs only once the header has been accepted. The
                                              // memory stays with image and the reader just
                                              // borrows the pointer; null makes DecodeToBgra fail,
                                              // and the image is then reset below.
                                              if (!AllocatePixels(image, width, height, 1))
                                                  return nullptr;
                                              return image.m_Pixels.get();
                                          });
    if (!read)
        image.Reset();
    return read;
}

} // namespace ob::misc::imagelib
