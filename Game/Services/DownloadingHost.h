#pragma once
// What the downloadable-content profiles need of the application: the local state they keep their
// progress in, the game state's record of offered downloads, the game's folders and configuration,
// the engine packages that installed content brings, and closing the game.
//
// Its test double (testing/services): no local or game state (the profiles then keep their
// progress in memory only), an empty root folder and download address, packages ignored, no tutorial
// step completed, and a close request that is only logged.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class CContentDownloaderState;
class CContentDownloaderSharedState;

class IDownloadingHost
{
public:
    virtual ~IDownloadingHost() = default;
    static std::shared_ptr<IDownloadingHost> CreateDouble();
    inline static const CServiceDeclaration<IDownloadingHost> kServiceDeclaration{};

    // The local state's "downloader_state"; null when there is no local state.
    virtual CContentDownloaderState* GetDownloaderState() = 0;
    virtual void SaveLocalState() = 0;
    // The game state's "downloading_state"; null before the game state exists.
    virtual CContentDownloaderSharedState* GetSharedState() = 0;

    // The game's root folder (UTF-8), below which the profiles keep their folders.
    virtual std::string GetRootFolder() = 0;
    // The content server's address: "download_url" of the configuration's "settings".
    virtual std::string GetDownloadUrl() = 0;

    // A package file (full path) registered with the engine; relink re-links the package users.
    virtual void AddPackageFile(const std::string& path, bool relink) = 0;
    // An engine package loaded by name.
    virtual void LoadPackage(const std::string& name, bool relink) = 0;

    virtual bool IsTutorialStepCompleted(const std::string& step) = 0;

    // The application's close handler, then quit.
    virtual void CloseGame() = 0;
};

} // namespace game
