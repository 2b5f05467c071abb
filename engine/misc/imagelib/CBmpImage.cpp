/*
 * Reads a bitmap from memory in two stages. ReadHeader checks the header and leaves the reader at
 * the pixel rows, with the depth, size and colour table stored in the object; ReadRows then
 * unpacks one row at a time and hands it to a callback. The public reads share this path: one
 * stops after the header, one copies the rows into m_Pixels and one writes them to the caller's
 * buffer. Data that ends in the header or table fails the read, while data that ends in the rows
 * does not.
 */
#include "engine/misc/imagelib/CBmpImage.h"

#include "engine/misc/imagelib/ImageLib.h"

#include <cstring>
#include <new>

namespace ob::misc::imagelib
{

namespace
{

// The signature and the fields ReadHeader takes one by one: 14 bytes of file header and 40 of
// bitmap header.
constexpr uint32_t kHeaderSize = 54;

// Builds the value from its lowest byte up, so the result does not depend on the host's byte
// order. On a short read value keeps what it had.
template <typename T> bool ReadLe(CBmpBufferReader& reader, T& value)
{
    uint8_t bytes[sizeof(T)];
    if (!reader.ReadExactly(bytes, sizeof(T)))
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= uint64_t(bytes[i]) << (8 * i);
    value = static_cast<T>(v);
    return true;
}

// Finds the shift that brings a mask's field down to five bits: 0x7C00 gives 10 and 0x03E0 gives
// 5. A six-bit field loses its lowest bit: 0x07E0 gives 6, as 0x07E0 >> 5 is still 63. A zero mask
// gives 0.
uint32_t ShiftOf(uint32_t mask)
{
    uint32_t shift = 0;
    while ((mask >> shift) > 31)
        ++shift;
    return shift;
}

} // namespace

bool CBmpBufferReader::ReadExactly(void* destination, uint32_t n)
{
    // A short read still copies and uses up what was left.
    return ReadUpTo(destination, n) == n;
}

uint32_t CBmpBufferReader::ReadUpTo(void* destination, uint32_t n)
{
    // Clamping to what remains, rather than testing m_Position + n, keeps a huge n from wrapping
    // around.
    const uint32_t remaining = m_Position < m_Size ? m_Size - m_Position : 0;
    const uint32_t count = n < remaining ? n : remaining;
    if (count)
        std::memcpy(destination, m_Data + m_Position, count);
    m_Position += count;
    return count;
}

void CBmpBufferReader::Skip(uint32_t n)
{
    const uint32_t remaining = m_Position < m_Size ? m_Size - m_Position : 0;
    m_Position += n < remaining ? n : remaining;
}

void CBmpImage::SetDepth(int32_t depth)
{
    m_BitDepth = depth;
    m_ColourTable.clear();
    // Palette depths get their full 2, 16 or 256 white entries, so an entry the file leaves out
    // decodes as white.
    if (depth == 1 || depth == 4 || depth == 8)
        m_ColourTable.assign(size_t(1) << depth, BmpPixel{});
}

bool CBmpImage::SetSize(int32_t width, int32_t height)
{
    try
    {
        m_Pixels.assign(size_t(width) * size_t(height), BmpPixel{});
    }
    catch (const std::bad_alloc&)
    {
        // Falls back to one pixel so that the grid and the stored size still agree.
        m_Pixels.assign(1, BmpPixel{});
        m_Width = m_Height = 1;
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

// Puts the object back to a 1 x 1 white bitmap, so no half-read size or table remains. The
// constant false lets callers return it directly.
bool CBmpImage::Refuse()
{
    SetDepth(1);
    SetSize(1, 1);
    return false;
}

bool CBmpImage::ReadHeader(CBmpBufferReader& reader, uint32_t (&masks)[3])
{
    uint8_t type[2];
    if (!reader.ReadExactly(type, 2) || type[0] != 'B' || type[1] != 'M')
        return false;

    uint32_t fileSize = 0, offset = 0, headerSize = 0, imageSize = 0;
    uint16_t reserved1 = 0, reserved2 = 0, planes = 1, bits = 0;
    int32_t width = 0, height = 0, xResolution = 3780, yResolution = 3780;
    uint32_t compression = 0, coloursUsed = 0, importantColours = 0;
    // The && chain reads the fields in file order and stops at the first one cut short. Several
    // are read only to step over them.
    const bool complete = ReadLe(reader, fileSize) && ReadLe(reader, reserved1) &&
                          ReadLe(reader, reserved2) && ReadLe(reader, offset) && ReadLe(reader, headerSize) &&
                          ReadLe(reader, width) && ReadLe(reader, height) && ReadLe(reader, planes) &&
                          ReadLe(reader, bits) && ReadLe(reader, compression) && ReadLe(reader, imageSize) &&
                          ReadLe(reader, xResolution) && ReadLe(reader, yResolution) &&
                          ReadLe(reader, coloursUsed) && ReadLe(reader, importantColours);
    if (!complete)
        return Refuse();
    m_HorizontalResolution = xResolution;
    m_VerticalResolution = yResolution;

    // What passes is plain pixels (0) at the listed depths, or bit fields (3) at 16 bits.
    if (compression == 1 || compression == 2 || compression > 3)
        return Refuse();
    if (compression == 3 && bits != 16)
        return Refuse();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refuse();
    // Surfaces are 16-bit: larger bitmaps are refused before anything is allocated.
    if (width < 1 || height < 1 || !WithinImageLimits(uint32_t(width), uint32_t(height)))
        return Refuse();

    SetDepth(bits);
    m_Width = width;
    m_Height = height;

    // Where the reader counts itself once the table or the masks are read; the metadata from there
    // up to the pixel offset is skipped.
    uint64_t counted = kHeaderSize;
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
    if (bits < 16)
    {
        // Entries that fit between the header and the pixel offset: an 8-bit file with offset 118
        // has (118 - 54) / 4 = 16, and the other 240 stay white. The arithmetic is signed so that
        // an offset below 54 gives no entries instead of a huge count.
        const int64_t available = (int64_t(offset) - int64_t(kHeaderSize)) / 4;
        const int64_t tableSize = int64_t(m_ColourTable.size());
        const int64_t count = available < tableSize ? available : tableSize;
        for (int64_t i = 0; i < count; ++i)
        {
            uint8_t entry[4];
            if (!reader.ReadExactly(entry, 4))
                return Refuse();
            m_ColourTable[size_t(i)] = BmpPixel{entry[0], entry[1], entry[2], entry[3]};
        }
        counted += 4 * uint64_t(tableSize);
    }
    else if (bits == 16 && compression == 3)
    {
        // Each mask takes four bytes in the file, of which the low two are kept.
        for (uint32_t& mask : masks)
        {
            uint16_t value = 0, skipped = 0;
            if (!ReadLe(reader, value) || !ReadLe(reader, skipped))
                return Refuse();
            mask = value;
        }
        counted += 12;
    }
    if (offset > counted)
        reader.Skip(uint32_t(offset - counted));
    return true;
}

namespace
{

// Decodes the rows from the bottom one up, handing each to put(y, pixels) as width pixels; stops at
// the first row the file does not hold in full. Answers the number of top rows not read.
template <typename Put>
uint32_t ReadRows(CBmpBufferReader& reader, uint32_t w, uint32_t h, uint32_t bits, const uint32_t (&masks)[3],
                  const std::vector<BmpPixel>& table, Put put)
{
    const uint64_t rowBits = uint64_t(bits) * w;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    const uint32_t rowBytes = uint32_t(((rowBits + 7) / 8 + 3) & ~uint64_t(3));
    std::vector<uint8_t> row(rowBytes);
    std::vector<BmpPixel> line(w);
    auto colour = [&](uint32_t index) { return index < table.size() ? table[index] : BmpPixel{}; };
    const uint32_t shifts[3] = {ShiftOf(masks[0]), ShiftOf(masks[1]), ShiftOf(masks[2])};

    for (uint32_t y = h; y-- > 0;)
    {
        // Rows y down to 0 are missing here: with h = 10 and three rows read, y is 6 and the
        // answer 7.
        if (!reader.ReadExactly(row.data(), rowBytes))
            return y + 1;
        const uint8_t* p = row.data();
        for (uint32_t x = 0; x < w; ++x)
        {
            BmpPixel& out = line[x];
            switch (bits)
            {
            case 1:
                // The leftmost pixel is the highest bit: x = 9 reads bit 6 of byte 1.
                out = colour((p[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // An even x takes the high half of the byte, an odd one the low half.
                out = colour((p[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
                break;
            case 8:
                out = colour(p[x]);
                break;
            case 16:
            {
                const uint32_t v = uint32_t(p[2 * x]) | uint32_t(p[2 * x + 1]) << 8;
                // Five bits are scaled by 8, so a full channel comes out as 248.
                out.m_Red = uint8_t(((v & masks[0]) >> shifts[0]) * 8);
                out.m_Green = uint8_t(((v & masks[1]) >> shifts[1]) * 8);
                out.m_Blue = uint8_t(((v & masks[2]) >> shifts[2]) * 8);
                out.m_Alpha = 0;
                break;
            }
            case 24:
                out = BmpPixel{p[3 * x], p[3 * x + 1], p[3 * x + 2], 0};
                break;
            case 32:
                out = BmpPixel{p[4 * x], p[4 * x + 1], p[4 * x + 2], p[4 * x + 3]};
                break;
            }
        }
        put(y, line.data());
    }
    return 0;
}

} // namespace

bool CBmpImage::ReadFromBuffer(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0)
        return false;
    CBmpBufferReader reader(data, size);
    uint32_t masks[3];
    if (!ReadHeader(reader, masks))
        return false;
    // The grid is filled with white before any row is read, which is why ReadRows' count of
    // missing rows can be ignored here.
    if (!SetSize(m_Width, m_Height))
        return Refuse();
    const uint32_t w = uint32_t(m_Width);
    ReadRows(reader, w, uint32_t(m_Height), uint32_t(m_BitDepth), masks, m_ColourTable,
             [&](uint32_t y, const BmpPixel* pixels)
             { std::memcpy(&m_Pixels[size_t(y) * w], pixels, size_t(w) * sizeof(BmpPixel)); });
    return true;
}

bool CBmpImage::ReadHeaderFromBuffer(const uint8_t* data, uint32_t size)
{
    if (!data || size == 0)
        return false;
    CBmpBufferReader reader(data, size);
    uint32_t masks[3];
    m_Pixels.clear();
    return ReadHeader(reader, masks);
}

bool CBmpImage::DecodeToBgra(const uint8_t* data, uint32_t size,
                             const std::function<uint8_t*(uint32_t width, uint32_t height)>& output)
{
    if (!data || size == 0)
        return false;
    CBmpBufferReader reader(data, size);
    uint32_t masks[3];
    m_Pixels.clear();
    if (!ReadHeader(reader, masks))
        return false;
    const uint32_t w = uint32_t(m_Width), h = uint32_t(m_Height);
    // Called only after the header is accepted, so a refused file never makes the caller allocate.
    uint8_t* const out = output(w, h);
    if (!out)
        return Refuse();
    const size_t rowBytes = size_t(w) * 4;
    // Rows arrive from the bottom up, so the missing ones form a single block at the start of out,
    // and one memset covers them.
    const uint32_t unread =
        ReadRows(reader, w, h, uint32_t(m_BitDepth), masks, m_ColourTable,
                 [&](uint32_t y, const BmpPixel* pixels)
                 {
                     uint8_t* o = out + size_t(y) * rowBytes;
                     for (uint32_t x = 0; x < w; ++x, o += 4)
                     {
                         o[0] = pixels[x].m_Blue;
                         o[1] = pixels[x].m_Green;
                         o[2] = pixels[x].m_Red;
                         o[3] = uint8_t(255 - pixels[x].m_Alpha);
                     }
                 });
    // White with alpha 0, which decodes opaque.
    std::memset(out, 0xFF, size_t(unread) * rowBytes);
    return true;
}

} // namespace ob::misc::imagelib
