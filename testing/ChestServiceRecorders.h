/*
 * The chest code calls the overridden methods, which store each request with its callback; the
 * test then reads the public vectors and runs a stored callback through Activate, Close or
 * CloseFinish. Lists are copied, or the entry is taken off, before a callback runs, so a callback
 * may call back into the same object. Nothing here locks, so the objects belong on one thread.
 */
#pragma once
// Recording stand-ins for what the chest and its schedule reach through the service registry: the
// schedule host (a properties folder, activation on demand), the chest's windows and the round's
// windows (kept open until the test closes them with a result) and the chest's feeds.
// Header-only: tests that use it link game_services and game_economy.

#include "Game/Economy/CFund.h"
#include "Game/Services/ChestFeeds.h"
#include "Game/Services/ChestRoundWindows.h"
#include "Game/Services/ChestWindows.h"
#include "Game/Services/ScheduleHost.h"
#include "Game/State/Classes/CHogState.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game_test
{

class CFolderScheduleHost final : public game::IScheduleHost
{
public:
    explicit CFolderScheduleHost(std::string folder) : m_Folder(std::move(folder)) {}
    std::string GetPropertiesFolder() override { return m_Folder; }
    void ConnectActivation(const void* tag, std::function<void(bool)> listener) override
    {
        // Tags are not checked for duplicates: two connections with one tag both run, and one
        // DisconnectActivation removes both.
        m_Listeners.emplace_back(tag, std::move(listener));
    }
    void DisconnectActivation(const void* tag) override
    {
        std::erase_if(m_Listeners, [&](const auto& entry) { return entry.first == tag; });
    }
    void Activate(bool active)
    {
        // Loops over a copy because a listener may connect or disconnect while it runs, which
        // would invalidate a loop over m_Listeners. A listener removed meanwhile is still called
        // this time; one added waits for the next Activate.
        auto listeners = m_Listeners;
        for (auto& entry : listeners)
            entry.second(active);
    }

    std::string m_Folder;
    std::vector<std::pair<const void*, std::function<void(bool)>>> m_Listeners;
};

class CRecordingChestWindows final : public game::IChestWindows
{
public:
    void OpenStartWindow(game::CChest&, Closed closed) override { Open("start", std::move(closed)); }
    void OpenTimeoutWindow(game::CChest&, Closed closed) override { Open("timeout", std::move(closed)); }
    // This window comes without a callback, so closing "chest" just removes the entry and the
    // result goes nowhere.
    void OpenChestWindow(game::CChest&) override { Open("chest", {}); }
    void OpenAppearWindow(Closed closed) override { Open("appear", std::move(closed)); }
    void OpenOfflineInfo(const std::string&, Closed closed) override { Open("offline", std::move(closed)); }

    // Counts openings since the start, including windows closed since; IsOpen looks at the current
    // ones.
    int Count(const std::string& kind) const
    {
        return static_cast<int>(std::count(m_History.begin(), m_History.end(), kind));
    }
    bool IsOpen(const std::string& kind) const
    {
        return std::any_of(m_Open.begin(), m_Open.end(), [&](const auto& w) { return w.first == kind; });
    }
    // Closes the first open window of the kind with the result; false when none is open.
    bool Close(const std::string& kind, int result)
    {
        for (auto it = m_Open.begin(); it != m_Open.end(); ++it)
            if (it->first == kind)
            {
                // The callback is moved out and the entry erased first, since the callback may
                // open another window and so invalidate the iterator. Inside the callback this
                // window no longer shows as open.
                Closed closed = std::move(it->second);
                m_Open.erase(it);
                if (closed)
                    closed(result);
                return true;
            }
        return false;
    }

    std::vector<std::string> m_History;
    std::vector<std::pair<std::string, Closed>> m_Open;

private:
    void Open(const std::string& kind, Closed closed)
    {
        m_History.push_back(kind);
        m_Open.emplace_back(kind, std::move(closed));
    }
};

class CRecordingChestRoundWindows final : public game::IChestRoundWindows
{
public:
    // Values copied out of the arguments, so a test can read them after the caller's state and
    // price are gone. m_Observer is the exception: a borrowed pointer that is good as long as the
    // observer lives.
    struct Round
    {
        std::string m_Booster;
        int m_PlayMode = 0;
        std::vector<std::pair<std::string, int>> m_Price; // name, amount
        int m_ScoreForChest = 0;
        game::IHogObserver* m_Observer = nullptr;
    };
    void OpenChestRound(const game::ChestRoundArgs& args) override;
    void OpenFinishWindow(const game::ChestFinishArgs& args, std::function<void()> closed) override
    {
        // m_Finishes keeps its entries while CloseFinish shortens m_FinishClosed, so the indexes
        // of the two lists match just until the first close.
        m_Finishes.push_back(args);
        m_FinishClosed.push_back(std::move(closed));
    }
    // Closes the oldest finish window.
    bool CloseFinish()
    {
        if (m_FinishClosed.empty())
            return false;
        auto closed = std::move(m_FinishClosed.front());
        m_FinishClosed.erase(m_FinishClosed.begin());
        if (closed)
            closed();
        return true;
    }

    std::vector<Round> m_Rounds;
    std::vector<game::ChestFinishArgs> m_Finishes;
    std::vector<std::function<void()>> m_FinishClosed;
};

// Defined in a header outside the class, so it needs inline to be included by several test sources
// without a duplicate definition.
inline void CRecordingChestRoundWindows::OpenChestRound(const game::ChestRoundArgs& args)
{
    Round round;
    round.m_Booster = args.m_Booster;
    // -1 marks a round opened without a state. A missing price leaves m_Price empty, as does a
    // price without base resources.
    round.m_PlayMode = args.m_State != nullptr ? args.m_State->GetPlayMode() : -1;
    if (args.m_Price != nullptr)
        for (const game::CGameResource& resource : args.m_Price->GetBaseResources())
            round.m_Price.emplace_back(resource.GetName().c_str(), resource.GetCount());
    round.m_ScoreForChest = args.m_ScoreForChest;
    round.m_Observer = args.m_Observer;
    m_Rounds.push_back(std::move(round));
}

class CRecordingChestFeeds final : public game::IChestFeeds
{
public:
    // Feeds share one list in call order; SendExtendGemsSpent(2, 5) adds "extend 2 5".
    void OnHogSearch(const std::string& id) override { m_Fed.push_back("hog_search " + id); }
    void SendOpenChest(const std::string& booster) override { m_Fed.push_back("open_chest " + booster); }
    void SendExtendGemsSpent(int promo, int real) override
    {
        m_Fed.push_back("extend " + std::to_string(promo) + " " + std::to_string(real));
    }
    std::vector<std::string> m_Fed;
};

} // namespace game_test
