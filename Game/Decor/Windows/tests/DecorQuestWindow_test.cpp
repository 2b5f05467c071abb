// The decor quest window: its four kinds, the reminder's countdown closing it, the time-out's
// continuation for crystals, its exit codes, and the quest's windows queued over the map window.

#include "Game/Decor/Windows/tests/DecorWindowsFixture.h"

#include "Game/Decor/Windows/DecorWindows.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/MapServices.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "testing/StringsTableFixture.h"

namespace decor_windows_test
{
namespace
{

// Holds the one setting the time-out's payment depends on. It starts off, so accepting pays at
// once; a test turns it on through m_Settings, the same object the service hands out.
class Settings final : public game::IMapLocalSettings
{
public:
    bool IsProofPurchase() const override { return m_Proof; }
    bool m_Proof = false;
};

// Offers the fixture's window as the map window, so that the quest's windows queue where the test
// can count and press them.
class MapWindow final : public game::IHogMapWindow
{
public:
    explicit MapWindow(ob::gui::WindowPtr window) : m_Window(std::move(window)) {}
    ob::gui::WindowPtr GetMapWindow() override { return m_Window; }
    ob::gui::WindowPtr m_Window;
};

// Builds the quest window on a small template and strings table made in code, so texts, prices and
// buttons can be checked without the game's content. Most tests make the window directly with
// Make; the last one goes through the real window host and its queue.
class DecorQuestWindowTest : public DecorWindowsTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the clips and strings filled below belong to a fixture that must
        // already be set up.
        DecorWindowsTest::SetUp();
        // The titles and messages differ between the kinds, so a window that picks the wrong
        // string id shows up as a wrong label. %s takes the decor's title and %i a number of
        // hours.
        testing_support::AddStringsTable(m_Strings, {{601, u"Fountain"},
                                                     {6129, u"Decor quest"},
                                                     {6130, u"Win the %s"},
                                                     {6132, u"Still time for the %s"},
                                                     {255, u"Earned"},
                                                     {6136, u"Yours"},
                                                     {4990, u"Out of time"},
                                                     {6134, u"Buy %i hours?"},
                                                     {6176, u"%i h"},
                                                     {101, u"OK"}});
        std::string widgets;
        for (const char* name : {"title_label", "message", "greenfires", "price", "continue_hours"})
            widgets += Abs("label_widget", name);
        for (const char* name :
             {"check", "giver_clip_decor", "giver_negative_decor", "giver_positive_decor", "title_image"})
            widgets += Abs("box_widget", name);
        // Buttons a player can press: each its own place along the bottom.
        const std::string button = "button_template=\"b\" y=\"300\" width=\"40\" height=\"40\"";
        // The column gives x 10, 60 and 110; with buttons 40 wide, 10 stay free between neighbours
        // and a press reaches one button only.
        int column = 0;
        for (const char* name : {"goto_button", "ok_button", "close_button"})
            widgets += Abs("button_widget", name, button + " x=\"" + std::to_string(10 + 50 * column++) + "\"");
        // The accept button sits in its own box, at 300 + 10, 250 + 10 = (310, 260) of the window,
        // clear of the row at the bottom, which ends at x 150. The package name is here for the
        // check of GetPackageNames.
        ASSERT_TRUE(m_Clips.AddGui(
            "decor_quest_window",
            "<?xml version=\"1.0\"?><GUI><window id=\"decor_quest_window\" width=\"600\" "
            "height=\"400\" packages=\"decor_quest_pack\">" +
                widgets + Abs("clip_widget", "preview") + "<box_widget id=\"time_left\" abs_pos=\"true\">" +
                Abs("label_widget", "time") + "</box_widget>" +
                "<box_widget id=\"timeout_buttons\" abs_pos=\"true\" x=\"300\" y=\"250\" width=\"200\" "
                "height=\"100\">" +
                Abs("button_widget", "accept_button",
                    "button_template=\"b\" x=\"10\" y=\"10\" width=\"40\" height=\"40\"") + "</box_widget></window></GUI>",
            kButtonTemplates));
    }

    // The fixture keeps the quest in m_Quest; the reference is good until that is reset.
    game::CDecorQuest& ActiveQuest()
    {
        game::CDecorQuest& quest = StartQuest();
        RunToActive();
        return quest;
    }
    // Needs a started quest, since it dereferences m_Quest. The window is not queued anywhere, so
    // the test calls Update itself and its own reference keeps the window alive after closing.
    ob::misc::CRefPtr<game::CDecorQuestWindow> Make(int kind)
    {
        return ob::misc::MakeRef<game::CDecorQuestWindow>(*m_Quest, kind);
    }
    // Sets an absolute amount by adding the difference, whatever an earlier step left: from 5 to
    // 30 it adds 25, and to go down it adds a negative number.
    void SetGems(int gems)
    {
        game::CFundsHolder& holder = *game::CFundsHolder::Instance();
        holder.AddGems(gems - holder.GetGems());
    }

    ob::res::CStringsFactory m_Strings{false};
    // Declared before the scoped service, because members are initialised in order and the service
    // is built from this pointer.
    std::shared_ptr<Settings> m_Settings = std::make_shared<Settings>();
    game::CScopedService<game::IMapLocalSettings> m_SettingsService{m_Settings};
};

TEST_F(DecorQuestWindowTest, EachKindShowsItsGiverTextsAndButtons)
{
    ActiveQuest();
    // One row is the expected look of one kind. "giver" names the single giver clip that is
    // visible; the other two must be hidden.
    struct Case
    {
        int kind;
        const char* giver;
        const char* title;
        const char* message;
        bool timeLeft;
        bool gotoDisabled;
        bool timeoutButtons;
        bool okHidden;
    };
    const Case kCases[] = {
        {game::CDecorQuest::kAnnouncement, "giver_clip_decor", "Decor quest", "Win the Fountain", false,
         false, false, false},
        {game::CDecorQuest::kReminder, "giver_clip_decor", "Decor quest", "Still time for the Fountain", true,
         false, false, false},
        {game::CDecorQuest::kDecorEarned, "giver_clip_decor", "Earned", "Yours", false, true, false, false},
        {game::CDecorQuest::kTimeOut, "giver_negative_decor", "Out of time", "Buy 0 hours?", false, true,
         true, true},
    };
    for (const Case& c : kCases)
    {
        // A new window for each kind, so nothing hidden or disabled for the previous one carries
        // over.
        auto window = Make(c.kind);
        for (const char* giver : {"giver_clip_decor", "giver_negative_decor", "giver_positive_decor"})
            EXPECT_EQ(Hidden(*window, giver), std::string(giver) != c.giver) << c.kind << " " << giver;
        EXPECT_EQ(Label(*window, "title_label"), c.title) << c.kind;
        EXPECT_EQ(Label(*window, "message"), c.message) << c.kind;
        EXPECT_EQ(Hidden(*window, "time_left"), !c.timeLeft) << c.kind;
        EXPECT_EQ(Disabled(*window, "goto_button"), c.gotoDisabled) << c.kind;
        EXPECT_EQ(Hidden(*window, "timeout_buttons"), !c.timeoutButtons) << c.kind;
        // The box holds the button that spends crystals, so outside the time-out it has to be
        // disabled as well as hidden.
        EXPECT_EQ(Disabled(*window, "timeout_buttons"), !c.timeoutButtons) << c.kind;
        EXPECT_EQ(Hidden(*window, "ok_button"), c.okHidden) << c.kind;
        EXPECT_EQ(Label(*window, "greenfires"), "0/4") << c.kind;
        EXPECT_TRUE(Hidden(*window, "check")) << "too few greenfires: no tick";
    }
    auto timeout = Make(game::CDecorQuest::kTimeOut);
    EXPECT_EQ(Label(*timeout, "price"), "25");
    // The window holds the packages its template names, as every packages holder does.
    EXPECT_EQ(timeout->GetPackageNames(), std::vector<ob::ShortString>{ob::ShortString("decor_quest_pack")});
    EXPECT_EQ(Label(*timeout, "continue_hours"), "0 h") << "600 s is 0 whole hours";

    // The qualified name picks the map fixture's Own, which gives an item and a count; the plain
    // one here gives decors. Four reaches the target of the "0/4" above, so the tick shows and the
    // go-to button is hidden.
    map_test::MapKindsTest::Own(game::kGreenfire, 4);
    auto enough = Make(game::CDecorQuest::kReminder);
    EXPECT_FALSE(Hidden(*enough, "check"));
    EXPECT_TRUE(Hidden(*enough, "goto_button"));
}

TEST_F(DecorQuestWindowTest, TheReminderCountsDownAndClosesItselfWhenTheTimeEnds)
{
    game::CDecorQuest& quest = ActiveQuest();
    auto window = Make(game::CDecorQuest::kReminder);
    // The countdown runs to the quest's own timer, so window and quest end at the same second.
    EXPECT_EQ(window->GetEndTime(), quest.GetDecorQuestState().m_Timer.Get());
    m_Time.Wall().Advance(1000);
    window->Update();
    EXPECT_EQ(Label(*window, "time"),
              os::Utf16ToUtf8(game::FormatHms(static_cast<int32_t>(window->GetEndTime() - Seconds()))));
    EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval));

    // Moves the wall clock by exactly the seconds left, turned into milliseconds. The window must
    // close when nothing is left, not a second later.
    m_Time.Wall().Advance((window->GetEndTime() - Seconds()) * 1000);
    window->Update();
    // Running out counts as pressing OK: whoever opened the reminder gets the same exit code.
    EXPECT_EQ(window->GetResult(), game::CDecorQuestWindow::kExitOk);
    EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval));
}

TEST_F(DecorQuestWindowTest, ButtonsCloseWithTheirExitCodes)
{
    ActiveQuest();
    const std::pair<const char*, int> kButtons[] = {{"ok_button", game::CDecorQuestWindow::kExitOk},
                                                    {"goto_button", game::CDecorQuestWindow::kExitGoTo},
                                                    {"close_button", game::CDecorQuestWindow::kExitOther}};
    // The first press closes a window, so each button needs a fresh one.
    for (const auto& [name, code] : kButtons)
    {
        auto window = Make(game::CDecorQuest::kAnnouncement);
        Press(*window, name);
        EXPECT_EQ(window->GetResult(), code) << name;
        // Closing only marks the window for removal; no tree update runs here and the test holds a
        // reference, so the result can still be read.
        EXPECT_TRUE(window->HasFlags(ob::gui::kWidgetPendingRemoval)) << name;
    }
}

TEST_F(DecorQuestWindowTest, TheContinuationPaysThePriceOrOpensTheBank)
{
    game::CDecorQuest& quest = ActiveQuest();
    // Too few crystals: the bank opens over the window, which stays.
    SetGems(20);
    auto poor = Make(game::CDecorQuest::kTimeOut);
    Press(*poor, "accept_button");
    EXPECT_NE(dynamic_cast<game::CCrystalsBankWindow*>(poor->GetModalChild().get()), nullptr);
    EXPECT_FALSE(poor->HasFlags(ob::gui::kWidgetPendingRemoval));
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 20);

    // Enough: paid at once, the timer is now + "continue_time", exit code 2.
    SetGems(30);
    auto paid = Make(game::CDecorQuest::kTimeOut);
    Press(*paid, "accept_button");
    // 30 - 25 = 5: the price is taken once, on the press.
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    // Counted from the present second and not added to the old end time.
    EXPECT_EQ(quest.GetDecorQuestState().m_Timer.Get(), Seconds() + 600);
    EXPECT_EQ(paid->GetResult(), game::CDecorQuestWindow::kExitContinued);
    EXPECT_TRUE(paid->HasFlags(ob::gui::kWidgetPendingRemoval));

    // "proof_purchase": the confirmation first; only its "buy" pays.
    m_Settings->m_Proof = true;
    SetGems(30);
    auto proof = Make(game::CDecorQuest::kTimeOut);
    Press(*proof, "accept_button");
    auto* confirm = dynamic_cast<game::CPurchaseConfirmWindow*>(proof->GetModalChild().get());
    ASSERT_NE(confirm, nullptr);
    // Opening the confirmation costs nothing yet.
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 30);
    // Plays the player's "buy" by hand: the result is set first, then the signal that the quest
    // window listens to is sent.
    confirm->SetResult(game::CPurchaseConfirmWindow::kResultBuy);
    confirm->closed.Emit(game::CPurchaseConfirmWindow::kResultBuy);
    EXPECT_EQ(game::CFundsHolder::Instance()->GetGems(), 5);
    EXPECT_EQ(proof->GetResult(), game::CDecorQuestWindow::kExitContinued);
}

TEST_F(DecorQuestWindowTest, TheQuestsWindowsQueueOverTheMapWindowAndReportOnlyWhileTheQuestLives)
{
    // Both services have to be in place before the quest becomes active, because that step already
    // queues the announcement. The real host serves the quest for this test's scope.
    game::CScopedService<game::IHogMapWindow> map{std::make_shared<MapWindow>(m_Window)};
    game::CScopedService<game::IDecorQuestWindows> windows{std::make_shared<game::CDecorQuestWindowsHost>()};
    game::CDecorQuest& quest = ActiveQuest();
    EXPECT_EQ(m_Window->QueuedCount(), 1u) << "the announcement";
    // Null when no window is open, and also when the open one is not a quest window.
    auto modal = [this] { return dynamic_cast<game::CDecorQuestWindow*>(m_Window->GetModalChild().get()); };
    // Queued windows open and close over several frames, so the test waits for a condition, at
    // most 200 frames or 3.2 s. The last done() counts a condition met on the final frame.
    auto until = [this](const std::function<bool()>& done)
    {
        for (int i = 0; i < 200 && !done(); ++i)
        {
            m_Time.Frame();
            m_Window->UpdateTree();
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return modal() != nullptr; }));
    EXPECT_EQ(modal()->GetKind(), game::CDecorQuest::kAnnouncement);
    Press(*modal(), "ok_button");
    ASSERT_TRUE(until([&] { return modal() == nullptr; }));
    EXPECT_NE(quest.GetPlace()->GetState(), game::CDecorQuestPlace::kHidden) << "the place appears";

    std::vector<int> codes;
    // The callback writes to "codes" by reference, so the vector has to outlive the windows opened
    // here.
    quest.ShowWindow(game::CDecorQuest::kReminder, [&](int code) { codes.push_back(code); });
    ASSERT_TRUE(until([&] { return modal() != nullptr; }));
    Press(*modal(), "goto_button");
    ASSERT_TRUE(until([&] { return modal() == nullptr; }));
    EXPECT_EQ(codes, (std::vector<int>{game::CDecorQuestWindow::kExitGoTo}));

    // A window that outlives its quest closes without reporting.
    quest.ShowWindow(game::CDecorQuest::kReminder, [&](int code) { codes.push_back(code); });
    ASSERT_TRUE(until([&] { return modal() != nullptr; }));
    // From here the reference "quest" is dangling; only the window may be used.
    m_Quest.reset();
    // Accept comes before OK, because OK closes the window. With the quest gone, neither press may
    // reach it.
    Press(*modal(), "accept_button");
    Press(*modal(), "ok_button");
    ASSERT_TRUE(until([&] { return modal() == nullptr; }));
    // Still only the go-to code of the window before.
    EXPECT_EQ(codes.size(), 1u);
}

} // namespace
} // namespace decor_windows_test
