/*
 * Plays short clips, encoded on the spot, through the whole video path: reader, block cursor,
 * decoder, colour conversion, surface upload and the factory that loads packaged assets. Every
 * frame of a clip has its own flat brightness, so a single pixel tells which frame is on show,
 * both in the video's own buffer and in the fake device's texture. Playback time is mostly written
 * directly instead of waiting for a clock. The time system, thread pool, decode hook and video
 * services are static settings, so whatever sets one must also clear it before the object behind
 * it is destroyed.
 */
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CVideo.h"
#include "engine/graphics/CWebMStream.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"
#include "engine/graphics/tests/VideoTestSupport.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CVideoAssetDesc.h"
#include "engine/res/CVideosFactory.h"
#include "engine/res/ResultCodes.h"
#include "os/clock.h"
#include "os/file.h"
#include "testing/RendererTestSupport.h"
#include "tools/packager/PackageBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

using namespace ob::graphics;
using video_test::Bytes;
using video_test::ClipSpec;
using video_test::GreyOf;
using video_test::LumaOf;
using video_test::MakeClip;

// Encoding is slow, so the clip is made on first use and then shared. It has 30 frames of 100 ms,
// 3000 ms in all, with keyframes at 0, 1000 and 2000.
const Bytes& Clip30()
{
    static const Bytes clip = MakeClip(ClipSpec{});
    return clip;
}

// Ten frames longer, which adds a keyframe at 3000. A jump to 2150 then has one keyframe before
// the target and one after it.
const Bytes& Clip40()
{
    static const Bytes clip = []
    {
        ClipSpec spec;
        spec.frames = 40;
        return MakeClip(spec);
    }();
    return clip;
}

// Which frame a grey picture shows (the nearest LumaOf), or -1.
int FrameOfGrey(int grey)
{
    // Luma rises by 7 per frame, which the conversion stretches to 8 or 9 grey levels until it
    // reaches 255. Frame 12 is grey 102 and frame 13 is 111, so a tolerance of 3 absorbs coding
    // loss without reaching a neighbour.
    int best = -1, bestDistance = 1000;
    for (int i = 0; i < 40; ++i)
    {
        const int d = std::abs(GreyOf(LumaOf(i)) - grey);
        if (d < bestDistance)
            best = i, bestDistance = d;
    }
    return bestDistance <= 3 ? best : -1;
}

// Records the times of the blocks handed to the decoder.
struct DecodeCounter
{
    // The hook captures this and is static to the stream class, so the counter has to stay at one
    // address while it is installed. It sees decodes from the moment it is constructed, which lets
    // a test leave out earlier draws.
    DecodeCounter()
    {
        CWebMStream::SetDecodeHook([this](const WebMBlock& b) { times.push_back(b.m_Time); });
    }
    // Clears the hook without restoring an earlier one, so two counters must not overlap.
    ~DecodeCounter() { CWebMStream::SetDecodeHook({}); }
    std::vector<int64_t> times;
};

TEST(OBMkvReaderTest, ReadAnswersZeroOnlyForWholeReads)
{
    const uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const OBMkvReader reader(data, 8);
    struct Case
    {
        // A read must start inside the data and end no later than its size. Position 7 with length
        // 2 would end at 9, past 8. An empty read is accepted at 3 but refused at 8, because 8 is
        // already past the last byte.
        int64_t pos, len;
        int result;
    } const cases[] = {{0, 8, 0}, {6, 2, 0}, {3, 0, 0}, {7, 2, -1}, {8, 0, -1}, {-1, 1, -1}, {0, -1, -1}};
    for (const Case& c : cases)
    {
        uint8_t out[8] = {};
        EXPECT_EQ(reader.Read(c.pos, c.len, out), c.result) << c.pos << "," << c.len;
        if (c.result == 0 && c.len > 0)
        {
            EXPECT_EQ(out[0], data[c.pos]);
        }
    }
    int64_t total = 0, available = 0;
    EXPECT_EQ(reader.Length(&total, &available), 0);
    EXPECT_EQ(total, 8);
    EXPECT_EQ(available, 8);
    // A reader without data reports failure instead of a length of zero.
    EXPECT_EQ(OBMkvReader().Length(&total, &available), -1);
}

// A w x h I420 picture over caller planes.
struct Picture
{
    // Chroma planes have half the size rounded up, so a width of 5 would need 3 samples. The size
    // of vs is taken from us, which works because members are initialised in the order they are
    // declared: ys, us, vs.
    Picture(uint32_t w, uint32_t h, uint8_t y, uint8_t u, uint8_t v)
        : ys(w * h, y), us(((w + 1) / 2) * ((h + 1) / 2), u), vs(us.size(), v)
    {
        // The image borrows the vectors' memory, so a copied Picture would still point at the
        // planes of the original.
        image.d_w = w;
        image.d_h = h;
        image.planes[0] = ys.data();
        image.planes[1] = us.data();
        image.planes[2] = vs.data();
        image.stride[0] = int(w);
        image.stride[1] = image.stride[2] = int((w + 1) / 2);
    }
    std::vector<uint8_t> ys, us, vs;
    vpx_image_t image{};
};

TEST(YuvConversion, IntegerFormulaAlphaAndCut)
{
    struct Case
    {
        uint8_t y, u, v, a;
        // Bytes are stored as blue, green, red, alpha. Luma 126 becomes (298 x 110 + 128) >> 8 =
        // 128 for the colours. The expected alpha lacks the rounding term: 100 gives (298 x 84) >>
        // 8 = 97, where rounding would give 98, and for the same reason 235 gives 254, not 255.
        uint8_t b, g, r, alpha;
    } const cases[] = {
        // c = 65, d = -38, e = 112: R = 65306 >> 8, G = 2 >> 8, B = -110 >> 8 clamped.
        {81, 90, 240, 16, 0, 0, 255, 0},
        {16, 128, 128, 235, 0, 0, 0, 254},
        {235, 128, 128, 255, 255, 255, 255, 255},
        {126, 128, 128, 100, 128, 128, 128, 97},
    };
    for (const Case& c : cases)
    {
        Picture colour(4, 2, c.y, c.u, c.v), alpha(4, 2, c.a, 128, 128);
        std::vector<uint8_t> rgb(4 * 2 * 4), rgba(4 * 2 * 4);
        Yuv420ToRgb(rgb.data(), colour.image, 4, 2);
        Yuv420ToRgba(rgba.data(), colour.image, alpha.image, 4, 2);
        EXPECT_EQ(rgb[0], c.b);
        EXPECT_EQ(rgb[1], c.g);
        EXPECT_EQ(rgb[2], c.r);
        EXPECT_EQ(rgb[3], 255);
        // Both conversions must agree on colour; the second differs in the fourth byte alone.
        EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 3), Bytes(rgba.begin(), rgba.begin() + 3));
        EXPECT_EQ(rgba[3], c.alpha) << int(c.a);
    }
    // A picture larger than the buffer is cut to it; the bytes after the buffer stay.
    Picture big(6, 4, 235, 128, 128);
    // The 2 x 2 output takes 16 bytes and four more follow as a guard filled with 7. Byte 15 is
    // the last alpha written and byte 16 the first that must stay untouched.
    std::vector<uint8_t> out(2 * 2 * 4 + 4, 7);
    Yuv420ToRgb(out.data(), big.image, 2, 2);
    EXPECT_EQ(out[15], 255);
    EXPECT_EQ(out[16], 7);
}

TEST(WebMStreamTest, OpensFromMemoryWithFirstFrame)
{
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(Clip30().data(), uint32_t(Clip30().size())));
    EXPECT_EQ(stream.Duration(), 3000);
    EXPECT_EQ(stream.Width(), 32u);
    EXPECT_EQ(stream.Height(), 32u);
    EXPECT_GT(stream.FrameBufferSize(), 0u);
    // Opening reads the headers and timing; a picture is asked for after the first block has been
    // decoded.
    ASSERT_TRUE(stream.DecodeNext());
    ASSERT_NE(stream.Picture(), nullptr);
    // VP8 is lossy, so even a flat frame may come back a step or two away from its luma of 20.
    EXPECT_NEAR(stream.Picture()->planes[0][0], LumaOf(0), 2);
    // A null pointer with a size and a valid pointer with size zero are both refused, even on a
    // stream that is already open.
    EXPECT_FALSE(stream.Open(nullptr, 10));
    EXPECT_FALSE(stream.Open(Clip30().data(), 0));
}

TEST(WebMStreamTest, CursorStepsPeeksAndContains)
{
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(Clip30().data(), uint32_t(Clip30().size())));
    CWebMBlockCursor& cursor = *stream.Cursor();
    // A fresh cursor stands before the first block: there is no current block and the time reads
    // 0. The first NextBlock therefore returns block 0, not block 1.
    EXPECT_EQ(cursor.Current(), nullptr);
    EXPECT_EQ(cursor.GetTime(), 0);
    int64_t t = -1, d = -1;
    cursor.PeekNext(t, d);
    EXPECT_EQ(t, 0); // the first entry itself, not yet consumed
    EXPECT_EQ(d, 100);
    const WebMBlock* first = cursor.NextBlock();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_Time, 0);
    EXPECT_TRUE(first->m_Key);
    EXPECT_EQ(cursor.GetBlockDuration(), 100);
    // A block covers its start but not its end, 0 to 99 here, so time 100 belongs to the next
    // block alone.
    EXPECT_TRUE(cursor.Contains(0));
    EXPECT_TRUE(cursor.Contains(99));
    EXPECT_FALSE(cursor.Contains(100));
    cursor.PeekNext(t, d);
    EXPECT_EQ(t, 100);
    EXPECT_EQ(d, 100);
    EXPECT_EQ(cursor.GetTime(), 0); // peeking does not move
    int count = 0;
    while (cursor.NextBlock())
        ++count;
    // One of the 30 blocks was consumed above, which leaves 29. Asking again at the end keeps
    // answering null.
    EXPECT_EQ(count, 29);
    EXPECT_EQ(cursor.NextBlock(), nullptr);
}

TEST(WebMStreamTest, SeekToTimeFindsKeyframeAndCounts)
{
    struct Case
    {
        int64_t from; // block time the cursor stands on first (-1: none consumed)
        int64_t t;
        bool decode;
        int count;
        // The count runs from the start block to the one covering t, both included: 1000 to 1500
        // is 6 blocks for t = 1550. For t = 2050 there is no keyframe after the target in this
        // clip, so the forward search runs off the end and decoding goes from block 0 through
        // block 20, 21 in all.
        int64_t start; // block time positioned on (-1: null)
    } const cases[] = {
        {0, 50, false, 0, 0},       // the current block covers it
        {0, 250, true, 3, 0},       // no keyframe ahead before t: from the current block
        {0, 1550, true, 6, 1000},   // from keyframe 10
        {0, 2050, true, 21, 0},     // end of track reached: stays on the current block
        {1500, 500, true, 6, 0},    // backwards: rewinds to keyframe 0
        {-1, 1000, false, 0, 1000}, // lands on a keyframe that covers t
        {0, 3000, false, 0, -1},    // at the duration
    };
    for (const Case& c : cases)
    {
        CWebMStream stream;
        ASSERT_TRUE(stream.Open(Clip30().data(), uint32_t(Clip30().size())));
        CWebMBlockCursor& cursor = *stream.Cursor();
        // A from of -1 skips the walk and leaves the cursor before the first block.
        if (c.from >= 0)
            while (const WebMBlock* b = cursor.NextBlock())
                if (b->m_Time == c.from)
                    break;
        // Preset to the opposite of the expected answer, so the check fails if SeekToTime leaves
        // the flag unwritten.
        bool decode = !c.decode;
        int count = -1;
        const WebMBlock* block = cursor.SeekToTime(c.t, decode, count);
        EXPECT_EQ(decode, c.decode) << c.from << " -> " << c.t;
        // The count is compared just where decoding is needed; in the other rows it carries no
        // expectation.
        if (c.decode)
        {
            EXPECT_EQ(count, c.count) << c.from << " -> " << c.t;
        }
        if (c.start < 0)
            EXPECT_EQ(block, nullptr);
        else
        {
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->m_Time, c.start) << c.from << " -> " << c.t;
        }
    }
}

// Gives each test a renderer on a fake device, a resource manager and a time system driven by a
// fake clock. SetUp must create the device before a test opens a video, since opening already
// uploads the first frame. The helpers read a frame number from either end of the path: Shown from
// the video's buffer, Uploaded from the texture on the device.
class VideoTest : public graphics_test::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_TRUE(m_Context.CreateOrReset(nullptr, 200, 100, false));
        ASSERT_EQ(m_Manager.Init(ob::ShortString("profile1")), ob::res::kResOk);
        CVideo::SetTimeSystem(&m_Time);
    }
    void TearDown() override
    {
        // m_Time is a member of the fixture, so the static pointer to it is cleared before the
        // fixture is destroyed.
        CVideo::SetTimeSystem(nullptr);
        RendererTest::TearDown();
    }

    std::unique_ptr<CWebMOpaqueVideo> Opaque(const Bytes& clip)
    {
        auto video = std::make_unique<CWebMOpaqueVideo>();
        EXPECT_TRUE(video->Open(clip.data(), uint32_t(clip.size())));
        return video;
    }
    // The frame the video's buffer shows (pixel 0).
    static int Shown(const CWebMVideo& video) { return FrameOfGrey(video.Pixels()[2]); }
    // The frame in the surface's device texture.
    int Uploaded(const CWebMVideo& video)
    {
        const auto& bytes = m_Fake.m_Textures[video.Surface()->m_Texture].bytes;
        // -2 marks a texture without a whole pixel, apart from the -1 that FrameOfGrey gives for a
        // grey matching no frame.
        return bytes.size() < 4 ? -2 : FrameOfGrey(bytes[2]);
    }
    void DrawAt(CWebMVideo& video, uint32_t ms)
    {
        // Writes the playback time directly, so a test can jump to any moment; Draw then has to
        // find the frame for it.
        video.Playback().m_Time = ms;
        video.Draw(*m_Renderer, 0, 0);
    }

    ob::res::CResourceManager m_Manager;
    ob::res::CGraphicsFactory m_Factory;
    os::FakeClock m_Clock;
    ob::core::CTimeSystem m_Time{m_Clock};
};

TEST_F(VideoTest, OpaqueOpensWithFirstFrameUploaded)
{
    auto video = Opaque(Clip30());
    EXPECT_EQ(video->GetDuration(), 3000u);
    EXPECT_EQ(video->GetWidth(), 32u);
    EXPECT_EQ(video->GetTime(), 0u);
    ASSERT_NE(video->Surface(), nullptr);
    EXPECT_NE(video->Surface()->m_Flags & CSurface::kFlagEvictable, 0);
    // Opening alone, without a draw, has to fill the buffer and upload it, so both ends show frame
    // 0.
    EXPECT_EQ(Shown(*video), 0);
    EXPECT_EQ(Uploaded(*video), 0);
    EXPECT_EQ(video->Pixels()[3], 255);
}

TEST_F(VideoTest, SkippedDrawShowsFrameForTimeFromPrecedingKeyframe)
{
    auto video = Opaque(Clip40());
    Begin();
    DrawAt(*video, 0);
    DrawAt(*video, 150);
    EXPECT_EQ(Shown(*video), 1);
    // Created after the first two draws, so it records the jump and nothing before it.
    DecodeCounter counter;
    DrawAt(*video, 2150); // keyframe 20 lies before, keyframe 30 after
    EXPECT_EQ(Shown(*video), 21);
    EXPECT_EQ(Uploaded(*video), 21);
    // The jump from 150 restarts at keyframe 2000 and decodes 2000 and 2100. Blocks 200 to 1900
    // are skipped, since a keyframe does not depend on the frames before it.
    EXPECT_EQ(counter.times, (std::vector<int64_t>{2000, 2100}));
    counter.times.clear();
    DrawAt(*video, 2250); // the next block: one decode
    EXPECT_EQ(Shown(*video), 22);
    EXPECT_EQ(counter.times, (std::vector<int64_t>{2200}));
}

TEST_F(VideoTest, PlaybackEndsLoopsSeeksAndPausesByCount)
{
    auto video = Opaque(Clip30());
    Begin();
    // Update adds the time system's frame delta while playing.
    m_Time.Step();
    m_Clock.Advance(40);
    m_Time.Step();
    video->Update();
    // Compared with the delta the time system reports, not with 40, so the check does not depend
    // on how that system treats a step.
    EXPECT_EQ(video->GetTime(), uint32_t(m_Time.FrameDelta()));
    EXPECT_GT(video->GetTime(), 0u);

    // Seek decodes at once: the new frame is in the buffer without a draw.
    video->Seek(1200);
    EXPECT_EQ(video->GetTime(), 1200u);
    EXPECT_EQ(Shown(*video), 12);
    video->Seek(3000); // at the duration: nothing
    video->Seek(5000);
    EXPECT_EQ(video->GetTime(), 1200u);
    EXPECT_EQ(Shown(*video), 12);

    DrawAt(*video, 3100); // without looping: ended on the last picture shown
    EXPECT_TRUE(video->IsEnded());
    EXPECT_GE(video->GetTime(), video->GetDuration());
    // Seeking to a time before the end also clears the ended state. 2950 falls in the last frame,
    // 29, which covers 2900 to 2999.
    video->Seek(2950);
    EXPECT_FALSE(video->IsEnded());
    EXPECT_EQ(Shown(*video), 29);
    DrawAt(*video, 3500);
    EXPECT_TRUE(video->IsEnded());
    EXPECT_EQ(Shown(*video), 29);

    video->Seek(0);
    video->SetLoop(true);
    // With looping the duration is taken off, 3450 - 3000 = 450, and 450 falls in frame 4.
    DrawAt(*video, 3450); // wraps to 450
    EXPECT_EQ(video->GetTime(), 450u);
    EXPECT_EQ(Shown(*video), 4);

    // Pauses are counted: two pauses and one resume leave the count at 1, so the video is still
    // paused.
    video->Pause();
    video->Pause();
    video->Resume();
    EXPECT_EQ(video->PauseCount(), 1);
    const uint32_t before = video->GetTime();
    m_Clock.Advance(40);
    m_Time.Step();
    video->Update();
    DrawAt(*video, 1000); // a paused video keeps its picture
    EXPECT_EQ(Shown(*video), 4);
    // DrawAt overwrote the time with 1000, so the value from before is put back before playback
    // resumes.
    video->Playback().m_Time = before;
    video->Resume();
    video->Resume(); // unmatched: stays at 0
    EXPECT_EQ(video->PauseCount(), 0);
}

TEST_F(VideoTest, DrawUsesOwnSizeForMinusOne)
{
    auto video = Opaque(Clip30());
    Begin();
    video->Draw(*m_Renderer, 10, 20);
    const auto vertices = Drawn();
    ASSERT_FALSE(vertices.empty());
    // The extremes over all vertices give the quad's size without depending on how it is split
    // into triangles or in what order they come.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : vertices)
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y),
        maxY = std::max(maxY, v.y);
    EXPECT_FLOAT_EQ(maxX - minX, 32.0f);
    EXPECT_FLOAT_EQ(maxY - minY, 32.0f);
    // The quad starts half a pixel before the requested position, at 9.5 instead of 10, while its
    // size stays 32.
    EXPECT_FLOAT_EQ(minX, 10.0f - 0.5f);
    video->Draw(*m_Renderer, 0, 0, 64, 16);
    const auto scaled = Drawn();
    ASSERT_FALSE(scaled.empty());
}

TEST_F(VideoTest, EvictedSurfaceUploadsAgainWithoutDecoding)
{
    auto video = Opaque(Clip30());
    Begin();
    DrawAt(*video, 350);
    EXPECT_EQ(Shown(*video), 3);
    // Frees the device texture as an eviction would; the decoded pixels stay in the video's own
    // buffer.
    video->Surface()->ReleaseTexture();
    ASSERT_EQ(video->Surface()->m_Texture, 0u);
    DecodeCounter counter;
    // 360 lies in the same frame as 350, which covers 300 to 399. Nothing needs decoding, so the
    // new texture has to be filled from the buffer.
    DrawAt(*video, 360);
    EXPECT_TRUE(counter.times.empty());
    ASSERT_NE(video->Surface()->m_Texture, 0u);
    EXPECT_EQ(Uploaded(*video), 3);
}

TEST_F(VideoTest, TranslucentTakesAlphaFromMaskLuma)
{
    ClipSpec mask;
    // Mask luma 235 converts to alpha 254, as in the conversion table, and the tolerance of 2
    // allows for coding loss.
    mask.luma = [](int, uint32_t, uint32_t) -> uint8_t { return 235; };
    const Bytes alpha = MakeClip(mask);
    CWebMTranslucentVideo video;
    ASSERT_TRUE(video.OpenTranslucent(Clip30().data(), uint32_t(Clip30().size()), alpha.data(),
                                      uint32_t(alpha.size())));
    EXPECT_EQ(Shown(video), 0);
    EXPECT_NEAR(video.Pixels()[3], 254, 2);
    Begin();
    // A jump over several keyframes has to move the colour and the mask stream together.
    DrawAt(video, 1250);
    EXPECT_EQ(Shown(video), 12);
    EXPECT_NEAR(video.Pixels()[3], 254, 2);

    // A mask 30 wide does not match the 32 of the colour clip, so opening the pair must fail.
    mask.width = 30;
    const Bytes narrow = MakeClip(mask);
    CWebMTranslucentVideo bad;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(bad.OpenTranslucent(Clip30().data(), uint32_t(Clip30().size()), narrow.data(),
                                     uint32_t(narrow.size())));
    // This message goes to standard output and not to the log, hence the capture.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Video and alpha video has diffrent width or height\n");
}

TEST_F(VideoTest, CreateVideoPicksKindRefusesOgvAndReturnsFailedVideos)
{
    bool ok = false;
    std::unique_ptr<CVideo> opaque(
        CreateVideo(ob::ShortString("a.webm"), Clip30().data(), uint32_t(Clip30().size()), nullptr, 0, ok));
    EXPECT_TRUE(ok);
    EXPECT_NE(dynamic_cast<CWebMOpaqueVideo*>(opaque.get()), nullptr);

    // The bytes are a valid clip, so the refusal rests on ".ogv" within the name, even though the
    // name ends in ".webm".
    EXPECT_EQ(CreateVideo(ob::ShortString("intro.ogv.webm"), Clip30().data(), uint32_t(Clip30().size()),
                          nullptr, 0, ok),
              nullptr);
    EXPECT_FALSE(ok);
    EXPECT_NE(m_Log.Text().find("Video format is not supported: intro.ogv.webm"), std::string::npos);

    // A file that fails to load differs from a refused format: the flag is false in both cases,
    // but here an object comes back that the caller still owns. Callers therefore have to look at
    // ok and not just at the pointer.
    const Bytes junk(100, 0x42);
    std::unique_ptr<CVideo> failed(
        CreateVideo(ob::ShortString("bad.webm"), junk.data(), 100, nullptr, 0, ok));
    EXPECT_FALSE(ok);
    EXPECT_NE(failed, nullptr);
    EXPECT_NE(m_Log.Text().find("Can't load opaque video: bad.webm"), std::string::npos);
    // The colour clip is good and the mask is junk; one bad half fails the whole pair.
    std::unique_ptr<CVideo> failedPair(CreateVideo(ob::ShortString("pair.webm"), Clip30().data(),
                                                   uint32_t(Clip30().size()), junk.data(), 100, ok));
    EXPECT_FALSE(ok);
    EXPECT_NE(dynamic_cast<CWebMTranslucentVideo*>(failedPair.get()), nullptr);
    EXPECT_NE(m_Log.Text().find("Can't load translucent video: pair.webm"), std::string::npos);
}

TEST_F(VideoTest, VideosFactoryMakesVideosFromPackagedAssets)
{
    // Gives the factory what it needs to make videos. It has to come before the package is loaded,
    // because loading is when the videos are created.
    RegisterVideoServices();
    ob::res::CVideosFactory videos;
    ClipSpec maskSpec;
    // Mask luma 16 is the bottom of the range and converts to alpha 0, fully transparent.
    maskSpec.luma = [](int, uint32_t, uint32_t) -> uint8_t { return 16; };
    const Bytes mask = MakeClip(maskSpec);
    maskSpec.width = 30;
    const Bytes narrow = MakeClip(maskSpec);

    graphics_test::PackageLoader pkg(m_Dir.Path());
    auto desc = [](const char* id, const char* file, const char* maskFile)
    {
        ob::res::CVideoAssetDesc d{ob::ShortString("Video"), ob::ShortString(id), ob::ShortString()};
        d.m_File = file;
        d.m_File2 = maskFile;
        return d;
    };
    // The data blocks follow the order of the file names in the description: the clip first, then
    // the mask.
    pkg.Add(desc("opaque", "clip.webm", ""), {Clip30()});
    pkg.Add(desc("pair", "clip.webm", "mask.webm"), {Clip30(), mask});
    pkg.Add(desc("narrow", "clip.webm", "narrow.webm"), {Clip30(), narrow});
    pkg.Add(desc("ogv", "intro.ogv.webm", ""), {Clip30()});
    ::testing::internal::CaptureStdout();
    // Loading reports success even though two of the four videos cannot be made. Those failures
    // show up in the log, on standard output and as null from GetVideo.
    ASSERT_EQ(pkg.Load(m_Manager), ob::res::kResOk) << m_Log.Text();
    EXPECT_NE(
        ::testing::internal::GetCapturedStdout().find("Video and alpha video has diffrent width or height\n"),
        std::string::npos);

    EXPECT_NE(dynamic_cast<CWebMOpaqueVideo*>(videos.GetVideo(ob::ShortString("opaque"))), nullptr);
    auto* pair = dynamic_cast<CWebMTranslucentVideo*>(videos.GetVideo(ob::ShortString("pair")));
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->Pixels()[3], 0); // mask luma 16
    EXPECT_EQ(videos.GetVideo(ob::ShortString("narrow")), nullptr);
    EXPECT_EQ(videos.GetVideo(ob::ShortString("ogv")), nullptr);
    EXPECT_NE(m_Log.Text().find("Video format is not supported: intro.ogv.webm"), std::string::npos);
    EXPECT_NE(m_Log.Text().find("Can't load translucent video: clip.webm"), std::string::npos);
    // Releases the videos while the device is still there, then resets the static services so that
    // they do not carry over into the next test.
    videos.ReleaseAllResources();
    ob::res::CVideosFactory::SetVideoServices({});
}

TEST_F(VideoTest, VideoDeclaredInXmlPacksAndPlays)
{
    RegisterVideoServices();
    ob::res::CVideosFactory videos;
    const std::string folder = m_Dir.MakeFolder("src");
    ClipSpec maskSpec;
    maskSpec.luma = [](int, uint32_t, uint32_t) -> uint8_t { return 235; };
    const Bytes mask = MakeClip(maskSpec);
    // The clip and its mask are written as ordinary files because the XML names them relative to
    // this folder.
    ASSERT_TRUE(os::WriteWholeFile(folder + "/clip.webm", Clip30().data(), Clip30().size()));
    ASSERT_TRUE(os::WriteWholeFile(folder + "/mask.webm", mask.data(), mask.size()));
    // The profile name has to agree in three places: here, in the id attribute of the XML and in
    // the manager's Init in SetUp.
    ob::tools::PackageBuilder builder("videos", {"profile1"});
    std::string error;
    ASSERT_TRUE(builder.AddAssetFromXml("intro", "Video",
                                        "<?xml version=\"1.0\"?><Video id=\"profile1\" file=\"clip.webm\" "
                                        "mask=\"mask.webm\"/>",
                                        folder, error))
        << error;
    const std::string path = m_Dir.Path() + "/videos.pkg";
    ASSERT_TRUE(builder.WriteFile(path, error)) << error;
    ob::ShortString name;
    // From here on the video comes from the written package, so reading back its duration and
    // alpha checks packing and loading together.
    ASSERT_EQ(m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(path), name, true), ob::res::kResOk);
    auto* video = dynamic_cast<CWebMTranslucentVideo*>(videos.GetVideo(ob::ShortString("intro")));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->GetDuration(), 3000u);
    EXPECT_NEAR(video->Pixels()[3], 254, 2);
    videos.ReleaseAllResources();
    ob::res::CVideosFactory::SetVideoServices({});
}

TEST_F(VideoTest, DamagedTimingEndsSearchesOnAnEarlierPicture)
{
    ClipSpec spec;
    spec.frames = 12;
    testing_support::WebmSpec webm;
    webm.width = webm.height = 32;
    webm.duration = 1200;
    // Encoded once and copied for both damaged versions below, so they differ from each other in
    // the container data alone.
    webm.frames = video_test::EncodeFrames(spec);
    // No keyframe flag anywhere: a backward search finds nothing to start from.
    auto noKeys = webm;
    // Clears the flag in the container, not in the VP8 data, so the frames still decode in order
    // from the first one.
    for (auto& f : noKeys.frames)
        f.key = false;
    const Bytes keyless = testing_support::WebmWriter::Build(noKeys);
    auto video = Opaque(keyless);
    Begin();
    DrawAt(*video, 650); // forward from the current block: decodes up to the block covering t
    EXPECT_EQ(Shown(*video), 6);
    DrawAt(*video, 250); // backward without a keyframe: the picture stays
    EXPECT_EQ(Shown(*video), 6);

    // Block 8 claims a time before block 7: no block covers 760..799, the search still ends.
    auto shuffled = webm;
    // Block 8 would normally start at 800. Moved to 50, it breaks the rising order of times that a
    // search would otherwise rely on to know when to stop.
    shuffled.frames[8].time = 50;
    const Bytes damaged = testing_support::WebmWriter::Build(shuffled);
    auto other = Opaque(damaged);
    DrawAt(*other, 780);
    // FrameOfGrey gives -1 for an unrecognised grey, so this asks for some intact frame without
    // saying which one.
    EXPECT_GE(Shown(*other), 0);
    DrawAt(*other, 1150);
    EXPECT_GE(Shown(*other), 0);
}

TEST_F(VideoTest, EveryPrefixFailsCleanly)
{
    ClipSpec spec;
    spec.frames = 12;
    const Bytes clip = MakeClip(spec);
    // Stops one byte short of the full clip, since the whole file opens, as shown further down.
    for (size_t n = 0; n < clip.size(); ++n)
    {
        // Each prefix gets its own vector, so reading past its end would leave the allocation and
        // not quietly find the rest of the clip.
        const Bytes prefix(clip.begin(), clip.begin() + long(n));
        CWebMOpaqueVideo video;
        EXPECT_FALSE(video.Open(prefix.data(), uint32_t(prefix.size()))) << n;
    }
    // Damaged timing: blocks out of order still end every search.
    CWebMStream stream;
    ASSERT_TRUE(stream.Open(clip.data(), uint32_t(clip.size())));
    bool decode = false;
    int count = 0;
    stream.Seek(1150);
    // No block covers a negative time, so the search must come to an end with null, here from a
    // position near the end of the track.
    EXPECT_EQ(stream.Cursor()->SeekToTime(-5, decode, count), nullptr);
}

TEST_F(VideoTest, DecodeTasksDecodeAheadOnAStartedPool)
{
    ob::mt::CThreadPool pool;
    ASSERT_TRUE(pool.Start(2));
    // Set before any video is opened, because a video already has its decode task right after
    // opening.
    CVideo::SetThreadPool(&pool);
    {
        // The inner scope destroys the videos, and with them their tasks, before the pool is
        // detached and stopped.
        auto video = Opaque(Clip30());
        EXPECT_TRUE(video->Playback().m_HasDecodeTask);
        Begin();
        // Steps of 50 draw every frame twice, so half of the draws need no new picture. Integer
        // division gives the expected frame: 1250 / 100 = 12.
        for (uint32_t t = 0; t <= 1250; t += 50)
        {
            DrawAt(*video, t);
            // Reads the device texture and not the video's buffer, since a worker may be decoding
            // the next frame at this moment.
            EXPECT_EQ(Uploaded(*video), int(t / 100)) << t;
            // A task id of -1 means that no task is queued.
            EXPECT_NE(video->Playback().m_TaskId, -1); // the next frame is being decoded ahead
        }
        video->Seek(2500); // cancels and waits for the queued task first
        EXPECT_EQ(Uploaded(*video), 25);
        DrawAt(*video, 2650);
        EXPECT_EQ(Uploaded(*video), 26);
        video->Close();

        ClipSpec maskSpec;
        maskSpec.luma = [](int, uint32_t, uint32_t) -> uint8_t { return 235; };
        const Bytes mask = MakeClip(maskSpec);
        CWebMTranslucentVideo pair;
        ASSERT_TRUE(pair.OpenTranslucent(Clip30().data(), uint32_t(Clip30().size()), mask.data(),
                                         uint32_t(mask.size())));
        for (uint32_t t = 0; t <= 1250; t += 50)
        {
            DrawAt(pair, t);
            const auto& bytes = m_Fake.m_Textures[pair.Surface()->m_Texture].bytes;
            // An assertion, not an expectation, because bytes 2 and 3 are read next.
            ASSERT_GE(bytes.size(), 4u);
            EXPECT_EQ(FrameOfGrey(bytes[2]), int(t / 100)) << t;
            EXPECT_NEAR(bytes[3], 254, 2);
        }
        pair.Close();
    }
    // Detached first, so that no video can pick up the pool once it has stopped.
    CVideo::SetThreadPool(nullptr);
    pool.Stop();
}

} // namespace
