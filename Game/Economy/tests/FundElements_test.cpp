// Resources and artefacts read from their descriptions and from fund XML; the hint super artefact.

#include "EconomyFixture.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CHogHint.h"
#include "testing/StringsTableFixture.h"

#include <limits>
#include <string>

namespace economy_test
{
namespace
{

using game::CGameArtefact;
using game::CGameResource;

// Checks single fund elements: resources and artefacts built by name or loaded from XML, their
// arithmetic, and the hint item that is both artefact and hint. Names are resolved against the
// descriptions that the fixture's SetUp installs, so most checks need no funds holder. A holder is
// created only where an element looks at the player's own items or where hint collections must
// exist. The look-up of search mode titles is tested last and depends only on the strings table.
class FundElements : public EconomyTest
{
};

TEST_F(FundElements, ResourceTakesItsDescriptionAndReadsFundXml)
{
    const CGameResource wood("wood", 4);
    EXPECT_EQ(wood.GetKind(), game::kFundResource);
    EXPECT_EQ(Narrow(wood.GetTitle()), "Wood");
    EXPECT_EQ(wood.GetImage().View(), "img_wood");
    EXPECT_EQ(wood.GetSmallImage().View(), "sm_wood");
    EXPECT_EQ(wood.GetFullStorage().View(), "full_wood");
    EXPECT_FLOAT_EQ(wood.GetPrice(), 0.5f);
    EXPECT_EQ(wood.GetMinStorage(), 100);
    EXPECT_TRUE(CGameResource("fire", 0).GetTitle().empty()) << "string id 0 gives empty text";

    struct Case
    {
        const char* xml;
        const char* name;
        int quantity;
        float step;
    };
    // The rows fix how attributes are read: an empty "type" gives way to "id", a filled one wins
    // over it, an empty or unreadable "value" counts as 0, and a missing "step" is 0. With neither
    // name the resource stays nameless but still takes its quantity.
    const Case kCases[] = {
        {R"(<Resource type="" id="gold" value="5"/>)", "gold", 5, 0.0f},
        {R"(<Resource type="wood" id="gold" value="" step="1.5"/>)", "wood", 0, 1.5f},
        {R"(<Resource type="wood" value="lots"/>)", "wood", 0, 0.0f},
        {R"(<Resource value="2"/>)", "", 2, 0.0f},
    };
    for (const Case& c : kCases)
    {
        CGameResource resource;
        resource.Load(*Element(c.xml));
        EXPECT_EQ(resource.GetName().View(), c.name) << c.xml;
        EXPECT_EQ(resource.GetCount(), c.quantity) << c.xml;
        EXPECT_FLOAT_EQ(resource.GetStep(), c.step) << c.xml;
    }
    EXPECT_EQ(m_Log.Count("Settings value 'lots' of 'value' is not a number"), 1u);

    // A resource without a description keeps the name it was given, with empty texts and a price
    // of 0. An artefact loaded from XML behaves differently and loses an unknown name.
    CGameResource unknown("moonstone", 3);
    EXPECT_EQ(unknown.GetName().View(), "moonstone");
    EXPECT_TRUE(unknown.GetImage().Empty());
    EXPECT_TRUE(unknown.GetTitle().empty());
    EXPECT_FLOAT_EQ(unknown.GetPrice(), 0.0f);
    EXPECT_EQ(unknown.AddCount(-5), -2) << "elements never clamp";
    EXPECT_EQ(m_Log.Count("Couldn't find element 'moonstone' in collection"), 1u);
}

TEST_F(FundElements, CountsMergedFromARewardSaturateAtThe32BitRange)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case
    {
        int32_t count;
        int32_t amount;
        int32_t sum;
    };
    // The first sum would be 3600000061, above the maximum of 2147483647, so it stops there; the
    // third is its mirror at the minimum. The last two rows stay in range and must come out exact,
    // including kMax + kMin = -1.
    const Case kCases[] = {
        {1800000000, 1800000061, kMax}, {kMax, 1, kMax},           {-1800000000, -1800000061, kMin},
        {kMin, -1, kMin},               {kMax, kMin, -1},          {5, -7, -2},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " + " + std::to_string(c.amount));
        // Both element types run through the same rows, and the returned sum must equal the stored
        // count.
        CGameResource resource("wood", c.count);
        EXPECT_EQ(resource.AddCount(c.amount), c.sum);
        EXPECT_EQ(resource.GetCount(), c.sum);
        CGameArtefact artefact("trowel", c.count);
        EXPECT_EQ(artefact.AddCount(c.amount), c.sum);
        EXPECT_EQ(artefact.GetCount(), c.sum);
    }

    // A reward whose two names differ only past the short string's length merges into one element.
    const std::string prefix(100, 'g');
    game::ArtefactList artefacts;
    // The names are 102 characters long and differ only in the last one. Once shortened they are
    // equal, so the second call adds to the first entry, and the sum saturates as well.
    game::AddArtefact(artefacts, CGameArtefact((prefix + "_a").c_str(), 1800000061));
    game::AddArtefact(artefacts, CGameArtefact((prefix + "_b").c_str(), 1800000000));
    ASSERT_EQ(artefacts.size(), 1u);
    EXPECT_EQ(artefacts[0].GetCount(), kMax);
    game::ResourceList resources;
    game::AddResource(resources, CGameResource("energy", 1800000000));
    game::AddResource(resources, CGameResource("energy", 1800000061));
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].GetCount(), kMax);
}

TEST_F(FundElements, ArtefactReadsFundXmlAndShowsTheCollectionItemsImage)
{
    CGameArtefact known;
    known.Load(*Element(R"(<Artefact type="saw" value="2"/>)"));
    EXPECT_EQ(known.GetKind(), game::kFundArtefact);
    EXPECT_EQ(known.GetName().View(), "saw");
    EXPECT_EQ(known.GetPrice(), 3);
    EXPECT_EQ(known.GetCount(), 2);

    CGameArtefact unknown;
    // A count set beforehand shows that "value" is still read when the name is unknown: 7 becomes
    // 2 while the name ends up empty.
    unknown.SetCount(7);
    unknown.Load(*Element(R"(<Artefact type="nothing" value="2"/>)"));
    EXPECT_TRUE(unknown.GetName().Empty());
    EXPECT_EQ(unknown.GetCount(), 2);
    CGameArtefact keeps;
    keeps.SetCount(7);
    keeps.Load(*Element(R"(<Artefact type="saw"/>)"));
    EXPECT_EQ(keeps.GetCount(), 7) << "without \"value\" the count stays";

    // A price entry names an artefact without an image of its own: it shows the player's item,
    // whatever the player holds of it; without the player's funds, nothing.
    const CGameArtefact price("hammer", 1);
    EXPECT_FALSE(price.HasOwnImage());
    EXPECT_TRUE(price.GetImage().Empty()) << "no funds holder yet";
    // The same const object had no image a moment ago. The image is looked up at each call, so a
    // price entry built before the holder exists still works later.
    Holder();
    // The starting funds gave two hammers; at 0 the image must still be found.
    SetOwnCount("hammer", 0);
    EXPECT_EQ(price.GetImage().View(), "img_hammer");
    EXPECT_TRUE(CGameArtefact("stranger", 1).GetImage().Empty());
}

TEST_F(FundElements, HintSuperArtefactIsAnArtefactAndAHint)
{
    // Must be in place before Holder() builds the hint collections, or the lamp would not have
    // search mode 1 below.
    m_Services.hints->init = [](game::CHogHint& hint, const game::HintAdditionalInfoDescr& description)
    {
        if (description.GetHogMode().View() == "shape")
            hint.SetSearchMode(1);
    };
    game::CFundsHolder& holder = Holder();
    // A cast to a reference throws when the type does not match, so this line also proves that the
    // head item really is a hint super artefact.
    auto& lamp = dynamic_cast<game::CHintSuperArtefact&>(
        game::FindCollection(holder.GetCollections().GetHints(), S("lamp_set"))->GetHeadItem());
    EXPECT_EQ(lamp.GetKind(), game::kFundArtefact);
    EXPECT_TRUE(lamp.IsHintItem());
    EXPECT_EQ(lamp.GetSearchMode(), 1);
    EXPECT_EQ(Narrow(lamp.GetTitle()), "Lamp");
    EXPECT_EQ(lamp.GetImage().View(), "img_lamp_upgr_1");
    // The level may lie beyond the image list; the look-up then settles on the last entry.
    lamp.SetUpgradeLevel(2);
    EXPECT_EQ(lamp.GetImageName().View(), "img_lamp_upgr_1") << "above the list: its last image";
    EXPECT_TRUE(lamp.IsAvailable()) << "a hint collection without a quest";

    struct Case
    {
        int count;
        int after;
    };
    // Using one never leaves a negative count: 3 becomes 2, 0 stays 0, and -2 is brought up to 0.
    for (const Case& c : {Case{0, 0}, Case{3, 2}, Case{-2, 0}})
    {
        lamp.SetCount(c.count);
        lamp.UseOne();
        EXPECT_EQ(lamp.GetCount(), c.after) << c.count;
    }
    // The last row left the count at 0, so one added charge must read as 1.
    lamp.AddOne();
    EXPECT_EQ(lamp.CGameArtefact::GetCount(), 1) << "the charges are the artefact count";

    // The caller owns the clone, which keeps its hint type and image list although it is held
    // through the artefact base.
    std::unique_ptr<CGameArtefact> copy = lamp.Clone();
    ASSERT_TRUE(copy->IsHintItem());
    EXPECT_EQ(dynamic_cast<game::CHintSuperArtefact&>(*copy).GetImages(), lamp.GetImages());
}

// The collection panel's hint levels and the quests' "no place for this hint" message name the
// search modes through one look-up; a title the strings lack shows the strings' not-found text.
TEST_F(FundElements, SearchModeTitlesAreStrings1063To1065)
{
    // The id is 1063 plus the mode, and 1064 is left out here, so mode 1 reaches the not-found
    // text.
    testing_support::AddStringsTable(m_Strings, {{1063, u"text"}, {1065, u"pairs"}});
    EXPECT_EQ(Narrow(game::GetSearchModeTitle(0)), "text");
    EXPECT_EQ(Narrow(game::GetSearchModeTitle(2)), "pairs");
    EXPECT_EQ(Narrow(game::GetSearchModeTitle(1)), "! string 1064 is not found !");
    // Modes outside 0 to 2 give empty text, not the not-found text, so neighbouring ids such as
    // 1062 or 1066 never show through.
    for (const int mode : {-1, 3, game::CHogHint::kNoSearchMode})
        EXPECT_TRUE(game::GetSearchModeTitle(mode).empty()) << mode;
}

} // namespace
} // namespace economy_test
