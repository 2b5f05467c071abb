#pragma once
// JPEG 2000 through OpenJPEG. The codec code picks the stream kind: 0 a raw codestream, 1 a JP2
// file, 2 a JPT stream. The library's messages go to the log, channel "jpeg2k".

#include "engine/misc/imagelib/ImageLib.h"

struct opj_image;

namespace ob::misc::imagelib
{

class CJpeg2kDecoder : public CImageDecoder
{
public:
    enum Codec : int32_t
    {
        kCodestream = 0,
        kJp2 = 1,
        kJpt = 2,
    };

    explicit CJpeg2kDecoder(int32_t codec) : m_Codec(codec) {}

    bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) override;
    bool Decode(const fs::FileBuffer& block, DecodedImage& image) override;

    int32_t m_Codec;

private:
    bool Run(const fs::FileBuffer& block, DecodedImage* image, uint32_t& width, uint32_t& height);
};

// Converts an sYCC image to RGB in place (4:2:0, 4:2:2 and 4:4:4 layouts); fewer than three
// components make it gray; other layouts stay as they are with a line on standard error.
void ColorSyccToRgb(opj_image* image);

} // namespace ob::misc::imagelib
