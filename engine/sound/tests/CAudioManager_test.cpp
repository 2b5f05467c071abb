// The engine's audio manager on OpenAL Soft's null device (real sources, played in real time):
// start-up, handles over real streams, repeats that end by themselves, the release hook of the
// resource manager, the statistics dump and the shutdown.

#include "SoundTestSupport.h"
#include "engine/core/CGameConfig.h"
#include "engine/res/CResourceManager.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/SoundGroups.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "engine/sound/openal/CAlSourcePool.h"
#include "engine/sound/openal/OpenAlDevice.h"
#include "testing/AudioTestSupport.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace ob::sound;
using ob::ShortString;

namespace
{

// Passed for a parameter that the caller leaves open.
constexpr float K = kKeepValueF;
constexpr int32_t KI = kKeepValue;

class AudioManagerOnDevice : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Previous = std::filesystem::current_path();
        // The statistics files are written under relative names, so the test works inside its
        // temporary directory. The old directory is remembered for TearDown.
        std::filesystem::current_path(m_Dir.Path());
        ResetCustomSoundGroups();
        m_Manager = CAudioManager::Create(m_Time.time);
        ASSERT_TRUE(m_Manager->IsAvailable());
        m_Manager->SetCatalog(&m_Catalog);
    }
    void TearDown() override
    {
        // The manager goes first, so that the log check covers its shutdown too. The debug level
        // lives in a process-wide configuration and would otherwise carry over from the statistics
        // test into later ones.
        CAudioManager::DestroyInstance();
        EXPECT_EQ(CAlSourcePool::Instance(), nullptr);
        EXPECT_EQ(m_Log.Count("OpenAL", 3, ""), 0) << "no library errors";
        ob::core::CGameConfig::Instance().m_Debug = 0;
        std::filesystem::current_path(m_Previous);
    }
    int32_t Play(const char* name, int32_t repeat = KI)
    {
        return m_Manager->PlaySound(ShortString(name), K, K, KI, repeat, K);
    }

    sound_test::LogCapture m_Log;
    sound_test::FakeTime m_Time;
    sound_test::MapCatalog m_Catalog;
    CAudioManager* m_Manager = nullptr;
    std::filesystem::path m_Previous;
    // 1100 samples at 22050 Hz are about 49.9 ms, short enough to wait for in real time. The
    // three-channel stream beside it is there to be refused.
    std::vector<uint8_t> m_Tone = fixtures::MakeOggVorbis(1, 22050, 1100, fixtures::Tone(440, 22050));
    std::vector<uint8_t> m_Three = fixtures::MakeOggVorbis(3, 22050, 1100, fixtures::Tone(440, 22050));
};

} // namespace

TEST_F(AudioManagerOnDevice, RealStreamsTakeHandlesAndRepeatsEndByThemselves)
{
    CSoundType& tone = m_Catalog.Add("tone", m_Tone);
    m_Catalog.Add("three", m_Three);
    EXPECT_EQ(CAudioManager::Instance(), m_Manager);
    EXPECT_EQ(Play("tone", 2), 1);
    EXPECT_EQ(Play("three"), 0) << "a 3-channel stream does not open";
    const int32_t looping = Play("tone", 255);
    // The refused stream used up number 2, so the next sound gets handle 3.
    EXPECT_EQ(looping, 3);
    // Lengths are kept in milliseconds: 1100 * 1000 / 22050 is about 49.89.
    EXPECT_NEAR(tone.m_Length, 1100.0 * 1000 / 22050, 1.0);
    EXPECT_EQ(tone.m_Instances, 2);

    // Two plays of 50 ms each.
    EXPECT_TRUE(sound_test::WaitFor(
        [&]
        {
            // The fake clock moves just the manager's time. The stream plays in real time on the
            // null device, so the loop has to poll until both plays are over.
            m_Time.Step(10);
            m_Manager->Update();
            return !m_Manager->IsPlaying(1);
        },
        5000));
    EXPECT_TRUE(m_Manager->IsPlaying(looping));
    EXPECT_EQ(tone.m_Instances, 1);
    // The looping sound has run for longer than one pass by now, yet its position stays within a
    // single pass of the stream.
    EXPECT_GE(m_Manager->GetPlayPosition(looping), 0.0);
    EXPECT_LT(m_Manager->GetPlayPosition(looping), tone.m_Length);
}

TEST_F(AudioManagerOnDevice, TheResourceManagersReleaseStopsEverySound)
{
    m_Catalog.Add("tone", m_Tone);
    const int32_t h = Play("tone", 255);
    ASSERT_NE(h, 0);
    {
        // This object is not connected to the audio manager here, so the release must reach the
        // sounds through a hook that is not tied to one resource manager object.
        ob::res::CResourceManager resources;
        resources.ReleaseAllResources();
    }
    EXPECT_EQ(m_Manager->GetPlayingCount(), 0);
    // The description itself stays in the catalog; its count of running instances is back at zero,
    // so the name can be played again.
    EXPECT_EQ(m_Catalog.FindSound(ShortString("tone"))->m_Instances, 0);
    EXPECT_NE(Play("tone"), 0) << "its source went back to the pool";
}

TEST_F(AudioManagerOnDevice, StatisticsEveryFiveSecondsFromDebugThree)
{
    // The statistics have a clock of their own, separate from the fake time that drives the
    // sounds.
    os::FakeClock ticks(50000);
    m_Manager->SetStatisticsClock(&ticks);
    m_Catalog.Add("zeta", m_Tone);
    m_Catalog.Add("alpha", m_Tone);
    m_Catalog.Add("idle", m_Tone);
    Play("zeta", 255);
    Play("alpha", 255);
    Play("alpha", 255);

    m_Manager->Update();
    // With debug 0 the tick is not even remembered. Had the calls at 50000 or 56000 stored it
    // then, the timing below would start from the wrong moment.
    ticks.Advance(6000);
    m_Manager->Update();
    EXPECT_FALSE(std::filesystem::exists("sound_stat_0")) << "debug 0 writes nothing";

    ob::core::CGameConfig::Instance().m_Debug = 3;
    // Remembers 56000. At 61000 exactly 5000 ms have passed and nothing is written; at 61001 the
    // first file appears. The call at 61000 must not move the remembered tick, or one more
    // millisecond would not be enough.
    m_Manager->Update();
    EXPECT_FALSE(std::filesystem::exists("sound_stat_0")) << "the first call only remembers the tick";
    ticks.Advance(5000);
    m_Manager->Update();
    EXPECT_FALSE(std::filesystem::exists("sound_stat_0")) << "more than 5000 ms are needed";
    ticks.Advance(1);
    m_Manager->Update();
    ASSERT_TRUE(std::filesystem::exists("sound_stat_0"));
    std::ifstream in("sound_stat_0");
    std::stringstream text;
    text << in.rdbuf();
    // One line per description with running instances, sorted by name although zeta was played
    // first. The names are right-aligned, and "idle", which was never played, is left out.
    EXPECT_EQ(text.str(), "               alpha 2\n                zeta 1\n");
    ticks.Advance(5001);
    // The interval counts from the last dump, and the file number goes up by one each time.
    m_Manager->Update();
    EXPECT_TRUE(std::filesystem::exists("sound_stat_1"));
}

class AudioManagerWithoutDevice : public testing_support::TempTreeTest
{
};

// Without a device the manager still has to be created, updated and destroyed; a play simply gives
// handle 0.
TEST_F(AudioManagerWithoutDevice, EveryPlayGivesZero)
{
    sound_test::LogCapture log;
    sound_test::MessageCapture messages;
    SetAlDeviceOpener([]() -> ALCdevice* { return nullptr; });
    sound_test::FakeTime time;
    CAudioManager* manager = CAudioManager::Create(time.time);
    // Reset as soon as Create has used it, because the opener is shared by the whole process.
    SetAlDeviceOpener({});
    EXPECT_FALSE(manager->IsAvailable());
    sound_test::MapCatalog catalog;
    const std::vector<uint8_t> tone = fixtures::MakeOggVorbis(1, 22050, 1100, fixtures::Tone(440, 22050));
    catalog.Add("tone", tone);
    manager->SetCatalog(&catalog);
    // The stream is a valid one, so the missing device is the sole reason for the 0.
    EXPECT_EQ(manager->PlaySound(ShortString("tone"), K, K, KI, KI, K), 0);
    manager->SetMasterVolume(10);
    EXPECT_TRUE(manager->Update());
    CAudioManager::DestroyInstance();
    EXPECT_FALSE(CAudioManager::Exists());
}
