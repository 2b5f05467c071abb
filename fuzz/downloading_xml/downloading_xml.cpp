// "properties/downloading.xml" read into content profiles over managers that hold nothing: every
// profile element that is not skipped becomes a profile, the current profile is one of them, packed
// items count as installed, and a first frame neither downloads a packed item nor touches the disk
// (the inert host gives no root folder).

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Services/StartupHost.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/core/CSettingsGroup.h"
#include "fuzz/FuzzCheck.h"
#include "testing/DlcFakeDownloadManager.h"

#include <algorithm>
#include <vector>

namespace
{

class CNoWindows : public game::IDownloadingWindows
{
public:
    void OpenItemWindow(std::shared_ptr<game::CDownloadingItem>, std::function<void(int)>) override {}
    bool QueueOfferWindow(std::shared_ptr<game::CDownloadingProfile>, const ob::WString&,
                          std::function<void(int)>) override
    {
        return false;
    }
    void OpenProgressWindow(std::shared_ptr<game::CDownloadingProfile>, void*) override {}
    void ShowRestartMessage(std::function<void(int)>) override {}
};

class CNoStartupHost : public game::IStartupHost
{
public:
    void StartLogin() override {}
    void ConnectActivation(const void*, std::function<void(bool)>) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->ReadXml(text.data(), text.size()))
        return 0;
    static game::CInternetMonitor monitor(
        [](const std::string&, const std::string&, std::vector<os::StreamAddress>&) { return false; });
    std::vector<std::shared_ptr<testing_dlc::DlcFakeDownloadManager>> managers;
    game::DownloadingContext context;
    context.createManager = [&managers]
    {
        managers.push_back(std::make_shared<testing_dlc::DlcFakeDownloadManager>());
        return managers.back();
    };
    game::DownloadingContext::Clock::time_point now{};
    context.now = [&now] { return now; };
    context.sleep = [&now](std::chrono::milliseconds delay) { now += delay; };
    context.monitor = &monitor;
    context.windows = std::make_shared<CNoWindows>();

    game::CDownloadingProfiles holder(context);
    holder.Load(*document);
    FUZZ_CHECK(holder.GetProfiles().size() == managers.size());
    const auto& profiles = holder.GetProfiles();
    if (holder.GetCurrentProfile() != nullptr)
        FUZZ_CHECK(std::find(profiles.begin(), profiles.end(), holder.GetCurrentProfile()) != profiles.end());
    holder.Start();
    CNoStartupHost startup;
    holder.DownloadMandatoryItems(startup);
    holder.Update();
    for (size_t i = 0; i < profiles.size(); ++i)
        for (const auto& item : profiles[i]->GetItems())
        {
            // An item of the same id that is not packed may download it.
            const auto& items = profiles[i]->GetItems();
            const bool shared = std::any_of(
                items.begin(), items.end(),
                [&item](const auto& other) { return other->GetId() == item->GetId() && !other->IsPacked(); });
            if (!item->IsPacked() || shared)
                continue;
            FUZZ_CHECK(item->IsInstalled());
            const auto& calls = managers[i]->downloadCalls;
            FUZZ_CHECK(std::find(calls.begin(), calls.end(), item->GetId()) == calls.end());
        }
    return 0;
}
