#pragma once
// Scriptable stand-ins for what the economy windows reach through the service seam: the current
// map's bank with its open window, the store behind the purchase manager, the player's user id and
// the map's windows around the occupation window. Install them with game::CScopedService.
//
// The store stands for the purchase layer as the game wires it: RequestPrices runs on the bank's
// price thread and may be held there by the test; the prices it is given are queued under a lock and
// handed to the bank's open window only by Deliver, on the test's (main) thread, as the purchase
// handler's frame update does.

#include "Game/Services/BankPurchases.h"
#include "Game/Services/EconomyBank.h"
#include "Game/Services/OccupationWindows.h"
#include "Game/Services/UserIdentity.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support
{

class ScriptedBank final : public game::IEconomyBank
{
public:
    game::BankOptions GetOptions(std::string_view prefix) const override
    {
        game::BankOptions out;
        for (const auto& [key, option] : options)
            if (key.compare(0, prefix.size(), prefix) == 0)
                out.emplace(key, option);
        return out;
    }
    void SetOpenWindow(game::IOpenBankWindow* window) override { openWindow = window; }
    void ClearOpenWindow(game::IOpenBankWindow* window) override
    {
        if (openWindow == window)
            openWindow = nullptr;
    }

    // An option of the group with the key group + "_" + id.
    void Add(const std::string& group, int id, int amount, int bonus, const std::string& purchaseId)
    {
        const std::string key = group + "_" + std::to_string(id);
        options[key] = {key, group, amount, bonus, purchaseId, "img_" + key, 499};
    }

    game::BankOptions options;
    game::IOpenBankWindow* openWindow = nullptr;
};

class ScriptedStore final : public game::IBankPurchases
{
public:
    struct Price
    {
        std::string purchaseId;
        std::string price;
        std::string currency;
    };

    void Purchase(std::string_view purchaseId) override { purchases.emplace_back(purchaseId); }

    void RequestPrices(const std::vector<std::string>& ids) override
    {
        std::unique_lock lock(m_Mutex);
        m_Requests.push_back({ids, std::this_thread::get_id()});
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return !m_Hold; });
        for (const std::string& id : ids)
            m_Arrived.push_back({id, answerPrice, answerCurrency});
        ++m_Finished;
        m_Changed.notify_all();
    }

    // Holds every RequestPrices until Release.
    void Hold()
    {
        std::lock_guard lock(m_Mutex);
        m_Hold = true;
    }
    void Release()
    {
        std::lock_guard lock(m_Mutex);
        m_Hold = false;
        m_Changed.notify_all();
    }
    // Waits until count requests have started (they may be held).
    void WaitForRequests(size_t count)
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Requests.size() >= count; });
    }
    // Waits until count requests have answered.
    void WaitForAnswers(size_t count)
    {
        std::unique_lock lock(m_Mutex);
        m_Changed.wait(lock, [&] { return m_Finished >= count; });
    }
    std::vector<std::pair<std::vector<std::string>, std::thread::id>> Requests()
    {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }

    // Hands the prices that arrived to the bank's open window (main thread): each to the first
    // option of that product, as the bank does; none when no window is open.
    size_t Deliver(ScriptedBank& bank)
    {
        std::vector<Price> arrived;
        {
            std::lock_guard lock(m_Mutex);
            arrived.swap(m_Arrived);
        }
        size_t delivered = 0;
        for (const Price& price : arrived)
            for (const auto& [key, option] : bank.options)
                if (option.purchaseId == price.purchaseId)
                {
                    if (bank.openWindow != nullptr)
                    {
                        bank.openWindow->OnOptionPriceAvailable(option, price.price, price.currency);
                        ++delivered;
                    }
                    break;
                }
        return delivered;
    }

    std::vector<std::string> purchases;
    std::string answerPrice = "4.99";
    std::string answerCurrency = "$";

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Hold = false;
    size_t m_Finished = 0;
    std::vector<std::pair<std::vector<std::string>, std::thread::id>> m_Requests;
    std::vector<Price> m_Arrived;
};

class ScriptedUser final : public game::IUserIdentity
{
public:
    std::string GetUserId() const override { return userId; }
    std::string userId = "user-1";
};

// The map's windows: each opened window is kept with its close callback, which the test calls.
class RecordingOccupationWindows final : public game::IOccupationWindows
{
public:
    struct Opened
    {
        std::string kind; // "info" or "collections"
        std::string artefact;
        std::function<void(int)> closed;
    };

    bool OpenArtefactInfo(ob::gui::CWindow&, const std::string& artefact,
                          std::function<void(int)> closed) override
    {
        opened.push_back({"info", artefact, std::move(closed)});
        return true;
    }
    bool OpenArtefactCollections(ob::gui::CWindow&, const std::string& artefact,
                                 std::function<void(int)> closed) override
    {
        opened.push_back({"collections", artefact, std::move(closed)});
        return true;
    }
    void SetMapWindowHidden(bool hidden) override { mapWindowHidden = hidden; }

    std::vector<Opened> opened;
    bool mapWindowHidden = false;
};

} // namespace testing_support
