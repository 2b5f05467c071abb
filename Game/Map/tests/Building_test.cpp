// The building base: configuration and visuals stored at once, the unlock trigger, the attention
// arrow's timing, the boost for crystals through the confirmation, the locked information, the
// occupier and the progress bar under decor mode.

#include "Game/Map/tests/MapFixture.h"

#include "Game/Map/COccupier.h"
#include "Game/Services/GameClock.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;
using game_test::MapBuildingParts;

// A kind with a price and a build time, as the houses and goal houses have.
class CBoostKind : public game::Building
{
public:
    using game::Building::Building;
    qe::CSceneObject* Clone() const override { return new CBoostKind(*this); }
    int GetBoostCost() const override { return 12; }
    int GetBuildTime() const override { return 60000; }
};

class Buildings : public MapTest
{
protected:
    Buildings()
    {
        qe::CObjectTypeRegistry::GetFactorySlot("BoostKind") = [](qe::CScene* s) -> qe::CSceneObject*
        { return new CBoostKind(s); };
    }
    void SetUp() override
    {
        MapBuildingParts bare;
        bare.m_Work = bare.m_Disabled = false;
        MapScene()
            .Add(MapObject::Group("arrow_layer"))
            .Add(MapObject::Group("house_progressbar_layer"))
            .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
            .Add(MapBuilding("house_a", "BoostKind", 100, 100, {true, true, true, true}))
            .Add(MapBuilding("house_bare", "Building", 200, 100, bare))
            .Add(MapObject::Group("house_a_initial").Child(MapObject::Area("a", 0, 0, 1, 1)))
            .Add(MapObject::Group("progress_bar").Child(game_test::MapProbe("bar", 0, 0, 40, 8)))
            .Add(MapObject::Group("troll", "Occupier")
                     .Flags(qe::kFlagHidden)
                     .Child(MapObject::Area("body", 0, 0, 20, 20)));
        Config(R"(<Map><S><Buildings><House id="house_a"/><House id="house_bare"/></Buildings></S></Map>
            <Houses><House id="house_a" name_id="12x" descr="77" icon="icon_a" artefacts_list="list_a"
              quest_descr="plain"><unlock_trigger id="t"/></House></Houses>)");
    }
    game::CBuildingState& State(const char* name) { return m_State.GetHouseState(ob::ShortString(name)); }
};

TEST_F(Buildings, ConfigurationAndVisualsAreStoredAtOnce)
{
    State("house_a").m_InitialObjectFlags.Set(4);
    Build();
    game::Building* house = Find("house_a");
    EXPECT_EQ(house->GetConfigId(), "house_a");
    EXPECT_EQ(house->GetNameId(), 0); // "12x" is no number
    EXPECT_EQ(m_Log.Count("\"name_id\" is no number: '12x'"), 1u);
    EXPECT_EQ(house->GetDescription(), u"$77");
    EXPECT_EQ(house->GetIcon(), "icon_a");
    EXPECT_EQ(house->GetArtefactsList(), "list_a");
    EXPECT_EQ(house->GetQuestDescription(), u"plain");
    EXPECT_EQ(house->GetTitle(), u"");
    // No configuration element: everything empty.
    EXPECT_EQ(Find("house_bare")->GetConfigId(), "");
    // The initial object took the saved flags; the update copies them back.
    qe::CSceneObject* initial = m_Map->GetMapScene()->FindObject(ob::ShortString("house_a_initial"));
    EXPECT_EQ(initial->m_Flags, 4);
    initial->m_Flags = 1;
    Frame();
    EXPECT_EQ(State("house_a").m_InitialObjectFlags.Get(), 1);

    struct Case
    {
        const char* building;
        bool working;
        bool disabled;
        bool work, enabled, shownDisabled; // visible afterwards (absent children count as hidden)
    };
    const Case cases[] = {
        {"house_a", false, false, false, true, false},
        {"house_a", true, false, true, false, false},
        // Not working shows "enabled" whatever the enabled state.
        {"house_a", false, true, false, true, true},
        {"house_a", true, true, true, false, true},
        // Without "work" and "disabled", "enabled" stays visible; the state still changes.
        {"house_bare", true, false, false, true, false},
        {"house_bare", true, true, false, true, false},
    };
    const auto visible = [&](const char* b, const char* child)
    {
        qe::CSceneObject* object = Child(b, child);
        return object != nullptr && !object->IsHidden();
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.building) + " " + std::to_string(c.working) + std::to_string(c.disabled));
        game::Building* b = Find(c.building);
        b->ShowEnabled(c.disabled);
        b->ShowWorking(c.working);
        EXPECT_EQ(b->GetState()->m_Active.Get(), c.working);
        EXPECT_EQ(b->GetState()->m_Enabled.Get(), !c.disabled);
        EXPECT_EQ(visible(c.building, "work"), c.work);
        EXPECT_EQ(visible(c.building, "enabled"), c.enabled);
        EXPECT_EQ(visible(c.building, "disabled"), c.shownDisabled);
    }
}

TEST_F(Buildings, TheUnlockTriggerDecidesAvailability)
{
    Build();
    game::Building* house = Find("house_a");
    ASSERT_EQ(m_World.m_Triggers->m_Created.size(), 1u); // house_bare has no "unlock_trigger"
    auto trigger = m_World.m_Triggers->m_Created[0];
    EXPECT_EQ(trigger->m_Checks, 1);
    EXPECT_EQ(m_World.m_Triggers->m_Added.size(), 1u);
    Frame();
    house->ShowEnabled(false);
    EXPECT_FALSE(house->IsAvailable());
    trigger->m_Complete = true;
    EXPECT_TRUE(house->IsAvailable());
    house->ShowEnabled(true);
    EXPECT_FALSE(house->IsAvailable());
    EXPECT_FALSE(Find("house_bare")->IsAvailable()); // disabled
    Find("house_bare")->ShowEnabled(false);
    EXPECT_TRUE(Find("house_bare")->IsAvailable());
}

TEST_F(Buildings, TheArrowFadesInWaitsAndFadesOut)
{
    Build();
    Frame(); // the arrow clone enters the scene
    game::Building* house = Find("house_a");
    qe::CSceneObject* arrow = house->GetArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->IsHidden());
    EXPECT_EQ(arrow->m_Flags & qe::kFlagNoInput, qe::kFlagNoInput);

    const int frame = m_Time.FrameMs();
    house->ShowArrow();
    EXPECT_FALSE(arrow->IsHidden());
    Run(250 + frame);
    EXPECT_FLOAT_EQ(arrow->m_Alpha, 1.0f);
    Run(3250 - 250 - 2 * frame);
    EXPECT_FLOAT_EQ(arrow->m_Alpha, 1.0f); // still shown just before 3250 ms
    Run(4 * frame);
    EXPECT_LT(arrow->m_Alpha, 1.0f); // fading
    EXPECT_FALSE(arrow->IsHidden());
    Run(250 + 2 * frame);
    EXPECT_TRUE(arrow->IsHidden());
    EXPECT_FALSE(house->IsArrowActionRunning());

    // A tap while it shows fades it out at once.
    house->ShowArrow();
    Run(1000);
    EXPECT_FLOAT_EQ(arrow->m_Alpha, 1.0f);
    house->OnClick({100, 100});
    Run(2 * frame);
    EXPECT_LT(arrow->m_Alpha, 1.0f);
    Run(250 + frame);
    EXPECT_TRUE(arrow->IsHidden());
    EXPECT_FALSE(house->IsArrowActionRunning());
}

TEST_F(Buildings, ABoostPaysTheWholePriceOrNothing)
{
    Build();
    game::Building* house = Find("house_a");
    auto& funds = *m_World.m_Funds;
    auto& screen = *m_World.m_Screen;

    // Too few crystals: the bank, nothing else.
    funds.m_Gems = 10;
    house->Boost();
    EXPECT_EQ(screen.Opened(), std::vector<std::string>{"crystals_bank"});

    // Confirmation closed with 3: nothing changes.
    funds.m_Gems = 8;
    funds.m_RealGems = 12;
    house->Boost();
    ASSERT_TRUE(screen.CloseWindow("purchase_confirm", 3));
    EXPECT_EQ(funds.GetGems(), 20);
    EXPECT_EQ(State("house_a").m_StartProgress.Get(), 0);

    // Confirmed: 12 taken, the step counts as done, one save, the statistics with both parts.
    house->Boost();
    ASSERT_TRUE(screen.CloseWindow("purchase_confirm", 2));
    EXPECT_EQ(funds.GetGems(), 8);
    EXPECT_EQ(State("house_a").m_StartProgress.Get(), game::WallClockMs() - 60000);
    EXPECT_EQ(m_World.m_SaveManager->m_Stores, 1);
    EXPECT_EQ(m_World.m_Statistics->m_Sent, std::vector<std::string>{"boost no_quest house_a  8 4"});

    // Crystals fall while the confirmation is open: nothing spent, the bank opens.
    funds.m_Gems = 20;
    funds.m_RealGems = 0;
    house->Boost();
    funds.m_Gems = 5;
    ASSERT_TRUE(screen.CloseWindow("purchase_confirm", 2));
    EXPECT_EQ(funds.GetGems(), 5);
    EXPECT_EQ(m_World.m_SaveManager->m_Stores, 1);
    EXPECT_EQ(screen.Opened().back(), "crystals_bank");

    // Without "proof_purchase" the boost runs at once; a confirmation closing after the building
    // has gone does nothing.
    m_World.m_LocalSettings->m_ProofPurchase = false;
    funds.m_Gems = 12;
    house->Boost();
    EXPECT_EQ(funds.GetGems(), 0);
    m_World.m_LocalSettings->m_ProofPurchase = true;
    funds.m_Gems = 12;
    house->Boost();
    m_Map.reset();
    EXPECT_TRUE(screen.CloseWindow("purchase_confirm", 2));
    EXPECT_EQ(funds.GetGems(), 12);
}

TEST_F(Buildings, LockedInformationAndOccupiers)
{
    State("house_a").m_OccupierId.Set(ob::ShortString("troll"));
    Build(false);
    m_Map->RegisterOccupier(
        "troll", dynamic_cast<game::COccupier*>(m_Map->GetMapScene()->FindObject(ob::ShortString("troll"))));
    m_Map->BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &m_State);
    game::Building* house = Find("house_a");

    // Restored on the player's map, at the building's centre.
    ASSERT_NE(house->GetOccupier(), nullptr);
    EXPECT_FALSE(house->GetOccupier()->IsHidden());
    EXPECT_FLOAT_EQ(house->GetOccupier()->GetPosition().x, 100.0f);
    EXPECT_EQ(house->GetOccupier()->GetName(), "troll");
    Frame();
    house->ReleaseOccupier();
    EXPECT_EQ(house->GetOccupier(), nullptr);
    EXPECT_TRUE(State("house_a").m_OccupierId.Get().Empty());
    EXPECT_EQ(m_World.m_Triggers->m_Fed.back(), "unlock_house house_atroll");
    EXPECT_EQ(m_World.m_Funds->m_FundsChanged, 1);

    // On a friend's map the same saved occupier stays away.
    game::CMapState friendState(nullptr, ob::ShortString());
    friendState.GetHouseState(ob::ShortString("house_a")).m_OccupierId.Set(ob::ShortString("troll"));
    friendState.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Set(true);
    {
        game::CVisitMap visit(Options());
        visit.BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &friendState);
        auto* visited =
            dynamic_cast<game::Building*>(visit.GetMapScene()->FindObject(ob::ShortString("house_a")));
        ASSERT_NE(visited, nullptr);
        EXPECT_TRUE(visited->IsOnFriendsMap());
        EXPECT_FALSE(house->IsOnFriendsMap());
        EXPECT_EQ(visited->GetOccupier(), nullptr);
        // Its cluster is the friend's.
        EXPECT_EQ(visited->GetCluster(), visit.GetClusters()[0]);
        EXPECT_TRUE(visited->IsClusterOpen());
    }

    // The information window, and the quest lines refreshed when it closes.
    house->ShowLockedInfo();
    ASSERT_EQ(m_World.m_Screen->m_Open.size(), 1u);
    EXPECT_EQ(m_World.m_Screen->m_Open[0].m_Text, "icon_a");
    m_World.m_Screen->CloseWindow("info", 0);
    EXPECT_EQ(m_World.m_Screen->m_QuestLineRefreshes, 1);
}

TEST_F(Buildings, DecorModeHidesOnlyAVisibleProgressBar)
{
    Build();
    Frame();
    qe::CSceneObject* bar = Find("house_a")->GetProgressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Find("house_bare")->GetProgressBar(), nullptr); // no "progress" child
    EXPECT_TRUE(bar->IsHidden());
    EXPECT_FLOAT_EQ(bar->GetPosition().x, 100.0f);

    for (bool visible : {true, false})
    {
        SCOPED_TRACE(visible);
        bar->m_Flags = visible ? 0 : qe::kFlagHidden;
        m_World.m_Screen->m_DecorMode = true;
        Frame();
        EXPECT_TRUE(bar->IsHidden());
        m_World.m_Screen->m_DecorMode = false;
        Frame();
        EXPECT_EQ(bar->IsHidden(), !visible);
    }
}

} // namespace
