// Every window of this library opens on the sample content's templates, with every widget its code
// names, and the shop shows the sample offers.

#include "EconomyWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/COccupationWindow.h"
#include "Game/Economy/Windows/CShopWindow.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "testing/ScreenBoxes.h"

#include <gtest/gtest.h>

namespace
{

class OneArtefactOccupier final : public game::IOccupier
{
public:
    ob::WString GetTitle() const override { return u"TROLL"; }
    ob::WString GetDescription() const override { return u"UNDER THE BRIDGE"; }
    game::CFundRates GetCurrentLevelRequirement() const override
    {
        game::CFundRates rates;
        rates.AddArtefact(game::CGameArtefact("idol", 2));
        return rates;
    }
};

class EconomyWindowsSampleContentTest : public econwin_test::EconomyWindowsTest
{
protected:
    bool PacksTemplates() const override { return false; }
    // The packages' pictures load, so picture boxes take the sizes a player sees.
    ob::res::CGraphicsFactory m_Images;
};

TEST_F(EconomyWindowsSampleContentTest, EveryWindowFindsItsWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    if (HasFatalFailure())
        return;
    auto shopFile = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(shopFile->LoadXmlFile(
        ob::fs::CPath::FromUtf8(std::string(OB_BUILT_CONTENT_DIR) + "/properties/shop.xml")));
    game::SetShopCatalogue(game::ReadShopCatalogue(*shopFile));
    Holder(40, 0);
    m_Bank->Add("crystals", 1, 100, 10, "gems_1");

    std::vector<game::GameWindowPtr> opened;
    opened.emplace_back(game::OpenCenteredWindow<game::CCrystalsBankWindow>(*m_Parent));
    game::CShopWindow* shop = game::OpenShopWindow(*m_Parent);
    opened.emplace_back(shop);
    opened.emplace_back(game::OpenCenteredWindow<game::COccupationWindow>(
        *m_Parent, std::make_shared<OneArtefactOccupier>()));
    size_t offers = 0;
    for (const ob::gui::WidgetPtr& child : shop->GetChildren())
        offers += dynamic_cast<game::CShopItemWidget*>(child.get()) != nullptr;
    EXPECT_EQ(offers, 5u);

    // What a player reads in the shop: the offers apart, each one's plate and parts inside it; the
    // counters (four digits each) and their buttons clear of each other.
    std::vector<testing_support::ScreenBox> boxes;
    for (const ob::gui::WidgetPtr& child : shop->GetChildren())
        if (dynamic_cast<game::CShopItemWidget*>(child.get()) != nullptr)
        {
            boxes.push_back(testing_support::DrawnBox(*child));
            EXPECT_TRUE(testing_support::DrawnBox(*shop).Holds(boxes.back())) << boxes.back() << " leaves the shop";
            for (const auto& part :
                 testing_support::DrawnBoxes(*child, {"back", "amount", "price_label", "discont", "buy_button"}))
                EXPECT_TRUE(boxes.back().Holds(part)) << part << " leaves " << boxes.back();
        }
    EXPECT_EQ(testing_support::Overlapping(boxes), "");
    const std::vector<std::string> counters = {"gems_count", "resources_food", "resources_gold", "resources_wood"};
    for (const std::string& counter : counters)
        game::SetPartText(*shop, counter.c_str(), u"9999");
    boxes = testing_support::DrawnBoxes(
        *shop, {"gems_count", "add_gems", "resources_food", "resources_gold", "resources_wood", "close_button"});
    EXPECT_EQ(boxes.size(), 6u);
    EXPECT_EQ(testing_support::Overlapping(boxes), "");
    m_Store->WaitForAnswers(1);
    game::ResetShopCatalogue();
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("is missing"), 0u) << m_Log.Text();
}

} // namespace
