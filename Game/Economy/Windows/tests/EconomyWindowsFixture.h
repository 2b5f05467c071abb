#pragma once
// The economy windows' world: the game window fixture (frames by hand, packed GUI assets), the
// descriptions of tests/data, a funds holder over a saved funds state, the economy's recording
// services and the bank, store, user and map-window stand-ins. Every template the windows name is
// packed from XML here.

#include "Game/Windows/Base/tests/WindowFixture.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/IGameSession.h"
#include "Game/State/Classes/CFundsState.h"
#include "testing/EconomyServiceRecorders.h"
#include "testing/EconomyWindowsStandIns.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <memory>
#include <string>
#include <thread>

namespace econwin_test
{

// The template name "b" has to match the button_template id in the styles of AddTemplates.
inline std::string Button(const std::string& id)
{
    return "<button_widget id=\"" + id + "\" button_template=\"b\" text=\"BUY\"/>";
}
inline std::string Label(const std::string& id)
{
    return "<label_widget id=\"" + id + "\"/>";
}
// The attributes go into the tag as they are, so the caller writes them as complete name="value"
// pairs with their own quotes.
inline std::string Box(const std::string& id, const std::string& attributes = "")
{
    return "<box_widget id=\"" + id + "\" " + attributes + "/>";
}

class EconomyWindowsTest : public window_test::WindowFixture, protected testing_support::WidgetQueries
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // After the fixture's registry reset: the stand-ins install themselves.
        m_Services = std::make_unique<testing_support::EconomyServices>();
        m_BankScope = std::make_unique<game::CScopedService<game::IEconomyBank>>(m_Bank);
        m_StoreScope = std::make_unique<game::CScopedService<game::IBankPurchases>>(m_Store);
        m_UserScope = std::make_unique<game::CScopedService<game::IUserIdentity>>(m_User);
        m_SessionScope = std::make_unique<game::CScopedService<game::IGameSession>>(m_Session);
        m_MapWindowsScope = std::make_unique<game::CScopedService<game::IOccupationWindows>>(m_MapWindows);
        // With proofPurchase off a purchase goes through without asking. Tests of the confirmation
        // window switch it on before they press a buy button.
        m_Session->proofPurchase = false;

        std::vector<uint8_t> image;
        std::string error;
        // A failure here leaves only this SetUp. A derived SetUp that called it carries on, and
        // TearDown still runs, so both have to cope with a missing parser and parent.
        ASSERT_TRUE(
            game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // The current parser is a plain pointer and m_Master stays the owner, which is why
        // TearDown clears it before the fixture is destroyed.
        game::CMasterParser::SetCurrent(m_Master.get());
        // The virtual call works because SetUp runs after construction; from the constructor it
        // would not reach a derived override.
        if (PacksTemplates())
            AddTemplates();
        m_Parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
        m_Parent->SetSize(800.0f, 600.0f);
    }
    void TearDown() override
    {
        // No price thread may outlive the test's services.
        m_Store->Release();
        // The wait has no time limit: a price thread that doesn't end hangs the run here instead
        // of failing the test.
        while (game::RunningBankPriceThreads() > 0)
            std::this_thread::yield();
        // The parent goes first, so that windows still open under it can be destroyed while the
        // funds holder, the parser and the services exist.
        m_Parent.reset();
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
        // The scopes end in the reverse order of their creation in SetUp.
        m_MapWindowsScope.reset();
        m_SessionScope.reset();
        m_UserScope.reset();
        m_StoreScope.reset();
        m_BankScope.reset();
        m_Services.reset();
        WindowFixture::TearDown();
    }

    // False where a test registers the sample content's templates instead.
    virtual bool PacksTemplates() const { return true; }

    // A holder over a state saved once, with the gems (earned, bought).
    game::CFundsHolder& Holder(int gems, int realGems)
    {
        // Replacing the old holder lets a test call this once per case. References and artefact
        // pointers taken from the previous holder are dead afterwards.
        game::CFundsHolder::Destroy();
        m_State.m_Saved.Set(true);
        m_State.m_Gems.Set(gems);
        m_State.m_RealGems.Set(realGems);
        // The configuration is an empty root element, so the funds come from m_State and from what
        // a test adds later, not from configured values.
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = "<?xml version=\"1.0\"?><game/>";
        EXPECT_TRUE(config->ReadXml(xml.data(), xml.size()));
        game::CFundsHolder& holder = game::CFundsHolder::Create(config);
        // The holder stays tied to m_State after loading: gems set there later show up in GetGems,
        // and a payment shows up in the state. The confirmation tests depend on this.
        holder.Load(m_State);
        return holder;
    }

    // The six crystals options of the map's bank, and one of a sale.
    void AddCrystalOptions()
    {
        // The numbers follow the id so that options can't be mistaken for one another: option 3 is
        // added with 300, 30 and "gems_3".
        for (int id = 1; id <= 6; ++id)
            m_Bank->Add("crystals", id, 100 * id, 10 * id, "gems_" + std::to_string(id));
        m_Bank->Add("sale_crystals", 1, 300, 0, "sale_gems");
    }

    // The part, failing the test when there is none.
    static ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* name)
    {
        return testing_support::ExpectedPart(root, name);
    }
    // A player's press at the named widget's place (testing/PressWidget.h).
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = Part(root, name);
        // The assertion returns from Press alone. The calling test continues after a missing
        // widget, though it is already marked as failed.
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // The modal child of the window, as the game window type T, or null.
    template <typename T> static T* ModalChild(ob::gui::CWindow& window)
    {
        // Null stands both for no modal child and for one of another type. The pointer doesn't own
        // the window, so it must not be used once that child has closed.
        return dynamic_cast<T*>(window.GetModalChild().get());
    }

    std::unique_ptr<testing_support::EconomyServices> m_Services;
    std::shared_ptr<testing_support::ScriptedBank> m_Bank = std::make_shared<testing_support::ScriptedBank>();
    std::shared_ptr<testing_support::ScriptedStore> m_Store =
        std::make_shared<testing_support::ScriptedStore>();
    std::shared_ptr<testing_support::ScriptedUser> m_User = std::make_shared<testing_support::ScriptedUser>();
    std::shared_ptr<testing_support::RecordingOccupationWindows> m_MapWindows =
        std::make_shared<testing_support::RecordingOccupationWindows>();
    std::unique_ptr<game::CScopedService<game::IEconomyBank>> m_BankScope;
    std::unique_ptr<game::CScopedService<game::IBankPurchases>> m_StoreScope;
    std::unique_ptr<game::CScopedService<game::IUserIdentity>> m_UserScope;
    std::unique_ptr<game::CScopedService<game::IGameSession>> m_SessionScope;
    std::unique_ptr<game::CScopedService<game::IOccupationWindows>> m_MapWindowsScope;
    std::unique_ptr<game::CMasterParser> m_Master;
    // The state belongs to the fixture and not to a holder, so it outlives each holder that loads
    // it; Holder overwrites its gems on every call.
    game::CFundsState m_State{nullptr, ob::ShortString("funds_state")};
    window_test::TestWindowPtr m_Parent;

private:
    // The layouts' buttons get places and sizes, so that the presses land on them.
    void AddPlaced(const std::string& id, const std::string& gui, const std::string& styles)
    {
        AddGuiAsset(id, testing_support::PlaceButtons(gui), styles);
    }
    void AddTemplates()
    {
        // One style sheet serves all the templates below. Its ids "b", "l" and "c" are the names
        // the buttons, the button labels and the checkbox refer to.
        const std::string styles = "<GUITemplates><button_template id=\"b\" label_template=\"l\"/>"
                                   "<label_template id=\"l\"/><checkbox_template id=\"c\"/></GUITemplates>";
        AddPlaced("message_box_window",
                    "<GUI><window id=\"message_box_ok\">" + Label("title") + Label("message") + Box("green") +
                        Button("ok_button") + "</window></GUI>",
                    styles);
        AddPlaced("bargain_window",
                    "<GUI><window id=\"bargain_window\"><image_widget id=\"icon\"/>" + Label("value") +
                        "<image_widget id=\"frame\"/>" + Button("ok_button") + Button("close_button") +
                        "</window></GUI>",
                    styles);
        AddPlaced(
            "purchase_confirm_window",
            "<GUI><window id=\"purchase_confirm_window\"><checkbox_widget id=\"check_purchase_confirm\" "
            "checkbox_template=\"c\"/>" +
                Label("price_label") + Label("crystals") + Button("buy_button") + Button("no_button") +
                "</window></GUI>",
            styles);
        // Six options get a value label, a bonus label and a buy button, named for example
        // "value_crystals_1", "bonus_crystals_1" and "buy_button_crystals_1". The seventh has a
        // button and no labels.
        std::string bank = "<GUI><window id=\"bank_window\">" + Label("crystals_value") + Button("close_button");
        for (int id = 1; id <= 6; ++id)
        {
            const std::string key = "crystals_" + std::to_string(id);
            bank += Label("value_" + key) + Label("bonus_" + key) + Button("buy_button_" + key);
        }
        AddPlaced("bank_window", bank + Button("buy_button_crystals_7") + "</window></GUI>", styles);
        // The layout test in Shop_test.cpp computes its positions from these offsets, gaps and the
        // container's x, so they change together. The container starts disabled so that the test
        // can see the shop enable it.
        AddPlaced(
            "shop_window",
            "<GUI><window id=\"shop_window\" left_offset=\"10\" top_offset=\"20\" dx=\"5\" dy=\"7\">" +
                Box("main_container", "x=\"30\" y=\"0\" abs_pos=\"true\" disabled=\"true\"") +
                Label("gems_count") + Label("resources_food") + Label("resources_gold") +
                Label("resources_wood") + Button("close_button") + Button("add_gems") + "</window></GUI>",
            styles);
        // The size of 50 by 40 enters the row positions. Both discont parts start hidden, so
        // finding them visible proves that the offer's bonus was applied.
        AddPlaced("shop_item_widget",
                    "<GUI><box_widget id=\"shop_item_widget\" width=\"50\" height=\"40\"><image_widget "
                    "id=\"back\"/>" +
                        Label("amount") + Label("price_label") +
                        "<label_widget id=\"discont\" hidden=\"true\"/>" +
                        "<image_widget id=\"discont_image\" hidden=\"true\"/>" + Button("buy_button") +
                        "</box_widget></GUI>",
                    styles);
        // No widget starts hidden here, so whatever a test finds hidden was hidden by the window's
        // own code.
        AddPlaced("occupier_info_window",
                    "<GUI><window id=\"occupier_info_window\">" + Label("title_label") + Label("desc") +
                        "<image_widget id=\"icon\"/>" + Label("artefact_desc") + Button("ok_button") +
                        Box("check_mark") + Button("get_button") + Button("buy_button") +
                        Label("price_label") + Button("close_button") + Button("patch_button") +
                        "</window></GUI>",
                    styles);
    }
};

} // namespace econwin_test
