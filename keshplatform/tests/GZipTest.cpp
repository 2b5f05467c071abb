/*
 * Packs and unpacks gzip data in memory and compares the outcome with known text, calling zlib
 * directly for streams that must be refused. Text usually goes through Compressed, then Inflate,
 * then Bytes, and the end of that path is compared with the start. Failures are judged by the
 * success flag and size of the result, and in two tests also by the log records captured while the
 * call ran. The last test is separate and pins the version string.
 */
#include "kesh/Version.h"
#include "kesh/common/GZipUtils.h"

#include "testing/KeshLogCapture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>

namespace
{

namespace gz = kesh::common::gzip;

// The length comes from size, so zero bytes inside the data survive. A result of size 0 gives an
// empty string without reading data, which lets failed results be compared too.
std::string Bytes(const gz::Result& r)
{
    return r.size ? std::string(r.data.get(), r.size) : std::string();
}

std::string Compressed(const std::string& text)
{
    const gz::Result r = gz::Compress(text.data(), static_cast<unsigned>(text.size()), 9);
    EXPECT_TRUE(r.success);
    return Bytes(r);
}

gz::Result Inflate(const std::string& bytes)
{
    return gz::Decompress(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// A deflate stream of another wrapping, made with zlib directly (15: zlib header, -15: raw).
std::string Deflated(const std::string& text, int windowBits)
{
    // Zeroing leaves zalloc, zfree and opaque null, which deflateInit2 reads as a request for
    // zlib's own allocators.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs the initialised stream, since the bound depends on its settings. With
    // that much room a single Z_FINISH call reaches Z_STREAM_END.
    std::string out(deflateBound(&s, text.size()), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    // avail_out now holds the unused tail, so the subtraction leaves the bytes written.
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

std::string Random(size_t size, unsigned seed)
{
    // A fixed seed repeats the same text on each run. The characters fall in 32 to 95, so the text
    // packs poorly and keeps the compressed input long.
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (auto& c : s)
        c = static_cast<char>(rng() % 64 + 32);
    return s;
}

TEST(KeshGzip, EmptyInputMakesACompleteMember)
{
    const gz::Result r = gz::Compress(nullptr, 0, 9);
    ASSERT_TRUE(r.success);
    // 10 header bytes, 2 for an empty deflate block and 8 for the checksum and length.
    EXPECT_EQ(r.size, 20u);
    EXPECT_EQ(static_cast<unsigned char>(r.data.get()[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(r.data.get()[1]), 0x8B);
    const gz::Result back = gz::Decompress(r.data.get(), r.size);
    EXPECT_TRUE(back.success);
    EXPECT_EQ(back.size, 0u);

    // Zero bytes are not a gzip member, so this fails, whereas the empty member above succeeds
    // with the same size of 0.
    const gz::Result nothing = gz::Decompress(nullptr, 0);
    EXPECT_FALSE(nothing.success);
    EXPECT_EQ(nothing.size, 0u);
}

TEST(KeshGzip, RoundTripsAcrossInflateSteps)
{
    // The sizes fall just below, on and just above 16384, where an off-by-one at a step's end
    // would show. 200000 is 12 such steps and 3392 bytes more.
    for (size_t size : {size_t(1), size_t(16383), size_t(16384), size_t(16385), size_t(200000)})
    {
        const std::string text = Random(size, static_cast<unsigned>(size));
        const gz::Result r = Inflate(Compressed(text));
        EXPECT_TRUE(r.success) << size;
        EXPECT_EQ(Bytes(r), text) << size;
    }
    // The opposite of random text: very little input expands into a lot of output.
    const std::string text(100000, 'a');
    EXPECT_EQ(Bytes(Inflate(Compressed(text))), text);
}

TEST(KeshGzip, BrokenAndForeignInput)
{
    const std::string text = Random(100000, 3);
    const std::string member = Compressed(text);

    struct Case
    {
        const char* name;
        std::string input;
        bool success;
        bool empty;
    };
    // The first three rows fail before any output appears. The last two are cut members that fail
    // after some text was decoded; "no trailer" loses the final four bytes, which hold the length,
    // though the deflate data is whole.
    const Case cases[] = {
        {"zlib-wrapped", Deflated(text, 15), false, true},
        {"raw deflate", Deflated(text, -15), false, true},
        {"not compressed", "plain text, not gzip", false, true},
        {"first half", member.substr(0, member.size() / 2), false, false},
        {"no trailer", member.substr(0, member.size() - 4), false, false},
    };
    for (const auto& c : cases)
    {
        const gz::Result r = Inflate(c.input);
        EXPECT_EQ(r.success, c.success) << c.name;
        EXPECT_EQ(r.size == 0, c.empty) << c.name;
        // Partial output must be genuine text up to where it stops. For rows without output both
        // sides are empty.
        EXPECT_EQ(Bytes(r), text.substr(0, r.size)) << c.name << ": a prefix of the original";
    }
}

TEST(KeshGzip, OnlyTheFirstMemberIsRead)
{
    const std::string first = Compressed("first");
    const std::string second = Compressed("second");
    gz::Result r = Inflate(first + second);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(Bytes(r), "first");
    r = Inflate(first + "trailing junk");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(Bytes(r), "first");
}

TEST(KeshGzip, BadLevelFailsWithAnErrorRecord)
{
    testing_support::KeshLogCapture capture;
    // zlib takes levels 0 to 9, or -1 for its default, so 42 makes deflateInit return
    // Z_STREAM_ERROR.
    const gz::Result r = gz::Compress("x", 1, 42);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.size, 0u);
    ASSERT_EQ(capture.Texts(2).size(), 1u);
    EXPECT_EQ(capture.Texts(2)[0], "deflateInit failed");
    EXPECT_EQ(capture.Records()[0].Attr("ret"), std::to_string(Z_STREAM_ERROR));

    // Without this the earlier record would still be counted below.
    capture.Clear();
    Inflate(Deflated("abc", 15));
    ASSERT_EQ(capture.Texts(2).size(), 1u);
    EXPECT_EQ(capture.Texts(2)[0], "inflate failed");
}

TEST(KeshGzip, OutputPastTheLimitFails)
{
    // A few kilobytes that inflate to a megabyte.
    const std::string packed = Compressed(std::string(1 << 20, '\0'));
    ASSERT_LT(packed.size(), 4096u);
    struct Case
    {
        uint32_t limit;
        bool ok;
    };
    // The limit is inclusive: 1048576 bytes pass a limit of 1048576 and fail one of 1048575. A
    // limit of 0 allows no output; it does not mean unlimited.
    for (const Case c :
         {Case{1u << 20, true}, Case{(1u << 20) - 1, false}, Case{16384, false}, Case{0, false}})
    {
        testing_support::KeshLogCapture capture;
        const gz::Result r = gz::Decompress(packed.data(), static_cast<unsigned>(packed.size()), c.limit);
        EXPECT_EQ(r.success, c.ok) << c.limit;
        // Going past the limit drops what was already inflated, unlike cut input, which keeps its
        // prefix.
        EXPECT_EQ(r.size, c.ok ? 1u << 20 : 0u) << c.limit;
        if (!c.ok)
        {
            ASSERT_EQ(capture.Texts(2).size(), 1u);
            EXPECT_EQ(capture.Texts(2)[0], "inflate failed: output larger than the limit");
        }
    }
    EXPECT_EQ(gz::kDefaultMaxOutput, 256u << 20);
}

TEST(KeshVersion, FixedBanner)
{
    EXPECT_STREQ(kesh::GetVersionString(),
                 "VestraPlatformLibs v2.3.4.37 (fernwick @ 34f0d2e). Built on: 2014-12-22 11:39:30");
    // EXPECT_EQ on two char pointers compares addresses, so both calls must return the same stored
    // string.
    EXPECT_EQ(kesh::GetVersionString(), kesh::GetVersionString());
}

} // namespace
