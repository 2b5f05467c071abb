// Message boxes, the dialog base, the info window and the functions that open them; the bargain and
// purchase-confirmation windows. Their templates are packed from XML in the test.

#include "WindowFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/KeyCodes.h"
#include "engine/gui/tests/WidgetTestSupport.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

namespace
{

using window_test::TestWindow;

// A button a player can press: its own place in a row along the window's bottom, and a size.
std::string Button(const char* id, int column)
{
    // Columns 0 to 3 start at x 10, 60, 110 and 160. With a width of 40 the buttons never overlap,
    // so a press at one place reaches one button.
    return std::string("<button_widget id=\"") + id + "\" button_template=\"b\" x=\"" +
           std::to_string(10 + 50 * column) + "\" y=\"150\" width=\"40\" height=\"20\"/>";
}

// A message box template: the three labels and every button the code names.
std::string MessageBoxTemplate(const char* id)
{
    // The last button ends at x 200, inside the window's width of 300. The same body serves the
    // three ids, so a test can press any of the named buttons whichever template was chosen.
    return std::string("<window id=\"") + id + "\" width=\"300\" height=\"200\">" +
           "<label_widget id=\"title\"/><label_widget id=\"message\"/><box_widget id=\"green\"/>" +
           Button("ok_button", 0) + Button("cancel_button", 1) + Button("yes_button", 2) + Button("no_button", 3) +
           "</window>";
}

// Packs small templates for the windows under test and supplies a parent to open them over. The
// helpers press a button by name and wait for the window's result, so a test mostly states a
// button and the number it expects.
class DialogsTest : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The asset's styles, shared by the windows below: "b", "l" and "c" are the names their
        // buttons, labels and check box refer to.
        const std::string styles = "<GUITemplates><checkbox_template id=\"c\"/><button_template id=\"b\" "
                                   "label_template=\"l\"/><label_template id=\"l\"/></GUITemplates>";
        AddGuiAsset("message_box_window",
                    "<GUI>" + MessageBoxTemplate("message_box_ok") +
                        MessageBoxTemplate("message_box_ok_cancel") +
                        MessageBoxTemplate("message_box_yes_no") + "</GUI>",
                    styles);
        AddGuiAsset("info_window",
                    "<GUI><window id=\"info_window\" width=\"300\" height=\"200\"><image_widget "
                    "id=\"title_image\"/><label_widget id=\"title_label\"/><image_widget id=\"icon\"/>"
                    "<label_widget id=\"desc\"/>" +
                        Button("any_button", 0) + "</window></GUI>",
                    styles);
        // "other_button" is there for the press that must leave the dialog's result alone.
        AddGuiAsset("dialog_box",
                    "<GUI><window id=\"dialog_box\" width=\"300\" height=\"200\">" + Button("ok_button", 0) +
                        Button("cancel_button", 1) + Button("other_button", 2) + "</window></GUI>",
                    styles);
        AddGuiAsset(
            "bargain_window",
            "<GUI><window id=\"bargain_window\" width=\"300\" height=\"200\"><image_widget id=\"icon\"/>"
            "<label_widget id=\"value\"/><image_widget id=\"frame\"/>" +
                Button("ok_button", 0) + Button("close_button", 1) + "</window></GUI>",
            styles);
        AddGuiAsset(
            "purchase_confirm_window",
            "<GUI><window id=\"purchase_confirm_window\" width=\"300\" height=\"200\"><checkbox_widget "
            "id=\"check_purchase_confirm\" checkbox_template=\"c\"/><label_widget id=\"price_label\"/>"
            "<label_widget id=\"crystals\"/>" +
                Button("buy_button", 0) + Button("no_button", 1) + "</window></GUI>",
            styles);
        m_Parent = ob::misc::MakeRef<TestWindow>("parent");
        // The centring checks count on this size.
        m_Parent->SetSize(400.0f, 300.0f);
    }
    void TearDown() override
    {
        // One test installs a source that captures the fixture and returns m_Parent, so it is
        // cleared before the parent is released.
        ob::core::SetRootWindowSource(nullptr);
        m_Parent.reset();
        WindowFixture::TearDown();
    }

    // A player's press at the button's place (testing/PressWidget.h).
    static void Press(game::CWindow& window, const char* button)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, button);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_NE(widget, nullptr) << button;
        testing_support::PressWidget(*widget);
    }
    // Connects to the closed signal, runs the action, and frames until the window is dropped.
    int ResultOf(game::CWindow* window, const std::function<void()>& action)
    {
        // No window tested here answers -1, so it shows that the closed signal never came.
        int result = -1;
        window->closed.Connect([&](int r) { result = r; });
        action();
        // Closing can take several frames because of the effect. Once the parent has let go of the
        // window, callers should no longer use their plain pointer to it.
        EXPECT_TRUE(FramesUntil(*m_Parent, [&] { return !m_Parent->GetModalChild(); }));
        return result;
    }
    static ob::WString LabelText(game::CWindow& window, const char* name)
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(window, name));
        // The marker separates a missing or mistyped label from a label whose text is empty.
        return label != nullptr ? label->GetText() : u"<none>";
    }

    window_test::TestWindowPtr m_Parent;
};

TEST_F(DialogsTest, MessageBoxButtonsGiveTheirResults)
{
    game::CScopedService<game::IGameSession> session(m_Session);
    struct Case
    {
        int index;
        const char* button;
        int result;
    };
    // The first number picks the template. "ok_button" gives 0 and "cancel_button" 1 in a message
    // box, the reverse of the dialog box tested further down.
    for (const Case& c : {Case{2, "yes_button", 2}, Case{2, "no_button", 3}, Case{1, "cancel_button", 1},
                          Case{0, "ok_button", 0}})
    {
        game::CMessageBox* box = game::ShowMessageBox(*m_Parent, u"caption", u"text", c.index, true);
        ASSERT_EQ(m_Parent->GetModalChild(), box);
        Frames(*m_Parent, 8); // past the tap guard
        EXPECT_EQ(ResultOf(box, [&] { Press(*box, c.button); }), c.result) << c.button;
    }
}

TEST_F(DialogsTest, MessageBoxTextsGreenAndIndexChecks)
{
    game::CMessageBox* box = game::ShowMessageBox(*m_Parent, u"caption", u"text", 2, false);
    EXPECT_EQ(LabelText(*box, "title"), u"caption");
    EXPECT_EQ(LabelText(*box, "message"), u"text");
    EXPECT_TRUE(game::FindChildWidget(*box, "green")->HasFlags(ob::gui::kWidgetHidden));

    // This overload takes no caption, hence the empty title, and the index 7 must fall back to the
    // template of index 0.
    game::CMessageBox* green = game::ShowMessageBox(*m_Parent, u"text", 7, true);
    EXPECT_FALSE(game::FindChildWidget(*green, "green")->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(LabelText(*green, "title"), u"");
    EXPECT_EQ(m_Log.Count("Message box template index 7 is not 0, 1 or 2; 0 is used"), 1u);
    EXPECT_EQ(green->GetName().View(), "message_box_ok");
}

TEST_F(DialogsTest, BeforeTheGameStartsAPressedBoxClosesAtOnce)
{
    game::CScopedService<game::IGameSession> session(m_Session);
    // The started flag is the only thing that differs between the two halves of this test.
    m_Session->started = false;
    game::CMessageBox* box = game::ShowMessageBox(*m_Parent, u"text", 0, true);
    Press(*box, "ok_button");
    EXPECT_TRUE(box->HasFlags(ob::gui::kWidgetPendingRemoval)) << "no effect";
    // An empty runner shows that the close effect was skipped, not just cut short.
    EXPECT_TRUE(box->Actions().IsEmpty());

    m_Session->started = true;
    game::CMessageBox* later = game::ShowMessageBox(*m_Parent, u"text", 0, true);
    Press(*later, "ok_button");
    EXPECT_FALSE(later->HasFlags(ob::gui::kWidgetPendingRemoval)) << "the close effect runs first";
    EXPECT_FALSE(later->Actions().IsEmpty());
}

TEST_F(DialogsTest, CreatedBoxesAreCentredOnTheScreenAndNotOpened)
{
    game::MessageBoxPtr box = game::CreateMessageBox(u"text");
    box->SetSize(200.0f, 100.0f);
    box = game::CreateMessageBox(u"title", u"text");
    EXPECT_EQ(box->GetOwner(), nullptr);
    // The size is read back from the box, so the check holds whatever the layout makes of it. At
    // the template's 300 by 200 the position would be 362, 284.
    const ob::misc::FloatVector size = box->GetSize();
    EXPECT_FLOAT_EQ(box->GetPosition().x, (1024.0f - size.x) / 2.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, (768.0f - size.y) / 2.0f);
}

TEST_F(DialogsTest, ShowOnTopWindowMakesTheRootOrOpensOverTheTopMost)
{
    auto first = game::CreateMessageBox(u"first");
    // No root window source is set yet, so the box has nothing to open over and is handed on as a
    // new root.
    game::ShowOnTopWindow(first);
    ASSERT_EQ(m_Roots.size(), 1u);
    EXPECT_EQ(m_Roots[0], first) << "no window at all: the root";

    auto child = ob::misc::MakeRef<TestWindow>("child");
    m_Parent->ShowModal(child);
    // Now the parent counts as the root and already has a modal child, so the next box must open
    // over that child, the last window in the chain.
    ob::core::SetRootWindowSource([this] { return static_cast<ob::gui::CBaseWidget*>(m_Parent.get()); });
    auto second = game::CreateMessageBox(u"second");
    game::ShowOnTopWindow(second);
    EXPECT_EQ(child->GetModalChild(), second);
    // Still the one root from before: the second box must not be handed to the application.
    EXPECT_EQ(m_Roots.size(), 1u);
}

TEST_F(DialogsTest, InfoWindowShowsItsPartsAndAnyButtonClosesIt)
{
    widget_test::ImageShelf images;
    // Registered before the window is built, so the image name can be resolved when the icon is
    // set.
    const auto icon = images.Add("icon_gem", 32, 32);
    game::CInfoWindow* info = game::ShowInfoWindow(*m_Parent, 77, ob::ShortString("icon_gem"), u"desc");
    EXPECT_EQ(LabelText(*info, "desc"), u"desc");
    EXPECT_EQ(
        dynamic_cast<ob::gui::CImageWidget*>(game::FindChildWidget(*info, "icon"))->GetImage().Resource(),
        icon);
    EXPECT_EQ(ResultOf(info, [&] { Press(*info, "any_button"); }), 0);

    // Built directly instead of through the opening function, so no parent owns it and there is no
    // effect to wait for.
    auto root = ob::misc::MakeRef<game::CInfoWindow>(u"t", ob::ShortString("icon_gem"), u"d");
    Press(*root, "any_button");
    EXPECT_TRUE(root->HasFlags(ob::gui::kWidgetPendingRemoval)) << "no owner: at once";
}

// The smallest dialog: it only loads the template and takes its button handling from CDialogBox.
class TestDialog : public game::CDialogBox
{
public:
    TestDialog() { LoadTemplate(); }
};

TEST_F(DialogsTest, DialogBoxClosesEvenDuringATutorialStep)
{
    game::CScopedService<game::ITutorial> tutorial(m_Tutorial);
    // Stays active for the whole test, so each close below happens during a tutorial step.
    m_Tutorial->active = true;
    for (const auto& [button, result] : {std::pair{"ok_button", 1}, std::pair{"cancel_button", 0}})
    {
        TestDialog* dialog = game::OpenCenteredWindow<TestDialog>(*m_Parent);
        // Neither button answers 5, so the expected result can only come from the press. For
        // "other_button" the same 5 must survive.
        dialog->SetResult(5);
        EXPECT_EQ(ResultOf(dialog, [&] { Press(*dialog, button); }), result) << button;
    }
    TestDialog* dialog = game::OpenCenteredWindow<TestDialog>(*m_Parent);
    dialog->SetResult(5);
    EXPECT_EQ(ResultOf(dialog, [&] { Press(*dialog, "other_button"); }), 5)
        << "other buttons keep the result";

    auto over = ob::misc::MakeRef<TestDialog>();
    over->SetSize(100.0f, 50.0f);
    // Moved off the origin so that a centring which ignores the parent's position would fail.
    m_Parent->SetPosition(10.0f, 20.0f);
    game::CDialogBox::ShowOver(over, *m_Parent);
    // Half of the spare width, (400 - 100) / 2 = 150, plus the parent's 10; below, (300 - 50) / 2
    // = 125 plus 20.
    EXPECT_FLOAT_EQ(over->GetPosition().x, 10.0f + 150.0f);
    EXPECT_FLOAT_EQ(over->GetPosition().y, 20.0f + 125.0f);
    EXPECT_EQ(m_Parent->GetModalChild(), over);
}

TEST_F(DialogsTest, AMissingTemplateOrWidgetIsLoggedAndSkipped)
{
    // "a_bare" sorts before "bargain_window", so its empty template is the one found.
    AddGuiAsset("a_bare", "<GUI><window id=\"bargain_window\"/></GUI>", "<GUITemplates/>");
    // The constructor must get through with its three parts absent, leaving one log line for each.
    auto bare = ob::misc::MakeRef<game::CBargainWindow>(ob::ShortString("x"), 3);
    for (const char* part : {"icon", "value", "frame"})
        EXPECT_EQ(m_Log.Count(std::string("Window 'bargain_window' has no widget '") + part + "'"), 1u)
            << part;

    // Names an asset and a template that do not exist, to reach the failed load itself instead of
    // a missing part.
    struct Unknown : game::CWindow
    {
        Unknown() { LoadWindowTemplate("no_asset", "no_template"); }
    };
    auto unknown = ob::misc::MakeRef<Unknown>();
    EXPECT_EQ(m_Log.Count("Window template 'no_template' of asset 'no_asset' is missing or does not read"),
              1u);
    EXPECT_EQ(unknown->GetDarkLayer(), nullptr);
    // Nothing is checked afterwards: showing the window must simply work without a dark layer.
    unknown->Show();
}

TEST_F(DialogsTest, BargainWindowShowsTheGoodsAndAnswersOkOrClose)
{
    widget_test::ImageShelf images;
    // Two separate images tell the parts apart: the icon follows the constructor's argument, while
    // the frame image is fixed by the window.
    const auto crystals = images.Add("crystals_pack", 64, 64);
    const auto emerald = images.Add("063_emerald", 80, 80);
    // Each pass opens a new window, since the press closes the previous one.
    for (const auto& [button, result] : {std::pair{"ok_button", 1}, std::pair{"close_button", 0}})
    {
        auto* bargain =
            game::OpenCenteredWindow<game::CBargainWindow>(*m_Parent, ob::ShortString("crystals_pack"), 40);
        auto image = [&](const char* name)
        {
            return dynamic_cast<ob::gui::CImageWidget*>(game::FindChildWidget(*bargain, name))
                ->GetImage()
                .Resource();
        };
        EXPECT_EQ(image("icon"), crystals);
        EXPECT_EQ(image("frame"), emerald);
        EXPECT_EQ(LabelText(*bargain, "value"), u"40");
        // A value that neither button gives, so "close_button" must really set 0 and not just
        // leave a default.
        bargain->SetResult(9);
        EXPECT_EQ(ResultOf(bargain, [&] { Press(*bargain, button); }), result) << button;
    }
}

TEST_F(DialogsTest, ConfirmationShowsThePriceAndKeepsProofPurchase)
{
    game::CScopedService<game::IGameSession> session(m_Session);
    auto* confirm = game::OpenCenteredWindow<game::CPurchaseConfirmWindow>(*m_Parent, 25);
    EXPECT_EQ(LabelText(*confirm, "price_label"), u"25");
    EXPECT_EQ(LabelText(*confirm, "crystals"), u"25");
    auto* box =
        dynamic_cast<ob::gui::CCheckboxWidget*>(game::FindChildWidget(*confirm, "check_purchase_confirm"));
    ASSERT_NE(box, nullptr);
    // The box starts from the session's setting, which is on here; the second window below covers
    // the setting when off.
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(m_Session->saved.empty()) << "setting the box raises no check_changed";

    int signals = 0;
    // Counts the window's event signal through both the check box change and the button press.
    confirm->event.Connect([&](game::CWindow*, const char*, ob::gui::CBaseWidget*) { ++signals; });
    // Passing true raises "check_changed", unlike the constructor's call with false.
    box->ApplyCheckState(false, true); // the player's click
    EXPECT_FALSE(m_Session->proofPurchase);
    // A single entry means one save for one change, and its value shows that the session had the
    // new setting before it was saved.
    EXPECT_EQ(m_Session->saved, std::vector<bool>{false});
    EXPECT_EQ(ResultOf(confirm, [&] { Press(*confirm, "no_button"); }), 3);
    EXPECT_EQ(signals, 0) << "the confirmation window answers only through its result";

    // Changed directly in the session, so the next window can only learn of it by reading the
    // setting when it is built.
    m_Session->proofPurchase = false;
    auto* again = game::OpenCenteredWindow<game::CPurchaseConfirmWindow>(*m_Parent, 5);
    EXPECT_FALSE(
        dynamic_cast<ob::gui::CCheckboxWidget*>(game::FindChildWidget(*again, "check_purchase_confirm"))
            ->IsChecked());
    // The key goes to the parent, which has the confirmation as its modal child. The result 0
    // differs from both buttons, so a caller can tell a dismissal from "no_button".
    EXPECT_EQ(ResultOf(again, [&] { m_Parent->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false); }), 0)
        << "Escape never buys";

    auto* buy = game::OpenCenteredWindow<game::CPurchaseConfirmWindow>(*m_Parent, 5);
    // The setting is still off here, and the press gives 2 all the same: the check box has no part
    // in the result.
    EXPECT_EQ(ResultOf(buy, [&] { Press(*buy, "buy_button"); }), 2);
}

} // namespace
