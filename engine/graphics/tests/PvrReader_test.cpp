/*
 * Builds PVR files in memory, plain or LZO-packed, and checks what the reader reports about them
 * and what it hands to a surface. A file is a 52-byte header followed by texels; a packed one is
 * the compressed file plus an 8-byte trailer that ends with the unpacked size. The helpers take
 * the stated sizes separately from the real ones, so the same code makes valid and lying files. A
 * recording surface stands in for the texture and counts uploads, which shows that a refused file
 * never reached it.
 */
#include "engine/graphics/PvrReader.h"
#include "os/file.h"
#include "testing/ByteBuilder.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <cstdlib>
#include <vector>

namespace
{

using ob::fs::CPath;
using ob::graphics::ISurfaceUpload;
using ob::graphics::PvrReader;
using Bytes = std::vector<uint8_t>;

// Records every upload; refuses a height other than its own, as the real surface does.
class RecordingSurface : public ISurfaceUpload
{
public:
    RecordingSurface(uint16_t width, uint16_t height) : m_Width(width), m_Height(height) {}
    uint16_t GetSurfaceWidth() const override { return m_Width; }
    uint16_t GetSurfaceHeight() const override { return m_Height; }
    bool UploadData(const uint8_t* pixels, uint32_t length, uint32_t width, uint32_t height) override
    {
        // Only the height is checked here, so a wrong width has to be caught by the reader before
        // it uploads.
        if (height != m_Height)
            return false;
        // The texels are copied, because the reader may have passed a pointer into its shared
        // buffer, which the next packed file overwrites.
        m_Texels.assign(pixels, pixels + length);
        m_UploadWidth = width;
        m_UploadHeight = height;
        ++m_Uploads;
        return true;
    }

    uint16_t m_Width, m_Height;
    Bytes m_Texels;
    uint32_t m_UploadWidth = 0, m_UploadHeight = 0;
    int m_Uploads = 0;
};

// dataSize is what the header claims and texelBytes is what really follows, so a test can make
// them disagree. The magic must have at least four characters.
Bytes MakePvr(uint32_t width, uint32_t height, uint8_t pixelType, uint32_t dataSize, size_t texelBytes,
              const char* magic = "PVR!")
{
    testing_support::ByteBuilder b;
    // Height comes before width. The pixel type sits in the low byte with a flag bit above it, so
    // type 5 is stored as 0x8005. These seven words, 16 zero bytes, the magic and the last word
    // add up to 28 + 16 + 4 + 4 = 52 bytes.
    b.U32(52).U32(height).U32(width).U32(0).U32(pixelType | 0x8000u).U32(dataSize).U32(32);
    b.Zeros(16).Text(std::string(magic, 4)).U32(1);
    for (size_t i = 0; i < texelBytes; ++i)
        b.U8(uint8_t(i * 13 + 1));
    return b.Take();
}

// Compresses the file and appends the trailer. The stated size goes in unchecked, so that callers
// can make it wrong.
Bytes Pack(const Bytes& plain, uint32_t statedSize)
{
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    // LZO can make incompressible data larger, by up to a sixteenth plus 67 bytes, and the
    // compressor does not check the room it has.
    Bytes out(plain.size() + plain.size() / 16 + 64 + 3 + 8);
    lzo_uint length = 0;
    EXPECT_EQ(lzo_init(), LZO_E_OK);
    EXPECT_EQ(lzo1x_1_compress(plain.data(), plain.size(), out.data(), &length, work.data()), LZO_E_OK);
    out.resize(length);
    testing_support::ByteBuilder trailer;
    trailer.U32(0xDEADBEEF).U32(statedSize);
    out.insert(out.end(), trailer.Data().begin(), trailer.Data().end());
    return out;
}

Bytes Pack(const Bytes& plain)
{
    return Pack(plain, uint32_t(plain.size()));
}

TEST(PvrReader, HeaderAndPixelTypeTable)
{
    struct Case
    {
        uint8_t type;
        uint32_t format;
    };
    // Each pair is a pixel type and the format GetInfo must report. Format 0 marks types without a
    // mapping, for which the call has to fail.
    const Case cases[] = {{0, 3},   {1, 6},   {2, 5},   {5, 1},  {16, 4},  {17, 7},
                          {18, 2},  {19, 5},  {24, 9},  {25, 8}, {32, 11}, {34, 13},
                          {36, 15}, {54, 10}, {64, 16}, {3, 0},  {26, 0},  {255, 0}};
    for (const Case& c : cases)
    {
        const Bytes pvr = MakePvr(16, 8, c.type, 64, 64);
        uint32_t w = 0, h = 0, f = 0;
        EXPECT_EQ(PvrReader::GetInfo(CPath(u"a.pvr"), &w, &h, &f, pvr.data(), uint32_t(pvr.size())),
                  c.format != 0)
            << int(c.type);
        if (c.format)
        {
            EXPECT_EQ(w, 16u);
            EXPECT_EQ(h, 8u);
            EXPECT_EQ(f, c.format);
        }
    }
    const Bytes pvr = MakePvr(16, 8, 5, 64, 64);
    // Each output pointer may be null when the caller wants only the yes or no.
    EXPECT_TRUE(
        PvrReader::GetInfo(CPath(u"a.pvr"), nullptr, nullptr, nullptr, pvr.data(), uint32_t(pvr.size())));
}

TEST(PvrReader, AnyWrongMagicByteIsRefused)
{
    // Each string spoils a different one of the four bytes, so a comparison that skips a position
    // would be noticed.
    for (const char* magic : {"XVR!", "PXR!", "PVX!", "PVRX"})
    {
        const Bytes pvr = MakePvr(4, 4, 5, 64, 64, magic);
        RecordingSurface surface(4, 4);
        EXPECT_FALSE(
            PvrReader::GetInfo(CPath(u"a.pvr"), nullptr, nullptr, nullptr, pvr.data(), uint32_t(pvr.size())));
        EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), &surface, pvr.data(), uint32_t(pvr.size())));
        EXPECT_EQ(surface.m_Uploads, 0);
    }
}

TEST(PvrReader, UploadLengths)
{
    struct Case
    {
        uint8_t type;
        uint32_t width, height, dataSize;
        uint32_t expected;
    };
    // For the PVRTC types the header states a size of 0, so the length must come from the
    // dimensions at 8 bytes a block. A 4 x 4 image of type 25 is one block but counts as 2 x 2,
    // giving 32 bytes.
    const Case cases[] = {
        {25, 4, 4, 0, 32},          // PVRTC4: at least 2 x 2 blocks
        {25, 32, 16, 0, 8 * 4 * 8}, // 8 x 4 blocks
        {24, 32, 16, 0, 4 * 4 * 8}, // PVRTC2: width / 8
        {24, 8, 4, 0, 32},          // a height below 8 counts as 2 block rows
        {5, 4, 4, 64, 64},          // the header's data size
        {36, 8, 8, 64, 64},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PvrReader::UploadLength(c.type, c.width, c.height, c.dataSize), c.expected);
        const Bytes pvr = MakePvr(c.width, c.height, c.type, c.dataSize, c.expected);
        RecordingSurface surface(uint16_t(c.width), uint16_t(c.height));
        ASSERT_TRUE(PvrReader::Load(CPath(u"a.pvr"), &surface, pvr.data(), uint32_t(pvr.size())))
            << int(c.type);
        // The upload must begin right after the 52-byte header and run to the end of the file.
        EXPECT_EQ(surface.m_Texels, Bytes(pvr.begin() + 52, pvr.end()));
        EXPECT_EQ(surface.m_UploadWidth, c.width);
        EXPECT_EQ(surface.m_UploadHeight, c.height);
    }
}

TEST(PvrReader, SizeMismatchAndShortDataFailWithoutUpload)
{
    const Bytes pvr = MakePvr(8, 8, 5, 256, 256);
    // The narrower surface has the right height and would accept the upload, so its refusal proves
    // that the reader compares widths itself.
    RecordingSurface narrower(4, 8), shorter(8, 4);
    EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), &narrower, pvr.data(), uint32_t(pvr.size())));
    EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), &shorter, pvr.data(), uint32_t(pvr.size())));
    EXPECT_EQ(narrower.m_Uploads + shorter.m_Uploads, 0);
    EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), nullptr, pvr.data(), uint32_t(pvr.size())));

    RecordingSurface surface(8, 8);
    // Texel data shorter than the header says, a header cut short, and a PVRTC image without its blocks.
    const Bytes lying = MakePvr(8, 8, 5, 257, 256);
    // An 8 x 8 image of type 25 needs 2 x 2 blocks of 8 bytes, 32 in all; this one is a single
    // byte short.
    const Bytes pvrtc = MakePvr(8, 8, 25, 0, 31);
    for (const Bytes* bad : {&lying, &pvrtc})
        EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), &surface, bad->data(), uint32_t(bad->size())));
    // 51 is one byte less than the header, the largest size that must still be refused as too
    // short.
    for (uint32_t size : {0u, 20u, 51u})
    {
        EXPECT_FALSE(PvrReader::Load(CPath(u"a.pvr"), &surface, pvr.data(), size));
        EXPECT_FALSE(PvrReader::GetInfo(CPath(u"a.pvr"), nullptr, nullptr, nullptr, pvr.data(), size));
    }
    EXPECT_EQ(surface.m_Uploads, 0);
}

TEST(PvrReader, PackedFilesUnpackIntoTheSharedBufferUpToItsSize)
{
    // A file that fills the shared buffer exactly must use it; one byte more must go to a buffer
    // of its own.
    for (uint32_t extra : {0u, 1u})
    {
        const uint32_t total = PvrReader::kSharedBufferSize + extra;
        const Bytes plain = MakePvr(256, 256, 5, total - 52, total - 52);
        const Bytes packed = Pack(plain);
        // Decompress redirects data and size to the unpacked file, so it gets copies and the
        // packed vector stays usable for Load.
        const uint8_t* data = packed.data();
        uint32_t size = uint32_t(packed.size());
        uint8_t* buffer = nullptr;
        bool allocated = true;
        ASSERT_TRUE(PvrReader::Decompress(data, size, buffer, allocated));
        EXPECT_EQ(size, total);
        EXPECT_EQ(allocated, extra != 0);
        EXPECT_EQ(buffer == PvrReader::SharedBuffer(), extra == 0);
        EXPECT_EQ(Bytes(data, data + size), plain);
        // An allocated buffer belongs to the caller and is released with free; the shared one must
        // not be.
        if (allocated)
            std::free(buffer);

        RecordingSurface surface(256, 256);
        // The upper-case extension is deliberate: packed data must load under it too.
        EXPECT_TRUE(PvrReader::Load(CPath(u"tex.PVRLZO"), &surface, packed.data(), uint32_t(packed.size())));
        EXPECT_EQ(surface.m_Texels.size(), total - 52u);
    }
}

TEST(PvrReader, LyingTrailersAndBrokenStreamsAreRefused)
{
    const Bytes plain = MakePvr(16, 16, 5, 1024, 1024);
    RecordingSurface surface(16, 16);
    Bytes cut = Pack(plain);
    // Removes the second half of the stream but keeps the 8-byte trailer, so the stated size is
    // still right and only the stream is broken.
    cut.erase(cut.begin() + long(cut.size() / 2), cut.end() - 8);
    Bytes garbage = Pack(plain);
    // Damages every third byte and stops before the trailer, for the same reason.
    for (size_t i = 0; i + 8 < garbage.size(); i += 3)
        garbage[i] ^= 0x5A;
    const Bytes inputs[] = {
        Pack(plain, uint32_t(plain.size()) - 1),   // the stream overruns the stated size
        Pack(plain, uint32_t(plain.size()) + 100), // the stream stops short of it
        Pack(plain, 0x7FFFFFF0u),                  // a huge size: allocation or stop short
        cut,
        garbage,
        Bytes{1, 2, 3},
        Bytes{0x11, 0, 0, 0, 0, 0, 0, 0xFF}, // an empty stream whose trailer asks for 4 GiB
    };
    for (const Bytes& packed : inputs)
    {
        const uint8_t* data = packed.data();
        uint32_t size = uint32_t(packed.size());
        uint8_t* buffer = nullptr;
        bool allocated = false;
        EXPECT_FALSE(PvrReader::Decompress(data, size, buffer, allocated));
        // After a failure the flag must be false, since the caller would otherwise free a buffer
        // it does not own.
        EXPECT_FALSE(allocated);
        EXPECT_FALSE(PvrReader::Load(CPath(u"a.lzo"), &surface, packed.data(), uint32_t(packed.size())));
    }
    EXPECT_EQ(surface.m_Uploads, 0);
}

TEST(PvrReader, ReadsTheFileWhenNoDataIsGiven)
{
    testing_support::TempDir dir;
    const Bytes plain = MakePvr(4, 4, 25, 0, 32);
    const Bytes packed = Pack(plain);
    ASSERT_TRUE(os::WriteWholeFile(dir / "a.pvr", plain.data(), plain.size()));
    ASSERT_TRUE(os::WriteWholeFile(dir / "b.lzo", packed.data(), packed.size()));
    for (const char* name : {"a.pvr", "b.lzo"})
    {
        uint32_t w = 0, f = 0;
        // Without a data pointer the reader opens the path itself. Both names must give the same
        // answers, so unpacking has to happen on this road as well.
        EXPECT_TRUE(PvrReader::GetInfo(CPath::FromUtf8(dir / name), &w, nullptr, &f));
        EXPECT_EQ(w, 4u);
        EXPECT_EQ(f, 8u);
        RecordingSurface surface(4, 4);
        EXPECT_TRUE(PvrReader::Load(CPath::FromUtf8(dir / name), &surface));
        EXPECT_EQ(surface.m_Texels.size(), 32u);
    }
    RecordingSurface surface(4, 4);
    // A file that does not exist is an ordinary failure, reported by the return value.
    EXPECT_FALSE(PvrReader::Load(CPath::FromUtf8(dir / "missing.pvr"), &surface));
}

} // namespace
