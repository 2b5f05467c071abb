// The platform's notices of sales: the notice's reader and signature, and the event server crediting
// an energy pack's sale to the player's run once.

#include "outside/sales/SaleNotice.h"
#include "outside/server/Common.h"
#include "outside/server/StandInServer.h"

#include "testing/HttpQueryForTest.h"
#include "testing/TempDir.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Follows a sale notice from its text form to its effect on a player's stored run. The first test
// writes, reads and signs notices directly; the fixture then starts a server on a temporary data
// folder and drives it over HTTP. Tell posts a notice and Act performs a game action, while Run
// and Sale read the JSON files the server leaves in the folder. The order of calls matters: a sale
// is credited to a run that start-event has already made, and start-hog then spends it.
TEST(SaleNoticeTest, ANoticeReadsBackAndBadOnesAreRefusedWithTheirReason)
{
    const outside::SaleNotice notice{"order-7", "fernhollow.energy.large", 60, "1000001"};
    outside::SaleNotice read;
    std::string problem;
    ASSERT_TRUE(outside::ReadSaleNotice(outside::WriteSaleNotice(notice), read, problem)) << problem;
    EXPECT_EQ(read.order, notice.order);
    EXPECT_EQ(read.product, notice.product);
    EXPECT_EQ(read.amount, 60);
    EXPECT_EQ(read.user, notice.user);
    // The largest amount and the longest texts still read; other members are ignored.
    const std::string longest(outside::kMaxSaleNoticeText, 'x');
    ASSERT_TRUE(outside::ReadSaleNotice(R"({"order":")" + longest +
                                            R"(","product":"p","user":"u","amount":1000000000,"x":[1]})",
                                        read, problem))
        << problem;
    EXPECT_EQ(read.amount, outside::kMaxSaleAmount);
    ASSERT_TRUE(outside::ReadSaleNotice(
        outside::WriteSaleNotice({"o", "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\x83", 1, "u"}), read, problem))
        << problem;
    EXPECT_EQ(read.product, "\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\x83");

    struct Case
    {
        std::string body;
        const char* reason;
    };
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    const Case cases[] = {
        {"", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {deep, "not a JSON object"},
        {R"({"product":"p","user":"u","amount":1})", "\"order\""},
        {R"({"order":"","product":"p","user":"u","amount":1})", "\"order\""},
        {R"({"order":")" + longest + R"(x","product":"p","user":"u","amount":1})", "\"order\""},
        {R"({"order":"o","product":7,"user":"u","amount":1})", "\"product\""},
        {R"({"order":"o","product":"p","user":"a\u0001b","amount":1})", "control byte"},
        {"{\"order\":\"o\",\"product\":\"p\xda\xda\",\"user\":\"u\",\"amount\":1}", "not UTF-8"},
        {"{\"order\":\"o\",\"product\":\"p\xc0\xaf\",\"user\":\"u\",\"amount\":1}", "not UTF-8"},
        {R"({"order":"o","product":"p","user":"\ud800","amount":1})", "not a JSON object"},
        {R"({"order":"o","product":"p","user":"u"})", "\"amount\""},
        {R"({"order":"o","product":"p","user":"u","amount":-1})", "\"amount\""},
        {R"({"order":"o","product":"p","user":"u","amount":1000000001})", "\"amount\""},
        {R"({"order":"o","product":"p","user":"u","amount":1.5})", "\"amount\""},
        {R"({"order":"o","product":"p","user":"u","amount":"10"})", "\"amount\""},
        {R"({"order":"o","product":"p","user":"u","amount":1,"pad":")" + std::string(4096, ' ') + "\"}",
         "over 4096 bytes"},
    };
    for (const Case& c : cases)
    {
        // Starts from a good notice to show that a refused read leaves the caller's order as it
        // was.
        outside::SaleNotice kept = notice;
        // Cleared so that a reason left by the previous case cannot satisfy the check below.
        problem.clear();
        EXPECT_FALSE(outside::ReadSaleNotice(c.body, kept, problem)) << c.body.substr(0, 80);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem << " for " << c.body.substr(0, 80);
        EXPECT_EQ(kept.order, notice.order);
    }

    const std::string body = outside::WriteSaleNotice(notice);
    const std::string signature = outside::SignSaleNotice(body, "s");
    // The signature is the MD5 hex of the body followed directly by the secret, so another secret
    // or one added space gives a different value.
    EXPECT_EQ(signature, testing_support::Md5HexForTest(body + "s"));
    EXPECT_TRUE(outside::SaleNoticeSigned(body, "s", signature));
    EXPECT_FALSE(outside::SaleNoticeSigned(body, "t", signature));
    EXPECT_FALSE(outside::SaleNoticeSigned(body + " ", "s", signature));
    EXPECT_FALSE(outside::SaleNoticeSigned(body, "s", ""));
}

size_t Append(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A server over a folder with one energy pack, an open event s1 and an ended event s0. m_Server is
// declared after m_Dir and so is destroyed before it, while the folder object still exists.
class SaleCreditTest : public ::testing::Test
{
protected:
    static constexpr const char* kUser = "1000001";

    void SetUp() override
    {
        // The pack holds 20 energy plus a bonus of 5, which is why the test expects a credit of
        // 25.
        m_Dir.Write("data/events/BankEnergy.xml", R"(<?xml version="1.0"?>
<EnergyBank><BankOption id="1" purchase_id="pack" quantity="20" bonus="5" price="99"/></EnergyBank>)");
        // An event whose window is always open, whose rounds cost 30 energy; one that ended.
        m_Dir.Write("data/events/s1/event.json", R"({"id": "e", "start": 0, "end": 99999999999})");
        m_Dir.Write("data/events/s1/e_standard_event.xml", R"(<?xml version="1.0"?>
<standard_event id="e"><hogs><h id="barn"/></hogs>
<hog_requirements><Resource type="energy" value="30"/></hog_requirements></standard_event>)");
        m_Dir.Write("data/events/s0/event.json", R"({"id": "e", "start": 0, "end": 1})");
        // A run file in the ended event; the test compares it byte for byte at the end to show
        // that neither sales nor actions wrote there.
        m_Dir.Write("data/events/s0/players/" + outside::FileNameFor(Guid()) + ".json", R"({"guid": "x"})");
        outside::ServerConfig config;
        config.dataFolder = m_Dir / "data";
        config.logFile = m_Dir / "requests.log";
        m_Server = std::make_unique<outside::StandInServer>(config);
    }

    // The guid is computed from the user id, so the test can name the player's file without asking
    // the server first.
    static std::string Guid() { return outside::UnscriptedPlayerGuid(kUser); }

    // An event action of the player, signed as the game signs it; the reply's body.
    std::string Act(const std::string& action)
    {
        std::vector<std::pair<std::string, std::string>> pairs = {
            {"guid", Guid()}, {"appid", "fenrik"}, {"action", action}, {"event_id", "s1"},
            {"hogs", "1"},    {"boosted", "0"},    {"hog_id", "1"}};
        // The hash covers the values in order of their keys, while the query keeps the order
        // written above, hence the sorted copy. Values go into the URL unescaped, so an action
        // must hold no reserved characters.
        std::vector<std::pair<std::string, std::string>> sorted = pairs;
        std::sort(sorted.begin(), sorted.end());
        std::string values, query;
        for (const auto& [key, value] : sorted)
            values += value;
        for (const auto& [key, value] : pairs)
            query += key + "=" + value + "&";
        query += "hash=" + testing_support::Md5HexForTest(values + outside::kDefaultRequestSalt);
        std::string body;
        CURL* curl = curl_easy_init();
        const std::string url = m_Server->Url("/entry.php?" + query);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return body;
    }

    // Gives back the HTTP status, which the test compares with 200 or 403; the error text is
    // dropped. Passing another secret makes a notice whose signature the server refuses.
    int Tell(const outside::SaleNotice& notice, const std::string& secret = outside::kDefaultSalesSecret)
    {
        std::string error;
        return outside::PostSaleNotice(m_Server->Url(outside::kSalesPath), secret,
                                       outside::WriteSaleNotice(notice), error);
    }

    Json::Value Run()
    {
        // Text that does not parse comes back as a null value, whose asInt() is 0.
        const auto parsed = outside::ParseJson(
            m_Dir.Read("data/events/s1/players/" + outside::FileNameFor(Guid()) + ".json"));
        return parsed ? *parsed : Json::Value();
    }

    Json::Value Sale(const std::string& order)
    {
        // `parsed` is const, so looking up an absent order gives null and inserts nothing; the
        // order-4 check relies on this.
        const auto parsed = outside::ParseJson(m_Dir.Read("data/events/sales.json"));
        return parsed ? (*parsed)["orders"][order] : Json::Value();
    }

    testing_support::TempDir m_Dir;
    std::unique_ptr<outside::StandInServer> m_Server;
};

TEST_F(SaleCreditTest, AnEnergyPackIsCreditedToTheRunningRunOnceAndSpentAfterTheEarnedEnergy)
{
    // Before the player has a run of a running event the pack has nowhere to go.
    ASSERT_EQ(Tell({"order-1", "pack", 25, kUser}), 200);
    // A null value would also read as "", so the guid check on the next line is what shows that
    // the sale was recorded.
    EXPECT_EQ(Sale("order-1")["event"].asString(), "");
    EXPECT_EQ(Sale("order-1")["guid"].asString(), Guid());

    // The new run starts with no bought energy: order-1 is not credited afterwards.
    ASSERT_NE(Act("start-event").find("\"premiumResources\":{\"energy\":0}"), std::string::npos);
    ASSERT_EQ(Tell({"order-2", "pack", 25, kUser}), 200);
    EXPECT_EQ(Run()["premium_energy"].asInt(), 25);
    EXPECT_EQ(Sale("order-2")["event"].asString(), "s1");
    // Told again (the platform did not hear the answer): the same answer, nothing more credited.
    ASSERT_EQ(Tell({"order-2", "pack", 25, kUser}), 200);
    // Another product credits nothing; a notice not signed with the secret is refused.
    ASSERT_EQ(Tell({"order-3", "gems_small", 100, kUser}), 200);
    EXPECT_EQ(Sale("order-3")["event"].asString(), "");
    EXPECT_EQ(Tell({"order-4", "pack", 25, kUser}, "another secret"), 403);
    EXPECT_TRUE(Sale("order-4").isNull());
    EXPECT_EQ(Run()["premium_energy"].asInt(), 25);
    // Two tellings of order-2 leave one entry, and the sales that credited nothing are not in the
    // list.
    EXPECT_EQ(Run()["sale_orders"].size(), 1u);
    // The game reads it as bought energy beside the earned.
    EXPECT_NE(Act("start-event").find("\"premiumResources\":{\"energy\":25}"), std::string::npos);

    // A round's 30 energy: the earned 10 first, then 20 of the bought.
    const std::string started = Act("start-hog");
    EXPECT_NE(started.find("\"status\":0"), std::string::npos) << started;
    EXPECT_EQ(Run()["resources"]["energy"].asInt(), 0);
    EXPECT_EQ(Run()["premium_energy"].asInt(), 5);
    // The ended event's run was never touched.
    EXPECT_EQ(m_Dir.Read("data/events/s0/players/" + outside::FileNameFor(Guid()) + ".json"),
              R"({"guid": "x"})");
}

} // namespace
