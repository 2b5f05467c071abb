#pragma once
// game::CDownloadingWindow ("window_download_content"): the offer of a profile's content, the
// progress of a whole profile once accepted, or the progress of one mandatory item at start-up,
// where the player may only wait or leave the game. Result 0 until "download_button" (with network)
// or "ok_button" sets 1. The window keeps the profile or item it shows alive.
//
// MakeDownloadingWindows gives the profiles the game's windows: these, the restart message and where
// each of them opens.

#include "Game/Dlc/DownloadingContext.h"
#include "Game/Windows/Base/CWindow.h"

#include "engine/WChar.h"

#include <memory>

namespace ob::gui
{
class CProgressBarWidget;
}

namespace game
{

class CDownloadingItem;
class CDownloadingProfile;
class CInternetMonitor;

class CDownloadingWindow : public CWindow
{
public:
    // The offer, or the profile's progress when all its items are enabled.
    explicit CDownloadingWindow(std::shared_ptr<CDownloadingProfile> profile);
    // The item's progress; the format text is unused.
    CDownloadingWindow(std::shared_ptr<CDownloadingItem> item, const ob::WString& format);

    void SetDescription(const ob::WString& text);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;
    // The fourth frame: no network while progress is shown tells so and closes with the message.
    void CreateTutorialWidget() override;

    bool HasProgressBar() const { return m_ProgressBar != nullptr; }
    ob::gui::CProgressBarWidget* GetProgressBar() const { return m_ProgressBar; }

    // Progress readings outside [0, 1] show as an empty or a full bar.
    static float ClampProgress(float value);

private:
    void Build();
    void ShowProgress();
    bool IsNetworkAvailable() const;
    void CloseWindow();

    CInternetMonitor* m_Monitor = nullptr;
    std::shared_ptr<CDownloadingItem> m_Item;
    std::shared_ptr<CDownloadingProfile> m_Profile;
    ob::gui::CProgressBarWidget* m_ProgressBar = nullptr; // a child of this window
};

std::shared_ptr<IDownloadingWindows> MakeDownloadingWindows();

} // namespace game
