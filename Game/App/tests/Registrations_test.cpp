// The game's registrations: rows built here, rows that take a later subsystem's creator from the
// table, and rows skipped with one line while their class is not built.

#include "Game/App/GameRegistrations.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Windows/Common/GameCreators.h"

#include "engine/gui/CButtonWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "qe/CMinigame.h"
#include "qe/CScene.h"
#include "qe/CSceneObject.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using ob::gui::WidgetTypeRegistry;

// What a later subsystem provides.
class CStandInButton : public game::CCustomWidget
{
};
class CStandInCluster : public qe::CGroupObject
{
public:
    explicit CStandInCluster(qe::CScene* scene) : CGroupObject(scene) {}
};
class CStandInMinigame : public qe::CMinigameBase
{
public:
    void Start() override {}
    void OnComplete(int) override {}
};

class RegistrationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game::CGameCreators::Instance().Clear();
        ob::gui::RegisterWidgetTypes();
    }
    void TearDown() override { game::CGameCreators::Instance().Clear(); }

    // A new widget of the registered type, owned by the test.
    std::unique_ptr<ob::gui::CWidget> Make(const char* type)
    {
        return std::unique_ptr<ob::gui::CWidget>(
            WidgetTypeRegistry::Instance().CreateObject(ob::ShortString(type)));
    }

    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

// One process-wide registry: the engine's button stays until the game's creator exists, which
// then replaces it.
TEST_F(RegistrationsTest, TheGamesButtonReplacesTheEnginesOnlyOnceItsCreatorExists)
{
    game::RegisterGameWidgetCreators();
    EXPECT_EQ(m_Log.Count("widget type 'button_widget' not registered: its class is not built yet"), 1u);
    EXPECT_NE(dynamic_cast<ob::gui::CButtonWidget*>(Make("button_widget").get()), nullptr);
    // 19 rows wait for their subsystems; "widget", built here, is registered.
    EXPECT_EQ(m_Log.Count("not registered: its class is not built yet"), 19u);

    game::CGameCreators::Instance().ProvideWidget("button_widget", [] { return new CStandInButton(); });
    game::RegisterGameWidgetCreators();
    EXPECT_NE(dynamic_cast<CStandInButton*>(Make("button_widget").get()), nullptr);
}

TEST_F(RegistrationsTest, TheHudViewsComeFromTheRoundAndThePlainWidgetIsTheGamesOwn)
{
    game::ProvideHogCreators();
    game::RegisterGameWidgetCreators();
    EXPECT_NE(dynamic_cast<game::CHogHintButton*>(Make("hog_hint_button").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CResourceView*>(Make("resource_view_widget").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CResourceView*>(Make("resource_v_view_widget").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CHogBoostersListView*>(Make("hog_boosters_list_widget").get()), nullptr);
    auto booster = Make("hog_booster_widget");
    ASSERT_NE(dynamic_cast<game::CHogBoosterView*>(booster.get()), nullptr);
    EXPECT_EQ(static_cast<game::CHogBoosterView*>(booster.get())->GetBooster(), nullptr);
    auto hud = Make("gui_hog_panel_list_widget");
    EXPECT_NE(dynamic_cast<game::CHogHudWidget*>(hud.get()), nullptr);
    EXPECT_EQ(dynamic_cast<game::CCustomWidget*>(hud.get()), nullptr);
    EXPECT_NE(dynamic_cast<game::CRewardView*>(Make("reward_view_widget").get()), nullptr);

    auto plain = Make("widget");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetLayer(), 0);
    EXPECT_EQ(plain->GetEventMask(), 0u);
    EXPECT_EQ(plain->GetAnchors(), ob::gui::kAnchorLeft | ob::gui::kAnchorTop);
    EXPECT_FALSE(plain->IsFocused());
    EXPECT_TRUE(plain->GetName().Empty());
}

TEST_F(RegistrationsTest, MapObjectTypesAndMinigamesComeFromTheTable)
{
    game::CGameCreators::Instance().ProvideMapObject(
        "cluster", [](qe::CScene* scene) -> qe::CSceneObject* { return new CStandInCluster(scene); });
    game::CGameCreators::Instance().ProvideMinigame(
        "start", [] { return std::unique_ptr<qe::CMinigameBase>(new CStandInMinigame); });
    game::RegisterMapObjectTypes();
    game::RegisterGameMinigames();
    EXPECT_EQ(m_Log.Count("map object type 'Building' not registered"), 1u);
    EXPECT_EQ(m_Log.Count("map object type '"), 16u);
    EXPECT_EQ(m_Log.Count("minigame 'building' not registered"), 1u);
    EXPECT_EQ(m_Log.Count("minigame 'start'"), 0u);

    qe::CScene scene;
    std::unique_ptr<qe::CSceneObject> cluster(qe::CObjectTypeRegistry::Create(&scene, "cluster"));
    EXPECT_NE(dynamic_cast<CStandInCluster*>(cluster.get()), nullptr);
    // The name is exact: "Cluster" has no factory, so the scene makes its base group (and logs).
    EXPECT_EQ(qe::CObjectTypeRegistry::Create(&scene, "Cluster"), nullptr);
}

} // namespace
