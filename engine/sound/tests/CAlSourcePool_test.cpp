// The source pool on OpenAL Soft's null device (ALSOFT_DRIVERS=null), which plays in real time.

#include "SoundTestSupport.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace ob::sound;
using fixtures::MakeOggVorbis;
using fixtures::Tone;
using sound_test::LogCapture;
using sound_test::MessageCapture;
using sound_test::WaitFor;

namespace
{

// Asks the library directly for a source's property. The mutex is recursive, so a test that
// already holds the source's lock can call this too. A result of -1 means the query wrote nothing.
ALint SourceInt(CAlSource& source, ALenum what)
{
    std::lock_guard<std::recursive_mutex> lock(source.Lock());
    ALint value = -1;
    alGetSourcei(source.AlSourceName(), what, &value);
    return value;
}

// Playing time of one 8192-byte buffer of 16-bit stereo at 44100 Hz: 8192 / 176400, about 0.0464 s
// or 2048 frames.
constexpr double kStereoBufferSeconds = 8192.0 / (2 * 2 * 44100);

class SourcePoolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartOpenAl(true));
        m_Pool = CAlSourcePool::Instance();
        ASSERT_NE(m_Pool, nullptr);
        // The pool exists even when no device opened, so a non-null instance alone does not prove
        // that sounds can play.
        ASSERT_TRUE(m_Pool->IsStreaming());
    }
    void TearDown() override
    {
        ShutdownOpenAl();
        EXPECT_EQ(CAlSourcePool::Instance(), nullptr);
        // Counted after the shutdown, so errors logged while sources, context and device are torn
        // down fail the test as well.
        EXPECT_EQ(m_Log.Count("OpenAL", 3, ""), 0) << "no library errors";
    }

    // Returns null when the pool has no source to give or the stream does not open; otherwise the
    // source has already been started.
    CAlSource* PlayNew(const std::vector<uint8_t>& data)
    {
        CAlSource* source = m_Pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
        if (source)
            source->Play();
        return source;
    }

    LogCapture m_Log;
    CAlSourcePool* m_Pool = nullptr;
};

} // namespace

TEST_F(SourcePoolTest, SixtyFifthPlayFailsUntilASourceIsFreed)
{
    // Four seconds of sound, so the first sources are still busy while the loop takes the rest.
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 4, Tone(440, 22050));
    std::vector<CAlSource*> sources;
    for (int i = 0; i < CAlSourcePool::kSourceCount; ++i)
    {
        CAlSource* source = PlayNew(data);
        ASSERT_NE(source, nullptr) << i;
        // Free sources are handed out from the lowest index up, so play number i lands on source
        // i.
        EXPECT_EQ(source, &m_Pool->Source(i));
        sources.push_back(source);
    }
    // The refused play logs at level 2. That keeps it out of the level 3 count that TearDown
    // expects to be zero.
    EXPECT_EQ(PlayNew(data), nullptr);
    EXPECT_EQ(m_Log.Count("OpenAL", 2,
                          "Total number of concurrently playing sounds exceeded allowed maximum (64)."),
              1);
    for (CAlSource* source : sources)
        EXPECT_FALSE(source->IsStopped()) << "a busy source is never taken away";

    // Source 10 is now the one free source among 64, so the next play has to get exactly this one.
    sources[10]->Release();
    EXPECT_TRUE(sources[10]->IsFree());
    EXPECT_EQ(PlayNew(data), sources[10]);
}

TEST_F(SourcePoolTest, StreamThatDoesNotOpenLeavesTheSourceFree)
{
    // A three-channel stream is refused, and so is a null pointer with a non-zero size. Source 0
    // would be the first one taken, so it is the one that shows whether a failed open gave its
    // source back.
    const std::vector<uint8_t> three = MakeOggVorbis(3, 22050, 4000, Tone(440, 22050));
    EXPECT_EQ(m_Pool->Acquire(three.data(), static_cast<uint32_t>(three.size())), nullptr);
    EXPECT_EQ(m_Pool->Acquire(nullptr, 100), nullptr);
    EXPECT_TRUE(m_Pool->Source(0).IsFree());
}

TEST_F(SourcePoolTest, StreamShorterThanAChunkPlaysOneBufferThenStops)
{
    // 3000 mono samples of 16 bits are 6000 bytes, less than one 8192-byte buffer, and last about
    // 0.136 s.
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 3000, Tone(440, 22050));
    CAlSource* source = m_Pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(source, nullptr);
    {
        // Held from Play to the last check, so the streaming thread cannot touch the queue in
        // between. UpdateState must not report the end while the single buffer is still playing.
        std::lock_guard<std::recursive_mutex> lock(source->Lock());
        source->Play();
        EXPECT_EQ(SourceInt(*source, AL_BUFFERS_QUEUED), 1);
        source->UpdateState();
        EXPECT_FALSE(source->IsStopped());
    }
    // With the lock released the short buffer plays out in real time, and the state is refreshed
    // on each poll until the source reports itself stopped.
    EXPECT_TRUE(WaitFor(
        [&]
        {
            source->UpdateState();
            return source->IsStopped();
        }));
    source->Release();
}

TEST_F(SourcePoolTest, StreamOfExactlyTwoChunksFillsTwoBuffers)
{
    // 8192 samples of 16 bits are 16384 bytes, exactly two buffers. The end of the data falls on a
    // buffer boundary, and no third, empty buffer may be queued.
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 2 * 4096, Tone(440, 22050));
    CAlSource* source = m_Pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(source, nullptr);
    std::lock_guard<std::recursive_mutex> lock(source->Lock());
    source->Play();
    EXPECT_EQ(SourceInt(*source, AL_BUFFERS_QUEUED), 2);
    // While something is queued the head is an index, here that of the first buffer; after Stop it
    // is -1.
    EXPECT_EQ(source->QueueHead(), 0);
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);
}

TEST_F(SourcePoolTest, PositionCountsPlayedBuffersPlusTheOffset)
{
    const std::vector<uint8_t> data = MakeOggVorbis(2, 44100, 44100 * 2, Tone(440, 44100));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);
    EXPECT_NEAR(source->GetLength(), 2.0, 1e-9);
    // Three buffers last about 0.1393 s. The small subtraction absorbs rounding in the sum of
    // buffer times.
    ASSERT_TRUE(WaitFor([&] { return source->PlayedSeconds() >= 3 * kStereoBufferSeconds - 1e-9; }));
    // Both readings are taken under one lock, so no buffer can be counted as played between them
    // and they describe the same moment.
    std::lock_guard<std::recursive_mutex> lock(source->Lock());
    const double played = source->PlayedSeconds();
    const double buffers = played / kStereoBufferSeconds;
    EXPECT_NEAR(buffers, std::round(buffers), 1e-6) << "only whole buffers count";
    EXPECT_GE(played, 0.139);
    const double position = source->GetPosition();
    EXPECT_GE(position, played);
    // The position adds the offset inside buffers not yet counted as played, which has to stay
    // below four buffers, about 0.186 s.
    EXPECT_LT(position, played + 4 * kStereoBufferSeconds);
}

TEST_F(SourcePoolTest, SetPositionZeroRestartsAndOtherTargetsSeek)
{
    const std::vector<uint8_t> data = MakeOggVorbis(2, 44100, 44100 * 3, Tone(440, 44100));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);
    // Playing beyond 0.3 s first makes the later check for less than 0.1 s proof of a restart.
    ASSERT_TRUE(WaitFor([&] { return source->GetPosition() > 0.3; }));
    source->SetPosition(0.0);
    EXPECT_LT(source->GetPosition(), 0.1);
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);

    source->SetPosition(2.0);
    // The tolerance of 0.05 s is a little more than one stereo buffer, since the source goes on
    // playing between the seek and the reading.
    EXPECT_NEAR(source->GetPosition(), 2.0, 0.05);
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);

    source->SetPosition(10.0); // beyond the end: starts over
    EXPECT_LT(source->GetPosition(), 0.1);
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);
}

TEST_F(SourcePoolTest, UnderrunIsStartedAgain)
{
    const std::vector<uint8_t> data = MakeOggVorbis(2, 44100, 44100 * 3, Tone(440, 44100));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);
    {
        // Holding the source's lock keeps the streaming thread from refilling it.
        std::lock_guard<std::recursive_mutex> lock(source->Lock());
        // The queued buffers run dry and the library stops the source by itself. The source's own
        // state has to remain kPlaying, because that is what tells an underrun from a real end.
        ASSERT_TRUE(WaitFor([&] { return SourceInt(*source, AL_SOURCE_STATE) == AL_STOPPED; }, 2000));
        EXPECT_EQ(source->GetState(), CAlSource::kPlaying);
    }
    // The test does not call Play again: once the lock is free, the restart has to come from the
    // streaming thread.
    EXPECT_TRUE(WaitFor([&] { return SourceInt(*source, AL_SOURCE_STATE) == AL_PLAYING; }, 2000));
    source->UpdateState();
    EXPECT_FALSE(source->IsStopped());
}

TEST_F(SourcePoolTest, LoopingStreamGoesOnPastItsEnd)
{
    // 4410 samples last 0.2 s, so 0.5 s of played buffers means the stream has gone past its end
    // twice.
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 / 5, Tone(440, 22050));
    CAlSource* source = m_Pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(source, nullptr);
    source->SetLooping(true);
    source->Play();
    ASSERT_TRUE(WaitFor([&] { return source->PlayedSeconds() > 0.5; }));
    source->UpdateState();
    EXPECT_FALSE(source->IsStopped());
    EXPECT_EQ(SourceInt(*source, AL_SOURCE_STATE), AL_PLAYING);
    // Released while still playing: a looping stream has no end to wait for, and no Stop is needed
    // first.
    source->Release();
    EXPECT_TRUE(source->IsFree());
}

TEST_F(SourcePoolTest, PauseAndResume)
{
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 2, Tone(440, 22050));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);
    source->Pause();
    EXPECT_EQ(source->GetState(), CAlSource::kPaused);
    // The state is checked twice, once as the source records it and once as the library reports
    // it, because the two can differ, as in an underrun.
    EXPECT_EQ(SourceInt(*source, AL_SOURCE_STATE), AL_PAUSED);
    source->Play(); // only from stopped
    EXPECT_EQ(source->GetState(), CAlSource::kPaused);
    source->Resume();
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);
    // Stopping also empties the queue: no buffer stays attached and the head goes back to -1.
    source->Stop();
    EXPECT_TRUE(source->IsStopped());
    EXPECT_EQ(source->QueueHead(), -1);
    EXPECT_EQ(SourceInt(*source, AL_BUFFERS_QUEUED), 0);
}

// A plain test without the fixture, whose SetUp insists on a device that opens.
TEST(SourcePoolWithoutDevice, PlaysFailQuietlyAndAMessageIsShown)
{
    MessageCapture messages;
    LogCapture log;
    SetAlDeviceOpener([] { return static_cast<ALCdevice*>(nullptr); });
    EXPECT_FALSE(StartOpenAl(true));
    // The opener is process-wide, so it is reset right after the start; an empty one brings back
    // the default device for the tests that follow.
    SetAlDeviceOpener({});
    // The pool is created in spite of the missing device, so callers get null from Acquire instead
    // of having to check for a missing pool.
    ASSERT_NE(CAlSourcePool::Instance(), nullptr);
    EXPECT_FALSE(CAlSourcePool::Instance()->IsStreaming());
    EXPECT_EQ(messages.Shown(), std::vector<std::string>{"Warning|Cannot initialize audio subsystem."});
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 4000, Tone(440, 22050));
    EXPECT_EQ(CAlSourcePool::Instance()->Acquire(data.data(), static_cast<uint32_t>(data.size())), nullptr);
    ShutdownOpenAl();
    EXPECT_EQ(log.Count("OpenAL", 3, ""), 0);
}
