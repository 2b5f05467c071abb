#pragma once
// The windows that frame a session of the game: the loading screen, the settings and the quit
// confirmation. The intro window is in CIntroWindow.h, the network-pending overlay in
// CNetworkPendingWidget.h.

#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CSignal.h"

#include <cstdint>

namespace ob::gui
{
class CSliderWidget;
class CCheckboxWidget;
} // namespace ob::gui

namespace game
{

// "load_game_window": the splash clip, and a countdown telling the application when to load.
class CLoadGameWindow : public CWindow
{
public:
    CLoadGameWindow();

    // Emitted once, in the Update where the countdown reaches 0.
    CSignal<> timeout;

    // Milliseconds; -1 (the initial value) is no countdown.
    void SetCountdown(int32_t milliseconds) { m_Countdown = milliseconds; }
    int32_t GetCountdown() const { return m_Countdown; }

    void Update() override;
    // Escape cannot close the loading screen.
    void Close() override {}

private:
    int32_t m_Countdown = -1;
};

using LoadGameWindowPtr = ob::misc::CRefPtr<CLoadGameWindow>;

// A new loading window, laid out, centred on the screen and made the root window.
LoadGameWindowPtr ShowLoadGameWindow();

// "settings_pc_window": volumes, window mode, purchase confirmation, the support text and the way
// to quit. Every change is kept in the local state and saved at once.
class CSettingsPCWindow : public CWindow
{
public:
    CSettingsPCWindow();
    // Handles its own events; the event signal stays silent.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    ob::gui::CSliderWidget* m_SoundSlider = nullptr;
    ob::gui::CSliderWidget* m_MusicSlider = nullptr;
    ob::gui::CCheckboxWidget* m_WindowMode = nullptr;
    ob::gui::CCheckboxWidget* m_Purchase = nullptr;
};

// "want_to_quit_window": ok runs the application's close handling, then asks the platform to quit.
class CExitWindowPC : public CWindow
{
public:
    CExitWindowPC();
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
};

} // namespace game
