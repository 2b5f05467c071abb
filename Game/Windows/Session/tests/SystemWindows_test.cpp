// The loading, settings and quit windows and the network-pending overlay on templates packed from
// XML in the test.

#include "SessionFixture.h"

#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Session/CNetworkPendingWidget.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "Game/Windows/Session/WindowsCoreStartup.h"
#include "engine/gui/CCheckboxWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CSliderWidget.h"
#include "engine/gui/KeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using window_test::TestWindow;

// A widget that records the presses and releases it is handed, hit or not.
class RecordingWidget : public ob::gui::CWidget
{
public:
    // Both handlers return false, so when the overlay reports a press as handled, that answer is
    // its own and not this child's.
    explicit RecordingWidget(const char* name) : ob::gui::CWidget(ob::ShortString(name), 0, 0) {}
    bool OnMouseDown(const ob::misc::IntVector& point, int32_t, uint32_t, bool) override
    {
        downs.push_back(point);
        return false;
    }
    bool OnMouseUp(const ob::misc::IntVector& point, int32_t, uint32_t, bool) override
    {
        ups.push_back(point);
        return false;
    }
    std::vector<ob::misc::IntVector> downs;
    std::vector<ob::misc::IntVector> ups;
};

// Notes each event as name:sender before passing it on to the base window. An event without a
// sender leaves the part after the colon empty.
class EventWindow : public TestWindow
{
public:
    EventWindow() : TestWindow("owner") {}
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override
    {
        events.push_back(std::string(name) + ":" + (sender ? sender->GetName().c_str() : ""));
        TestWindow::OnEvent(name, sender);
    }
    std::vector<std::string> events;
};

// Packs small templates that hold just the widgets the windows look up by name, so the tests do
// not depend on the sample content.
class SystemWindowsTest : public session_test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        const std::string styles = "<GUITemplates><checkbox_template id=\"c\"/><slider_template id=\"s\"/>"
                                   "<button_template id=\"b\" label_template=\"l\"/><label_template "
                                   "id=\"l\"/></GUITemplates>";
        // Buttons a player can press: each its own place along the window's bottom, and a size.
        auto button = [](const char* id, int column)
        {
            // Column 0 starts at x 10 and column 1 at x 60. With a width of 40 there is a gap of
            // 10 between them, so a press in the middle of one cannot hit the other. They span y
            // 150 to 170, inside the window's height of 200.
            return std::string("<button_widget id=\"") + id + "\" button_template=\"b\" x=\"" +
                   std::to_string(10 + 50 * column) + "\" y=\"150\" width=\"40\" height=\"20\"/>";
        };
        AddGuiAsset("load_game_window",
                    "<GUI><window id=\"load_game_window\"><clip_widget id=\"clip\"/></window></GUI>", styles);
        // The label's own text "Support:" matters: the settings window is expected to append the
        // player's id and the version to it.
        AddGuiAsset("settings_pc_window",
                    "<GUI><window id=\"settings_pc_window\" width=\"300\" height=\"200\">"
                    "<slider_widget id=\"sound_volume_slider\" slider_template=\"s\"/>"
                    "<slider_widget id=\"music_volume_slider\" slider_template=\"s\"/>"
                    "<checkbox_widget id=\"check_window_mode\" checkbox_template=\"c\"/>"
                    "<checkbox_widget id=\"check_purchase\" checkbox_template=\"c\"/>"
                    "<label_widget id=\"support_guid\" text=\"Support:\"/>" +
                        button("ok_button", 0) + button("exit_button", 1) + "</window></GUI>",
                    styles);
        AddGuiAsset("want_to_quit_window",
                    "<GUI><window id=\"want_to_quit_window\" width=\"300\" height=\"200\">" +
                        button("ok_button", 0) + button("no_button", 1) + "</window></GUI>",
                    styles);
    }
};

// Reaches the window by two ways: the handle from the start-up service sets the countdown, and the
// recorded root window gives access to the frames and the remaining time.
TEST_F(SystemWindowsTest, LoadingWindowCountsDownOnceAndIgnoresEscape)
{
    game::InstallWindowsCoreStartup();
    const auto handle = game::Service<game::IWindowsCoreStartup>()->ShowLoadGameWindow();
    ASSERT_EQ(m_Roots.size(), 1u);
    auto* window = dynamic_cast<game::CLoadGameWindow*>(m_Roots[0].get());
    ASSERT_NE(window, nullptr);
    // -1 stands for no countdown running; the window goes back to it once the time is up.
    EXPECT_EQ(window->GetCountdown(), -1);

    int timeouts = 0;
    Frames(*window, 40); // never set: never emits
    EXPECT_EQ(timeouts, 0);

    handle->ConnectCountdownElapsed([&] { ++timeouts; });
    handle->SetCountdown(500);
    // 500 - 31 * 16 leaves 4 ms, less than one frame.
    Frames(*window, 31); // 496 ms
    EXPECT_EQ(timeouts, 0);
    Frame(*window, 16); // reaches 0 (the step is capped at what remains)
    EXPECT_EQ(timeouts, 1);
    // Being back at -1 is what keeps the 40 frames that follow from reporting the end a second
    // time.
    EXPECT_EQ(window->GetCountdown(), -1);
    Frames(*window, 40);
    EXPECT_EQ(timeouts, 1);

    window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false);
    Frames(*window, 2);
    EXPECT_FALSE(window->HasFlags(8));
}

TEST_F(SystemWindowsTest, SettingsShowTheLocalStateAndKeepEachChange)
{
    auto window = ob::misc::MakeRef<game::CSettingsPCWindow>();
    int signalled = 0;
    // Counts the events that the window passes on to the outside; the test expects none of them at
    // its end.
    window->event.Connect([&](game::CWindow*, const char*, ob::gui::CBaseWidget*) { ++signalled; });
    auto* sound =
        dynamic_cast<ob::gui::CSliderWidget*>(game::FindChildWidget(*window, "sound_volume_slider"));
    auto* music =
        dynamic_cast<ob::gui::CSliderWidget*>(game::FindChildWidget(*window, "music_volume_slider"));
    auto* mode = dynamic_cast<ob::gui::CCheckboxWidget*>(game::FindChildWidget(*window, "check_window_mode"));
    auto* purchase =
        dynamic_cast<ob::gui::CCheckboxWidget*>(game::FindChildWidget(*window, "check_purchase"));
    auto* support = dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "support_guid"));
    // Each lookup ends in a cast that gives null for a missing widget or a wrong type, so all five
    // are checked before one is used.
    ASSERT_TRUE(sound && music && mode && purchase && support);
    EXPECT_FLOAT_EQ(sound->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.75f);
    EXPECT_TRUE(mode->IsChecked());
    EXPECT_TRUE(purchase->IsChecked());
    // Only the first six characters of the id a1b2c3d4e5f6 are shown, followed by the version with
    // a v in front.
    EXPECT_EQ(support->GetText(), u"Support: a1b2c3 v1.2.3");

    sound->SetValue(0.5f);
    // The test raises the event by hand after setting the value. The single save counted below
    // shows that SetValue alone did not save.
    window->OnEvent("value_changed", sound);
    EXPECT_FLOAT_EQ(m_Settings->sound, 0.5f);
    using Volumes = std::vector<std::pair<std::string, float>>;
    // The sound slider drives two volume groups, and its range of 0 to 1 becomes a percentage: 0.5
    // is sent as 50.
    EXPECT_EQ(m_Audio.volumes, Volumes({{"sound", 50.0f}, {"event_sound", 50.0f}}));
    EXPECT_EQ(m_Session->saved.size(), 1u);

    // Emptied so that the entry at index 0 below belongs to the music slider.
    m_Audio.volumes.clear();
    music->SetValue(0.2f);
    window->OnEvent("value_changed", music);
    EXPECT_FLOAT_EQ(m_Settings->music, 0.2f);
    ASSERT_EQ(m_Audio.volumes.size(), 1u);
    EXPECT_EQ(m_Audio.volumes[0].first, "music");
    EXPECT_FLOAT_EQ(m_Audio.volumes[0].second, 20.0f);

    mode->ApplyCheckState(false, false);
    // A change of the screen mode is both stored and applied, which adds the one entry expected in
    // m_Calls.
    window->OnEvent("check_changed", mode);
    EXPECT_FALSE(m_Settings->screenMode);
    purchase->ApplyCheckState(false, false);
    window->OnEvent("check_changed", purchase);
    EXPECT_FALSE(m_Session->proofPurchase);
    window->OnEvent("check_changed", support); // any other sender: only saved
    EXPECT_EQ(m_Calls, std::vector<std::string>({"apply windowed"}));
    // One save for each of the five events raised: sound, music, screen mode, purchase and the
    // label. Even a sender the window has no setting for leads to a save.
    EXPECT_EQ(m_Session->saved.size(), 5u);
    EXPECT_EQ(signalled, 0); // the window handles its events itself
}

// Walks down a chain of modal windows, parent to settings to quit window, and then closes it again
// from the innermost outwards.
TEST_F(SystemWindowsTest, SettingsOpenTheQuitWindowWhichClosesTheApplicationThenQuits)
{
    auto parent = ob::misc::MakeRef<TestWindow>("parent");
    parent->SetSize(400.0f, 300.0f);
    auto* settings = game::OpenCenteredWindow<game::CSettingsPCWindow>(*parent);
    Press(*settings, "exit_button");
    // The quit window opens as the modal child of the settings window, not of the parent.
    auto* exit = dynamic_cast<game::CExitWindowPC*>(settings->GetModalChild().get());
    ASSERT_NE(exit, nullptr);
    Press(*exit, "ok_button");
    // The order matters: the close handling has to run while the application is still up, and the
    // quit request follows it.
    EXPECT_EQ(m_Calls, std::vector<std::string>({"close handling", "quit"}));

    // Quitting is only recorded here, so the quit window is still there and its other button can
    // be tried as well.
    Press(*exit, "no_button");
    // The window does not have to be gone right after the press, so frames are run until the modal
    // child has disappeared. The frames go to the parent, at the top of the chain.
    EXPECT_TRUE(FramesUntil(
        *parent, [&] { return !settings->GetModalChild(); }, 200));
    Press(*settings, "ok_button");
    EXPECT_TRUE(FramesUntil(
        *parent, [&] { return !parent->GetModalChild(); }, 200));
}

TEST_F(SystemWindowsTest, NetworkPendingOverlayGivesPressesToEveryChildAndCancelToTheOwner)
{
    // The asset's name differs from the id of the widget inside it: the overlay is loaded by the
    // first and its root is named by the second.
    AddGuiAsset("disconnect_window_new",
                "<GUI><widget id=\"network_pending_widget\" width=\"300\" height=\"200\">"
                "<button_widget id=\"network_pending_cancel_button\" button_template=\"b\" x=\"10\" y=\"10\" "
                "width=\"20\" height=\"20\"/></widget></GUI>",
                "<GUITemplates><button_template id=\"b\" label_template=\"l\"/><label_template "
                "id=\"l\"/></GUITemplates>");
    game::RegisterNetworkPendingOverlay();
    auto owner = ob::misc::MakeRef<EventWindow>();
    owner->ShowNetworkPending();
    auto* overlay = dynamic_cast<game::CNetworkPendingWidget*>(owner->FindNetworkPendingWidget());
    ASSERT_NE(overlay, nullptr);

    // A child far from the point, moved and scaled: the point reaches it in its own coordinates.
    auto far = ob::misc::MakeRef<RecordingWidget>("far");
    // The position is taken off first and the scale is divided out after it, so an offset of 100,
    // 50 and scales of 2 and 4 give different results on each axis.
    far->SetPosition(100.0f, 50.0f);
    ob::misc::FloatMatrix scale;
    scale.m00 = 2.0f;
    scale.m11 = 4.0f;
    far->SetTransform(scale);
    overlay->AddChild(far);
    // The result is true although the child returned false: the overlay keeps presses from
    // reaching the window below.
    EXPECT_TRUE(overlay->OnMouseDown({5, 52}, 0, 0, false));
    // Gives (-1 - 100) / 2 = -50.5 and (60 - 50) / 4 = 2.5. These halves tell the rounding rules
    // apart: rounding to even would give -50 and 2 instead of -51 and 3.
    EXPECT_TRUE(overlay->OnMouseUp({-1, 60}, 0, 0, false));
    ASSERT_EQ(far->downs.size(), 1u);
    EXPECT_EQ(far->downs[0].x, -48); // (5 - 100) / 2 = -47.5, away from zero
    EXPECT_EQ(far->downs[0].y, 1);   // (52 - 50) / 4 = 0.5
    ASSERT_EQ(far->ups.size(), 1u);
    EXPECT_EQ(far->ups[0].x, -51); // -50.5
    EXPECT_EQ(far->ups[0].y, 3);   // 2.5
    EXPECT_TRUE(overlay->OnTap({5, 5}, false));

    Press(*overlay, "network_pending_cancel_button");
    // The overlay's rule for another child's press, raised directly: it is not the owner's.
    overlay->OnEvent("pressed", far.get());
    // Just one entry is expected, from the cancel button; the press raised for the other child
    // stays in the overlay.
    EXPECT_EQ(owner->events, std::vector<std::string>({"pressed:network_pending_cancel_button"}));
}

} // namespace
