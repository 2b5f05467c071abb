// The map model behind the trigger manager's, the event client's and the application's seams: the
// trigger classes' own conditions and occupation action see the real map's saved levels, blockers
// and occupiers, and every answer falls back to "no map" once the map is gone.

#include "Game/Map/CGoalHouse.h"
#include "Game/Map/CHouse.h"
#include "Game/Map/COccupier.h"
#include "Game/Map/MapModelServices.h"
#include "Game/Map/tests/MapKindsFixture.h"

#include "Game/Services/EventsMapHogs.h"
#include "Game/Services/MapModelStartup.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/State/Classes/CTriggerState.h"
#include "Game/Triggers/CAction.h"
#include "Game/Triggers/Conditions.h"
#include "Game/Triggers/SkipCosts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace map_test;

// A document holding the element as its first child.
boost::shared_ptr<ob::core::CSettingsGroup> Document(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    // These are expectations because the fatal assertions of gtest need a function returning void.
    // The element's text is printed to show which document failed.
    EXPECT_TRUE(document->ReadXml(text.data(), text.size())) << xml;
    EXPECT_NE(document->GetFirstChild(), nullptr) << xml;
    // The returned pointer owns the tree. Callers hold it in a local variable while they use the
    // first child.
    return document;
}

// Runs the real services, conditions and actions against a map whose saved states differ in one
// respect each: level, upgrade in progress, closed cluster, enabled or not. A test calls BuildMap
// itself, after SetUp has written those states.
class MapModelAnswers : public MapKindsTest
{
protected:
    // The conditions' skip prices come from the test, not from a file of the working folder.
    MapModelAnswers() { game::CSkipCosts::Set(game::CSkipCosts::Read(*Document("<skip_costs/>"))); }
    // Takes back the prices set by the constructor, which are held globally.
    ~MapModelAnswers() override { game::CSkipCosts::Reset(); }

    void SetUp() override
    {
        // Must come first: it adds cluster_01, in front of which cluster_00 is inserted below.
        MapKindsTest::SetUp();
        // Scene order picks the first cluster holding a building: the closed one on the right
        // comes before the open one over the whole scene.
        auto& objects = MapScene().m_Objects;
        // It spans x 3000 to 4000, so mill_far and hog_far at x 3500 lie in both clusters and go
        // to this one. The other buildings, at x 1500 or less, lie in cluster_01 alone.
        objects.insert(objects.begin(), MapCluster("cluster_00", 3000, 0, 1000, 3000));
        MapScene()
            .Add(MapBuilding("mill_1", "House", 100, 100))
            .Add(MapBuilding("mill_2", "House", 300, 100))
            .Add(MapBuilding("mill_far", "House", 3500, 100))
            .Add(MapBuilding("farm_1", "House", 500, 100))
            .Add(MapBuilding("goal_a", "GoalHouse", 700, 100))
            .Add(MapBuilding("gate_a", "Blocker", 900, 100))
            .Add(MapBuilding("wall_b", "Blocker", 1100, 100))
            .Add(MapBuilding("hog_a", "HogEntry", 1300, 100))
            .Add(MapBuilding("hog_off", "HogEntry", 1500, 100))
            .Add(MapBuilding("hog_far", "HogEntry", 3500, 300))
            .Add(MapObject::Group("troll", "Occupier").Flags(qe::kFlagHidden));
        // The ids join the parts: the Map section binds scene objects, and the sections after it
        // give the same ids their types, levels and requirements. gate_a has no requirements on
        // purpose, to show how an empty list is reported.
        Config(R"(<Map><S><Buildings><House id="mill_1"/><House id="mill_2"/><House id="mill_far"/>
              <House id="farm_1"/><GoalHouse id="goal_a"/><Blocker id="gate_a"/><Blocker id="wall_b"/>
              <HogEntry id="hog_a"/><HogEntry id="hog_off"/><HogEntry id="hog_far"/></Buildings></S></Map>
            <Houses><House id="mill_1" type="mill"/><House id="mill_2" type="mill"/>
              <House id="mill_far" type="mill"/><House id="farm_1" type="farm"/></Houses>
            <HouseTypes><HouseType id="mill" product="wood"><Level id="1"/><Level id="2"/><Level id="3"/>
              </HouseType><HouseType id="farm" product="food"><Level id="1"/><Level id="2"/></HouseType>
            </HouseTypes>
            <GoalHouses><GoalHouse id="goal_a"><Level id="1"><Requirements><Artefact type="hammer" value="1"/>
              <Artefact type="ruby" value="2"/></Requirements></Level><Level id="2"/></GoalHouse></GoalHouses>
            <Blockers><Blocker id="gate_a"/><Blocker id="wall_b"><Requirements><Artefact type="ruby" value="1"/>
              </Requirements></Blocker></Blockers>
            <Occupiers><Occupier id="troll" name="Troll"/></Occupiers>)");
        // cluster_00 gets no such line, which leaves it closed.
        m_State.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Set(true);
        House("mill_1", 2, game::CHouse::kWork);
        House("mill_2", 2, game::CHouse::kBuilding); // still upgrading to 2
        House("mill_far", 3, game::CHouse::kWork);   // its cluster is closed
        House("farm_1", 2, game::CHouse::kWork);
        // The goal house stands idle on level 1, so its current requirement is the hammer and ruby
        // one; level 2 asks for nothing.
        game::CGoalHouseState& goal = m_State.GetGoalHouseState(ob::ShortString("goal_a"));
        goal.m_Enabled.Set(true);
        goal.m_Active.Set(true);
        goal.m_Level.Set(1);
        goal.m_State.Set(static_cast<game::GoalHouseStateValue>(game::CGoalHouse::kIdle));
        // wall_b is left as it is by default, which the blocker test expects to read as not
        // passed.
        m_State.GetBlockerState(ob::ShortString("gate_a")).m_Unblocked.Set(true);
        // hog_off is left out, so it exists on the map without being enabled.
        for (const char* entry : {"hog_a", "hog_far"})
            m_State.GetHogEntryState(ob::ShortString(entry)).m_Enabled.Set(true);
    }

    // Writes a house's saved state. The level is the one being built while the state is kBuilding,
    // so level 2 alone does not tell a finished house from one still on its way there.
    void House(const char* name, int level, int state)
    {
        game::CHouseState& saved = m_State.GetHouseState(ob::ShortString(name));
        // A house shown disabled or not working saves its state as 0 or 1.
        saved.m_Enabled.Set(true);
        saved.m_Active.Set(true);
        saved.m_Level.Set(level);
        saved.m_State.Set(static_cast<game::HouseStateValue>(state));
    }

    // Conditions made here share m_Owner as their trigger state, so what one records can be seen
    // by the next one in the same test.
    std::unique_ptr<game::CCondition> Condition(const std::string& xml)
    {
        const auto document = Document(xml);
        return game::CreateCondition(m_Owner, *document->GetFirstChild());
    }
    void Act(const std::string& xml)
    {
        const auto document = Document(xml);
        std::unique_ptr<game::CAction> action = game::CreateAction(*document->GetFirstChild());
        // An element that yields no action ends the helper here, before the null pointer is used;
        // the calling test carries on.
        ASSERT_NE(action, nullptr) << xml;
        action->Execute();
    }

    game::CTriggerState m_Owner{nullptr, ob::ShortString("owner")};
    // Both services are made before the map is built and stay registered after it is reset. They
    // therefore have to look up the current map at each question and cannot keep the one they
    // first met.
    game::CScopedService<game::ITriggerMapBuildings> m_Buildings{game::MakeTriggerMapBuildings()};
    game::CScopedService<game::IEventsMapHogs> m_Hogs{game::MakeEventsMapHogs()};
};

TEST_F(MapModelAnswers, AnUpgradeCountSeesTheSavedLevelsOfTheOpenClusters)
{
    BuildMap();
    auto mills =
        Condition(R"(<c type="upgrade_house" id="" house_type="mill" lvl="2" amount="2" collect="true"/>)");
    // CheckNow counts at the moment of the call, so the test needs no frame or event between
    // changing a state and asking again.
    mills->CheckNow();
    EXPECT_EQ(mills->GetProgress(), 1) << "mill_1 only: mill_2 upgrades, mill_far lies under fog";
    EXPECT_FALSE(mills->IsComplete());

    // The house finishes its upgrade: the saved state is what the count reads.
    m_State.GetHouseState(ob::ShortString("mill_2"))
        .m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kWork));
    // Now mill_1 and mill_2 both count, which makes 2 of 2. mill_far still adds nothing, although
    // its level 3 is above the level asked for.
    mills->CheckNow();
    EXPECT_TRUE(mills->IsComplete());

    // Names one house and gives no amount: farm_1, working at level 2, is enough by itself.
    auto named =
        Condition(R"(<c type="upgrade_house" id="farm_1" house_type="farm" lvl="2" collect="true"/>)");
    named->CheckNow();
    EXPECT_TRUE(named->IsComplete());
    // A goal house counts by its type, the joined id. (Both conditions share one saved state, so
    // the higher level is asked first.)
    auto higher = Condition(R"(<c type="upgrade_house" id="goal_a" lvl="2" collect="true"/>)");
    higher->CheckNow();
    // The saved level is 1, which is below the 2 asked for here and meets the 1 asked for next.
    EXPECT_FALSE(higher->IsComplete());
    auto goal = Condition(R"(<c type="upgrade_house" id="goal_a" lvl="1" collect="true"/>)");
    goal->CheckNow();
    EXPECT_TRUE(goal->IsComplete());

    const auto map = game::Service<game::ITriggerMapBuildings>();
    // The view lists houses without judging them: mill_2 is there while the condition used to skip
    // it, and mill_far is there with its cluster marked closed. Leaving houses out is the
    // condition's part. The goal house is not in this list.
    std::vector<std::string> houses;
    for (const game::TriggerHouseView& house : map->GetHouses())
        houses.push_back(house.name + ":" + house.type + (house.clusterOpen ? "" : ":closed"));
    EXPECT_EQ(houses, (std::vector<std::string>{"mill_1:mill", "mill_2:mill", "mill_far:mill:closed",
                                                "farm_1:farm"}));
}

TEST_F(MapModelAnswers, BlockersAndTheGoalCheckSeeTheRealMap)
{
    BuildMap();
    auto gate = Condition(R"(<c type="pass_blocker" id="gate_a"/>)");
    auto wall = Condition(R"(<c type="pass_blocker" id="wall_b"/>)");
    // This id is neither in the scene nor in the document; an unknown blocker must read as not
    // passed.
    auto missing = Condition(R"(<c type="pass_blocker" id="gate_z"/>)");
    // The loop borrows plain pointers; the unique pointers above keep the conditions alive.
    for (auto* condition : {gate.get(), wall.get(), missing.get()})
        condition->CheckNow();
    EXPECT_TRUE(gate->IsComplete());
    EXPECT_FALSE(wall->IsComplete());
    EXPECT_FALSE(missing->IsComplete());

    // Goal houses (their current level's requirement), then blockers, in the map's order.
    std::vector<std::string> requirements;
    for (const game::TriggerArtefactRequirement& requirement :
         game::Service<game::ITriggerMapBuildings>()->GetArtefactRequirements())
    {
        // Each artefact brings its own leading space, so an object without requirements gives just
        // "gate_a:". The amounts are not part of the line: two rubies for the goal house read as
        // "ruby".
        std::string line = requirement.objectId + ":";
        for (const std::string& artefact : requirement.artefacts)
            line += " " + artefact;
        requirements.push_back(line);
    }
    // gate_a is listed even though it is already unblocked and needs nothing.
    EXPECT_EQ(requirements, (std::vector<std::string>{"goal_a: hammer ruby", "gate_a:", "wall_b: ruby"}));
}

TEST_F(MapModelAnswers, TheOccupationActionOccupiesOnlyAFreeBuildingWithAKnownOccupier)
{
    BuildMap();
    Act(R"(<action type="occupation" target_id="mill_1" id="troll"/>)");
    game::Building* mill = Find("mill_1");
    // Fatal, because an absent occupier would make the comparison of pointers further down pass on
    // two nulls.
    ASSERT_NE(mill->GetOccupier(), nullptr);
    game::COccupier* first = mill->GetOccupier();
    // The occupier is recorded in the saved house state as well as on the building, so both are
    // checked.
    EXPECT_EQ(m_State.GetHouseState(ob::ShortString("mill_1")).m_OccupierId.Get(), "troll");
    EXPECT_TRUE(game::Service<game::ITriggerMapBuildings>()->IsOccupied("mill_1"));

    Act(R"(<action type="occupation" target_id="mill_1" id="troll"/>)");
    // The same pointer shows that the second action neither replaced nor rebuilt the occupier.
    EXPECT_EQ(mill->GetOccupier(), first) << "an occupied building is left as it is";
    // Three refusals in a row: an occupier nobody knows, a target that is not a building, and a
    // target that does not exist. Each must return quietly, and farm_1, the one real building
    // among the targets, must stay free both on the map and in its saved state.
    Act(R"(<action type="occupation" target_id="farm_1" id="ghost"/>)");
    Act(R"(<action type="occupation" target_id="troll" id="troll"/>)"); // a scene object, no building
    Act(R"(<action type="occupation" target_id="nowhere" id="troll"/>)");
    EXPECT_EQ(Find("farm_1")->GetOccupier(), nullptr);
    EXPECT_TRUE(m_State.GetHouseState(ob::ShortString("farm_1")).m_OccupierId.Get().Empty());
}

TEST_F(MapModelAnswers, TheEventsAndTheApplicationSeeTheCurrentMapAndNoMapAnswersNothing)
{
    BuildMap();
    EXPECT_EQ(game::Service<game::IEventsMapHogs>()->CountOpenHogEntries(), 1)
        << "hog_off is disabled, hog_far lies under fog";
    const auto startup = game::MakeMapModelStartup();
    EXPECT_TRUE(startup->HasCurrentMap());
    // The scale is read from the map window's camera at the time of writing, so a value set just
    // before must come through.
    m_World.m_Screen->m_Camera.m_Zoom = 1.5f;
    // A state apart from m_State, so the scale found in it can only have been written by the call
    // below.
    game::CMapState live{nullptr, ob::ShortString()};
    startup->WriteMapState(live);
    EXPECT_FLOAT_EQ(live.m_MapScale.Get(), 1.5f);

    // The services stay registered, so from here on the same objects answer without a map.
    m_Map.reset();
    EXPECT_FALSE(startup->HasCurrentMap());
    // With no map there is nothing to write and no drop to finish; these two calls just have to
    // return.
    startup->WriteMapState(live);
    startup->FinishMapDrops();
    const auto map = game::Service<game::ITriggerMapBuildings>();
    // Without a map the answers are zero, an empty list or false, so callers need no check of
    // their own before asking.
    EXPECT_EQ(game::Service<game::IEventsMapHogs>()->CountOpenHogEntries(), 0);
    EXPECT_TRUE(map->GetHouses().empty());
    EXPECT_TRUE(map->GetGoalHouses().empty());
    EXPECT_TRUE(map->GetArtefactRequirements().empty());
    EXPECT_FALSE(map->IsBlockerUnblocked("gate_a"));
    EXPECT_FALSE(map->HasBuilding("mill_1"));
    EXPECT_FALSE(map->HasOccupier("troll"));
    EXPECT_FALSE(map->IsOccupied("mill_1"));
    map->Occupy("mill_1", "troll"); // no map: nothing to reach
}

} // namespace
