#pragma once
// What the start-up chain needs of the game windows core: the loading and intro windows, the
// cursors and the internet monitor. Its test double (testing/services): no windows (a
// countdown without a window is over at once, an intro without a window ended normally), the
// system cursor, no monitor.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game
{

// The loading window's countdown: milliseconds, -1 off; the window subtracts each frame's delta and
// calls its listeners when the countdown reaches exactly 0.
class ILoadingWindow
{
public:
    virtual ~ILoadingWindow() = default;
    virtual void SetCountdown(int32_t milliseconds) = 0;
    virtual void ConnectCountdownElapsed(std::function<void()> listener) = 0;
};

class IWindowsCoreStartup
{
public:
    virtual ~IWindowsCoreStartup() = default;
    static std::shared_ptr<IWindowsCoreStartup> CreateDouble();
    inline static const CServiceDeclaration<IWindowsCoreStartup> kServiceDeclaration{};

    // Creates the loading window, centres it and makes it the root window.
    virtual std::shared_ptr<ILoadingWindow> ShowLoadGameWindow() = 0;
    // Creates the intro window, makes it the root window and connects onFinished to its finished
    // signal (non-zero when the intro ended normally).
    virtual void ShowIntroWindow(std::function<void(int)> onFinished) = 0;
    // Loads the game's cursors.
    virtual void SetupCursors() = 0;
    // Starts the internet monitor's polling thread.
    virtual void StartInternetMonitor() = 0;
};

} // namespace game
