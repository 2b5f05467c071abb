// A window's open and close sounds through the real audio manager on OpenAL Soft's null device,
// with an Ogg Vorbis stream made here.

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/sound/CAudioManager.h"
#include "engine/sound/SoundGroups.h"
#include "engine/sound/fixtures/OggFixture.h"
#include "testing/AudioTestSupport.h"

#include <gtest/gtest.h>

using namespace ob;

namespace
{

TEST(WindowSound, ShowStartsTheOpenSoundAndHideTheCloseSound)
{
    sound::ResetCustomSoundGroups();
    sound_test::FakeTime time;
    sound::CAudioManager* manager = sound::CAudioManager::Create(time.time);
    ASSERT_TRUE(manager->IsAvailable());
    sound_test::MapCatalog catalog;
    manager->SetCatalog(&catalog);
    const std::vector<uint8_t> tone =
        sound::fixtures::MakeOggVorbis(1, 22050, 11025, sound::fixtures::Tone(440, 22050));
    catalog.Add("open", tone);
    catalog.Add("close", tone);

    auto window = misc::MakeRef<gui::CWindow>();
    window->SetSounds("open", "close");
    window->Show();
    EXPECT_NE(window->GetLastOpenSoundHandle(), 0);
    EXPECT_TRUE(manager->IsPlaying(window->GetLastOpenSoundHandle()));
    EXPECT_TRUE(window->Hide());
    EXPECT_TRUE(manager->IsPlaying(window->GetLastCloseSoundHandle()));

    // A name that names no sound plays nothing.
    window->SetSounds("missing", "");
    window->Show();
    EXPECT_EQ(window->GetLastOpenSoundHandle(), 0);
    window->Hide();
    EXPECT_EQ(window->GetLastCloseSoundHandle(), 0);

    sound::CAudioManager::DestroyInstance();
}

} // namespace
