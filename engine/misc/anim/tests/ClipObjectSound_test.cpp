// Sound points with the real audio manager on the null device and a packed Ogg sound: late starts,
// sounds that would be over, muting, pausing, and the stop of tracked sounds.

#include "ClipTestSupport.h"

#include "engine/res/CClipsFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/ResultCodes.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace clip_test;
using ob::ShortString;
using ob::sound::CAudioManager;

namespace
{

class ClipObjectSound : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Dir.MakeFolder("src");
        // One second of tone.
        const auto tone =
            ob::sound::fixtures::MakeOggVorbis(1, 22050, 22050, ob::sound::fixtures::Tone(440, 22050));
        std::ofstream(m_Dir / "src/tone.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), static_cast<std::streamsize>(tone.size()));
        m_Dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="sounds">
  <profile name="profile1"/>
  <asset id="tone" type="Sound"><Sound id="profile1" file="tone.ogg" volume="80"/></asset>
</package>)");
        // The audio manager is given the same time system that the clip objects use, so one
        // ClipTime step moves both.
        m_Manager = CAudioManager::Create(m_Time.time);
        ASSERT_TRUE(m_Manager->IsAvailable());
        std::string error;
        {
            // The packager's factories live only in this block and are gone before the
            // CSoundsFactory below is made.
            const auto factories = ob::tools::CreatePackagerFactories();
            ASSERT_TRUE(ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "sounds.pkg", "", error))
                << error;
        }
        ob::res::CClipsFactory::SetClipServices({});
        m_Sounds = std::make_unique<ob::res::CSoundsFactory>();
        // The profile has to be the one under which list.xml describes the sound. The package is
        // registered last, once the sound factory exists.
        ASSERT_EQ(m_Resources.Init(ShortString("profile1")), ob::res::kResOk);
        ShortString name;
        ASSERT_EQ(m_Resources.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "sounds.pkg"), name, true),
                  ob::res::kResOk);
    }
    void TearDown() override
    {
        // The audio manager goes first, while the sound factory still exists. Clip objects local
        // to the test body have been destroyed by then.
        CAudioManager::DestroyInstance();
        m_Sounds.reset();
    }

    void Start(RecordingObject& object, const OneNodeClip& clip)
    {
        // A sound point at time 0 starts within Play, so after Start its handle can be looked up
        // without a Frame.
        object.Load(clip.record, nullptr);
        object.Resume();
        object.Play(0, true, ClipTransform::Identity());
    }
    void Frame(std::initializer_list<RecordingObject*> objects, uint64_t ms)
    {
        // The clock steps first so that the objects see the new time. The audio manager updates
        // last and so takes in what the objects have just started or stopped.
        m_Time.Step(ms);
        for (RecordingObject* object : objects)
            object->Update(ClipTransform::Identity());
        m_Manager->Update();
    }
    // The handle a sound point of this object started, 0 for none.
    static int32_t Tracked(const CClipObject& object)
    {
        // The list is shared by all clip objects, hence the search by owner. For an object with
        // several sounds this gives the first one found.
        for (const auto& [owner, handle] : CClipObject::s_Sounds)
            if (owner == &object)
                return handle;
        return 0;
    }

    ClipTime m_Time;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    ob::res::CResourceManager m_Resources;
    std::unique_ptr<ob::res::CSoundsFactory> m_Sounds;
    CAudioManager* m_Manager = nullptr;
};

ClipNode SoundAt(std::vector<int32_t> keys, std::vector<int32_t> soundKeys)
{
    ClipNode node = NodeWithKeys(keys);
    // The sounds option of NodeWithKeys would name them "s<t>", which the package does not hold,
    // so the points are added here with the id "tone".
    for (int32_t k : soundKeys)
        node.m_Sounds.push_back({k, ShortString("tone")});
    return node;
}

} // namespace

TEST_F(ClipObjectSound, AKeyReachedLateStartsItsSoundThatFarIn)
{
    const OneNodeClip clip(SoundAt({0, 1000}, {1000}));
    RecordingObject object;
    Start(object, clip);
    // A single step from 0 to 1300 passes the key at 1000 by 300 ms.
    Frame({&object}, 1300);
    const int32_t handle = Tracked(object);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(m_Manager->IsPlaying(handle));
    const double position = m_Manager->GetPlayPosition(handle);
    // A sound started from its beginning would fall short of the lower bound, which allows 1 ms
    // for rounding. The upper bound leaves room for playback moving on before the position is
    // read.
    EXPECT_GE(position, 299.0) << position;
    EXPECT_LT(position, 600.0) << "started 300 ms into the sound: " << position;
    EXPECT_NEAR(m_Manager->GetLength(handle), 1000.0, 30.0);
}

TEST_F(ClipObjectSound, AKeyReachedLaterThanTheSoundsLengthStartsNothing)
{
    const OneNodeClip clip(SoundAt({0, 2000}, {2000}));
    RecordingObject first;
    Start(first, clip);
    Frame({&first}, 3500); // 1.5 s late for a 1 s sound
    EXPECT_EQ(Tracked(first), 0);
    // One more frame gives the audio manager another update before the playing count is checked.
    Frame({&first}, 10);
    EXPECT_EQ(m_Manager->GetPlayingCount(), 0);

    // Once the length is known the sound is not even started.
    RecordingObject second;
    Start(second, clip);
    // The same step as for the first object, but the check below is stricter: the audio manager
    // must not even hold an entry for the sound.
    Frame({&second}, 3500);
    EXPECT_EQ(Tracked(second), 0);
    EXPECT_EQ(m_Manager->GetSounds().size(), 0u);

    // A sound the audio manager does not have has length 0 and is not started.
    ClipNode node = NodeWithKeys({0, 100});
    node.m_Sounds.push_back({0, ShortString("missing")});
    const OneNodeClip unknown(node);
    RecordingObject third;
    // The point is at key 0, so Start alone reaches it and no Frame is needed.
    Start(third, unknown);
    EXPECT_EQ(m_Manager->GetSounds().size(), 0u);
}

TEST_F(ClipObjectSound, MutingSilencesPlayingSoundsAndStartsNoNewOnes)
{
    // The point at 0 starts before the muting, the one at 500 falls due during it.
    const OneNodeClip clip(SoundAt({0, 500}, {0, 500}));
    RecordingObject object;
    Start(object, clip);
    const int32_t handle = Tracked(object);
    ASSERT_NE(handle, 0);
    // 80 is the volume given in list.xml; unmuting has to bring it back.
    EXPECT_EQ(m_Manager->GetVolume(handle), 80.0f);

    object.SetMuted(true);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetVolume(handle), 0.0f);
    // The first tone is 500 ms into its 1000 ms here, so the one entry counted below is that tone.
    Frame({&object}, 500);
    EXPECT_EQ(m_Manager->GetSounds().size(), 1u) << "the key at 500 starts nothing while muted";

    object.SetMuted(false);
    m_Manager->Update();
    EXPECT_EQ(m_Manager->GetVolume(handle), 80.0f) << "the described volume";

    object.Pause();
    EXPECT_TRUE(m_Manager->IsPaused(handle));
    object.Resume();
    EXPECT_FALSE(m_Manager->IsPaused(handle));
}

TEST_F(ClipObjectSound, StopAndDestructionStopTheTrackedSounds)
{
    const OneNodeClip clip(SoundAt({0, 500}, {0}));
    RecordingObject stopped;
    Start(stopped, clip);
    const int32_t first = Tracked(stopped);
    int32_t second = 0;
    {
        // Both objects play the same clip but get handles of their own. This one leaves its scope
        // while its tone still plays, so its destructor has to stop it.
        RecordingObject destroyed;
        Start(destroyed, clip);
        second = Tracked(destroyed);
        ASSERT_NE(second, 0);
        ASSERT_NE(second, first);
    }
    stopped.Stop();
    m_Manager->Update();
    EXPECT_FALSE(m_Manager->IsPlaying(first));
    EXPECT_FALSE(m_Manager->IsPlaying(second));
    // The list is shared, so it is empty only if both Stop and the destructor removed their
    // entries. A leftover entry would point to an object that no longer exists.
    EXPECT_TRUE(CClipObject::s_Sounds.empty());
}
