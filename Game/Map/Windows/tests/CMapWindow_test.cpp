// The map window: what construction sets up and in which order, the frame hub's order, the fourth
// frame, keys, wheel, modal windows, the save-game wait window and the map screen seam.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Map/Windows/MapWindowsServices.h"
#include "Game/Services/MapServices.h"

#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/OccupationWindows.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Collections/HintWindows.h"

#include "Game/Economy/Windows/COccupationWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/TutorialMapLevel.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Windows/Base/CDarkWidget.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/SystemWindows.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/KeyCodes.h"

#include <chrono>
#include <thread>

namespace
{

using namespace map_window_test;

using Lines = std::vector<std::string>;

TEST_F(MapWindowTest, ConstructionRunsItsStepsInOrderAndStandsBehindTheMapScreen)
{
    Open();
    EXPECT_EQ(game::CMapWindow::Current(), m_Window.get());
    EXPECT_EQ(game::CMap::Current(), m_Window->GetMap());
    // Comparing the filtered journal as a whole list checks that each step happened exactly once
    // as well as the order.
    EXPECT_EQ(Journal().Only({"chest init", "decor store", "play track_map", "services fill", "decor panel"}),
              (Lines{"chest init", "decor store", "play track_map", "services fill", "decor panel"}));

    // The seams answer the map window while it exists.
    const auto screen = game::Service<game::IMapScreen>();
    EXPECT_TRUE(screen->Exists());
    EXPECT_NE(screen->Window(), nullptr);
    // Two calls must return the same object, so the screen may not wrap the map window anew each
    // time.
    EXPECT_EQ(screen->Window(), screen->Window());
    EXPECT_EQ(game::Service<game::IRewardsMap>()->GetMapWindow(), m_Window.get());
    EXPECT_EQ(game::Service<game::IRewardsMap>()->GetCurrentMapDropManager(),
              &m_Window->GetMap()->GetDropManager());
    // The link runs both ways: the services find the drop manager through the window, and the
    // manager knows its window.
    EXPECT_EQ(m_Window->GetMap()->GetDropManager().GetWindow(), m_Window.get());

    // The test's configuration has no "debug": the cheats button is hidden and disabled.
    ob::gui::CBaseWidget* cheats = game::FindChildWidget(*m_Window, "show_cheats");
    ASSERT_NE(cheats, nullptr);
    EXPECT_TRUE(game::IsDebugDisabled());
    // Both bits of the mask have to be set; either one alone would fail the comparison.
    EXPECT_EQ(cheats->GetFlags() & 3u, 3u);

    // "two_pc" is centred horizontally.
    ob::gui::CBaseWidget* panel = game::FindChildWidget(*m_Window, "two_pc");
    ASSERT_NE(panel, nullptr);
    // The position is cut to whole pixels: 301 pixels left over put the panel at 150, not 150.5.
    EXPECT_FLOAT_EQ(panel->GetPosition().x, std::trunc((kScreenW - panel->GetSize().x) / 2.0f));

    // Dropping the construction entries leaves only what the destructor does in the list checked
    // below.
    Journal().Clear();
    // This has to release the last reference, otherwise the two Current() checks would still find
    // the window and its map.
    m_Window.reset();
    EXPECT_EQ(game::CMapWindow::Current(), nullptr);
    EXPECT_EQ(game::CMap::Current(), nullptr);
    EXPECT_EQ(Journal().Only({"decor destroy", "stop all", "services clear"}),
              (Lines{"decor destroy", "stop all", "services clear"}));
    // The test world's recording screen is back.
    EXPECT_EQ(game::Service<game::IMapScreen>(), m_World.m_Screen);
}

TEST_F(MapWindowTest, TheSavedCheatFlagStartsTheMapSilent)
{
    // Set before Open because the track starts during construction; a flag set later could not
    // keep the journal free of it.
    m_State.m_CheatStopMusic.Set(true);
    Open();
    EXPECT_EQ(Journal().Count("play track_map"), 0u);
}

TEST_F(MapWindowTest, TheDarkLayerIsOpaqueUntilTheFourthFrameAndANewGameEnablesTheTutorialOnce)
{
    // The two passes start from an older tutorial version and from the current one. Each pass
    // opens a window of its own, and both must end at version 3.
    for (int version : {0, 3})
    {
        SCOPED_TRACE(version);
        m_Services.m_Tutorial->m_Version = version;
        // Cleared before Open, so the counts below cover this pass from its construction on and
        // nothing of the previous one.
        Journal().Clear();
        Open();
        game::CDarkWidget* dark = m_Window->GetDarkLayer();
        ASSERT_NE(dark, nullptr);
        WindowFrames(3);
        // Three frames leave the layer fully opaque; the fade starts with the fourth.
        EXPECT_EQ(dark->GetAlpha(), 255);
        EXPECT_EQ(Journal().Count("enable_tutorial"), 0u);
        WindowFrame();
        WindowFrames(30); // about half of the second's fade
        EXPECT_LT(dark->GetAlpha(), 255);
        EXPECT_GT(dark->GetAlpha(), 0);
        WindowFrames(40);
        EXPECT_EQ(dark->GetAlpha(), 0);
        // By now 71 more frames have run, so a count of one shows that the tutorial is enabled
        // once and not on every frame after the fourth.
        EXPECT_EQ(Journal().Count("enable_tutorial"), 1u);
        // Only a version other than 3 is set.
        EXPECT_EQ(Journal().Count("tutorial version 3"), version == 3 ? 0u : 1u);
        EXPECT_EQ(m_Services.m_Tutorial->m_Version, 3);
        // The tutorial is enabled before the cross check runs, and the check comes before the
        // start.
        EXPECT_EQ(Journal().Only({"enable_tutorial", "cross check", "cross started"}),
                  (Lines{"enable_tutorial", "cross check", "cross started"}));
    }
}

TEST_F(MapWindowTest, AnOpenSecondClusterSendsNoTutorial)
{
    // With a second cluster already open the state is not that of a new game, which is what the
    // window looks for when it decides about the tutorial.
    m_State.GetClusterState(ob::ShortString("cluster_02")).m_Enabled.Set(true);
    Open();
    // One frame more than the fourth, in which a new game would have sent the event.
    WindowFrames(5);
    EXPECT_EQ(Journal().Count("enable_tutorial"), 0u);
}

TEST_F(MapWindowTest, EveryFrameTicksTheHubInItsOrder)
{
    Open();
    m_Services.m_Cross->m_CheckRequested = true;
    // The queued call has to wait for the frame. If it ran at once, its note would be wiped by the
    // Clear below and missing from the expected list.
    game::CTriggerManager::Instance().Queue([this] { Journal().Note("deferred call"); });
    Journal().Clear();
    // A single frame must produce the whole sequence, so none of these ticks may be spread over
    // several frames.
    WindowFrame();
    EXPECT_EQ(Journal().Only({"tutorial level", "event schedule", "deferred call", "services update", "sales",
                              "visit", "friends", "decor quest", "cross check"}),
              (Lines{"tutorial level", "event schedule", "deferred call", "services update", "sales", "visit",
                     "friends", "decor quest", "cross check"}));

    // The HUD's one-second step follows the wall clock.
    Journal().Clear();
    // One millisecond short of a full second, so the step must not run yet; the next advance
    // completes it.
    m_Time.Wall().Advance(999);
    WindowFrame();
    EXPECT_EQ(Journal().Count("event state"), 0u);
    m_Time.Wall().Advance(1);
    // Three frames after the second is complete still give one step, so the HUD does not repeat it
    // on every frame.
    WindowFrames(3);
    EXPECT_EQ(Journal().Count("event state"), 1u);
}

TEST_F(MapWindowTest, EscapeFollowsTheIntroQuestTheBareMapAndModalChildren)
{
    Open();
    WindowFrames(5);
    // During the intro quest the key is refused with false and no window opens.
    m_Services.m_Tutorial->m_IntroComplete = false;
    EXPECT_FALSE(m_Window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);

    m_Services.m_Tutorial->m_IntroComplete = true;
    EXPECT_TRUE(m_Window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    // With the intro done and nothing open over the map, the same key opens the settings.
    EXPECT_NE(dynamic_cast<game::CSettingsPCWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();

    // A modal child that ignores the key: the quit question.
    m_Window->ShowModal(ob::misc::MakeRef<ob::gui::CWindow>());
    EXPECT_TRUE(m_Window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    auto* question = dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get());
    ASSERT_NE(question, nullptr);
    // The box answers when it closes, and 2 is the answer that leads to quitting. Nothing ends
    // before CloseModalChild, which is why the journal is cleared between the two calls.
    question->SetResult(2);
    Journal().Clear();
    m_Window->CloseModalChild();
    EXPECT_EQ(Journal().Only({"close handling", "quit"}), (Lines{"close handling", "quit"}));
}

// Takes every wheel step it is offered.
class ScrollingList : public ob::gui::CWidget
{
public:
    ScrollingList() : CWidget(ob::ShortString("quests"), 0, 0u) {}
    // Returning true claims the step, so the window must not go on to zoom with it.
    bool OnMouseWheel(const ob::misc::IntVector&, int32_t, uint32_t, bool) override
    {
        ++steps;
        return true;
    }
    int steps = 0;
};

TEST_F(MapWindowTest, TheWheelScrollsTheQuestListBeforeItZooms)
{
    // The quest list is a box of the template here; a list that takes the wheel stands in for it.
    Open();
    WindowFrames(5);
    const float zoom = m_Window->GetSceneView()->GetZoom();
    // The control case: a step away from the quest list does change the zoom, so the unchanged
    // zoom further down is the list's doing.
    m_Window->OnMouseWheel({500, 400}, 1, 0, false);
    EXPECT_NE(m_Window->GetSceneView()->GetZoom(), zoom);

    // A fresh window, so the zoom left by the first step plays no part in the second half.
    Open();
    WindowFrames(5);
    ob::misc::CRefPtr<ScrollingList> list(new ScrollingList());
    // The window looked its quests widget up once; the stand-in replaces the box in place.
    ob::gui::CBaseWidget* quests = m_Window->GetQuestsWidget();
    ASSERT_NE(quests, nullptr);
    quests->AddChild(ob::gui::WidgetPtr(list.get()));
    // The list and the box around it both get a size that contains (50, 50), so the step is over
    // each of them.
    list->SetSize(100, 100);
    quests->SetSize(100, 100);
    const float before = m_Window->GetSceneView()->GetZoom();
    EXPECT_TRUE(m_Window->OnMouseWheel({50, 50}, 1, 0, false));
    EXPECT_EQ(list->steps, 1);
    // Compared exactly, because the zoom must not have been touched at all.
    EXPECT_EQ(m_Window->GetSceneView()->GetZoom(), before);
}

TEST_F(MapWindowTest, AModalWindowCreditsTheFlyingDropsFirst)
{
    Open();
    game::CDropManager& drops = m_Window->GetMap()->GetDropManager();
    drops.Drop({200, 200}, game::CDropEntry(game::CGameResource("wood", 5), &drops));
    drops.ThrowAll();
    // Without this check the test could pass with nothing on the map to credit.
    ASSERT_FALSE(drops.DroppedItems().empty());
    // Read after the drop was thrown, so the five wood counted below can only have been credited
    // by opening the window.
    const int before = Owned("wood");
    m_Window->ShowModal(ob::misc::MakeRef<ob::gui::CWindow>());
    // No frame runs in between: both lists are emptied and the amount credited inside ShowModal.
    EXPECT_TRUE(drops.DroppedItems().empty());
    EXPECT_TRUE(drops.FlyingItems().empty());
    EXPECT_EQ(Owned("wood"), before + 5);
}

TEST_F(MapWindowTest, TheWaitWindowFollowsTheInternetFromTheMonitorsThread)
{
    Open();
    WindowFrames(5);
    m_Monitor.StartPolling({"entry.example", "80"});
    // Runs frames until the condition holds or 20 seconds of real time are over, so a change that
    // never arrives fails the test instead of hanging it. The sleep gives the monitor's thread
    // time to poll. The condition is evaluated once more at the end, so a change made by the last
    // frame still counts.
    const auto until = [this](const std::function<bool()>& done)
    {
        // The monitor's thread polls every 5 ms; the change reaches the window at a frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            WindowFrame();
        }
        return done();
    };
    m_Online = false;
    ASSERT_TRUE(until([this] { return m_Window->GetSaveWaitWindow() != nullptr; }));
    // The wait window is the map window's modal child, not a separate one beside it.
    EXPECT_EQ(m_Window->GetModalChild().get(), m_Window->GetSaveWaitWindow());
    m_Online = true;
    // Nobody closes the window here; the return of the connection alone has to do it.
    ASSERT_TRUE(until([this] { return m_Window->GetSaveWaitWindow() == nullptr; }));
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);
    // Ends the polling before the fixture and the window are taken down.
    m_Monitor.Stop();
}

TEST_F(MapWindowTest, TheWaitWindowsOkButtonEndsTheGame)
{
    // The layout has to be registered before the wait window is built from it, or there would be
    // no "ok_button" to find.
    ASSERT_TRUE(
        m_Clips.AddGui("save_game_wait_window",
                       "<?xml version=\"1.0\"?><GUI><window id=\"save_game_wait_window\" width=\"300\" "
                       "height=\"200\">" +
                           PlacedButton("ok_button", 100) + "</window></GUI>",
                       Styles()));
    Open();
    // Emitted on the test's own thread, the signal opens the window within this call. In the test
    // above the change comes from the monitor's thread and needs a frame to arrive.
    m_Monitor.changed.Emit(false);
    game::CWindow* wait = m_Window->GetSaveWaitWindow();
    ASSERT_NE(wait, nullptr);
    // A second loss opens no second window.
    m_Monitor.changed.Emit(false);
    EXPECT_EQ(m_Window->GetSaveWaitWindow(), wait);
    ob::gui::CBaseWidget* ok = game::FindChildWidget(*wait, "ok_button");
    ASSERT_NE(ok, nullptr);
    testing_support::PressWidget(*ok);
    // The button goes through the same steps as a confirmed quit after Escape: the close handling
    // runs first, then the game quits.
    EXPECT_EQ(Journal().Only({"close handling", "quit"}), (Lines{"close handling", "quit"}));
}

TEST_F(MapWindowTest, TheMapScreenOpensItsWindowsAndMovesItsCamera)
{
    Open();
    WindowFrames(5);
    const auto screen = game::Service<game::IMapScreen>();
    int result = -1;
    screen->ShowPurchaseConfirm(12, [&](int code) { result = code; });
    auto* confirm = dynamic_cast<game::CPurchaseConfirmWindow*>(m_Window->GetModalChild().get());
    ASSERT_NE(confirm, nullptr);
    // The window only keeps the result; the callback receives it when the modal child is closed.
    confirm->SetResult(game::CPurchaseConfirmWindow::kResultBuy);
    m_Window->CloseModalChild();
    EXPECT_EQ(result, game::CPurchaseConfirmWindow::kResultBuy);

    screen->ShowInfoWindow(10, "saw_1", u"text", u"", [&](int code) { result = code; });
    EXPECT_NE(dynamic_cast<game::CInfoWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();
    // No result was set on this window, so closing it reports 0.
    EXPECT_EQ(result, 0);

    screen->ShowOccupationWindow(u"Crows", u"They sit on the mill", game::CFundRates(),
                                 [&](int code) { result = code; });
    EXPECT_NE(dynamic_cast<game::COccupationWindow*>(m_Window->GetModalChild().get()), nullptr);
    // The variable already holds 0 from the window before, so it is set to -1 to show that this
    // callback really ran.
    result = -1;
    m_Window->CloseModalChild();
    EXPECT_EQ(result, 0);

    // Without its building the boost window opens nothing and never calls back.
    result = -1;
    screen->ShowBoostWindow(nullptr, [&](int code) { result = code; });
    EXPECT_EQ(m_Window->GetModalChild(), nullptr);
    EXPECT_EQ(result, -1);

    screen->ScrollTo(1024, 768, 300, [&] { result = 7; });
    EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kMoving);
    // Enough frames to finish the 300 ms move. The callback runs when the move ends, not when it
    // starts.
    WindowFrames(25);
    EXPECT_EQ(result, 7);
    const game::IMapScreen::Camera camera = screen->GetCamera();
    // The camera reports the scene view's current values, here those left by the finished scroll.
    EXPECT_EQ(camera.m_Zoom, m_Window->GetSceneView()->GetZoom());
    EXPECT_EQ(camera.m_OffsetX, m_Window->GetSceneView()->GetPosition().x);

    // The services list's buttons go to the list.
    screen->AddServiceButton(this, "chest_button", 4);
    EXPECT_EQ(Journal().Count("services add chest_button 4"), 1u);
}

TEST_F(MapWindowTest, TheCollectionWindowsOpenOverTheMapWindow)
{
    Open();
    WindowFrames(5);
    const auto screen = game::Service<game::IMapScreen>();
    // Opened without a callback, and the window must still open and close normally.
    screen->ShowArtefactCollections("saw_1", nullptr);
    EXPECT_NE(dynamic_cast<game::CArtefactCollectionsWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();
    screen->ShowHintCollections(0, 3, "");
    EXPECT_NE(dynamic_cast<game::CHintCollectionsWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();

    // The occupation window's windows and the collection windows' screen are the map window's.
    const auto collections = game::Service<game::ICollectionsScreen>();
    EXPECT_EQ(collections->GetMapWindow(), m_Window.get());
    int result = -1;
    // The map window is passed as the parent, and the new window becomes its modal child. The
    // return value tells that it opened, while the callback waits for the close and gets 0 because
    // no result was set.
    EXPECT_TRUE(game::Service<game::IOccupationWindows>()->OpenArtefactInfo(
        *m_Window, "saw_1", [&](int code) { result = code; }));
    EXPECT_NE(dynamic_cast<game::CArtefactInfoWindow*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();
    EXPECT_EQ(result, 0);
}

// The map model's boxes ("collected everything", the houses' notices) open over the map window
// through the message box the map windows install.
TEST_F(MapWindowTest, TheMapModelsMessageBoxesOpenOverTheMapWindow)
{
    // Declared before the install so that leaving the test puts the earlier message box service
    // back. The install below fills the same slot for the length of this test only.
    game::CScopedService<game::IMapMessageBox> restore(nullptr);
    game::InstallMapWindowsServices();
    Open();
    WindowFrames(5);
    // The model knows nothing of the window and asks the installed service for its box, which must
    // then show up as the map window's modal child.
    m_Window->GetMap()->CollectAllProducts(nullptr);
    auto* box = dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get());
    ASSERT_NE(box, nullptr);
    m_Window->CloseModalChild();

    // The same service called directly, with the window taken from the map screen as a caller
    // outside the map windows would do.
    game::Service<game::IMapMessageBox>()->ShowMessageBox(game::Service<game::IMapScreen>()->Window().get(), u"",
                                                          u"$6118", 0, true);
    EXPECT_NE(dynamic_cast<game::CMessageBox*>(m_Window->GetModalChild().get()), nullptr);
    m_Window->CloseModalChild();
}

} // namespace
