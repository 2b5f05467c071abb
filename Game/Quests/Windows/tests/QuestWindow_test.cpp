/*
 * Opens quest windows on quests built from XML and checks what they show and what their buttons
 * do. A test sets the gems with Player, loads quests, opens a window over m_Parent, presses parts
 * by name, then reads labels, flags, results and the funds holder. Work that a window puts off is
 * reached by closing the modal child or running frames by hand. The last tests measure boxes and
 * text rows on screen, so they depend on the sizes in the sample's templates, pictures and font.
 */
#include "QuestWindowsFixture.h"

#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/gui/CImageWidget.h"
#include "os/file.h"
#include "Game/Windows/Base/WindowParts.h"
#include "testing/PressWidget.h"
#include "testing/ScreenBoxes.h"

#include <regex>

namespace questwin_test
{
namespace
{

// The four amounts differ, so an amount read from a slot tells which reward landed there.
// Resources stand before artefacts here, while the quest window shows the artefacts in the higher
// slots.
const std::string kRewards =
    "<rewards><Resource type=\"wood\" value=\"10\"/><Resource type=\"gold\" value=\"3\"/>"
    "<Artefact type=\"hammer\" value=\"1\"/><Artefact type=\"saw\" value=\"2\"/></rewards>";

TEST_F(QuestWindowsTest, RewardsFillTheSlotsFromTheHighestDown)
{
    // Four rewards go into five slots: hammer 1 in reward5, saw 2 in reward4, then gold 3 in
    // reward3 and wood 10 in reward2. That leaves reward1 without a reward, and it has to go.
    Player(0);
    Load(QuestXml("q_build", Cluster("a"), kRewards));
    game::CQuestWindow& window = OpenQuestWindow("q_build");
    EXPECT_STREQ(window.GetTemplateName(), "quest_simple_window");

    // One expected slot: the widget's name, the amount it shows, and whether it holds an artefact,
    // which decides if the icon's back and the artefact button are visible.
    struct Slot
    {
        const char* name;
        const char* amount;
        bool artefact;
    };
    // Artefacts in the fund's order, then the resources from the last.
    const Slot kSlots[] = {
        {"reward5", "1", true}, {"reward4", "2", true}, {"reward3", "3", false}, {"reward2", "10", false}};
    // Collects the artefact names behind the reward buttons; they are sorted before the
    // comparison, so the map's own order does not matter.
    std::vector<std::string> shown;
    for (const Slot& slot : kSlots)
    {
        SCOPED_TRACE(slot.name);
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, slot.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(Text(*widget, "amount_reward"), slot.amount);
        EXPECT_EQ(widget->FindChild(ob::ShortString("icon_back"))->HasFlags(ob::gui::kWidgetHidden),
                  !slot.artefact);
        EXPECT_EQ(Hidden(*widget, "reward_artefact_button"), !slot.artefact);
    }
    // An unused slot is taken out of the window, not left empty.
    EXPECT_TRUE(Removed(window, "reward1"));
    for (const auto& [button, artefact] : window.GetRewardButtons())
        shown.push_back(artefact);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"hammer", "saw"}));

    // A fund with more rewards than slots fills the slots only.
    const auto panel = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(), 0, 0);
    // The panel is filled directly, without a window, so the slot count can be chosen freely.
    ASSERT_TRUE(game::questwin::ApplyWidgetTemplate("simple_quest_properties_widget", *panel));
    game::RewardButtonMap buttons;
    game::CFund fund;
    // Document returns a group that holds the root element as its child, so the rewards element is
    // the first child.
    fund.Load(*Document(kRewards)->GetChildren().front());
    // With a limit of 2, filling starts at reward2: the hammer (1) goes there and the saw (2) into
    // reward1. Gold and wood find no slot left, and both placed rewards are artefacts, hence two
    // buttons.
    game::FillRewardList(*panel, fund, 2, buttons);
    EXPECT_EQ(Text(*panel, "reward2"), "<none>") << "a slot, not a label";
    EXPECT_EQ(Text(*game::FindChildWidget(*panel, "reward2"), "amount_reward"), "1");
    EXPECT_EQ(Text(*game::FindChildWidget(*panel, "reward1"), "amount_reward"), "2");
    EXPECT_EQ(buttons.size(), 2u);
}

TEST_F(QuestWindowsTest, CompleteWindowPutsResourcesBeforeArtefacts)
{
    // The order is the reverse of the quest window's: the resource takes the highest slot,
    // reward4, although the XML names the artefact first. The saw follows in reward3, and the two
    // lower slots are removed.
    Player(0);
    Load(QuestXml(
        "q_done", Cluster("a"),
        "<rewards><Artefact type=\"saw\" value=\"1\"/><Resource type=\"gold\" value=\"7\"/></rewards>"));
    const auto window = ob::misc::MakeRef<game::CQuestCompleteWindow>(Quest("q_done"));
    m_Parent->ShowModal(window);
    EXPECT_STREQ(window->GetTemplateName(), "quest_simple_end_window");
    EXPECT_EQ(Text(*game::FindChildWidget(*window, "reward4"), "amount_reward"), "7");
    EXPECT_EQ(Text(*game::FindChildWidget(*window, "reward3"), "amount_reward"), "1");
    EXPECT_TRUE(Removed(*window, "reward2"));
    EXPECT_TRUE(Removed(*window, "reward1"));
    // The quest's end_giver is old_tom_happy, whom the fixture names "Tom"; "Sad Tom" here would
    // mean that the window took the starting giver.
    EXPECT_EQ(Text(*window, "name_giver"), "Tom");
    // Nothing has been pressed, so the result is still 0.
    EXPECT_EQ(window->GetResult(), 0);
}

TEST_F(QuestWindowsTest, RowsShowWhatThePlayerCanDo)
{
    Player(0);
    // Two different texts for the two skip labels, so that a row showing the wrong one is noticed:
    // 472 for the plain skip, 1730 for an artefact's.
    testing_support::AddStringsTable(m_Strings, {{472, u"SKIP"}, {1730, u"BUY"}});
    // Four conditions for four kinds of row: one to be done, a resource, an artefact, and a hint
    // that the fixture's skip costs give no price.
    Load(QuestXml("q_rows", Cluster("done") + "<c type=\"get_resource\" id=\"wood\" amount=\"5\"/>" +
                                "<c type=\"get_artifact\" id=\"hammer\" amount=\"2\"/>" +
                                "<c type=\"use_hint\" id=\"hint_fenrik\"/>"));
    // The event goes straight to the quest before the window opens, so the window is built with
    // its first condition already done.
    Quest("q_rows").OnEvent("open_cluster", "done");
    game::CQuestWindow& window = OpenQuestWindow("q_rows");
    const std::vector<game::CQuestConditionWidget*> rows = Rows(window);
    // A done condition keeps its row, so the list still has four. The assertion also guards the
    // indexing below.
    ASSERT_EQ(rows.size(), 4u);

    // A done row: its check, and neither skip nor go-to.
    EXPECT_FALSE(Removed(*rows[0], "check_image"));
    // An open_cluster condition has a price of 3 in the fixture, so the skip button is missing
    // because the row is done, not for want of a price.
    EXPECT_TRUE(Removed(*rows[0], "skip_button"));
    EXPECT_TRUE(Removed(*rows[0], "goto_button"));
    EXPECT_EQ(Text(*rows[0], "completed_count_label"), "1/1");
    // A resource never offers its artefact button; its skip is the plain one.
    EXPECT_TRUE(Hidden(*rows[1], "artefact_button"));
    EXPECT_TRUE(Removed(*rows[1], "check_image"));
    // Wood costs 1 gem a piece in the fixture's skip costs, so skipping 5 pieces costs 5.
    EXPECT_EQ(Text(*rows[1], "skip_price"), "5");
    EXPECT_EQ(Text(*rows[1], "skip"), "SKIP");
    EXPECT_TRUE(Hidden(*rows[1], "icon_back"));
    // An artefact offers its button and its own skip text.
    EXPECT_FALSE(Hidden(*rows[2], "artefact_button"));
    EXPECT_EQ(Text(*rows[2], "skip"), "BUY");
    EXPECT_EQ(Text(*rows[2], "skip_price"), "4");
    // No price: no skip, but the way there.
    EXPECT_TRUE(Removed(*rows[3], "skip_button"));
    EXPECT_FALSE(Removed(*rows[3], "goto_button"));
    // Earlier rows draw above later ones.
    EXPECT_GT(rows[0]->GetLayer(), rows[3]->GetLayer());
}

TEST_F(QuestWindowsTest, AcceptGivesOneOnlyForAnUnreadQuest)
{
    // The first accept marks the quest as read and gives 1. The second window opens on the same
    // quest, now read, so the same button gives 0.
    Load(QuestXml("q_read", Cluster("a")));
    game::CQuestWindow& first = OpenQuestWindow("q_read");
    EXPECT_FALSE(Quest("q_read").IsRead());
    Press(first, "accept_button");
    // Read before the window is closed: OpenQuestWindow returns a plain reference, and it is the
    // parent that keeps the window alive.
    EXPECT_EQ(first.GetResult(), 1);
    EXPECT_TRUE(Quest("q_read").IsRead());
    m_Parent->CloseModalChild();

    game::CQuestWindow& second = OpenQuestWindow("q_read");
    Press(second, "accept_button");
    EXPECT_EQ(second.GetResult(), 0);
}

TEST_F(QuestWindowsTest, GoToGuidesOnlyOnceTheWindowHasClosed)
{
    Load(QuestXml("q_go", "<c type=\"zoom_scroll\" id=\"\"/>"));
    std::vector<std::string> journal;
    const auto guidance = std::make_shared<testing_support::GuidanceStandIn>(journal);
    game::CScopedService<game::IConditionGuidance> scope(guidance);
    {
        game::CQuestWindow& window = OpenQuestWindow("q_go");
        Press(*Rows(window).at(0), "goto_button");
        // The press itself already marks the quest as read; the guidance has to wait, because the
        // window still covers what it would point at.
        EXPECT_TRUE(Quest("q_go").IsRead());
        EXPECT_TRUE(journal.empty());
        m_Parent->CloseModalChild();
    }
    ASSERT_EQ(journal.size(), 1u);
    // A find from position 0 that returns 0 means that the entry begins with this text; the rest
    // of it is left open.
    EXPECT_EQ(journal[0].rfind("message centre", 0), 0u) << journal[0];
}

TEST_F(QuestWindowsTest, SkipPaysThroughTheFundsHolderAndRebuildsTheRow)
{
    // Ten gems against a price of 3 for the cluster leave 7. The session does not ask for a
    // confirmation here, so the press pays at once.
    game::CFundsHolder& holder = Player(10);
    Load(QuestXml("q_skip", Cluster("a") + Cluster("b")));
    game::CQuestWindow& window = OpenQuestWindow("q_skip");
    // Drops what loading and opening wrote, so the save counted below belongs to the skip.
    m_Services->journal.lines.clear();
    Press(*Rows(window).at(0), "skip_button");

    EXPECT_EQ(holder.GetGems(), 7);
    EXPECT_TRUE(Quest("q_skip").GetCompleteConditions()[0]->IsComplete());
    // Exactly one save for one payment.
    EXPECT_EQ(m_Services->journal.With("save"), (std::vector<std::string>{"save"}));
    // Rows are fetched again because the skip rebuilds the row; a pointer taken before the press
    // may no longer be in the list.
    const std::vector<game::CQuestConditionWidget*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(Removed(*rows[0], "check_image"));
    EXPECT_TRUE(Removed(*rows[0], "skip_button"));
    EXPECT_TRUE(Removed(*rows[0], "goto_button"));
    // Lets the window run on with its rebuilt row, so that parts waiting for removal are dealt
    // with while it is still open.
    Frames(*m_Parent, 2);
}

TEST_F(QuestWindowsTest, GemsSpentWhileTheConfirmationIsOpenOpenTheBank)
{
    game::CFundsHolder& holder = Player(5);
    // With this flag the skip button opens a confirmation over the quest window instead of paying
    // at once.
    m_Session->proofPurchase = true;
    Load(QuestXml("q_short", Cluster("a")));
    game::CQuestWindow& window = OpenQuestWindow("q_short");
    Press(*Rows(window).at(0), "skip_button");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(window);
    ASSERT_NE(confirm, nullptr);
    // The 5 gems covered the price of 3 when the button was pressed; spending 4 leaves 1, so the
    // funds have to be checked again when the answer arrives.
    holder.SpendGems(4);
    confirm->SetResult(game::CPurchaseConfirmWindow::kResultBuy);
    // The confirmation is a modal child of the quest window, not of m_Parent. Its result takes
    // effect when it is closed, so SetResult has to come first.
    window.CloseModalChild();

    // The bank takes the confirmation's place as modal child, the one remaining gem is not touched
    // and the condition stays open.
    EXPECT_NE(ModalChild<game::CCrystalsBankWindow>(window), nullptr);
    EXPECT_EQ(holder.GetGems(), 1);
    EXPECT_FALSE(Quest("q_short").GetCompleteConditions()[0]->IsComplete());
}

TEST_F(QuestWindowsTest, AConditionDoneWhileTheConfirmationIsOpenCostsNothing)
{
    game::CFundsHolder& holder = Player(10);
    m_Session->proofPurchase = true;
    // The second cluster keeps the quest itself incomplete when the first condition is done behind
    // the confirmation.
    Load(QuestXml("q_short", Cluster("a") + Cluster("b")));
    game::CQuestWindow& window = OpenQuestWindow("q_short");
    Press(*Rows(window).at(0), "skip_button");
    auto* confirm = ModalChild<game::CPurchaseConfirmWindow>(window);
    ASSERT_NE(confirm, nullptr);
    Manager().OnEvent("open_cluster", "a", 1); // the player got there another way meanwhile
    ASSERT_TRUE(Quest("q_short").GetCompleteConditions()[0]->IsComplete());
    confirm->SetResult(game::CPurchaseConfirmWindow::kResultBuy);
    window.CloseModalChild();

    // The answer was to buy, yet no gems go: the condition is looked at again before paying. No
    // bank opens either, since nothing has to be paid.
    EXPECT_EQ(holder.GetGems(), 10);
    EXPECT_EQ(ModalChild<game::CCrystalsBankWindow>(window), nullptr);
    const std::vector<game::CQuestConditionWidget*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(Removed(*rows[0], "skip_button")) << "the row shows it done";
}

TEST_F(QuestWindowsTest, LineWindowShowsTheStripAndTheCurrentChild)
{
    // The line has no conditions of its own; the children l1 and l2 carry them. The event
    // completes l1 before the window opens.
    Load(QuestXml("line", "", QuestXml("l1", Cluster("a")) + QuestXml("l2", Cluster("b")), "quest_line"));
    Manager().OnEvent("open_cluster", "a", 1);
    game::CQuestWindow& window = OpenQuestWindow("line");
    EXPECT_STREQ(window.GetTemplateName(), "quest_window");
    auto* strip = dynamic_cast<game::CListBoxWidget*>(game::FindChildWidget(window, "fenriks_list"));
    ASSERT_NE(strip, nullptr);
    // One item for each child of the line.
    ASSERT_EQ(strip->GetItems().size(), 2u);
    // The first child is complete but not confirmed yet: it is still the current one.
    EXPECT_EQ(dynamic_cast<game::CStateWidget&>(*strip->GetItems()[0]).GetState(), 1);
    // State 1 marks the current child and 0 the one after it.
    EXPECT_EQ(dynamic_cast<game::CStateWidget&>(*strip->GetItems()[1]).GetState(), 0);
    // Name and rows come from the current child: QuestXml names l1 "l1 name", and its single
    // cluster makes one row.
    EXPECT_EQ(Text(window, "subquest_name_label"), "l1 name");
    EXPECT_EQ(Rows(window).size(), 1u);
    // A rebuild replaces the panel rather than adding to it.
    window.RequestRebuild();
    // A requested rebuild is carried out by the next frame, not by the call itself.
    Frames(*m_Parent, 1);
    // The strip is looked up again because the rebuild makes a new panel. Had the old one stayed
    // as well, its items would show up as more than two.
    strip = dynamic_cast<game::CListBoxWidget*>(game::FindChildWidget(window, "fenriks_list"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetItems().size(), 2u);
}

// The sample font's line in its own pixels ("PixHeight" of the built font); the unit fixture has no
// device to load the font's texture, so a label's text is measured from it.
float SampleFontLine()
{
    // The match refers into this string, so it has to live until the number has been read.
    std::string text;
    EXPECT_TRUE(os::ReadWholeFile(std::string(OB_BUILT_CONTENT_DIR) + "/src/fonts/main.xml", text));
    std::smatch match;
    EXPECT_TRUE(std::regex_search(text, match, std::regex("PixHeight=\"([0-9]+)\"")));
    // A missing height gives 0 besides the failed expectation, so the caller goes on with the
    // label's own size alone.
    return match.empty() ? 0.0f : std::stof(match[1].str());
}

// The rows of the screen a label's text takes, as the window laid it out.
std::pair<float, float> TextRows(const ob::gui::CBaseWidget& root, const char* name)
{
    const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(root, name));
    EXPECT_NE(label, nullptr) << name;
    if (label == nullptr)
        return {};
    // Gives the top and bottom row. The bottom uses the taller of box and text: a box 20 high with
    // a 30 pixel line at scale 1 takes 30 rows, while at scale 0.5 the text needs 15 and the box's
    // 20 count.
    const float top = label->GetAbsolutePosition(false).y;
    return {top, top + std::max(label->GetSize().y, SampleFontLine() * label->GetFontScale())};
}

// What a player reads in both windows on the sample's templates: the giver's name clear of the title,
// the giver's portrait a picture the packages hold, every reward its own picture and no "?" over it.
using QuestWindowsOnScreenTest = QuestWindowsTest;

TEST_F(QuestWindowsOnScreenTest, WindowsShowThePortraitTheNameClearOfTheTitleAndTheRewardsPictures)
{
    // The suite's name is an alias of the ordinary fixture, so the same set-up runs and only the
    // reported name differs.
    Player(0);
    // Replaces the fixture's givers. Both ids now carry the same name, so the windows are told
    // apart by the portrait's id.
    game::CQuest::SetQuestGivers(game::CQuest::ReadQuestGivers(
        *Document("<quest_givers><giver id=\"old_tom_happy\" name=\"Old Tom\"/><giver id=\"old_tom_sad\" "
                  "name=\"Old Tom\"/></quest_givers>")));
    Load(QuestXml("q_read_well", Cluster("a"),
                  "<rewards><Resource type=\"gold\" value=\"7\"/><Artefact type=\"hammer\" value=\"1\"/></rewards>"));
    // This reference keeps the complete window alive for measuring after the quest window is shown
    // over the same parent.
    const auto end = ob::misc::MakeRef<game::CQuestCompleteWindow>(Quest("q_read_well"));
    m_Parent->ShowModal(end);
    game::CQuestWindow& quest = OpenQuestWindow("q_read_well");
    struct Case
    {
        // The same quest in two windows: the complete window shows the happy giver and puts gold
        // above the hammer, the quest window shows the sad one and puts the hammer above gold.
        ob::gui::CBaseWidget* window;
        const char* giver;
        const char* slots[2]; // the resource's slot, the artefact's
    };
    for (const Case& c : {Case{end.get(), "old_tom_happy", {"reward4", "reward3"}},
                          Case{&quest, "old_tom_sad", {"reward4", "reward5"}}})
    {
        SCOPED_TRACE(c.giver);
        EXPECT_EQ(Text(*c.window, "name_giver"), "Old Tom");
        // A missing label gives the rows 0..0, which the check that the bottom lies below the top
        // then rejects. With a font line of 32, a name ending at row 130 needs the title to start
        // at 138 or lower; a title above the name may end right where the name begins.
        const auto name = TextRows(*c.window, "name_giver");
        const auto title = TextRows(*c.window, "title_label");
        EXPECT_GT(name.second, name.first);
        // Lines of text keep a little leading between them, as a player reads them apart.
        EXPECT_TRUE(name.second + SampleFontLine() / 4 <= title.first || title.second <= name.first)
            << "the name's rows " << name.first << ".." << name.second << ", the title's " << title.first
            << ".." << title.second;

        // The portrait widget bears the giver's id as its name, so finding it also shows that the
        // right giver was chosen.
        const auto* portrait =
            dynamic_cast<const ob::gui::CImageWidget*>(game::FindChildWidget(*c.window, c.giver));
        ASSERT_NE(portrait, nullptr);
        EXPECT_FALSE(portrait->HasFlags(ob::gui::kWidgetHidden));
        // The giver's own portrait (180 x 280, tools/contentgen), not a blank plate.
        EXPECT_EQ(portrait->GetImageSize().x, 180);
        EXPECT_EQ(portrait->GetImageSize().y, 280);

        for (const char* slot : c.slots)
        {
            SCOPED_TRACE(slot);
            const ob::gui::CBaseWidget* widget = game::FindChildWidget(*c.window, slot);
            ASSERT_NE(widget, nullptr);
            const auto* icon = dynamic_cast<const ob::gui::CImageWidget*>(game::FindChildWidget(*widget, "icon_reward"));
            ASSERT_NE(icon, nullptr);
            // An image size of 0 would mean that the icon widget is there but has no picture.
            EXPECT_GT(icon->GetImageSize().x, 0) << "no picture in the reward's slot";
            EXPECT_EQ(Text(*widget, "reward_artefact_button").find('?'), std::string::npos);
        }
        // The second slot of a case is the artefact's, the one whose button has to be visible.
        EXPECT_FALSE(Hidden(*game::FindChildWidget(*c.window, c.slots[1]), "reward_artefact_button"));
    }
}

// A condition row on the sample's template, with the sample's longest texts: the line's golden rake
// to assemble and the artefact's skip text. Nothing in it is drawn over another part, and every part
// stays inside the row.
TEST_F(QuestWindowsOnScreenTest, AConditionRowsTextsStandClearOfItsButtons)
{
    // The hammer is chosen because an artefact row has the most parts to fit: its own button
    // beside the skip and go-to buttons.
    Player(0);
    testing_support::AddStringsTable(m_Strings, {{472, u"SKIP"}, {1730, u"FIND IT IN A SEARCH"}});
    Load(QuestXml("q_rake", "<c type=\"get_artifact\" id=\"hammer\" amount=\"1\"/>"));
    game::CQuestWindow& window = OpenQuestWindow("q_rake");
    const std::vector<game::CQuestConditionWidget*> rows = Rows(window);
    ASSERT_EQ(rows.size(), 1u);
    game::CQuestConditionWidget& row = *rows[0];
    // Set after the window is built, so the long text replaces the condition's own description in
    // the finished layout.
    game::SetPartText(row, "description_label", u"ASSEMBLE THE GOLDEN RAKE");
    EXPECT_EQ(Text(row, "skip"), "FIND IT IN A SEARCH");
    // Both buttons have to be present, or the measurements below would pass without them.
    ASSERT_FALSE(Removed(row, "skip_button"));
    ASSERT_FALSE(Hidden(row, "artefact_button"));

    std::vector<testing_support::ScreenBox> parts = testing_support::DrawnBoxes(
        row, {"description_label", "completed_count_label", "icon", "artefact_button", "goto_button"});
    const ob::gui::CBaseWidget* skip = game::FindChildWidget(row, "skip_button");
    const std::vector<testing_support::ScreenBox> skipTexts = testing_support::DrawnBoxes(*skip, {"skip_price", "skip"});
    // Both of the skip button's labels need a box; with one missing, the overlap check would cover
    // less than it seems to.
    ASSERT_EQ(skipTexts.size(), 2u);
    parts.insert(parts.end(), skipTexts.begin(), skipTexts.end());
    // The skip button's own box is left out here, since its two texts lie on it and would count as
    // overlapping.
    EXPECT_EQ(testing_support::Overlapping(parts), "");
    // Added last on purpose: the closing loop takes the button's box from the back of the list, so
    // nothing may be appended after it.
    parts.push_back(testing_support::DrawnBox(*skip));
    const testing_support::ScreenBox box = testing_support::DrawnBox(row);
    for (const testing_support::ScreenBox& part : parts)
        EXPECT_TRUE(box.Holds(part)) << part << " leaves the row " << box;
    // The skip button itself lies clear of the texts and buttons beside it.
    for (const testing_support::ScreenBox& part : testing_support::DrawnBoxes(
             row, {"description_label", "completed_count_label", "icon", "artefact_button", "goto_button"}))
        EXPECT_FALSE(parts.back().Overlaps(part)) << parts.back() << " over " << part;
}

// A plain quest of two conditions on the sample's templates: both rows, and the buttons a player
// presses in them, lie inside the window, and a player's press on either row's GO guides.
TEST_F(QuestWindowsOnScreenTest, APlainQuestsTwoRowsLieInsideItsWindowAndEachGoGuides)
{
    Player(0);
    // Two condition types with different messages, so the journal can tell which row was pressed.
    Load(QuestXml("q_two", "<c type=\"zoom_double_click\" id=\"\"/><c type=\"zoom_scroll\" id=\"\"/>"));
    std::vector<std::string> journal;
    const auto guidance = std::make_shared<testing_support::GuidanceStandIn>(journal);
    game::CScopedService<game::IConditionGuidance> scope(guidance);
    // The window is opened afresh for each row, because guidance comes after the window has
    // closed. The rows are fetched inside the loop for the same reason: they go with their window.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        game::CQuestWindow& window = OpenQuestWindow("q_two");
        EXPECT_STREQ(window.GetTemplateName(), "quest_simple_window");
        const std::vector<game::CQuestConditionWidget*> rows = Rows(window);
        ASSERT_EQ(rows.size(), 2u);
        const testing_support::ScreenBox box = testing_support::DrawnBox(window);
        for (const game::CQuestConditionWidget* row : rows)
        {
            EXPECT_TRUE(box.Holds(testing_support::DrawnBox(*row))) << testing_support::DrawnBox(*row) << " leaves " << box;
            for (const testing_support::ScreenBox& part : testing_support::DrawnBoxes(*row, {"goto_button", "skip_button"}))
                EXPECT_TRUE(box.Holds(part)) << part << " leaves " << box;
        }
        testing_support::PressWidget(*game::FindChildWidget(*rows[i], "goto_button"));
        m_Parent->CloseModalChild();
        // One entry more after each close: 1 after the first pass, 2 after the second.
        ASSERT_EQ(journal.size(), i + 1);
    }
    // Each row's own message: the double click's, then the scroll's.
    EXPECT_EQ(journal[0].rfind("message centre", 0), 0u) << journal[0];
    // Equal entries would mean that both buttons guide for the same condition.
    EXPECT_NE(journal[0], journal[1]);
}

} // namespace
} // namespace questwin_test
