#pragma once
// game::CHogPunishmentWindow: the penalty for tapping at random. It covers the hidden-object window
// and plays its clip for the clip's length while the round clock keeps running, so the penalty costs
// that time; then it closes and the round goes on. "close" (while the tutorial lets keys through) or
// Escape pauses it behind the pause window, whose "end" leaves the round once this window is gone.

#include "Game/Windows/Base/CWindow.h"
#include "engine/ObString.h"

#include <cstdint>
#include <memory>

namespace ob::gui
{
class CClipWidget;
}

namespace game
{

class IHogPunishmentHost;

class CHogPunishmentWindow : public CWindow
{
public:
    // The host outlives this window (it owns it); the avatar is the scene's, for the pause window.
    CHogPunishmentWindow(IHogPunishmentHost& host, const ob::ShortString& avatarImage);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnKeyDown(int32_t key, uint32_t modifiers, intptr_t systemData, bool flag) override;
    void Update() override;

    void PausePunishment(bool paused);
    void OpenPauseWindow();

    int32_t GetRemainingMs() const { return m_RemainingMs; }
    bool IsPaused() const { return m_Paused; }

private:
    ob::gui::CClipWidget* ClipWidget() const;
    void OnPauseWindowClosed(int result);

    IHogPunishmentHost& m_Host;
    std::weak_ptr<const void> m_HostAlive;
    ob::ShortString m_Avatar;
    int32_t m_RemainingMs = 0;
    bool m_Paused = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Opens the punishment window as the host window's modal child ("Start Punish" on "Punish").
CHogPunishmentWindow* OpenHogPunishmentWindow(IHogPunishmentHost& host, const ob::ShortString& avatarImage);

} // namespace game
