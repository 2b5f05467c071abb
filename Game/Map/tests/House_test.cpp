// Production houses on the stepped wall clock: building and upgrading, the strict timing of a
// cycle, collecting into the room the storage leaves, the boost price and payment, a reload after
// time passed, and occupiers slowing a house down and leaving it.

#include "Game/Map/CHouse.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/tests/MapKindsFixture.h"

#include "Game/State/Classes/CMapState.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Runs production houses through building, working, filling, collecting, boosting and occupation.
// As in the other building tests, SetUp describes two houses and an occupier, and a test writes
// the saved state before or after BuildMap and then lets time pass. A house derives its progress
// from the saved start time and the wall clock, so tests move through a cycle by changing either
// one. Collected products travel through the drop manager, which counts them as in flight until
// they land in the funds.
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kBuildMs = 60000;
constexpr int64_t kDayS = 86400;

// "house_a" is a sawmill with two levels and priced upgrades; "house_b" is a farm with one short
// level, used where a simple production time is enough.
class Houses : public MapKindsTest
{
protected:
    void SetUp() override
    {
        MapKindsTest::SetUp();
        for (const char* name : {"house_a", "house_b"})
        {
            // The character at index 6 is the letter after "house_", which puts the houses at x
            // 100 and 300.
            MapObject house =
                MapBuilding(name, "House", name[6] == 'a' ? 100 : 300, 100, {true, true, false, true});
            // Makes the parts "building_01" to "idle_02", one for each state and level, hidden
            // until the house shows the one it is in.
            for (const char* state : {"building", "work", "idle"})
                for (const char* digit : {"1", "2"})
                    house.Child(HiddenPart(std::string(state) + "_0" + digit));
            house.Child(HiddenPart("green_arrow"));
            MapScene().Add(house);
        }
        MapScene().Add(
            MapObject::Group("troll", "Occupier").Flags(qe::kFlagHidden).Child(HiddenPart("idle")));
        // Level 1 of the sawmill makes 20 wood an hour, costs 10 wood and takes a minute to build;
        // level 2 costs nothing. The farm makes 10 food a minute. The occupier "troll" has a fine
        // of 50 and grows with the days it stays, each level asking for other artefacts.
        Config(R"(<Map><S><Buildings><House id="house_a"/><House id="house_b"/></Buildings></S></Map>
            <Houses><House id="house_a" type="sawmill"/><House id="house_b" type="farm"/></Houses>
            <HouseTypes>
              <HouseType id="sawmill" product="wood" name_id="10">
                <Level id="1" time="3600000" value="20" build_time="60000" boost_cost="100" icon="saw_1">
                  <Requirements><Resource type="wood" value="10"/></Requirements></Level>
                <Level id="2" time="3600000" value="40" build_time="120000" boost_cost="100" icon="saw_2"/>
              </HouseType>
              <HouseType id="farm" product="food"><Level id="1" time="60000" value="10"/></HouseType>
            </HouseTypes>
            <Occupiers><Occupier id="troll" name="Troll" product_fine="50">
              <Level id="0" day="0"/>
              <Level id="1" day="2"><Requirements><Artefact type="hammer" value="2"/></Requirements></Level>
              <Level id="2" day="5"><Requirements><Artefact type="saw" value="1"/></Requirements></Level>
            </Occupier></Occupiers>)");
        // The room left for a collection is counted against this 100, so the wood a test gives the
        // player decides how much can be taken.
        m_World.m_Funds->m_Capacities["wood"] = 100;
        m_World.m_Funds->m_Capacities["food"] = 100;
        for (const char* name : {"house_a", "house_b"})
            State(name).m_Enabled.Set(true);
    }
    game::CHouseState& State(const char* name) { return m_State.GetHouseState(ob::ShortString(name)); }
    // Looks the house up on each call, so it also finds the new object after a reload. The name
    // must belong to a house, as the result is dereferenced.
    game::CHouse& House(const char* name = "house_a")
    {
        auto* house = dynamic_cast<game::CHouse*>(Find(name));
        EXPECT_NE(house, nullptr);
        return *house;
    }
    void Tap(const char* name = "house_a") { House(name).OnClick({0, 0}); }
    // A built house in work at the level, its cycle started `ago` ms before now.
    void Working(const char* name, int level, int64_t ago)
    {
        game::CHouseState& state = State(name);
        state.m_Level.Set(level);
        state.m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kWork));
        state.m_Active.Set(true);
        // With `ago` longer than the cycle the house becomes full on its own when it is next
        // updated.
        state.m_StartProgress.Set(Now() - ago);
        // Not full and without product, so that the house has to work out both from the time that
        // passed.
        state.m_IsFull.Set(false);
        state.m_ProductValue.Set(0);
    }
};

TEST_F(Houses, BuildsFromLevelZeroThenWorksFillsAndRestartsOnCollection)
{
    Own("wood", 30);
    BuildMap();
    game::CHouse& house = House();
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kEnabled);
    // Level 0 counts as well: the table holds 0, 1 and 2.
    EXPECT_EQ(house.GetLevelCount(), 3);

    Frame(); // the cluster opens
    Tap();
    // Result 1 starts the building. It costs 10 of the 30 wood and raises the level from 0 to 1 at
    // once, before the building is finished.
    ASSERT_TRUE(m_World.m_Screen->CloseWindow("upgrade_house", 1));
    EXPECT_EQ(Owned("wood"), 20) << "the level's requirements are paid";
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kBuilding);
    EXPECT_EQ(house.GetLevel(), 1);
    EXPECT_TRUE(Shown("house_a", "building_01"));
    EXPECT_TRUE(Fed("start_upgrade_house house_a 1"));

    // Strictly after "build_time".
    After(kBuildMs);
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kBuilding);
    After(1);
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kWork);
    EXPECT_TRUE(Shown("house_a", "work_01"));
    EXPECT_FALSE(Shown("house_a", "building_01"));
    // The first event joins the id "house_a" and the type "sawmill" without a separator; the
    // second names the type alone, so a quest can ask for this house or for any sawmill.
    EXPECT_TRUE(Fed("upgrade_house house_asawmill 1"));
    EXPECT_TRUE(Fed("upgrade_house sawmill 1"));
    EXPECT_TRUE(Shown(house.GetProgressBar()));

    // The cycle's end is strict, like the building's: a full hour leaves the house working, and
    // the millisecond after it fills it.
    After(kHourMs);
    EXPECT_FALSE(house.IsFull());
    After(1);
    EXPECT_TRUE(house.IsFull());
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kIdle);
    EXPECT_EQ(State("house_a").m_ProductValue.Get(), 20);

    Tap();
    // The wood is still on its way and does not count as owned until FinishAll lands it: 20 owned
    // and 20 dropped make 40.
    EXPECT_EQ(m_Map->GetDropManager().GetAmountInFlight("wood"), 20);
    m_Map->GetDropManager().FinishAll();
    EXPECT_EQ(Owned("wood"), 40);
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kWork);
    EXPECT_FALSE(house.IsFull());
    // The whole product was taken, so the next cycle starts from now with nothing carried over.
    EXPECT_EQ(State("house_a").m_StartProgress.Get(), Now());

    // Half a cycle on, an upgrade drops what was made so far before it starts.
    After(kHourMs / 2);
    // Half an hour at 20 an hour has made 10 wood, which must be dropped and not lost when level 2
    // starts to build.
    house.OpenUpgrade();
    ASSERT_TRUE(m_World.m_Screen->CloseWindow("upgrade_house", 1));
    EXPECT_EQ(m_Map->GetDropManager().GetAmountInFlight("wood"), 10);
    EXPECT_EQ(house.GetLevel(), 2);
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kBuilding);
    EXPECT_TRUE(Shown("house_a", "building_02"));
    EXPECT_FALSE(Shown("house_a", "work_01"));
}

// The room is what the capacity leaves after the wood owned and the wood in flight: 100 less 90
// less 5 is 5, although the house holds 20.
TEST_F(Houses, ACollectionTakesWhatTheStorageLeavesAndKeepsTheRestOfTheCycle)
{
    Own("wood", 90);
    // One millisecond past the cycle, so the first frame finds the house full.
    Working("house_a", 1, kHourMs + 1);
    BuildMap();
    // Five more are on their way to the player.
    game::CDropManager& drops = m_Map->GetDropManager();
    drops.Drop({0.0f, 0.0f}, game::CDropEntry(game::CGameResource(ob::ShortString("wood"), 5), &drops));
    ASSERT_EQ(drops.GetAmountInFlight("wood"), 5);
    Frame();
    game::CHouse& house = House();
    ASSERT_TRUE(house.IsFull());
    EXPECT_EQ(house.GetCollectableAmount(), 5);

    Tap();
    EXPECT_EQ(drops.GetAmountInFlight("wood"), 10) << "the tap dropped 5";
    EXPECT_EQ(house.GetHouseState(), game::CHouse::kWork);
    // 5 of 20 taken: the new cycle starts three quarters done.
    EXPECT_EQ(State("house_a").m_StartProgress.Get(), Now() - kHourMs * 3 / 4);
    // 15 of 20 stay in the house, which is 0.75 of a cycle. Setting the start time back by 45
    // minutes keeps that share without storing an amount.
    EXPECT_FLOAT_EQ(house.GetProgress(), 0.75f);
}

TEST_F(Houses, AFullStorageShowsItsInfoThenThePanelAndAnEarlyTapOpensThePanel)
{
    // The storage is at its capacity, so a tap on a full house has nothing it can take.
    Own("wood", 100);
    Working("house_a", 1, kHourMs + 1);
    BuildMap();
    Frame();
    Tap();
    auto& screen = *m_World.m_Screen;
    ASSERT_EQ(screen.Opened().back(), "info");
    EXPECT_EQ(screen.m_Open.back().m_Value, 10) << "the building's title";
    EXPECT_EQ(screen.m_Open.back().m_Text, "saw_2") << "the next level's icon";
    // The panel must wait until the info window is closed.
    EXPECT_EQ(screen.m_HousePanel, nullptr);
    screen.CloseWindow("info", 0);
    EXPECT_EQ(screen.m_HousePanel, &House());
    EXPECT_TRUE(House().IsFull()) << "nothing collected";

    // 2 % into a cycle a tap is no collection.
    screen.m_HousePanel = nullptr;
    // There is room for wood now, so if nothing is collected it is because of the short time
    // worked, 72 seconds, and not because of the storage.
    Own("wood", 50);
    Working("house_a", 1, kHourMs / 50);
    BuildMap();
    Frame();
    Tap();
    EXPECT_EQ(screen.m_HousePanel, &House());
    EXPECT_EQ(m_Map->GetDropManager().GetAmountInFlight("wood"), 0);
}

TEST_F(Houses, AReloadLaterFindsACycleThatEndedMeanwhileFull)
{
    // 40 minutes of the hour are done when the map is first loaded.
    Working("house_a", 1, 40 * 60000);
    BuildMap();
    Frame();
    EXPECT_FALSE(House().IsFull());
    // The game is left and started again half an hour later.
    m_Map.reset();
    // Only the wall clock moves, and no map exists meanwhile to count the time. 40 and 30 minutes
    // make 70, so the new map must find the cycle over from the saved start alone.
    m_Time.Wall().Advance(30 * 60000);
    BuildMap();
    Frame();
    EXPECT_TRUE(House().IsFull());
}

TEST_F(Houses, TheBoostPriceAndAPaymentThatCannotBeMade)
{
    // A thousandth of the cycle is left, and of a price of 100 that is 0.1. A working house still
    // asks for 1.
    Working("house_a", 1, kHourMs * 999 / 1000);
    BuildMap();
    game::CHouse& house = House();
    EXPECT_EQ(house.GetBoostPrice(), 1) << "at least 1 while working";
    State("house_a").m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kBuilding));
    State("house_a").m_StartProgress.Set(Now() - kBuildMs * 999 / 1000);
    // The same thousandth of a build is also 0.1, but while building there is no lower limit, so
    // the price is 0.
    EXPECT_EQ(house.GetBoostPrice(), 0);

    // Half a cycle left: 50 crystals; they fall while the confirmation is open.
    Working("house_a", 1, kHourMs / 2);
    auto& funds = *m_World.m_Funds;
    // Enough for the price of 50, so the confirmation opens. The gems are lowered to 10 before it
    // is answered, and the payment has to look at them again.
    funds.m_Gems = 60;
    house.Boost();
    ASSERT_TRUE(m_World.m_Screen->IsOpen("purchase_confirm"));
    EXPECT_EQ(m_World.m_Screen->m_Open.back().m_Value, 50);
    funds.m_Gems = 10;
    // Result 2 agrees to pay. As 10 gems do not cover 50, the bank opens, the start time stays as
    // it was and no boost event is fed.
    m_World.m_Screen->CloseWindow("purchase_confirm", 2);
    EXPECT_EQ(funds.GetGems(), 10) << "nothing is spent";
    EXPECT_EQ(m_World.m_Screen->Opened().back(), "crystals_bank");
    EXPECT_EQ(State("house_a").m_StartProgress.Get(), Now() - kHourMs / 2);
    EXPECT_FALSE(Fed("boost_house house_asawmill"));

    // Paid: the cycle is over at once.
    funds.m_Gems = 30;
    // The two kinds are counted together: 30 and 30 cover the price of 50 and leave 10. The
    // statistics line ends with the two parts of the payment, 30 and 20.
    funds.m_RealGems = 30;
    house.Boost();
    m_World.m_Screen->CloseWindow("purchase_confirm", 2);
    EXPECT_EQ(funds.GetGems(), 10);
    EXPECT_TRUE(Fed("boost_house house_asawmill"));
    EXPECT_EQ(m_World.m_Statistics->m_Sent.back(), "boost no_quest house_a wood 30 20");
    // The boost brings the cycle exactly to its end, and the strict comparison needs one more
    // millisecond to call it full.
    After(1);
    EXPECT_TRUE(house.IsFull());

    // Before the introduction quest no confirmation is asked.
    m_World.m_Tutorial->m_IntroQuestComplete = false;
    Working("house_a", 1, kHourMs / 2);
    funds.m_Gems = 50;
    funds.m_RealGems = 0;
    house.Boost();
    // Boost has already paid when it returns; no window had to be closed in between.
    EXPECT_EQ(funds.GetGems(), 0);
}

TEST_F(Houses, AStartBlockPutsItsWorkHousesToWorkAtLevelOneAtLeast)
{
    // The block is added to the scene before BuildMap; the first Update of the map then starts it.
    m_Builder.m_Scenes.back().Block({"start_1", "start", {{"work", "house_a"}, {"work", "house_b"}}, {}});
    // The block lifts "house_a" from level 0 to 1, but a house that is already higher must keep
    // its level.
    State("house_b").m_Level.Set(3);
    BuildMap();
    m_Map->Update();
    EXPECT_EQ(House("house_a").GetLevel(), 1);
    EXPECT_EQ(House("house_a").GetHouseState(), game::CHouse::kWork);
    EXPECT_TRUE(Shown("house_a", "work_01"));
    EXPECT_EQ(House("house_b").GetLevel(), 3);
    EXPECT_EQ(House("house_b").GetHouseState(), game::CHouse::kWork);
}

TEST_F(Houses, AnOccupierSlowsTheHouseDownAndLeavesWithItsLevelsArtefacts)
{
    Working("house_b", 1, 0);
    BuildMap();
    game::CHouse& farm = House("house_b");
    EXPECT_EQ(farm.GetProductionTime(), 60000);
    m_Map->OccupyBuilding(&farm, "troll");
    game::COccupier* occupier = farm.GetOccupier();
    ASSERT_NE(occupier, nullptr);
    // The fine of 50 is a percentage added to the time: 60000 ms and half of it again make 90000.
    EXPECT_EQ(farm.GetProductionTime(), 90000);
    EXPECT_TRUE(Shown(occupier));
    EXPECT_EQ(State("house_b").m_OccupierId.Get(), "troll");
    game::COccupierState& kind = m_State.GetOccupierState(ob::ShortString("troll"));
    EXPECT_TRUE(kind.m_IsActive.Get());
    // The occupier's start is kept in seconds, while Now() is in milliseconds.
    EXPECT_EQ(kind.m_StartedTime.Get(), Now() / 1000);
    m_Map->OccupyBuilding(&farm, "troll");
    EXPECT_EQ(farm.GetOccupier(), occupier) << "a second occupation changes nothing";
    // An id without an occupier must leave the house as it was.
    m_Map->OccupyBuilding(&House("house_a"), "nobody");
    EXPECT_EQ(House("house_a").GetOccupier(), nullptr);

    // Levels {0: day 0, 1: day 2, 2: day 5}: three days on it is level 1, also after a reload.
    m_Time.Wall().Advance(3 * kDayS * 1000);
    const game::COccupier* troll = m_Map->FindOccupier("troll");
    // Compared by address, so the current level has to be the entry of the occupier's own table
    // and not an equal copy. Three days lie between day 2 of level 1 and day 5 of level 2.
    EXPECT_EQ(occupier->GetCurrentLevel(), &occupier->GetLevels().at(1));
    EXPECT_EQ(troll->GetCurrentLevel(), &troll->GetLevels().at(1));
    // From here on the house is looked up anew, as `farm`, `occupier` and `troll` belong to the
    // map before the reload.
    BuildMap();
    game::CHouse& reloaded = House("house_b");
    ASSERT_NE(reloaded.GetOccupier(), nullptr);
    EXPECT_EQ(reloaded.GetOccupier()->GetCurrentLevel(), &reloaded.GetOccupier()->GetLevels().at(1));

    // The occupation window's confirmation drives it off with level 1's artefacts, once.
    reloaded.OpenOccupation();
    ASSERT_TRUE(m_World.m_Screen->IsOpen("occupation"));
    EXPECT_EQ(m_World.m_Screen->m_Open.back().m_Text, "Troll");
    m_World.m_Screen->CloseWindow("occupation", 1);
    EXPECT_EQ(reloaded.GetOccupier(), nullptr);
    // Exactly the two hammers of level 1 are taken; the saw of level 2 is not asked for yet.
    EXPECT_EQ(m_World.m_Funds->m_Removed, (std::map<std::string, int>{{"hammer", 2}}));
    // The saved occupation is cleared on both sides, the house's occupier id and the occupier's
    // active flag, so a later load does not bring it back.
    EXPECT_TRUE(State("house_b").m_OccupierId.Get().Empty());
    EXPECT_FALSE(kind.m_IsActive.Get());
    EXPECT_TRUE(Fed("unlock_house house_btroll"));
    EXPECT_EQ(reloaded.GetProductionTime(), 60000);
}

TEST_F(Houses, TheProductBubbleTurnsRedUnderAnOccupierAndDissolvesOnCollection)
{
    Working("house_a", 1, kHourMs / 10);
    BuildMap();
    Frame();
    game::CHouseBubble& bubble = House().GetBubble();
    ASSERT_TRUE(bubble.IsShowing()) << "10 % is past 3 %";
    // The clip's name is made from the product, "wood".
    EXPECT_EQ(bubble.GetShowClip()->GetName(), "wood_show");
    Run(kClipMs + 3 * m_Time.FrameMs());
    EXPECT_FALSE(Shown(bubble.GetShowClip()));
    EXPECT_TRUE(Shown(bubble.GetQuietClip())) << "the quiet clip follows the show";

    m_Map->OccupyBuilding(&House(), "troll");
    // The bubble takes up the occupier at the next frame, not in the call that occupies the house.
    Frame();
    EXPECT_TRUE(bubble.IsRed());
    EXPECT_EQ(bubble.GetQuietClip()->GetName(), "wood_quiet_red");
    EXPECT_TRUE(Shown(bubble.GetQuietClip()));

    // An empty storage makes sure the tap collects, which is what dissolves the bubble.
    Own("wood", 0);
    Tap();
    EXPECT_TRUE(bubble.IsHiding());
    EXPECT_TRUE(Shown(bubble.GetGroup()->FindChild(ob::ShortString("bubble_dissolve"))));
    EXPECT_FALSE(Shown(bubble.GetQuietClip()));
    // IsHiding stays true while the dissolve clip plays, so the bubble counts as gone only after
    // the clip's length and a few frames.
    Run(kClipMs + 3 * m_Time.FrameMs());
    EXPECT_FALSE(bubble.IsHiding());
    EXPECT_FALSE(bubble.IsShowing());
}

TEST_F(Houses, AMissingTypeOrOccupierPrototypeLeavesNothingBehind)
{
    MapScene().Add(MapBuilding("house_c", "House", 500, 100));
    // "house_c" and "ghost" stand in a group of their own, so BuildMap passes them by and the test
    // can hand them to the loading calls itself.
    Config(R"(<Extra><House id="house_c"/><Occupiers><Occupier id="ghost"/></Occupiers></Extra>
        <Houses><House id="house_c" type="none"/></Houses>)");
    State("house_c").m_Enabled.Set(true);
    BuildMap();
    const ob::core::CSettingsGroup* extra = m_Config->FindGroup(ob::ShortString("Extra"));
    m_Map->LoadOccupiers(extra->FindGroup(ob::ShortString("Occupiers")), &m_State);
    EXPECT_EQ(m_Log.Count("Occupier 'ghost' has no prototype"), 1u);
    EXPECT_EQ(m_Map->FindOccupier("ghost"), nullptr);
    // The refused occupier must not disturb the one that was loaded before.
    ASSERT_NE(m_Map->FindOccupier("troll"), nullptr);

    // The first child of "Extra" is the "house_c" element.
    m_Map->BindBuilding(*extra->GetChildren().front());
    game::CHouse& bare = House("house_c");
    // Without a type no levels are read, and level 0 alone remains.
    EXPECT_EQ(bare.GetLevelCount(), 1);
    EXPECT_EQ(bare.GetProductName(), "");
    // An hour must neither start a cycle nor move the start time of a house that makes nothing.
    const int64_t start = State("house_c").m_StartProgress.Get();
    After(kHourMs);
    EXPECT_EQ(State("house_c").m_StartProgress.Get(), start) << "no product, no timers";
    EXPECT_EQ(bare.GetProgress(), 0.0f);
}

TEST_F(Houses, OnAFriendsMapTheVisitorHelpsOnceAndIsRewarded)
{
    BuildMap();
    // The friend's state is separate from the player's m_State, so what the visit changes can be
    // told apart from the player's own houses.
    game::CMapState friendState(nullptr, ob::ShortString());
    friendState.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Set(true);
    game::CHouseState& full = friendState.GetHouseState(ob::ShortString("house_a"));
    full.m_Enabled.Set(true);
    full.m_Active.Set(true);
    full.m_Level.Set(1);
    full.m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kIdle));
    // A full, idle house is one that a visitor can be invited to help with.
    full.m_IsFull.Set(true);
    game::CVisitMap visit(Options());
    visit.BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &friendState);
    auto* house = dynamic_cast<game::CHouse*>(visit.GetMapScene()->FindObject(ob::ShortString("house_a")));
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->IsOnFriendsMap());
    // This map is made without BuildMap, so its objects have to be loaded here before their clips
    // can show.
    for (qe::CSceneObject* object : visit.GetMapScene()->Objects())
        while (!object->LoadResources())
        {
        }
    visit.Update();

    auto& data = *m_World.m_Visit;
    house->RefreshFriendAssignment();
    ASSERT_TRUE(house->GetBubble().IsShowing()) << "the invitation";
    EXPECT_EQ(house->GetBubble().GetShowClip()->GetName(), "bublle_resource_friend_wood_show");
    // The second tap comes before any reply and must not send another request.
    house->OnClick({0, 0});
    house->OnClick({0, 0});
    EXPECT_EQ(data.m_Requests, std::vector<std::string>{"house_a"}) << "one request while it is pending";
    EXPECT_TRUE(house->IsVisitorClicked());

    // Helped: the house works on the friend's side; the rewards, merged, reach the player.
    Own("wood", 0);
    // The end of the help is given in seconds, 100 from now. Of 400 seconds of production 300 are
    // then done, which is the 0.75 expected below.
    data.m_HelpEnds["house_a"] = Now() / 1000 + 100;
    data.m_ProductionSeconds = 400;
    data.Reply(true, {{"wood", 3}, {"wood", 2}});
    EXPECT_FALSE(house->IsVisitorClicked());
    // Two rewards of the same kind, 3 and 2, reach the player as 5 wood.
    EXPECT_EQ(Owned("wood"), 5);
    EXPECT_EQ(house->GetHouseState(), game::CHouse::kWork);
    EXPECT_FLOAT_EQ(house->GetProgress(), 0.75f) << "100 of its 400 seconds are left";

    // Helped already, or no helps left: a message and no request.
    struct Case
    {
        bool helped;
        int done;
        const char16_t* message;
    };
    // Each case sets one reason alone: already helped with no helps used, or not yet helped with 3
    // used. The two messages show which reason was found.
    for (const Case c : {Case{true, 0, u"$6118"}, Case{false, 3, u"$6119"}})
    {
        data.m_HelpedByVisitor = c.helped ? std::set<std::string>{"house_a"} : std::set<std::string>{};
        data.m_HelpsDone = c.done;
        house->OnClick({0, 0});
        ASSERT_FALSE(m_World.m_MessageBox->m_Boxes.empty());
        EXPECT_EQ(m_World.m_MessageBox->m_Boxes.back().m_Message, c.message);
    }
    // Still the single request from the first tap; neither refused tap has added one.
    EXPECT_EQ(data.m_Requests.size(), 1u);
}

} // namespace
