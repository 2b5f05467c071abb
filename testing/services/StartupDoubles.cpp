// The test doubles of the start-up chain's interfaces: each says once, when it is first asked
// for, which subsystem is missing and what the game does without it.

#include "Game/Online/OnlineStartupChain.h"
#include "Game/Services/EventsStartup.h"
#include "Game/Services/GameDataStartup.h"
#include "Game/Services/HogWindowsStartup.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/MapWindowsStartup.h"
#include "Game/Services/OnlineStartup.h"
#include "Game/Services/QuestsStartup.h"
#include "Game/Services/WindowsCoreStartup.h"

#include "engine/diag/CLog.h"

#include <map>
#include <vector>

namespace game
{

namespace
{

// Runs with each CreateDouble call in this file, so one message per subsystem depends on each
// double being created once. Both texts go to %s and must not be null.
void Missing(const char* subsystem, const char* without)
{
    ob::diag::CLog::Instance().Write("game", 1, "%s: not built yet, %s", subsystem, without);
}

// The two checks return true so that a start can go on without data. The error string and the
// funds state are left as the caller passed them.
class CGameDataDouble : public IGameDataStartup
{
public:
    bool CheckResourcesChecksum(std::string&) override { return true; }
    bool BuildStaticData() override { return true; }
    void CreateFundsHolder() override {}
    void ApplySavedFunds() override {}
    void WriteFundsState(CFundsState&) override {}
    void DestroyFundsHolder() override {}
    void FreeDescriptions() override {}
    void DestroyStaticData() override {}
};

// Without a window nothing counts down: a countdown that is set is over at once.
class CLoadingWindowDouble : public ILoadingWindow
{
public:
    // Zero counts as a countdown and elapses at once; a negative value is stored but starts
    // nothing. With no listener connected yet, the value waits for the first one.
    void SetCountdown(int32_t milliseconds) override
    {
        m_Countdown = milliseconds;
        Elapse();
    }
    void ConnectCountdownElapsed(std::function<void()> listener) override
    {
        if (listener)
            m_Listeners.push_back(std::move(listener));
        // Catches up on a countdown set earlier: SetCountdown(3000) with no listener keeps 3000,
        // and the first listener connected here is called straight away. One connected after the
        // countdown has elapsed waits for the next SetCountdown.
        Elapse();
    }

private:
    // Called from both setters, so the order of setting the countdown and connecting a listener
    // does not matter.
    void Elapse()
    {
        if (m_Countdown < 0 || m_Listeners.empty())
            return;
        // Cleared before the listeners run. A listener that connects another one comes back into
        // Elapse, and with the old value still set it would start the same round again.
        m_Countdown = -1;
        // The loop runs over a copy because a listener may connect another one, and growing
        // m_Listeners would invalidate the iterators in use. Listeners stay connected, so a later
        // SetCountdown calls them again.
        const std::vector<std::function<void()>> listeners = m_Listeners;
        for (const auto& listener : listeners)
            listener();
    }

    // Negative means that no countdown is pending.
    int32_t m_Countdown = -1;
    std::vector<std::function<void()>> m_Listeners;
};

class CWindowsCoreDouble : public IWindowsCoreStartup
{
public:
    // Each call makes a new window with its own countdown and listeners, so both must be set on
    // the same returned pointer.
    std::shared_ptr<ILoadingWindow> ShowLoadGameWindow() override
    {
        return std::make_shared<CLoadingWindowDouble>();
    }
    void ShowIntroWindow(std::function<void(int)> onFinished) override
    {
        // The intro ends with 1 before ShowIntroWindow returns, so nothing the callback needs may
        // be set up after that call.
        if (onFinished)
            onFinished(1);
    }
    void SetupCursors() override {}
    void StartInternetMonitor() override {}
};

class CHogWindowsDouble : public IHogWindowsStartup
{
public:
    ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() override { return nullptr; }
    std::optional<HogRoundFacts> GetOpenRound() override { return std::nullopt; }
};

class CMapModelDouble : public IMapModelStartup
{
public:
    bool HasCurrentMap() override { return false; }
    void WriteMapState(CMapState&) override {}
    void FinishMapDrops() override {}
};

class CMapWindowsDouble : public IMapWindowsStartup
{
public:
    ob::misc::CRefPtr<ob::gui::CBaseWidget> CreateMapWindow() override { return nullptr; }
};

class CQuestsDouble : public IQuestsStartup
{
public:
    void RegisterScriptCommands() override {}
    void LoadTutorialLevel() override {}
    void LoadTriggers() override {}
    void LoadQuests() override {}
    void StartQuests() override {}
    void CheckAllTriggers() override {}
    bool IsTutorialActive() override { return false; }
    bool IsIntroQuestComplete() override { return false; }
};

class CEventsDouble : public IEventsStartup
{
public:
    // False in all cases, as there are no event window drops to finish.
    bool FinishEventWindowDrops() override { return false; }
    void ReleaseTutorial() override {}
};


} // namespace

// The message is written before the double is handed out, so it stands in the log ahead of
// anything done with the double.
std::shared_ptr<IGameDataStartup> IGameDataStartup::CreateDouble()
{
    Missing("game data and economy", "the data files are not checked; no descriptions, no funds holder");
    return std::make_shared<CGameDataDouble>();
}

std::shared_ptr<IWindowsCoreStartup> IWindowsCoreStartup::CreateDouble()
{
    Missing("game windows", "no loading or intro window (their countdown and the intro end at once), no "
                            "game cursors, no internet monitor");
    return std::make_shared<CWindowsCoreDouble>();
}

std::shared_ptr<IHogWindowsStartup> IHogWindowsStartup::CreateDouble()
{
    Missing("hidden-object windows", "no round window");
    return std::make_shared<CHogWindowsDouble>();
}

std::shared_ptr<IMapModelStartup> IMapModelStartup::CreateDouble()
{
    Missing("map model", "no current map");
    return std::make_shared<CMapModelDouble>();
}

std::shared_ptr<IMapWindowsStartup> IMapWindowsStartup::CreateDouble()
{
    Missing("map windows", "no map window: the start ends without a map screen");
    return std::make_shared<CMapWindowsDouble>();
}

std::shared_ptr<IQuestsStartup> IQuestsStartup::CreateDouble()
{
    Missing("quests, triggers and tutorial",
            "no script commands, tutorial, triggers or quests; the game state is not saved");
    return std::make_shared<CQuestsDouble>();
}

std::shared_ptr<IEventsStartup> IEventsStartup::CreateDouble()
{
    Missing("events", "no event window");
    return std::make_shared<CEventsDouble>();
}

// Returns COnlineStartupEnd rather than a class from the namespace above, so a change to that
// class also changes what tests get here.
std::shared_ptr<IOnlineStartup> IOnlineStartup::CreateDouble()
{
    Missing("online services", "no downloads, requests or push messages; the login is announced at once "
                               "and no stored game is applied");
    return std::make_shared<COnlineStartupEnd>();
}

} // namespace game
