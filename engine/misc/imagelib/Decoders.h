#pragma once
// The decoders of the image library: thin adapters over libpng, libjpeg, giflib and OpenJPEG, and
// the engine's own BMP reader (CBmpImage.h). Each call of the library makes a new decoder; none is
// reused after a failure.

#include "engine/misc/imagelib/ImageLib.h"

#include <array>

namespace ob::misc::imagelib
{

class CPngDecoder : public CImageDecoder
{
public:
    bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) override;
    bool Decode(const fs::FileBuffer& block, DecodedImage& image) override;

    // libpng's read callback.
    uint32_t ReadData(void* destination, uint32_t length) { return Read(destination, length); }
};

class CJpegDecoder : public CImageDecoder
{
public:
    bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) override;
    bool Decode(const fs::FileBuffer& block, DecodedImage& image) override;

    // The rest of the data in place, advancing the position past it; no copy.
    const uint8_t* TakeRemaining(uint32_t& count)
    {
        count = m_Position < m_Size ? m_Size - m_Position : 0;
        const uint8_t* data = m_Data + m_Position;
        m_Position += count;
        return data;
    }
    bool AtStart() const { return m_Position == 0; }
};

class CGifDecoder : public CImageDecoder
{
public:
    // Graphics control extension as stored: length, packed byte, delay (hundredths of a second,
    // little-endian), transparent index, one more byte.
    using ControlRecord = std::array<uint8_t, 6>;

    bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) override;
    bool Decode(const fs::FileBuffer& block, DecodedImage& image) override;

    uint32_t ReadData(void* destination, uint32_t length) { return Read(destination, length); }

    std::vector<ControlRecord> m_Controls;
};

class CBmpDecoder : public CImageDecoder
{
public:
    // Reads the header and the colour table, which decide what a full read answers, to learn its size.
    bool GetInfo(const fs::FileBuffer& block, uint32_t& width, uint32_t& height) override;
    bool Decode(const fs::FileBuffer& block, DecodedImage& image) override;
};

} // namespace ob::misc::imagelib
