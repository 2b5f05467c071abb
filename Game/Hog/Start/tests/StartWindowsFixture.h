/*
 * Builds small GUI layouts as strings and surrounds the start windows with scripted services, so
 * that a test can open one, press it and read back what it shows. SetUp puts services,
 * descriptions, templates and the map window in place. A test then usually saves funds with
 * Holder, opens a window with OpenAdventure, acts through Press and runs frames until it closes.
 * Text, Has and Own read the outcome from the widget tree and the funds holder. The windows work
 * on the fixture's own state objects, so whatever a test wants read at opening must be set before
 * it opens one.
 */
#pragma once
// The start windows' world: the game window fixture (frames by hand, packed GUI assets), the
// descriptions of tests/data, a funds holder over a saved funds state, the economy's recording
// services, scripted friends, sales and energy bank, a map drop manager whose window holds the HUD
// counters, a fake wall clock and a strings table. Every template the windows name is packed here.

#include "Game/Windows/Base/tests/WindowFixture.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/Start/CHogStartAdventureWindow.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/HogStartSales.h"
#include "Game/Services/IGameSession.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/EconomyServiceRecorders.h"
#include "testing/GameWorldClock.h"
#include "testing/HogStartStandIns.h"
#include "testing/PressWidget.h"
#include "testing/RewardsServiceRecorders.h"
#include "testing/StringsTableFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace startwin_test
{

// A button; without a place of its own, the fixture's templates give it one (PlaceButtons).
inline std::string Button(const std::string& id, const std::string& place = "")
{
    // The place is pasted in as raw attributes, and the template "b" exists only in assets packed
    // with the styles of AddTemplates.
    return "<button_widget id=\"" + id + "\" button_template=\"b\" text=\"B\" " + place + "/>";
}
// A place of x, y and a size of w x h, for a widget's attributes.
inline std::string At(int x, int y, int w, int h)
{
    // At(60, 20, 30, 30) gives x="60" y="20" width="30" height="30", ready to be pasted into a
    // tag.
    return "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\"";
}
// The text goes into the attribute unescaped, so it must hold no quotes or angle brackets.
inline std::string Label(const std::string& id, const std::string& text = "")
{
    return "<label_widget id=\"" + id + "\" text=\"" + text + "\"/>";
}
// The inner markup is nested as it stands, which lets calls to Box, Label and Button be combined
// into a tree.
inline std::string Box(const std::string& id, const std::string& inner = "",
                       const std::string& attributes = "")
{
    return "<box_widget id=\"" + id + "\" " + attributes + ">" + inner + "</box_widget>";
}
// A row of the price, side by side with the others at x.
inline std::string ResourceRow(const std::string& resource, int x)
{
    // The row's id is the resource name plus "_resource", as in "gold_resource", and Row builds
    // the same id to find it. The ids inside repeat from row to row, so look them up below a row
    // and not below the window. The add button spans 60 to 90 of the row's 100 units and so stays
    // inside it.
    return Box(resource + "_resource",
               "<image_widget id=\"resource_icon\" x=\"10\" y=\"20\" width=\"30\" height=\"30\"/>" +
                   Label("resource_value_label") + Box("check_resource_icon") +
                   Button("add_resource_button", At(60, 20, 30, 30)) + Label("new_price") + Box("line_red"),
               At(x, 100, 100, 60) + " abs_pos=\"true\"");
}

// A hint whose charges the test reads.
class CountedHint final : public game::CHogHint
{
public:
    // Stays available whatever the count is, so a test of the charges does not depend on
    // availability.
    bool IsAvailable() const override { return true; }
    int32_t GetCount() const override { return count; }
    void SetCount(int32_t value) override { count = value; }
    void AddOne() override { ++count; }
    // There is no floor: using a hint at 0 leaves -1, which lets a test notice one use too many.
    void UseOne() override { --count; }
    const ob::WString& GetTitle() const override { return title; }
    ob::ShortString GetImageName() const override { return {}; }
    int32_t count = 0;
    ob::WString title;
};

// Base fixture of the start window tests. It owns the services, states and windows, while several
// globals (the current parser, the funds holder, the scoped services) refer to them. TearDown
// therefore withdraws those globals while the members are still alive.
class StartWindowsTest : public window_test::WindowFixture
{
protected:
    // Starting time of the fake clock in milliseconds. Being fixed, it lets a test express
    // cooldowns as offsets from it.
    static constexpr int64_t kNowMs = 1'700'000'000'000;

    void SetUp() override
    {
        WindowFixture::SetUp();
        game::ProvideGenericWidgetCreators();
        // The templates packed further down use both types as tags, so the widget registry needs
        // creators for them.
        for (const char* type : {"scrolled_list", "avatar_image_widget"})
            ob::gui::WidgetTypeRegistry::Instance().Register(
                ob::ShortString(type), ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget(type)));
        m_Services = std::make_unique<testing_support::EconomyServices>();
        // Each scope publishes one of the fixture's own objects as the service of that interface.
        // The test keeps its pointer to the same object and can script it after SetUp.
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IGameSession>>(m_Session));
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IHogStartSales>>(m_Sales));
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IHogEventEnergyBank>>(m_Bank));
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IHogFriends>>(m_Friends));
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IRewardsMap>>(m_RewardsMap));
        m_Scopes.push_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Session->proofPurchase = false;
        // The lambda reads m_Fenrik when it is called, so a test may replace the hint later and
        // the service returns the new one.
        m_Services->hints->fenrik = [this] { return m_Fenrik; };

        std::vector<uint8_t> image;
        std::string error;
        // A failed conversion ends SetUp here with the converter's message, before a parser is
        // built on an incomplete image.
        ASSERT_TRUE(
            game::ConvertDescriptionsToBytes({std::string(OB_TEST_DATA_DIR) + "/descriptions"}, image, error))
            << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // The global gets a plain pointer while m_Master keeps the ownership, hence the reset to
        // null in TearDown.
        game::CMasterParser::SetCurrent(m_Master.get());
        // Texts are looked up by number, and this table supplies just these four. With "Wins %s!"
        // a test can check that a value was filled in: "Wins 5!" for a 5.
        testing_support::AddStringsTable(
            m_Strings, {{203, u"of"}, {501, u"Old library"}, {4985, u"Wins %s!"}, {601, u"Totem"}});
        // The virtual call works because SetUp runs after construction; in the fixture's
        // constructor an override would not be reached yet.
        if (PacksTemplates())
            AddTemplates();

        // The start windows open over this one. At 1024 by 768 it has room for their 600 by 400,
        // so the places a test presses lie within it.
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
        m_Map->SetSize(1024.0f, 768.0f);
        m_Drops = std::make_unique<game::CDropManager>();
        m_Drops->SetWindow(m_Map.get());
        // The rewards map is given plain pointers; the fixture keeps the owners.
        m_RewardsMap->mapManager = m_Drops.get();
        m_RewardsMap->mapWindow = m_Map.get();
        // The same id as in Hog(), so the saved state and the description belong to one scene.
        m_State.m_HogId.Set(ob::ShortString("hog_a"));
        m_State.m_Mode.Set(0);
    }
    void TearDown() override
    {
        // The windows and the drop manager go first, while the services, funds and descriptions
        // they may use are still there. The scopes are cleared before m_Services and before the
        // base fixture is torn down.
        m_Map = nullptr;
        m_Drops.reset();
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
        m_Scopes.clear();
        m_Services.reset();
        WindowFixture::TearDown();
    }

    // False where a test registers the sample content's templates instead.
    virtual bool PacksTemplates() const { return true; }

    // A holder over a state saved once: the gems and the resources.
    game::CFundsHolder& Holder(int gems, const std::vector<std::pair<const char*, int>>& resources)
    {
        // Removing the former holder lets a test call this more than once. Only the listed
        // resources are written to m_Funds: after a call with gold 10, a second call that lists
        // just food does not reset gold.
        game::CFundsHolder::Destroy();
        m_Funds.m_Saved.Set(true);
        m_Funds.m_Gems.Set(gems);
        m_Funds.m_RealGems.Set(0);
        for (const auto& [name, count] : resources)
            m_Funds.GetResourceState(ob::ShortString(name)).m_Quantity.Set(count);
        // A bare root element gives the holder a readable configuration without settings. The
        // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = "<?xml version=\"1.0\"?><game/>";
        EXPECT_TRUE(config->ReadXml(xml.data(), xml.size()));
        game::CFundsHolder& holder = game::CFundsHolder::Create(config);
        // The state has to be filled before this point, since the holder takes its funds from it
        // here.
        holder.Load(m_Funds);
        return holder;
    }
    static int Own(const char* resource)
    {
        // Needs a holder, so call Holder first.
        return game::CFundsHolder::Instance()->GetResource(ob::ShortString(resource)).GetCount();
    }

    static game::CFundRates Price(const std::vector<std::pair<const char*, int>>& resources)
    {
        game::CFundRates rates;
        for (const auto& [name, count] : resources)
            rates.AddResource(game::CGameResource(name, count));
        return rates;
    }
    game::HogDescription Hog() const { return m_Master->GetHog(ob::ShortString("hog_a")); }

    // An adventure window opened over the map window.
    game::CHogStartAdventureWindow* OpenAdventure(const game::CFundRates& price,
                                                  const game::CFundRates& shown)
    {
        // The rewards come from m_Rewards, so fill that before opening. The local reference ends
        // on return and the result is a plain pointer: use it only while the map window still
        // holds the window, not after waiting for it to close.
        auto window =
            ob::misc::MakeRef<game::CHogStartAdventureWindow>(Hog(), m_State, price, shown, m_Rewards);
        window->Open(*m_Map);
        return window.get();
    }
    game::CHogStartAdventureWindow* OpenAdventure(const game::CFundRates& price)
    {
        // Price and shown price are the same here; a test of a discount passes two different ones
        // to the other overload.
        return OpenAdventure(price, price);
    }

    void ActivateMapBooster(int type, int value)
    {
        // Adds a record and replaces none, so two calls with one type leave two active records.
        auto record = std::make_shared<game::MapBoosterRecord>();
        record->type = type;
        record->value = value;
        record->active = true;
        m_Services->map->boosters->records.push_back(record);
    }

    static ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& root, const char* name)
    {
        return game::FindChildWidget(root, name);
    }
    // The widget of the resource's row.
    static ob::gui::CBaseWidget& Row(const ob::gui::CBaseWidget& root, const char* resource)
    {
        // Starting from the row picks the right one among children that share an id, such as the
        // "resource_value_label" found in all five.
        ob::gui::CBaseWidget* row = Part(root, (std::string(resource) + "_resource").c_str());
        EXPECT_NE(row, nullptr) << resource;
        return *row;
    }
    static std::string Text(const ob::gui::CBaseWidget& root, const char* name)
    {
        // A button is replaced by its own label, so both kinds of widget can be read by name. The
        // marker "<no label>" keeps a missing widget or label apart from a label whose text is
        // empty.
        ob::gui::CBaseWidget* widget = Part(root, name);
        if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
            widget = button->GetLabel().get();
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget);
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : std::string("<no label>");
    }
    static bool Has(const ob::gui::CBaseWidget& root, const char* name, uint32_t flags)
    {
        // A missing widget answers false, so a false result alone does not prove that the widget
        // exists.
        ob::gui::CBaseWidget* widget = Part(root, name);
        return widget != nullptr && widget->HasFlags(flags);
    }
    static bool Closed(const ob::gui::CBaseWidget& root, const char* name)
    {
        // True between the closing of a part and its removal from the tree; once it is gone, the
        // lookup finds nothing and this is false again.
        return Has(root, name, ob::gui::kWidgetPendingRemoval);
    }
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        return Has(root, name, ob::gui::kWidgetHidden);
    }
    static bool ButtonDisabled(const ob::gui::CBaseWidget& root, const char* name)
    {
        // Also false when the name belongs to a widget that is not a button.
        auto* button = dynamic_cast<ob::gui::CButtonWidget*>(Part(root, name));
        return button != nullptr && button->GetState() == ob::gui::kButtonDisabled;
    }
    // A player's press, through the input dispatch at the widget's place.
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        // The ASSERT leaves only this helper; the test goes on with the failure recorded.
        ob::gui::CBaseWidget* widget = Part(root, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    template <typename T> static T* ModalChild(ob::gui::CWindow& window)
    {
        // Null both without a modal child and when the child is of another type, so the result
        // also tells which window opened.
        return dynamic_cast<T*>(window.GetModalChild().get());
    }
    // Frames until the window's modal child is gone.
    bool FramesUntilClosed(ob::gui::CWindow& owner, int limit = 80)
    {
        // Frames run on the map window whatever the owner is. Pass the map to wait for a start
        // window to go, or the start window to wait for one opened over it. The owner is held by
        // reference and must live through the wait.
        return FramesUntil(
            *m_Map, [&owner] { return !owner.GetModalChild(); }, limit);
    }

    std::unique_ptr<testing_support::EconomyServices> m_Services;
    // The scopes have different types; shared_ptr<void> holds them in one list and still destroys
    // each one correctly.
    std::vector<std::shared_ptr<void>> m_Scopes;
    std::shared_ptr<testing_support::HogStartScriptedSales> m_Sales =
        std::make_shared<testing_support::HogStartScriptedSales>();
    std::shared_ptr<testing_support::HogStartScriptedEnergyBank> m_Bank =
        std::make_shared<testing_support::HogStartScriptedEnergyBank>();
    std::shared_ptr<testing_support::HogStartScriptedFriends> m_Friends =
        std::make_shared<testing_support::HogStartScriptedFriends>();
    // Must stay declared before m_RewardsMap, which is constructed from it, because members are
    // initialised in order of declaration.
    testing_support::RewardsJournal m_RewardsJournal;
    std::shared_ptr<testing_support::RewardsScriptedMap> m_RewardsMap =
        std::make_shared<testing_support::RewardsScriptedMap>(m_RewardsJournal);
    std::shared_ptr<game_test::CFakeGameClock> m_Clock = std::make_shared<game_test::CFakeGameClock>(kNowMs);
    std::shared_ptr<CountedHint> m_Fenrik = std::make_shared<CountedHint>();
    std::unique_ptr<game::CMasterParser> m_Master;
    ob::res::CStringsFactory m_Strings{false};
    // Outlives the holder that is loaded from it, since TearDown destroys the holder before the
    // members go.
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds_state")};
    game::CHogState m_State{nullptr, ob::ShortString("hog_a")};
    game::CFundRates m_Rewards;
    window_test::TestWindowPtr m_Map;
    std::unique_ptr<game::CDropManager> m_Drops;

private:
    // A template whose buttons a player can press: each without a place gets one.
    void AddGui(const std::string& id, const std::string& gui, const std::string& styles)
    {
        AddGuiAsset(id, testing_support::PlaceButtons(gui), styles);
    }
    void AddTemplates()
    {
        // The short ids the markup refers to: "b" for buttons, whose labels use "l", and "c" for
        // the checkbox of the purchase window.
        const std::string styles = "<GUITemplates><button_template id=\"b\" label_template=\"l\"/>"
                                   "<label_template id=\"l\"/><checkbox_template id=\"c\"/></GUITemplates>";
        // The parts common to the three start windows; each window adds its own to them below.
        std::string body =
            Box("title_image", Label("title_label")) + Label("score_label_1") + Box("one_fire_progress") +
            "<progress_bar_widget id=\"one_fire_score_progress\" width=\"100\" height=\"10\"/>" +
            Label("one_fire_score_label");
        // Rows are 100 wide and 110 apart, so they start at 20, 130, 240, 350 and 460. The last
        // ends at 560, inside the window's 600, and no row covers another's add button.
        int x = 20;
        for (const char* resource : {"gold", "food", "wood", "fire", "energy"})
        {
            body += ResourceRow(resource, x);
            x += 110;
        }
        // The places keep pressable parts apart. The right list button ends at 400, before the
        // friend box at 420, and that box ends at 330, above the search button at 340. In a list
        // 120 wide, two reward icons of 50 fit fully, so a third gives the page buttons something
        // to scroll to.
        body +=
            Box("discount_title", Label("procent_to_sale")) +
            "<scrolled_list id=\"reward_list\" width=\"120\" height=\"50\"/>" +
            Box("list_boosters", Label("title")) +
            Box("friend_hint_widget",
                Box("friends_hint") + Box("no_friends_hint", Label("cooldown_timer")) +
                    Button("change_friend", At(0, 70, 80, 24)),
                At(420, 230, 160, 100)) +
            Button("close_button", At(560, 8, 30, 30)) + Button("search_button", At(460, 340, 100, 40)) +
            Button("list_button_left", At(20, 250, 30, 30)) + Button("list_button_right", At(370, 250, 30, 30));
        const std::string window = "<window id=\"%s\" width=\"600\" height=\"400\">";
        // Captures the body by reference, so it must be complete before the first call.
        auto windowOf = [&](const std::string& id, const std::string& extra)
        { return "<window id=\"" + id + "\" width=\"600\" height=\"400\">" + body + extra + "</window>"; };
        // One asset carries the three windows and the reward icon, because each start window loads
        // this package first. The texts "as laid out" show whether a window has written to the
        // label or left it alone, and the two %s of "decor_descr" check that both values are
        // filled in.
        AddGui(
            "hog_start_window_02",
            "<GUI>" + windowOf("hog_start_window_02", "") +
                windowOf("hog_start_chest_window",
                         "<image_widget id=\"booster_image\"/>" + Label("booster_descr", "as laid out")) +
                windowOf("hog_start_decor_quest_window", Label("decor_descr", "Build %s, then %s") +
                                                             "<image_widget id=\"decor_image\"/>" +
                                                             Label("greenfires", "as laid out")) +
                Box("hog_start_window_reward_icon",
                    std::string("<image_widget id=\"icon\"/><button_widget id=\"artefact_button\" "
                                "button_template=\"b\" ") +
                        At(0, 0, 50, 50) + ">" +
                        Label("fake_artefact_name") + "</button_widget>",
                    "width=\"50\" height=\"50\"") +
                "</GUI>",
            styles);
        // The three resource boxes each hold a "count" label, so a test must look it up below the
        // box of the resource.
        AddGui("buy_in_addition_window",
                    "<GUI><window id=\"buy_in_addition_window\" width=\"300\" height=\"200\">" +
                        Box("gold", Label("count")) + Box("food", Label("count")) +
                        Box("wood", Label("count")) + Label("price") + Button("find_button") +
                        Button("buy_button") + Button("close_button") + "</window></GUI>",
                    styles);
        std::string bank = "<GUI><window id=\"bank_window\">" + Label("crystals_value") + Box("close_button");
        AddGui("bank_window", bank + "</window></GUI>", styles);
        AddGui(
            "purchase_confirm_window",
            "<GUI><window id=\"purchase_confirm_window\" width=\"300\" height=\"200\">"
            "<checkbox_widget id=\"check_purchase_confirm\" checkbox_template=\"c\"/>" +
                Label("price_label") + Label("crystals") + Button("buy_button") + Button("no_button") +
                "</window></GUI>",
            styles);
        AddGui("shop_window",
                    "<GUI><window id=\"shop_window\">" + Label("gems_count") + Box("close_button") +
                        "</window></GUI>",
                    styles);
        // The friend and facebook widgets stand beside the window as templates of their own. The
        // timer, the cooldown cover and the selection start hidden, so finding one visible means
        // that the code has shown it.
        AddGui("hog_friends_hint_window",
                    "<GUI><window id=\"hog_friends_hint_window\" width=\"600\" height=\"400\">" +
                        Box("friends_scroll_widget") + Button("choose_button") + Button("close_button") +
                        "</window><widget id=\"friend_widget\" width=\"100\" height=\"120\">" +
                        Label("name") + "<avatar_image_widget id=\"face_of_friend\"/>" + Box("hint_widget") +
                        "<image_widget id=\"hint_icon\"/>" +
                        "<label_widget id=\"cooldown_timer\" hidden=\"true\"/>" +
                        "<box_widget id=\"avatar_cooldown\" hidden=\"true\"/>" +
                        "<clip_widget id=\"selection\" hidden=\"true\"/></widget>"
                        "<widget id=\"facebook_widget\" width=\"100\" height=\"120\"/></GUI>",
                    styles);
        AddGui("info_window",
                    "<GUI><window id=\"info_window\">" + Box("title_image", Label("title_label")) +
                        "<image_widget id=\"icon\"/>" + Label("desc") + "</window></GUI>",
                    styles);
    }
};

} // namespace startwin_test
