// The sales and their manager against the loopback server and a fake wall clock: the schedule reply,
// the "sales.xml" download and its CRC, type cooldowns, sales carried over from an earlier run, sales
// the server drops, and the player filters.

#include "Game/Sales/CSalesManager.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Online/tests/OnlineFixture.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/SaleWindows.h"
#include "Game/Services/SaveManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "engine/core/CSettingsGroup.h"
#include "testing/ChestServiceRecorders.h"
#include "testing/GameWorldClock.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class CountingSaves final : public game::ISaveManager
{
public:
    void StoreSessionSaveId() override { ++m_Stores; }
    int m_Stores = 0;
};

// Keeps what the manager pops up, in order and with repeats: one sale shown after two loads is in
// the list twice. Openings from a button are ignored.
class RecordingSaleWindows final : public game::ISaleWindows
{
public:
    void OpenScheduledSale(const std::shared_ptr<game::CSale>& sale) override { m_Popped.push_back(sale); }
    void OpenSaleFromButton(ob::gui::CWindow&, const std::shared_ptr<game::CSale>&) override {}
    std::vector<std::shared_ptr<game::CSale>> m_Popped;
};

// The cooldown of 60 is in seconds and belongs to the pack type, not to a sale, so it holds for
// both wood_a and wood_b. One sale sits inside a group and the others outside, and wood_b carries
// a price and an amount that do not read as numbers.
const char kWoodSales[] = R"(<?xml version="1.0"?><sales>
  <resource_cooldowns><c id="wood" cooldown="60"/></resource_cooldowns>
  <group>
    <sale id="wood_a" type="resource" price="30" title="$1" descr="$2" window_icon3="wood_big">
      <sale_pack><pack type="wood" amount1="100" amount2="20" discount="40"/></sale_pack>
    </sale>
  </group>
  <sale id="wood_b" type="resource" price="x12">
    <sale_pack><pack type="wood" amount1="50" amount2="" discount="10"/></sale_pack>
  </sale>
  <sale id="gems" type="inapp" purchase_id="com.fenrik.gems_sale" price="499">
    <sale_pack><pack type="crystal" amount1="100" amount2="50"/></sale_pack>
  </sale>
</sales>)";

class SalesManager : public online_test::OnlineTest
{
protected:
    // The handlers and the test body share the reply, the file and the counters, hence the lock in
    // each handler. The holder is created over an empty game document and loaded with m_Funds, so
    // what a test sets there is what the filters read.
    SalesManager()
    {
        m_Server.Route("/entry.php",
                       [this](const testing_support::HttpLoggedRequest& request)
                       {
                           std::lock_guard<std::mutex> lock(m_Mutex);
                           m_Queries.push_back(request.query);
                           return m_Reply;
                       });
        m_Server.Route("/res/sales.xml",
                       [this](const testing_support::HttpLoggedRequest&)
                       {
                           std::lock_guard<std::mutex> lock(m_Mutex);
                           ++m_Downloads;
                           return testing_support::HttpReply(200, m_File);
                       });
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        config->ReadXml(game.data(), game.size());
        game::CFundsHolder::Create(config).Load(m_Funds);
    }
    // The body of a destructor runs before the members go, so the manager has to be dropped here
    // by hand; left to its member it would outlive the funds holder that its sales' filters read.
    ~SalesManager() override
    {
        m_Manager.reset();
        game::CFundsHolder::Destroy();
    }

    void Schedule(const std::string& data)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reply = testing_support::HttpReply(200, R"({"Response": {"status": 0, "data": )" + data + "}}");
    }
    void ServeFile(const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_File = text;
    }
    int Downloads()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Downloads;
    }

    game::CSalesManager& Make()
    {
        game::CSalesManager::Options options;
        options.state = &m_State;
        options.entryUrl = m_Server.Url("/entry.php");
        options.resourceUrl = m_Server.Url("/res");
        options.propertiesPath = m_Dir.Path();
        options.requestAtOnce = false;
        m_Manager = std::make_unique<game::CSalesManager>(options);
        return *m_Manager;
    }
    // Requests the schedule and updates until its reply and the download were handled (a deadline,
    // not a measure).
    void RequestAndSettle(game::CSalesManager& manager)
    {
        const int before = m_Windows->m_Popped.size() + m_Settled;
        manager.RequestSales();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const int parses = manager.GetParseCount();
        const int downloads = Downloads();
        while (std::chrono::steady_clock::now() < deadline)
        {
            manager.Update();
            // An idle client tells only that the schedule reply was handled; the file comes after
            // it. So the loop also wants a new download, unless the reply is not 200 and none is
            // coming, and then m_Loaded's word on the parse.
            if (manager.Client().PendingCount() == 0 && manager.Client().CompletedCount() == 0 &&
                (Downloads() > downloads || m_Reply.status != 200) && m_Loaded(manager, parses))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The download callback runs in the downloader's poll of the update that follows its reply.
        for (int i = 0; i < 50 && manager.GetSales().empty() && m_ExpectSales; ++i)
        {
            manager.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        (void)before;
        ++m_Settled;
    }
    // Looks up by schedule id, not by the id in the file: several schedule entries may name the
    // same offer, as three do with wood_a in a later test. Null means the manager does not list
    // the sale, which tests use to see that one has gone.
    game::SalePtr Find(const game::CSalesManager& manager, const char* sid)
    {
        for (const game::SalePtr& sale : manager.GetSales())
            if (sale->GetScheduleId().View() == sid)
                return sale;
        return {};
    }
    // One frame of the given length. The size matters: timers are lowered once per Update, so two
    // short ticks and one long tick can end differently.
    void Tick(game::CSalesManager& manager, int64_t ms)
    {
        m_Clock->Advance(ms);
        manager.Update();
    }

    std::mutex m_Mutex;
    testing_support::HttpReply m_Reply{200, R"({"Response": {"status": 0, "data": []}})"};
    std::string m_File = kWoodSales;
    std::vector<std::string> m_Queries;
    int m_Downloads = 0;
    int m_Settled = 0;
    bool m_ExpectSales = true;
    // Decides whether the file was dealt with; the number is the parse count at the time of the
    // request. At the first load the count has to grow. After that an unchanged file is not read
    // again, so a count above 0 is enough; a test that must see a later download puts in its own
    // condition.
    std::function<bool(game::CSalesManager&, int)> m_Loaded = [](game::CSalesManager& manager, int parses)
    { return manager.GetParseCount() > parses || parses > 0; };

    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    game::CScopedService<game::IGameClock> m_ClockService{m_Clock};
    std::shared_ptr<CountingSaves> m_Saves = std::make_shared<CountingSaves>();
    game::CScopedService<game::ISaveManager> m_SaveService{m_Saves};
    std::shared_ptr<RecordingSaleWindows> m_Windows = std::make_shared<RecordingSaleWindows>();
    game::CScopedService<game::ISaleWindows> m_WindowService{m_Windows};
    // Declared before m_Manager, since members go in reverse order: the manager is given a pointer
    // to m_State and must not outlive it.
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    game::CSalesManagerState m_State{nullptr, ob::ShortString("sales")};
    std::unique_ptr<game::CSalesManager> m_Manager;
};

TEST(SalesSchedule, ReadsTheReplyAndSkipsWhatIsNotOfItsType)
{
    game::CSalesManagerState state(nullptr, ob::ShortString("sales"));
    state.GetScheduleState(ob::ShortString("old"));
    // Of the five filters three stay: "more" is not a known comparison and 7 is not an object, so
    // both go, while the last has a known comparison and stays with its other members empty. In
    // the outer list the bare "text" goes and the entry with the numeric id stays.
    const Json::Value reply = ParseJson(R"({"data": [
        {"id": "wood_a", "scheduleId": "s1", "duration": 3600, "cooldown": 600,
         "filters": [{"id": "purchased_wood", "compare": "less", "value": 5},
                     {"id": "purchased_food", "compare": "more", "value": 1},
                     {"id": "purchased_gold", "compare": "equal", "value": 0},
                     7, {"id": 3, "compare": "less", "value": "x"}]},
        "text", {"id": 5, "scheduleId": "s2", "duration": "long", "filters": {"id": "x"}}]})");
    ASSERT_TRUE(game::ReadSalesSchedule(reply, state));
    ASSERT_EQ(state.m_Sched.Size(), 2u);
    const game::CSaleScheduleState& first = state.m_Sched.At(0);
    EXPECT_STREQ(first.m_Sid.Get().c_str(), "s1");
    EXPECT_STREQ(first.m_Id.Get().c_str(), "wood_a");
    // Seconds in the reply, milliseconds in the state: 3600 becomes 3600000 and 600 becomes
    // 600000.
    EXPECT_EQ(first.m_Dur.Get(), 3600000);
    EXPECT_EQ(first.m_Cdn.Get(), 600000);
    ASSERT_EQ(first.m_Filter.Size(), 3u);
    EXPECT_STREQ(first.m_Filter.At(0).m_Id.Get().c_str(), "purchased_wood");
    // "less" is kept as 108 and "equal" as 101; the filter test below builds its filters from the
    // same numbers.
    EXPECT_EQ(first.m_Filter.At(0).m_Comp.Get(), 108);
    EXPECT_EQ(first.m_Filter.At(0).m_Val.Get(), 5);
    EXPECT_STREQ(first.m_Filter.At(1).m_Id.Get().c_str(), "purchased_gold");
    EXPECT_EQ(first.m_Filter.At(1).m_Comp.Get(), 101);
    // Members of the wrong type read as empty or 0.
    EXPECT_STREQ(first.m_Filter.At(2).m_Id.Get().c_str(), "");
    EXPECT_EQ(first.m_Filter.At(2).m_Val.Get(), 0);
    // A wrong member does not cost the entry its place: the id 5 reads as empty, the duration
    // "long" as 0, and filters given as an object as no filters at all.
    const game::CSaleScheduleState& second = state.m_Sched.At(1);
    EXPECT_STREQ(second.m_Id.Get().c_str(), "");
    EXPECT_EQ(second.m_Dur.Get(), 0);
    EXPECT_EQ(second.m_Filter.Size(), 0u);

    // "data" that is not an array leaves the schedule as it is.
    for (const char* bad : {R"({"data": {}})", R"({"status": 0})", "null", "[1]"})
    {
        // Each bad text must be refused before the old entries are cleared, hence the size of 2
        // every time.
        EXPECT_FALSE(game::ReadSalesSchedule(ParseJson(bad), state)) << bad;
        EXPECT_EQ(state.m_Sched.Size(), 2u) << bad;
    }
}

TEST_F(SalesManager, TheFirstSaleOfAPackTypeRunsAndTheSecondWaitsItsCooldown)
{
    Schedule(R"([{"id": "wood_a", "scheduleId": "s1", "duration": 3600, "cooldown": 600},
                 {"id": "wood_b", "scheduleId": "s2", "duration": 100, "cooldown": 0},
                 {"id": "missing", "scheduleId": "s3", "duration": 100, "cooldown": 0}])");
    game::CSalesManager& manager = Make();
    RequestAndSettle(manager);
    ASSERT_EQ(manager.GetSales().size(), 2u);
    EXPECT_NE(m_Queries.at(0).find("action=get-sales"), std::string::npos);
    EXPECT_EQ(manager.GetResourceCooldowns().at("wood"), 60000);

    const game::SalePtr first = Find(manager, "s1");
    const game::SalePtr second = Find(manager, "s2");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetPrice(), 30);
    EXPECT_EQ(first->GetAmount1() + first->GetAmount2(), 120);
    EXPECT_EQ(first->GetDiscount(), 40);
    // A number that is not a whole number reads 0, and so does an empty one.
    EXPECT_EQ(second->GetPrice(), 0);
    EXPECT_EQ(second->GetAmount2(), 0);
    EXPECT_TRUE(first->GetCountdown().IsRunning());
    EXPECT_EQ(first->GetRemainingMs(), 3600000);
    // Both sales are of type wood. The first took the type, so the second gets wood's 60 seconds
    // on its timer although its own schedule cooldown is 0.
    EXPECT_EQ(second->GetState().m_CTimer.Get(), 60000);
    EXPECT_FALSE(second->GetCountdown().IsRunning());
    EXPECT_EQ(manager.FindResourceSale("wood"), first);

    // While the first runs, the second's cooldown runs out and is set again when it tries to start.
    Tick(manager, 3599000);
    // The first sale still has 3600000 - 3599000 = 1000 ms left. The timer reads 60000 and not 0
    // because the single long frame ran it out and the failed start filled it again.
    EXPECT_FALSE(second->GetCountdown().IsRunning());
    EXPECT_EQ(second->GetState().m_CTimer.Get(), 60000);
    // The first ends: the second waits the type cooldown once more (less this frame), then starts.
    Tick(manager, 1000);
    EXPECT_TRUE(first->GetState().m_Compl.Get());
    EXPECT_EQ(manager.GetSales().size(), 1u);
    // The refill of 60000 is lowered by this frame's 1000. The next tick of 58000 then leaves
    // 1000, still too much to start.
    EXPECT_EQ(second->GetState().m_CTimer.Get(), 59000);
    EXPECT_GE(m_Saves->m_Stores, 1);
    Tick(manager, 58000);
    EXPECT_FALSE(second->GetCountdown().IsRunning());
    // A frame longer than the cooldown left leaves it at 0, never below.
    Tick(manager, 5000);
    EXPECT_EQ(second->GetState().m_CTimer.Get(), 0);
    EXPECT_TRUE(second->GetCountdown().IsRunning());
    // The start is the time of the frame in which it happens, not the moment 4000 ms earlier when
    // the last 1000 ms ran out.
    EXPECT_EQ(second->GetState().m_StartTime.Get(), m_Clock->NowMs());
}

TEST_F(SalesManager, SalesOfAnEarlierRunContinueOrCloseAndZeroDurationEndsAtOnce)
{
    Schedule(R"([{"id": "wood_a", "scheduleId": "s1", "duration": 3600, "cooldown": 0},
                 {"id": "wood_a", "scheduleId": "s2", "duration": 3600, "cooldown": 0},
                 {"id": "wood_a", "scheduleId": "s3", "duration": 0, "cooldown": 0}])");
    ServeFile(
        R"(<?xml version="1.0"?><sales><sale id="wood_a" type="resource"><sale_pack><p type="wood"/></sale_pack></sale></sales>)");
    const int64_t now = m_Clock->NowMs();
    // Saved starts must be in place before the load. Started 1000000 ms ago, s1 has 3600000 -
    // 1000000 = 2600000 left; s2 started 3601000 ms ago, which is 1000 past its end, so it is
    // closed during the load and is not listed.
    m_State.GetSaleState(ob::ShortString("s1")).m_StartTime.Set(now - 1000000);
    m_State.GetSaleState(ob::ShortString("s2")).m_StartTime.Set(now - 3601000);
    game::CSalesManager& manager = Make();
    RequestAndSettle(manager);

    const game::SalePtr carried = Find(manager, "s1");
    ASSERT_TRUE(carried);
    EXPECT_EQ(carried->GetRemainingMs(), 2600000);
    EXPECT_FALSE(Find(manager, "s2"));
    EXPECT_TRUE(m_State.GetSaleState(ob::ShortString("s2")).m_Compl.Get());

    // RequestAndSettle stops updating once sales are listed, so s3 is met before the Update that
    // ends it and the handler can still be connected. The held pointer keeps it readable after the
    // manager drops it.
    const game::SalePtr instant = Find(manager, "s3");
    ASSERT_TRUE(instant);
    int ended = 0;
    instant->ended.Connect([&](game::CSale*) { ++ended; });
    manager.Update();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(instant->GetState().m_Compl.Get());
    EXPECT_FALSE(Find(manager, "s3"));
}

TEST_F(SalesManager, ASaleTheServerDropsEndsAndItsStateLeavesTheSave)
{
    Schedule(R"([{"id": "wood_a", "scheduleId": "s1", "duration": 3600, "cooldown": 0},
                 {"id": "gems", "scheduleId": "s2", "duration": 3600, "cooldown": 0}])");
    game::CSalesManager& manager = Make();
    RequestAndSettle(manager);
    ASSERT_EQ(manager.GetSales().size(), 2u);
    ASSERT_EQ(Downloads(), 1);
    ASSERT_EQ(manager.GetParseCount(), 1);
    // The in-app sale pops up after the load.
    ASSERT_EQ(m_Windows->m_Popped.size(), 1u);
    EXPECT_EQ(m_Windows->m_Popped[0], Find(manager, "s2"));
    EXPECT_EQ(manager.GetActiveInappSales().size(), 1u);

    const game::SalePtr dropped = Find(manager, "s1");
    int ended = 0;
    dropped->ended.Connect([&](game::CSale*) { ++ended; });
    Schedule(R"([{"id": "gems", "scheduleId": "s2", "duration": 3600, "cooldown": 0}])");
    // The usual condition would be met at once, as one parse has been counted already. Waiting for
    // the second download makes sure the new schedule was taken in first.
    m_Loaded = [this](game::CSalesManager&, int) { return Downloads() >= 2; };
    m_ExpectSales = false;
    RequestAndSettle(manager);
    // The count rises while the server answers, before the client has the file, so a few more
    // updates may be needed until the sale ends. The bound of 50 rounds keeps a failure from
    // hanging the test.
    for (int i = 0; i < 50 && ended == 0; ++i)
    {
        manager.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    manager.Update();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(manager.GetSales().size(), 1u);
    Json::Value saved;
    m_State.Save(saved);
    // Needed before the loop: a missing list would give it nothing to go over and the check would
    // pass for no reason.
    ASSERT_TRUE(saved["sales"].isArray());
    for (const Json::Value& entry : saved["sales"])
        EXPECT_NE(entry["id"].asString(), "s1");
    // The same file was downloaded again but not read again.
    EXPECT_EQ(Downloads(), 2);
    EXPECT_EQ(manager.GetParseCount(), 1);
    // The survivor has no show cooldown: it pops up after each load.
    EXPECT_EQ(m_Windows->m_Popped.size(), 2u);
}

TEST_F(SalesManager, AReplyThatIsNotOkKeepsTheScheduleAndShowsTheSalesThere)
{
    Schedule(R"([{"id": "gems", "scheduleId": "s2", "duration": 3600, "cooldown": 600}])");
    game::CSalesManager& manager = Make();
    RequestAndSettle(manager);
    ASSERT_EQ(m_Windows->m_Popped.size(), 1u);
    // The recording windows show nothing, so the test marks the sale shown itself; the show
    // cooldown of 600 seconds counts from here.
    m_Windows->m_Popped[0]->MarkShown();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Reply = testing_support::HttpReply(500, "");
    }
    m_ExpectSales = false;
    // After a 500 there is neither a download nor a parse to wait for, so the wait ends once the
    // client is idle.
    m_Loaded = [](game::CSalesManager&, int) { return true; };
    RequestAndSettle(manager);
    EXPECT_EQ(m_State.m_Sched.Size(), 1u);
    EXPECT_EQ(Downloads(), 1);
    // Shown a moment ago: within its show cooldown it does not pop up again.
    EXPECT_EQ(m_Windows->m_Popped.size(), 1u);
    // Exactly the 600 seconds of the show cooldown: at the boundary the sale may pop up again, and
    // it does so without a new request.
    m_Clock->Advance(600000);
    manager.ShowScheduledSales();
    EXPECT_EQ(m_Windows->m_Popped.size(), 2u);
}

TEST_F(SalesManager, TheFirstDecidingFilterWins)
{
    m_Funds.GetResourceState(ob::ShortString("wood")).m_Purchased.Set(7);
    game::CSalesManager& manager = Make();
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string xml = R"(<?xml version="1.0"?><sale id="wood_a" type="resource"/>)";
    ASSERT_TRUE(document->ReadXml(xml.data(), xml.size()));
    struct Case
    {
        std::vector<std::tuple<const char*, int, int>> filters;
        bool expected;
    };
    // In the second case wood passes, as 7 is at most 7, and that settles it: food, where 0 is not
    // 3, would have failed. With no filters at all a sale passes.
    const Case cases[] = {
        // wood bought 7 is not at most 5: false, and the food filter is never looked at.
        {{{"purchased_wood", 5, 108}, {"purchased_food", 0, 101}}, false},
        {{{"purchased_wood", 7, 108}, {"purchased_food", 3, 101}}, true},
        {{{"purchased_fire", 0, 101}}, true},
        {{{"bought_wood", 0, 101}, {"purchased_food", 1, 101}}, false},
        {{{"purchased_wood", 0, 120}, {"purchased_wood", 7, 101}}, true},
        {{{"purchased_wood", 8, 109}}, false},
        {{}, true},
    };
    for (const Case& c : cases)
    {
        game::CSaleScheduleState schedule(nullptr, ob::ShortString());
        for (const auto& [id, value, comp] : c.filters)
        {
            game::CSaleScheduleFilterState& filter = schedule.m_Filter.Append();
            filter.m_Id.Set(ob::ShortString(id));
            filter.m_Val.Set(value);
            filter.m_Comp.Set(comp);
        }
        game::CSaleState state(nullptr, ob::ShortString());
        game::CSale sale(manager, schedule, *document->GetFirstChild(), state);
        EXPECT_EQ(sale.CheckFilters(), c.expected)
            << (c.filters.empty() ? "none" : std::get<0>(c.filters[0]));
    }
    // The food filter of the first case alone would pass: the wood filter decided.
    EXPECT_EQ(m_Funds.GetResourceState(ob::ShortString("food")).m_Purchased.Get(), 0);
}

TEST_F(SalesManager, TheSampleSalesFileMakesItsSales)
{
    std::ifstream in(std::string(OB_SOURCE_DIR) + "/content/serverdata/game/res/sales.xml");
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    ServeFile(text.str());
    Schedule(R"([{"id": "wood_pack", "scheduleId": "w", "duration": 3600, "cooldown": 600},
                 {"id": "gems_pack", "scheduleId": "g", "duration": 3600, "cooldown": 600}])");
    game::CSalesManager& manager = Make();
    RequestAndSettle(manager);
    ASSERT_EQ(manager.GetSales().size(), 2u);
    EXPECT_EQ(manager.GetResourceCooldowns().at("wood"), 3600000);
    // The bank group belongs to the in-app kind, so the cast also proves that the type in the file
    // chose the right class. The pointer from Find is a temporary; the manager's list is what
    // keeps the sale alive, so no Update may come before the last use.
    const auto* inapp = dynamic_cast<const game::CInappSale*>(Find(manager, "g").get());
    ASSERT_NE(inapp, nullptr);
    EXPECT_EQ(inapp->GetBankGroup(), "sale_crystals");
    EXPECT_EQ(inapp->GetAmount1() + inapp->GetAmount2(), 150);
    EXPECT_EQ(manager.FindResourceSale("wood"), Find(manager, "w"));
}

// The manager is made before the game knows its folders; the first reply finds the properties folder
// and downloads the offers into it.
TEST_F(SalesManager, AManagerMadeBeforeTheFoldersAreKnownStillDownloadsItsOffers)
{
    ServeFile(R"(<?xml version="1.0"?><sales><sale id="gems_pack" type="inapp" purchase_id="p" price="1"><sale_pack><pack type="crystal" amount1="10"/></sale_pack></sale></sales>)");
    Schedule(R"([{"id": "gems_pack", "scheduleId": "g", "duration": 3600, "cooldown": 0}])");
    game::CSalesManager::Options options;
    options.state = &m_State;
    options.entryUrl = m_Server.Url("/entry.php");
    options.resourceUrl = m_Server.Url("/res");
    options.requestAtOnce = false;
    m_Manager = std::make_unique<game::CSalesManager>(options);
    EXPECT_TRUE(m_Manager->GetSalesPath().empty());
    // Put in place after the manager is built and before the first request, which is when the path
    // has to be found.
    game::CScopedService<game::IScheduleHost> host(
        std::make_shared<game_test::CFolderScheduleHost>(m_Dir.Path()));
    RequestAndSettle(*m_Manager);
    EXPECT_EQ(m_Manager->GetSalesPath(), m_Dir.Path() + "/sales.xml");
    EXPECT_EQ(Downloads(), 1);
    ASSERT_EQ(m_Manager->GetSales().size(), 1u);
}

} // namespace
