// The chest's time-out window over the player's map window as the game builds it: the map window's
// own screen and round seams, and the chest's window hosts the game installs
// (InstallChestWindowServices). Too few crystals for more time open the bank over the time-out
// window, which stays the map window's, so the chest keeps waiting for the player's answer.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Chest/CChest.h"
#include "Game/Chest/Windows/ChestRoundWindows.h"
#include "Game/Chest/Windows/ChestWindows.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/ChestWindows.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/core/CSettingsGroup.h"
#include "testing/PressWidget.h"

namespace
{

class ChestTimeoutOnTheMapWindowTest : public map_window_test::MapWindowTest
{
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        const std::string styles =
            R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/><label_template id="l"/></GUITemplates>)";
        ASSERT_TRUE(m_Clips.AddGui("chest_start_end_window", testing_support::PlaceButtons(R"(<?xml version="1.0"?><GUI>
            <window id="chest_start_end_window" width="600" height="400"><label_widget id="title_label"/>
              <image_widget id="title_image"/><label_widget id="label_descr1" text="Out of time for %s"/>
              <image_widget id="image_chest_01"/><label_widget id="price"/>
              <box_widget id="timer_chest_end"/><box_widget id="start_chest_text"/><box_widget id="button_chest_show"/>
              <button_widget id="close_button" button_template="b"/>
              <button_widget id="accept_button" button_template="b"/></window></GUI>)"),
                                   styles));
        ASSERT_TRUE(m_Clips.AddGui("bank_window", R"(<?xml version="1.0"?><GUI><window id="bank_window" width="500" height="300"/></GUI>)",
                                   styles));

        // The player's crystals, and the chest that ran out of time: 25 crystals buy 600 s more.
        game::CFundsHolder::Destroy();
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string text = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(text.data(), text.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        auto chests = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml =
            R"(<?xml version="1.0"?><chests play_time="3600" continue_time="600" continue_price="25"/>)";
        ASSERT_TRUE(chests->ReadXml(xml.data(), xml.size()));
        m_Chest = std::make_unique<game::CChest>(nullptr);
        m_Chest->LoadConfig(*chests);
        // Bought at once, no confirmation asked.
        m_World.m_LocalSettings->m_ProofPurchase = false;
    }
    void TearDown() override
    {
        m_Window.reset();
        m_Chest.reset();
        game::CFundsHolder::Destroy();
        MapWindowTest::TearDown();
    }

    void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
        WindowFrames(2);
    }

    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    std::unique_ptr<game::CChest> m_Chest;
    game::CScopedService<game::IChestWindows> m_ChestWindows{nullptr};
    game::CScopedService<game::IChestRoundWindows> m_ChestRounds{nullptr};
    game::CScopedService<game::IChestScreen> m_ChestScreen{nullptr};
};

TEST_F(ChestTimeoutOnTheMapWindowTest, TooFewCrystalsOpenTheBankOverTheTimeoutWindowAndTheChestWaits)
{
    game::InstallChestWindowServices();
    Open();
    WindowFrames(5);
    game::CFundsHolder& holder = *game::CFundsHolder::Instance();
    holder.AddGems(20);
    const int mode = m_Chest->GetMode();

    m_Chest->OpenTimeoutWindow();
    for (int i = 0; i < 60 && m_Window->GetModalChild() == nullptr; ++i)
        WindowFrame();
    ob::gui::WindowPtr timeout = m_Window->GetModalChild();
    ASSERT_NE(dynamic_cast<game::CChestTimeoutWindow*>(timeout.get()), nullptr) << "queued over the map window";

    // The player's press, through the map window's input, with five crystals too few.
    Press(*timeout, "accept_button");
    WindowFrames(30);
    EXPECT_EQ(m_Window->GetModalChild(), timeout) << "the time-out window stays the map window's";
    ob::gui::WindowPtr bank = timeout->GetModalChild();
    EXPECT_NE(dynamic_cast<game::CCrystalsBankWindow*>(bank.get()), nullptr) << "the bank is over it";
    EXPECT_TRUE(m_Chest->IsTimeoutWindowOpen());
    EXPECT_EQ(m_Chest->GetMode(), mode) << "no cooldown";
    EXPECT_EQ(holder.GetGems(), 20);

    // Crystals bought in the bank, which closes: the same window now buys the time.
    holder.AddGems(10);
    timeout->CloseModalChild();
    bank = nullptr;
    WindowFrames(2);
    EXPECT_EQ(m_Window->GetModalChild(), timeout);
    Press(*timeout, "accept_button");
    timeout = nullptr; // the chest hears the result when the window goes
    for (int i = 0; i < 60 && m_Window->GetModalChild() != nullptr; ++i)
        WindowFrame();
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);
    EXPECT_FALSE(m_Chest->IsTimeoutWindowOpen());
    EXPECT_EQ(m_Chest->GetMode(), mode);
    EXPECT_EQ(holder.GetGems(), 5);
}

} // namespace
