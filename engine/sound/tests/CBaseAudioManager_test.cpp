// The audio manager and its playing sounds over fake sources and a fake clock: handles, volumes,
// priorities, repeats, concurrency limits, pauses, fades and ramps.

#include "SoundTestSupport.h"
#include "engine/sound/CBaseAudioManager.h"
#include "engine/sound/SoundGroups.h"
#include "testing/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace ob::sound;
using ob::ShortString;
using sound_test::FakeSource;

namespace
{

// Passed for "not given": the sound then takes the value of its description, as when a play
// without a volume starts at the description's 70.
constexpr float K = kKeepValueF;
constexpr int32_t KI = kKeepValue;

// Drives the manager without any audio device: sources come from a fake provider and time moves
// only when a test steps it.
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetCustomSoundGroups();
        m_Manager.SetCatalog(&m_Catalog);
        m_Manager.SetSourceProvider(&m_Sources);
    }

    CSoundType& Add(const char* name) { return m_Catalog.Add(name, m_Data); }
    // Leaves open the arguments that these tests do not vary. The tests set pan through the
    // manager afterwards.
    int32_t Play(const char* name, float volume = K, int32_t priority = KI, int32_t repeat = KI)
    {
        return m_Manager.PlaySound(ShortString(name), K, volume, priority, repeat, K);
    }
    // The result of the lookup is dereferenced unchecked, so the handle must still be in the
    // manager. A finished sound qualifies until the next Update removes it.
    CSoundImpl& Sound(int32_t handle) { return *m_Manager.FindHandle(handle); }
    // The cast holds because the fake provider is where this manager gets its sources. After a
    // failed restart m_Source is null and this must not be used.
    FakeSource& SourceOf(int32_t handle) { return *static_cast<FakeSource*>(Sound(handle).m_Source); }
    // Time moves before the update, so the manager sees the new time in the same frame.
    void Frame(uint64_t ms)
    {
        m_Time.Step(ms);
        m_Manager.Update();
    }

    sound_test::LogCapture m_Log;
    // Must be declared before m_Manager, which is built on this time group. Members are destroyed
    // in reverse order, so the manager also goes before the clock, sources and catalog it refers
    // to.
    sound_test::FakeTime m_Time;
    sound_test::FakeSourceProvider m_Sources;
    sound_test::MapCatalog m_Catalog;
    CBaseAudioManager m_Manager{m_Time.time};
    std::vector<uint8_t> m_Data = std::vector<uint8_t>(16, 1);
    // Three bytes are too short for the fake provider, which refuses to open such a stream; the 16
    // bytes above are accepted.
    std::vector<uint8_t> m_Broken = std::vector<uint8_t>(3, 1);
};

} // namespace

TEST_F(AudioManagerTest, HandlesCountFromOneAndAFailedStartUsesItsNumber)
{
    Add("a");
    m_Catalog.Add("broken", m_Broken);
    m_Catalog.Add("silent", {});
    EXPECT_EQ(Play("a"), 1);
    // The start fails after the number is drawn, so 2 is used up and the next sound gets 3.
    EXPECT_EQ(Play("broken"), 0);
    EXPECT_EQ(Play("a"), 3);
    EXPECT_EQ(Play("silent"), 0); // no sound data: no handle taken
    EXPECT_EQ(Play("missing"), 0);
    EXPECT_EQ(Play(""), 0);
    EXPECT_EQ(Play("a"), 5);
    EXPECT_EQ(m_Manager.GetPlayingCount(), 3);
    EXPECT_EQ(m_Log.Lines().size(), 0u) << "no message of its own";

    // A stop without a fade marks the sound finished at once but leaves it in the list, so
    // IsPlaying stays true until the next Update. A second stop finds it finished and returns
    // false.
    EXPECT_TRUE(m_Manager.Stop(3, 0));
    EXPECT_TRUE(m_Manager.IsPlaying(3));
    EXPECT_FALSE(m_Manager.Stop(3, 0)) << "already finished";
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsPlaying(3));
    // Index 1 belongs to handle 3: the refused stream did not add a source to the provider's list.
    EXPECT_TRUE(m_Sources.sources[1]->released);
    EXPECT_EQ(m_Manager.GetPlayingCount(), 2);
}

TEST_F(AudioManagerTest, UnknownHandlesAndNames)
{
    // With an unknown handle or name, changes return false and queries return zero instead of
    // failing.
    EXPECT_FALSE(m_Manager.SetVolume(7, 10, 0, 0));
    EXPECT_FALSE(m_Manager.SetVolume(ShortString("x"), 10, 0, 0));
    EXPECT_FALSE(m_Manager.Pause(7, true));
    EXPECT_FALSE(m_Manager.Stop(7, 0));
    EXPECT_FALSE(m_Manager.StopByName(ShortString("x"), 0));
    EXPECT_FALSE(m_Manager.SetPriority(7, 3));
    EXPECT_FALSE(m_Manager.SetPlayPosition(7, 1.0f));
    EXPECT_EQ(m_Manager.GetVolume(7), 0.0f);
    EXPECT_EQ(m_Manager.GetRepeatCount(ShortString("x")), 0);
    EXPECT_EQ(m_Manager.GetFactor(7), 0.0f);
    EXPECT_EQ(m_Manager.GetLength(7), 0.0);
    EXPECT_EQ(m_Manager.GetPlayPosition(7), 0.0);
    EXPECT_FALSE(m_Manager.SoundExists(ShortString("x")));
    Add("a");
    EXPECT_TRUE(m_Manager.SoundExists(ShortString("a")));
    // A known description starts with a factor of 1, while an unknown handle gives 0.
    EXPECT_EQ(m_Manager.GetFactor(ShortString("a")), 1.0f);
}

TEST_F(AudioManagerTest, GainCombinesOwnGroupMasterAndPriorityAttenuation)
{
    Add("fx").m_Group = 1; // "sound"
    m_Manager.SetGroupVolume(ShortString("sound"), 50);
    m_Manager.SetMasterVolume(50);
    const int32_t low = Play("fx", 80);
    // 80 % own volume times 50 % group times 50 % master is 0.2, or 20 as an effective volume.
    EXPECT_FLOAT_EQ(SourceOf(low).gain, 0.2f);
    EXPECT_EQ(Sound(low).GetEffectiveVolume(), 20);

    // Asks for 50 % off all sounds below priority 10, but takes effect only while a sound of that
    // priority exists.
    m_Manager.SetPriorityAttenuation(10, -50);
    EXPECT_FLOAT_EQ(SourceOf(low).gain, 0.2f) << "no sound of priority 10 yet";
    const int32_t high = Play("fx", 80, 10);
    // The lower sound drops from 0.2 to 0.1 as soon as the other one starts, with no Update in
    // between. The priority 10 sound does not attenuate itself.
    EXPECT_FLOAT_EQ(SourceOf(low).gain, 0.1f);
    EXPECT_FLOAT_EQ(SourceOf(high).gain, 0.2f);
    EXPECT_EQ(m_Manager.GetAttenuation(4), -50.0f);

    m_Manager.Stop(high, 0);
    // Stop alone does not lift the attenuation; the level's count falls when Update removes the
    // finished sound.
    m_Manager.Update();
    EXPECT_FLOAT_EQ(SourceOf(low).gain, 0.2f) << "the level's count fell to 0";
    EXPECT_EQ(m_Manager.GetAttenuation(4), 0.0f);

    // Below 1 the effective volume is 0.
    m_Manager.SetMasterVolume(100);
    m_Manager.SetGroupVolume(ShortString("sound"), 100);
    m_Manager.SetVolume(low, 0.9f, 0, 0);
    EXPECT_EQ(SourceOf(low).gain, 0.0f);

    // A zero attenuation for an unknown level creates nothing.
    const size_t levels = m_Manager.GetPriorities().size();
    m_Manager.SetPriorityAttenuation(5, 0);
    EXPECT_EQ(m_Manager.GetPriorities().size(), levels);
    EXPECT_EQ(m_Manager.GetPriorities().count(5), 0u);
}

TEST_F(AudioManagerTest, GroupsVolumesAndMasterAreClamped)
{
    EXPECT_EQ(m_Manager.GetGroupVolume(ShortString("event_sound")), 100.0f);
    // Group and master volumes are held within 0 to 100: 150 becomes 100, -5 becomes 0 and 250
    // becomes 100.
    m_Manager.SetGroupVolume(ShortString("event_sound"), 150);
    EXPECT_EQ(m_Manager.GetGroupVolume(ShortString("event_sound")), 100.0f);
    m_Manager.SetGroupVolume(ShortString("music"), -5);
    EXPECT_EQ(m_Manager.GetGroupVolume(ShortString("music")), 0.0f);
    // Adding a name that already exists must not put its volume back to the starting value of 100.
    m_Manager.AddGroup(ShortString("music"));
    EXPECT_EQ(m_Manager.GetGroupVolume(ShortString("music")), 0.0f) << "AddGroup keeps an existing group";
    m_Manager.SetMasterVolume(250);
    EXPECT_EQ(m_Manager.GetMasterVolume(), 100.0f);
}

TEST_F(AudioManagerTest, RepeatCountPlaysThatManyTimesOnFreshSources)
{
    CSoundType& type = Add("a");
    const int32_t h = Play("a", K, KI, 3);
    for (int play = 1; play <= 3; ++play)
    {
        ASSERT_TRUE(m_Manager.IsPlaying(h));
        EXPECT_EQ(m_Sources.sources.size(), static_cast<size_t>(play));
        // The count has to stay at 1 through the change of source; counting a repeat as a new
        // instance would wear down the concurrency limit.
        EXPECT_EQ(type.m_Instances, 1) << "play " << play;
        EXPECT_FALSE(SourceOf(h).looping);
        // End() plays the part of a stream running out. The next frame either starts the following
        // play on a new source or, after the third, finishes the sound.
        SourceOf(h).End();
        Frame(10);
    }
    EXPECT_TRUE(Sound(h).m_IsFinished);
    EXPECT_EQ(type.m_Instances, 0);
    // A sound that finishes in one update is removed in the next, so it takes one more frame for
    // the handle to go.
    Frame(10);
    EXPECT_FALSE(m_Manager.IsPlaying(h));
    EXPECT_EQ(m_Sources.sources.size(), 3u);
    for (auto& source : m_Sources.sources)
        EXPECT_TRUE(source->released);
}

TEST_F(AudioManagerTest, EndlessAndZeroRepeatCounts)
{
    Add("a");
    // 255 stands for endless. The source itself loops, so the manager has no restarts to do and
    // one source is enough.
    const int32_t endless = Play("a", K, KI, 255);
    EXPECT_TRUE(SourceOf(endless).looping);
    for (int i = 0; i < 5; ++i)
        Frame(100);
    EXPECT_TRUE(m_Manager.IsPlaying(endless));
    EXPECT_EQ(m_Sources.sources.size(), 1u);

    // The count is taken down after a play, and 0 minus 1 wraps to 255 in eight bits. The sound
    // therefore plays once without looping and is endless from then on.
    const int32_t zero = Play("a", K, KI, 0);
    EXPECT_FALSE(SourceOf(zero).looping);
    SourceOf(zero).End();
    Frame(10);
    EXPECT_EQ(m_Manager.GetRepeatCount(zero), 255) << "0 wraps after the first play";
    EXPECT_TRUE(SourceOf(zero).looping);
    EXPECT_TRUE(m_Manager.IsPlaying(zero));

    // Negative counts become endless; -2 keeps the count.
    EXPECT_TRUE(m_Manager.SetRepeatCount(zero, -5));
    EXPECT_EQ(m_Manager.GetRepeatCount(zero), 255);
    m_Manager.SetRepeatCount(zero, 4);
    m_Manager.SetRepeatCount(zero, -2);
    EXPECT_EQ(m_Manager.GetRepeatCount(zero), 4);
}

TEST_F(AudioManagerTest, MaxConcurrentCountsUnpausedInstances)
{
    // Traces the count against a limit of 1: the first play makes it 1, pausing it makes it 0, and
    // the second play makes it 1 again.
    CSoundType& type = Add("a");
    type.m_MaxConcurrent = 1;
    const int32_t first = Play("a");
    EXPECT_NE(first, 0);
    EXPECT_EQ(Play("a"), 0);
    m_Manager.Pause(first, true);
    EXPECT_EQ(type.m_Instances, 0);
    const int32_t second = Play("a");
    EXPECT_NE(second, 0);
    // Resuming has to pass the limit like a new play. The second sound holds the one place, so the
    // first is finished instead of resumed.
    m_Manager.Pause(first, false);
    EXPECT_TRUE(Sound(first).m_IsFinished) << "resuming against the limit stops it";
    EXPECT_EQ(type.m_Instances, 1) << "a paused sound stopped is not counted off again";
    m_Manager.Update();
    EXPECT_FALSE(m_Manager.IsPlaying(first));
    EXPECT_TRUE(m_Manager.IsPlaying(second));
}

TEST_F(AudioManagerTest, ConcurrentDelayRefusesUntilItHasPassed)
{
    CSoundType& type = Add("a");
    // With starts at 1000, 1100 and 1200 ms, the second is refused and the third allowed. The
    // refused attempt must not restart the delay, or the one at 1200 would fail too.
    type.m_ConcurrentDelay = 200;
    Frame(1000);
    EXPECT_NE(Play("a"), 0);
    Frame(100);
    EXPECT_EQ(Play("a"), 0);
    Frame(100);
    EXPECT_NE(Play("a"), 0) << "exactly 200 ms after the last start";
    // A delay of -1 switches the check off, so another start at the very same time succeeds.
    m_Manager.SetConcurrentPlayDelay(ShortString("a"), -1);
    EXPECT_NE(Play("a"), 0);
}

TEST_F(AudioManagerTest, StopFadesTheVolumeAndStopGroupDoesNot)
{
    Add("fx").m_Group = 1;
    Add("tune").m_Group = 2;
    const int32_t fx = Play("fx", 80);
    const int32_t tune = Play("tune", 80);
    // The fade is linear over the stop time: after 250 of 500 ms the volume is 80 * 0.5 = 40 and
    // the gain 0.4. The group stop ends at the same moment but leaves the volume at 80 until then.
    EXPECT_TRUE(m_Manager.Stop(fx, 500));
    m_Manager.StopGroup(ShortString("music"), 500);
    Frame(250);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(fx), 40.0f);
    EXPECT_FLOAT_EQ(SourceOf(fx).gain, 0.4f);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(tune), 80.0f);
    Frame(249);
    EXPECT_FALSE(Sound(fx).m_IsFinished);
    EXPECT_FALSE(Sound(tune).m_IsFinished);
    // Brings the total to exactly 500 ms, at which both sounds finish; one update later they are
    // gone.
    Frame(1);
    EXPECT_TRUE(Sound(fx).m_IsFinished);
    EXPECT_TRUE(Sound(tune).m_IsFinished);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(tune), 80.0f);
    Frame(1);
    EXPECT_EQ(m_Manager.GetPlayingCount(), 0);
}

TEST_F(AudioManagerTest, ASecondStopRestartsTheFadeFromTheCurrentVolume)
{
    Add("a");
    const int32_t h = Play("a", 80);
    m_Manager.Stop(h, 500);
    Frame(250);
    // The first fade has reached 40 after 250 ms. The new one runs from 40 to 0 in 400 ms, so 200
    // ms later the volume is 20, and the sound ends 650 ms after the first stop instead of 500.
    m_Manager.Stop(h, 400);
    Frame(200);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 20.0f);
    Frame(200);
    EXPECT_TRUE(Sound(h).m_IsFinished);
}

TEST_F(AudioManagerTest, PausesNestPerSoundButNotPerGroup)
{
    Add("fx").m_Group = 1;
    const int32_t h = Play("fx");
    // Each PauseAll(true) adds one to a sound's pause count, so two of them need two resumes.
    m_Manager.PauseAll(true);
    m_Manager.PauseAll(true);
    EXPECT_EQ(SourceOf(h).state, FakeSource::kPaused);
    m_Manager.PauseAll(false);
    EXPECT_TRUE(m_Manager.IsPaused(h));
    m_Manager.PauseAll(false);
    EXPECT_FALSE(m_Manager.IsPaused(h));
    EXPECT_EQ(SourceOf(h).state, FakeSource::kPlaying);

    m_Manager.PauseGroup(ShortString("sound"), true);
    m_Manager.PauseGroup(ShortString("sound"), true);
    // A repeated group pause does not add up: the count stays at 1, and a single resume of the
    // group is enough.
    EXPECT_EQ(Sound(h).m_PauseCount, 1);
    // Resuming a different group must leave this sound paused.
    m_Manager.PauseGroup(ShortString("music"), false);
    EXPECT_TRUE(m_Manager.IsPaused(h));
    // A new sound of a paused group plays.
    const int32_t next = Play("fx");
    EXPECT_FALSE(m_Manager.IsPaused(next));
    m_Manager.PauseGroup(ShortString("sound"), false);
    EXPECT_FALSE(m_Manager.IsPaused(h));
}

TEST_F(AudioManagerTest, SoundsStartedInAPausedTimeGroupStartPausedPerLevel)
{
    Add("a");
    // One pause on the manager's own time group and one on the root above it: a new sound starts
    // with one pause for each paused level, here 2.
    m_Manager.GetTimeGroup()->m_PauseCounter = 1;
    m_Time.time.SetPaused(true); // the root group: an ancestor
    const int32_t h = Play("a");
    EXPECT_EQ(Sound(h).m_PauseCount, 2);
    EXPECT_EQ(SourceOf(h).state, FakeSource::kPaused);
    // Takes one off the sound's count per call, even though the root time group is still paused at
    // this point.
    m_Manager.PauseAll(false);
    EXPECT_TRUE(m_Manager.IsPaused(h));
    m_Manager.PauseAll(false);
    EXPECT_FALSE(m_Manager.IsPaused(h));
    m_Time.time.SetPaused(false);
    m_Manager.GetTimeGroup()->m_PauseCounter = 0;
}

TEST_F(AudioManagerTest, PausedRampsStandStillButAScheduledStopKeepsItsTime)
{
    Add("a");
    CSoundType& type = *m_Catalog.FindSound(ShortString("a"));
    const int32_t h = Play("a", 50);
    m_Manager.ChangeVolume(h, 40, 1000, 0);
    // Stopping the sound directly schedules the end without fading the volume, so the ramp can be
    // watched alone: 50 + 40 * 100 / 1000 = 54.
    Sound(h).Stop(600);
    Frame(100);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 54.0f);
    m_Manager.Pause(h, true);
    m_Manager.Pause(h, true);
    // The ramp's time stands still during the pause, so the volume stays at 54 after 300 ms more.
    Frame(300);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 54.0f);
    m_Manager.Pause(h, false);
    EXPECT_TRUE(m_Manager.IsPaused(h)) << "two pauses need two resumes";
    // 100 + 300 + 200 ms reach the scheduled 600 although one pause is still open.
    Frame(200);
    EXPECT_TRUE(Sound(h).m_IsFinished);
    // The pause had already taken the instance off the count, so the stop must not take it off a
    // second time.
    EXPECT_EQ(type.m_Instances, 0);
}

TEST_F(AudioManagerTest, RampsOfPanAndVolume)
{
    Add("a");
    const int32_t h = Play("a", 50, KI, KI);
    // Without duration or delay the value is set at once, which gives the ramp on the next line
    // its starting point. It then moves by 0.1 per 100 ms.
    m_Manager.SetPan(h, -0.5f, 0, 0);
    m_Manager.SetPan(h, 0.5f, 1000, 0);
    for (int step = 1; step <= 10; ++step)
    {
        Frame(100);
        EXPECT_NEAR(m_Manager.GetPan(h), -0.5f + 0.1f * step, 1e-5) << step;
    }
    EXPECT_TRUE(Sound(h).m_PanRamp.IsIdle());

    // Volume changes overlap and add up: two ramps of +10 give 50 + 5 + 5 = 60 at half time.
    m_Manager.ChangeVolume(h, 10, 1000, 0);
    m_Manager.ChangeVolume(h, 10, 1000, 0);
    EXPECT_EQ(Sound(h).m_VolumeRamps.size(), 2u);
    Frame(500);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 60.0f);
    // The total of 1100 ms overshoots the end, but each ramp stops at its full +10, so the volume
    // is 70 and both ramps are dropped.
    Frame(600);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 70.0f);
    EXPECT_TRUE(Sound(h).m_VolumeRamps.empty());

    // No duration but a delay: the whole change at the start time.
    m_Manager.SetVolume(h, 20, 0, 300);
    m_Manager.SetPan(h, -1.0f, 0, 300);
    Frame(299);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 70.0f);
    EXPECT_FALSE(Sound(h).m_PanRamp.IsIdle());
    Frame(1);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 20.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetPan(h), -1.0f);
    EXPECT_TRUE(Sound(h).m_PanRamp.IsIdle());
    // A further frame shows that the delayed change was applied once and does not act again.
    Frame(100);
    EXPECT_FLOAT_EQ(m_Manager.GetVolume(h), 20.0f);
}

TEST_F(AudioManagerTest, ByNameChangesApplyToLaterInstances)
{
    CSoundType& type = Add("a");
    // The volume is limited to 100 before the next change applies, so -30 leaves 70 and not 120.
    // The negative priority becomes 0.
    EXPECT_TRUE(m_Manager.SetVolume(ShortString("a"), 150, 0, 0));
    EXPECT_EQ(type.m_Volume, 100.0f);
    m_Manager.ChangeVolume(ShortString("a"), -30, 0, 0);
    m_Manager.SetPriority(ShortString("a"), -4);
    EXPECT_EQ(m_Manager.GetPriority(ShortString("a")), 0);
    m_Manager.SetPan(ShortString("a"), 0.0f, 0, 0);
    m_Manager.SetPan(ShortString("a"), 1.0f, 1000, 0);
    Frame(500); // a description's own ramps do not advance
    EXPECT_EQ(type.m_Pan, 0.0f);
    // The new sound copies volume and pending ramp from its description. The ramp began 500 ms
    // ago, so after another 100 ms the pan is at 0.6, not at 0.1.
    const int32_t h = Play("a");
    EXPECT_EQ(m_Manager.GetVolume(h), 70.0f);
    EXPECT_EQ(m_Manager.GetDescribedVolume(h), 70.0f);
    Frame(100);
    EXPECT_NEAR(m_Manager.GetPan(h), 0.6f, 1e-5) << "the copied ramp goes on from the description's time";
    m_Manager.SetVolume(h, 20, 0, 0);
    // 20 - 30 would be below zero and is held at 0.
    m_Manager.ChangeVolume(h, -30, 0, 0);
    EXPECT_EQ(m_Manager.GetVolume(h), 0.0f);
}

TEST_F(AudioManagerTest, PlayPositionIsTakenModuloTheLength)
{
    CSoundType& type = Add("a");
    const int32_t h = Play("a", K, KI, 255);
    EXPECT_DOUBLE_EQ(type.m_Length, 1500.0) << "measured by the first start";
    EXPECT_DOUBLE_EQ(m_Manager.GetLength(ShortString("a")), 1500.0);
    // Sources count in seconds, the manager reports milliseconds. A looping source may run past
    // the end: 4000 modulo 1500 gives 1000.
    SourceOf(h).position = 4.0;
    EXPECT_DOUBLE_EQ(m_Manager.GetPlayPosition(h), 1000.0);
    SourceOf(h).position = 1.25;
    EXPECT_DOUBLE_EQ(m_Manager.GetPlayPosition(h), 1250.0);
    // The setter takes seconds, unlike the getter: 0.5 reaches the source unchanged.
    EXPECT_TRUE(m_Manager.SetPlayPosition(h, 0.5f));
    EXPECT_DOUBLE_EQ(SourceOf(h).position, 0.5);
}

TEST_F(AudioManagerTest, PrioritiesFollowSoundsInAndOut)
{
    Add("a");
    const int32_t h = Play("a", K, 3);
    EXPECT_EQ(m_Manager.GetPriorities().at(3).m_Count, 1);
    // Moves the sound from one level's count to the other. The old level stays in the map with a
    // count of 0.
    m_Manager.SetPriority(h, 7);
    EXPECT_EQ(m_Manager.GetPriorities().at(3).m_Count, 0);
    EXPECT_EQ(m_Manager.GetPriorities().at(7).m_Count, 1);
    // -2 means "keep", so the priority stays 7, while other negative values such as -4 become 0.
    m_Manager.SetPriority(h, -2);
    EXPECT_EQ(m_Manager.GetPriority(h), 7);
    // Removes the sounds and corrects the counts immediately, without waiting for an Update.
    m_Manager.ReleaseAll();
    EXPECT_EQ(m_Manager.GetPlayingCount(), 0);
    EXPECT_EQ(m_Manager.GetPriorities().at(7).m_Count, 0);
}

TEST_F(AudioManagerTest, AReleasedDescriptionTakesItsSoundsAlong)
{
    CSoundType& a = Add("a");
    Add("b");
    const int32_t h1 = Play("a"), h2 = Play("b"), h3 = Play("a", K, KI, 2);
    m_Manager.StopByName(ShortString("b"), 0);
    EXPECT_TRUE(Sound(h2).m_IsFinished);
    // Sounds of a released description must go at once, as they refer to it. The sound of "b" is
    // finished as well, but it stays in the list because no Update has run.
    m_Manager.OnSoundTypeReleased(&a);
    EXPECT_FALSE(m_Manager.IsPlaying(h1));
    EXPECT_FALSE(m_Manager.IsPlaying(h3));
    EXPECT_TRUE(m_Manager.IsPlaying(h2));
    EXPECT_EQ(a.m_Instances, 0);
    // The catalog still holds the description here, so its name can be looked up afterwards.
    EXPECT_EQ(*m_Manager.GetSoundName(&a), "a");
}

TEST_F(AudioManagerTest, ASoundThatLostItsSourceIsStopped)
{
    CSoundType& type = Add("a");
    const int32_t h = Play("a", K, KI, 2);
    // Shrinks the data after the first play has started, so the fake provider refuses it when the
    // second play is due.
    type.m_Data->m_Buffers[0].m_Size = 3; // the restart cannot open the stream
    SourceOf(h).End();
    // The old source is gone and no new one could be had, so the same update finishes the sound
    // instead of leaving it without a source; the next update removes it.
    Frame(10);
    EXPECT_EQ(Sound(h).m_Source, nullptr);
    EXPECT_TRUE(Sound(h).m_IsFinished);
    Frame(10);
    EXPECT_FALSE(m_Manager.IsPlaying(h));
    EXPECT_EQ(type.m_Instances, 0);
}

TEST(BaseSound, ParameterSetters)
{
    CBaseSound sound;
    sound.SetRepeatCount(-5);
    EXPECT_EQ(sound.m_RepeatCount, 255);
    sound.SetRepeatCount(-2);
    EXPECT_EQ(sound.m_RepeatCount, 255);
    // The count is kept in eight bits: 258 - 256 = 2.
    sound.SetRepeatCount(258);
    EXPECT_EQ(sound.m_RepeatCount, 2);
    sound.SetVolume(150, 0, 0);
    EXPECT_EQ(sound.m_Volume, 100.0f);
    sound.SetVolume(20, 0, 0);
    sound.ChangeVolume(-30, 0, 0);
    EXPECT_EQ(sound.m_Volume, 0.0f);
    sound.SetPan(3.0f, 0, 0);
    EXPECT_EQ(sound.m_Pan, 1.0f);
    // -2 is the "keep" value here too, so the pan stays at 1 and is not limited to -1.
    sound.SetPan(-2.0f, 0, 0);
    EXPECT_EQ(sound.m_Pan, 1.0f);
    sound.SetPriority(-9);
    EXPECT_EQ(sound.m_Priority, 0);

    // Copies own their ramps' timers and continue from the same time.
    sound.ChangeVolume(50, 1000, 0);
    CBaseSound copy(sound);
    ASSERT_EQ(copy.m_VolumeRamps.size(), 1u);
    EXPECT_NE(copy.m_VolumeRamps.front().m_Timer.Get(), sound.m_VolumeRamps.front().m_Timer.Get());
    EXPECT_EQ(copy.m_VolumeRamps.front().m_Start, sound.m_VolumeRamps.front().m_Start);
    sound.SetVolume(10, 0, 0);
    EXPECT_TRUE(sound.m_VolumeRamps.empty()) << "SetVolume drops pending ramps";
    // Dropping the original's ramps must not reach into the copy's list.
    EXPECT_EQ(copy.m_VolumeRamps.size(), 1u);
}

TEST_F(AudioManagerTest, PlaySoundInGroupPutsTheSoundIntoThatGroup)
{
    Add("a").m_Group = 1;
    const int32_t inMusic =
        m_Manager.PlaySoundInGroup(ShortString("a"), ShortString("music"), K, K, KI, KI, K);
    const int32_t own = Play("a");
    // The group is overridden for this one sound; the description keeps group 1, as the next play
    // shows.
    EXPECT_EQ(Sound(inMusic).m_Group, 2);
    EXPECT_EQ(Sound(own).m_Group, 1);
    // Volume and stop follow the sound's actual group: the gain becomes 0.25 for the first sound
    // and stays 1 for the second.
    m_Manager.SetGroupVolume(ShortString("music"), 25);
    EXPECT_FLOAT_EQ(SourceOf(inMusic).gain, 0.25f);
    EXPECT_FLOAT_EQ(SourceOf(own).gain, 1.0f);
    m_Manager.StopGroup(ShortString("music"), 0);
    EXPECT_TRUE(Sound(inMusic).m_IsFinished);
    EXPECT_FALSE(Sound(own).m_IsFinished);

    // Group names are matched with their case, so "Music" is unknown. The sound still plays, in
    // group 0, and one error line is logged.
    const int32_t unknown =
        m_Manager.PlaySoundInGroup(ShortString("a"), ShortString("Music"), K, K, KI, KI, K);
    EXPECT_EQ(Sound(unknown).m_Group, 0);
    EXPECT_EQ(m_Log.Count("sound", 3, "Can not find specified sound group 'Music'"), 1);
}
