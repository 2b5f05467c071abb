#pragma once
// The engine's own reader of Windows bitmaps (uncompressed, bottom-up, 1/4/8/16/24/32 bits, bit
// fields at 16 bits). A file that ends inside its pixel rows is accepted: the rows not read stay
// white. Never reads beyond the given size.
//
// The rows are decoded one at a time through a row buffer, so reading the size needs no pixels
// and decoding into the library's layout needs only its output beside two rows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace ob::misc::imagelib
{

struct BmpPixel
{
    uint8_t m_Blue = 255;
    uint8_t m_Green = 255;
    uint8_t m_Red = 255;
    uint8_t m_Alpha = 0; // 0 is opaque here; the decoder turns a into 255 - a
};

class CBmpBufferReader
{
public:
    CBmpBufferReader(const uint8_t* data, uint32_t size) : m_Data(data), m_Size(size) {}

    // Copies min(n, remaining) bytes; true only when all n were there.
    bool ReadExactly(void* destination, uint32_t n);
    // Answers the count copied.
    uint32_t ReadUpTo(void* destination, uint32_t n);
    // Advances by up to n bytes.
    void Skip(uint32_t n);

    uint32_t Position() const { return m_Position; }

private:
    const uint8_t* m_Data;
    uint32_t m_Size;
    uint32_t m_Position = 0;
};

class CBmpImage
{
public:
    CBmpImage() { SetSize(1, 1); }

    // Reads the bitmap into this object's pixel grid.
    bool ReadFromBuffer(const uint8_t* data, uint32_t size);
    // Reads the header and the colour table only: the same answer as ReadFromBuffer, the size and
    // depth set, no pixel read (the grid is left empty: At is for ReadFromBuffer only).
    bool ReadHeaderFromBuffer(const uint8_t* data, uint32_t size);
    // Reads the bitmap straight into output(width, height), which answers width x height x 4 bytes
    // (or null, which fails the read): blue, green, red, 255 - alpha, rows from the top; rows the
    // file does not hold are white and opaque. The grid is left empty, as above.
    bool DecodeToBgra(const uint8_t* data, uint32_t size,
                      const std::function<uint8_t*(uint32_t width, uint32_t height)>& output);

    // Row 0 is the top row; after ReadFromBuffer.
    const BmpPixel& At(uint32_t x, uint32_t y) const { return m_Pixels[size_t(y) * m_Width + x]; }

    int32_t m_BitDepth = 24;
    int32_t m_Width = 1;
    int32_t m_Height = 1;
    std::vector<BmpPixel> m_ColourTable;
    int32_t m_HorizontalResolution = 3780;
    int32_t m_VerticalResolution = 3780;

private:
    bool Refuse();
    // Steps up to the first pixel row: header, depth, size (not allocated), colour table, masks
    // and the skipped metadata. False after Refuse.
    bool ReadHeader(CBmpBufferReader& reader, uint32_t (&masks)[3]);
    void SetDepth(int32_t depth);
    // Every pixel white with alpha 0; false when the memory is not there.
    bool SetSize(int32_t width, int32_t height);
    BmpPixel& Pixel(uint32_t x, uint32_t y) { return m_Pixels[size_t(y) * m_Width + x]; }

    std::vector<BmpPixel> m_Pixels;
};

} // namespace ob::misc::imagelib
