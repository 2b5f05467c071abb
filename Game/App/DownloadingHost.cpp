/*
 * Serves the download code by forwarding each request to the object that holds the answer: local
 * state, game state, paths, configuration, tutorial or application. The host keeps no data of its
 * own and looks its targets up on each call, so it can be made before they exist. Where a
 * looked-up pointer is null, the request yields null or an empty string, or does nothing.
 */
#include "Game/App/DownloadingHost.h"

#include "Game/App/CGameApplication.h"
#include "Game/App/CGamePaths.h"
#include "Game/App/CLocalState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/State/Root/GameStateLinks.h"
#include "Game/Tutorial/CTutorial.h"

#include "engine/core/CGameConfig.h"

#include <algorithm>

namespace game
{

namespace
{

// Not owned. Whoever sets it must pass null to SetDownloadingApplication before the application is
// destroyed, or package calls would go through a dangling pointer.
CGameApplication* g_Application = nullptr;

class CAppDownloadingHost : public IDownloadingHost
{
public:
    CContentDownloaderState* GetDownloaderState() override
    {
        CLocalState* state = CLocalState::Get();
        // Points into the CLocalState object, so it is valid only while that object lives; the
        // same holds for GetSharedState and the CGameState.
        return state != nullptr ? &state->m_DownloaderState : nullptr;
    }
    void SaveLocalState() override
    {
        if (CLocalState* state = CLocalState::Get())
            state->Save();
    }
    CContentDownloaderSharedState* GetSharedState() override
    {
        CGameState* state = CGameState::Get();
        return state != nullptr ? &state->m_DownloadingState : nullptr;
    }
    std::string GetRootFolder() override { return CGamePaths::Instance().GetRootPath().ToUtf8(); }
    std::string GetDownloadUrl() override
    {
        ob::core::CGameConfig& config = ob::core::CGameConfig::Instance();
        const ob::core::CSettingsGroup* settings =
            config.m_Settings ? config.m_Settings->FindGroup(ob::ShortString("settings")) : nullptr;
        // Read from the configuration on each call, so a "download_url" that ApplyServerSettings
        // has put into the same "settings" group is the one returned. Without the group the answer
        // is an empty string.
        return settings != nullptr ? settings->GetAttributeString(ob::ShortString("download_url"))
                                   : std::string();
    }
    void AddPackageFile(const std::string& path, bool relink) override
    {
        // With no application set, the package is dropped, not queued for later.
        if (g_Application != nullptr)
            g_Application->RegisterPackageFile(ob::fs::CPath::FromUtf8(path), relink);
    }
    void LoadPackage(const std::string& name, bool relink) override
    {
        if (g_Application != nullptr)
            g_Application->LoadPackage(name.c_str(), relink);
    }
    bool IsTutorialStepCompleted(const std::string& step) override
    {
        const auto& steps = CTutorial::Instance().GetCompletedSteps();
        // The step name must match in full; with no completed steps the answer is false.
        return std::any_of(steps.begin(), steps.end(),
                           [&step](const ob::ShortString& done) { return done.View() == step; });
    }
    void CloseGame() override
    {
        // A copy: the close handler may replace the links.
        const std::shared_ptr<IApplicationControl> application = GetGameStateLinks().application;
        if (application == nullptr)
            return;
        // The close handling runs while the application is still going; the request to quit
        // follows it.
        application->OnClose();
        application->Quit();
    }
};

} // namespace

std::shared_ptr<IDownloadingHost> MakeDownloadingHost()
{
    return std::make_shared<CAppDownloadingHost>();
}

void SetDownloadingApplication(CGameApplication* application)
{
    g_Application = application;
}

} // namespace game
