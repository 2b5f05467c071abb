// Artefact collections built from their descriptions, assembled, counted, made available, and the
// artefacts a scene may drop.

#include "EconomyFixture.h"

#include "Game/Economy/CFund.h"

namespace economy_test
{
namespace
{

using game::CArtefactsCollection;
using game::CGameArtefact;

class Collections : public EconomyTest
{
protected:
    // Needs a live holder and the name of a regular collection; hint collections such as
    // "lamp_set" are not searched. The reference dies with the holder, so fetch it again after a
    // new Holder() call.
    CArtefactsCollection& Regular(const char* name)
    {
        CArtefactsCollection* found =
            game::FindCollection(game::CFundsHolder::Instance()->GetCollections().GetRegular(), S(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
};

std::vector<int> Chances(const CArtefactsCollection& collection)
{
    std::vector<int> chances;
    for (const CGameArtefact& member : collection.GetMembers())
        chances.push_back(member.GetChance());
    return chances;
}

std::vector<int> Counts(const CArtefactsCollection& collection)
{
    std::vector<int> counts;
    for (const CGameArtefact& member : collection.GetMembers())
        counts.push_back(member.GetCount());
    return counts;
}

TEST_F(Collections, BuiltFromTheirDescriptions)
{
    Holder();
    const CArtefactsCollection& tools = Regular("tools");
    EXPECT_EQ(Narrow(tools.GetTitle()), "Tools");
    EXPECT_EQ(Chances(tools), (std::vector<int>{25, 25, 25})) << "chances adding up to 0 become 25";
    EXPECT_EQ(tools.GetHeadItem().GetPrice(), 9);
    ASSERT_EQ(tools.GetRewards().size(), 1u) << "rewards merge by name";
    EXPECT_EQ(tools.GetRewards()[0].GetCount(), 150);
    EXPECT_TRUE(tools.GetHeadItem().HasOwnImage());

    const CArtefactsCollection& jewels = Regular("jewels");
    // These chances add up to 10, not 0, so the two zeros stay instead of becoming 25. One
    // non-zero chance leaves one drop candidate.
    EXPECT_EQ(Chances(jewels), (std::vector<int>{0, 10, 0}));
    EXPECT_EQ(jewels.GetHeadItem().GetPrice(), 12);
    EXPECT_EQ(jewels.GetDropCandidates(), (std::set<std::string>{"opal"}));

    const CArtefactsCollection& broken = Regular("broken");
    EXPECT_TRUE(broken.GetHeadItem().GetName().Empty());
    EXPECT_EQ(m_Log.Count("Out of bounds; requested index: 0, elements count: 0"), 1u)
        << "logged once, when the player's set is built";

    // Copies own their head item, of its own type.
    CArtefactsCollection copy = game::CFundsHolder::Instance()->GetCollections().GetHints().front();
    // The collection was copied by value, yet its head item still answers as a hint. A head item
    // copied as a plain CGameArtefact would fail here.
    EXPECT_TRUE(copy.GetHeadItem().IsHintItem());
    copy.GetHeadItem().SetCount(5);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetCollections().GetHints().front().GetHeadItem().GetCount(),
              0);
}

TEST_F(Collections, AssembleTakesOneOfEachAndPaysTheRewards)
{
    // A state marked as saved gets no starting funds; with Holder() the two starting hammers would
    // change the counts below.
    SavedHolder(0, 0);
    m_Services.journal.lines.clear();
    CArtefactsCollection& tools = Regular("tools");
    tools.GetMembers()[1].SetCount(2);
    tools.GetMembers()[2].SetCount(1);
    tools.Assemble();
    // From 0, 2 and 1, one of each is taken, and the member already at 0 stays there instead of
    // going to -1. Assemble therefore does not itself refuse an incomplete collection.
    EXPECT_EQ(Counts(tools), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(tools.GetHeadItem().GetCount(), 1);
    // The whole journal is compared, so this fixes the order, head item before reward, and also
    // shows that assembling records no "save".
    EXPECT_EQ(
        m_Services.journal.lines,
        (std::vector<std::string>{"collected hammer", "get_artifact toolbox 1", "get_resource gold 150"}));
    EXPECT_EQ(game::CFundsHolder::Instance()->GetResource(S("gold")).GetCount(), 150);

    // One saw is left, and taking 5 stops at 0 instead of giving -4.
    tools.RemoveFromMember(CGameArtefact("saw", 5));
    EXPECT_EQ(tools.GetMembers()[1].GetCount(), 0);
}

TEST_F(Collections, ThePlayersSetCountsGivesAndTakes)
{
    game::CFundsHolder& holder = SavedHolder(0, 0);
    game::CArtefactCollections& set = holder.GetCollections();
    for (CGameArtefact& member : Regular("tools").GetMembers())
        member.SetCount(2);
    // One member at 0 is enough to hold a collection at 0, because the scarcest member sets how
    // often it can be assembled.
    Regular("gears").GetMembers()[0].SetCount(0);
    EXPECT_EQ(set.GetAssemblableCount(), 2) << "tools 2, the others 0; one without members adds 0";

    // Three routes in one call: "stranger" fits nowhere and is dropped, "sand" belongs to a hint
    // collection and "chest_key" is a head item.
    set.AddArtefacts({CGameArtefact("stranger", 3), CGameArtefact("sand", 2), CGameArtefact("chest_key", 1)});
    EXPECT_EQ(Own("sand").GetCount(), 2) << "a hint collection takes what no regular one knows";
    EXPECT_EQ(Own("chest_key").GetCount(), 1) << "a head item takes its own name";
    EXPECT_EQ(set.GetAssemblableHintCount(), 2) << "lamp_set 0, dust_set 2";
    EXPECT_EQ(holder.FindArtefact(S("stranger")), nullptr);

    set.RemoveArtefact(CGameArtefact("chest_key", 4));
    EXPECT_EQ(Own("chest_key").GetCount(), 1) << "a head item is taken under its collection's name";
    set.RemoveArtefact(CGameArtefact("chest_set", 4));
    EXPECT_EQ(Own("chest_key").GetCount(), 0);
    set.RemoveArtefact(CGameArtefact("sand", 1));
    EXPECT_EQ(Own("sand").GetCount(), 2) << "removal works on the regular collections only";

    // The list holds head items as well as members: it opens with "toolbox", the head item of the
    // first regular collection.
    const std::vector<CGameArtefact> listed = set.GetArtefacts();
    EXPECT_EQ(listed.front().GetName().View(), "toolbox");
    EXPECT_EQ(game::FindArtefact(listed, S("saw"))->GetCount(), 2);
    EXPECT_EQ(game::FindArtefact(listed, S("sand")), nullptr) << "hint collections are not listed";
    EXPECT_TRUE(set.IsCollection(CGameArtefact("hint_lamp", 1)));
    EXPECT_FALSE(set.IsCollection(CGameArtefact("saw", 1)));
}

TEST_F(Collections, HintCollectionsBySearchMode)
{
    // Set before Holder() is called, because the hints receive their search mode while the holder
    // is built.
    m_Services.hints->init = [](game::CHogHint& hint, const game::HintAdditionalInfoDescr& description)
    {
        if (description.GetHogMode().View() == "shape")
            hint.SetSearchMode(1);
    };
    game::CArtefactCollections& set = Holder().GetCollections();
    // Joins the names in order, each followed by a space, so one comparison checks both which
    // collections came back and their order.
    const auto names = [](const game::CollectionRefs& refs)
    {
        std::string out;
        for (const CArtefactsCollection& c : refs)
            out += std::string(c.GetName().View()) + " ";
        return out;
    };
    EXPECT_EQ(names(set.GetHintCollectionsForSearchMode(1)), "lamp_set ");
    EXPECT_EQ(names(set.GetHintCollectionsForSearchMode(3)), "dust_set ")
        << "a hint naming no mode counts as 3";
    EXPECT_EQ(names(set.GetHintCollectionsForSearchMode(0)), "");
    ASSERT_NE(set.GetHintItem("lamp_set"), nullptr);
    // The returned item is a separate object from the set's own head item, so changing it does not
    // change what the player holds.
    EXPECT_NE(set.GetHintItem("lamp_set").get(), &set.GetHints().front().GetHeadItem());
    EXPECT_EQ(set.GetHintItem("tools"), nullptr);
}

TEST_F(Collections, AvailabilityFollowsTheChestThenTheQuest)
{
    Holder();
    CArtefactsCollection& chestSet = Regular("chest_set");
    CArtefactsCollection& jewels = Regular("jewels");
    EXPECT_TRUE(chestSet.IsAvailable()) << "no chest, no quest";
    EXPECT_FALSE(jewels.IsAvailable());
    // The same reference turns available without a reload: the quest is asked at each call.
    m_Services.quests->complete.insert("q_jewels");
    EXPECT_TRUE(jewels.IsAvailable());

    struct Case
    {
        int mode;
        std::vector<std::string> prizes;
        bool available;
    };
    // With the collection listed in the chest, both conditions must hold: mode 6 and the
    // collection's own name among the prizes. The second row fails on the mode, the third because
    // it names the head item "chest_key" instead of "chest_set".
    const Case kCases[] = {
        {6, {"chest_set"}, true},
        {5, {"chest_set"}, false},
        {6, {"chest_key"}, false},
    };
    for (const Case& c : kCases)
    {
        // "q_jewels" is still complete from above, so the refusal of jewels below can come only
        // from the chest, which lists it but never offers it as a prize.
        m_Services.map->chest = game::EconomyChestView{c.mode, {"chest_set", "jewels"}, c.prizes};
        EXPECT_EQ(chestSet.IsAvailable(), c.available) << c.mode;
        EXPECT_FALSE(jewels.IsAvailable()) << "a chest's collection ignores its quest";
    }
}

TEST_F(Collections, DropsReadRateZeroForMissingRatesAndAddQuestAndChestDrops)
{
    Holder();
    game::CFundRates rates;
    rates.Load(*Element(R"(<drops><ArtefactsCollection type="tools"/>)"
                        R"(<Rate value="medal_2"><ArtefactsCollection type="gears"/></Rate></drops>)"));
    // The quest's "ruby" joins the three tools in the result although no rate names it.
    m_Services.quests->balanceDrops["scene_1"] = {"ruby"};
    EXPECT_EQ(game::CollectDropArtefacts(rates, 1, "scene_1"),
              (std::set<std::string>{"hammer", "nails", "ruby", "saw"}))
        << "indices 0 and 1 read rate 0; rate 2 is never reached with two rates";

    m_Services.map->chest = game::EconomyChestView{6, {}, {}};
    m_Services.map->chestDrops["scene_1"] = {"key_bit"};
    EXPECT_EQ(game::CollectDropArtefacts(rates, 1, "scene_1").count("key_bit"), 1u);

    // The chest still on the map lists no collections, so jewels falls back to its quest, which is
    // not complete here. "scene_2" has no quest or chest drops either, so nothing else can fill
    // the result.
    game::CFundRates locked;
    locked.Load(*Element(R"(<drops><ArtefactsCollection type="jewels"/></drops>)"));
    EXPECT_TRUE(game::CollectDropArtefacts(locked, 1, "scene_2").empty())
        << "an unavailable collection drops nothing";
}

} // namespace
} // namespace economy_test
