/*
 * Gives the tests doubles for the game's services and wires them around
 * game::CDownloadingProfiles. The doubles write calls into public members and keep callbacks
 * instead of running them, so a test decides when a window closes or the activation arrives.
 * DlcWorld registers the host and schedule as services, passes the rest through a
 * DownloadingContext, and builds the holder from it in LoadProfiles. Managers are made during that
 * load, so m_Prepare and changes to the context belong before it; afterwards Manager, Frames and
 * the kept callbacks move the scenario on.
 */
#pragma once
// The downloadable-content tests' world: a temporary root, a recording application host, recording
// windows, a stepped clock, an internet monitor of its own and one fake manager per profile.

#include "testing/DlcFakeDownloadManager.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Services/DownloadingEventsSchedule.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/StartupHost.h"
#include "Game/State/Classes/CContentDownloaderState.h"
#include "Game/Windows/Session/CInternetMonitor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dlc_test
{

using testing_dlc::DlcFakeDownloadManager;

// Owns both state objects and hands out plain pointers to them, so they live exactly as long as
// the host. They also outlast a holder, which lets a test store a state, load profiles and read
// the result back.
class RecordingHost : public game::IDownloadingHost
{
public:
    game::CContentDownloaderState* GetDownloaderState() override { return &local; }
    void SaveLocalState() override { ++saves; }
    game::CContentDownloaderSharedState* GetSharedState() override { return &shared; }
    std::string GetRootFolder() override { return root; }
    std::string GetDownloadUrl() override { return url; }
    void AddPackageFile(const std::string& path, bool relink) override
    {
        // The flag becomes part of the text, so one comparison checks path and flag: a.pkg with
        // relink is recorded as "a.pkg relink".
        packageFiles.push_back(path + (relink ? " relink" : ""));
    }
    void LoadPackage(const std::string& name, bool relink) override
    {
        loadedPackages.push_back(name + (relink ? " relink" : ""));
    }
    // Knows one completed step at a time. While completedStep is empty, every named step counts as
    // not completed.
    bool IsTutorialStepCompleted(const std::string& step) override { return step == completedStep; }
    void CloseGame() override { ++closes; }

    game::CContentDownloaderState local{nullptr, ob::ShortString("downloader_state")};
    game::CContentDownloaderSharedState shared{nullptr, ob::ShortString("downloading_state")};
    std::string root;
    // A test clears this before loading to run without a content server; the manager is then
    // created but not initialised.
    std::string url = "http://content.test";
    std::string completedStep;
    int saves = 0;
    int closes = 0;
    std::vector<std::string> packageFiles;
    std::vector<std::string> loadedPackages;
};

class RecordingStartupHost : public game::IStartupHost
{
public:
    void StartLogin() override { ++logins; }
    // Connecting calls nothing; the listener waits for Activate. The first argument is not
    // recorded.
    void ConnectActivation(const void*, std::function<void(bool)> listener) override
    {
        activation.push_back(std::move(listener));
    }
    // Calls the listeners in the order they were connected, and does nothing when there are none.
    // A listener must not connect another one while it runs, because growing the vector would
    // invalidate this loop.
    void Activate()
    {
        for (auto& listener : activation)
            listener(true);
    }
    int logins = 0;
    std::vector<std::function<void(bool)>> activation;
};

// Opens no window. Each kind of window has a record for the test to check, and where there is an
// onClosed callback, a slot that keeps the latest one; opening a second window of that kind
// replaces it.
class RecordingWindows : public game::IDownloadingWindows
{
public:
    void OpenItemWindow(std::shared_ptr<game::CDownloadingItem> item,
                        std::function<void(int)> onClosed) override
    {
        itemWindows.push_back(item->GetId());
        closeItem = std::move(onClosed);
    }
    bool QueueOfferWindow(std::shared_ptr<game::CDownloadingProfile> profile, const ob::WString&,
                          std::function<void(int)> onClosed) override
    {
        offers.push_back(std::string(profile->GetId().View()));
        closeOffer = std::move(onClosed);
        // Tells the caller that the offer was queued, which is what makes the request count in the
        // statistics.
        return true;
    }
    void OpenProgressWindow(std::shared_ptr<game::CDownloadingProfile>, void*) override { ++progressWindows; }
    void ShowRestartMessage(std::function<void(int)> onClosed) override
    {
        ++restartMessages;
        closeRestart = std::move(onClosed);
    }
    std::vector<std::string> itemWindows;
    std::vector<std::string> offers;
    int progressWindows = 0;
    int restartMessages = 0;
    // Empty until the matching window was opened. Calling an empty std::function throws, so a test
    // first checks that the window was asked for.
    std::function<void(int)> closeItem, closeOffer, closeRestart;
};

class RecordingSchedule : public game::IDownloadingEventsSchedule
{
public:
    void DropCurrentEvent() override { journal.push_back("drop"); }
    int GetState() override { return state; }
    void ReloadSchedule() override { journal.push_back("reload"); }
    int state = 0;
    // One list for both calls, so that tests can check their order and not just their number.
    std::vector<std::string> journal;
};

// The world's parts, for fixtures of either base.
class DlcWorld
{
public:
    // The lambdas capture this, so the world must stay where it was built and outlive the holder
    // that uses the context.
    DlcWorld()
    {
        m_Host->root = m_Temp.Path();
        // The hook runs before the manager is listed and before the profile receives it. Inside
        // m_Prepare, m_Managers.size() is therefore the index the new manager will get. The list
        // and the profile share the same object, so later changes made by a test reach the
        // profile.
        m_Context.createManager = [this]
        {
            auto manager = std::make_shared<DlcFakeDownloadManager>();
            if (m_Prepare)
                m_Prepare(*manager);
            m_Managers.push_back(manager);
            return manager;
        };
        m_Context.now = [this] { return m_Now; };
        // Moves the clock instead of blocking, so a wait of any length ends at once in real time
        // while limits measured on now are still reached.
        m_Context.sleep = [this](std::chrono::milliseconds delay)
        {
            m_Now += delay;
            ++m_Sleeps;
        };
        m_Context.monitor = &m_Monitor;
        m_Context.windows = m_Windows;
        m_Context.sendStatistic = [this](const char* event) { m_Statistics.push_back(event); };
    }

    // Writes the profiles file and loads it into a new holder.
    game::CDownloadingProfiles& LoadProfiles(const std::string& profilesXml)
    {
        // Callers pass just the profile elements; the root and the enclosing group are added here.
        const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><root><downloading_profiles>" +
                                 profilesXml + "</downloading_profiles></root>";
        const ob::core::SettingsGroupPtr document = ob::core::CSettingsGroup::MakeEmpty();
        EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
        // Destroys the old holder first. Assigning the new one directly would construct it while
        // the old one was still alive, with both using the same monitor and host.
        m_Holder.reset();
        m_Holder = std::make_unique<game::CDownloadingProfiles>(m_Context);
        m_Holder->Load(*document);
        return *m_Holder;
    }
    // The index follows creation order over all loads of the test, since a later load appends to
    // the list. A test that loads again and wants the new manager at 0 clears m_Managers first. An
    // index past the end throws.
    DlcFakeDownloadManager& Manager(size_t index = 0) { return *m_Managers.at(index); }
    // Needs a loaded holder. Frames take no time on m_Now, so a test that waits for a delay moves
    // the clock itself.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Holder->Update();
    }

    // Member order matters from here on. The folder comes before the log that is written into it,
    // each double before the service entry made from it, and the holder last, so that it is
    // destroyed first, while all it uses still exists.
    testing_support::TempDir m_Temp;
    testing_support::LogCapture m_Log{m_Temp / "test.log"};
    std::shared_ptr<RecordingHost> m_Host = std::make_shared<RecordingHost>();
    game::CScopedService<game::IDownloadingHost> m_HostService{m_Host};
    std::shared_ptr<RecordingSchedule> m_Schedule = std::make_shared<RecordingSchedule>();
    game::CScopedService<game::IDownloadingEventsSchedule> m_ScheduleService{m_Schedule};
    std::shared_ptr<RecordingWindows> m_Windows = std::make_shared<RecordingWindows>();
    RecordingStartupHost m_StartupHost;
    // Atomic because the monitor's polling thread reads it while a test changes it.
    std::atomic<bool> m_Reachable{true};
    // Reachable: the loopback address, which resolves and opens without any network.
    game::CInternetMonitor m_Monitor{
        [this](const std::string&, const std::string&, std::vector<os::StreamAddress>& out)
        { return m_Reachable.load() && os::ResolveStreamHost("127.0.0.1", "80", out); },
        std::chrono::milliseconds(1)};
    // Starts at the clock's epoch, so its distance from a default time_point is the whole time
    // slept or added.
    game::DownloadingContext::Clock::time_point m_Now{};
    int m_Sleeps = 0;
    std::vector<std::string> m_Statistics;
    std::function<void(DlcFakeDownloadManager&)> m_Prepare;
    std::vector<std::shared_ptr<DlcFakeDownloadManager>> m_Managers;
    game::DownloadingContext m_Context;
    std::unique_ptr<game::CDownloadingProfiles> m_Holder;
};

// The test framework builds a new fixture object for each test, so no record, stored state or
// manager carries over from one test to the next.
class DlcTest : public ::testing::Test, public DlcWorld
{
};

} // namespace dlc_test
