// The map model: the map scene and clusters, binding the map document, the level that cannot be
// shown, the saved camera, capacities and summaries, and the guidance that closes windows in turn.

#include "Game/Map/tests/MapFixture.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Services/CurrentMap.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/StateKey.h"

#include <json/json.h>

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Mixes entries that bind with several that must not: Fountain is no known kind, "missing" has no
// scene object, and "plain" is a group but no building. house_b appears under Fountain in the
// first group and as a proper House in the second group alone. Shore has no buildings group at
// all.
const char* kMapXml = R"(<Map>
  <Island>
    <Buildings>
      <House id="house_a"/>
      <GoalHouse id="goal_a"/>
      <HogEntry id="hog_a"/>
      <Fountain id="house_b"/>
      <Blocker id="blocker_a"/>
      <House id="missing"/>
      <House id="plain"/>
    </Buildings>
    <Buildings><House id="house_b"/></Buildings>
  </Island>
  <Shore/>
</Map>)";

TEST_F(MapTest, TheMapSceneIsTheFirstWithBit0AndClustersGoByPrefix)
{
    // The number is the scene's flags: 0 has bit 0 clear, so this scene is passed over together
    // with its cluster_x.
    m_Builder.Scene("intro", 0).Add(MapCluster("cluster_x", 0, 0, 10, 10));
    // Of its children, "lake" and "clu" must not count as clusters. "clu" is shorter than the
    // prefix, which also tests the comparison on a name that ends early.
    m_Builder.Scene("island", 1)
        .Add(MapCluster("cluster_01", 0, 0, 100, 100))
        .Add(MapObject::Group("lake"))
        .Add(MapCluster("cluster_b", 100, 0, 100, 100))
        .Add(MapCluster("clu", 200, 0, 100, 100));
    // It has the bit too, but comes after "island" and so is not chosen.
    m_Builder.Scene("other", 1);
    // False skips the binding, as this test needs the scene and clusters alone.
    Build(false);
    ASSERT_NE(m_Map->GetMapScene(), nullptr);
    EXPECT_EQ(m_Map->GetMapScene()->GetName(), "island");
    EXPECT_TRUE(m_Map->GetMapScene()->m_SkipHidden);
    ASSERT_EQ(m_Map->GetClusters().size(), 2u);
    EXPECT_EQ(m_Map->GetClusters()[0]->GetName(), "cluster_01");
    EXPECT_EQ(m_Map->GetClusters()[1]->GetName(), "cluster_b");
    // The map is the current one and fed "open_cluster" with "01" when it was made.
    EXPECT_EQ(game::CMap::Current(), m_Map.get());
    EXPECT_TRUE(game::Service<game::ICurrentMap>()->Exists());
    // The comparison covers the whole list, so it also proves that cluster_b fed nothing.
    EXPECT_EQ(m_World.m_Triggers->m_Fed, std::vector<std::string>{"open_cluster 01"});
    // Destroying the map must clear the current pointer; otherwise the service would go on
    // reporting a map that no longer exists.
    m_Map.reset();
    EXPECT_EQ(game::CMap::Current(), nullptr);
    EXPECT_FALSE(game::Service<game::ICurrentMap>()->Exists());
}

TEST_F(MapTest, OnlyTheFirstBuildingsGroupOfASectionBinds)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("house_a", "House", 100, 100))
        .Add(MapBuilding("goal_a", "GoalHouse", 200, 100))
        .Add(MapBuilding("hog_a", "HogEntry", 300, 100))
        .Add(MapBuilding("house_b", "House", 400, 100))
        .Add(MapBuilding("blocker_a", "Blocker", 500, 100))
        .Add(MapObject::Group("plain"));
    Config(kMapXml);
    Build();

    // The first group has seven elements. house_a, goal_a, hog_a and blocker_a bind, one in each
    // list, which gives the four names below; the Fountain, "missing" and "plain" drop out.
    EXPECT_EQ(m_Map->GetHouses().size(), 1u);
    EXPECT_EQ(m_Map->GetGoalHouses().size(), 1u);
    EXPECT_EQ(m_Map->GetHogEntries().size(), 1u);
    EXPECT_EQ(m_Map->GetBlockers().size(), 1u);
    EXPECT_EQ(m_Map->GetBuildingsByName().size(), 4u);
    EXPECT_EQ(m_Map->FindBuilding(ob::ShortString("house_a")), Find("house_a"));
    EXPECT_EQ(m_Map->FindHogEntry(ob::ShortString("hog_a")), Find("hog_a"));
    // The scene does hold a House of this name. It stays unbound because its matching element is
    // in the second group, which is not read.
    EXPECT_EQ(m_Map->FindBuilding(ob::ShortString("house_b")), nullptr);

    // Each state in its own container, under the building's name; none for what did not bind.
    const auto names = [](const auto& container)
    {
        std::vector<std::string> out;
        for (const auto& state : container.Elements())
            out.push_back(state->m_BuildingId.Get().c_str());
        return out;
    };
    EXPECT_EQ(names(m_State.m_HousesStates), std::vector<std::string>{"house_a"});
    EXPECT_EQ(names(m_State.m_GoalHouseStates), std::vector<std::string>{"goal_a"});
    EXPECT_EQ(names(m_State.m_HogEntryStates), std::vector<std::string>{"hog_a"});
    EXPECT_EQ(names(m_State.m_BlockerStates), std::vector<std::string>{"blocker_a"});
    // Compares addresses: the building works directly on the entry inside m_State, so a change
    // made on either side is seen by the other. The state must therefore outlive the map.
    EXPECT_EQ(Find("house_a")->GetState(), &m_State.GetHouseState(ob::ShortString("house_a")));
    EXPECT_NE(dynamic_cast<game::CHogEntryState*>(Find("hog_a")->GetState()), nullptr);

    // A missing id and a group that is no building: the error box, then skipped.
    EXPECT_EQ(m_Log.Count("Id: 'missing'  Type: 'Group'  Scene: 'map'."), 1u);
    EXPECT_EQ(m_Log.Count("Id: 'plain'  Type: 'Building'  Scene: 'map'."), 1u);
}

TEST_F(MapTest, AnElementOfAnotherKindThanItsObjectIsRefusedAndNamed)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("house_a", "House", 100, 100))
        .Add(MapBuilding("goal_a", "GoalHouse", 200, 100))
        .Add(MapBuilding("blocker_a", "Blocker", 500, 100));
    // Four elements name an object of the wrong kind, goal_a twice under different tags. The last
    // one names house_a correctly, after the same id has already been refused once.
    Config(R"(<Map><Island><Buildings>
        <GoalHouse id="house_a"/><House id="goal_a"/><HogEntry id="blocker_a"/><Blocker id="goal_a"/>
        <House id="house_a"/>
      </Buildings></Island></Map>)");
    Build();

    EXPECT_EQ(m_Map->GetHouses().size(), 1u) << "the element of its own kind still binds";
    EXPECT_TRUE(m_Map->GetGoalHouses().empty());
    EXPECT_TRUE(m_Map->GetHogEntries().empty());
    EXPECT_TRUE(m_Map->GetBlockers().empty());
    // A refused element must not leave an empty state behind, since that would end up in the save.
    EXPECT_EQ(m_State.m_GoalHouseStates.Size(), 0u);
    EXPECT_EQ(m_State.m_BlockerStates.Size(), 0u);
    // Each refusal is logged once with its own tag and id, so the two lines about goal_a can be
    // told apart.
    for (const char* line : {"<GoalHouse> id 'house_a'", "<House> id 'goal_a'", "<HogEntry> id 'blocker_a'",
                             "<Blocker> id 'goal_a'"})
        EXPECT_EQ(m_Log.Count(std::string("properties/map/Map.xml: ") + line +
                              " names an object of another kind; it is not bound"),
                  1u)
            << line;
}

TEST_F(MapTest, ALevelThatCannotBeShownLeavesAnEmptyMap)
{
    struct Case
    {
        bool write; // the level's sources exist
        const char* message;
    };
    // In the first case the level is never written and loading fails. In the second it loads, but
    // its scene "hall" has flags 0, so none qualifies as the map scene.
    const Case cases[] = {
        {false, "Can not load data for level 'main_level'"},
        {true, "Level 'main_level' has no map scene"},
    };
    // The full document is supplied although nothing can bind: the House elements must not create
    // states when there is no scene.
    Config(kMapXml);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        m_Builder.Scene("hall", 0).Add(MapBuilding("house_a", "House", 10, 10));
        m_WriteLevel = c.write;
        Build();
        EXPECT_EQ(m_Map->GetMapScene(), nullptr);
        EXPECT_TRUE(m_Map->GetHouses().empty());
        EXPECT_TRUE(m_State.m_HousesStates.Elements().empty());
        // These calls are made on any map, so they have to cope with a null scene. The test has
        // nothing more to check than that they return.
        m_Map->Update();
        m_Map->SaveState();
        m_Map->SaveToMapState(&m_State);
        // The log gathers both cases, but each looks for its own message, so the count stays 1.
        EXPECT_EQ(m_Log.Count(std::string("caption: Error\nmessage: ") + c.message), 1u) << m_Log.Text();
    }
}

TEST_F(MapTest, TheSavedCameraReloads)
{
    MapScene();
    Build();
    // The three values are zoom, x and y. The position has a negative part to show that the sign
    // survives saving.
    m_World.m_Screen->m_Camera = {0.75f, -120, 40};
    game::CMapState saved(nullptr, ob::ShortString());
    m_Map->SaveToMapState(&saved);
    // The camera goes into the state passed in, while the mark is set on the state the map was
    // built with.
    EXPECT_TRUE(m_State.m_Saved.Get());

    // Goes through JSON into a fresh state, so a field that is kept in memory but left out of the
    // saved text would be noticed.
    Json::Value text;
    saved.Save(text);
    game::CMapState reloaded(nullptr, ob::ShortString());
    ASSERT_TRUE(reloaded.Load(text));
    EXPECT_FLOAT_EQ(reloaded.m_MapScale.Get(), 0.75f);
    EXPECT_EQ(reloaded.m_MapPosX.Get(), -120);
    EXPECT_EQ(reloaded.m_MapPosY.Get(), 40);
}

// A house kind for the summaries: a product, a production value and an amount to collect.
class CTestHouse : public game::Building
{
public:
    using game::Building::Building;
    // Copies the settings along with the base part; the new object belongs to the caller.
    qe::CSceneObject* Clone() const override { return new CTestHouse(*this); }
    std::string GetProductName() const override { return m_Product; }
    // m_Value serves two questions, production here and the requirement total below. A test sets
    // it for the one it asks about.
    int GetProductionValue() const override { return m_Value; }
    int CollectProduct() override { return m_Collect; }
    // m_Drops answers this and OffersArtefact alike, so one setting makes the object a source
    // whether it is bound as a hog entry or as a goal house.
    bool CanDropArtefact(const std::string& name) const override { return name == m_Drops; }
    int GetLevelRequirementsTotal() const override { return m_Value; }
    bool OffersArtefact(const std::string& name) const override { return name == m_Drops; }

    std::string m_Product = "wood";
    int m_Value = 30;
    int m_Collect = 0;
    std::string m_Drops;
};

class MapKinds : public MapTest
{
protected:
    MapKinds()
    {
        // MapBuilding objects of type "TestHouse" are created through this slot, so it has to be
        // filled before the level is loaded.
        qe::CObjectTypeRegistry::GetFactorySlot("TestHouse") = [](qe::CScene* s) -> qe::CSceneObject*
        { return new CTestHouse(s); };
    }
    // Gives null both for an unknown name and for an object of another class.
    CTestHouse* House(const char* name) const { return dynamic_cast<CTestHouse*>(Find(name)); }
};

TEST_F(MapKinds, CapacityTakesTheLargerOfProductionAndBaseCapacity)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("h1", "TestHouse", 100, 100))
        .Add(MapBuilding("h2", "TestHouse", 200, 100))
        .Add(MapBuilding("h3", "TestHouse", 300, 100).Flags(qe::kFlagHidden));
    Config(R"(<Map><S><Buildings><House id="h1"/><House id="h2"/><House id="h3"/></Buildings></S></Map>)");
    Build();
    ASSERT_EQ(m_Map->GetHouses().size(), 3u);
    // Changed after binding: the product is asked for at each query, not remembered when the house
    // binds.
    House("h2")->m_Product = "food";

    // The hidden house adds nothing, working or not.
    EXPECT_EQ(m_Map->GetProductionValue("wood"), 30);
    struct Case
    {
        const char* resource;
        int base; // -1: the funds have no such resource
        int capacity;
    };
    // h1 alone yields wood, 30, as h2 now makes food and h3 is hidden. So a base of 50 wins, a
    // base of 10 gives way to 30, and a missing base leaves 30. Gold has neither a producer nor a
    // base, hence 0.
    const Case cases[] = {{"wood", 50, 50}, {"wood", 10, 30}, {"wood", -1, 30}, {"gold", -1, 0}};
    for (const Case& c : cases)
    {
        // Cleared for each case, so that the -1 rows do not find the base of the row before.
        m_World.m_Funds->m_Capacities.clear();
        if (c.base >= 0)
            m_World.m_Funds->m_Capacities[c.resource] = c.base;
        EXPECT_EQ(m_Map->GetResourceCapacity(c.resource), c.capacity) << c.resource << " " << c.base;
        // A friend's map asks the player's.
        game::CVisitMap visit(Options());
        // The test binds no houses to the visit map, so an equal figure has to come from the
        // player's map.
        EXPECT_EQ(visit.GetResourceCapacity(c.resource), c.capacity);
    }
}

TEST_F(MapKinds, CollectingEverythingListsEveryProductByName)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("h1", "TestHouse", 100, 100))
        .Add(MapBuilding("h2", "TestHouse", 200, 100))
        .Add(MapBuilding("h3", "TestHouse", 300, 100));
    Config(R"(<Map><S><Buildings><House id="h1"/><House id="h2"/><House id="h3"/></Buildings></S></Map>)");
    Build();
    // Each house could give 4, so the totals below depend on which of them are working.
    for (const char* name : {"h1", "h2", "h3"})
        House(name)->m_Collect = 4;
    House("h2")->m_Product = "food";

    // Nothing works: nothing is collected, string 455.
    m_Map->CollectAllProducts(nullptr);
    ASSERT_EQ(m_World.m_MessageBox->m_Boxes.size(), 1u);
    // The strings are not loaded, and the placeholder carries the number, which shows which
    // message was chosen.
    EXPECT_EQ(m_World.m_MessageBox->m_Boxes[0].m_Message, u"! string 455 is not found !");

    // Two working: string 454, then one line per product in name order, also for what stays 0.
    House("h1")->ShowWorking(true);
    House("h3")->ShowWorking(true);
    m_Map->CollectAllProducts(m_World.m_Screen->m_Window.get());
    ASSERT_EQ(m_World.m_MessageBox->m_Boxes.size(), 2u);
    const auto& box = m_World.m_MessageBox->m_Boxes[1];
    // h1 and h3 work and give 4 + 4 = 8 wood. h2 does not work, so its food keeps a line with 0.
    EXPECT_EQ(box.m_Message, u"! string 454 is not found !\nfood: 0\nwood: 8\n");
    EXPECT_EQ(box.m_Title, u"");
    EXPECT_EQ(box.m_Template, 0);
    EXPECT_TRUE(box.m_Green);
    EXPECT_EQ(box.m_Parent, m_World.m_Screen->m_Window.get());
}

TEST_F(MapKinds, ArtefactSourcesAndTheWindowsThatCloseInTurn)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("e1", "TestHouse", 100, 100))
        .Add(MapBuilding("e2", "TestHouse", 200, 100))
        .Add(MapBuilding("e3", "TestHouse", 300, 100))
        .Add(MapBuilding("g1", "TestHouse", 400, 100));
    // CTestHouse derives straight from Building, so here the element's tag decides which list an
    // object joins: three entries and one goal house.
    Config(R"(<Map><S><Buildings><HogEntry id="e1"/><HogEntry id="e2"/><HogEntry id="e3"/>
        <GoalHouse id="g1"/></Buildings></S></Map>)");
    Build();
    for (const char* name : {"e1", "e2", "e3", "g1"})
        House(name)->m_Drops = "axe";
    // The totals are 10, 40 and 10, so e2 leads and the tie between e1 and e3 shows the binding
    // order. g1 keeps its default 30 and still comes last, which proves that goal houses are not
    // sorted in among the entries.
    House("e1")->m_Value = 10;
    House("e2")->m_Value = 40;
    House("e3")->m_Value = 10;

    // Entries by their requirements, larger first, equal ones in binding order; then goal houses.
    const std::vector<game::Building*> expected = {Find("e2"), Find("e1"), Find("e3"), Find("g1")};
    // With false the search leaves the goal house unmarked; with true the same list comes back and
    // g1 also remembers the artefact to highlight.
    EXPECT_EQ(m_Map->FindArtefactSources("axe", false), expected);
    EXPECT_EQ(House("g1")->GetHighlightedArtefact(), "");
    EXPECT_EQ(m_Map->FindArtefactSources("axe", true), expected);
    EXPECT_EQ(House("g1")->GetHighlightedArtefact(), "axe");
    EXPECT_TRUE(m_Map->FindArtefactSources("saw", true).empty());

    // Two windows over the map window close one after the other before the search runs.
    auto screen = m_World.m_Screen;
    // The parents form a chain, info over store over the map window, and the closing follows it
    // from the inside out.
    auto outer = std::make_shared<game_test::CRecordingWindow>("store", screen->m_Window);
    auto inner = std::make_shared<game_test::CRecordingWindow>("info", outer);
    // Only the innermost window is told to close at first. Its Close call, made by hand below, is
    // what passes the request on to its parent.
    m_Map->GoToArtefactSourceAfterClose("saw", inner);
    EXPECT_EQ(inner->m_CloseEffects, 1);
    EXPECT_EQ(outer->m_CloseEffects, 0);
    inner->Close(0);
    EXPECT_EQ(outer->m_CloseEffects, 1);
    // Still empty: the search must wait until the last window above the map window has closed.
    EXPECT_TRUE(screen->Opened().empty());
    outer->Close(0);
    // No building yields it: the collections window for a regular artefact, the hint one for a hint.
    EXPECT_EQ(screen->Opened(), std::vector<std::string>{"artefact_collections"});
    m_World.m_Funds->m_HintItems.insert("lamp");
    // Starting from the map window itself there is nothing to close, so the search runs at once.
    m_Map->GoToArtefactSourceAfterClose("lamp", screen->m_Window);
    EXPECT_EQ(screen->Opened().back(), "hint_collections");

    // With sources: the arrows of all but the last, which the window focuses.
    m_Map->GoToArtefactSource("axe");
    // The order is e2, e1, e3, g1, so g1 is focused and its own arrow stays hidden while e2 shows
    // one.
    EXPECT_EQ(screen->m_Focused, std::vector<game::Building*>{Find("g1")});
    EXPECT_FALSE(Find("e2")->GetArrow()->IsHidden());
    EXPECT_TRUE(Find("g1")->GetArrow()->IsHidden());

    // A window closing after the map has gone does nothing.
    auto late = std::make_shared<game_test::CRecordingWindow>("late", screen->m_Window);
    // The request is still pending when the map is destroyed. The window's later Close must notice
    // this and not reach into the dead map.
    m_Map->GoToArtefactSourceAfterClose("saw", late);
    m_Map.reset();
    late->Close(0);
    // The two are the collections windows opened earlier; the axe search and the late window have
    // added none.
    EXPECT_EQ(screen->Opened().size(), 2u);
}

} // namespace

namespace
{

using namespace map_test;

// Needs hog descriptions as well as a map, since how far an entry is from its next level depends
// on score limits kept with the hog.
class HogGuidance : public MapTest
{
protected:
    void SetUp() override
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/hogs"}, image, error))
            << error;
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // A plain pointer to a parser owned by the fixture, so TearDown clears it before m_Master
        // is destroyed.
        game::CMasterParser::SetCurrent(m_Master.get());
    }
    void TearDown() override { game::CMasterParser::SetCurrent(nullptr); }

    // Fills the saved state before the map is built. Entries share one hog key, so their limits
    // are the same and just difficulty, score and availability set them apart.
    void Entry(const char* name, int difficulty, int score, bool enabled)
    {
        game::CHogEntryState& state = m_State.GetHogEntryState(ob::ShortString(name));
        game::SetStateKey(state.m_HogState, "hog_map");
        state.m_HogState.m_Difficulty.Set(difficulty);
        state.m_HogState.m_Score.Set(score);
        state.m_Enabled.Set(enabled);
    }

    std::unique_ptr<game::CMasterParser> m_Master = game::BuildStaticDataParsers();
};

TEST_F(HogGuidance, TheSuggestedEntryIsTheNearestToItsNextLevel)
{
    MapScene()
        .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
        .Add(MapBuilding("e1", "HogEntry", 100, 100))
        .Add(MapBuilding("e2", "HogEntry", 200, 100))
        .Add(MapBuilding("e3", "HogEntry", 300, 100))
        .Add(MapBuilding("e4", "HogEntry", 400, 100));
    Config(R"(<Map><S><Buildings><HogEntry id="e1"/><HogEntry id="e2"/><HogEntry id="e3"/>
        <HogEntry id="e4"/></Buildings></S></Map>)");
    Entry("e1", 0, 40, true);   // 100 - 40 = 60
    Entry("e2", 1, 140, true);  // 200 - 140 = 60: equal, the earlier entry wins
    Entry("e3", 2, 190, false); // nearest, but not available
    Entry("e4", 9, 950, false); // at 9 the level-9 score: 1000 - 950 = 50
    Build();
    Frame();
    // Held by reference, so focuses recorded later appear in it: one entry after the first call,
    // two after the second.
    auto& focused = m_World.m_Screen->m_Focused;
    // e1 and e2, the two whose saved state is enabled.
    EXPECT_EQ(m_Map->CountAvailableHogEntries(), 2);
    m_Map->GoToSuggestedHogEntry();
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_EQ(focused.back(), Find("e1"));
    Find("e4")->ShowEnabled(false);
    // No house yields gold: the resource search falls back to the suggested entry.
    m_Map->GoToResourceSource("gold");
    ASSERT_EQ(focused.size(), 2u);
    EXPECT_EQ(focused.back(), Find("e4"));
}

TEST_F(MapTest, PassedGatesHideTheTitansFirstLook)
{
    struct Case
    {
        const char* blocker;
        bool unblocked;
        bool hidden;
    };
    // The object hides when two things hold together: the blocker has this particular name and it
    // is unblocked. The second and third rows each break one of them.
    const Case cases[] = {
        {"blocker_gates", true, true}, {"blocker_gates", false, false}, {"blocker_wall", true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.blocker) + " " + std::to_string(c.unblocked));
        // Without this the next case would add a second scene with bit 0 set, and the first one
        // would go on being chosen.
        m_Builder.m_Scenes.clear();
        m_Builder.Scene("map", 1)
            .Add(MapBuilding(c.blocker, "Blocker", 100, 100))
            .Add(MapObject::Group("goal_titan_initial").Child(MapObject::Area("a", 0, 0, 1, 1)));
        // A fresh group, so the Map section of the case before is not found in place of the new
        // one.
        m_Config = ob::core::CSettingsGroup::MakeEmpty();
        Config(std::string("<Map><S><Buildings><Blocker id=\"") + c.blocker + "\"/></Buildings></S></Map>");
        // Each case binds to its own state, which is why the level is written and the map made by
        // hand here instead of through Build, which binds to m_State.
        game::CMapState state(nullptr, ob::ShortString());
        state.GetBlockerState(ob::ShortString(c.blocker)).m_Unblocked.Set(c.unblocked);
        m_Map.reset();
        m_Builder.Write(m_Dir / "levels");
        m_Map = std::make_unique<game::CMap>(Options());
        m_Map->BindBuildings(m_Config->FindGroup(ob::ShortString("Map")), &state);
        // Checked straight after binding, with no frame in between: the blocker's saved state is
        // enough to hide the object.
        EXPECT_EQ(m_Map->GetMapScene()->FindObject(ob::ShortString("goal_titan_initial"))->IsHidden(),
                  c.hidden);
        // The buildings point into the local state, so the map has to go before the state leaves
        // scope at the end of the turn.
        m_Map.reset();
    }
}

} // namespace

namespace
{

using map_test::MapTest;

TEST_F(MapTest, BankOptionsGetAPurchaseItemEach)
{
    // A scene without objects is enough, as bank options do not touch any building.
    MapScene();
    Config(
        R"(<BankOptions><BankOption id="2" purchase_id="gems_big"/><BankOption id="1" purchase_id="gems_small"/>
        </BankOptions>)");
    Build();
    m_Map->LoadBankOptions(m_Config->FindGroup(ob::ShortString("BankOptions")));
    // The document lists id 2 before id 1, yet the items come out as 1, 2: they follow the ids and
    // not the order of the elements.
    EXPECT_EQ(m_World.m_Bank->m_Items, (std::vector<std::string>{"gems_small", "gems_big"}));
    // A missing group reads as empty.
    m_Map->LoadBankOptions(nullptr);
    // The null group still counts as a load. It adds no item and leaves the two from before in
    // place.
    EXPECT_EQ(m_World.m_Bank->m_Loads, 2);
    EXPECT_EQ(m_World.m_Bank->m_Items.size(), 2u);
}

} // namespace
