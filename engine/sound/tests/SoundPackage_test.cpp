// Sounds packed with the packager into a package the resource manager loads, played by name
// through the audio manager on the null device: the description's attributes reach the sounds.

#include "SoundTestSupport.h"
#include "engine/core/CGameConfig.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundAssetDesc.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/ResultCodes.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/SoundGroups.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "testing/AudioTestSupport.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace ob::sound;
using ob::ShortString;

namespace
{

// Play passes these for each numeric argument, so the volume and repeat count that the tests read
// back (80 for "music", 3 for "event") come from the packed description and not from the call.
constexpr float K = kKeepValueF;
constexpr int32_t KI = kKeepValue;

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds a real package in a temporary folder, then brings up the manager, the sound factory and
// the registered package in that order. TearDown takes the manager down before the factory.
class SoundPackage : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        // The working directory belongs to the whole process, so the old one is kept here and put
        // back in TearDown. It is saved before the first ASSERT because gtest runs TearDown even
        // after a fatal failure in SetUp.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        ResetCustomSoundGroups();
        m_Dir.MakeFolder("properties");
        // Ties "event_sound" to number 4, which the first test expects both in the handle's
        // m_Group and from GetSoundGroupName(4).
        m_Dir.Write("properties/custom_sound_groups.xml", R"(<?xml version="1.0"?>
<CustomSoundGroups><sound_group id="event_sound" numeric_id="4"/></CustomSoundGroups>)");
        m_Dir.MakeFolder("src");
        // 2205 frames at 22050 Hz make a mono tone of 0.1 seconds.
        const auto tone = fixtures::MakeOggVorbis(1, 22050, 2205, fixtures::Tone(440, 22050));
        WriteBytes(m_Dir / "src/tone.ogg", tone);
        // The same tone with three channels, which the manager is expected to refuse.
        WriteBytes(m_Dir / "src/three.ogg",
                   fixtures::MakeOggVorbis(3, 22050, 2205, fixtures::Tone(440, 22050)));
        // "plain" names nothing but its file and so shows the defaults; "limited" and "delayed"
        // each add one attribute to it, which ties a changed result to that attribute.
        m_Dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="sounds">
  <profile name="profile1"/>
  <asset id="music" type="Sound"><Sound id="profile1" file="tone.ogg" type="MUSIC" volume="80"/></asset>
  <asset id="plain" type="Sound"><Sound id="profile1" file="tone.ogg"/></asset>
  <asset id="limited" type="Sound"><Sound id="profile1" file="tone.ogg" max_concurrent_sound_play="1"/></asset>
  <asset id="delayed" type="Sound"><Sound id="profile1" file="tone.ogg" concurrent_sound_play_delay="200"/></asset>
  <asset id="event" type="Sound"><Sound id="profile1" file="tone.ogg" type="event_sound" repeat_count="3"/></asset>
  <asset id="three" type="Sound"><Sound id="profile1" file="three.ogg"/></asset>
</package>)");

        // Packed before any audio manager exists (and with no group look-up left by an earlier one):
        // the packager resolves custom group names by itself.
        ob::res::CSoundAssetDesc::SetSoundGroupLookup(nullptr);
        std::string error;
        {
            // Held for the whole of PackFromList and gone at the closing brace, before the factory
            // used at run time is created below.
            const auto factories = ob::tools::CreatePackagerFactories();
            ASSERT_TRUE(ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "sounds.pkg", "", error))
                << error;
        }
        // The manager runs on the fake clock, so a test can step through a play delay without
        // sleeping.
        m_Manager = CAudioManager::Create(m_Time.time);
        ASSERT_TRUE(m_Manager->IsAvailable());
        m_Sounds = std::make_unique<ob::res::CSoundsFactory>();
        ASSERT_EQ(m_Resources.Init(ShortString("profile1")), ob::res::kResOk);
        ShortString name;
        ASSERT_EQ(m_Resources.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "sounds.pkg"), name, true),
                  ob::res::kResOk);
        // RegisterPackageFile fills in the name; the unload test needs it for UnregisterPackage.
        m_Package = name;
    }
    void TearDown() override
    {
        CAudioManager::DestroyInstance();
        m_Sounds.reset();
        // Counted after the shutdown so that errors logged while closing are included; m_Log is a
        // member and still listens here. EXPECT rather than ASSERT lets the working directory be
        // restored in any case.
        EXPECT_EQ(m_Log.Count("OpenAL", 3, ""), 0);
        std::filesystem::current_path(m_Previous);
    }
    int32_t Play(const char* name) { return m_Manager->PlaySound(ShortString(name), K, K, KI, KI, K); }
    // The clock moves first, so the Update that follows already sees the new time.
    void Frame(uint64_t ms)
    {
        m_Time.Step(ms);
        m_Manager->Update();
    }

    sound_test::LogCapture m_Log;
    sound_test::FakeTime m_Time;
    std::filesystem::path m_Previous;
    ob::res::CResourceManager m_Resources;
    std::unique_ptr<ob::res::CSoundsFactory> m_Sounds;
    CAudioManager* m_Manager = nullptr;
    ShortString m_Package;
};

} // namespace

TEST_F(SoundPackage, DescriptionsFromThePackageDriveThePlays)
{
    EXPECT_EQ(Play("music"), 1);
    EXPECT_EQ(Play("three"), 0);
    const int32_t plain = Play("plain");
    // A refused play still uses up a handle number: "music" got 1, "three" returned 0 but took 2,
    // so "plain" gets 3.
    EXPECT_EQ(plain, 3);
    EXPECT_NE(Play("plain"), 0) << "without max_concurrent_sound_play any number plays";

    EXPECT_EQ(m_Manager->GetVolume(1), 80.0f);
    EXPECT_EQ(m_Manager->FindHandle(1)->m_Group, 2) << "\"MUSIC\" is lower-cased";
    m_Manager->SetGroupVolume(ShortString("music"), 50);
    // The sound's own volume is scaled by its group's: 80 * 50 / 100 = 40.
    EXPECT_EQ(m_Manager->FindHandle(1)->GetEffectiveVolume(), 40);

    const int32_t event = Play("event");
    EXPECT_EQ(m_Manager->FindHandle(event)->m_Group, 4) << "the custom group survives packing";
    m_Manager->SetGroupVolume(ShortString("event_sound"), 25);
    // "event" has no volume attribute, so the result equals the group volume: 100 * 25 / 100 = 25.
    EXPECT_EQ(m_Manager->FindHandle(event)->GetEffectiveVolume(), 25);
    EXPECT_EQ(m_Manager->GetRepeatCount(event), 3);
    EXPECT_EQ(GetSoundGroupName(4), "event_sound");

    const int32_t limited = Play("limited");
    EXPECT_NE(limited, 0);
    EXPECT_EQ(Play("limited"), 0);
    // A paused sound does not count towards the limit of 1, so another may start. Resuming the
    // first would make two, and it is finished instead.
    m_Manager->Pause(limited, true);
    EXPECT_NE(Play("limited"), 0);
    m_Manager->Pause(limited, false);
    EXPECT_TRUE(m_Manager->FindHandle(limited)->m_IsFinished);

    Frame(500);
    // With a delay of 200 ms the play at +100 is refused and the one at exactly +200 is accepted.
    // The limit is therefore inclusive, and a refused attempt does not restart the wait.
    EXPECT_NE(Play("delayed"), 0);
    Frame(100);
    EXPECT_EQ(Play("delayed"), 0);
    Frame(100);
    EXPECT_NE(Play("delayed"), 0);

    EXPECT_NE(m_Manager->GetSoundName(m_Manager->FindHandle(plain)->m_Type), nullptr);
    EXPECT_EQ(*m_Manager->GetSoundName(m_Manager->FindHandle(plain)->m_Type), "plain");
}

TEST_F(SoundPackage, UnloadingThePackageTakesItsSoundsAlong)
{
    const int32_t h = Play("music");
    ASSERT_NE(h, 0);
    EXPECT_TRUE(m_Manager->IsPlaying(h));
    // No Update runs between this call and the checks, so the playing sound has to end during the
    // unregistering itself.
    EXPECT_EQ(m_Resources.UnregisterPackage(m_Package, true), ob::res::kResOk);
    EXPECT_FALSE(m_Manager->IsPlaying(h)) << "the factory told the manager before releasing the description";
    EXPECT_EQ(Play("music"), 0);
}
