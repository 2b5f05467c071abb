/*
 * Implements the loading, settings and quit windows together with the replaceable engine hooks
 * they use. Settings changes go to the session settings or the game session, then to the audio
 * manager or screen mode where they have an immediate effect, and are saved straight away. The
 * settings window's exit button opens the quit confirmation, whose ok button leads to RequestQuit.
 * The loading window only counts frame time and signals when it runs out.
 */
#include "Game/Windows/Session/SystemWindows.h"

#include "Game/Misc/Misc.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Session/SessionEngine.h"
#include "engine/TextConv.h"
#include "engine/core/app/CApplication.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CSliderWidget.h"
#include "engine/sound/CAudioManager.h"

#include <algorithm>
#include <string_view>

namespace game
{

namespace
{

// A null text matches nothing, so event names can be passed in unchecked.
bool Is(const char* text, std::string_view expected)
{
    return text != nullptr && std::string_view(text) == expected;
}

// A function-local static is built on first use, so the hooks can be set without depending on the
// order of static initialisation.
SessionEngine& Engine()
{
    static SessionEngine engine;
    return engine;
}

} // namespace

void SetSessionEngine(SessionEngine engine)
{
    Engine() = std::move(engine);
}

ob::sound::CBaseAudioManager* SessionAudio()
{
    // The hook is looked up on each call, so a replacement takes effect at once. It may return
    // null, which is why callers test the result.
    if (Engine().audio)
        return Engine().audio();
    return ob::sound::CAudioManager::Instance();
}

void RequestQuit()
{
    // A hook replaces the platform's quit entirely. Without a hook, and with no application or
    // system integration, the request does nothing.
    if (Engine().requestQuit)
    {
        Engine().requestQuit();
        return;
    }
    if (ob::core::g_Application != nullptr && ob::core::g_Application->m_SystemIntegration != nullptr)
        ob::core::g_Application->m_SystemIntegration->Quit();
}

// ---- Loading window ----

CLoadGameWindow::CLoadGameWindow()
{
    LoadWindowTemplate("load_game_window", "load_game_window");
    if (auto* clip = FindWindowPart<ob::gui::CClipWidget>(*this, "clip"))
        clip->SetClip(GetSplashClipName());
}

void CLoadGameWindow::Update()
{
    CWindow::Update();
    if (m_Countdown < 0)
        return;
    // The clamp keeps the countdown from passing zero: with 100 ms left, a 16 ms frame leaves 84,
    // while a 250 ms frame takes just 100 and lands on 0. Its upper bound cannot be below 0
    // because negative countdowns returned above. A countdown set to 0 elapses on the next Update.
    const int32_t step = std::clamp(GetFrameStepMs(), 0, m_Countdown);
    m_Countdown -= step;
    if (m_Countdown != 0)
        return;
    // Cleared before the signal, so a listener may set a new countdown without it being
    // overwritten here.
    m_Countdown = -1;
    timeout.Emit();
}

LoadGameWindowPtr ShowLoadGameWindow()
{
    LoadGameWindowPtr window = ob::misc::MakeRef<CLoadGameWindow>();
    LayOut(*window);
    const ob::misc::IntVector screen = GetScreenSize();
    CenterOnScreen(*window, screen.x, screen.y);
    SetApplicationRootWindow(window);
    return window;
}

// ---- Settings window ----

CSettingsPCWindow::CSettingsPCWindow()
{
    LoadWindowTemplate("settings_pc_window", "settings_pc_window");
    m_SoundSlider = FindWindowPart<ob::gui::CSliderWidget>(*this, "sound_volume_slider");
    m_MusicSlider = FindWindowPart<ob::gui::CSliderWidget>(*this, "music_volume_slider");
    m_WindowMode = FindWindowPart<ob::gui::CCheckboxWidget>(*this, "check_window_mode");
    m_Purchase = FindWindowPart<ob::gui::CCheckboxWidget>(*this, "check_purchase");
    // The widgets start from the stored values. A part that the template lacks stays null and is
    // skipped, here and in OnEvent.
    const auto settings = Service<ISessionSettings>();
    if (m_SoundSlider != nullptr)
        m_SoundSlider->SetValue(settings->GetSoundVolume());
    if (m_MusicSlider != nullptr)
        m_MusicSlider->SetValue(settings->GetMusicVolume());
    if (m_WindowMode != nullptr)
        m_WindowMode->ApplyCheckState(settings->GetScreenMode(), false);
    if (m_Purchase != nullptr)
        m_Purchase->ApplyCheckState(Service<IGameSession>()->GetProofPurchase(), false);
    // The support text is optional in the template: no log line when it is absent.
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "support_guid")))
    {
        // Takes at most six characters; a shorter id is used whole. A label "ID" with id
        // "a1b2c3d4" and version "1.2" reads "ID a1b2c3 v1.2".
        const std::string guid = settings->GetPlayerGuid().substr(0, 6);
        label->SetText(label->GetText() + u" " + ob::Utf8ToWide(guid) + u" v" +
                       ob::Utf8ToWide(settings->GetLocalVersion()));
    }
}

void CSettingsPCWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    const auto session = Service<IGameSession>();
    const auto settings = Service<ISessionSettings>();
    if (Is(name, "value_changed"))
    {
        // The null test matters: a null sender would otherwise equal the pointer of a missing
        // slider, which is then dereferenced.
        if (sender != nullptr && sender == m_SoundSlider)
        {
            const float value = m_SoundSlider->GetValue();
            settings->SetSoundVolume(value);
            if (ob::sound::CBaseAudioManager* audio = SessionAudio())
            {
                // The setting keeps the slider's own value while the audio groups take it times
                // 100, so 0.5 is stored and 50 is sent. This one slider drives both effect groups.
                audio->SetGroupVolume(ob::ShortString("sound"), value * 100.0f);
                audio->SetGroupVolume(ob::ShortString("event_sound"), value * 100.0f);
            }
        }
        else if (sender != nullptr && sender == m_MusicSlider)
        {
            const float value = m_MusicSlider->GetValue();
            settings->SetMusicVolume(value);
            if (ob::sound::CBaseAudioManager* audio = SessionAudio())
                audio->SetGroupVolume(ob::ShortString("music"), value * 100.0f);
        }
        // Reached for any value_changed event, including one from a sender that is neither slider.
        session->SaveLocalState();
        return;
    }
    if (Is(name, "check_changed"))
    {
        if (sender != nullptr && sender == m_WindowMode)
        {
            const bool fullscreen = m_WindowMode->IsChecked();
            settings->SetScreenMode(fullscreen);
            settings->ApplyScreenMode(fullscreen);
        }
        else if (sender != nullptr && sender == m_Purchase)
            session->SetProofPurchase(m_Purchase->IsChecked());
        session->SaveLocalState();
        return;
    }
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const std::string_view button = sender->GetName().View();
    // There is nothing to apply or save here, since each change was handled when it happened.
    if (button == "ok_button")
        PlayCloseEffect();
    else if (button == "exit_button")
        OpenCenteredWindow<CExitWindowPC>(*this);
}

// ---- Quit confirmation ----

CExitWindowPC::CExitWindowPC()
{
    LoadWindowTemplate("want_to_quit_window", "want_to_quit_window");
}

void CExitWindowPC::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || !Is(name, "pressed"))
        return;
    const std::string_view button = sender->GetName().View();
    if (button == "ok_button")
    {
        // The close handling comes first, while the message loop is still running; the quit
        // request may end it.
        Service<ISessionSettings>()->RunCloseHandling();
        RequestQuit();
    }
    else if (button == "no_button")
        PlayCloseEffect();
}

} // namespace game
