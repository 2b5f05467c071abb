// The statistics senders against a loopback server with a fixed clock and shell user id: URLs byte
// for byte, one event per non-zero part of a payment, the "twice" and "first, then" rows, escaping,
// and nothing sent without "stat_url" or with the HTTP-off switch.

#include "Game/Online/CStatistics.h"
#include "Game/Online/CUserManager.h"
#include "Game/Services/CollectionsStatistics.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/Statistics.h"
#include "StatisticsFixture.h"
#include "outside/server/StandInServer.h"
#include "testing/OnlineIdentityFakes.h"
#include "testing/StagedEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace
{

using StatisticsTest = online_test::StatisticsFixture;

TEST_F(StatisticsTest, ItemGemsSpentSendsOneEventPerNonZeroPart)
{
    // Both parts are zero, so this sends nothing, and the single query received below belongs to
    // the next call.
    game::CStatistics::SendItemGemsSpent("e", 0, 0);
    // The first number is the promo part and the second the real part; with 0 and 5 just the
    // buying_real event goes out.
    game::CStatistics::SendItemGemsSpent("e", 0, 5);
    const auto queries = Received(1);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], "event=e;user_id=7;timestamp=1000;st1=chests;st2=buying_real;st3=;v=5;&md5=" +
                              game::GetStatisticsSignature());
    EXPECT_EQ(game::GetStatisticsSignature().size(), 22u);
}

TEST_F(StatisticsTest, TwiceAndFirstThenRows)
{
    // Two non-zero parts with two rows each make four events: one row names the place, "shop", and
    // its twin has "all" there instead.
    game::CStatistics::SendLightsGemsSpent("shop", "lamp", 3, 2);
    // With no promo part there are two events, not four. The second row is not a plain twin: the
    // event name changes from "mill" to "time" as well.
    game::CStatistics::SendBoostGemsSpent("q1", "mill", "", 0, 4);
    // The first row joins the two names to "x_y" under the type "c"; the second keeps just "x" and
    // moves "task" into the last field. Together the three calls send 4 + 2 + 2 = 8 events.
    game::CStatistics::SendTaskGemsSpent("c", "x", "y", 1, 0);
    const std::string head = "user_id=7;timestamp=1000;";
    // Compared as sorted lists, because events sent in quick succession need not arrive in the
    // order of the calls. The signature is left off, so the rows end at "md5=".
    EXPECT_EQ(UnsignedReceived(8),
              Sorted({
                  "event=lamp;" + head + "st1=buying_promo;st2=shop;st3=lights;v=3;&md5=",
                  "event=lamp;" + head + "st1=buying_real;st2=shop;st3=lights;v=2;&md5=",
                  "event=lamp;" + head + "st1=buying_promo;st2=all;st3=lights;v=3;&md5=",
                  "event=lamp;" + head + "st1=buying_real;st2=all;st3=lights;v=2;&md5=",
                  "event=mill;" + head + "st1=buying_real;st2=q1;st3=boost;v=4;&md5=",
                  "event=time;" + head + "st1=buying_real;st2=all;st3=boost;v=4;&md5=",
                  "event=x_y;" + head + "st1=buying_promo;st2=task;st3=c;v=1;&md5=",
                  "event=x;" + head + "st1=buying_promo;st2=all;st3=task;v=1;&md5=",
              }));
}

TEST_F(StatisticsTest, PremiumBuyingUsesTheProductTailTwiceThenRevenue)
{
    // The tail starts after the hyphen, not after the dot; an id without a hyphen is used whole.
    EXPECT_EQ(game::CStatistics::ProductIdTail("com.x-pack"), "pack");
    EXPECT_EQ(game::CStatistics::ProductIdTail("plain"), "plain");
    // One purchase gives three events: two with the place "bank", for the offer and for "all", and
    // one for the revenue, which has its own field for the amount and no st fields.
    game::CStatistics::SendPremiumBuying("bank", "offer", "com.x-pack", 499);
    const std::string head = "user_id=7;timestamp=1000;";
    EXPECT_EQ(UnsignedReceived(3),
              Sorted({
                  "event=pack;" + head + "st1=bank;st2=premium_buying;st3=offer;v=499;&md5=",
                  "event=pack;" + head + "st1=bank;st2=premium_buying;st3=all;v=499;&md5=",
                  "event=REVENUE_TRACKING;amountInCents=499;" + head + "&md5=",
              }));
}

TEST_F(StatisticsTest, QuestEventsNameTheirLine)
{
    // The third argument says that the quest is itself the line, so its id fills both fields. The
    // fourth chooses between quest_start and quest_end.
    game::CStatistics::SendQuestEvent("line1", "", true, true);
    game::CStatistics::SendQuestEvent("q2", "line1", false, false);
    // No line is given and the quest is not one itself, so "background" stands in for the line's
    // name.
    game::CStatistics::SendQuestEvent("q3", "", false, true);
    const std::string head = "user_id=7;timestamp=1000;st1=quest_lines;";
    EXPECT_EQ(UnsignedReceived(3), Sorted({
                                       "event=quest_start;" + head + "st2=line1;st3=line1;v=;&md5=",
                                       "event=quest_end;" + head + "st2=line1;st3=q2;v=;&md5=",
                                       "event=quest_start;" + head + "st2=background;st3=q3;v=;&md5=",
                                   }));
}

// A server-supplied id cannot add or change fields.
TEST_F(StatisticsTest, FieldValuesAreEscaped)
{
    // The text tries to close its field and add two more. Separators, the space and the percent
    // form of each byte are checked: the ü is two bytes in UTF-8 and becomes %C3%BC.
    game::CStatistics::SendSaleShown("sale;v=9&x=1 ü");
    EXPECT_EQ(UnsignedReceived(1)[0], "event=show;user_id=7;timestamp=1000;st1=sales;"
                                      "st2=sale%3Bv%3D9%26x%3D1%20%C3%BC;st3=;v=;&md5=");
}

TEST_F(StatisticsTest, TheServicesReachTheSenders)
{
    // The four slots start out empty, so the calls below can reach only what
    // InstallStatisticsServices puts there.
    game::CScopedService<game::IStatistics> economy(nullptr);
    game::CScopedService<game::IMapStatistics> map(nullptr);
    game::CScopedService<game::IMapBoosterStatistics> boosters(nullptr);
    game::CScopedService<game::ICollectionsStatistics> collections(nullptr);
    game::InstallStatisticsServices();
    game::Service<game::IStatistics>()->SendItemGemsSpent("chest", 2, 0);
    game::Service<game::IMapStatistics>()->SendOpenCluster("north");
    game::Service<game::IMapBoosterStatistics>()->SendBoosterUse("map_booster_hog_cost");
    const auto strips = game::Service<game::ICollectionsStatistics>();
    // The last name, "wood", becomes the event and "rock" goes into the last field of the first
    // row. The second row has "all" and "blocker" there.
    strips->SendBlockerGemsSpent("q1", "rock", "wood", 0, 3);
    // The count comes first in the call and ends up as the value v=2. It is a number of lights,
    // not a payment, so there is one row and no promo or real part.
    strips->SendLightsBuyEvent(2, "cluster_01", "fire");
    strips->SendCollectionGemsSpent("lamp_set", 4, 0);
    const std::string head = "user_id=7;timestamp=1000;";
    // The six calls make 1 + 1 + 1 + 2 + 1 + 2 = 8 events.
    EXPECT_EQ(UnsignedReceived(8),
              Sorted({
                  "event=chest;" + head + "st1=chests;st2=buying_promo;st3=;v=2;&md5=",
                  "event=north;" + head + "st1=open_cluster;st2=;st3=;v=;&md5=",
                  "event=use;" + head + "st1=chests;st2=boosters;st3=map_booster_hog_cost;v=;&md5=",
                  "event=wood;" + head + "st1=buying_real;st2=q1;st3=rock;v=3;&md5=",
                  "event=wood;" + head + "st1=buying_real;st2=all;st3=blocker;v=3;&md5=",
                  "event=fire;" + head + "st1=lights_buy;st2=cluster_01;st3=;v=2;&md5=",
                  // No story quest runs here: the quest manager's inert answer.
                  "event=lamp_set;" + head + "st1=buying_promo;st2=no_quest;st3=collection;v=4;&md5=",
                  "event=lamp_set;" + head + "st1=buying_promo;st2=all;st3=collection;v=4;&md5=",
              }));
}

using testing_support::CStagedEvent;

// On the event screen for the running event and its stage; elsewhere as a hint of the story quest.
TEST_F(StatisticsTest, AHintCollectionsPurchaseCountsForTheEventsStageOrAsAHint)
{
    // Supplies the running event "spring" at stage 200, from which the first call takes its
    // event_spring and stage_200 fields.
    game::CScopedService<game::IEventsSchedule> events(std::make_shared<CStagedEvent>());
    game::CScopedService<game::IStatistics> economy(nullptr);
    game::CScopedService<game::IMapStatistics> map(nullptr);
    game::CScopedService<game::IMapBoosterStatistics> boosters(nullptr);
    game::CScopedService<game::ICollectionsStatistics> collections(nullptr);
    game::InstallStatisticsServices();
    const auto panels = game::Service<game::ICollectionsStatistics>();
    // The flag means an upgrade in both methods but shows up in different places: here it adds
    // "_upgr" to the event name, while on the story side it turns the last field from "hint" into
    // "hint_upgr".
    panels->SendEventHintGemsSpent(true, "hint_lamp", 3, 0);
    panels->SendHintUpgradeGemsSpent(false, "hint_lamp", 0, 2);
    panels->SendHintUpgradeGemsSpent(true, "hint_glass", 1, 0);
    const std::string head = "user_id=7;timestamp=1000;";
    // Each call has one non-zero part and two rows, which makes six events.
    EXPECT_EQ(
        UnsignedReceived(6),
        Sorted({
            "event=hint_lamp_upgr;" + head + "st1=event_spring;st2=buying_promo;st3=stage_200;v=3;&md5=",
            "event=hint_lamp_upgr;" + head + "st1=event_spring;st2=buying_promo;st3=all;v=3;&md5=",
            // No story quest runs here: the quest manager's inert answer.
            "event=hint_lamp;" + head + "st1=buying_real;st2=no_quest;st3=hint;v=2;&md5=",
            "event=hint_lamp;" + head + "st1=buying_real;st2=all;st3=hint;v=2;&md5=",
            "event=hint_glass;" + head + "st1=buying_promo;st2=no_quest;st3=hint_upgr;v=1;&md5=",
            "event=hint_glass;" + head + "st1=buying_promo;st2=all;st3=hint_upgr;v=1;&md5=",
        }));
}

TEST_F(StatisticsTest, NothingGoesOutWithoutStatUrlOrWithHttpOff)
{
    // An empty address switches the sending off; the call has to return without a request.
    m_Settings.Set("stat_url", "");
    game::CStatistics::SendSessionStart();
    m_Settings.Set("stat_url", m_Server.Url("/stat"));
    game::SetHttpClientOff(true);
    game::CStatistics::SendSessionStart();
    game::CStatistics::SendRevenue(100);
    game::CHttpClient& client = *game::CStatistics::Client();
    // With HTTP off the requests still wait to be delivered as failed, so they are polled away
    // before the switch is turned back on.
    EXPECT_TRUE(testing_support::PollUntil(client, [&] { return client.PendingCount() == 0; }));
    game::SetHttpClientOff(false);
    game::CStatistics::SendSessionStart();
    // One event in all, the one sent after both obstacles were removed. Had an earlier call got
    // through or been kept for later, there would be more.
    const auto queries = UnsignedReceived(1);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], "event=START_SESSION;user_id=7;timestamp=1000;st1=;st2=;st3=;v=;&md5=");
}

// The stand-in server checks the signature against its own token and keeps each event's fields.
TEST_F(StatisticsTest, StandInServerKeepsSignedEvents)
{
    // Declared before the server, so the folder is removed after the server that writes into it
    // has gone.
    testing_support::TempDir data;
    outside::ServerConfig config;
    config.dataFolder = data.Path();
    outside::StandInServer standIn(config);
    m_Settings.Set("stat_url", standIn.Url("/stat"));
    game::CHttpClient& client = *game::CStatistics::Client();
    int delivered = 0;
    // Sends one event and polls until its reply is in, so the second call starts with nothing on
    // the way. The locals that the completion refers to are still alive when it runs.
    auto send = [&](int real)
    {
        auto request = std::make_shared<game::CHttpRequest>(client);
        int status = 0;
        request->m_Completed.Connect([&](const game::CHttpResponse* r)
                                     { status = r->GetStatus(), ++delivered; });
        game::CStatistics::SendUrl(
            game::CStatistics::EventUrl("e", "chests", "buying_real", "a;b", std::to_string(real)), request);
        // Reading the counter after the send is early enough, because completions come through
        // Poll and not from within the send.
        const int before = delivered;
        EXPECT_TRUE(testing_support::PollUntil(client, [&] { return delivered > before; }));
        return status;
    };
    EXPECT_EQ(send(5), 200);
    // A token the server does not share.
    m_Settings.Set("stat_token", "0123456789abcdef0123456789abcdef/fenrik_pc.log");
    EXPECT_EQ(send(6), 403);
    std::ifstream file(data.Path() + "/statistics.txt");
    const std::string lines((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The refused event with v=6 has left no line. Fields are stored decoded and separated by
    // tabs, so the ";" inside "a;b", escaped on the way, is back and splits nothing.
    EXPECT_EQ(lines, "event=e\tuser_id=7\ttimestamp=1000\tst1=chests\tst2=buying_real\tst3=a;b\tv=5\n");
}

} // namespace
