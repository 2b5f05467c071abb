// Default-device changes injected through the os layer, on the null device.

#include "SoundTestSupport.h"
#include "engine/sound/DeviceChangeNotifier.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/OpenAlDevice.h"
#include "os/audio_device.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ob::sound;
using fixtures::MakeOggVorbis;
using fixtures::Tone;
using os::AudioFlow;
using os::AudioRole;
using sound_test::LogCapture;
using sound_test::MessageCapture;
using sound_test::WaitFor;

namespace
{

// Runs each test on a started sound system whose device opening and clock are under the test's
// control. The opener counts calls, can fail on demand, and can move the fake clock forward so
// that a switch seems to take a given time without any waiting. Streaming itself still runs in
// real time, which is why tests wait for playback progress with WaitFor.
class DeviceSwitchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every device open is counted: one at start, one per switch.
        SetAlDeviceOpener(
            [this]() -> ALCdevice*
            {
                ++m_Opens;
                if (m_OpenTakesMs)
                    m_Clock.Advance(m_OpenTakesMs);
                // A null device name asks OpenAL for its default device.
                return m_FailOpen ? nullptr : alcOpenDevice(nullptr);
            });
        SetSoundClock(&m_Clock);
        ASSERT_TRUE(StartOpenAl(true));
        m_Pool = CAlSourcePool::Instance();
        ASSERT_NE(GetDeviceChangeNotifier(), nullptr);
        ASSERT_TRUE(GetDeviceChangeNotifier()->IsListening());
        ASSERT_EQ(m_Opens.load(), 1);
    }
    void TearDown() override
    {
        // Shutdown comes first: the opener captures this and the clock is a member, so neither may
        // be taken away while the sound system can still use them.
        ShutdownOpenAl();
        EXPECT_EQ(GetDeviceChangeNotifier(), nullptr);
        SetAlDeviceOpener({});
        SetSoundClock(nullptr);
        EXPECT_EQ(m_Log.Count("OpenAL", 3, ""), 0) << "no library errors";
    }

    // The result 1 means that one listener was reached. Tests read m_Opens straight after this
    // call, so they rely on the switch being finished when it returns. A failed ASSERT_EQ leaves
    // this helper only, not the calling test.
    static void Notify(AudioFlow flow, AudioRole role, const char16_t* id)
    {
        ASSERT_EQ(os::InjectAudioDeviceChange(flow, role, id), 1);
    }

    // Returns null when the pool hands out no source, as it does while there is no device, so
    // callers have to check the result.
    CAlSource* PlayNew(const std::vector<uint8_t>& data)
    {
        CAlSource* source = m_Pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
        if (source)
            source->Play();
        return source;
    }

    LogCapture m_Log;
    os::FakeClock m_Clock{1000};
    // Atomic because the opener can run on the thread that injects the change, as in the race
    // test, while the test's own thread uses the same values.
    std::atomic<int> m_Opens{0};
    std::atomic<uint64_t> m_OpenTakesMs{0};
    std::atomic<bool> m_FailOpen{false};
    CAlSourcePool* m_Pool = nullptr;
};

} // namespace

TEST_F(DeviceSwitchTest, OnlyANewOutputDeviceSwitches)
{
    Notify(AudioFlow::Capture, AudioRole::Console, u"mic");
    EXPECT_EQ(m_Opens.load(), 1) << "capture flow is ignored";

    // One change arrives once per role: only the first acts.
    Notify(AudioFlow::Render, AudioRole::Console, u"B");
    Notify(AudioFlow::Render, AudioRole::Multimedia, u"B");
    Notify(AudioFlow::Render, AudioRole::Communications, u"B");
    EXPECT_EQ(m_Opens.load(), 2);

    // Only the last device is remembered, so going to A and back to B makes two more switches: 2 +
    // 2 = 4 opens.
    Notify(AudioFlow::Render, AudioRole::Console, u"A");
    Notify(AudioFlow::Render, AudioRole::Console, u"B");
    EXPECT_EQ(m_Opens.load(), 4);
    EXPECT_TRUE(HasAlContext());
    EXPECT_TRUE(m_Pool->IsStreaming());
}

// Before any notification there is no remembered id, and that state must differ from an empty id.
// The first empty id therefore switches (2 opens), and the second one equals it and does nothing.
TEST_F(DeviceSwitchTest, FirstNotificationSwitchesEvenForTheSameDevice)
{
    Notify(AudioFlow::Render, AudioRole::Console, u"");
    EXPECT_EQ(m_Opens.load(), 2);
    Notify(AudioFlow::Render, AudioRole::Console, u"");
    EXPECT_EQ(m_Opens.load(), 2);
}

TEST_F(DeviceSwitchTest, LongIdsCompareOnTheirFirst123Characters)
{
    // The two ids first differ at character 124, beyond the compared part, so the second counts as
    // the same device and the total stays at the start plus one switch.
    const std::u16string base(123, u'x');
    Notify(AudioFlow::Render, AudioRole::Console, (base + u"1").c_str());
    Notify(AudioFlow::Render, AudioRole::Console, (base + u"2").c_str());
    EXPECT_EQ(m_Opens.load(), 2);
}

TEST_F(DeviceSwitchTest, SoundContinuesAtItsPositionPlusTheSwitchTime)
{
    const std::vector<uint8_t> data = MakeOggVorbis(2, 44100, 44100 * 4, Tone(440, 44100));
    CAlSource* playing = PlayNew(data);
    ASSERT_NE(playing, nullptr);
    playing->SetGain(0.25f);
    CAlSource* paused = PlayNew(data);
    ASSERT_NE(paused, nullptr);
    paused->Pause();
    // Waits until some audio has been played, so that a switch that restarted the sound from zero
    // would fall outside the limits below.
    ASSERT_TRUE(WaitFor([&] { return playing->PlayedSeconds() > 0.4; }));
    const double before = playing->PlayedSeconds();

    // The opener moves the fake clock by 200 ms, and the position must move on by the same amount.
    // If 0.45 s had been played, the new position has to lie between 0.64 and 0.85 s.
    m_OpenTakesMs = 200;
    Notify(AudioFlow::Render, AudioRole::Console, u"B");
    EXPECT_EQ(m_Opens.load(), 2);

    // The kept position counts whole buffers only, and a buffer may finish just before the switch.
    const double after = playing->GetPosition();
    EXPECT_GE(after, before + 0.2 - 0.01);
    EXPECT_LE(after, before + 0.2 + 0.2);
    EXPECT_EQ(playing->GetState(), CAlSource::kPlaying);
    ALfloat gain = 0;
    {
        // The source's lock keeps the streaming thread and a switch from touching the AL source
        // while its name is read and queried.
        std::lock_guard<std::recursive_mutex> lock(playing->Lock());
        alGetSourcef(playing->AlSourceName(), AL_GAIN, &gain);
    }
    // The gain was set before the switch, so it has to be applied again on the new device. 0.25
    // has an exact float value.
    EXPECT_FLOAT_EQ(gain, 0.25f);
    EXPECT_EQ(paused->GetState(), CAlSource::kPaused) << "a paused sound stays paused";
    // Streaming goes on on the new device.
    const double resumedAt = playing->PlayedSeconds();
    EXPECT_TRUE(WaitFor([&] { return playing->PlayedSeconds() > resumedAt + 0.1; }));
}

TEST_F(DeviceSwitchTest, SoundThatWouldHaveEndedDuringTheSwitchStaysEnded)
{
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050, Tone(440, 22050));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);
    // The sound lasts 1 s and the switch seems to take 5 s, so the continued position lies past
    // the end. The source must stop rather than start again or loop.
    m_OpenTakesMs = 5000;
    Notify(AudioFlow::Render, AudioRole::Console, u"B");
    EXPECT_TRUE(source->IsStopped());
    source->Release();
}

TEST_F(DeviceSwitchTest, SwitchWithoutDeviceReleasesEveryLockAndShowsTheMessageOnce)
{
    MessageCapture messages;
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050 * 3, Tone(440, 22050));
    CAlSource* source = PlayNew(data);
    ASSERT_NE(source, nullptr);

    // From here the opener returns null, so the switch drops the old device and gets no new one.
    m_FailOpen = true;
    Notify(AudioFlow::Render, AudioRole::Console, u"gone");
    EXPECT_FALSE(HasAlContext());
    EXPECT_TRUE(messages.Shown().empty()) << "not on the notification thread";
    EXPECT_EQ(m_Log.Count("OpenAL", 2, "Cannot initialize audio subsystem."), 1);
    // The streaming thread takes a source's lock for a moment on each pass; a lock left held stays
    // held, so each is tried until it is free rather than once.
    for (int i = 0; i < CAlSourcePool::kSourceCount; ++i)
    {
        // The lock object lives inside the lambda, so a lock that was obtained is given back
        // before the next source is tried.
        EXPECT_TRUE(WaitFor([&] {
            std::unique_lock<std::recursive_mutex> lock(m_Pool->Source(i).Lock(), std::try_to_lock);
            return lock.owns_lock();
        })) << i;
    }

    // The sound ends; new plays fail quietly.
    EXPECT_TRUE(source->IsStopped());
    // The caller still holds its source after the device is gone. These calls must be accepted
    // without a context and must not bring the source back to playing.
    source->SetGain(0.5f);
    source->SetPosition(1.0);
    source->Play();
    EXPECT_TRUE(source->IsStopped());
    source->Release();
    EXPECT_EQ(PlayNew(data), nullptr);

    // The failed switch only left the message pending. The first call shows it and clears it, so
    // the second has nothing to show and returns false.
    EXPECT_TRUE(ShowPendingAudioMessage());
    EXPECT_FALSE(ShowPendingAudioMessage());
    EXPECT_EQ(messages.Shown(), std::vector<std::string>{"Warning|Cannot initialize audio subsystem."});

    // A later change that finds a device brings the sound back.
    m_FailOpen = false;
    // The id differs from "gone", so this counts as a change and the opener is tried again.
    Notify(AudioFlow::Render, AudioRole::Console, u"back");
    EXPECT_TRUE(HasAlContext());
    CAlSource* again = PlayNew(data);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetState(), CAlSource::kPlaying);
}

// Does not use the fixture, whose SetUp demands a successful start. StartOpenAl returns false here
// but must still leave the pool and the notification listener in place, or the later change would
// reach nobody.
TEST(DeviceSwitchAfterSilentStart, FindingADeviceStartsTheSound)
{
    MessageCapture messages;
    LogCapture log;
    std::atomic<bool> fail{true};
    SetAlDeviceOpener([&]() -> ALCdevice* { return fail ? nullptr : alcOpenDevice(nullptr); });
    EXPECT_FALSE(StartOpenAl(true));
    CAlSourcePool* pool = CAlSourcePool::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->IsStreaming());

    fail = false;
    ASSERT_EQ(os::InjectAudioDeviceChange(AudioFlow::Render, AudioRole::Console, u"speakers"), 1);
    EXPECT_TRUE(HasAlContext());
    EXPECT_TRUE(pool->IsStreaming());
    const std::vector<uint8_t> data = MakeOggVorbis(1, 22050, 22050, Tone(440, 22050));
    CAlSource* source = pool->Acquire(data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(source, nullptr);
    source->Play();
    EXPECT_EQ(source->GetState(), CAlSource::kPlaying);
    EXPECT_TRUE(WaitFor([&] { return source->PlayedSeconds() > 0.1; }));

    ShutdownOpenAl();
    // The opener refers to the local variable fail, so it is removed before the test returns, and
    // after the shutdown that ends its use.
    SetAlDeviceOpener({});
    EXPECT_EQ(log.Count("OpenAL", 3, ""), 0);
    // ShowPendingAudioMessage is not called in this test, so the failed start showed its message
    // by itself.
    EXPECT_EQ(messages.Shown().size(), 1u);
}

TEST(DeviceSwitchShutdown, NotificationsAfterShutdownReachNobody)
{
    ASSERT_TRUE(StartOpenAl(true));
    ShutdownOpenAl();
    // The result 0 means no listener is left, against 1 while the sound system runs.
    EXPECT_EQ(os::InjectAudioDeviceChange(AudioFlow::Render, AudioRole::Console, u"late"), 0);
    EXPECT_FALSE(HasAlContext());
}

// Run under the tsan preset: the main thread plays, sets gains and seeks while the streaming thread
// refills and another thread switches devices.
TEST_F(DeviceSwitchTest, MainThreadWorkDuringStreamingAndSwitchesIsRaceFree)
{
    const std::vector<uint8_t> data = MakeOggVorbis(2, 44100, 44100 * 2, Tone(440, 44100));
    std::atomic<bool> done{false};
    // The ids alternate, so each injection differs from the one before and forces a switch. No
    // ASSERT may stand between here and join: an early return would destroy a joinable thread,
    // which ends the program.
    std::thread switcher(
        [&]
        {
            const char16_t* ids[] = {u"A", u"B"};
            for (int i = 0; !done; ++i)
            {
                os::InjectAudioDeviceChange(AudioFlow::Render, AudioRole::Console, ids[i % 2]);
                os::SleepMs(60);
            }
        });
    // Uses real time, since the fake clock does not move in this test while m_OpenTakesMs is 0.
    const uint64_t end = os::MonotonicMs() + 1200;
    std::vector<CAlSource*> sources;
    for (int round = 0; os::MonotonicMs() < end; ++round)
    {
        // Acquiring can fail in the middle of a switch, so a null result is skipped and tried
        // again in the next round.
        if (sources.size() < 8)
            if (CAlSource* source = PlayNew(data))
                sources.push_back(source);
        for (size_t i = 0; i < sources.size(); ++i)
        {
            CAlSource* source = sources[i];
            source->SetGain(0.1f * static_cast<float>((round + i) % 10));
            source->SetLooping(i % 2 == 0);
            // With eight sources the last index asks for 0.3 * 7 = 2.1 s, beyond the 2 s sound, so
            // seeks past the end are exercised along with valid ones.
            if ((round + i) % 7 == 0)
                source->SetPosition(0.3 * static_cast<double>(i));
            source->UpdateState();
            (void)source->GetPosition();
            (void)source->GetLength();
        }
        if (round % 5 == 0 && !sources.empty())
        {
            sources.front()->Release();
            // Removing the front shifts the others down by one, so their looping flag flips in the
            // next round while they play.
            sources.erase(sources.begin());
        }
        os::SleepMs(5);
    }
    done = true;
    switcher.join();
    // One open belongs to the start, so at least three switches must have happened for the run to
    // mean anything.
    EXPECT_GT(m_Opens.load(), 3);
    for (CAlSource* source : sources)
        source->Release();
}
