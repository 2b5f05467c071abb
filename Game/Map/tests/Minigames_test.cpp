// The map script's minigames: "start" enables its buildings, puts its houses to work and completes
// at once; "building" waits for its blocker; "hog_entry" hands itself to its entries; names that
// are no buildings are reported and skipped; the building dependency lookups follow the script.

#include "Game/Map/tests/MapFixture.h"

#include "qe/CBlockState.h"
#include "qe/CSceneScriptState.h"
#include "qe/scripts/Blocks.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;
using qe::scripts::CBlockBase;

class Minigames : public MapTest
{
protected:
    void SetUp() override
    {
        MapScene()
            .Add(MapCluster("cluster_01", 0, 0, 4000, 3000, false))
            .Add(MapBuilding("house_a", "House", 100, 100))
            .Add(MapBuilding("house_b", "House", 200, 100))
            .Add(MapBuilding("house_c", "House", 300, 100))
            .Add(MapBuilding("goal_a", "GoalHouse", 400, 100))
            .Add(MapBuilding("blocker_a", "Blocker", 500, 100))
            .Add(MapBuilding("hog_a", "HogEntry", 600, 100))
            .Add(MapBuilding("house_x", "House", 700, 100))
            .Add(MapObject::Group("plain"))
            .Block({"start_1",
                    "start",
                    {{"id", "house_a"},
                     {"id", "house_c"},
                     {"id", "nothing"},
                     {"work", "house_a"},
                     {"work", "house_c"},
                     {"work", "goal_a"}}})
            .Block({"blocker_a", "building", {{"id", "blocker_a"}}})
            .Block({"hog_1", "hog_entry", {{"id", "hog_a"}, {"id", "plain"}}})
            .Block({"house_x", "building", {{"id", "house_x"}}, {"blocker_a"}});
        Config(R"(<Map><S><Buildings><House id="house_a"/><House id="house_b"/><House id="house_c"/>
            <GoalHouse id="goal_a"/><Blocker id="blocker_a"/><HogEntry id="hog_a"/><House id="house_x"/>
            </Buildings></S></Map>)");
        m_State.GetHouseState(ob::ShortString("house_c")).m_Level.Set(3);
    }

    CBlockBase* Block(const char* name) const { return m_Map->FindScriptBlock(ob::ShortString(name)); }
    // The saved flags of the block, -1 when the saved script state has none.
    int SavedFlags(const char* name) const
    {
        const uint64_t guid = Block(name)->Guid();
        for (const auto& script : m_State.m_ScriptState.m_SceneScripts.Elements())
            for (const auto& block : script->m_BlockStates.Elements())
                if (static_cast<uint64_t>(block->m_Id.Get()) == guid)
                    return block->m_Flags.Get();
        return -1;
    }
    bool Enabled(const char* name) const { return Find(name)->GetState()->m_Enabled.Get(); }
};

TEST_F(Minigames, AStartBlockPutsItsHousesToWorkAndCompletes)
{
    Build();
    EXPECT_FALSE(Enabled("house_a"));
    m_Map->Update(); // the scripts start their blocks
    EXPECT_TRUE(Enabled("house_a"));
    EXPECT_TRUE(Enabled("house_c"));
    EXPECT_FALSE(Enabled("house_b"));
    const auto& a = m_State.GetHouseState(ob::ShortString("house_a"));
    EXPECT_TRUE(a.m_Active.Get());
    EXPECT_EQ(a.m_Level.Get(), 1);
    EXPECT_EQ(m_State.GetHouseState(ob::ShortString("house_c")).m_Level.Get(), 3);
    EXPECT_FALSE(Child("house_a", "work")->IsHidden());
    EXPECT_TRUE(Child("house_a", "enabled")->IsHidden());
    EXPECT_FALSE(m_State.GetGoalHouseState(ob::ShortString("goal_a")).m_Active.Get());
    // A name without a building and a "work" name that is no house: reported, skipped.
    EXPECT_EQ(m_Log.Count("Id: 'nothing'  Type: 'Group'"), 1u);
    EXPECT_EQ(m_Log.Count("Id: 'goal_a'  Type: 'House'"), 1u);

    // Completion asked while the scripts started their blocks; the block's update in the same pass
    // marked it done and passed it on.
    EXPECT_TRUE(Block("start_1")->Has(CBlockBase::kBit2));
    EXPECT_TRUE(Block("start_1")->Has(CBlockBase::kBit0));
    EXPECT_EQ(m_Log.Count("block 'start_1' complete"), 1u);
    // The pending count returned to 0: the map stored the script state.
    ASSERT_NE(SavedFlags("start_1"), -1);
    EXPECT_NE(SavedFlags("start_1") & CBlockBase::kBit0, 0);
}

TEST_F(Minigames, ABuildingBlockWaitsForItsBlockerAndBlocksWhatFollows)
{
    Build();
    m_Map->Update();
    game::Building* blocker = Find("blocker_a");
    game::Building* house = Find("house_x");
    ASSERT_NE(blocker->GetMinigame(), nullptr);
    EXPECT_TRUE(Enabled("blocker_a"));
    EXPECT_FALSE(Enabled("house_x"));
    EXPECT_EQ(house->FindBlockingBuilding(), blocker);
    EXPECT_EQ(blocker->FindNextBuilding(), house);
    // A house words it with its own string.
    EXPECT_EQ(house->GetDescriptionText(), u"! string 2715 is not found !");

    // "hog_entry" gave itself to its entry; "plain" is no building.
    EXPECT_EQ(Find("hog_a")->GetHogMinigame(), Find("hog_a")->GetMinigame());
    EXPECT_EQ(m_Log.Count("Id: 'plain'  Type: 'Group'"), 2u);

    // The blocker removed: its block completes and the next one starts.
    for (int i = 0; i < 3; ++i)
        m_Map->Update();
    EXPECT_FALSE(Block("blocker_a")->Has(CBlockBase::kBit0));
    blocker->GetMinigame()->Complete();
    blocker->GetMinigame()->Complete(); // asking twice counts once
    m_Map->Update();
    EXPECT_TRUE(blocker->GetMinigame()->IsDone());
    m_Map->Update();
    EXPECT_TRUE(Enabled("house_x"));
    EXPECT_NE(SavedFlags("blocker_a") & CBlockBase::kBit0, 0);

    // An unblocked blocker blocks nothing.
    static_cast<game::CBlockerState*>(blocker->GetState())->m_Unblocked.Set(true);
    EXPECT_EQ(house->FindBlockingBuilding(), nullptr);
    EXPECT_EQ(house->GetDescriptionText(), u"");
}

} // namespace
