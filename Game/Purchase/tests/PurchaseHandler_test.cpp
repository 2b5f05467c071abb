// The purchase handler: reports queued from the shell's threads and applied on the main thread,
// each purchase token granted once across restore passes and restarts, observers, failures shown
// over the bank window, and the purchase thread.

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "Game/Purchase/CBank.h"
#include "Game/Purchase/CPurchaseHandler.h"
#include "Game/Services/PurchaseGrants.h"
#include "engine/core/CSettingsGroup.h"
#include "os/file.h"
#include "os/folders.h"
#include "testing/LogCapture.h"
#include "testing/PurchaseRecorders.h"
#include "testing/ShellPeer.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <set>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using purchase::CPurchaseManager;
using testing_support::ShellPeer;
using Lines = std::vector<std::string>;

// Waits for a condition that the threads under test will make true.
template <class Condition> bool WaitFor(Condition condition)
{
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// The shell's billing: purchases handed out once through "Update", listed by "GetPurchases" until
// consumed (or always, when told to keep them), consumed by token, prices for every product.
class FakeShellBilling
{
public:
    struct Purchase
    {
        std::string product, token;
    };
    void Sell(const std::string& product, const std::string& token)
    {
        std::lock_guard lock(m_Lock);
        m_Fresh.push_back({product, token});
    }
    // Updates hand out the next of these each time.
    void SellOnEveryUpdate(std::vector<Purchase> purchases)
    {
        std::lock_guard lock(m_Lock);
        m_Fresh = std::move(purchases);
        m_OnePerUpdate = true;
    }
    void KeepListingConsumed(bool keep)
    {
        std::lock_guard lock(m_Lock);
        m_KeepConsumed = keep;
    }
    std::vector<std::string> Consumed() const
    {
        std::lock_guard lock(m_Lock);
        return m_Consumed;
    }

    ShellPeer::Answer Handle(const ShellPeer::Request& r)
    {
        std::lock_guard lock(m_Lock);
        if (r.method == "Update")
        {
            std::vector<Purchase> out;
            if (m_OnePerUpdate && !m_Fresh.empty())
            {
                out.push_back(m_Fresh.front());
                m_Fresh.erase(m_Fresh.begin());
            }
            else if (!m_OnePerUpdate)
            {
                out.swap(m_Fresh);
            }
            m_Owned.insert(m_Owned.end(), out.begin(), out.end());
            return {R"({"return_value": 0, "return_params": {"purchaseData": [)" + Records(out) + "]}}"};
        }
        if (r.method == "GetPurchases")
            return {R"({"return_value": 0, "return_params": {"purchaseData": [)" + Records(m_Owned) +
                    R"(], "continuationToken": ""}})"};
        if (r.method == "ConsumePurchase")
        {
            const std::string token = r.params["purchaseToken"].asString();
            m_Consumed.push_back(token);
            if (!m_KeepConsumed)
                std::erase_if(m_Owned, [&](const Purchase& p) { return p.token == token; });
            return {R"({"return_value": 0})"};
        }
        if (r.method == "GetProductDetails")
        {
            std::string details;
            for (const Json::Value& id : r.params["products"])
                details += (details.empty() ? "" : ",") + std::string(R"({"productId": ")") + id.asString() +
                           R"(", "price": "$4.99"})";
            return {R"({"return_value": 0, "return_params": {"productsDetails": [)" + details + "]}}"};
        }
        return {R"({"return_value": 0})"};
    }

private:
    static std::string Records(const std::vector<Purchase>& purchases)
    {
        std::string text;
        for (const Purchase& p : purchases)
            text += (text.empty() ? "" : ",") + std::string(R"({"productId": ")") + p.product +
                    R"(", "purchaseState": 0, "purchaseToken": ")" + p.token + R"("})";
        return text;
    }

    mutable std::mutex m_Lock;
    std::vector<Purchase> m_Fresh, m_Owned;
    std::vector<std::string> m_Consumed;
    bool m_OnePerUpdate = false;
    bool m_KeepConsumed = false;
};

// The map's bank from its "BankOptions" element, with the purchase items it makes.
void LoadBank(CBank& bank, const std::string& options)
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><BankOptions>" + options + "</BankOptions>";
    auto root = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(root->ReadXml(text.data(), text.size()));
    game::LoadMapBank(bank, *root->FindGroup(ob::ShortString("BankOptions")));
}

const char* const kCrystals = R"(
    <BankOption id="1" crystals="100" bonus="0" purchase_id="pack_1" image="p1" price="99"/>
    <BankOption id="2" crystals="200" bonus="0" purchase_id="pack_2" image="p2" price="199"/>
    <BankOption id="3" crystals="500" bonus="50" purchase_id="pack_3" image="p3" price="499"/>)";

class PurchaseFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        peer.WritePortFile(dir);
        peer.Serve([this](const ShellPeer::Request& r) { return shell.Handle(r); });
        vestra::InitClientSDK({dir.Path(), 5000ms, true, 5ms});
        ASSERT_TRUE(vestra::HasClient());
        seams.bank->SetOpenWindow(window);
    }
    void TearDown() override
    {
        CPurchaseManager::Instance().Shutdown();
        vestra::ShutdownClientSDK();
        peer.Stop();
    }

    testing_support::TempDir dir;
    const std::string folder = dir / "saves/purchases";
    ShellPeer peer;
    FakeShellBilling shell;
    testing_support::PurchaseRecordingServices seams;
    std::shared_ptr<testing_support::BankWindowRecorder> window =
        std::make_shared<testing_support::BankWindowRecorder>();
};

TEST_F(PurchaseFlow, APurchaseIsGrantedOnceOnTheMainThread)
{
    testing_support::LogCapture log(dir / "log.txt");
    LoadBank(*seams.bank, kCrystals);
    game::CGamePurchases purchases;
    ASSERT_TRUE(purchases.Start(folder, "payload", 1h));
    // The purchase thread's first pass is answered before any later request, so it lists nothing.
    ASSERT_TRUE(WaitFor([&] { return !peer.Requests("F2PClientSDKInAppBilling", "GetPurchases").empty(); }));
    shell.Sell("pack_3", "tok-3");
    // The shell's polling thread reports it; nothing is granted before the main thread's Update.
    ASSERT_TRUE(WaitFor([&] { return purchases.Handler()->Queued() > 0; }));
    EXPECT_EQ(seams.gems->Total(), 0);
    purchases.Update();

    EXPECT_EQ(seams.gems->Total(), 550);
    EXPECT_EQ(seams.gems->Threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(window->log.Lines(), (Lines{"bought crystals_3", "counters"}));
    EXPECT_EQ(seams.statistics->log.Lines(), Lines{"premium_buying pack_3 499"});
    EXPECT_EQ(seams.saves->log.Lines(), Lines{"save"});
    EXPECT_EQ(shell.Consumed(), Lines{"tok-3"});
    // The file keeps the token's digest, for the player alone.
    const std::string file = folder + "/pack_3.purchase_save";
    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile(file, bytes));
    EXPECT_NE(bytes.find(game::CPurchaseHandler::TokenDigest("tok-3")), std::string::npos);
    struct stat info
    {
    };
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The shell still lists it: restore passes only consume it again.
    shell.KeepListingConsumed(true);
    shell.Sell("pack_3", "tok-3");
    ASSERT_TRUE(WaitFor([&] { return purchases.Handler()->Queued() > 0; }));
    for (int pass = 0; pass < 2; ++pass)
    {
        CPurchaseManager::Instance().Backend()->Update();
        purchases.Update();
    }
    EXPECT_EQ(seams.gems->Total(), 550);
    EXPECT_EQ(seams.saves->log.Lines().size(), 1u);
    EXPECT_EQ(shell.Consumed().size(), 4u);

    // A restart reloads the file and still grants nothing: its first pass lists the purchase.
    purchases.Shutdown();
    auto bank = std::make_shared<CBank>();
    bank->SetOpenWindow(window);
    LoadBank(*bank, kCrystals);
    seams.map->SetBank(bank);
    game::CGamePurchases restarted;
    const size_t consumedBefore = shell.Consumed().size();
    ASSERT_TRUE(restarted.Start(folder, "payload", 1h));
    ASSERT_TRUE(WaitFor([&] { return restarted.Handler()->Queued() > 0; }));
    restarted.Update();
    EXPECT_EQ(seams.gems->Total(), 550);
    EXPECT_EQ(shell.Consumed().size(), consumedBefore + 1);
    EXPECT_EQ(log.Count("tok-3"), 0u) << "the token is never logged";
}

// The shell's polling thread, the purchase thread and a price thread report at once while the main
// thread applies the queue and adds items: every token is granted exactly once.
TEST_F(PurchaseFlow, ThreadsReportingTogetherGrantEachTokenOnce)
{
    LoadBank(*seams.bank, kCrystals);
    std::vector<FakeShellBilling::Purchase> sold;
    for (int i = 0; i < 10; ++i)
        for (int pack = 1; pack <= 3; ++pack)
            sold.push_back(
                {"pack_" + std::to_string(pack), "t" + std::to_string(pack) + "-" + std::to_string(i)});
    shell.SellOnEveryUpdate(sold);

    game::CGamePurchases purchases;
    ASSERT_TRUE(purchases.Start(folder, "", 3ms));
    std::atomic<bool> stop{false};
    std::thread prices(
        [&]
        {
            while (!stop)
                CPurchaseManager::Instance().RequestPrices({"pack_1", "pack_2", "pack_3"});
        });
    const int expected = 10 * (100 + 200 + 550);
    for (int frame = 0; seams.gems->Total() < expected && frame < 30000; ++frame)
    {
        purchases.Update();
        if (frame % 10 == 0)
            CPurchaseManager::Instance().CreateItem("extra_" + std::to_string(frame % 7), {});
        std::this_thread::sleep_for(1ms);
    }
    stop = true;
    prices.join();
    purchases.Shutdown();
    purchases.Update();
    EXPECT_EQ(seams.gems->Total(), expected);
    const Lines consumed = shell.Consumed();
    for (const auto& p : sold)
        EXPECT_GE(std::count(consumed.begin(), consumed.end(), p.token), 1) << p.token;
    EXPECT_EQ(seams.saves->log.Lines().size(), sold.size());
    EXPECT_GT(window->log.Count("price crystals_3 4.99 $"), 0u);
}

class Observer : public game::IProductPurchaseObserver
{
public:
    Observer(std::string name, Lines& calls) : m_Name(std::move(name)), m_Calls(calls) {}
    void OnProductPriceAvailable(const char* id, const char* price, const char* currency) override
    {
        m_Calls.push_back(m_Name + " price " + id + " " + price + " " + currency);
    }
    void OnProductPurchased(const char* id) override
    {
        m_Calls.push_back(m_Name + " bought " + id);
        if (onPurchased)
            onPurchased();
    }
    void OnProductPurchaseFailed(const char* id, purchase::PurchaseError error) override
    {
        m_Calls.push_back(m_Name + " failed " + id + " " + std::to_string(error));
    }
    std::function<void()> onPurchased;

private:
    std::string m_Name;
    Lines& m_Calls;
};

class PurchaseHandler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seams.bank->SetOpenWindow(window);
        seams.bank->AddOption(CBankOption("crystals_1", "crystals", "pack_1", 100, "i", 99));
        seams.bank->AddOption(CBankOption("energy_1", "energy", "energy.1", 10, "i", 49));
        seams.bank->AddOption(CBankOption("sale_crystals_1", "sale_crystals", "sale.1", 300, "i", 299));
        for (const char* id : {"pack_1", "energy.1", "sale.1"})
            CPurchaseManager::Instance().CreateItem(id, {{"purchaseId", id}});
    }
    void TearDown() override { CPurchaseManager::Instance().Shutdown(); }

    purchase::PurchaseItemPtr Bought(const std::string& id, const std::string& token)
    {
        auto item = std::make_shared<purchase::CPurchaseItem>(id, purchase::PropertyMap{{"purchaseId", id}});
        item->Set("billingData", token);
        return item;
    }

    testing_support::PurchaseRecordingServices seams;
    std::shared_ptr<testing_support::BankWindowRecorder> window =
        std::make_shared<testing_support::BankWindowRecorder>();
    game::CPurchaseHandler handler;
    Lines calls;
};

TEST_F(PurchaseHandler, ObserversAreEachCalledOnceInOrder)
{
    Observer a("a", calls), b("b", calls), c("c", calls), late("late", calls);
    handler.Observers().AddObserver(&a);
    handler.Observers().AddObserver(&b);
    handler.Observers().AddObserver(&b);
    handler.Observers().AddObserver(&c, 50);
    // b goes during its call and brings in another: a still hears, and so does the newcomer.
    b.onPurchased = [&]
    {
        handler.Observers().RemoveObserver(&b);
        handler.Observers().AddObserver(&late);
    };
    handler.OnPurchased(Bought("pack_1", "t"));
    handler.Update();
    EXPECT_EQ(calls, (Lines{"c bought pack_1", "b bought pack_1", "late bought pack_1", "a bought pack_1"}));
    EXPECT_EQ(handler.Observers().Size(), 3u);
}

TEST_F(PurchaseHandler, FailuresShowTheMessageUnlessCancelledOrOwned)
{
    Observer a("a", calls);
    handler.Observers().AddObserver(&a);
    const auto item = CPurchaseManager::Instance().GetItem("pack_1");
    for (auto error : {purchase::kErrorFailed, purchase::kErrorCancelled, purchase::kErrorAlreadyOwned,
                       purchase::kErrorNoDetails})
        handler.OnPurchaseFailed(item, error);
    EXPECT_TRUE(calls.empty()) << "reports wait for Update";
    handler.Update();
    EXPECT_EQ(calls,
              (Lines{"a failed pack_1 1", "a failed pack_1 5", "a failed pack_1 6", "a failed pack_1 3"}));
    EXPECT_EQ(window->log.Lines(), (Lines{"$108", "$108"}));
    handler.Observers().RemoveObserver(&a);
}

TEST_F(PurchaseHandler, WhatEachGroupGrantsAndSends)
{
    Observer a("a", calls);
    handler.Observers().AddObserver(&a);
    // Energy with no event: nothing granted or sent, observers still told, the game still saved.
    handler.OnPurchased(Bought("energy.1", "e1"));
    handler.Update();
    EXPECT_EQ(seams.gems->Total(), 0);
    EXPECT_TRUE(seams.statistics->log.Lines().empty());
    EXPECT_EQ(calls, Lines{"a bought energy.1"});
    EXPECT_EQ(seams.saves->log.Lines().size(), 1u);

    seams.events->Run("event_winter", "2");
    handler.OnPurchased(Bought("energy.1", "e2"));
    handler.OnPurchased(Bought("sale.1", "s1"));
    // A restored purchase is granted but neither told nor saved.
    handler.OnRestored(Bought("pack_1", "r1"));
    // A product no kept item has is ignored.
    handler.OnPurchased(Bought("unknown", "u1"));
    handler.Update();
    EXPECT_EQ(seams.gems->Total(), 400);
    EXPECT_EQ(seams.statistics->log.Lines(),
              (Lines{"premium_buying event_winter 2 energy.1 49", "premium_buying sales sale.1 299",
                     "premium_buying pack_1 99"}));
    EXPECT_EQ(calls, (Lines{"a bought energy.1", "a bought energy.1", "a bought sale.1"}));
    EXPECT_EQ(seams.saves->log.Lines().size(), 3u);

    // Without a current map nothing is granted and no window is told.
    seams.map->SetBank(nullptr);
    const size_t windowCalls = window->log.Lines().size();
    handler.OnPurchased(Bought("pack_1", "t2"));
    handler.Update();
    EXPECT_EQ(seams.gems->Total(), 400);
    EXPECT_EQ(window->log.Lines().size(), windowCalls);
    handler.Observers().RemoveObserver(&a);
}

TEST_F(PurchaseHandler, PricesReachObserversAndTheBankWindow)
{
    Observer a("a", calls);
    handler.Observers().AddObserver(&a);
    const auto item = CPurchaseManager::Instance().GetItem("pack_1");
    item->Set("price", "4.99");
    item->Set("currency", "$");
    handler.OnPriceAvailable(item);
    // What is applied is what was reported.
    item->Set("price", "9.99");
    handler.Update();
    EXPECT_EQ(calls, Lines{"a price pack_1 4.99 $"});
    EXPECT_EQ(window->log.Lines(), Lines{"price crystals_1 4.99 $"});
    handler.Observers().RemoveObserver(&a);
}

// One run of the game as the purchase handler meets it: gems and the grant record in memory, and
// what a store of the game state leaves behind (the bought gems and the records, stored together).
// The run stops (a kill) right after its n-th effect: a record, a grant (which saves, as the funds
// holder does), a save, a store.
struct Killed
{
};

class KillableRun : public game::IPurchaseGems, public game::IPurchaseSaveManager, public game::IPurchaseGrants
{
public:
    struct Stored
    {
        int gems = 0;
        std::set<std::string> granted;
    };

    KillableRun(Stored& stored, int stopAfter)
        : m_Stored(stored), m_StopAfter(stopAfter), m_Gems(stored.gems), m_Granted(stored.granted)
    {
    }

    void AddRealGems(int amount) override
    {
        m_Gems += amount;
        Keep();
        Effect();
    }
    void StoreSessionSaveId() override
    {
        Keep();
        Effect();
    }
    bool WasGranted(const std::string& digest) const override { return m_Granted.count(digest) != 0; }
    void Record(const std::string& digest) override
    {
        m_Granted.insert(digest);
        Effect();
    }
    bool Store() override
    {
        Keep();
        Effect();
        return true;
    }

private:
    void Keep() { m_Stored = {m_Gems, m_Granted}; }
    void Effect()
    {
        if (++m_Effects == m_StopAfter)
            throw Killed{};
    }

    Stored& m_Stored;
    const int m_StopAfter;
    int m_Effects = 0;
    int m_Gems;
    std::set<std::string> m_Granted;
};

// A purchase killed after each step of its grant, then started again while the shell still lists its
// token (the restore pass reports it), is stored with its gems exactly once.
TEST_F(PurchaseHandler, AKillAtAnyStepOfTheGrantNeitherLosesNorRepeatsIt)
{
    for (int stopAfter = 1; stopAfter <= 6; ++stopAfter)
    {
        SCOPED_TRACE("killed after effect " + std::to_string(stopAfter));
        testing_support::TempDir folder;
        KillableRun::Stored stored;
        bool killed = false;
        for (const int stop : {stopAfter, 0})
        {
            // Each run has its own kept items, reloaded from their files.
            CPurchaseManager::Instance().Shutdown();
            CPurchaseManager::Instance().CreateItem("pack_1", {{"purchaseId", "pack_1"}});
            const auto run = std::make_shared<KillableRun>(stored, stop);
            game::CScopedService<game::IPurchaseGems> gems(run);
            game::CScopedService<game::IPurchaseSaveManager> saves(run);
            game::CScopedService<game::IPurchaseGrants> grants(run);
            game::CPurchaseHandler restartable(folder / "purchases");
            if (stop == 0)
                restartable.OnRestored(Bought("pack_1", "tok-1"));
            else
                restartable.OnPurchased(Bought("pack_1", "tok-1"));
            try
            {
                restartable.Update();
            }
            catch (const Killed&)
            {
                killed = true;
            }
        }
        EXPECT_EQ(stored.gems, 100);
        EXPECT_EQ(stored.granted.count(game::CPurchaseHandler::TokenDigest("tok-1")), 1u);
        if (stopAfter <= 4)
        {
            EXPECT_TRUE(killed) << "the grant has four effects";
        }
    }
}

// A store the game may not make yet (before the first quest is done) keeps the token for a later pass.
TEST_F(PurchaseHandler, AGrantNotStoredKeepsItsTokenUnconsumed)
{
    struct Refusing : game::IPurchaseGrants
    {
        bool WasGranted(const std::string& digest) const override { return granted.count(digest) != 0; }
        void Record(const std::string& digest) override { granted.insert(digest); }
        bool Store() override { return allowed; }
        std::set<std::string> granted;
        bool allowed = false;
    };
    const auto grants = std::make_shared<Refusing>();
    game::CScopedService<game::IPurchaseGrants> scope(grants);
    testing_support::TempDir folder;
    game::CPurchaseHandler filed(folder / "purchases");
    filed.OnPurchased(Bought("pack_1", "tok-2"));
    filed.Update();
    EXPECT_EQ(seams.gems->Total(), 100);
    EXPECT_FALSE(os::IsFile(folder / "purchases/pack_1.purchase_save")) << "no record outside the state";
    // The next pass, once the game may be stored, grants nothing more and records the file.
    grants->allowed = true;
    filed.OnRestored(Bought("pack_1", "tok-2"));
    filed.Update();
    EXPECT_EQ(seams.gems->Total(), 100);
    EXPECT_TRUE(os::IsFile(folder / "purchases/pack_1.purchase_save"));
}

TEST(PurchasePollThread, PassesAtOnceAndStopsWithoutWaitingForTheNext)
{
    game::CPurchasePollThread thread;
    thread.Start(1h);
    ASSERT_TRUE(WaitFor([&] { return thread.Passes() == 1; }));
    thread.Stop();
    EXPECT_FALSE(thread.Running());
    EXPECT_EQ(thread.Passes(), 1);
}

} // namespace
