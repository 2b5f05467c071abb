/*
 * Lets a test run the start-up chain without its real subsystems and check the order of the steps.
 * AppServicesScope creates one recorder and registers it under each start-up interface; calls then
 * arrive at that object, which appends a line to its record and answers from fields the test has
 * set. Some callbacks run at once, inside the call, while others are kept until the test runs
 * them. Loading windows write into the same record, so their countdowns appear in sequence with
 * the service calls. Plain queries, such as whether a map is current, leave no entry.
 */
#pragma once
// Recording stand-ins for every subsystem the game's start-up chain reaches (Game/Services): one
// object implements them all and writes each call into one record, so a test reads the chain's
// order in one list. Answers and held callbacks are the test's to set and run. Header-only; the
// test program links game_app.

#include "Game/Services/EventsStartup.h"
#include "Game/Services/GameDataStartup.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/WindowsCoreStartup.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{

// A loading window whose countdown the test advances frame by frame.
class AppRecordingLoadingWindow : public game::ILoadingWindow
{
public:
    // Keeps a reference to the recorder's vector, not a copy, so a window must not be used after
    // its recorder is destroyed.
    explicit AppRecordingLoadingWindow(std::vector<std::string>& record) : m_Record(record) {}
    void SetCountdown(int32_t milliseconds) override
    {
        // Written straight into the record, without Note, so onNote does not run for countdown
        // entries.
        m_Record.push_back("loading window countdown " + std::to_string(milliseconds));
        countdown = milliseconds;
    }
    // Listeners add up and are never removed, so each one runs again whenever a later countdown
    // elapses.
    void ConnectCountdownElapsed(std::function<void()> listener) override { listeners.push_back(listener); }
    // One frame of delta milliseconds: at most the remaining time; the listeners run at exactly 0.
    void Tick(int32_t delta)
    {
        // A negative countdown means that none is running, so frames before SetCountdown or after
        // the end do nothing. A countdown set to 0 still elapses, on the next Tick.
        if (countdown < 0)
            return;
        // Taking at most what is left makes the value stop at exactly 0: with 300 left, Tick(500)
        // subtracts 300. Without the limit it would go to -200 and the listeners would never run.
        countdown -= std::min(delta, countdown);
        if (countdown == 0)
        {
            // Reset before the listeners run, so that a listener may start a new countdown without
            // having it overwritten here.
            countdown = -1;
            // Runs over a copy because a listener may connect another one, which could reallocate
            // the vector during the loop. The newcomer first runs when a later countdown elapses.
            for (const auto& listener : std::vector<std::function<void()>>(listeners))
                listener();
        }
    }

    int32_t countdown = -1;
    std::vector<std::function<void()>> listeners;

private:
    std::vector<std::string>& m_Record;
};

// Answers and recorded calls are independent of each other: a destroy call, for example, writes
// its line but resets no answer. A test that needs a changed answer midway sets the field itself,
// for instance from onNote.
class AppRecordingServices : public game::IGameDataStartup,
                             public game::IWindowsCoreStartup,
                             public game::IHogWindowsStartup,
                             public game::IMapModelStartup,
                             public game::IMapWindowsStartup,
                             public game::IQuestsStartup,
                             public game::IOnlineStartup,
                             public game::IEventsStartup
{
public:
    // Entries stay in call order and are compared as whole strings, so changing the wording of an
    // entry means changing the tests that look for it.
    std::vector<std::string> record;

    // Answers.
    bool checksumOk = true;
    bool staticDataOk = true;
    bool hasCurrentMap = false;
    // Also decides whether FinishEventWindowDrops writes an entry; visitShown does the same for
    // FinishVisitDrops.
    bool eventWindowOpen = false;
    bool visitShown = false;
    bool tutorialActive = false;
    bool introQuestComplete = true;
    // DownloadMandatoryItems: no item left (the login starts at once), or the host is kept.
    bool mandatoryItemsLeft = false;
    // Null until the test sets it, so OpenHogWindow returns null by default; mapWindow works the
    // same way for CreateMapWindow.
    ob::misc::CRefPtr<ob::gui::CBaseWidget> hogWindow;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> mapWindow;

    // Held for the test.
    std::vector<std::shared_ptr<AppRecordingLoadingWindow>> loadingWindows;
    // Set by ShowIntroWindow and not run here; the test calls it with a result to end the intro.
    // Showing the intro again replaces it.
    std::function<void(int)> introFinished;
    // Borrowed, and null until DownloadMandatoryItems is called. Use it only while the start-up
    // host is alive.
    game::IStartupHost* host = nullptr;

    // Called with each entry as it is recorded (a test may look at the application then).
    std::function<void(const std::string&)> onNote;

    void Note(const std::string& what)
    {
        // Stored before onNote runs, so the callback finds the new entry at the end of the record.
        // The action behind the entry usually follows, so its effects are not visible yet.
        record.push_back(what);
        if (onNote)
            onNote(what);
    }
    size_t Count(const std::string& what) const
    {
        return size_t(std::count(record.begin(), record.end(), what));
    }
    // The position of the first entry, or record.size().
    size_t IndexOf(const std::string& what) const
    {
        // A missing entry gives record.size(), which is greater than any real position. A check
        // that one entry comes before another therefore also passes when the second is missing,
        // unless Count is checked too.
        return size_t(std::find(record.begin(), record.end(), what) - record.begin());
    }

    // game data
    bool CheckResourcesChecksum(std::string&) override
    {
        // The string argument is left as the caller passed it, even when checksumOk is false.
        Note("check resources checksum");
        return checksumOk;
    }
    bool BuildStaticData() override
    {
        Note("build static data");
        return staticDataOk;
    }
    void CreateFundsHolder() override { Note("create funds holder"); }
    void ApplySavedFunds() override { Note("apply saved funds"); }
    void WriteFundsState(game::CFundsState&) override { Note("write funds state"); }
    void DestroyFundsHolder() override { Note("delete funds holder"); }
    void FreeDescriptions() override { Note("free descriptions"); }
    void DestroyStaticData() override { Note("delete static data"); }

    // windows core
    std::shared_ptr<game::ILoadingWindow> ShowLoadGameWindow() override
    {
        Note("show loading window");
        // Kept here as well as returned, so the test can Tick the window even after the chain has
        // dropped its own pointer. Each call makes a new window.
        loadingWindows.push_back(std::make_shared<AppRecordingLoadingWindow>(record));
        return loadingWindows.back();
    }
    void ShowIntroWindow(std::function<void(int)> onFinished) override
    {
        Note("show intro window");
        introFinished = std::move(onFinished);
    }
    void SetupCursors() override { Note("setup cursors"); }
    void StartInternetMonitor() override { Note("start internet monitor"); }

    // hidden-object windows
    ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() override { return hogWindow; }
    // Reports that no round is open, whatever hogWindow holds.
    std::optional<game::HogRoundFacts> GetOpenRound() override { return std::nullopt; }

    // map model and map windows
    bool HasCurrentMap() override { return hasCurrentMap; }
    void WriteMapState(game::CMapState&) override { Note("write map state"); }
    void FinishMapDrops() override { Note("finish map drops"); }
    ob::misc::CRefPtr<ob::gui::CBaseWidget> CreateMapWindow() override
    {
        Note("create map window");
        return mapWindow;
    }

    // quests
    void RegisterScriptCommands() override { Note("register script commands"); }
    void LoadTutorialLevel() override { Note("load tutorial level"); }
    void LoadTriggers() override { Note("load triggers"); }
    void LoadQuests() override { Note("load quests"); }
    void StartQuests() override { Note("start quests"); }
    void CheckAllTriggers() override { Note("check all triggers"); }
    bool IsTutorialActive() override { return tutorialActive; }
    bool IsIntroQuestComplete() override { return introQuestComplete; }

    // events
    bool FinishEventWindowDrops() override
    {
        // With no window open nothing is recorded, so the entry's presence shows that there were
        // drops to finish.
        if (eventWindowOpen)
            Note("finish event drops");
        return eventWindowOpen;
    }
    void ReleaseTutorial() override { Note("release event tutorial"); }

    // online
    void CreateDownloadingHolder() override { Note("create downloading holder"); }
    void StartDownloadingProfile() override { Note("start downloading profile"); }
    void RegisterInstalledPackages() override { Note("register installed packages"); }
    void UpdateDownloadingHolder() override { Note("update downloading holder"); }
    void BindDownloadStates() override { Note("bind download states"); }
    void StartAdditionalProfile() override { Note("start additional profile"); }
    void DownloadMandatoryItems(std::shared_ptr<game::ILoadingWindow> owner,
                                game::IStartupHost& startupHost) override
    {
        // The wording tells whether the chain still had its loading window when it asked for the
        // download.
        Note(owner ? "download mandatory items" : "download mandatory items without a window");
        // Stored before StartLogin, so code that runs during the login already finds the host.
        host = &startupHost;
        // The login starts inside this call, so its entries come before those of whatever the
        // caller does next. With items left, the test continues the chain itself through
        // host->StartLogin().
        if (!mandatoryItemsLeft)
            startupHost.StartLogin();
    }
    void DestroyDownloadingHolder() override { Note("delete downloading holder"); }
    void CreateSalesManager() override { Note("create sales manager"); }
    void DestroySalesManager() override { Note("delete sales manager"); }
    void CreateStatistics() override { Note("create statistics"); }
    void UpdateStatistics() override { Note("update statistics"); }
    void SendSessionStart() override { Note("send session start"); }
    void CancelAndDestroyStatistics() override { Note("cancel and delete statistics"); }
    // Stays true even after DestroyUserManager.
    bool HasUserManager() override { return true; }
    void ConnectLoginListener(const void* owner, std::function<void(int)> listener) override
    {
        Note("connect login listener");
        // One listener per owner: connecting again with the same owner replaces the earlier one.
        loginListeners[owner] = std::move(listener);
    }
    void RemoveLoginListener(const void* owner) override
    {
        Note("remove login listener");
        // Removing an owner that is not connected changes nothing, but the call is still recorded.
        loginListeners.erase(owner);
    }
    void AnnounceLogin() override
    {
        Note("announce login");
        // Iterates over a copy so that a listener may remove itself or connect others. One removed
        // during the announcement still gets this call. The order follows the owners' addresses,
        // so tests should not depend on it.
        const auto listeners = loginListeners;
        for (const auto& [owner, listener] : listeners)
            listener(2);
    }
    void RequestPlayerId() override { Note("request player id"); }
    void UpdateUserManager() override { Note("update user manager"); }
    void DestroyUserManager() override { Note("delete user manager"); }
    void CreateSaveManager() override { Note("create save manager"); }
    void LoadBeforeGameStart(std::function<void()> continuation) override
    {
        // The continuation runs before this call returns, as if loading finished at once; an empty
        // one is skipped.
        Note("load before game start");
        if (continuation)
            continuation();
    }
    void DestroySaveManager() override { Note("delete save manager"); }
    void CreateSaveSynchronizerIfAbsent() override { Note("create save synchronizer"); }
    void UpdateSyncClient() override { Note("update sync client"); }
    void DestroySaveSynchronizer() override { Note("delete save synchronizer"); }
    void CreatePushClient() override
    {
        Note("create push client");
        // From here on HasPushClient answers true; no call sets it back. personsBuilt behaves the
        // same way after BuildPersonsRegistry.
        pushClient = true;
    }
    bool HasPushClient() override { return pushClient; }
    void UpdatePushClient() override { Note("update push client"); }
    void FetchPushNow() override { Note("push fetch now"); }
    void BuildPersonsRegistry() override
    {
        Note("build persons registry");
        personsBuilt = true;
    }
    bool IsPersonsRegistryBuilt() override { return personsBuilt; }
    void UpdatePersonsRegistry() override { Note("update persons registry"); }
    void CreateVersionChecker() override { Note("create version checker"); }
    void TickVersionChecker() override { Note("tick version checker"); }
    void DestroyVersionChecker() override { Note("delete version checker"); }
    bool FinishVisitDrops() override
    {
        if (visitShown)
            Note("finish visit drops");
        return visitShown;
    }

    std::map<const void*, std::function<void(int)>> loginListeners;
    bool pushClient = false;
    bool personsBuilt = false;
};

// Installs one recorder for every start-up interface for the life of the scope.
class AppServicesScope
{
public:
    AppServicesScope() : services(std::make_shared<AppRecordingServices>()) {}
    // Declared ahead of the Scoped members, which are initialised from it in declaration order;
    // moving it below them would hand them a pointer that is not yet constructed.
    std::shared_ptr<AppRecordingServices> services;

private:
    template <class I> using Scoped = game::CScopedService<I>;
    // Each member registers the same recorder under one interface. They are destroyed in reverse
    // order, before the scope's own pointer to the recorder.
    Scoped<game::IGameDataStartup> m_Data{services};
    Scoped<game::IWindowsCoreStartup> m_Windows{services};
    Scoped<game::IHogWindowsStartup> m_Hog{services};
    Scoped<game::IMapModelStartup> m_Map{services};
    Scoped<game::IMapWindowsStartup> m_MapWindows{services};
    Scoped<game::IQuestsStartup> m_Quests{services};
    Scoped<game::IOnlineStartup> m_Online{services};
    Scoped<game::IEventsStartup> m_Events{services};
};

} // namespace testing_support
