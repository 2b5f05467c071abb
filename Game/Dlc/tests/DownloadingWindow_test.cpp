/*
 * Opens CDownloadingWindow in a real widget tree and checks its forms: the offer with its download
 * button, the progress of a profile, and the progress of one mandatory item. The fixture joins the
 * window fixture with the download world, so the same fake manager and host stand behind the
 * window. A test opens the window as a modal child of m_Parent, presses buttons by name or changes
 * the manager's answers, and then updates the window or runs frames. The result code and the
 * parent's modal child tell how the window ended.
 */
#include "DlcFixture.h"

#include "Game/Dlc/CDownloadingWindow.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "testing/PressWidget.h"

namespace dlc_test
{
namespace
{

using game::CDownloadingWindow;

// Both bases have a member called Frames, so a call has to name the one it means:
// WindowFixture::Frames steps the widgets, DlcWorld::Frames the profiles.
class DownloadingWindowTest : public window_test::WindowFixture, public DlcWorld
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
        // The fixture starts from an empty registry.
        game::InstallService<game::IDownloadingHost>(m_Host);
        game::InstallService<game::IGameSession>(m_Session);
        m_Parent = ob::misc::MakeRef<window_test::TestWindow>("parent");
    }
    void TearDown() override
    {
        // The order matters. Polling stops first, then the parent goes with the windows that use
        // the profiles, then the holder that owns these profiles, and the window system last.
        m_Monitor.Stop();
        m_Parent.reset();
        m_Holder.reset();
        WindowFixture::TearDown();
    }
    // The flag picks the window's form. The enable trigger leaves the item disabled, which gives
    // the offer; with the items enabled, the same profile opens as a progress window.
    std::shared_ptr<game::CDownloadingProfile> Profile(bool enabled)
    {
        auto& holder =
            LoadProfiles(R"(<p id="P" header_text="$2352" progress_text="$2400"><items><i id="a"/></items>
            <enable_trigger text="$2399"/></p>)");
        auto profile = holder.GetProfiles().front();
        if (enabled)
            profile->EnableAllItems();
        return profile;
    }
    ob::misc::CRefPtr<CDownloadingWindow> Open(ob::misc::CRefPtr<CDownloadingWindow> window)
    {
        // Makes the window the parent's modal child, which is what Closes watches.
        m_Parent->ShowModal(window);
        return window;
    }
    void Press(CDownloadingWindow& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        // A failed assertion returns from this helper, not from the calling test, which then goes
        // on to its own checks.
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    bool Removed(CDownloadingWindow& window, const char* name)
    {
        const ob::gui::CBaseWidget* part = game::FindChildWidget(window, name);
        // A removed widget can still be found by name until the tree lets it go, so the pending
        // flag counts as removed too.
        return part == nullptr || part->HasFlags(ob::gui::kWidgetPendingRemoval);
    }
    // The close effect runs its course and the parent lets the window go.
    bool Closes(const ob::misc::CRefPtr<CDownloadingWindow>& window)
    {
        // A window already marked for removal counts as closed at once. Otherwise the parent runs
        // up to 200 frames, until its modal child is a different one or none.
        return window->HasFlags(ob::gui::kWidgetPendingRemoval) ||
               FramesUntil(
                   *m_Parent, [&] { return m_Parent->GetModalChild().get() != window.get(); }, 200);
    }
    void LoseNetwork()
    {
        // Cleared before polling begins, so the first poll already fails. The wait runs in real
        // time with a deadline, because the monitor polls on its own thread and its changes are
        // delivered here by DispatchChanges.
        m_Reachable = false;
        m_Monitor.StartPolling({"127.0.0.1", "80"});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_Monitor.IsAvailable() && std::chrono::steady_clock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            m_Monitor.DispatchChanges();
        }
        ASSERT_FALSE(m_Monitor.IsAvailable());
    }

    // The sample's buttons take their size from their pictures.
    ob::res::CGraphicsFactory m_Images;
    ob::misc::CRefPtr<window_test::TestWindow> m_Parent;
};

// Without network the download button opens a message box over the offer. The offer stays open
// with result 0 and no item enabled, so the player can try again after closing the message.
TEST_F(DownloadingWindowTest, TheOfferAsksAndWithoutNetworkEnablesNothing)
{
    auto profile = Profile(false);
    auto window = Open(ob::misc::MakeRef<CDownloadingWindow>(profile));
    EXPECT_FALSE(window->HasProgressBar());
    EXPECT_TRUE(Removed(*window, "progress"));
    EXPECT_TRUE(Removed(*window, "ok_button_frame"));
    EXPECT_FALSE(Removed(*window, "download_button_frame"));

    LoseNetwork();
    Press(*window, "download_button");
    EXPECT_NE(dynamic_cast<game::CMessageBox*>(window->GetModalChild().get()), nullptr);
    EXPECT_FALSE(profile->AreAllItemsEnabled());
    EXPECT_EQ(window->GetResult(), 0);
    EXPECT_FALSE(window->HasFlags(ob::gui::kWidgetPendingRemoval));
    // Its update and fourth frame change nothing: there is no bar.
    WindowFixture::Frames(*m_Parent, 5);
    EXPECT_EQ(window->GetModalChild().get() != nullptr, true);
}

TEST_F(DownloadingWindowTest, AcceptingTheOfferEnablesTheProfileAndCloses)
{
    auto profile = Profile(false);
    auto window = Open(ob::misc::MakeRef<CDownloadingWindow>(profile));
    // Loading and opening may already have saved, so the press is measured against this count.
    const int saves = m_Host->saves;
    Press(*window, "download_button");
    // Result 1 stands for an accepted offer; the progress forms close with 0.
    EXPECT_EQ(window->GetResult(), 1);
    EXPECT_TRUE(profile->AreAllItemsEnabled());
    EXPECT_GT(m_Host->saves, saves);
    EXPECT_TRUE(Closes(window));
}

TEST_F(DownloadingWindowTest, TheProfileBarIsClampedAndTheWindowClosesWhenAllIsDownloaded)
{
    auto profile = Profile(true);
    auto window = Open(ob::misc::MakeRef<CDownloadingWindow>(profile));
    ASSERT_TRUE(window->HasProgressBar());
    EXPECT_TRUE(Removed(*window, "download_button_frame"));
    EXPECT_TRUE(Removed(*window, "cancel_button_frame"));
    // Readings outside 0 to 1 are cut to the nearest end: 1.4 shows as 1.0 and -0.2 as 0.0, while
    // 0.5 passes unchanged.
    for (auto [reading, shown] : {std::pair{1.4f, 1.0f}, std::pair{-0.2f, 0.0f}, std::pair{0.5f, 0.5f}})
    {
        Manager().progress[""] = reading;
        window->Update();
        EXPECT_FLOAT_EQ(window->GetProgressBar()->GetProgress(), shown) << reading;
    }
    // The next update sees that the profile's one item is complete, removes the bar and begins to
    // close.
    Manager().completed.insert("a");
    window->Update();
    EXPECT_FALSE(window->HasProgressBar());
    EXPECT_TRUE(Closes(window));
    EXPECT_EQ(window->GetResult(), 0);
}

TEST_F(DownloadingWindowTest, TheMandatoryItemFormOnlyLetsThePlayerWaitOrLeave)
{
    auto& holder =
        LoadProfiles(R"(<p id="P"><items><i id="m" mandatory="true" hot_install="true"/></items></p>)");
    auto item = holder.GetProfiles().front()->FindItem("m");
    auto window = Open(ob::misc::MakeRef<CDownloadingWindow>(item, ob::WString()));
    ASSERT_TRUE(window->HasProgressBar());
    // Without the close button, what remains is to wait or to press the relabelled ok button.
    EXPECT_TRUE(Removed(*window, "close_button"));
    auto* ok = dynamic_cast<ob::gui::CButtonWidget*>(game::FindChildWidget(*window, "ok_button"));
    // The cast yields null both for a missing widget and for one of another type, so this check
    // covers both.
    ASSERT_NE(ok, nullptr);
    auto* label = dynamic_cast<ob::gui::CLabelWidget*>(ok->GetLabel().get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), u"$1076");

    Manager().installed.insert("m");
    window->Update();
    EXPECT_TRUE(Closes(window));
    // Result 0 matters here: the holder closes the game when a mandatory item's window ends with
    // 1.
    EXPECT_EQ(window->GetResult(), 0);
}

TEST_F(DownloadingWindowTest, NoNetworkAtTheFourthFrameOfAProgressWindowTellsSoAndCloses)
{
    auto profile = Profile(true);
    // The network goes before the window opens, so its fourth-frame check already finds it
    // missing.
    LoseNetwork();
    auto window = Open(ob::misc::MakeRef<CDownloadingWindow>(profile));
    // Five frames, to be past the fourth one, where the window looks at the network.
    WindowFixture::Frames(*m_Parent, 5);
    ASSERT_NE(dynamic_cast<game::CMessageBox*>(window->GetModalChild().get()), nullptr);
    // The window waits for its message: closing the box is what lets it close as well.
    window->CloseModalChild();
    EXPECT_TRUE(Closes(window));
}

} // namespace
} // namespace dlc_test
