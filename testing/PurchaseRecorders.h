/*
 * Turns calls through the purchase interfaces into text lines or a running gem total, and answers
 * event and bank queries with whatever the test last set. PurchaseRecordingServices creates one
 * object per service interface, registers them through scoped services and publishes its own bank,
 * so a test builds it first, runs purchase code, then reads the results. Statistics, saves and the
 * bank window each have a separate CallLog, so order is known within one recorder but not between
 * them. The bank window recorder is outside that bundle and the test creates it itself.
 */
#pragma once
// Recording stand-ins for the purchase layer's seams (funds, statistics, save manager, events, the
// current map's bank) and for the open bank window, with one object that installs them all for a
// test's lifetime. Header-only; tests that use it link game_purchase.

#include "Game/Purchase/CBank.h"
#include "Game/Services/PurchaseEvents.h"
#include "Game/Services/PurchaseGems.h"
#include "Game/Services/PurchaseMapBank.h"
#include "Game/Services/PurchaseSaveManager.h"
#include "Game/Services/PurchaseStatistics.h"
#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

// Calls as lines of text, in order, from any thread.
class CallLog
{
public:
    void Add(std::string line)
    {
        std::lock_guard lock(m_Lock);
        m_Lines.push_back(std::move(line));
    }
    // Returns a copy made under the lock, so a test can walk the lines while other threads go on
    // adding.
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(m_Lock);
        return m_Lines;
    }
    // Compares whole lines, not prefixes: after "save", "save", "counters", Count("save") gives 2
    // and Count("sa") gives 0.
    size_t Count(const std::string& line) const
    {
        std::lock_guard lock(m_Lock);
        size_t n = 0;
        for (const std::string& l : m_Lines)
            n += l == line;
        return n;
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex m_Lock;
    std::vector<std::string> m_Lines;
};

class PurchaseGemsRecorder : public game::IPurchaseGems
{
public:
    void AddRealGems(int amount) override
    {
        std::lock_guard lock(m_Lock);
        m_Total += amount;
        // One id is stored per call under the same lock as the sum, so grants of 50 and 20 give
        // Total() 70 and two entries in Threads(), in call order.
        m_Threads.push_back(std::this_thread::get_id());
    }
    int Total() const
    {
        std::lock_guard lock(m_Lock);
        return m_Total;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard lock(m_Lock);
        return m_Threads;
    }

private:
    mutable std::mutex m_Lock;
    int m_Total = 0;
    std::vector<std::thread::id> m_Threads;
};

class PurchaseStatisticsRecorder : public game::IPurchaseStatistics
{
public:
    void SendPremiumBuying(const std::string& id, int cents) override
    {
        log.Add("premium_buying " + id + " " + std::to_string(cents));
    }
    void SendSalePremiumBuying(const std::string& id, int cents) override
    {
        // The extra word "sales" is all that sets this line apart from a normal purchase: id
        // "pack" at 499 gives "premium_buying sales pack 499", against "premium_buying pack 499"
        // above.
        log.Add("premium_buying sales " + id + " " + std::to_string(cents));
    }
    void SendEventPremiumBuying(const std::string& event, const std::string& stage, const std::string& id,
                                int cents) override
    {
        log.Add("premium_buying " + event + " " + stage + " " + id + " " + std::to_string(cents));
    }
    CallLog log;
};

class PurchaseSaveRecorder : public game::IPurchaseSaveManager
{
public:
    void StoreSessionSaveId() override { log.Add("save"); }
    CallLog log;
};

class PurchaseEventsStandIn : public game::IPurchaseEvents
{
public:
    // Both outputs are overwritten even when the result is false, so a caller's old strings don't
    // survive the call. One lock covers the pair, so name and stage come from the same Run.
    bool GetCurrentEvent(std::string& name, std::string& stage) override
    {
        std::lock_guard lock(m_Lock);
        name = m_Name;
        stage = m_Stage;
        return !m_Name.empty();
    }
    // An empty name: no event runs.
    void Run(std::string name, std::string stage)
    {
        std::lock_guard lock(m_Lock);
        m_Name = std::move(name);
        m_Stage = std::move(stage);
    }

private:
    std::mutex m_Lock;
    std::string m_Name, m_Stage;
};

class PurchaseMapBankStandIn : public game::IPurchaseMapBank
{
public:
    // The caller gets its own shared reference, which keeps that bank alive even if SetBank
    // replaces it meanwhile. Null until the first SetBank.
    std::shared_ptr<CBank> CurrentBank() override
    {
        std::lock_guard lock(m_Lock);
        return m_Bank;
    }
    void SetBank(std::shared_ptr<CBank> bank)
    {
        std::lock_guard lock(m_Lock);
        m_Bank = std::move(bank);
    }

private:
    std::mutex m_Lock;
    std::shared_ptr<CBank> m_Bank;
};

class BankWindowRecorder : public game::IPurchaseBankWindow
{
public:
    void OnOptionPriceAvailable(const CBankOption& option, const std::string& price,
                                const std::string& currency) override
    {
        log.Add("price " + option.m_Id + " " + price + " " + currency);
    }
    void UpdateCounters() override { log.Add("counters"); }
    void OnOptionBought(const CBankOption& option) override { log.Add("bought " + option.m_Id); }
    void ShowErrorAndClose() override { log.Add("$108"); }
    CallLog log;
};

// Every seam of the purchase layer recorded, and a bank as the current map's.
struct PurchaseRecordingServices
{
    // These pointers must stay declared above the scoped services, which are initialised from them
    // in declaration order.
    std::shared_ptr<PurchaseGemsRecorder> gems = std::make_shared<PurchaseGemsRecorder>();
    std::shared_ptr<PurchaseStatisticsRecorder> statistics = std::make_shared<PurchaseStatisticsRecorder>();
    std::shared_ptr<PurchaseSaveRecorder> saves = std::make_shared<PurchaseSaveRecorder>();
    std::shared_ptr<PurchaseEventsStandIn> events = std::make_shared<PurchaseEventsStandIn>();
    std::shared_ptr<PurchaseMapBankStandIn> map = std::make_shared<PurchaseMapBankStandIn>();
    std::shared_ptr<CBank> bank = std::make_shared<CBank>();

    // Runs after every member is built, so the services are already registered when the map
    // receives its bank.
    PurchaseRecordingServices() { map->SetBank(bank); }

private:
    // Members are destroyed in reverse order, so these scopes end before the recorders' own
    // pointers above are released.
    game::CScopedService<game::IPurchaseGems> m_Gems{gems};
    game::CScopedService<game::IPurchaseStatistics> m_Statistics{statistics};
    game::CScopedService<game::IPurchaseSaveManager> m_Saves{saves};
    game::CScopedService<game::IPurchaseEvents> m_Events{events};
    game::CScopedService<game::IPurchaseMapBank> m_Map{map};
};

} // namespace testing_support
