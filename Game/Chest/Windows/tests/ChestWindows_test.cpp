// The chest's windows: the appear window's pacing, the start window's buttons and timer, the time-out
// window's purchase, the chest window's requirements, and the services-list button.

#include "Game/Chest/Windows/ChestWindows.h"

#include "Game/Chest/CChest.h"
#include "Game/Chest/Windows/ChestRoundWindows.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/ChestFeeds.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/SaveManager.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "os/text.h"
#include "testing/ChestServiceRecorders.h"
#include "testing/GameWorldClock.h"
#include "testing/GameWorldServices.h"
#include "testing/HogFinishServiceRecorders.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

namespace
{

// Stands in for the player's local settings. The flag is read on each call, so a test can turn the
// purchase confirmation on after the service is registered, as the time-out test does halfway.
class Settings final : public game::IMapLocalSettings
{
public:
    bool IsProofPurchase() const override { return m_Proof; }
    bool m_Proof = false;
};

// Counts the saves asked for and writes nothing. A test takes the count before an action and
// compares it afterwards, so saves made earlier don't matter.
class Saves final : public game::ISaveManager
{
public:
    void StoreSessionSaveId() override { ++m_Stores; }
    int m_Stores = 0;
};

// Gives each test a chest with no map around it. SetUp registers the services, adds the layouts,
// creates the funds holder and then loads the chest; the tests build the windows from that chest
// and drive them with frames and presses.
class ChestWindows : public window_test::WindowFixture
{
protected:
    // The layouts' buttons get places and sizes, so that the presses land on them.
    void AddGuiAsset(const std::string& id, const std::string& gui, const std::string& styles)
    {
        // The qualified name matters: an unqualified call with these arguments would come back to
        // this method without end.
        WindowFixture::AddGuiAsset(id, testing_support::PlaceButtons(gui), styles);
    }
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Each registration lasts as long as its object in m_Scopes, so the fakes serve the whole
        // test and leave in TearDown.
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IGameClock>>(m_Clock));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IMapLocalSettings>>(m_Settings));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IMapScreen>>(m_Screen));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::ISaveManager>>(m_Saves));
        m_Scopes.emplace_back(std::make_shared<game::CScopedService<game::IChestFeeds>>(m_Feeds));
        // The layouts below name button template "b", which itself needs label template "l", so
        // the same styles go with each of them.
        const std::string styles =
            R"(<GUITemplates><button_template id="b" label_template="l"/><label_template id="l"/></GUITemplates>)";
        // The start window and the time-out window share this layout. It therefore holds the parts
        // of both, and each window hides what it doesn't use; the start test checks that for
        // "buttons_chest_buy".
        AddGuiAsset("chest_start_end_window",
                    R"(<GUI><window id="chest_start_end_window"><label_widget id="title_label"/>
                        <image_widget id="title_image"/><label_widget id="label_descr"/>
                        <label_widget id="label_descr1" text="Out of time for %s"/><label_widget id="timer_time"/>
                        <image_widget id="image_chest_01"/><label_widget id="price"/>
                        <box_widget id="timeout_chest_text"/><box_widget id="buttons_chest_buy"/>
                        <box_widget id="timer_chest_end"/><box_widget id="start_chest_text"/>
                        <box_widget id="button_chest_show"/>
                        <button_widget id="close_button" button_template="b"/>
                        <button_widget id="go_button" button_template="b"/>
                        <button_widget id="accept_button" button_template="b"/></window></GUI>)",
                    styles);
        // The "requirements" box is where the window puts the chest's price, and "ok_button" is
        // the one whose state follows the funds.
        AddGuiAsset(
            "chest_window",
            R"(<GUI><window id="chest_window"><image_widget id="icon"/><label_widget id="message1" text="Open %s"/>
                        <label_widget id="message2"/><box_widget id="requirements"/>
                        <button_widget id="ok_button" button_template="b"/>
                        <button_widget id="cancel_button" button_template="b"/></window></GUI>)",
            styles);
        AddGuiAsset("chest_appear_window",
                    R"(<GUI><window id="chest_appear_window" width="400" height="300">
                        <clip_widget id="clip1" clip="appear_a"/><clip_widget id="clip2" clip="appear_b"/>
                        </window></GUI>)",
                    styles);
        AddGuiAsset("chest_button_widget",
                    R"(<GUI><window id="chest_button_widget"><button_widget id="button" button_template="b"/>
                        <box_widget id="start"/><label_widget id="timer"/></window></GUI>)",
                    styles);

        // An empty game description gives the holder no starting funds, so the balances in the
        // tests come from their own AddGems and AddResource calls.
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string game = "<?xml version=\"1.0\"?><game/>";
        ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
        game::CFundsHolder::Create(config).Load(m_Funds);
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        // The tests' numbers come from here: at most 3600 s shown as play time, and 600 s more for
        // 25 crystals.
        const std::string chests = R"(<?xml version="1.0"?><chests play_time="3600" continue_time="600"
            continue_price="25"/>)";
        ASSERT_TRUE(document->ReadXml(chests.data(), chests.size()));
        m_Chest = std::make_unique<game::CChest>(nullptr);
        m_Chest->LoadConfig(*document);
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: the chest goes while the funds holder
        // and the services are still there, and the services go before the base fixture's world.
        m_Chest.reset();
        game::CFundsHolder::Destroy();
        m_Scopes.clear();
        WindowFixture::TearDown();
    }
    static std::string Text(const ob::gui::CBaseWidget& root, const char* name)
    {
        const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(root, name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
    }
    // Sends a press through the widget itself, so its state and the window's handlers take part. A
    // failed ASSERT here leaves just this helper; the calling test goes on with its next line.
    static void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // A closing window is marked for removal first. The object stays readable for as long as the
    // test holds its reference, so results can be checked after this turns true.
    static bool Closing(const ob::gui::CBaseWidget& window)
    {
        return window.HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // The clock counts milliseconds and the chest's timers hold seconds, hence the division.
    int64_t Now() const { return m_Clock->NowMs() / 1000; }

    // A held clock: the tests move it with Advance, apart from the milliseconds they pass to a
    // frame.
    std::shared_ptr<game_test::CFakeGameClock> m_Clock =
        std::make_shared<game_test::CFakeGameClock>(game_test::CWorldTime::kStartWallMs);
    std::shared_ptr<Settings> m_Settings = std::make_shared<Settings>();
    std::shared_ptr<game_test::CRecordingMapScreen> m_Screen =
        std::make_shared<game_test::CRecordingMapScreen>();
    std::shared_ptr<Saves> m_Saves = std::make_shared<Saves>();
    std::shared_ptr<game_test::CRecordingChestFeeds> m_Feeds =
        std::make_shared<game_test::CRecordingChestFeeds>();
    // A shared_ptr to void remembers how to delete what it was made from, so one list can hold
    // registrations of different service types.
    std::vector<std::shared_ptr<void>> m_Scopes;
    // The holder loads from this state and is destroyed in TearDown, before the fixture's members
    // go.
    game::CFundsState m_Funds{nullptr, ob::ShortString("funds")};
    std::unique_ptr<game::CChest> m_Chest;
};

// The template's clips are not in this test's content: the second clip has no length, so the window
// closes at the frame after it advances.
TEST_F(ChestWindows, TheAppearWindowIgnoresEarlyTapsAdvancesByItselfAndClosesAfterItsSecondClip)
{
    {
        auto window = ob::misc::MakeRef<game::CChestAppearWindow>();
        int closed = 0;
        window->closed.Connect([&] { ++closed; });
        // Elapsed time adds up over both calls: 30 frames give 480 ms, and the 35 below bring it
        // to 65 * 16 = 1040 ms, just past the 1000 ms limit.
        Frames(*window, 30, 16); // 480 ms
        EXPECT_TRUE(window->OnTap({1, 1}, false)) << "the tap is used";
        EXPECT_FALSE(window->IsAdvanced()) << "taps wait for 1000 ms";
        Frames(*window, 35, 16); // 1040 ms
        window->OnTap({1, 1}, false);
        EXPECT_TRUE(window->IsAdvanced());
        EXPECT_EQ(window->GetClosingMs(), 1);
        // The repeated tap must not restart or shorten the countdown. With 1 ms left, the single
        // 16 ms frame below is enough to finish it.
        window->OnTap({1, 1}, false);
        EXPECT_EQ(window->GetClosingMs(), 1) << "a second tap does nothing";
        // The tap itself doesn't close the window; the removal flag is set while a frame is
        // handled.
        EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval));
        Frame(*window, 16);
        EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval));
        EXPECT_EQ(closed, 0) << "closed is told when the window goes";
        // Letting the last reference go here, and not at the end of the block, matters: the
        // counter is declared after the window, so it would already be gone when the handler wrote
        // to it.
        window = nullptr;
        EXPECT_EQ(closed, 1);
    }
    auto window = ob::misc::MakeRef<game::CChestAppearWindow>();
    // 187 * 16 = 2992 ms is still below 3000; one more frame makes 3008 and the window advances
    // without a tap.
    Frames(*window, 187, 16); // 2992 ms
    EXPECT_FALSE(window->IsAdvanced());
    Frame(*window, 16);
    EXPECT_TRUE(window->IsAdvanced()) << "by itself at 3000 ms";
}

TEST_F(ChestWindows, TheStartWindowClosesOnAnyButtonAndOnlyGoAnswersOne)
{
    // 5400 s is more than the 3600 s play time, so the first reading has to be cut to one hour.
    m_Chest->GetState().m_Timer.Set(Now() + 5400);
    auto window = ob::misc::MakeRef<game::CChestStartWindow>(*m_Chest);
    EXPECT_EQ(Text(*window, "title_label"), "$4981");
    EXPECT_TRUE(game::FindChildWidget(*window, "buttons_chest_buy")->HasFlags(ob::gui::kWidgetHidden));
    Frame(*window, 16);
    EXPECT_EQ(Text(*window, "timer_time"), "01:00:00") << "never more than the play time";
    // 5400 - 3000 leaves 2400 s, which is under the limit and shows as it is: 40 minutes. The
    // label changes with the next frame, not with the clock.
    m_Clock->Advance(3000 * 1000);
    Frame(*window, 16);
    EXPECT_EQ(Text(*window, "timer_time"), "00:40:00");
    // A press closes the window, so each button gets a new one.
    for (const auto& [button, result] : {std::pair{"close_button", 0}, std::pair{"go_button", 1}})
    {
        auto start = ob::misc::MakeRef<game::CChestStartWindow>(*m_Chest);
        // 7 is neither of the expected results, so a 0 after "close_button" proves that the press
        // wrote it.
        start->SetResult(7);
        Press(*start, button);
        EXPECT_EQ(start->GetResult(), result) << button;
        EXPECT_TRUE(Closing(*start)) << button;
    }
}

TEST_F(ChestWindows, TheTimeoutWindowPaysTheWholePriceOrOpensTheBank)
{
    game::CFundsHolder& holder = *game::CFundsHolder::Instance();
    auto window = ob::misc::MakeRef<game::CChestTimeoutWindow>(*m_Chest);
    EXPECT_EQ(Text(*window, "price"), "25");
    EXPECT_EQ(Text(*window, "label_descr1"), "Out of time for ") << "no prize booster: an empty title";

    // 20 crystals are fewer than the price of 25, so nothing is spent and the bank is opened
    // instead.
    holder.AddGems(20);
    Press(*window, "accept_button");
    EXPECT_NE(dynamic_cast<game::CCrystalsBankWindow*>(window->GetModalChild().get()), nullptr)
        << "the bank opens over the window";
    EXPECT_FALSE(Closing(*window)) << "the window stays";
    // The bank has to go before the next press, which is meant for the time-out window under it.
    window->CloseModalChild();

    // 20 + 10 = 30 crystals now cover the price, and 30 - 25 leaves the 5 checked below.
    holder.AddGems(10);
    const int saves = m_Saves->m_Stores;
    Press(*window, "accept_button");
    EXPECT_EQ(holder.GetGems(), 5);
    // The extension counts from the present moment: the new end is now plus the 600 s of
    // continue_time.
    EXPECT_EQ(m_Chest->GetState().m_Timer.Get(), Now() + 600);
    EXPECT_EQ(m_Saves->m_Stores, saves + 1) << "one save holds the spend and the extension";
    EXPECT_EQ(window->GetResult(), 1);
    EXPECT_TRUE(Closing(*window));
    EXPECT_EQ(m_Feeds->m_Fed, std::vector<std::string>{"extend 25 0"});

    // With the confirmation: crystals that fell while it was open buy nothing.
    m_Settings->m_Proof = true;
    // 5 + 25 = 30, enough at the moment of the press, so the confirmation opens and not the bank.
    holder.AddGems(25);
    auto confirmed = ob::misc::MakeRef<game::CChestTimeoutWindow>(*m_Chest);
    Press(*confirmed, "accept_button");
    auto confirm = confirmed->GetModalChild();
    ASSERT_NE(dynamic_cast<game::CPurchaseConfirmWindow*>(confirm.get()), nullptr);
    // Leaves 10 crystals behind the open confirmation. The price of 25 must be checked again when
    // the answer arrives, not just when the window opened.
    holder.SpendGems(20);
    // Sets the answer directly, in place of a press on the confirmation's own button.
    static_cast<game::CWindow*>(confirm.get())->SetResult(game::CPurchaseConfirmWindow::kResultBuy);
    // The test's own reference would keep the confirmation alive; it is dropped first so that
    // closing the child lets the window go and its answer be handled.
    confirm = nullptr;
    confirmed->CloseModalChild();
    EXPECT_EQ(holder.GetGems(), 10);
    EXPECT_EQ(confirmed->GetResult(), 0);
    EXPECT_FALSE(Closing(*confirmed));

    // Too few crystals now: the bank opens over the window, and the player closes it first.
    ASSERT_NE(dynamic_cast<game::CCrystalsBankWindow*>(confirmed->GetModalChild().get()), nullptr);
    confirmed->CloseModalChild();
    // The press on "close_button" is meant for the time-out window, so frames run until no child
    // is left over it.
    ASSERT_TRUE(FramesUntil(*confirmed, [&] { return !confirmed->GetModalChild(); }));
    Press(*confirmed, "close_button");
    EXPECT_TRUE(Closing(*confirmed));
    EXPECT_EQ(confirmed->GetResult(), 0);
}

TEST_F(ChestWindows, TooFewCrystalsOpenTheBankOverTheTimeoutWindowAndTheChestWaits)
{
    // The chest's own road: its time-out window queued over the map window by the hosts the game
    // installs, the bank over it, crystals bought there, then the extension.
    auto map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    // Hands the test's window to the hosts as the map window, so the chest's windows open over
    // something the test can look into.
    auto mapWindow = std::make_shared<hog_finish_test::CFixedMapWindow>();
    mapWindow->window = map;
    game::CScopedService<game::IHogMapWindow> mapScope(mapWindow);
    game::CScopedService<game::IChestScreen> screenScope(std::make_shared<game::CChestScreenHost>());
    game::CScopedService<game::IChestWindows> windowsScope(std::make_shared<game::CChestWindowsHost>());
    game::CFundsHolder& holder = *game::CFundsHolder::Instance();
    holder.AddGems(20);
    // Kept for comparison: neither the visit to the bank nor the paid extension may change the
    // mode.
    const int mode = m_Chest->GetMode();

    m_Chest->OpenTimeoutWindow();
    // Opening only queues the window, so frames must run before it appears as the map's child.
    ASSERT_TRUE(FramesUntil(*map, [&] { return map->GetModalChild() != nullptr; }));
    ob::gui::WindowPtr timeout = map->GetModalChild();
    ASSERT_NE(dynamic_cast<game::CChestTimeoutWindow*>(timeout.get()), nullptr);
    Press(*timeout, "accept_button");
    // Thirty more frames give a wrong close or a wrong parent time to show before the checks.
    Frames(*map, 30);
    EXPECT_EQ(map->GetModalChild(), timeout) << "the time-out window stays the map's";
    EXPECT_NE(dynamic_cast<game::CCrystalsBankWindow*>(timeout->GetModalChild().get()), nullptr);
    EXPECT_TRUE(m_Chest->IsTimeoutWindowOpen());
    EXPECT_EQ(m_Chest->GetMode(), mode) << "no cooldown";

    // 20 + 10 - 25 leaves the 5 crystals checked at the end.
    holder.AddGems(10);
    timeout->CloseModalChild();
    Press(*timeout, "accept_button");
    timeout = nullptr; // the chest hears the result when the window goes
    ASSERT_TRUE(FramesUntil(
        *map, [&] { return map->GetModalChild() == nullptr; }, 60));
    EXPECT_FALSE(m_Chest->IsTimeoutWindowOpen());
    EXPECT_EQ(m_Chest->GetMode(), mode);
    EXPECT_EQ(holder.GetGems(), 5);
    EXPECT_EQ(m_Chest->GetState().m_Timer.Get(), Now() + 600);
}

TEST_F(ChestWindows, TheChestWindowEnablesOkWithTheFundsAndClosesAtTimeUp)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string chests = R"(<?xml version="1.0"?><chests play_time="3600" cooldown="60">
        <Requirements><Resource type="wood" value="50"/></Requirements></chests>)";
    ASSERT_TRUE(document->ReadXml(chests.data(), chests.size()));
    m_Chest->LoadConfig(*document);
    // Runs after the new settings are loaded, so the window is built against the 50 wood and not
    // against the settings from SetUp.
    m_Chest->UpdateRequirements();
    // Leaves 100 s, so the window can't close by time during the first half of the test.
    m_Chest->GetState().m_Timer.Set(Now() + 100);

    auto window = ob::misc::MakeRef<game::CChestWindow>(*m_Chest);
    EXPECT_NE(game::FindChestRequirements(*window), nullptr);
    auto* ok = dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(*window, "ok_button"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE((ok->GetState() == ob::gui::kButtonDisabled));
    Press(*window, "ok_button");
    EXPECT_FALSE(Closing(*window)) << "not covered: nothing happens";

    // 60 wood covers the 50 asked for, and the press below leaves 10.
    game::CFundsHolder::Instance()->AddResource(game::CGameResource("wood", 60));
    // The button's state follows this signal, so the test sends it before looking at the button.
    game::CFundsHolder::Instance()->GetFundsChanged().Emit();
    EXPECT_FALSE((ok->GetState() == ob::gui::kButtonDisabled)) << "enabled as the funds change";

    Press(*window, "ok_button");
    EXPECT_EQ(game::CFundsHolder::Instance()->GetResource(ob::ShortString("wood")).GetCount(), 10);
    EXPECT_EQ(m_Chest->GetMode(), game::CChest::kOpening);
    EXPECT_TRUE(Closing(*window));

    // Open while the time runs out: it closes by itself.
    m_Chest->SetMode(game::CChest::kSearching);
    // One second left keeps the window open on the first frame. After the clock moves exactly 1000
    // ms nothing is left, and the next frame closes it, so zero already counts as time up.
    m_Chest->GetState().m_Timer.Set(Now() + 1);
    auto late = ob::misc::MakeRef<game::CChestWindow>(*m_Chest);
    Frame(*late, 16);
    EXPECT_FALSE(Closing(*late));
    m_Clock->Advance(1000);
    Frame(*late, 16);
    EXPECT_TRUE(Closing(*late));
}

TEST_F(ChestWindows, TheButtonShowsStartInModeOneAndTheTimeLeftOtherwise)
{
    // 61 s is read as 00:01:01, which shows both the minute and the second being carried.
    m_Chest->GetState().m_Timer.Set(Now() + 61);
    auto button = ob::misc::MakeRef<game::CChestButtonWidget>(*m_Chest);
    int clicks = 0;
    button->clicked.Connect([&] { ++clicks; });
    button->Update();
    EXPECT_TRUE(game::FindChildWidget(*button, "start")->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(Text(*button, "timer"), "00:01:01");
    Press(*button, "button");
    EXPECT_EQ(clicks, 1);
    // The widget outlives its chest here. Update and the event after it must cope with that and
    // not touch the destroyed object.
    m_Chest.reset();
    button->Update();
    // The part's event stands for any other sender (a player's click there would reach the button).
    button->OnEvent("pressed", game::FindChildWidget(*button, "start"));
    EXPECT_EQ(clicks, 1);
}

// The services list's button is made by the chest's windows: its press opens the chest's start
// window, and nothing once the chest has gone.
TEST_F(ChestWindows, TheServicesListButtonOpensTheStartWindow)
{
    // Overrides the opening so that a press is counted and no window has to be built.
    class CountingChest final : public game::CChest
    {
    public:
        using CChest::CChest;
        void OpenStartWindow() override { ++m_Opened; }
        int m_Opened = 0;
    };
    auto chest = std::make_unique<CountingChest>(nullptr);
    const ob::gui::WidgetPtr button = game::MakeChestServiceButton(*chest);
    ASSERT_NE(dynamic_cast<game::CChestButtonWidget*>(button.get()), nullptr);
    Press(*button, "button");
    EXPECT_EQ(chest->m_Opened, 1);
    // The part's event stands for any other sender (a player's click there would reach the button).
    button->OnEvent("pressed", game::FindChildWidget(*button, "timer"));
    EXPECT_EQ(chest->m_Opened, 1) << "only the button opens it";
    // The last press has no check after it, as the counter went with the chest; the test passes if
    // the press does nothing to the destroyed object.
    chest.reset();
    Press(*button, "button");
}

} // namespace
