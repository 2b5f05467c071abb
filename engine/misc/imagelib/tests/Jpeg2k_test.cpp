/*
 * Encodes small JPEG 2000 images from chosen samples, decodes them through the library's
 * name-plus-block calls and compares the pixels with expected values. Samples go into J2kComponent
 * values, MakeJ2k turns them into bytes, and Pixel reads the decoded result back as one number.
 * The refusal tests check the captured log as well as the return value. The last two tests cover
 * sYCC colour, first through a whole decode, then by calling ColorSyccToRgb on OpenJPEG images
 * built in place.
 */
#include "engine/misc/imagelib/ImageLib.h"
#include "engine/misc/imagelib/jpeg2k/CJpeg2kDecoder.h"
#include "testing/ImageFixtures.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::misc::imagelib;
using namespace imagelib_fixtures;
using ob::fs::CPath;

// Packs a pixel's bytes, stored in the order B, G, R, A, into 0xAARRGGBB whatever the machine's
// byte order. Rows are taken as m_Width * 4 bytes with no padding, and x and y are not
// range-checked.
uint32_t Pixel(const DecodedImage& image, uint32_t x, uint32_t y)
{
    const uint8_t* p = image.m_Pixels.get() + (size_t(y) * image.m_Width + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

class Jpeg2k : public ::testing::Test
{
protected:
    // Must be declared before m_Log, whose path is built from it. Members are destroyed in
    // reverse, so the capture ends before the directory object goes.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "log.oblog"};
};

TEST_F(Jpeg2k, LowPrecisionIsScaledByBitReplication)
{
    J2kComponent gray;
    gray.precision = 4;
    // Samples run row by row. Widening 4 bits to 8 repeats the nibble: 1 gives 0x11, 8 gives 0x88
    // and 15 gives 0xFF, where a plain shift would stop at 0xF0.
    gray.samples = {15, 1, 0, 8};
    for (bool jp2 : {false, true})
    {
        const Bytes bytes = MakeJ2k(2, 2, {gray}, jp2);
        uint32_t w = 0, h = 0;
        const CPath name(jp2 ? u"a.jp2" : u"a.j2k");
        ASSERT_TRUE(GetImageInfo(name, w, h, Block(bytes)));
        EXPECT_EQ(w, 2u);
        EXPECT_EQ(h, 2u);
        DecodedImage image;
        ASSERT_TRUE(DecodeImage(name, image, Block(bytes)));
        EXPECT_EQ(Pixel(image, 0, 0), 0xFFFFFFFFu);
        EXPECT_EQ(Pixel(image, 1, 0), 0xFF111111u);
        EXPECT_EQ(Pixel(image, 0, 1), 0xFF000000u);
        EXPECT_EQ(Pixel(image, 1, 1), 0xFF888888u);
        // By signature too.
        ASSERT_TRUE(DecodeImage(CPath(u"a.bin"), image, Block(bytes)));
    }
}

TEST_F(Jpeg2k, ComponentsMapToBgraAndSubsampledOnesRepeat)
{
    J2kComponent r, g, b, a;
    r.samples = {10, 20, 30, 40};
    g.samples = {50, 60, 70, 80};
    // One blue sample covers a 2 x 2 block, so 90 (0x5A) has to appear in all four pixels.
    b.dx = b.dy = 2;
    b.samples = {90};
    a.precision = 12;
    // 12-bit alpha keeps its top eight bits: 2048 >> 4 is 0x80 and 16 >> 4 is 1. The pixel with
    // alpha 0 still shows its colour, so nothing is premultiplied.
    a.samples = {4095, 0, 2048, 16};
    const Bytes bytes = MakeJ2k(2, 2, {r, g, b, a}, false);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.j2c"), image, Block(bytes)));
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF0A325Au);
    EXPECT_EQ(Pixel(image, 1, 0), 0x00143C5Au);
    EXPECT_EQ(Pixel(image, 0, 1), 0x801E465Au);
    EXPECT_EQ(Pixel(image, 1, 1), 0x0128505Au);
}

TEST_F(Jpeg2k, TwoComponentsAreRefused)
{
    J2kComponent c;
    c.samples = {1, 2, 3, 4};
    const Bytes bytes = MakeJ2k(2, 2, {c, c}, false);
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(CPath(u"a.jpc"), image, Block(bytes)));
    EXPECT_FALSE(image.m_Pixels);
    EXPECT_EQ(m_Log.Count("[jpeg2k][3]: Unsupported input data."), 1u);
}

TEST_F(Jpeg2k, BrokenDataLogsTheStep)
{
    const Bytes bytes = {0xFF, 0x4F, 0xFF, 0x51, 0, 1};
    DecodedImage image;
    EXPECT_FALSE(DecodeImage(CPath(u"a.j2k"), image, Block(bytes)));
    EXPECT_EQ(m_Log.Count("[jpeg2k][3]: Failed to read the header."), 1u);
    CJpeg2kDecoder unknown(7);
    EXPECT_FALSE(unknown.Decode(Block(bytes), image));
}

int32_t Clamp(double v)
{
    return v < 0 ? 0 : v > 255 ? 255 : int32_t(v);
}

TEST_F(Jpeg2k, Sycc420IsConvertedToRgb)
{
    // 3 x 3 luma (the odd last column and row use their pair's chroma), 2 x 2 chroma.
    J2kComponent y, cb, cr;
    y.samples = {100, 110, 120, 130, 140, 150, 160, 170, 180};
    cb.dx = cb.dy = cr.dx = cr.dy = 2;
    cb.samples = {100, 140, 128, 200};
    cr.samples = {160, 90, 30, 128};
    const Bytes bytes = MakeJ2k(3, 3, {y, cb, cr}, true, OPJ_CLRSPC_SYCC);
    DecodedImage image;
    ASSERT_TRUE(DecodeImage(CPath(u"a.jp2"), image, Block(bytes)));
    for (uint32_t py = 0; py < 3; ++py)
        for (uint32_t px = 0; px < 3; ++px)
        {
            const int32_t Y = y.samples[py * 3 + px];
            const int32_t u = cb.samples[(py / 2) * 2 + px / 2] - 128;
            const int32_t v = cr.samples[(py / 2) * 2 + px / 2] - 128;
            // Each chroma term is truncated toward zero before it meets the luma. At (0, 0) Y is
            // 100, u is -28 and v is 32, so R = 100 + 44, G = 100 - 13 and B = 100 - 49.
            const int32_t R = Clamp(Y + int32_t(1.402 * v));
            const int32_t G = Clamp(Y - int32_t(0.344 * u + 0.714 * v));
            const int32_t B = Clamp(Y + int32_t(1.772 * u));
            EXPECT_EQ(Pixel(image, px, py), 0xFF000000u | uint32_t(R) << 16 | uint32_t(G) << 8 | uint32_t(B))
                << px << "," << py;
        }
}

TEST_F(Jpeg2k, SyccLayoutsByHand)
{
    // 4:2:2 directly on an image made by OpenJPEG's own constructor.
    opj_image_cmptparm_t params[3] = {};
    const uint32_t dx[3] = {1, 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        params[i].dx = dx[i];
        params[i].dy = 1;
        // Three luma columns at a horizontal step of 2 need two chroma samples, the second serving
        // only the last column.
        params[i].w = i == 0 ? 3 : 2;
        params[i].h = 1;
        params[i].prec = 8;
    }
    opj_image_t* image = opj_image_create(3, params, OPJ_CLRSPC_SYCC);
    const int32_t luma[3] = {50, 60, 70}, cb[2] = {128, 255}, cr[2] = {200, 0};
    std::memcpy(image->comps[0].data, luma, sizeof luma);
    std::memcpy(image->comps[1].data, cb, sizeof cb);
    std::memcpy(image->comps[2].data, cr, sizeof cr);
    ColorSyccToRgb(image);
    EXPECT_EQ(image->color_space, OPJ_CLRSPC_SRGB);
    // The chroma planes must come back at luma width, since they now hold green and blue for every
    // pixel.
    EXPECT_EQ(image->comps[1].w, 3u);
    EXPECT_EQ(image->comps[2].dx, 1u);
    EXPECT_EQ(image->comps[0].data[0], Clamp(50 + int32_t(1.402 * 72)));
    // 1.772 * 127 truncates to 225, and 70 + 225 is over the range, so this checks the upper
    // clamp.
    EXPECT_EQ(image->comps[2].data[2], Clamp(70 + int32_t(1.772 * 127)));
    EXPECT_EQ(image->comps[1].data[2], Clamp(70 - int32_t(0.344 * 127 + 0.714 * -128)));
    opj_image_destroy(image);

    // 4:4:4 converts sample by sample; a layout outside the three stays sYCC.
    for (uint32_t chromaDy : {1u, 3u})
    {
        opj_image_cmptparm_t full[3] = {};
        for (auto& p : full)
        {
            p.dx = 1;
            p.dy = 1;
            p.w = 2;
            p.h = 1;
            p.prec = 8;
        }
        // A vertical step of 3 on one chroma component matches no supported layout, so samples and
        // colour space must both stay as they were.
        full[2].dy = chromaDy;
        opj_image_t* img = opj_image_create(3, full, OPJ_CLRSPC_SYCC);
        const int32_t y2[2] = {100, 100}, u2[2] = {28, 128}, v2[2] = {128, 228};
        std::memcpy(img->comps[0].data, y2, sizeof y2);
        std::memcpy(img->comps[1].data, u2, sizeof u2);
        std::memcpy(img->comps[2].data, v2, sizeof v2);
        ColorSyccToRgb(img);
        if (chromaDy == 1)
        {
            EXPECT_EQ(img->color_space, OPJ_CLRSPC_SRGB);
            EXPECT_EQ(img->comps[2].data[0], Clamp(100 + int32_t(1.772 * -100)));
            EXPECT_EQ(img->comps[0].data[1], Clamp(100 + int32_t(1.402 * 100)));
        }
        else
        {
            EXPECT_EQ(img->color_space, OPJ_CLRSPC_SYCC);
            EXPECT_EQ(img->comps[0].data[0], 100);
        }
        opj_image_destroy(img);
    }
}

} // namespace
