/*
 * Checks the Ogg Vorbis decoder and its float-to-PCM conversion against streams encoded in memory.
 * The fixture functions build the bytes, OpenDecoder hands them to a decoder and opens it, and
 * DecodeAll drains it so that the result can be compared with what was encoded. Tests that need
 * broken pages find the page boundaries with Pages and rewrite single pages with DamagePage before
 * the stream is opened. Vorbis is lossy, so amplitudes are held to limits, while sample counts of
 * undamaged streams are checked exactly.
 */
#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/COggDecoder.h"

#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace ob::sound;
using fixtures::MakeOggVorbis;
using fixtures::OggOptions;
using fixtures::Tone;

namespace
{

// Reads on from the decoder's present position until Read returns 0, so after an earlier Read it
// gives just the remainder. Read counts bytes, hence got / 2 samples.
std::vector<int16_t> DecodeAll(COggDecoder& decoder)
{
    std::vector<int16_t> all;
    int16_t chunk[4096];
    while (uint32_t got = decoder.Read(chunk, sizeof(chunk)))
        all.insert(all.end(), chunk, chunk + got / 2);
    return all;
}

// data is declared before decoder, so it is built first and destroyed last, and the pointer given
// to SetStream stays valid for the decoder's whole life. The result of Open is kept in a field
// because ASSERT_TRUE cannot be used in a constructor.
struct OpenDecoder
{
    explicit OpenDecoder(std::vector<uint8_t> bytes) : data(std::move(bytes))
    {
        decoder.SetStream(data.data(), static_cast<uint32_t>(data.size()));
        opened = decoder.Open();
    }
    std::vector<uint8_t> data;
    COggDecoder decoder;
    bool opened = false;
};

bool HasPageStart(const std::vector<uint8_t>& data, size_t from)
{
    // Adding 4 to i, rather than taking 4 from size(), avoids an unsigned wrap when the data is
    // shorter than four bytes.
    for (size_t i = from; i + 4 <= data.size(); ++i)
        if (std::memcmp(&data[i], "OggS", 4) == 0)
            return true;
    return false;
}

struct PageSpan
{
    size_t offset, headerLength, bodyLength;
};

// Walks by the lengths stated in the pages and never looks for "OggS", so data must start on a
// page and hold whole pages. Byte 26 gives the number of segments, whose lengths follow the 27
// fixed header bytes. With two segments of 255 and 10 bytes the header takes 29 bytes, the body
// 265, and the next page starts 294 bytes on.
std::vector<PageSpan> Pages(const std::vector<uint8_t>& data)
{
    std::vector<PageSpan> pages;
    for (size_t at = 0; at + 27 <= data.size();)
    {
        const size_t segments = data[at + 26];
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += data[at + 27 + i];
        pages.push_back({at, 27 + segments, body});
        at += 27 + segments + body;
    }
    return pages;
}

// Lets `change` alter a page, then gives it a valid checksum again so the sync layer accepts it.
void DamagePage(std::vector<uint8_t>& data, const PageSpan& span, const std::function<void(uint8_t*)>& change)
{
    // The change is made in place and must leave the segment table alone, since the checksum below
    // still uses the lengths measured before it.
    change(&data[span.offset]);
    ogg_page page;
    page.header = &data[span.offset];
    page.header_len = static_cast<long>(span.headerLength);
    page.body = &data[span.offset + span.headerLength];
    page.body_len = static_cast<long>(span.bodyLength);
    ogg_page_checksum_set(&page);
}

} // namespace

TEST(FloatToPcm16, CutsTowardZeroThenClamps)
{
    struct Case
    {
        float in;
        int16_t out;
    };
    // The scale is 32768, so 0.5 gives 16384 and 1.0 gives 32768, which is clamped to 32767.
    // -0.99999 scales to about -32767.67 and gives -32767, where rounding down would give -32768.
    // A plain cast of NaN or infinity to an integer is undefined in C++, so those rows need care
    // in the conversion.
    const Case cases[] = {
        {1.0f, 32767},
        {-1.0f, -32768},
        {0.99999f, 32767},
        {0.5f, 16384},
        {-0.5f, -16384},
        {0.00003f, 0},
        {-0.00003f, 0},
        {-0.99999f, -32767},
        {2.0f, 32767},
        {-2.0f, -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToPcm16(c.in), c.out) << c.in;
}

TEST(COggDecoder, MonoChunkIsHalfTheBytesInSamplesAndTheWholeStreamDecodes)
{
    const size_t frames = 22050 * 2;
    OpenDecoder d(MakeOggVorbis(1, 22050, frames, Tone(440, 22050)));
    ASSERT_TRUE(d.opened);
    EXPECT_EQ(d.decoder.SampleRate(), 22050);
    EXPECT_FALSE(d.decoder.IsStereo());

    int16_t chunk[4096];
    EXPECT_EQ(d.decoder.Read(chunk, 8192), 8192u); // 4096 samples, about 0.186 s
    const std::vector<int16_t> rest = DecodeAll(d.decoder);
    // The first Read took 4096 of the 44100 samples, so 40004 must be left: none lost or repeated
    // between two calls.
    EXPECT_EQ(4096 + rest.size(), frames);
    EXPECT_TRUE(d.decoder.IsAtEnd());
    EXPECT_EQ(d.decoder.Read(chunk, 8192), 0u);
    EXPECT_DOUBLE_EQ(d.decoder.GetLength(), 2.0);
}

TEST(COggDecoder, StereoFramesAreLeftThenRight)
{
    // Left carries a loud tone, right is silent.
    const auto sample = [](int channel, size_t frame)
    { return channel == 0 ? static_cast<float>(0.8 * std::sin(2 * M_PI * 440 * frame / 44100.0)) : 0.0f; };
    // The left peak is about 0.8 * 32767 = 26200. The limits of 20000 and 2000 leave room for
    // coding loss and for a little leakage into the silent channel, but not for swapped channels.
    OpenDecoder d(MakeOggVorbis(2, 44100, 44100, sample));
    ASSERT_TRUE(d.opened);
    EXPECT_TRUE(d.decoder.IsStereo());
    const std::vector<int16_t> pcm = DecodeAll(d.decoder);
    // An assertion rather than an expectation: the loop below reads pcm[i + 1] and needs an even
    // count.
    ASSERT_EQ(pcm.size(), 2u * 44100);
    int peakLeft = 0, peakRight = 0;
    for (size_t i = 0; i < pcm.size(); i += 2)
    {
        peakLeft = std::max(peakLeft, std::abs(int(pcm[i])));
        peakRight = std::max(peakRight, std::abs(int(pcm[i + 1])));
    }
    EXPECT_GT(peakLeft, 20000);
    EXPECT_LT(peakRight, 2000);
}

TEST(COggDecoder, OpensOnlyMonoOrStereoVorbis)
{
    std::vector<uint8_t> good = MakeOggVorbis(1, 22050, 4000, Tone(440, 22050));
    std::vector<uint8_t> damagedHeader = good;
    // The setup header sits on the second page; cut the stream inside it.
    damagedHeader.resize(200);
    std::vector<uint8_t> noise(5000);
    // A fixed formula instead of random numbers, so a failure can be repeated. The product is
    // shifted first and then cut to its low byte.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 7919 >> 3);

    struct Case
    {
        const char* name;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {"three channels", MakeOggVorbis(3, 22050, 4000, Tone(440, 22050))},
        {"not ogg", noise},
        {"cut in the headers", damagedHeader},
        {"empty", {}},
    };
    for (const Case& c : cases)
    {
        OpenDecoder d(c.data);
        EXPECT_FALSE(d.opened) << c.name;
        // SetStream was called before Open, so a failed Open has to drop the stream again; Read
        // then returns 0 instead of decoding.
        EXPECT_FALSE(d.decoder.HasStream()) << c.name;
        int16_t chunk[16];
        EXPECT_EQ(d.decoder.Read(chunk, sizeof(chunk)), 0u) << c.name;
    }
}

TEST(COggDecoder, SkipsAnotherCodecsStreamBeforeTheVorbisOne)
{
    OggOptions options;
    options.foreignStreamFirst = true;
    OpenDecoder d(MakeOggVorbis(1, 22050, 22050, Tone(300, 22050), options));
    ASSERT_TRUE(d.opened);
    // The full count shows that the foreign packets neither replaced nor added to the Vorbis
    // audio.
    EXPECT_EQ(DecodeAll(d.decoder).size(), 22050u);
    EXPECT_DOUBLE_EQ(d.decoder.GetLength(), 1.0);
}

TEST(COggDecoder, LengthStepsBackWhenTheLastChunkHoldsNoPageStart)
{
    OggOptions options;
    options.pageFill = 60000; // big pages, the last one longer than a chunk
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 3, fixtures::Noise(), options);
    // These two checks prove that the fixture really made the wanted case. The first also keeps
    // size() - 8192 from wrapping below zero.
    ASSERT_GT(data.size(), 8192u);
    ASSERT_FALSE(HasPageStart(data, data.size() - 8192));
    OpenDecoder d(data);
    ASSERT_TRUE(d.opened);
    EXPECT_DOUBLE_EQ(d.decoder.GetLength(), 3.0);
}

TEST(COggDecoder, TruncatedStreamEndsWithItsPages)
{
    std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 4, fixtures::Noise());
    // The cut may fall inside a page. A partial page is never complete, so its audio is lost and
    // the count stays below the 88200 encoded samples.
    data.resize(data.size() / 2);
    OpenDecoder d(data);
    ASSERT_TRUE(d.opened);
    const size_t samples = DecodeAll(d.decoder).size();
    EXPECT_GT(samples, 4096u);
    EXPECT_LT(samples, 22050u * 4);
    EXPECT_TRUE(d.decoder.IsAtEnd());
    EXPECT_GT(d.decoder.GetLength(), 0.0); // the last complete page
}

TEST(COggDecoder, SeekLandsOnTheTargetSample)
{
    const int rate = 22050;
    const size_t frames = rate * 3;
    // Noise: a seek that lands a block early or late shows as a mismatch at once. Small pages give
    // the bisection something to do.
    OggOptions smallPages;
    smallPages.pageFill = 600;
    const std::vector<uint8_t> plain = MakeOggVorbis(1, rate, frames, fixtures::Noise(), smallPages);
    // Every other audio page says no packet ends on it (granule -1): it tells no position.
    std::vector<uint8_t> sparse = plain;
    const std::vector<PageSpan> pages = Pages(sparse);
    ASSERT_GT(pages.size(), 20u);
    // Bytes 6 to 13 of a page hold its granule position, and all bits set reads as -1. The first
    // three pages are left alone, and so is the last one, whose position marks the end of the
    // stream.
    for (size_t i = 3; i + 1 < pages.size(); i += 2)
        DamagePage(sparse, pages[i], [](uint8_t* page) { std::memset(page + 6, 0xFF, 8); });

    // One straight decode serves as the reference for both variants, because the sparse copy
    // differs in page positions and checksums but carries the same packets.
    OpenDecoder reference(plain);
    ASSERT_TRUE(reference.opened);
    const std::vector<int16_t> all = DecodeAll(reference.decoder);
    ASSERT_EQ(all.size(), frames);

    // The cast gives both list elements the same type; with a plain &sparse the list would mix
    // const and non-const pointers and not compile.
    for (const std::vector<uint8_t>* data : {&plain, static_cast<const std::vector<uint8_t>*>(&sparse)})
    {
        OpenDecoder d(*data);
        ASSERT_TRUE(d.opened);
        // The same decoder is used for the whole list, so each seek starts from the state the last
        // one left, and the targets jump both back and forward. 0.25 s is sample 5512, as 5512.5
        // is cut.
        for (double seconds : {1.5, 0.25, 2.9, 0.01, 1.0})
        {
            ASSERT_TRUE(d.decoder.Seek(seconds)) << seconds;
            const size_t target = static_cast<size_t>(seconds * rate);
            int16_t chunk[2048];
            const uint32_t got = d.decoder.Read(chunk, sizeof(chunk));
            ASSERT_GT(got, 0u);
            int worst = 0;
            for (uint32_t i = 0; i < got / 2 && target + i < all.size(); ++i)
                worst = std::max(worst, std::abs(chunk[i] - all[target + i]));
            EXPECT_LT(worst, 64) << (data == &plain ? "plain " : "sparse ") << seconds;
        }
    }
}

TEST(COggDecoder, SeekFailsBelowAMillisecondAndBeyondTheEnd)
{
    OpenDecoder d(MakeOggVorbis(1, 22050, 22050, Tone(440, 22050)));
    ASSERT_TRUE(d.opened);
    EXPECT_FALSE(d.decoder.Seek(0.0005));
    EXPECT_FALSE(d.decoder.Seek(-1.0));
    EXPECT_FALSE(d.decoder.Seek(5.0));
    // NaN makes every ordered comparison false, so a range check has to be written in a way that
    // refuses it too.
    EXPECT_FALSE(d.decoder.Seek(std::numeric_limits<double>::quiet_NaN()));
}

TEST(COggDecoder, DamagedPagesAreLoggedAndDecodingGoesOn)
{
    std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 4, fixtures::Noise());
    const std::vector<PageSpan> pages = Pages(data);
    ASSERT_GE(pages.size(), 8u);
    // A page libogg refuses (stream structure version 1), and a page of audio packets turned to
    // noise (libvorbis decodes those into noise rather than refusing them).
    DamagePage(data, pages[3], [](uint8_t* page) { page[4] = 1; });
    // XOR on every third body byte leaves the lengths as they are, so the page is still framed
    // correctly and its packets reach libvorbis.
    DamagePage(data, pages[5],
               [&](uint8_t* page)
               {
                   for (size_t i = 0; i < pages[5].bodyLength; i += 3)
                       page[pages[5].headerLength + i] ^= 0xA5;
               });

    sound_test::LogCapture log;
    OpenDecoder d(data);
    ASSERT_TRUE(d.opened);
    const size_t samples = DecodeAll(d.decoder).size();
    EXPECT_TRUE(d.decoder.IsAtEnd());
    EXPECT_GT(samples, 22050u * 2);
    // Both pages carry valid checksums, so the refusal comes from ogg_stream_pagein and not from
    // the sync layer. One count means the noisy page did not cause this message as well.
    EXPECT_EQ(log.Count("sound", 2, "ogg_stream_pagein failed"), 1);
}
