// The house panel: which options a house shows, the collect and boost buttons following the house's
// figures, closing after a press or a tap, following the house on the screen, and the arrow hint.

#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Services/ITutorial.h"
#include "Game/Tutorial/CTutorial.h"
#include "Game/Tutorial/CTutorialWidget.h"
#include "Game/Tutorial/TutorialServices.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"

namespace
{

using namespace map_window_test;

// One production cycle in milliseconds. It must equal the time of the levels in MapConfig, or the
// fractions of a cycle used below no longer match the expected amounts.
constexpr int64_t kCycleMs = 3600000;

// Prepares a map with three houses before a window exists. A test sets a house's state with
// Working, calls Open to build the window from it, and then gets the panel through Panel or
// ShowHouseWidget.
class HousePanel : public MapWindowTest
{
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        for (const char* name : {"house_a", "house_locked", "res_sawmill_cluster01"})
        {
            MapObject house = MapBuilding(name, "House", 600, 500, {true, true, false, true});
            // Six hidden parts per house, one for each pairing of state and digit, from
            // "building_01" to "idle_02".
            for (const char* state : {"building", "work", "idle"})
                for (const char* digit : {"1", "2"})
                    house.Child(HiddenPart(std::string(state) + "_0" + digit));
            MapScene().Add(house);
        }
        Config(MapConfig(""));
        // Far above the 20 or 40 a cycle yields, so the store's limit stays out of these tests.
        m_World.m_Funds->m_Capacities["wood"] = 1000;
        // With scale 1 and offset 0, scene and screen coordinates agree: a house at (600, 500) in
        // the scene is at (600, 500) on the screen.
        m_State.m_MapScale.Set(1.0f);
        m_State.m_MapPosX.Set(0);
        m_State.m_MapPosY.Set(0);
    }
    // The map's description: the three houses, and what a test adds to their buildings.
    static std::string MapConfig(const std::string& buildings)
    {
        // The ids must match the scene objects made in SetUp. All three houses share one type with
        // two levels, so level 2 is the last, and only house_locked carries an unlock trigger. The
        // extra text lands inside the Buildings element.
        return R"(<Map><S><Buildings><House id="house_a"/><House id="house_locked"/>
              <House id="res_sawmill_cluster01"/>)" +
               buildings + R"(</Buildings></S></Map>
            <Houses><House id="house_a" type="sawmill"/><House id="res_sawmill_cluster01" type="sawmill"/>
              <House id="house_locked" type="sawmill"><unlock_trigger/></House></Houses>
            <HouseTypes>
              <HouseType id="sawmill" product="wood" name_id="10">
                <Level id="1" time="3600000" value="20" build_time="60000" boost_cost="100" icon="saw_1"/>
                <Level id="2" time="3600000" value="40" build_time="120000" boost_cost="100" icon="saw_2"/>
              </HouseType>
            </HouseTypes>)";
    }
    // Puts a house in the middle of production: enabled, at the given level, nothing collected
    // yet, with a cycle that began ago milliseconds before now. The tests call it before Open, so
    // the window's houses start from this state.
    void Working(const char* name, int level, int64_t ago)
    {
        game::CHouseState& state = m_State.GetHouseState(ob::ShortString(name));
        state.m_Enabled.Set(true);
        state.m_Level.Set(level);
        state.m_State.Set(static_cast<game::HouseStateValue>(game::CHouse::kWork));
        state.m_Active.Set(true);
        state.m_StartProgress.Set(Now() - ago);
        state.m_IsFull.Set(false);
        state.m_ProductValue.Set(0);
    }
    // The tutorial's level with a "map_window" overlay of the screen's size holding the areas, and
    // the tutorial as the game's service; a map window opened after this gets that overlay.
    struct Overlay
    {
        // The order matters. Members are destroyed from last to first, so the service goes before
        // the tutorial it refers to, and the tutorial before the environment it was made with.
        game::TutorialEnvironment environment;
        std::unique_ptr<game::CTutorial> tutorial;
        std::unique_ptr<game::CScopedService<game::ITutorial>> service;
    };
    // Writes the overlay scene to disk first, because the tutorial loads its level from that
    // directory. The caller must keep the result for as long as a window uses the overlay, since
    // dropping it ends the scoped service as well.
    std::unique_ptr<Overlay> TutorialOverlay(const std::vector<MapObject>& areas)
    {
        game_test::CMapSceneBuilder overlay;
        game_test::MapScene& scene = overlay.Scene("map_window");
        scene.m_Width = kScreenW;
        scene.m_Height = kScreenH;
        for (const MapObject& area : areas)
            scene.Add(area);
        overlay.Write(m_Dir / "tutorial", "tutorial_level");
        auto made = std::make_unique<Overlay>();
        made->tutorial =
            std::make_unique<game::CTutorial>(made->environment, ob::fs::CPath::FromUtf8(m_Dir / "tutorial"));
        made->tutorial->LoadLevel();
        made->service = std::make_unique<game::CScopedService<game::ITutorial>>(
            std::make_shared<game::CTutorialServices>(*made->tutorial));
        return made;
    }
    // Searches the scene of the open window, so Open must come first.
    game::CHouse& House(const char* name = "house_a")
    {
        auto* house =
            dynamic_cast<game::CHouse*>(m_Window->GetMap()->GetMapScene()->FindObject(ob::ShortString(name)));
        EXPECT_NE(house, nullptr);
        return *house;
    }
    // Always shows house_a; a test for another house calls ShowHouseWidget itself. The reference
    // is good only until the window lets the panel go.
    game::CHouseWidget& Panel()
    {
        m_Window->ShowHouseWidget(&House());
        EXPECT_NE(m_Window->GetHouseWidget(), nullptr);
        return *m_Window->GetHouseWidget();
    }
    static ob::gui::CBaseWidget* Part(ob::gui::CBaseWidget& panel, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(panel, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // A missing widget counts as unusable, so a false result alone does not prove the widget
    // exists. Fetching it through Part adds that check.
    static bool Usable(ob::gui::CBaseWidget* widget)
    {
        return widget != nullptr && !widget->HasFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    }
    static std::string Text(ob::gui::CBaseWidget& panel, const char* holder)
    {
        // The label is looked up inside its holder because several holders have a child named
        // "info_value". A child that is no label gives "?", which fails the comparison and shows
        // up in the message.
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(
            game::FindChildWidget(*game::FindChildWidget(panel, holder), "info_value"));
        return label != nullptr ? ob::WideToUtf8(label->GetText()) : "?";
    }
};

TEST_F(HousePanel, ATapOnTheMapClosesThePanelInTheNextFrame)
{
    Working("house_a", 1, 0);
    Open();
    WindowFrames(5);
    game::CHouseWidget& panel = Panel();
    EXPECT_EQ(panel.GetParent(), m_Window.get());
    m_Window->OnTap({20, 20}, false);
    EXPECT_NE(m_Window->GetHouseWidget(), nullptr);
    // This extra reference keeps the panel alive after the window has dropped it, so its removal
    // flag can still be read below.
    const ob::misc::CRefPtr<game::CHouseWidget> kept(&panel);
    WindowFrame();
    EXPECT_EQ(m_Window->GetHouseWidget(), nullptr);
    EXPECT_TRUE(kept->HasFlags(ob::gui::kWidgetPendingRemoval));

    // While a tutorial step runs a tap leaves it open.
    m_Services.m_Tutorial->m_Running = true;
    Panel();
    m_Window->OnTap({20, 20}, false);
    WindowFrame();
    EXPECT_NE(m_Window->GetHouseWidget(), nullptr);
}

TEST_F(HousePanel, CollectingWaitsForTheFirstProductAndTheTextsFollowTheHouse)
{
    Working("house_a", 1, 0);
    // The wall clock stands still between reads, so the frames add no production and only the
    // explicit advance below does.
    m_Time.SetWallStep(0);
    Open();
    WindowFrames(5);
    game::CHouseWidget& panel = Panel();
    EXPECT_EQ(Text(panel, "collect_widget"), "0/20");
    EXPECT_FALSE(Usable(panel.GetCollectButton()));
    EXPECT_TRUE(Usable(panel.GetBoostButton()));
    EXPECT_EQ(Text(panel, "boost_widget"), "100");

    // One twentieth of the cycle makes 1 of 20.
    m_Time.Wall().Advance(kCycleMs / 20);
    WindowFrames(2);
    EXPECT_EQ(Text(panel, "collect_widget"), "1/20");
    EXPECT_TRUE(Usable(panel.GetCollectButton()));
    // After 180000 of 3600000 ms, 19 of 20 parts of the cycle remain, and the boost costs 100 * 19
    // / 20 = 95.
    EXPECT_EQ(Text(panel, "boost_widget"), "95");

    // The panel stays 100 scene pixels above the centre (600, 500) at every zoom.
    for (float zoom : {1.0f, 0.5f})
    {
        m_Window->GetSceneView()->SetZoom(zoom);
        // Returns the view to offset 0 so that only the zoom counts. At zoom 0.5 the panel's
        // centre is expected at (300, 200), from (600, 500 - 100) halved.
        m_Window->GetSceneView()->MoveTo({0, 0});
        WindowFrame();
        const ob::misc::FloatVector size = panel.GetSize();
        EXPECT_FLOAT_EQ(panel.GetPosition().x + size.x / 2, 600 * zoom) << zoom;
        EXPECT_FLOAT_EQ(panel.GetPosition().y + size.y / 2, 400 * zoom) << zoom;
    }
}

TEST_F(HousePanel, TheLastLevelOffersOnlyTheRedUpgradeWhichExplainsAndCloses)
{
    Working("house_a", 2, 0);
    Open();
    WindowFrames(5);
    game::CHouseWidget& panel = Panel();
    EXPECT_TRUE(panel.IsUpgradeBlocked());
    EXPECT_FALSE(Usable(Part(panel, "upgrade_button")));
    EXPECT_TRUE(Usable(Part(panel, "upgrade_button_red")));
    EXPECT_FALSE(Usable(Part(panel, "unlock_widget")));

    ob::gui::CBaseWidget* red = Part(panel, "upgrade_button_red");
    testing_support::PressWidget(*red);
    EXPECT_NE(dynamic_cast<game::CInfoWindow*>(m_Window->GetModalChild().get()), nullptr);
    // The press only asks for the close; the panel itself goes in the next frame.
    EXPECT_TRUE(m_Window->IsCloseHouseRequested());
    WindowFrame();
    EXPECT_EQ(m_Window->GetHouseWidget(), nullptr);
}

TEST_F(HousePanel, AnUnlockedHouseBelowItsLastLevelOffersThePlainUpgrade)
{
    // Level 1 of 2. No frame runs before the checks, so the buttons must be right as soon as the
    // panel is shown.
    Working("house_a", 1, 0);
    Open();
    game::CHouseWidget& panel = Panel();
    EXPECT_FALSE(panel.IsUpgradeBlocked());
    EXPECT_TRUE(Usable(Part(panel, "upgrade_button")));
    EXPECT_FALSE(Usable(Part(panel, "upgrade_button_red")));
    EXPECT_FALSE(Usable(Part(panel, "unlock_widget")));
}

TEST_F(HousePanel, ALockedHouseShowsTheUnlockIconAndNoUpgrade)
{
    // Same state as house_a in the other tests, so the difference comes from the unlock trigger in
    // the map's description.
    Working("house_locked", 1, 0);
    Open();
    m_Window->ShowHouseWidget(&House("house_locked"));
    game::CHouseWidget& panel = *m_Window->GetHouseWidget();
    EXPECT_FALSE(Usable(Part(panel, "upgrade_widget")));
    EXPECT_TRUE(Usable(Part(panel, "unlock_widget")));
    // The icon shows the house's icon image, stretched over the widget.
    auto* icon = dynamic_cast<ob::gui::CImageWidget*>(Part(panel, "unlock_button_icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetStretchType(), ob::gui::CImageWidget::kStretchMaximum);

    // Its button opens the house's unlock window over the map and closes the panel.
    testing_support::PressWidget(*Part(panel, "unlock_button"));
    EXPECT_NE(dynamic_cast<game::CInfoWindow*>(m_Window->GetModalChild().get()), nullptr);
    EXPECT_TRUE(m_Window->IsCloseHouseRequested());
}

TEST_F(HousePanel, EachArrowHintRunsItsOwnDelayAndFade)
{
    Working("house_a", 1, 0);
    Open();
    game::CHouseWidget& panel = Panel();
    ob::gui::CBaseWidget* arrow = Part(panel, "upgrade_button_arrow");
    // Hidden by hand, so that the check below can only pass if the hint itself shows the arrow.
    arrow->SetFlags(ob::gui::kWidgetHidden);
    panel.ShowArrowHint("upgrade_button_arrow");
    EXPECT_FALSE(arrow->HasFlags(ob::gui::kWidgetHidden));
    EXPECT_EQ(panel.GetArrowHint(), arrow);
    panel.ShowArrowHint("upgrade_button_arrow");
    // Running and pending actions are summed because a new action may not have started yet. Two
    // hints for the same arrow make two actions, and the unknown name below adds none.
    EXPECT_EQ(panel.Actions().RunningCount() + panel.Actions().PendingCount(), 2u);
    panel.ShowArrowHint("no_such_arrow");
    EXPECT_EQ(panel.Actions().RunningCount() + panel.Actions().PendingCount(), 2u);
}

TEST_F(HousePanel, AClosedPanelRecordsItselfWithItsHouse)
{
    Working("house_a", 1, 0);
    Open();
    WindowFrames(5);
    // Only the address is kept. A counted reference here would hold the panel alive past its
    // closing.
    const game::CHouseWidget* panel = &Panel();
    m_Window->HideHouseWidget();
    WindowFrames(2);
    const auto& released = House().GetReleasedPanels();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], panel);
}

// The tutorial's overlay over the map window: its pointers land on the sawmill's centre and on the
// collections button, and move with the camera.
TEST_F(HousePanel, TheTutorialPointersFollowTheSawmillAndTheButtons)
{
    std::vector<MapObject> areas;
    for (const char* name :
         {"area_sawmill_3", "clip_sawmill_first_usually", "area_art", "clip_arrow_direction"})
        areas.push_back(MapObject::Area(name, 0, 0, 10, 10));
    // Must exist before the window is reopened, because a window takes up the overlay when it
    // opens.
    const std::unique_ptr<Overlay> overlay = TutorialOverlay(areas);

    m_Window.reset();
    Open();
    WindowFrames(5);
    auto* widget = dynamic_cast<game::CTutorialWidget*>(m_Window->GetTutorialWidget());
    ASSERT_NE(widget, nullptr);
    const auto at = [&](const char* name)
    { return widget->GetScene()->FindObject(ob::ShortString(name))->GetPosition(); };
    // Zoom 1, offset 0: the sawmill's centre (600, 500); the centre of the collections button.
    EXPECT_FLOAT_EQ(at("area_sawmill_3").x, 600.0f);
    EXPECT_FLOAT_EQ(at("area_sawmill_3").y, 500.0f);
    EXPECT_FLOAT_EQ(at("clip_sawmill_first_usually").x, 600.0f);
    ob::gui::CBaseWidget* button = game::FindChildWidget(*m_Window, "collection_button");
    ASSERT_NE(button, nullptr);
    // Centre of the button: 300 + 40 / 2 = 320 and 20 + 30 / 2 = 35.
    button->SetPosition(300, 20);
    button->SetSize(40, 30);
    m_Window->PlaceTutorialHints();
    EXPECT_FLOAT_EQ(at("area_art").x, 320.0f);
    EXPECT_FLOAT_EQ(at("area_art").y, 35.0f);

    // The camera offset is added to the scene position: 600 - 100 = 500 and 500 - 50 = 450.
    m_Window->GetSceneView()->MoveTo({-100, -50});
    m_Window->PlaceTutorialHints();
    EXPECT_FLOAT_EQ(at("area_sawmill_3").x, 500.0f);
    EXPECT_FLOAT_EQ(at("area_sawmill_3").y, 450.0f);
    // The window is a member of the fixture and would outlive the local overlay, so it is closed
    // while the tutorial still exists.
    m_Window.reset();
}

// A lesson's arrow over a hidden-object entry stands on the entry's centre, and stays on it when the
// player drags the map (no step runs, so the drag reaches the camera) and zooms it.
TEST_F(HousePanel, TheTutorialsArrowOnARoundsEntryFollowsADraggedCamera)
{
    MapScene().Add(MapBuilding("hog_a", "HogEntry", 300, 200));
    // SetUp has already loaded a description without the entry, so the settings start again from
    // an empty group.
    m_Config = ob::core::CSettingsGroup::MakeEmpty();
    Config(MapConfig("<HogEntry id=\"hog_a\"/>"));
    // The arrow 100 above the point it marks, both written at places of their own.
    const std::unique_ptr<Overlay> overlay = TutorialOverlay(
        {MapObject::Area("area_hog_a", 0, 0, 10, 10), MapObject::Area("arrow_hog_a", 0, -100, 10, 10)});

    m_Window.reset();
    Open();
    WindowFrames(5);
    auto* widget = dynamic_cast<game::CTutorialWidget*>(m_Window->GetTutorialWidget());
    ASSERT_NE(widget, nullptr);
    // Makes sure the map really built the entry, so a missing one is reported here and not as a
    // wrong position.
    ASSERT_EQ(m_Window->GetMap()->GetHogEntries().size(), 1u);
    const auto at = [&](const char* name)
    { return widget->GetScene()->FindObject(ob::ShortString(name))->GetPosition(); };
    EXPECT_FLOAT_EQ(at("area_hog_a").x, 300.0f);
    EXPECT_FLOAT_EQ(at("area_hog_a").y, 200.0f);
    EXPECT_FLOAT_EQ(at("arrow_hog_a").y, 100.0f);

    m_Window->GetSceneView()->MoveTo({-120, -40});
    // The hints are not placed by hand here, so the frame itself must move them. The area goes to
    // 300 - 120 = 180 and 200 - 40 = 160, and the arrow keeps its distance at 160 - 100 = 60.
    WindowFrames(1);
    EXPECT_FLOAT_EQ(at("area_hog_a").x, 180.0f);
    EXPECT_FLOAT_EQ(at("area_hog_a").y, 160.0f);
    EXPECT_FLOAT_EQ(at("arrow_hog_a").x, 180.0f);
    EXPECT_FLOAT_EQ(at("arrow_hog_a").y, 60.0f);
    m_Window.reset();
}

} // namespace
