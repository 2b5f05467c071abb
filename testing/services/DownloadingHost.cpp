/*
 * Supplies a downloads host with no state, folder or address, where packages are ignored and no
 * tutorial step counts as completed.
 */
#include "Game/Services/DownloadingHost.h"

#include "engine/diag/CLog.h"

namespace game
{

namespace
{
class CNoDownloadingHost : public IDownloadingHost
{
public:
    // Null here and in GetSharedState: there is no state to read or change, and so nothing for
    // SaveLocalState to save.
    CContentDownloaderState* GetDownloaderState() override { return nullptr; }
    void SaveLocalState() override {}
    CContentDownloaderSharedState* GetSharedState() override { return nullptr; }
    std::string GetRootFolder() override { return {}; }
    std::string GetDownloadUrl() override { return {}; }
    void AddPackageFile(const std::string&, bool) override {}
    void LoadPackage(const std::string&, bool) override {}
    bool IsTutorialStepCompleted(const std::string&) override { return false; }
    // Logs the request and returns, so the caller carries on running after it.
    void CloseGame() override
    {
        ob::diag::CLog::Instance().Write("game", 1,
                                         "downloads asked to close the game: no application to close");
    }
};
} // namespace

std::shared_ptr<IDownloadingHost> IDownloadingHost::CreateDouble()
{
    return std::make_shared<CNoDownloadingHost>();
}

} // namespace game
