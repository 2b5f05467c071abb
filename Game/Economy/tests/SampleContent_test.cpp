// The sample content's descriptions and "properties/game.xml" start a new game's funds.

#include "EconomyFixture.h"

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
    EXPECT_EQ(holder.GetCollections().GetHints().size(), 1u);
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

} // namespace
} // namespace economy_test
