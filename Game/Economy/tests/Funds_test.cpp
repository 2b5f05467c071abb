// Funds and fund rates read from XML, the list operations, and requirements against the player's funds.

#include "EconomyFixture.h"

#include "Game/Economy/CFund.h"

namespace economy_test
{
namespace
{

using game::CFundRates;
using game::CGameResource;
using game::ResourceList;

// Adds nothing to EconomyTest; the empty subclass only gives these tests their own suite name,
// Funds.
class Funds : public EconomyTest
{
};

// Returns -1 for a name the list lacks, so a check can tell an absent resource from one that is
// present with a count of 0. Both cases occur below: gold is -1 after a replaced rate and 0 after
// a subtraction.
int QuantityOf(const ResourceList& list, const char* name)
{
    const CGameResource* found = game::FindResource(list, S(name));
    return found != nullptr ? found->GetCount() : -1;
}

TEST_F(Funds, RatesMergeRateZeroAndKeyRatesByMedal)
{
    CFundRates rates;
    // The two gold elements merge to 5 + 3 = 8. Repeated Rate elements do not merge: medal_1 ends
    // with wood 4, not 1 + 4 = 5. The three rates counted are 0, 1 and 2, so the unknown Skipped
    // element adds none.
    rates.Load(*Element(R"(<reward><Resource type="gold" value="5"/><Resource type="gold" value="3"/>)"
                        R"(<resource type="wood" value="1"/><Artefact type="saw" value="1"/>)"
                        R"(<Rate value="medal_2"><Resource type="gold" value="9"/></Rate>)"
                        R"(<Rate value="medal_1"><Resource type="wood" value="1"/></Rate>)"
                        R"(<Rate value="medal_1"><Resource type="wood" value="4"/></Rate>)"
                        R"(<Skipped/></reward>)"));
    EXPECT_EQ(rates.GetBaseResources().size(), 2u);
    EXPECT_EQ(QuantityOf(rates.GetBaseResources(), "gold"), 8);
    EXPECT_EQ(QuantityOf(rates.GetBaseResources(), "wood"), 1) << "lower-case \"resource\" counts for rates";
    EXPECT_EQ(rates.GetBaseArtefacts().size(), 1u);
    ASSERT_EQ(rates.GetRateCount(), 3u);
    EXPECT_EQ(QuantityOf(rates.GetRates().at(2).m_Resources, "gold"), 9);
    EXPECT_EQ(QuantityOf(rates.GetRates().at(1).m_Resources, "wood"), 4) << "the second Rate of a value wins";

    // A "Rate" whose value is no medal key is rate 0: it replaces what was built so far, and later
    // elements merge into the replacement.
    CFundRates replaced;
    // Document order decides the result. Gold 5 is built first, the Rate with value "2" then
    // replaces it with wood 2, and the last wood element adds 3, which gives wood 5 and no gold.
    replaced.Load(*Element(
        R"(<reward><Resource type="gold" value="5"/><Rate value="2"><Resource type="wood" value="2"/></Rate>)"
        R"(<Resource type="wood" value="3"/></reward>)"));
    EXPECT_EQ(replaced.GetRateCount(), 1u);
    EXPECT_EQ(QuantityOf(replaced.GetBaseResources(), "gold"), -1);
    EXPECT_EQ(QuantityOf(replaced.GetBaseResources(), "wood"), 5);

    game::CFund fund;
    fund.Load(*Element(R"(<fund><resource type="wood" value="1"/><Resource type="gold" value="2"/>)"
                       R"(<ArtefactsCollection type="tools" lvl="3" passings="2" on_empty="true"/></fund>)"));
    EXPECT_EQ(fund.m_Resources.size(), 1u) << "a plain fund skips lower-case \"resource\"";
    ASSERT_EQ(fund.m_Collections.size(), 1u);
    EXPECT_EQ(fund.m_Collections[0].GetName().View(), "tools");
    EXPECT_EQ(fund.m_Collections[0].GetRequiredLevel(), 3);
    EXPECT_EQ(fund.m_Collections[0].GetPassings(), 2);
    EXPECT_TRUE(fund.m_Collections[0].IsOnEmpty());
    EXPECT_FALSE(fund.m_Collections[0].GetHeadItem().HasOwnImage());

    // Without rate 0, the base lists are empty, the base exp a zero resource, and adding does nothing.
    CFundRates none;
    // Clearing the map takes rate 0 away as well, so the base getters have no entry to read from.
    none.GetRates().clear();
    none.AddResource(CGameResource("gold", 1));
    EXPECT_TRUE(none.GetBaseResources().empty());
    EXPECT_EQ(none.GetBaseExp().GetName().View(), "exp");
    EXPECT_EQ(none.GetBaseExp().GetCount(), 0);
    // Comparing addresses proves more than equal values would: both objects hand out the same
    // resource, so the reference does not point into either of them.
    EXPECT_EQ(&none.GetBaseExp(), &CFundRates().GetBaseExp()) << "one shared zero resource";
    EXPECT_TRUE(none.GetCollectionsForLevel(10, 1).empty());
}

TEST_F(Funds, CollectionsForLevelFallBackToRateZeroAndFilterByLevel)
{
    CFundRates rates;
    rates.Load(*Element(
        R"(<drops><ArtefactsCollection type="tools" lvl="2"/><ArtefactsCollection type="gears" lvl="5"/>)"
        R"(<Rate value="medal_2"><ArtefactsCollection type="jewels"/></Rate></drops>)"));
    const auto names = [](const game::CollectionList& list)
    {
        // Each name is followed by a space, the last one too, so the expected strings end in a
        // space. They check the order of the collections as well as their names.
        std::string out;
        for (const auto& c : list)
            out += std::string(c.GetName().View()) + " ";
        return out;
    };
    // The first argument is the player's level and the second the rate. Level 2 meets tools (lvl
    // 2) but not gears (lvl 5), while level 5 meets both, so the limit is inclusive. Jewels has no
    // lvl and is given even at level 0.
    EXPECT_EQ(names(rates.GetCollectionsForLevel(2, 0)), "tools ");
    EXPECT_EQ(names(rates.GetCollectionsForLevel(5, 1)), "tools gears ") << "rate 1 is absent: rate 0";
    EXPECT_EQ(names(rates.GetCollectionsForLevel(0, 2)), "jewels ");
}

TEST_F(Funds, ListOperations)
{
    ResourceList list{CGameResource("gold", 5), CGameResource("exp", 0)};
    // Gold stops at 0 instead of falling to 5 - 7 = -2, and its entry stays in the list with that
    // zero count.
    game::SubtractResources(list, {CGameResource("gold", 7), CGameResource("wood", 1)});
    EXPECT_EQ(QuantityOf(list, "gold"), 0);
    EXPECT_EQ(list.size(), 2u) << "a name the list lacks is never appended";
    // The list has no fire yet, so the first call appends it with 3 and the second merges into
    // that entry, 3 + 2 = 5.
    game::AddFireToList(list, 3);
    game::AddFireToList(list, 2);
    EXPECT_EQ(QuantityOf(list, "fire"), 5);
    // Gold and exp both stand at 0 here and are removed, which leaves fire as the only entry.
    game::RemoveEmptyResources(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].GetName().View(), "fire");

    struct Case
    {
        ResourceList available;
        ResourceList required;
        bool enough;
    };
    // The rows cover the edges: an empty requirement is met, and an equal count is enough. A
    // required name that is not available fails the check even when its required count is 0 or -1,
    // so the name must be present whatever the count.
    const Case kCases[] = {
        {{}, {CGameResource("wood", 0)}, false},
        {{CGameResource("wood", 2)}, {}, true},
        {{CGameResource("wood", 2)}, {CGameResource("wood", 2)}, true},
        {{CGameResource("wood", 2)}, {CGameResource("wood", 3)}, false},
        {{CGameResource("wood", 2)}, {CGameResource("wood", 1), CGameResource("gold", -1)}, false},
    };
    // The index is streamed so that a failure tells which row of the table it came from.
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(game::HasEnoughResources(kCases[i].available, kCases[i].required), kCases[i].enough) << i;

    for (const char* name : {"wood", "food", "gold", "fire"})
        EXPECT_TRUE(game::IsBasicResource(S(name))) << name;
    // "Wood" is here because the match is case-sensitive.
    for (const char* name : {"exp", "heart", "Wood"})
        EXPECT_FALSE(game::IsBasicResource(S(name))) << name;
}

TEST_F(Funds, RequirementAgainstThePlayersFunds)
{
    game::CFundsHolder& holder = SavedHolder(0, 0);
    // With 30 fire held and 50 required, 30 can be paid and 20 is missing. One saw of three leaves
    // two missing, which are priced at 6 together.
    holder.AddFire(30);
    SetOwnCount("saw", 1);
    CFundRates requirement;
    requirement.Load(*Element(R"(<req><Resource type="fire" value="50"/><Artefact type="saw" value="3"/>)"
                              R"(<Artefact type="cog" value="2"/></req>)"));
    EXPECT_EQ(requirement.GetPayableFire(), 30);
    EXPECT_EQ(requirement.GetMissingFire(), 20);
    EXPECT_EQ(game::GetMissingArtefactCount(requirement.GetBaseArtefacts()[0]), 2);
    EXPECT_EQ(game::GetMissingArtefactPrice(requirement.GetBaseArtefacts()[0]), 6);
    // An artefact unknown to the player's collections counts as 0 missing, not as the 4 asked for.
    EXPECT_EQ(game::GetMissingArtefactCount(game::CGameArtefact("stranger", 4)), 0);
    EXPECT_FALSE(requirement.IsCoveredBy(holder.GetResources(), holder.GetArtefacts()));

    // Earlier steps may have written to the journal; clearing it makes the count below cover
    // AddMissingToFunds alone.
    m_Services.journal.lines.clear();
    // Only the shortfall is added: fire goes from 30 to 50 and saw from 1 to 3. The two saves come
    // from saw and cog, so the fire grant adds none.
    requirement.AddMissingToFunds();
    EXPECT_EQ(holder.GetResource(S("fire")).GetCount(), 50);
    EXPECT_EQ(Own("saw").GetCount(), 3);
    EXPECT_EQ(Own("cog").GetCount(), 2);
    EXPECT_EQ(m_Services.journal.Count("save"), 2u) << "each artefact given saves";
    // The same check failed before the grant, so it is the added funds that turn it.
    EXPECT_TRUE(requirement.IsCoveredBy(holder.GetResources(), holder.GetArtefacts()));
}

} // namespace
} // namespace economy_test
