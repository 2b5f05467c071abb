/*
 * Connects the application's start-up interface to the concrete session windows, cursors and
 * internet monitor. InstallWindowsCoreStartup publishes the service, and its callers then see
 * handles and callbacks instead of window classes.
 */
#include "Game/Windows/Session/WindowsCoreStartup.h"

#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/GameCursors.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Session/CIntroWindow.h"
#include "Game/Windows/Session/CNetworkPendingWidget.h"
#include "Game/Windows/Session/SystemWindows.h"

namespace game
{

namespace
{

// The start-up's handle on a loading window; it keeps the window alive while the application
// holds the handle.
class CLoadingWindowHandle : public ILoadingWindow
{
public:
    explicit CLoadingWindowHandle(LoadGameWindowPtr window) : m_Window(std::move(window)) {}
    void SetCountdown(int32_t milliseconds) override { m_Window->SetCountdown(milliseconds); }
    void ConnectCountdownElapsed(std::function<void()> listener) override
    {
        // The listener runs inside the window's Update, in the frame where the countdown elapses.
        m_Window->timeout.Connect(std::move(listener));
    }

private:
    LoadGameWindowPtr m_Window;
};

} // namespace

std::shared_ptr<ILoadingWindow> CWindowsCoreStartup::ShowLoadGameWindow()
{
    // The game:: qualifier is needed: unqualified, the name would find this member function and
    // not the free one.
    return std::make_shared<CLoadingWindowHandle>(game::ShowLoadGameWindow());
}

void CWindowsCoreStartup::ShowIntroWindow(std::function<void(int)> onFinished)
{
    const ob::misc::CRefPtr<CIntroWindow> window = ob::misc::MakeRef<CIntroWindow>();
    // Connected before the window becomes the root, so its closing cannot come before the
    // listener. An empty callback is not connected, as calling one would throw.
    if (onFinished)
        window->closed.Connect(std::move(onFinished));
    SetApplicationRootWindow(window);
}

void CWindowsCoreStartup::SetupCursors()
{
    InstallGameCursors();
}

void CWindowsCoreStartup::StartInternetMonitor()
{
    CInternetMonitor::Instance().StartPolling();
}

void InstallWindowsCoreStartup()
{
    // Registered along with the service, so one call prepares both.
    RegisterNetworkPendingOverlay();
    InstallService<IWindowsCoreStartup>(std::make_shared<CWindowsCoreStartup>());
}

} // namespace game
