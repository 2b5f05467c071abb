// The chest's requirements and the pieces it plants: which scenes drop them, when, and when they
// stop; and the round price without a usable "games_for_chest".

#include "ChestFixture.h"

#include "Game/Services/HogChestLoot.h"

namespace chest_test
{
namespace
{

// Starts chests from a saved state, so that the planting of pieces can be tested without playing
// through the earlier modes.
class ChestDrops : public ChestTest
{
protected:
    // A chest waiting to be opened (saved in mode 7), its drop rules planned on resuming.
    game::CChest& Waiting(const std::string& passings, const std::string& scenes = "1",
                          const std::string& collection = "chest_key")
    {
        // A saved open cluster is open as the map is built, before its first update.
        m_State.GetClusterState(ob::ShortString("cluster_01")).m_Enabled.Set(true);
        // The saved values have to be in place before Start, which binds them and resumes the
        // chest from them.
        Saved().m_Mode.Set(7);
        Saved().m_Id.Set(ob::ShortString("spring"));
        // Ends 600 s ahead, so the chest resumes with time left.
        Saved().m_Timer.Set(Seconds() + 600);
        Saved().m_HogState.m_HogId.Set(ob::ShortString("hog_a"));
        Saved().m_Collection.Set(ob::ShortString(collection.c_str()));
        // The scene count, the passings and the collection are put into the settings text, so each
        // test varies just these three.
        return Start(
            R"(<chests play_time="3600" cooldown="60" games_for_chest="3"><hogs><h id="hog_a"/></hogs>
            <Requirements><collections scenes_drop_for_artefact=")" +
            scenes + R"(" passings_all=")" + passings + R"("><c id=")" + collection +
            R"("/></collections></Requirements></chests>)");
    }
    // Writes each entry as name, "x" and count, for example "key_bitx1", so a failed comparison
    // can be read directly.
    static std::vector<std::string> Names(const game::ArtefactList& list)
    {
        std::vector<std::string> names;
        for (const auto& artefact : list)
            names.push_back(std::string(artefact.GetName().c_str()) + "x" +
                            std::to_string(artefact.GetCount()));
        return names;
    }
};

TEST_F(ChestDrops, APlantedPieceDropsInItsSceneAfterItsRounds)
{
    game::CChest& chest = Waiting("8");
    ASSERT_EQ(chest.GetMode(), game::CChest::kWaiting);
    // One missing piece and one scene for each piece make a single rule.
    ASSERT_EQ(chest.GetDropRules().size(), 1u);
    // The scene is read from the rule, so the test doesn't depend on which entry was chosen. The
    // other scene is "e2" when the rule took "e1" and "e1" otherwise, so the two always differ.
    const ob::ShortString scene = chest.GetDropRules()[0].m_HogId;
    const ob::ShortString other(scene == ob::ShortString("e1") ? "e2" : "e1");
    EXPECT_EQ(chest.GetArtefactDropNames(scene), std::set<ob::ShortString>{ob::ShortString("key_bit")});
    EXPECT_TRUE(chest.GetArtefactDropNames(other).empty());
    // The economy sees the same through its seam.
    EXPECT_EQ(game::GetCurrentChestDropArtefacts(scene.c_str()), std::set<std::string>{"key_bit"});

    // The entries ask through their loot seam.
    const auto loot = game::MakeHogChestLoot();
    EXPECT_TRUE(loot->GetArtefactDrops(scene.c_str()).empty())
        << "the first asking round starts the counter at 1";
    // Raises the rule's counter from 1 to 2, after which the piece drops. The count for the other
    // scene, which has no rule, must not make anything drop there.
    loot->CountDropPassing(scene.c_str());
    loot->CountDropPassing(other.c_str());
    EXPECT_EQ(loot->GetArtefactDrops(scene.c_str()),
              (std::vector<std::pair<std::string, int32_t>>{{"key_bit", 1}}))
        << "counter at 2";
    EXPECT_TRUE(chest.GetArtefactDrops(other).empty());

    // Held now: the piece stops dropping, for good.
    game::CFundsHolder::Instance()->AddArtefact(game::CGameArtefact("key_bit", 1));
    EXPECT_TRUE(chest.GetArtefactDropNames(scene).empty());
    // The stop is written to the saved state as a false flag under the piece's name, so it doesn't
    // rest on the rule alone.
    const auto at = Saved().m_BalanceModeActivity.FindByKey(ob::ShortString("key_bit"));
    ASSERT_NE(at, Saved().m_BalanceModeActivity.end());
    EXPECT_FALSE((*at)->m_Second.Get());
}

TEST_F(ChestDrops, FewPassingsDropAtOnceAndNothingDropsOutsideModeSix)
{
    game::CChest& chest = Waiting("3");
    ASSERT_EQ(chest.GetDropRules().size(), 1u);
    // With 3 passings the rule has nothing to wait for, so the very first question already gets
    // the piece, unlike with the 8 used above.
    EXPECT_EQ(chest.GetDropRules()[0].m_MinPassings, 0);
    const ob::ShortString scene = chest.GetDropRules()[0].m_HogId;
    EXPECT_EQ(Names(chest.GetArtefactDrops(scene)), std::vector<std::string>{"key_bitx1"});

    // Leaving the waiting mode ends the drops: both questions come back empty for the scene that
    // has just given a piece.
    chest.SetMode(game::CChest::kCooldown);
    EXPECT_TRUE(chest.GetArtefactDropNames(scene).empty());
    EXPECT_TRUE(chest.GetArtefactDrops(scene).empty());
    chest.CountDropPassing(scene);
    EXPECT_TRUE(Saved().m_HogState.m_HogAwards.Elements().empty()) << "nothing is counted";
    EXPECT_TRUE(Saved().m_BalanceModeStates.Empty()) << "the cooldown's new scene empties the rules";
}

TEST_F(ChestDrops, PlantingStopsWhenTheScenesRunOut)
{
    // Three pieces twice over, three open entries: one piece in each, then no scene is left.
    game::CChest& chest = Waiting("8", "2", "toolbox");
    // Three pieces for two scenes each would need 6 places, but there are 3 open entries and each
    // takes one piece, so planting ends at 3 rules.
    ASSERT_EQ(chest.GetDropRules().size(), 3u);
    // Three rules that give three different scenes and three different pieces show that none was
    // used twice.
    std::set<std::string> scenes, pieces;
    for (const auto& rule : chest.GetDropRules())
    {
        scenes.insert(rule.m_HogId.c_str());
        pieces.insert(rule.m_ArtId.c_str());
    }
    EXPECT_EQ(scenes, (std::set<std::string>{"e1", "e2", "e3"}));
    EXPECT_EQ(pieces, (std::set<std::string>{"hammer", "saw", "nails"}));
}

TEST_F(ChestDrops, ADisabledOrClosedEntryGetsNoPiece)
{
    // The entries are turned off before Waiting, because the rules are planned while the chest
    // starts. "e3" alone remains, so one of the three "toolbox" pieces is planted.
    m_State.GetHogEntryState(ob::ShortString("e1")).m_Enabled.Set(false);
    m_State.GetHogEntryState(ob::ShortString("e2")).m_Enabled.Set(false);
    game::CChest& chest = Waiting("8", "1", "toolbox");
    ASSERT_EQ(chest.GetDropRules().size(), 1u);
    EXPECT_EQ(std::string(chest.GetDropRules()[0].m_HogId.c_str()), "e3");
}

TEST_F(ChestDrops, RequirementsAreTheResourcesAndOneCompletedCollection)
{
    game::CChest& chest = Start();
    const game::CFundRates& requirements = chest.GetRequirements();
    // The settings also hold an "Other" child with 9 gold, which must not become part of the
    // price.
    ASSERT_EQ(requirements.GetBaseResources().size(), 1u) << "only \"Resource\" children";
    EXPECT_EQ(requirements.GetBaseResources()[0].GetCount(), 50);
    ASSERT_EQ(requirements.GetBaseArtefacts().size(), 1u);
    EXPECT_EQ(std::string(requirements.GetBaseArtefacts()[0].GetName().c_str()), "chest_key");
    EXPECT_EQ(requirements.GetBaseArtefacts()[0].GetCount(), 1);
    const auto view = game::GetCurrentChestView();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->mode, 0);
    // The view names both collections of the settings, while the requirements above ask for just
    // the chosen one.
    EXPECT_EQ(view->collections, (std::set<std::string>{"chest_key", "toolbox"}));
}

TEST_F(ChestDrops, ANewGamesChestChoosesItsCollectionWithoutTakingThePlayersPieces)
{
    // A new player's piece of a required collection (a starting artefact): the chest's first
    // choice of its collection keeps it; the choice at a cooldown takes the pieces.
    game::CFundsHolder::Instance()->AddArtefact(game::CGameArtefact("key_bit", 1));
    game::CChest& chest = Start();
    EXPECT_EQ(std::string(Saved().m_Collection.Get().c_str()), "chest_key");
    EXPECT_EQ(game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("key_bit"))->GetCount(), 1);
    // Calls the later choice directly, without running to a cooldown. It moves from "chest_key" to
    // "toolbox" and the held piece goes from 1 to 0.
    chest.PickCollection();
    EXPECT_EQ(std::string(Saved().m_Collection.Get().c_str()), "toolbox");
    EXPECT_EQ(game::CFundsHolder::Instance()->FindArtefact(ob::ShortString("key_bit"))->GetCount(), 0);
}

TEST_F(ChestDrops, NoGamesForChestCostsTheWholeCapacityWithOneLogLine)
{
    // Equal capacities replace the fixture's 300, 600 and 900, so one number can be checked for
    // all three resources.
    m_World.m_Funds->m_Capacities = {{"wood", 300}, {"food", 300}, {"gold", 300}};
    game::CChest& chest = Start(R"(<chests play_time="3600" games_for_chest="0"/>)");
    // Asks for the price twice, so the single log line counted below proves that the message isn't
    // repeated.
    for (int i = 0; i < 2; ++i)
    {
        const game::CFundRates price = chest.GetBaseRoundPrice();
        ASSERT_EQ(price.GetBaseResources().size(), 3u);
        for (const auto& resource : price.GetBaseResources())
            EXPECT_EQ(resource.GetCount(), 300) << resource.GetName().c_str();
    }
    EXPECT_EQ(m_Log.Count("[CChest][3]: \"games_for_chest\" is 0"), 1u);
}

} // namespace
} // namespace chest_test
