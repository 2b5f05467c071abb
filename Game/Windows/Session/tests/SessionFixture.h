/*
 * Lets a test drive the session windows and then read back what they asked of the application.
 * SetUp puts recorders behind the engine hooks and the services, and TearDown takes the hooks away
 * again. The quit request and the settings' calls go into the one list m_Calls, so a test can
 * check their order and not just that they happened.
 */
#pragma once
// The session windows' world: the game window tests' fixture (hand-driven frames, a 1024 x 768
// screen, recorded root windows, packed GUI assets), a recording audio manager and quit request,
// and recording settings.

#include "Game/Services/SessionSettings.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "testing/PressWidget.h"

#include <string>
#include <vector>

namespace session_test
{

// Keeps the calls in the order they came and plays nothing. The group name is copied into a
// std::string, so an entry does not depend on the caller's name.
class RecordingAudio : public ob::sound::CBaseAudioManager
{
public:
    void SetGroupVolume(const ob::ShortString& group, float volume) override
    {
        volumes.emplace_back(group.c_str(), volume);
    }
    void StopAll(float fade) override { stops.push_back(fade); }

    std::vector<std::pair<std::string, float>> volumes;
    std::vector<float> stops;
};

// Records, in one list with the quit request, what the windows asked of the application.
class RecordingSettings : public game::ISessionSettings
{
public:
    // Only a reference to the list is kept, so the list must live as long as this object is used.
    explicit RecordingSettings(std::vector<std::string>& calls) : m_Calls(calls) {}
    float GetSoundVolume() override { return sound; }
    void SetSoundVolume(float value) override { sound = value; }
    float GetMusicVolume() override { return music; }
    void SetMusicVolume(float value) override { music = value; }
    bool GetScreenMode() override { return screenMode; }
    void SetScreenMode(bool on) override { screenMode = on; }
    // Setting the screen mode only stores it, while applying it is recorded; a test can therefore
    // tell the two apart.
    void ApplyScreenMode(bool on) override { m_Calls.push_back(on ? "apply fullscreen" : "apply windowed"); }
    void RunCloseHandling() override { m_Calls.push_back("close handling"); }
    std::string GetPlayerGuid() override { return guid; }
    std::string GetLocalVersion() override { return version; }

    // The two volumes differ so that a window which mixes them up is noticed.
    float sound = 0.25f;
    float music = 0.75f;
    bool screenMode = true;
    std::string guid = "a1b2c3d4e5f6";
    std::string version = "1.2.3";

private:
    std::vector<std::string>& m_Calls;
};

class SessionFixture : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Both hooks capture this fixture, which is why TearDown must replace them before the
        // fixture goes away.
        game::SetSessionEngine({[this] { return &m_Audio; }, [this] { m_Calls.push_back("quit"); }});
        game::InstallService<game::ISessionSettings>(m_Settings);
        game::InstallService<game::IGameSession>(m_Session);
        game::InstallService<game::ITutorial>(m_Tutorial);
    }
    void TearDown() override
    {
        game::SetSessionEngine({});
        WindowFixture::TearDown();
    }

    // The assertion returns from this helper only. The failure is recorded, but the calling test
    // goes on with its next line.
    static void Press(ob::gui::CBaseWidget& root, const char* button)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, button);
        ASSERT_NE(widget, nullptr) << button;
        testing_support::PressWidget(*widget);
    }

    RecordingAudio m_Audio;
    // Must stay above m_Settings, whose initializer takes a reference to it; members are
    // initialized in the order they are declared.
    std::vector<std::string> m_Calls;
    std::shared_ptr<RecordingSettings> m_Settings = std::make_shared<RecordingSettings>(m_Calls);
};

} // namespace session_test
