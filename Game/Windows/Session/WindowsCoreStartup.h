#pragma once
// The game windows core's part of the start-up chain: the loading and intro windows, the cursors
// and the internet monitor, behind IWindowsCoreStartup. InstallWindowsCoreStartup installs it and
// registers the network-pending overlay.

#include "Game/Services/WindowsCoreStartup.h"

namespace game
{

class CWindowsCoreStartup : public IWindowsCoreStartup
{
public:
    std::shared_ptr<ILoadingWindow> ShowLoadGameWindow() override;
    void ShowIntroWindow(std::function<void(int)> onFinished) override;
    void SetupCursors() override;
    void StartInternetMonitor() override;
};

void InstallWindowsCoreStartup();

} // namespace game
