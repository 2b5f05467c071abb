// The sample content's descriptions and "properties/game.xml" start a new game's funds.

#include "EconomyFixture.h"

#include "Game/Economy/CFund.h"
#include "Game/State/GameConstants.h"

#include <functional>

namespace economy_test
{
namespace
{

// The sample's descriptions, converted as the build converts them, behind the economy's services.
class EconomySampleContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes(
            {std::string(OB_SOURCE_DIR) + "/content/sources/descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
    }
    void TearDown() override
    {
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
    }

    testing_support::EconomyServices m_Services;
    decltype(game::BuildStaticDataParsers()) m_Master;
};

TEST_F(EconomySampleContent, NewGameStartsWithTheSampleFunds)
{
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(config->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_SOURCE_DIR) + "/content/properties/game.xml")));

    game::CFundsState state(nullptr, ob::ShortString("funds_state"));
    game::CFundsHolder& holder = game::CFundsHolder::Create(config);
    holder.Load(state);
    EXPECT_EQ(holder.GetGems(), 50);
    EXPECT_EQ(holder.GetResource(S("wood")).GetCount(), 100);
    EXPECT_EQ(holder.GetResource(S("gold")).GetCount(), 200);
    ASSERT_NE(holder.FindArtefact(S("copper_coin")), nullptr);
    EXPECT_EQ(holder.FindArtefact(S("copper_coin"))->GetCount(), 1);
    // The glass, the totem, the torch, the pairs rounds' amulet and dandelion and the shape rounds'
    // sphere, lamp and dust, a charge or more of each.
    ASSERT_EQ(holder.GetCollections().GetHints().size(), 8u);
    for (const game::CArtefactsCollection& hints : holder.GetCollections().GetHints())
        EXPECT_GE(hints.GetHeadItem().GetCount(), 1) << hints.GetHeadItem().GetName().View();
    EXPECT_EQ(holder.GetArtefactsPrice(S("coin_purse"), 1), 15) << "silver and gold coins missing";
    EXPECT_EQ(holder.GetCommunityVisitCrystals(), 3);
}

// A saved game holds the boosters' counts as resources, so every booster of the sample has a resource
// description: loading such a save asks for no name that is missing.
TEST_F(EconomySampleContent, ASavedGameFindsTheBoostersResources)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    auto boosters = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(boosters->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_SOURCE_DIR) + "/content/properties/HogBoosters.xml")));
    const ob::core::CSettingsGroup* list = boosters->FindGroup(S("HogBoosters"));
    ASSERT_NE(list, nullptr);

    game::CFundsState state(nullptr, S("funds_state"));
    state.m_Saved.Set(true);
    std::vector<std::string> ids;
    for (const auto& booster : list->GetChildren())
    {
        ids.push_back(booster->GetAttributeValue(S("id")));
        state.GetResourceState(S(ids.back().c_str())).m_Quantity.Set(2);
    }
    ASSERT_EQ(ids.size(), 3u);
    game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    holder.Load(state);
    for (const std::string& id : ids)
        EXPECT_EQ(holder.GetResource(S(id.c_str())).GetCount(), 2) << id;
    EXPECT_EQ(log.Count("Couldn't find element"), 0u) << log.Text();
}

// Every reward a sample quest gives reaches the saved funds: each of its artefacts belongs to one of
// the player's collections, and after the grant the saved collection state holds it. (An artefact of
// a holder the player's collections are not built from is read as an unnamed artefact and lost.)
TEST_F(EconomySampleContent, EveryQuestRewardReachesTheSavedFunds)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    auto quests = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(quests->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_SOURCE_DIR) + "/content/properties/quests/quests.xml")));
    game::CFundsState state(nullptr, S("funds_state"));
    game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    holder.Load(state);

    // Every "rewards" element, lines' children included, in document order.
    std::vector<std::pair<std::string, game::CFund>> rewards;
    std::function<void(const ob::core::CSettingsGroup&)> walk = [&](const ob::core::CSettingsGroup& node)
    {
        for (const auto& child : node.GetChildren())
        {
            if (child->GetName().View() == "rewards")
            {
                game::CFund fund;
                fund.Load(*child);
                rewards.emplace_back(node.GetAttributeValue(S("id")), std::move(fund));
            }
            walk(*child);
        }
    };
    walk(*quests);
    ASSERT_FALSE(rewards.empty());
    std::map<std::string, int> artefacts;
    for (const auto& [quest, fund] : rewards)
    {
        EXPECT_TRUE(fund.m_Collections.empty()) << quest << ": a quest gives no collection";
        for (const game::CGameArtefact& artefact : fund.m_Artefacts)
        {
            EXPECT_FALSE(artefact.GetName().Empty()) << quest << ": an artefact no collection knows";
            EXPECT_NE(holder.FindArtefact(artefact.GetName()), nullptr) << quest << " " << artefact.GetName().c_str();
            artefacts[std::string(artefact.GetName().View())] += artefact.GetCount();
        }
        holder.AddResources(fund.m_Resources);
        holder.AddArtefacts(fund.m_Artefacts);
    }
    EXPECT_EQ(artefacts["trowel"], 1) << "q01_library's artefact";

    holder.Save(state);
    for (const auto& [name, count] : artefacts)
    {
        const game::CArtefactsCollection* collection =
            game::CArtefactCollections::FindByArtefact(holder.GetCollections().GetRegular(), S(name.c_str()));
        ASSERT_NE(collection, nullptr) << name;
        const game::CArtefactsCollectionState* saved =
            state.m_ArtefactsCollections.FindCollectionState(collection->GetName());
        ASSERT_NE(saved, nullptr) << collection->GetName().c_str();
        const game::CArtefactState* member = saved->FindArtefactState(S(name.c_str()));
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->m_Count.Get(), count) << name;
    }
    EXPECT_EQ(log.Count("Couldn't find element"), 0u) << log.Text();
    EXPECT_EQ(log.Count("in none of the player's collections"), 0u) << log.Text();
}

// The decor quest's greenfires and every decor of "properties/decors.xml" (which its end and a decor
// taken off its place drop) are resources of the sample's descriptions, with their pictures: a
// granted one is kept through a save and a load.
TEST_F(EconomySampleContent, TheDecorQuestsFundsAreKept)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    auto decors = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(decors->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_SOURCE_DIR) + "/content/properties/decors.xml")));
    std::vector<std::string> ids = {"greenfire"};
    if (const ob::core::CSettingsGroup* list = decors->FindGroup(S("decorstore")))
        if (const ob::core::CSettingsGroup* items = list->FindGroup(S("decors")))
            for (const auto& decor : items->GetChildren())
                ids.push_back(decor->GetAttributeValue(S("id")));
    ASSERT_EQ(ids.size(), 3u);

    game::CFundsState state(nullptr, S("funds_state"));
    {
        game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
        holder.Load(state);
        for (const std::string& id : ids)
        {
            holder.AddResource(game::CGameResource(S(id.c_str()), 3));
            EXPECT_FALSE(holder.GetResource(S(id.c_str())).GetImage().Empty()) << id;
        }
        holder.Save(state);
        game::CFundsHolder::Destroy();
    }
    game::CFundsHolder& loaded = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    loaded.Load(state);
    for (const std::string& id : ids)
        EXPECT_EQ(loaded.GetResource(S(id.c_str())).GetCount(), 3) << id;
    EXPECT_EQ(log.Count("Couldn't find element"), 0u) << log.Text();
}

// Every currency and counter the game's code names has its description in the sample: the windows
// that count one (the hint collections window's tokens, the event's HUD) find it.
TEST_F(EconomySampleContent, EveryResourceTheGameNamesIsDescribed)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    game::CFundsState state(nullptr, S("funds_state"));
    game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    holder.Load(state);
    const game::GameConstants& c = game::Constants();
    for (const ob::ShortString& id : {c.wood, c.food, c.gold, c.eventToken, c.fire, c.greenfire, c.exp, c.energy,
                                      c.energyPremium, c.eventFire, c.eventScore, c.heart, c.hintFreezing,
                                      c.hogBoosterX6, c.hogBoosterMagnet})
        EXPECT_FALSE(holder.GetResource(id).GetImage().Empty()) << id.c_str();
    EXPECT_EQ(log.Count("Couldn't find element"), 0u) << log.Text();
}

// The chest drops its prize booster on the map as a resource of the booster's id: each booster the
// sample chest gives is described, so the drop finds its picture and shows no error box.
TEST_F(EconomySampleContent, EachChestPrizeIsDescribed)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.log");
    auto chests = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(chests->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_SOURCE_DIR) + "/content/properties/map/Chests.xml")));
    const ob::core::CSettingsGroup* boosters = chests->FindGroup(S("boosters"), true);
    ASSERT_NE(boosters, nullptr);
    game::CFundsState state(nullptr, S("funds_state"));
    game::CFundsHolder& holder = game::CFundsHolder::Create(ob::core::CSettingsGroup::MakeEmpty());
    holder.Load(state);
    for (const ob::core::SettingsGroupPtr& booster : boosters->GetChildren())
        EXPECT_FALSE(holder.GetResource(booster->GetFixedString(S("id"))).GetImage().Empty())
            << booster->GetAttributeValue(S("id"));
    EXPECT_FALSE(boosters->GetChildren().empty());
    EXPECT_EQ(log.Count("Couldn't find element"), 0u) << log.Text();
}

} // namespace
} // namespace economy_test
