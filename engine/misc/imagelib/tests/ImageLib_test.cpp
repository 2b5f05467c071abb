/*
 * Checks how a decoder is chosen, by extension or by leading bytes, and what the PNG, JPEG and GIF
 * decoders produce, then damages files of six extensions and round-trips the PNG writer. Most
 * inputs are built in memory, wrapped by Block and decoded under a made-up path whose extension
 * picks the decoder. Pixel reads results back as 0xAARRGGBB. The fixture gives each test a
 * temporary folder and a captured log whose messages can be counted. A refused decode is expected
 * to leave no pixels.
 */
#include "engine/misc/imagelib/Decoders.h"
#include "engine/misc/imagelib/ImageLib.h"
#include "engine/misc/imagelib/PngWriter.h"
#include "engine/misc/imagelib/jpeg2k/CJpeg2kDecoder.h"
#include "os/file.h"
#include "testing/ImageFixtures.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

using namespace ob::misc::imagelib;
using namespace imagelib_fixtures;
using ob::fs::CPath;

// The pixel at (x, y) of frame 0 as 0xAARRGGBB read from the stored blue, green, red, alpha bytes.
uint32_t Pixel(const DecodedImage& image, uint32_t x, uint32_t y, uint32_t frame = 0)
{
    // Frames are stacked one below the other in a single buffer. In a 4x2 picture, pixel (1, 0) of
    // frame 2 is at (2 * 2 + 0) * 4 + 1 = 17, so at byte 68.
    const uint8_t* p = image.m_Pixels.get() + ((size_t(frame) * image.m_Height + y) * image.m_Width + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

Bytes TinyRgbaPng()
{
    PngSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.samples = {10, 20, 30, 40, 50, 60, 70, 80};
    return MakePng(spec);
}

Bytes TinyGif()
{
    GifBuilder gif(2, 2, 0, {{0, 0, 0}, {255, 0, 0}});
    gif.Frame(0, 0, 2, 2, {1, 1, 1, 1});
    return gif.Finish();
}

class ImageLibTest : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    // Declared after m_Dir because its path lies in that folder; it is also destroyed first,
    // before the folder object.
    testing_support::LogCapture m_Log{m_Dir / "log.oblog"};
};

TEST_F(ImageLibTest, ExtensionWinsOverSignatureAndUnknownExtensionsGoBySignature)
{
    const Bytes gif = TinyGif();
    DecodedImage image;
    // The .png name selects the PNG decoder, and its failure on GIF bytes does not fall back to
    // the signature.
    EXPECT_FALSE(DecodeImage(CPath(u"art/picture.png"), image, Block(gif)));
    EXPECT_FALSE(image.m_Pixels);
    // The .dat extension is unknown, so the leading bytes decide.
    ASSERT_TRUE(DecodeImage(CPath(u"art\\picture.dat"), image, Block(gif)));
    EXPECT_EQ(image.m_Width, 2u);
    EXPECT_EQ(Pixel(image, 1, 1), 0xFFFF0000u);
    ASSERT_TRUE(DecodeImage(CPath(u"PICTURE.GiF"), image, Block(gif)));
    // Characters above 127 never match a letter of the table.
    EXPECT_EQ(CreateDecoderForFile(CPath(u"a.g\u0130f")), nullptr);
    // A dot in a folder name does not start an extension, and either slash ends the folder part.
    // The extension keeps its case.
    EXPECT_EQ(GetFileExtension(u"dir.x/file"), u"");
    EXPECT_EQ(GetFileExtension(u"dir.x\\file.JP2"), u"JP2");
}

TEST_F(ImageLibTest, SignatureTable)
{
    // Each row expects exactly one decoder: one flag is true, or j2kCodec is not -1.
    struct Case
    {
        Bytes bytes;
        bool png, jpeg, gif, bmp;
        int j2kCodec; // -1 none
    };
    const Case cases[] = {
        {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, true, false, false, false, -1},
        {{0xFF, 0xD8, 0xFF}, false, true, false, false, -1},
        {{'G', 'I', 'F', '8', '9', 'a'}, false, false, true, false, -1},
        {{'B', 'M'}, false, false, false, true, -1},
        {{0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A}, false, false, false, false, 1},
        {{0x0D, 0x0A, 0x87, 0x0A}, false, false, false, false, 1},
        {{0xFF, 0x4F, 0xFF, 0x51}, false, false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        // The blocks hold nothing beyond the signature, so only the choice is tested here and
        // nothing is decoded.
        DecoderPtr d = CreateDecoderBySignature(Block(c.bytes));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(dynamic_cast<CPngDecoder*>(d.get()) != nullptr, c.png);
        EXPECT_EQ(dynamic_cast<CJpegDecoder*>(d.get()) != nullptr, c.jpeg);
        EXPECT_EQ(dynamic_cast<CGifDecoder*>(d.get()) != nullptr, c.gif);
        EXPECT_EQ(dynamic_cast<CBmpDecoder*>(d.get()) != nullptr, c.bmp);
        auto* j2k = dynamic_cast<CJpeg2kDecoder*>(d.get());
        EXPECT_EQ(j2k ? j2k->m_Codec : -1, c.j2kCodec);
    }
    // Successful matches must log nothing, which also makes the count of 1 below belong to the
    // failed lookup alone.
    EXPECT_EQ(m_Log.Count("known signatures"), 0u);

    // A GIF start with 87 in place of 89a matches no entry of the table.
    const Bytes gif87 = {'G', 'I', 'F', '8', '7'};
    EXPECT_EQ(CreateDecoderBySignature(Block(gif87)), nullptr);
    EXPECT_EQ(m_Log.Count("[imagelib][3]: Image type does not satisfy any of known signatures."), 1u);
    // A block of kind 0 is no block.
    const Bytes png = TinyRgbaPng();
    EXPECT_EQ(CreateDecoderBySignature(ob::fs::FileBuffer{png.data(), uint32_t(png.size()), 0}), nullptr);
}

TEST_F(ImageLibTest, UnknownExtensionWithoutBlockIsLogged)
{
    // With no block there are no bytes to examine, so an unknown extension ends in a log line that
    // names the file.
    EXPECT_EQ(CreateDecoderForFile(CPath(u"textures/a.tga")), nullptr);
    EXPECT_EQ(m_Log.Count("Image type must be png, jpg, gif, bmp, j2k, jp2, jpt, j2c, jpc. File: "
                          "'textures/a.tga'"),
              1u);
    EXPECT_EQ(CreateDecoderForFile(CPath()), nullptr);
}

TEST_F(ImageLibTest, DecodeImageFileKeepsTheSourcePath)
{
    const Bytes png = TinyRgbaPng();
    const std::string named = m_Dir / "logo.png";
    const std::string unnamed = m_Dir / "logo.bin";
    ASSERT_TRUE(os::WriteWholeFile(named, png.data(), png.size()));
    ASSERT_TRUE(os::WriteWholeFile(unnamed, png.data(), png.size()));
    // The same PNG is read once by its extension and once, as .bin, by its contents; both must
    // record the path it came from.
    for (const std::string& path : {named, unnamed})
    {
        DecodedImage image;
        ASSERT_TRUE(DecodeImageFile(CPath::FromUtf8(path, 3), image)) << path;
        EXPECT_EQ(image.m_SourcePath, CPath::FromUtf8(path, 3));
        // Red 10, green 20, blue 30, alpha 40 are 0A, 14, 1E, 28 in hexadecimal.
        EXPECT_EQ(Pixel(image, 0, 0), 0x280A141Eu);
        // Decoding from memory clears it again.
        ASSERT_TRUE(DecodeImage(CPath::FromUtf8(path), image, Block(png)));
        EXPECT_TRUE(image.m_SourcePath.Empty());
    }
    DecodedImage image;
    EXPECT_FALSE(DecodeImageFile(CPath::FromUtf8(m_Dir / "missing.png"), image));
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(GetImageInfo(CPath(u"x.png"), w, h, Block(png)));
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(h, 1u);
}

TEST_F(ImageLibTest, PngColourTypesComeOutAsBgra)
{
    struct Case
    {
        const char* name;
        PngSpec spec;
        uint32_t first, second; // pixels (0,0) and (1,0)
    };
    // The base spec; the others copy it, or a copy of it, and change what differs, so a field set
    // here reaches all of them.
    PngSpec rgba;
    rgba.width = 2;
    rgba.samples = {1, 2, 3, 4, 250, 251, 252, 253};
    PngSpec rgb = rgba;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    rgb.samples = {1, 2, 3, 250, 251, 252};
    PngSpec gray = rgba;
    gray.colorType = PNG_COLOR_TYPE_GRAY;
    gray.samples = {7, 200};
    PngSpec palette = rgba;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    // Transparency is given for entry 0 alone. Entry 1 has no value and must come out opaque.
    palette.trns = {0};
    palette.samples = {0, 1};
    PngSpec gray16 = rgba;
    gray16.colorType = PNG_COLOR_TYPE_GRAY;
    gray16.bitDepth = 16;
    // Sixteen-bit samples are stored high byte first and keep just that byte: 0x1234 becomes 12
    // and 0xABCD becomes AB.
    gray16.samples = {0x12, 0x34, 0xAB, 0xCD};
    PngSpec grayAlpha16 = gray16;
    grayAlpha16.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Pairs of gray and alpha: the first pixel has alpha 0x8000, which is reduced to 80.
    grayAlpha16.samples = {0x12, 0x34, 0x80, 0x00, 0xAB, 0xCD, 0xFF, 0xFF};
    PngSpec interlaced = rgb;
    interlaced.interlace = true;
    const Case cases[] = {
        {"rgba", rgba, 0x04010203u, 0xFDFAFBFCu},
        {"rgb", rgb, 0xFF010203u, 0xFFFAFBFCu},
        {"gray", gray, 0xFF070707u, 0xFFC8C8C8u},
        {"palette+tRNS", palette, 0x000A141Eu, 0xFF28323Cu},
        {"gray16", gray16, 0xFF121212u, 0xFFABABABu},
        {"grayalpha16", grayAlpha16, 0x80121212u, 0xFFABABABu},
        {"interlaced", interlaced, 0xFF010203u, 0xFFFAFBFCu},
    };
    for (const Case& c : cases)
    {
        const Bytes png = MakePng(c.spec);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(CPath(u"a.png"), image, Block(png))) << c.name;
        EXPECT_EQ(image.m_FrameCount, 1u);
        EXPECT_EQ(Pixel(image, 0, 0), c.first) << c.name;
        EXPECT_EQ(Pixel(image, 1, 0), c.second) << c.name;
    }
}

TEST_F(ImageLibTest, PngRefusals)
{
    // Sixteen bits per channel are refused for RGB and RGBA, although the test above accepts them
    // for gray.
    PngSpec rgb16;
    rgb16.width = 1;
    rgb16.colorType = PNG_COLOR_TYPE_RGB;
    rgb16.bitDepth = 16;
    rgb16.samples = {1, 2, 3, 4, 5, 6};
    PngSpec rgba16 = rgb16;
    rgba16.colorType = PNG_COLOR_TYPE_RGBA;
    rgba16.samples = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const PngSpec& spec : {rgb16, rgba16})
    {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(CPath(u"a.png"), image, Block(MakePng(spec))));
        EXPECT_FALSE(image.m_Pixels);
    }
    // Cut inside its data: the read error ends the decode without pixels.
    Bytes png = TinyRgbaPng();
    // Twenty bytes cover the 12-byte closing chunk, the 4-byte checksum before it and 4 bytes
    // more.
    png.resize(png.size() - 20);
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(CPath(u"a.png"), image, Block(png)));
    EXPECT_FALSE(image.m_Pixels);
    // Twelve bytes are the 8-byte signature and a chunk length, so the picture's size is not there
    // to read.
    png.resize(12);
    uint32_t w = 0, h = 0;
    EXPECT_FALSE(GetImageInfo(CPath(u"a.png"), w, h, Block(png)));
}

TEST_F(ImageLibTest, JpegRgbAndGray)
{
    const uint32_t w = 16, h = 8;
    Bytes rgb(w * h * 3), gray(w * h);
    // Flat colour survives lossy compression nearly unchanged, which allows the tolerance of 3
    // below.
    for (uint32_t i = 0; i < w * h; ++i)
    {
        rgb[i * 3] = 200;
        rgb[i * 3 + 1] = 100;
        rgb[i * 3 + 2] = 50;
        gray[i] = 90;
    }
    struct Case
    {
        Bytes jpeg;
        int r, g, b;
    };
    const Case cases[] = {{MakeJpeg(w, h, 3, rgb), 200, 100, 50}, {MakeJpeg(w, h, 1, gray), 90, 90, 90}};
    for (const Case& c : cases)
    {
        uint32_t iw = 0, ih = 0;
        ASSERT_TRUE(GetImageInfo(CPath(u"p.jpg"), iw, ih, Block(c.jpeg)));
        EXPECT_EQ(iw, w);
        EXPECT_EQ(ih, h);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(CPath(u"p.jpg"), image, Block(c.jpeg)));
        ASSERT_EQ(image.m_Width, w);
        for (uint32_t y = 0; y < h; y += 7)
            for (uint32_t x = 0; x < w; x += 5)
            {
                const uint32_t p = Pixel(image, x, y);
                EXPECT_EQ(p >> 24, 255u);
                EXPECT_NEAR(int(p >> 16 & 0xFF), c.r, 3);
                EXPECT_NEAR(int(p >> 8 & 0xFF), c.g, 3);
                EXPECT_NEAR(int(p & 0xFF), c.b, 3);
            }
    }
    // A truncated file still decodes what it holds (the source supplies the end marker); no data
    // at all is an error.
    Bytes noise(64 * 64 * 3);
    // Varied samples compress badly, so most of the file is picture data and a cut at three
    // quarters falls inside it.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t(i * 7919 % 251);
    Bytes cut = MakeJpeg(64, 64, 3, noise);
    cut.resize(cut.size() * 3 / 4);
    DecodedImage image;
    EXPECT_TRUE(DecodeImage(CPath(u"p.jpg"), image, Block(cut)));
    // The signature is enough to be recognised but there is no picture behind it.
    const Bytes header = {0xFF, 0xD8, 0xFF};
    EXPECT_FALSE(DecodeImage(CPath(u"p.jpg"), image, Block(header)));
    EXPECT_FALSE(image.m_Pixels);
}

// The indexes used by the GIF tests: 0 black, 1 red, 2 green, 3 blue.
const std::vector<GifColorType> kPalette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

TEST_F(ImageLibTest, GifFramesPaintOverTheCanvasWithDelaysFromControlRecords)
{
    GifBuilder gif(4, 2, 3, kPalette);
    // Delays are stored in hundredths of a second, so 5 and 12 come out as 50 and 120
    // milliseconds. Bit 0 of the first argument turns transparency on: it is clear in 0x04 and set
    // in 0x05.
    gif.Control(0x04, 5, 0).Frame(0, 0, 4, 2, {1, 1, 1, 1, 1, 1, 1, 1});
    gif.Control(0x05, 12, 2).Frame(1, 0, 2, 1, {2, 0});
    // This frame has no control record, which is why three frames are expected with two delays.
    gif.Frame(3, 1, 1, 1, {0});
    const Bytes bytes = gif.Finish();

    uint32_t w = 0, h = 0;
    ASSERT_TRUE(GetImageInfo(CPath(u"a.gif"), w, h, Block(bytes)));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.gif"), image, Block(bytes)));
    ASSERT_EQ(image.m_FrameCount, 3u);
    EXPECT_EQ(image.m_Delays, (std::vector<uint32_t>{50, 120}));
    // Frame 0: all red. Frame 1: green (transparent: index 2 with the flag set) and black over it.
    EXPECT_EQ(Pixel(image, 0, 0, 0), 0xFFFF0000u);
    // The transparent pixel replaces the red one below it instead of letting it show: it keeps its
    // green colour and takes alpha 0.
    EXPECT_EQ(Pixel(image, 1, 0, 1), 0x0000FF00u);
    EXPECT_EQ(Pixel(image, 2, 0, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(image, 3, 0, 1), 0xFFFF0000u);
    // Frame 2 keeps frame 1's indexes outside its rectangle and takes the latest record's rule.
    EXPECT_EQ(Pixel(image, 1, 0, 2), 0x0000FF00u);
    EXPECT_EQ(Pixel(image, 3, 1, 2), 0xFF000000u);
}

TEST_F(ImageLibTest, GifClearedTransparencyFlagLeavesColourZeroOpaque)
{
    GifBuilder gif(2, 1, 0, kPalette);
    // The record names index 0, but with the flag clear the index means nothing.
    gif.Control(0x00, 0, 0).Frame(0, 0, 2, 1, {0, 1});
    const Bytes bytes = gif.Finish();
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.gif"), image, Block(bytes)));
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF000000u);
    // The background index fills what no frame covers.
    GifBuilder partial(2, 2, 3, kPalette);
    partial.Frame(0, 0, 1, 1, {1});
    const Bytes p = partial.Finish();
    ASSERT_TRUE(DecodeImage(CPath(u"a.gif"), image, Block(p)));
    EXPECT_EQ(Pixel(image, 1, 1), 0xFF0000FFu);
}

TEST_F(ImageLibTest, GifBackgroundFillsAroundWhatEveryFramePainted)
{
    // Frame 0 paints (0,0), frame 1 paints (1,1) with the background index made transparent: frame 1
    // keeps frame 0's pixel, and the unpainted pixels inside and outside the painted rectangle are
    // the background seen through frame 1's rule.
    GifBuilder gif(4, 3, 3, kPalette);
    gif.Frame(0, 0, 1, 1, {1});
    // Index 3 is both the background and, for this frame, the transparent index, so the background
    // stays blue with alpha 0.
    gif.Control(0x01, 0, 3).Frame(1, 1, 1, 1, {2});
    const Bytes bytes = gif.Finish();
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.gif"), image, Block(bytes)));
    ASSERT_EQ(image.m_FrameCount, 2u);
    struct Case
    {
        uint32_t x, y, frame, pixel;
    };
    // Pixel (1, 1) of frame 0 must still be background, although frame 1 paints it later. In frame
    // 1, (1, 0) lies inside the rectangle spanning both painted pixels and (3, 2) outside it.
    const Case kCases[] = {
        {0, 0, 0, 0xFFFF0000u}, {1, 1, 0, 0xFF0000FFu}, {3, 2, 0, 0xFF0000FFu},
        {0, 0, 1, 0xFFFF0000u}, {1, 1, 1, 0xFF00FF00u}, {1, 0, 1, 0x000000FFu}, {3, 2, 1, 0x000000FFu},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(Pixel(image, c.x, c.y, c.frame), c.pixel) << c.x << "," << c.y << " of frame " << c.frame;
}

TEST_F(ImageLibTest, GifInterlacedRowsLandInPlace)
{
    // Ten rows are enough to use all four passes: rows 0 and 8, then 4, then 2 and 6, then the odd
    // ones. Each row's colour is its number modulo 4, so neighbours always differ.
    const int h = 10;
    Bytes rows;
    for (int y = 0; y < h; ++y)
        rows.push_back(uint8_t(y % 4));
    GifBuilder gif(1, h, 0, kPalette);
    gif.Frame(0, 0, 1, h, rows, true);
    const Bytes bytes = gif.Finish();
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.gif"), image, Block(bytes)));
    const uint32_t colours[4] = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(Pixel(image, 0, uint32_t(y)), colours[y % 4]) << y;
}

TEST_F(ImageLibTest, GifBadInputFailsWithoutPixels)
{
    GifBuilder outside(2, 2, 0, kPalette);
    // The second frame starts at column 1 and is 2 wide, one past the canvas. The good first frame
    // does not save the file.
    outside.Frame(0, 0, 2, 2, {1, 1, 1, 1}).Frame(1, 1, 2, 1, {1, 1});
    GifBuilder noTable(2, 1, 0, {});
    noTable.Frame(0, 0, 2, 1, {1, 1});
    Bytes truncated = TinyGif();
    truncated.resize(truncated.size() - 6);
    // The single frame is one pixel; it is the declared canvas of 400 million pixels that gets
    // this refused.
    GifBuilder huge(20000, 20000, 0, kPalette);
    huge.Frame(0, 0, 1, 1, {1});
    const Bytes inputs[] = {outside.Finish(), noTable.Finish(), truncated, huge.Finish()};
    for (const Bytes& bytes : inputs)
    {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(CPath(u"a.gif"), image, Block(bytes)));
        EXPECT_FALSE(image.m_Pixels);
        EXPECT_EQ(image.m_FrameCount, 0u);
    }
}

} // namespace

namespace
{

// Every cut and a run of flipped bytes of each format's fixture decodes or fails cleanly (the
// sanitizers watch for reads past the data); a failure leaves no pixels.
TEST_F(ImageLibTest, CutAndDamagedFilesNeverReadPastTheirData)
{
    PngSpec png;
    png.width = 3;
    png.height = 3;
    // Three by three pixels of four channels.
    png.samples.assign(36, 0x55);
    Bytes rgb(8 * 8 * 3, 0x80);
    GifBuilder gif(4, 4, 0, kPalette);
    gif.Control(1, 3, 2).Frame(0, 0, 4, 4, Bytes(16, 1), true);
    J2kComponent gray;
    gray.samples.assign(16, 9);
    const Bytes bmp = []
    {
        Bytes b = {'B', 'M'};
        b.resize(54, 0);
        // A 4x4 picture at one bit: the pixels start after 54 header bytes and a table of two
        // entries, and four padded rows take 16 bytes. The values fit in the low byte of their
        // little-endian fields, so setting one byte each is enough.
        b[10] = 54 + 8;
        b[14] = 40;
        b[18] = 4;
        b[22] = 4;
        b[26] = 1;
        b[28] = 1;
        b.resize(54 + 8 + 16, 0xA5);
        return b;
    }();
    struct Case
    {
        const char16_t* name;
        Bytes bytes;
    };
    const Case cases[] = {{u"a.png", MakePng(png)},
                          {u"a.jpg", MakeJpeg(8, 8, 3, rgb)},
                          {u"a.gif", gif.Finish()},
                          {u"a.bmp", bmp},
                          {u"a.j2k", MakeJ2k(4, 4, {gray}, false)},
                          {u"a.jp2", MakeJ2k(4, 4, {gray}, true)}};
    for (const Case& c : cases)
    {
        for (size_t cut = 1; cut < c.bytes.size(); cut += 5)
        {
            // A copy of exactly the cut length, so that the sanitizer sees any read past it.
            std::unique_ptr<uint8_t[]> data(new uint8_t[cut]);
            std::memcpy(data.get(), c.bytes.data(), cut);
            const ob::fs::FileBuffer block{data.get(), uint32_t(cut), ob::fs::kFileBufferHeapArray};
            DecodedImage image;
            // A cut file may still decode, as a shortened JPEG or BMP can, so success is not
            // judged; a failure must leave no pixels.
            if (!DecodeImage(CPath(c.name), image, block))
            {
                EXPECT_FALSE(image.m_Pixels);
            }
            uint32_t w = 0, h = 0;
            // The result is ignored on purpose: the call is here to have its reads watched.
            GetImageInfo(CPath(c.name), w, h, block);
        }
        // Runs of four bytes start three apart, so they overlap by one and each byte of the file
        // is flipped at least once.
        for (size_t at = 0; at < c.bytes.size(); at += 3)
        {
            Bytes damaged = c.bytes;
            for (size_t i = at; i < damaged.size() && i < at + 4; ++i)
                damaged[i] ^= 0xFF;
            DecodedImage image;
            if (!DecodeImage(CPath(c.name), image, Block(damaged)))
            {
                EXPECT_FALSE(image.m_Pixels);
            }
        }
    }
}

} // namespace

namespace
{

// What the writer stores decodes back to the same pixels: blue, green, red, alpha either way in,
// the alpha forced to 255 only when asked; too few pixels and unwritable paths are refused.
TEST_F(ImageLibTest, WrittenPngDecodesToThePixelsGiven)
{
    // The same two pixels in both channel orders, so the first two cases must decode to equal
    // values.
    const std::vector<uint8_t> rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    const std::vector<uint8_t> bgra = {30, 20, 10, 40, 70, 60, 50, 80};
    struct Case
    {
        const std::vector<uint8_t>* pixels;
        PixelOrder order;
        bool opaque;
        uint32_t first, second;
    };
    const Case cases[] = {
        {&rgba, PixelOrder::Rgba, false, 0x280A141Eu, 0x50323C46u},
        {&bgra, PixelOrder::Bgra, false, 0x280A141Eu, 0x50323C46u},
        {&bgra, PixelOrder::Bgra, true, 0xFF0A141Eu, 0xFF323C46u},
    };
    for (const Case& c : cases)
    {
        // The cases share one path, so each write also has to replace the file of the one before.
        const std::string path = m_Dir / "written.png";
        ASSERT_TRUE(WritePngFile(path, c.pixels->data(), c.pixels->size(), 2, 1, c.order, c.opaque));
        std::vector<uint8_t> file;
        ASSERT_TRUE(os::ReadWholeFile(path, file));
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(CPath(u"written.png"), image, Block(file)));
        EXPECT_EQ(Pixel(image, 0, 0), c.first);
        EXPECT_EQ(Pixel(image, 1, 0), c.second);
    }
    // Eight bytes hold two pixels, while 3x1 needs twelve.
    EXPECT_FALSE(WritePngFile(m_Dir / "short.png", rgba.data(), rgba.size(), 3, 1, PixelOrder::Rgba));
    // The parent folders do not exist and the writer is not expected to create them.
    EXPECT_FALSE(
        WritePngFile(m_Dir / "no/such/folder.png", rgba.data(), rgba.size(), 2, 1, PixelOrder::Rgba));
}

} // namespace
