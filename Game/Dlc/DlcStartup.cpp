/*
 * Routes the downloading steps of the start-up chain to the process's CDownloadingProfiles holder.
 * CreateDownloadingHolder must run first and DestroyDownloadingHolder last; in between, each step
 * asks Get() anew instead of keeping a pointer, because Create and Destroy replace or remove the
 * holder.
 */
#include "Game/Dlc/DlcStartup.h"

#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Online/OnlineStartupChain.h"

namespace game
{

namespace
{

// Steps not overridden here fall to COnlineStartupLayer. Without a holder the overridden ones do
// nothing, except DownloadMandatoryItems.
class CDlcOnlineStartup : public COnlineStartupLayer
{
public:
    using COnlineStartupLayer::COnlineStartupLayer;

    void CreateDownloadingHolder() override { CDownloadingProfiles::Create(); }
    void StartDownloadingProfile() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->Start();
    }
    void RegisterInstalledPackages() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->RegisterInstalledPackages();
    }
    void UpdateDownloadingHolder() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->Update();
    }
    void BindDownloadStates() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->BindSharedStates();
    }
    void StartAdditionalProfile() override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->OfferAfterTutorial();
    }
    // The login must start on every path: without a holder nothing else would call StartLogin and
    // the chain would stop here, so it is called directly.
    void DownloadMandatoryItems(std::shared_ptr<ILoadingWindow>, IStartupHost& host) override
    {
        if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
            holder->DownloadMandatoryItems(host);
        else
            host.StartLogin();
    }
    void DestroyDownloadingHolder() override { CDownloadingProfiles::Destroy(); }
};

} // namespace

std::shared_ptr<IOnlineStartup> CreateDlcOnlineStartup(std::shared_ptr<IOnlineStartup> rest)
{
    return std::make_shared<CDlcOnlineStartup>(std::move(rest));
}

} // namespace game
