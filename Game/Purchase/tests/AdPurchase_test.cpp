// The shell's billing backend behind the real shell client, against a scripted shell on the bus:
// the error table, prices split from the store's texts, consumptions retried, the paged restore
// pass, and a backend replaced by a second Init.

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "Game/Purchase/CAdPurchase.h"
#include "testing/PurchaseRecorders.h"
#include "testing/ShellPeer.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

using namespace std::chrono_literals;
using purchase::CPurchaseManager;
using testing_support::ShellPeer;
using Lines = std::vector<std::string>;

// Turns each report into one text line, so a test checks the kind, order and number of reports
// with a single comparison. Errors are written as numbers: "failed a 5" is kErrorCancelled for
// product "a".
class RecordingCallback : public purchase::IPurchaseCallback
{
public:
    void OnPurchased(const purchase::PurchaseItemPtr& item) override
    {
        log.Add("bought " + item->ProductId() + " " + item->Get("billingData"));
    }
    void OnPurchaseFailed(const purchase::PurchaseItemPtr& item, purchase::PurchaseError error) override
    {
        log.Add("failed " + item->ProductId() + " " + std::to_string(error));
    }
    void OnRestored(const purchase::PurchaseItemPtr& item) override
    {
        log.Add("restored " + item->ProductId());
    }
    void OnPriceAvailable(const purchase::PurchaseItemPtr& item) override
    {
        log.Add("price " + item->ProductId() + " " + item->Get("price") + " " + item->Get("currency"));
    }
    testing_support::CallLog log;
};

// Builds one purchase record as JSON. The product is the store's id ("pa"), not the game's ("a"),
// so the backend has to find the item through its "purchaseId".
std::string Record(const std::string& product, int state, const std::string& token)
{
    return R"({"productId": ")" + product + R"(", "purchaseState": )" + std::to_string(state) +
           R"(, "purchaseToken": ")" + token + R"("})";
}

// Wraps records, already joined by commas, into a successful GetPurchases answer. An empty next
// marks the last page; otherwise the following request is expected to carry it as its
// "continuationToken".
std::string Page(const std::string& records, const std::string& next)
{
    return R"({"return_value": 0, "return_params": {"products": [], "purchaseData": [)" + records +
           R"(], "continuationToken": ")" + next + R"("}})";
}

// The manager is a process-wide singleton, so whatever a test leaves in it would reach the next
// one. TearDown therefore empties it.
class AdPurchase : public ::testing::Test
{
protected:
    void Start(ShellPeer::Handler handler)
    {
        // The port file goes into the directory that the client is started with, so it is written,
        // and the peer is serving, before InitClientSDK.
        peer.WritePortFile(dir);
        peer.Serve(std::move(handler));
        vestra::InitClientSDK({dir.Path(), 5000ms, false});
        ASSERT_TRUE(manager.Init(callback, "f2p_ad_billing", "", 0, "payload"));
        // The tests need PendingConsumptions, which the base class does not offer.
        backend = std::dynamic_pointer_cast<purchase::CAdPurchase>(manager.Backend());
        ASSERT_TRUE(backend);
        // Items by product id "a", "b", ... sold as "pa", "pb", ...
        for (const char* id : {"a", "b", "c", "d"})
            manager.CreateItem(id, {{"purchaseId", std::string("p") + id}});
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, so that Shutdown can release the backend. The
        // peer stops last and can still answer while the client shuts down.
        backend.reset();
        manager.Shutdown();
        vestra::ShutdownClientSDK();
        peer.Stop();
    }

    testing_support::TempDir dir;
    ShellPeer peer;
    CPurchaseManager& manager = CPurchaseManager::Instance();
    std::shared_ptr<RecordingCallback> callback = std::make_shared<RecordingCallback>();
    std::shared_ptr<purchase::CAdPurchase> backend;
};

// The amount runs from the first digit to the last, whatever lies between, and the currency is the
// text beside it without outer blanks. " US$ 1 234.50\t" gives "1 234.50" and "US$"; in "€1
// (promo) 2" the words between the digits stay in the amount.
TEST(PriceSplit, AmountAndCurrencyByCodeUnit)
{
    const struct
    {
        const char* text;
        const char* amount; // nullptr: no digit
        const char* currency;
    } cases[] = {
        {"$4.99", "4.99", "$"},
        {"1,99 €", "1,99", "€"},
        {"149 руб.", "149", "руб."},
        {"5", "5", ""},
        {" US$ 1 234.50\t", "1 234.50", "US$"},
        {"€1 (promo) 2", "1 (promo) 2", "€"},
        {"Free", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        // The marker shows that a text without a digit leaves both outputs untouched, rather than
        // clearing them.
        std::string amount = "unset", currency = "unset";
        EXPECT_EQ(purchase::SplitPrice(c.text, amount, currency), c.amount != nullptr) << c.text;
        EXPECT_EQ(amount, c.amount ? c.amount : "unset") << c.text;
        EXPECT_EQ(currency, c.currency ? c.currency : "unset") << c.text;
    }
}

TEST(PurchaseErrors, ShellCodesToErrors)
{
    // The index is the shell's code and the value a PurchaseError: code 1 gives 5 (cancelled), 3
    // gives 4 (unavailable), 4 gives 3 (no details), and 5, 6 and 9 give 1 (failed). The others,
    // like the negative code below, count as no error.
    const int expected[] = {0, 5, 0, 4, 3, 1, 1, 0, 0, 1, 0};
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(purchase::CAdPurchase::ErrorOfResult(code), expected[code]) << code;
    EXPECT_EQ(purchase::CAdPurchase::ErrorOfResult(-1), 0);
}

TEST_F(AdPurchase, AListMixingKindsOrMissingAnIdAsksNothing)
{
    Start([](const ShellPeer::Request&) { return ShellPeer::Answer{R"({"return_value": 0})"}; });
    // GetItem returns the kept item itself, so the change is seen by the requests below: "b" is
    // now a subscription while "a" is not.
    manager.GetItem("b")->Set("adPurchaseType", "true");
    manager.RequestPrices({"a", "b"});
    // "unknown" has no kept item, so its properties are empty and hold no "purchaseId". One such
    // entry stops the whole list, "a" included.
    manager.RequestPrices({"a", "unknown"});
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_TRUE(callback->log.Lines().empty());
    // A subscription alone is asked for as one.
    manager.RequestPrices({"b"});
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0].params["type"], "subs");
}

TEST_F(AdPurchase, DetailsFillPricesAndTheMissingProductFails)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            // The single-product request is the later one for "d"; the list of three falls through
            // to the answer below, which leaves out "pb".
            if (r.params["products"].size() == 1)
                return ShellPeer::Answer{R"({"return_value": 0, "return_params": {"productsDetails": [
                    {"productId": "pd", "price": "Free"}]}})"};
            return ShellPeer::Answer{R"({"return_value": 0, "return_params": {"productsDetails": [
                {"productId": "pc", "price": "1,99 €"}, {"productId": "pa", "price": "$4.99"}]}})"};
        });
    manager.RequestPrices({"a", "b", "c"});
    // Prices are reported in the order of the answer, "c" before "a", and the product that got no
    // details fails afterwards with kErrorNoDetails.
    EXPECT_EQ(callback->log.Lines(), (Lines{"price c 1,99 €", "price a 4.99 $", "failed b 3"}));
    const auto request = peer.Requests("F2PClientSDKInAppBilling", "GetProductDetails").at(0).params;
    EXPECT_EQ(request["type"], "inapp");
    // The request keeps the caller's order, so the third id asked for is "pc".
    EXPECT_EQ(request["products"][2], "pc");

    // No digit: the whole text is the price and the currency stays.
    manager.GetItem("d")->Set("currency", "€");
    manager.RequestPrice("d");
    EXPECT_EQ(manager.GetItem("d")->Get("price"), "Free");
    EXPECT_EQ(manager.GetItem("d")->Get("currency"), "€");
}

TEST_F(AdPurchase, NoDetailsFailEveryProductAfterTheCall)
{
    Start([](const ShellPeer::Request&) { return ShellPeer::Answer{R"({"return_value": 4})"}; });
    manager.RequestPrices({"a", "b"});
    // Code 4 maps to error 3. The first line has two spaces because its item has an empty product
    // id: it reports the call itself, and one failure per product follows.
    EXPECT_EQ(callback->log.Lines(), (Lines{"failed  3", "failed a 3", "failed b 3"}));
}

TEST_F(AdPurchase, SellReportsTheShellsRefusal)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            // Code 1 is a cancellation and maps to error 5. Code 2 maps to no error, so the sale
            // of "b" adds no line.
            return ShellPeer::Answer{r.params["product"] == "pa" ? R"({"return_value": 1})"
                                                                 : R"({"return_value": 2})"};
        });
    manager.GetItem("b")->Set("adPurchaseType", "true");
    manager.Purchase("a");
    manager.Purchase("b");
    manager.Purchase("unknown");
    EXPECT_EQ(callback->log.Lines(), Lines{"failed a 5"});
    const auto sells = peer.Requests("F2PClientSDKInAppBilling", "SellProduct");
    // Three purchases but two requests: "unknown" has no purchase id and does not reach the shell.
    ASSERT_EQ(sells.size(), 2u);
    EXPECT_EQ(sells[0].params["developerPayLoad"], "payload");
    EXPECT_EQ(sells[1].params["type"], "subs");
}

TEST_F(AdPurchase, AFailedConsumptionIsRetriedUntilItSucceeds)
{
    // The decrement in the handler yields 2, then 1, then 0, so two consumptions are refused and
    // the third succeeds.
    std::atomic<int> failing{2};
    Start(
        [&](const ShellPeer::Request& r)
        {
            if (r.method == "ConsumePurchase")
                return ShellPeer::Answer{failing-- > 0 ? R"({"return_value": 6})" : R"({"return_value": 0})"};
            return ShellPeer::Answer{R"({"return_value": 0})"};
        });
    manager.GetItem("a")->Set("billingData", "tok");
    manager.Consume("a");
    manager.Consume("a");
    // The shell's code 6 maps to kErrorFailed, which is 1.
    EXPECT_EQ(callback->log.Lines(), (Lines{"failed a 1", "failed a 1"}));
    // Equal entries are not merged when they are added.
    EXPECT_EQ(backend->PendingConsumptions().size(), 2u);
    // Without a token there is nothing to consume.
    manager.Consume("b");

    // One success takes both equal entries off the list.
    backend->Update();
    EXPECT_TRUE(backend->PendingConsumptions().empty());
    backend->Update();
    const auto consumed = peer.Requests("F2PClientSDKInAppBilling", "ConsumePurchase");
    // Two refused calls and one retry. Neither "b" nor the second pass, which found the list
    // empty, sent anything.
    ASSERT_EQ(consumed.size(), 3u);
    EXPECT_EQ(consumed[2].params["purchaseToken"], "tok");
    // The successful retry is silent; the two lines are the earlier failures.
    EXPECT_EQ(callback->log.Lines().size(), 2u);
}

TEST_F(AdPurchase, TheRestorePassWalksThePagesAndAsksAgainForAFailingOne)
{
    std::atomic<int> secondPageFailures{2};
    Start(
        [&](const ShellPeer::Request& r)
        {
            const std::string token = r.params["continuationToken"].asString();
            EXPECT_EQ(r.params["type"], "inapp");
            if (token.empty())
                return ShellPeer::Answer{Page(Record("pa", 0, "t1") + "," + Record("nobody", 0, "t9"), "n1")};
            // The token is tested first, so the counter drops only on requests for the second
            // page: two unreadable answers, then the real page.
            if (token == "n1" && secondPageFailures-- > 0)
                return ShellPeer::Answer{"not json"};
            if (token == "n1")
                return ShellPeer::Answer{Page(
                    Record("pb", 2, "t2") + "," + Record("pc", 1, "t3") + "," + Record("pd", 3, "t4"), "")};
            return ShellPeer::Answer{R"({"return_value": 0})"};
        });
    backend->Update();
    // State 2 is bought like 0, 1 is a cancellation, 3 nothing; an unknown product is left alone.
    EXPECT_EQ(callback->log.Lines(), (Lines{"bought a t1", "bought b t2", "failed c 5"}));
    EXPECT_EQ(manager.GetItem("b")->Get("purchased"), "true");
    // State 3 leaves the item as it was: the record's token "t4" is not stored.
    EXPECT_EQ(manager.GetItem("d")->Get("billingData"), "");
    // One request for the first page and three for the second.
    EXPECT_EQ(peer.Requests("F2PClientSDKInAppBilling", "GetPurchases").size(), 4u);
}

TEST_F(AdPurchase, APageThatKeepsFailingEndsThePass)
{
    Start(
        [&](const ShellPeer::Request& r)
        {
            if (r.params["continuationToken"] == "")
                return ShellPeer::Answer{Page(Record("pa", 0, "t1"), "n1")};
            // Refused with the same token: the walk does not move on.
            return ShellPeer::Answer{R"({"return_value": 3, "return_params": {"continuationToken": "n1"}})"};
        });
    backend->Update();
    // The first page, the first try of "n1", then kPageRetries more tries. A well-formed answer
    // with an error code counts as a failure just like an unreadable one.
    EXPECT_EQ(peer.Requests("F2PClientSDKInAppBilling", "GetPurchases").size(),
              1u + 1u + purchase::CAdPurchase::kPageRetries);
    // What the first page delivered stays reported although the pass ended early.
    EXPECT_EQ(callback->log.Lines(), Lines{"bought a t1"});
}

TEST_F(AdPurchase, AReplacedBackendHearsNoMorePurchases)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            if (r.method == "Update")
                return ShellPeer::Answer{R"({"return_value": 0, "return_params": {"purchaseData": [)" +
                                         Record("pa", 0, "t1") + "]}}"};
            return ShellPeer::Answer{R"({"return_value": 0})"};
        });
    // Weak, so the test can see the old backend destroyed without keeping it alive itself.
    const std::weak_ptr<purchase::CAdPurchase> old = backend;
    auto second = std::make_shared<RecordingCallback>();
    // The fixture's strong reference would otherwise keep the old backend from expiring.
    backend.reset();
    ASSERT_TRUE(manager.Init(second, "f2p_ad_billing", "", 0, ""));
    EXPECT_TRUE(old.expired());
    // Items stay across a new Init.
    EXPECT_EQ(manager.GetItem("a")->Get("purchaseId"), "pa");
    // The answer to this call carries a purchase record. It has to reach the second callback once
    // and the first not at all.
    EXPECT_EQ(vestra::F2PClientSDKInAppBilling::Update(), 0);
    EXPECT_TRUE(callback->log.Lines().empty());
    EXPECT_EQ(second->log.Lines(), Lines{"bought a t1"});
}

} // namespace
