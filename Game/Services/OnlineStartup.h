#pragma once
// What the start-up chain, the frame update and the shutdown need of the game's online services:
// the downloading holder and profile, the sales manager, statistics, the user manager with its
// login, the save manager and synchroniser, the push client, the persons registry, the version
// checker and the friend's map at close.
//
// The game installs the chain of the subsystems' layers (Game/Online/OnlineStartupChain.h). The
// chain's end, which is also the test double, takes the paths for "nothing there": no downloadable
// item (so the mandatory download is done at once and the login starts), a user manager that
// announces status 2 to its listeners, a save manager that has no stored game to apply and goes on
// with the start, no requests, no push client, no friend's map.

#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/StartupHost.h"
#include "Game/Services/WindowsCoreStartup.h"

#include <functional>
#include <memory>

namespace game
{

class IOnlineStartup
{
public:
    virtual ~IOnlineStartup() = default;
    static std::shared_ptr<IOnlineStartup> CreateDouble();
    inline static const CServiceDeclaration<IOnlineStartup> kServiceDeclaration{};

    // Downloading holder: created (replacing any previous one) with "properties/downloading.xml".
    virtual void CreateDownloadingHolder() = 0;
    // Selects the build profile "Fernhollow_PC" and starts it.
    virtual void StartDownloadingProfile() = 0;
    // Once the engine's packages are loaded: the packages of downloaded items that earlier runs
    // installed, registered and loaded again.
    virtual void RegisterInstalledPackages() = 0;
    // Per frame: every downloadable item's step.
    virtual void UpdateDownloadingHolder() = 0;
    // Binds each item to its saved downloading state.
    virtual void BindDownloadStates() = 0;
    // The second content profile, once the tutorial has passed "step_bridge2".
    virtual void StartAdditionalProfile() = 0;
    // Starts the first mandatory item not installed yet, with progressOwner's window; when none is
    // left, calls host.StartLogin() and connects a listener to the host's activation.
    virtual void DownloadMandatoryItems(std::shared_ptr<ILoadingWindow> progressOwner,
                                        IStartupHost& host) = 0;
    virtual void DestroyDownloadingHolder() = 0;

    // Sales manager: created (replacing an older one) and deleted.
    virtual void CreateSalesManager() = 0;
    virtual void DestroySalesManager() = 0;

    // Statistics client: created (replacing an older one) with its log "statistics.log".
    virtual void CreateStatistics() = 0;
    // Per frame: delivers the completed requests.
    virtual void UpdateStatistics() = 0;
    // "START_SESSION".
    virtual void SendSessionStart() = 0;
    // Drops the pending requests and deletes the client.
    virtual void CancelAndDestroyStatistics() = 0;

    // User manager (made on first use). Listeners are keyed by their owner; status as the manager
    // defines it (2: logged in with the shell's name).
    virtual bool HasUserManager() = 0;
    virtual void ConnectLoginListener(const void* owner, std::function<void(int status)> listener) = 0;
    // Puts the owner on the list of listeners to remove.
    virtual void RemoveLoginListener(const void* owner) = 0;
    // Takes the player's name from the shell, sets the status to 2 and announces it.
    virtual void AnnounceLogin() = 0;
    // Asks for the player's id: the next update sends "get-user-id" once.
    virtual void RequestPlayerId() = 0;
    // Per frame: delivers completed requests; sends the player-id request when asked for.
    virtual void UpdateUserManager() = 0;
    virtual void DestroyUserManager() = 0;

    // Save manager: created when absent; LoadBeforeGameStart applies the stored game, gives the
    // sync client the player's guid and calls continuation.
    virtual void CreateSaveManager() = 0;
    virtual void LoadBeforeGameStart(std::function<void()> continuation) = 0;
    virtual void DestroySaveManager() = 0;

    // The second save synchroniser, created only when none exists yet; its sync client's step.
    virtual void CreateSaveSynchronizerIfAbsent() = 0;
    virtual void UpdateSyncClient() = 0;
    virtual void DestroySaveSynchronizer() = 0;

    // Push-message client: created on first use; its per-frame tick; an immediate fetch that
    // restarts its 300000 ms countdown.
    virtual void CreatePushClient() = 0;
    virtual bool HasPushClient() = 0;
    virtual void UpdatePushClient() = 0;
    virtual void FetchPushNow() = 0;

    // Persons registry: constructed once and built the first time only; its client's step.
    virtual void BuildPersonsRegistry() = 0;
    virtual bool IsPersonsRegistryBuilt() = 0;
    virtual void UpdatePersonsRegistry() = 0;

    // Version checker: created by the first frame, ticked every frame, deleted at shutdown.
    virtual void CreateVersionChecker() = 0;
    virtual void TickVersionChecker() = 0;
    virtual void DestroyVersionChecker() = 0;

    // While a friend's map is shown: finishes its window's drop manager at once and answers true.
    virtual bool FinishVisitDrops() = 0;
};

} // namespace game
