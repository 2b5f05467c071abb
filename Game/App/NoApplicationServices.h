#pragma once
// What the game answers before the application is made and after it has gone: no schedules' host,
// a session that has not started, default settings and no purchase handler to observe. The
// application puts its own in front while it exists (InstallSubsystemServices installs these).
//
// Header only, with nothing but the interfaces: the tests' doubles of these interfaces are these
// classes, and the test programs do not link the application.

#include "Game/Services/IGameSession.h"
#include "Game/Services/PurchaseObservers.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/SessionSettings.h"

#include <functional>
#include <string>

namespace game
{

// The schedules' host before the application is made and after it has gone (the schedules and
// boosters let go of their activation listeners as they are destroyed): no properties folder, no
// activation to hear. The application puts itself in front while it exists.
class CNoApplicationScheduleHost : public IScheduleHost
{
public:
    std::string GetPropertiesFolder() override { return {}; }
    void ConnectActivation(const void*, std::function<void(bool)>) override {}
    void DisconnectActivation(const void*) override {}
};

// The session before the application is made and after it has gone: the game has not started, the
// purchase proof stays on and there is no local state to save.
class CNoApplicationSession final : public IGameSession
{
public:
    bool HasGameStarted() override { return false; }
    bool GetProofPurchase() override { return true; }
    void SetProofPurchase(bool) override {}
    void SaveLocalState() override {}
};

// The settings window's session before the application is made: full volumes, a window, no player.
// Not final: a test records a call on it.
class CNoApplicationSettings : public ISessionSettings
{
public:
    float GetSoundVolume() override { return 1.0f; }
    void SetSoundVolume(float) override {}
    float GetMusicVolume() override { return 1.0f; }
    void SetMusicVolume(float) override {}
    bool GetScreenMode() override { return false; }
    void SetScreenMode(bool) override {}
    void ApplyScreenMode(bool) override {}
    void RunCloseHandling() override {}
    std::string GetPlayerGuid() override { return {}; }
    std::string GetLocalVersion() override { return {}; }
};

// The purchase observers before the application has made its purchase handler: nothing to observe.
class CNoPurchaseHandlerObservers final : public IPurchaseObservers
{
public:
    void AddObserver(IProductPurchaseObserver*, int) override {}
    void RemoveObserver(IProductPurchaseObserver*) override {}
};

} // namespace game
