// Map boosters: reading the file, starting and ending across a restart, descriptions, and entry
// prices under the running boosters.

#include "Game/Map/CMapBoosters.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapBoosterServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/res/CStringsFactory.h"
#include "testing/GameWorldClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Runs the booster manager on a funds state that each test fills by hand. Own() writes the saved
// quantity and start time, then Manager() builds a manager that reads them, so a rebuild over the
// same state acts as a restart. Running boosters end in Tick(), after the test has advanced the
// wall clock, or through Stop(). Recorders registered as scoped services catch the calls boosters
// make outwards, and they must be in place before the booster starts. Document() parses the XML
// for boosters, prices and configuration; a parse failure is reported but does not end the test.
ob::core::SettingsGroupPtr Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
    return document;
}

// Keeps the ids in call order with repeats, so a second report for one start would show up in the
// comparison.
class CRecordingStatistics final : public game::IMapBoosterStatistics
{
public:
    void SendBoosterUse(const std::string& id) override { m_Used.push_back(id); }
    std::vector<std::string> m_Used;
};

class CRecordingEvents final : public game::IMapBoosterEvents
{
public:
    void RequestStart(game::IGameEvent& event, bool boosted) override
    {
        // The suffix holds the boosted flag: "spring:1" asks for a boosted start and "spring:0"
        // for a plain one.
        m_Requests.push_back(event.GetName() + (boosted ? ":1" : ":0"));
    }
    std::vector<std::string> m_Requests;
};

class CRunningEvent final : public game::IEventsSchedule, public game::IGameEvent
{
public:
    std::shared_ptr<game::IGameEvent> GetCurrentEvent() override
    {
        // The returned pointer does not own the event, so it is valid only while the test holds
        // the schedule object.
        return m_Running ? std::shared_ptr<game::IGameEvent>(std::shared_ptr<void>(), this) : nullptr;
    }
    std::string GetName() const override { return "spring"; }
    bool m_Running = true;
};

// The order matters: cheap_a stands before cheap_b, and tests reach entries by index. The "odd"
// entry has a type outside the known kinds and a title that is not a number, while descr="7" is
// the string id used by the description test.
constexpr char kBoosters[] = R"(<boosters>
    <b id="cheap_a" type="hog_cost" value="25" duration="3600"/>
    <b id="cheap_b" type="hog_cost" value="90" duration="3600"/>
    <b id="map_booster_adv_null_price" type="adv_null_price" duration="3600"/>
    <b id="map_booster_energyx2" type="energy" duration="600"/>
    <b id="score" type="hog_score" value="50" descr="7" duration="60"/>
    <b id="odd" type="rain" title="x1"/>
  </boosters>)";

class MapBoosters : public ::testing::Test
{
protected:
    // The holder is global, so resources added by one test would otherwise reach the next. This
    // also runs after tests that never created one.
    void TearDown() override { game::CFundsHolder::Destroy(); }

    // Each call replaces the manager but keeps m_Funds, so references to the earlier manager are
    // no longer valid afterwards. State that the new manager should load has to be written first.
    game::CMapBoosterManager& Manager()
    {
        m_Manager = std::make_unique<game::CMapBoosterManager>(*Document(kBoosters), &m_Funds);
        // Connected after construction, so changes signalled while loading are not counted.
        m_Manager->GetChanged().Connect([this] { ++m_Changes; });
        return *m_Manager;
    }
    // The timer is the start time in wall-clock seconds, and 0 means not running. The state is
    // found or created by id, so this works before any manager exists.
    void Own(const char* id, int quantity, int64_t timer = 0)
    {
        game::CMapBoosterState& state = m_Funds.m_MapBoosters.GetBoosterState(ob::ShortString(id));
        state.m_Quantity.Set(quantity);
        state.m_Timer.Set(timer);
    }
    // The copy must be owned before Activate(), which does nothing at quantity 0. Own() also
    // clears this booster's timer, while other boosters keep their saved state across the rebuild.
    void Start(const char* id)
    {
        Own(id, 1);
        Manager();
        m_Manager->Find(id)->Activate();
    }
    // The player's resources, through a funds holder.
    void Resources(int wood, int food, int gold)
    {
        auto config = Document("<game/>");
        game::CFundsHolder& holder = game::CFundsHolder::Create(config);
        holder.AddResource(game::CGameResource("wood", wood));
        holder.AddResource(game::CGameResource("food", food));
        holder.AddResource(game::CGameResource("gold", gold));
    }
    static game::CFundRates Price(const std::string& xml)
    {
        game::CFundRates price;
        // The parsed document's root holds the price element as its first child, so that child is
        // loaded and not the root.
        price.Load(*Document("<price>" + xml + "</price>")->GetChildren().front());
        return price;
    }
    // Lists resources before artefacts, each followed by a space, hence the trailing space in the
    // expected texts. A resource lowered to nothing still appears as "=0", which tells it apart
    // from one that was removed.
    static std::string Text(const game::CFundRates& price)
    {
        std::string text;
        for (const game::CGameResource& r : price.GetBaseResources())
            text += std::string(r.GetName().c_str()) + "=" + std::to_string(r.GetCount()) + " ";
        for (const game::CGameArtefact& a : price.GetBaseArtefacts())
            text += "artefact=" + std::to_string(a.GetCount()) + " ";
        return text;
    }

    game_test::CWorldTime m_Time;
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    std::unique_ptr<game::CMapBoosterManager> m_Manager;
    int m_Changes = 0;
};

TEST_F(MapBoosters, TheFileGivesBoostersInOrderWithKindAndClassById)
{
    game::CMapBoosterManager& manager = Manager();
    ASSERT_EQ(manager.GetBoosters().size(), 6u);
    EXPECT_EQ(manager.GetBoosters()[0]->id, "cheap_a");
    EXPECT_EQ(manager.GetBoosters()[0]->type, game::kMapBoosterHogCost);
    // An unknown type such as "rain" is kept as a booster of the other kind instead of being
    // skipped.
    EXPECT_EQ(manager.GetBoosters()[5]->type, game::kMapBoosterOther);
    EXPECT_EQ(manager.GetBoosters()[5]->m_Title, 0); // "x1" is no number
    EXPECT_NE(dynamic_cast<game::CMapBoosterNullPrice*>(manager.GetBoosters()[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CMapBoosterEnergy*>(manager.GetBoosters()[3].get()), nullptr);
    EXPECT_EQ(manager.FindBooster("score")->value, 50);
    EXPECT_EQ(manager.FindBooster("scor"), nullptr);
    // Every booster has its saved state, found or created by id.
    EXPECT_EQ(m_Funds.m_MapBoosters.Size(), 6u);

    // A foreign root element and an empty list both give a manager without boosters.
    for (const char* xml : {"<other/>", "<boosters/>"})
        EXPECT_TRUE(game::CMapBoosterManager(*Document(xml), &m_Funds).GetBoosters().empty()) << xml;
}

TEST_F(MapBoosters, ARunningBoosterEndsAfterARestartAndIsConsumedOnlyThen)
{
    // The clock counts milliseconds and the saved timer seconds.
    const int64_t now = m_Time.WallMs() / 1000;
    Own("cheap_a", 2, now - 2 * 3600); // started two hours before this run
    game::CMapBoosterManager& manager = Manager();
    // The booster is an hour overdue, yet loading only restores it as active; ending it is left to
    // Tick().
    ASSERT_NE(manager.FindActiveByType(game::kMapBoosterHogCost), nullptr);
    EXPECT_EQ(manager.Find("cheap_a")->GetEnd(), now - 3600);

    manager.Tick();
    const game::CMapBoosterState& state = m_Funds.m_MapBoosters.GetBoosterState(ob::ShortString("cheap_a"));
    // The copy is taken at the end of the run, not at its start: 2 becomes 1 here, and the zero
    // timer marks the booster as stopped.
    EXPECT_EQ(state.m_Quantity.Get(), 1);
    EXPECT_EQ(state.m_Timer.Get(), 0);
    EXPECT_EQ(manager.FindActiveByType(game::kMapBoosterHogCost), nullptr);
    EXPECT_GT(m_Changes, 0);
}

TEST_F(MapBoosters, ActivateStartsOneCopyOfAnOwnedBooster)
{
    CRecordingStatistics* statistics = nullptr;
    auto recorder = std::make_shared<CRecordingStatistics>();
    statistics = recorder.get();
    game::CScopedService<game::IMapBoosterStatistics> scope(recorder);
    Own("score", 0);
    game::CMapBoosterManager& manager = Manager();
    game::CMapBooster& score = *manager.Find("score");

    // With none owned the call changes nothing and sends no change signal.
    score.Activate();
    EXPECT_FALSE(score.active);
    EXPECT_EQ(m_Changes, 0);

    score.SetQuantity(1);
    score.Activate();
    const int64_t timer = score.GetState().m_Timer.Get();
    EXPECT_TRUE(score.active);
    EXPECT_EQ(timer, m_Time.WallMs() / 1000);
    EXPECT_EQ(score.GetEnd(), timer + 60);
    m_Time.Wall().Advance(5000);
    score.Activate(); // running: nothing new
    EXPECT_EQ(score.GetState().m_Timer.Get(), timer);
    // Three calls to Activate() leave one entry: the first had no copy to start and the third
    // found the booster running.
    EXPECT_EQ(statistics->m_Used, std::vector<std::string>{"score"});

    // Together with the 5 seconds above this makes 59 of 60, so the booster must survive the tick.
    // One more second reaches the end time exactly, and that already counts as over.
    m_Time.Wall().Advance(54000);
    manager.Tick();
    EXPECT_TRUE(score.active) << "one second is left";
    m_Time.Wall().Advance(1000);
    manager.Tick();
    EXPECT_FALSE(score.active);
    EXPECT_EQ(score.GetQuantity(), 0);
}

TEST_F(MapBoosters, TheEnergyBoosterRestartsTheRunningEvent)
{
    auto events = std::make_shared<CRecordingEvents>();
    auto schedule = std::make_shared<CRunningEvent>();
    game::CScopedService<game::IMapBoosterEvents> eventsScope(events);
    game::CScopedService<game::IEventsSchedule> scheduleScope(schedule);
    // Both services are registered by now, since Activate() sends its request at once.
    Start("map_booster_energyx2");
    m_Manager->Find("map_booster_energyx2")->Stop();
    EXPECT_EQ(events->m_Requests, (std::vector<std::string>{"spring:1", "spring:0"}));
}

TEST_F(MapBoosters, TheEnergyBoosterAsksForARestartOnlyWhenItStartedOrStopped)
{
    auto events = std::make_shared<CRecordingEvents>();
    auto schedule = std::make_shared<CRunningEvent>();
    game::CScopedService<game::IMapBoosterEvents> eventsScope(events);
    game::CScopedService<game::IEventsSchedule> scheduleScope(schedule);
    Own("map_booster_energyx2", 0);
    // The shared pointer keeps the booster at hand for the whole test, and the one manager stays
    // in place so that its running state carries over between the calls.
    const std::shared_ptr<game::CMapBooster> booster = Manager().Find("map_booster_energyx2");
    booster->Activate(); // none owned: nothing runs, so no round is boosted
    booster->Stop();     // nothing ran
    EXPECT_TRUE(events->m_Requests.empty());

    booster->SetQuantity(1);
    booster->Activate();
    booster->Activate(); // already running
    booster->Stop();
    booster->Stop(); // already stopped
    // Four calls give two requests, one for each real change of state.
    EXPECT_EQ(events->m_Requests, (std::vector<std::string>{"spring:1", "spring:0"}));
}

TEST_F(MapBoosters, TheDescriptionFillsOnlyTheValuePlaceholder)
{
    ob::res::CStringsFactory strings{false};
    const std::vector<uint8_t> chunk = ob::res::PackStringsChunk({{7, u"Score +%i% (%s)"}}, 2);
    // The buffer is tagged as a heap array, so it needs its own new[] block. The vector frees its
    // storage itself and cannot hand it over.
    auto* copy = new uint8_t[chunk.size()];
    std::memcpy(copy, chunk.data(), chunk.size());
    ob::res::StringsContainer container;
    ob::res::BuildStringsContainer({copy, static_cast<uint32_t>(chunk.size()), ob::fs::kFileBufferHeapArray},
                                   container);
    strings.m_Containers.push_back(std::move(container));

    // Only "%i" is replaced, by the value 50; the percent sign after it and the "%s" stay as they
    // are.
    EXPECT_EQ(Manager().Find("score")->GetDescription(), u"Score +50% (%s)");
}

TEST_F(MapBoosters, HogCostLowersEachResourceRoundingUp)
{
    Start("cheap_a");
    // A value of 25 leaves 75 percent: 10 becomes 7.5 and rounds up to 8, and 5 becomes 3.75 and
    // rounds up to 4.
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(
                  Price(R"(<Resource type="wood" value="10"/><Resource type="gold" value="5"/>)"))),
              "wood=8 gold=4 ");
    // The second hog_cost booster, later in the file, does not apply while the first runs.
    Own("cheap_b", 1);
    // The saved timer makes cheap_a already running when the next manager loads, so both boosters
    // are active at once. If cheap_b's 90 percent applied, the price of 10 would fall to 1 instead
    // of 8.
    Own("cheap_a", 1, m_Time.WallMs() / 1000);
    Manager().Find("cheap_b")->Activate();
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(Price(R"(<Resource type="wood" value="10"/>)"))),
              "wood=8 ");
}

TEST_F(MapBoosters, NullPriceKeepsOnlyTheChosenResource)
{
    // The amounts are divided by 3 for wood, 2 for food and 1 for gold, so the smallest pile,
    // gold, wins with 20.
    Resources(30, 30, 20); // weighted 10, 15, 20
    Start("map_booster_adv_null_price");
    // The choice is made on activation and saved in the funds state, before any price is asked
    // for.
    EXPECT_EQ(m_Funds.m_NullBooster.m_Res.Get(), ob::ShortString("gold"));
    const std::string price = R"(<Resource type="wood" value="10"/><Resource type="food" value="4"/>)"
                              R"(<Resource type="gold" value="6"/><Artefact type="lamp" value="1"/>)";
    // The chosen resource keeps its full price of 6, the others stay listed at 0, and the artefact
    // is dropped.
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(Price(price))), "wood=0 food=0 gold=6 ");

    // Equal weights: the later resource wins; an empty "res" is chosen when first needed.
    game::CFundsHolder::Destroy();
    // The new holder starts afresh, so these amounts replace the earlier ones instead of adding to
    // them. Wood and food tie at 10, and food, being later, wins.
    Resources(30, 20, 5); // 10, 10, 5
    m_Funds.m_NullBooster.m_Res.Set(ob::ShortString());
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(Price(price))), "wood=0 food=4 gold=0 ");
}

TEST_F(MapBoosters, PricesOutsideTheBoostersStayWhole)
{
    Manager();
    const std::string price = R"(<Resource type="wood" value="10"/><Artefact type="lamp" value="1"/>)";
    // No booster runs, so the price comes back unchanged, artefact included.
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(Price(price))), "wood=10 artefact=1 ");
    Start("cheap_a");
    EXPECT_EQ(Text(m_Manager->ApplyHogPriceBoosters(Price(price))), "wood=8 ") << "artefacts are dropped";
}

} // namespace
