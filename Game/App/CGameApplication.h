#pragma once
// game::CGameApplication: the game's application object. Over the engine's application it runs the
// game's start-up chain (Init, the mandatory content, the login, the saved game, the intro, the game
// data), the per-frame update, the debug overlay, activation, the close-and-save handler and the
// shutdown, and it creates and deletes the game's process-wide managers.
//
// The subsystems of the game that the chain reaches are the interfaces of Game/Services; each is
// inert until its subsystem installs itself, so the chain always runs to its end and every step
// that has nothing behind it yet does nothing. Main thread only.

#include "Game/App/CResolutionList.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/Services/SessionSettings.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/StartupHost.h"
#include "Game/Services/WindowsCoreStartup.h"
#include "Game/Windows/Common/CSignal.h"

#include "engine/core/app/CApplication.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace ob::core
{
class CStandaloneApplicationWindows;
}

namespace game
{

class CGamePurchases;

// The start before the application exists: the configuration, the game's folders, the local state,
// the downloading holder and its build profile, the sales manager and the statistics client.
void PreInit();

class CGameApplication : public ob::core::CApplication, public IStartupHost
{
public:
    static constexpr int kDesignWidth = 2732;
    static constexpr int kDesignHeight = 1536;

    struct ViewRect
    {
        float x = 0, y = 0, width = 0, height = 0;
    };

    CGameApplication();
    ~CGameApplication() override;

    // Without a shell set beforehand, the application makes the window layer's own.
    bool Init() override;
    void Shutdown() override;
    void OnClose() override;
    void SaveAll() override;
    void OnActivate(bool active) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    virtual void GetViewRect(ViewRect& rect) const;

    // IStartupHost: the one-shot login listener, then the user manager's announcement.
    void StartLogin() override;
    void ConnectActivation(const void* owner, std::function<void(bool)> listener) override;

    void StartGame();
    void OnIntroFinished(int value);
    void LoadGameData();

    // Windowed at the configured size (or the work area), or full screen at the desktop's.
    void ApplyScreenMode(bool fullscreen);
    // The game's widget types; a row whose class is not built yet is skipped with one line.
    void RegisterWidgetCreators();

    // Packages: every registered one but those named with "hidden"; the downloading profile's
    // registrations and loads after content was installed.
    void LoadStartupPackages();
    void RegisterPackageFile(const ob::fs::CPath& file, bool relink);
    void LoadPackage(const char* name, bool flag);
    // Every "*.xml" file of the folder into the configuration's settings tree, in listing order.
    void LoadHogDescriptions(const std::string& folder);

    // Runs at the end of the next Update (calls queued meanwhile run in the same pass).
    void Defer(std::function<void()> call);

    bool IsStarted() const { return m_Started; }
    // The start stopped after Init (the static descriptions did not load); the program ends with 1.
    bool StartFailed() const { return m_StartFailed; }
    CSignal<bool>& ActivationSignal() { return m_Activation; }
    CResolutionList& Resolutions() { return m_Resolutions; }

private:
    void Relink();
    void DrawDebugOverlay(ob::graphics::CRenderer& renderer);

    CSignal<bool> m_Activation;
    bool m_Started = false;
    bool m_StartFailed = false;
    CResolutionList m_Resolutions{{2048, 1536}};
    std::deque<std::function<void()>> m_Deferred;

    std::shared_ptr<ILoadingWindow> m_LoadingWindow;
    bool m_VersionCheckerMade = false;
    std::unique_ptr<ob::core::CStandaloneApplicationWindows> m_OwnShell;

    struct DebugOverlay;
    std::unique_ptr<DebugOverlay> m_Debug;
    // The purchase layer: started with the game data, updated every frame, shut down with the game.
    std::unique_ptr<CGamePurchases> m_Purchases;
    // The application answers the game windows' questions while it exists.
    std::unique_ptr<CScopedService<IGameSession>> m_Session;
    std::unique_ptr<CScopedService<IScheduleHost>> m_ScheduleHost;
    std::unique_ptr<CScopedService<ISessionSettings>> m_SessionSettings;
};

} // namespace game
