/*
 * Builds small BMP files byte by byte and checks the pixels that come back. Header writes the
 * fixed 54 bytes from a BmpHeader, each test appends its colour table, masks or rows, and Decode
 * passes the bytes to DecodeImage under a .bmp name. Pixel then packs the four stored bytes as
 * 0xAARRGGBB for comparison. The refusal test also calls CBmpImage directly, to see the state a
 * failed read leaves behind.
 */
#include "engine/misc/imagelib/CBmpImage.h"
#include "engine/misc/imagelib/ImageLib.h"
#include "testing/ByteBuilder.h"
#include "testing/ImageFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::misc::imagelib;
using imagelib_fixtures::Block;
using imagelib_fixtures::Bytes;
using ob::fs::CPath;

// The tests fill this by position, so the order of the fields matters: width, height, bits,
// compression, offset.
struct BmpHeader
{
    int32_t width = 1, height = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t offset = 54;
};

testing_support::ByteBuilder Header(const BmpHeader& h)
{
    testing_support::ByteBuilder b;
    // A 14-byte file header and a 40-byte info header, 54 bytes together. The file size and image
    // size fields are written as 0, so decoding must not depend on them.
    b.Text("BM").U32(0).U16(0).U16(0).U32(h.offset).U32(40).I32(h.width).I32(h.height).U16(1).U16(h.bits);
    b.U32(h.compression).U32(0).I32(2835).I32(2835).U32(0).U32(0);
    return b;
}

uint32_t Pixel(const DecodedImage& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.m_Pixels.get() + (size_t(y) * image.m_Width + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

DecodedImage Decode(const Bytes& bytes, bool expectOk = true)
{
    DecodedImage image;
    EXPECT_EQ(DecodeImage(CPath(u"a.bmp"), image, Block(bytes)), expectOk);
    return image;
}

TEST(Bmp, TwentyFourBitRowsArePaddedAndStoredBottomUp)
{
    // Three pixels take 9 bytes, padded to 12 because rows are multiples of four bytes.
    auto b = Header({3, 2, 24, 0, 54});
    // File row 0 is the bottom row.
    b.Raw("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9).Zeros(3);
    b.Raw("\x11\x12\x13\x14\x15\x16\x17\x18\x19", 9).Zeros(3);
    const DecodedImage image = Decode(b.Data());
    ASSERT_EQ(image.m_Width, 3u);
    ASSERT_EQ(image.m_Height, 2u);
    // The top row comes from the second row in the file; bytes 11 12 13 are blue, green, red.
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF131211u);
    EXPECT_EQ(Pixel(image, 2, 0), 0xFF191817u);
    EXPECT_EQ(Pixel(image, 0, 1), 0xFF030201u);
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(GetImageInfo(CPath(u"a.bmp"), w, h, Block(b.Data())));
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);
}

TEST(Bmp, ThirtyTwoBitAlphaIsInverted)
{
    auto b = Header({2, 1, 32, 0, 54});
    b.Raw("\x10\x20\x30\x00\x40\x50\x60\xFF", 8);
    const DecodedImage image = Decode(b.Data());
    // A file alpha of 00 comes out as FF, and FF as 00.
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF302010u);
    EXPECT_EQ(Pixel(image, 1, 0), 0x00605040u);
}

TEST(Bmp, ColourTableCountFollowsThePixelOffset)
{
    // 8 bits with 16 table entries: indexes 15 and 16 (white, past the entries read).
    auto b = Header({2, 1, 8, 0, 54 + 16 * 4});
    // The offset leaves 64 bytes for the table, which is 16 entries. Entry 15 is blue 15, green
    // 30, red 45, hence 2D1E0F.
    for (int i = 0; i < 16; ++i)
        b.U8(uint8_t(i)).U8(uint8_t(i * 2)).U8(uint8_t(i * 3)).U8(0);
    b.U8(15).U8(16).Zeros(2);
    DecodedImage image = Decode(b.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF2D1E0Fu);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFFFFFFFFu);

    // An offset below 54 reads no entries; the table is white.
    auto low = Header({1, 1, 8, 0, 40});
    low.U8(0).Zeros(3);
    image = Decode(low.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFFFFFFu);

    // 1 and 4 bits: most significant bits first; metadata after a full table is skipped.
    auto one = Header({9, 1, 1, 0, 54 + 8 + 4});
    // Two table entries, black and red, then four bytes to skip. Nine one-bit pixels need two
    // bytes, and 0x80 in each sets pixels 0 and 8.
    one.U32(0x00000000).U32(0x00FF0000).Raw("META", 4).U8(0x80).U8(0x80).Zeros(2);
    image = Decode(one.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 8, 0), 0xFFFF0000u);
    auto four = Header({3, 1, 4, 0, 54 + 64});
    for (int i = 0; i < 16; ++i)
        four.U8(uint8_t(i)).U8(0).U8(0).U8(0);
    // High nibble first: 5, A, then 3, with the last nibble unused.
    four.U8(0x5A).U8(0x30).Zeros(2);
    image = Decode(four.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF000005u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF00000Au);
    EXPECT_EQ(Pixel(image, 2, 0), 0xFF000003u);
}

TEST(Bmp, SixteenBitMasks)
{
    auto plain = Header({2, 1, 16, 0, 54});
    // Five bits are shifted up without filling the low bits, so 31 becomes F8 and not FF.
    plain.U16(0x7FFF).U16(0x7C00);
    DecodedImage image = Decode(plain.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFF8F8F8u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFFF80000u);

    // 5-6-5 bit fields, then two bytes of metadata before the pixels.
    auto fields = Header({1, 1, 16, 3, 54 + 12 + 2});
    fields.U16(0xF800).U16(0).U16(0x07E0).U16(0).U16(0x001F).U16(0).U16(0xEEEE);
    // All six green bits are set, yet the result is F8, the same as five bits give.
    fields.U16(0x07E0).Zeros(2);
    image = Decode(fields.Data());
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF00F800u);
}

TEST(Bmp, TruncatedPixelsStayWhite)
{
    auto b = Header({1, 4, 24, 0, 54});
    // Each row takes four bytes. The third has only two, so it stays white as a whole, like the
    // missing fourth.
    b.Raw("\x01\x02\x03\x00", 4).Raw("\x04\x05\x06\x00", 4).Raw("\x07\x08", 2);
    const DecodedImage image = Decode(b.Data());
    EXPECT_EQ(Pixel(image, 0, 3), 0xFF030201u);
    EXPECT_EQ(Pixel(image, 0, 2), 0xFF060504u);
    EXPECT_EQ(Pixel(image, 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFFFFFFu);
}

TEST(Bmp, RefusedFilesLeaveOneByOneAtDepthOne)
{
    const BmpHeader refused[] = {
        {1, -1, 24, 0, 54},       // top-down
        {1, 1, 8, 1, 54},         // RLE8
        {1, 1, 4, 2, 54},         // RLE4
        {1, 1, 24, 4, 54},        // compression above 3
        {1, 1, 32, 3, 54},        // bit fields not at 16
        {1, 1, 12, 0, 54},        // depth
        {0, 1, 24, 0, 54},        // width
        {70000, 1, 24, 0, 54},    // wider than a surface
        {20000, 20000, 1, 0, 54}, // more pixels than any texture (a memory bomb of a few bytes)
    };
    for (const BmpHeader& h : refused)
    {
        auto b = Header(h);
        // Padding gives the small cases enough pixel bytes, so that the header field is what gets
        // them refused.
        b.Zeros(64);
        CBmpImage bitmap;
        EXPECT_FALSE(bitmap.ReadFromBuffer(b.Data().data(), uint32_t(b.Data().size())));
        EXPECT_EQ(bitmap.m_Width, 1);
        EXPECT_EQ(bitmap.m_Height, 1);
        EXPECT_EQ(bitmap.m_BitDepth, 1);
        Decode(b.Data(), false);
    }
    // A header cut short, a wrong type and no data.
    auto cut = Header({1, 1, 24, 0, 54});
    Bytes bytes = cut.Data();
    // Ends inside the 54 header bytes.
    bytes.resize(40);
    Decode(bytes, false);
    bytes = {'B', 'N', 0, 0};
    CBmpImage bitmap;
    EXPECT_FALSE(bitmap.ReadFromBuffer(bytes.data(), uint32_t(bytes.size())));
    EXPECT_FALSE(bitmap.ReadFromBuffer(nullptr, 10));
}

} // namespace
