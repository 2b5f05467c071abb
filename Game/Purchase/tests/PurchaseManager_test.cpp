// The purchase manager: items kept by product id, lookups that do not keep what they make, Init's
// registry, and the item map shared with background readers.

#include "Game/Purchase/CPurchaseManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using purchase::CPurchaseManager;

// Stands in for a store and keeps what each request carried, so a test can compare it with what
// the manager was asked. Sales and single detail requests leave the purchase id, consumption
// leaves the billing data, and a list request leaves only its length.
class RecordingBackend : public purchase::CPurchaseBase
{
public:
    void Sell(const purchase::PropertyMap& p) override { sold.push_back(purchase::GetPurchaseId(p)); }
    void ConsumeItem(const purchase::PropertyMap& p) override
    {
        consumed.push_back(purchase::GetBillingData(p));
    }
    void RequestDetails(const purchase::PropertyMap& p) override
    {
        asked.push_back(purchase::GetPurchaseId(p));
    }
    void RequestDetails(const std::vector<purchase::PropertyMap>& list) override
    {
        lists.push_back(list.size());
    }
    std::vector<std::string> sold, consumed, asked;
    std::vector<size_t> lists;
};

class PurchaseManager : public ::testing::Test
{
protected:
    // Every test works on the one instance that Instance() returns, so each ends with Shutdown;
    // the Init test counts on finding no backend when it starts.
    void TearDown() override { manager.Shutdown(); }
    CPurchaseManager& manager = CPurchaseManager::Instance();
};

TEST_F(PurchaseManager, ItemsAreKeptByProductId)
{
    const auto first = manager.CreateItem("p", {{"purchaseId", "one"}});
    // The same product id again: the second item takes the place of the first.
    const auto second = manager.CreateItem("p", {{"purchaseId", "two"}});
    EXPECT_EQ(manager.GetItem("p"), second);
    // Whoever holds the replaced item keeps it.
    EXPECT_EQ(first->Get("purchaseId"), "one");

    const auto unknown = manager.GetItem("nope");
    // A failed lookup answers with an empty item, not null. FindKeptItem then shows that this item
    // was not stored.
    EXPECT_EQ(unknown->ProductId(), "");
    EXPECT_TRUE(unknown->Properties().empty());
    EXPECT_EQ(manager.FindKeptItem("nope"), nullptr);

    // Equal purchase ids: the one whose product id sorts first.
    manager.CreateItem("b", {{"purchaseId", "same"}});
    // Created after "b", so finding it shows that product id order decides, not creation order.
    const auto a = manager.CreateItem("a", {{"purchaseId", "same"}});
    EXPECT_EQ(manager.FindItemByPurchaseId("same"), a);
    EXPECT_EQ(manager.FindItemByPurchaseId("other")->ProductId(), "");
    EXPECT_EQ(manager.FindKeptItemByPurchaseId("other"), nullptr);
}

TEST_F(PurchaseManager, InitSelectsARegisteredTypeOnly)
{
    EXPECT_FALSE(manager.Init(nullptr, "other", "", 0, ""));
    EXPECT_EQ(manager.Backend(), nullptr);
    // Without a backend the requests do nothing.
    manager.Purchase("p");
    manager.RequestPrices({"p"});

    auto backend = std::make_shared<RecordingBackend>();
    // The factory hands back the test's own object, so its records can be read after the calls.
    manager.RegisterBillingType("recording", [backend] { return backend; });
    ASSERT_TRUE(manager.Init(nullptr, "recording", "text", 1, "payload"));
    EXPECT_EQ(manager.BillingType(), "recording");
    // A failed Init must leave the backend and type selected earlier in place.
    EXPECT_FALSE(manager.Init(nullptr, "other", "", 0, ""));
    EXPECT_EQ(manager.Backend(), backend);
    EXPECT_EQ(manager.BillingType(), "recording");

    manager.CreateItem("p", {{"purchaseId", "store.p"}, {"billingData", "tok"}});
    manager.Purchase("p");
    manager.Consume("p");
    manager.ConsumeToken("p", "other-token");
    manager.RequestPrice("p");
    // An unknown product still takes a place in the list, so the backend sees a length of 2.
    manager.RequestPrices({"p", "unknown"});
    EXPECT_EQ(backend->sold, std::vector<std::string>{"store.p"});
    EXPECT_EQ(backend->consumed, (std::vector<std::string>{"tok", "other-token"}));
    EXPECT_EQ(backend->asked, std::vector<std::string>{"store.p"});
    EXPECT_EQ(backend->lists, std::vector<size_t>{2});
}

// The main thread adds and replaces items while background threads look them up and read their
// bags, as the polling, purchase and price threads do.
TEST_F(PurchaseManager, ItemsAreSharedWithBackgroundReaders)
{
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back(
            [&, t]
            {
                while (!stop)
                {
                    // The item may not exist yet; Set must then work on the empty item returned.
                    const auto item = manager.FindItemByPurchaseId("store." + std::to_string(t));
                    item->Set("price", "1");
                    (void)item->Properties();
                    (void)manager.GetItem("p" + std::to_string(t))->Get("purchaseId");
                }
            });
    // 2000 rounds over 8 ids replace each item again and again, including the four the readers ask
    // for.
    for (int i = 0; i < 2000; ++i)
        manager.CreateItem("p" + std::to_string(i % 8), {{"purchaseId", "store." + std::to_string(i % 8)}});
    // Must come before the joins, or the reader loops would never end.
    stop = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(manager.GetItem("p3")->Get("purchaseId"), "store.3");
}

} // namespace
