// The game's script commands: the registry's names, the argument counts, exact "true" flags, the
// commands that wait for the camera or the HUD, drops and flights to the map's buttons.

#include "Game/Map/Windows/GameScriptCommands.h"
#include "Game/Map/Windows/tests/MapWindowFixture.h"

#include "Game/Tutorial/CTutorial.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "qe/tests/ScriptBytes.h"

namespace
{

using namespace map_window_test;
using qe::scripts::CommandPtr;
using qe::scripts::CommandRecord;

// Runs script commands the way a script does: each is encoded to bytes, created by name through
// the registry and then asked whether it is done. A command that is not done holds the script
// back.
class ScriptCommands : public MapWindowTest
{
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        game::RegisterScriptCommands();
    }
    // The scene is needed just by commands that look up scene objects; the others are made with
    // null.
    CommandPtr Make(const std::string& name, const qe_test::Args& args, qe::CScene* scene = nullptr)
    {
        // The record is given a raw pointer into these bytes, so they are kept until the test
        // ends. When the outer vector grows it moves the inner ones, and their buffers stay where
        // they are.
        m_Records.push_back(qe_test::NamedBytes(name, args));
        return qe::scripts::CCommandRegistry::Instance().Create(CommandRecord(m_Records.back().data(), 0),
                                                                scene, nullptr);
    }
    // Tests care about the values and their order, so the arguments are simply named a0, a1 and so
    // on.
    static qe_test::Args Values(const std::vector<std::string>& values)
    {
        qe_test::Args args;
        for (size_t i = 0; i < values.size(); ++i)
            args.push_back({"a" + std::to_string(i), values[i]});
        return args;
    }
    std::vector<std::vector<uint8_t>> m_Records;
};

TEST_F(ScriptCommands, AllEighteenAreRegistered)
{
    // Uses EXPECT, so one run reports all the names that are absent.
    for (const char* name :
         {"enable", "disable", "enable_key", "enable_click", "enable_tap", "end_step", "start_step",
          "proxy_tap", "set_map_scale", "end_intro", "show_map_gui", "set_map_pos", "add_resource",
          "disable_button", "save_tutorial", "enable_alliance", "drop_item", "move_image_to_widget"})
        EXPECT_TRUE(qe::scripts::CCommandRegistry::Instance().IsRegistered(name)) << name;
}

// A malformed command must neither hold up the script nor act in part. The state is noted first
// and compared after all the cases have run.
TEST_F(ScriptCommands, AWrongArgumentCountIsDoneAtOnceAndChangesNothing)
{
    Open();
    WindowFrames(5);
    const ob::misc::IntVector before = m_Window->GetSceneView()->GetPosition();
    struct Case
    {
        const char* name;
        std::vector<std::string> args;
    };
    // The first six cases have too few values, the last one too many. For example, set_map_pos
    // takes a duration, x and y, and gets two of the three.
    const Case cases[] = {{"set_map_pos", {"500", "100"}},
                          {"set_map_scale", {"1"}},
                          {"show_map_gui", {}},
                          {"disable_button", {"add_gems"}},
                          {"drop_item", {"wood", "5", "0", "100"}},
                          {"move_image_to_widget", {"img", "", "100", "add_gems", "0"}},
                          {"enable_tap", {"true", "true"}}};
    for (const Case& c : cases)
    {
        const CommandPtr command = Make(c.name, Values(c.args));
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_TRUE(command->IsDone()) << c.name;
    }
    // One check for each thing the cases could have touched: the camera's animation and position,
    // the HUD, and the stored state of the button.
    EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kIdle);
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().x, before.x);
    EXPECT_EQ(m_Window->GetSceneView()->GetPosition().y, before.y);
    EXPECT_EQ(m_Window->GetSlider().GetState(), game::CWidgetSlider::kShown);
    EXPECT_EQ(m_State.FindButtonState("add_gems"), nullptr);
}

TEST_F(ScriptCommands, FlagsAreTrueOnlyForExactlyTrue)
{
    game::CTutorial& tutorial = game::CTutorial::Instance();
    for (const char* word : {"true", "TRUE", "1", "yes"})
    {
        SCOPED_TRACE(word);
        // The flag first gets the opposite of the expected result, so a command that did nothing
        // would fail: "true" has to turn false into true, and "1" has to turn true into false.
        tutorial.SetEnableTap(std::string(word) != "true");
        EXPECT_TRUE(Make("enable_tap", Values({word}))->IsDone());
        EXPECT_EQ(tutorial.IsTapEnabled(), std::string(word) == "true");
    }
    // The tutorial is a shared instance that outlives this test, so tap is switched off again.
    tutorial.SetEnableTap(false);
}

TEST_F(ScriptCommands, EnableAndDisableSwitchInputOfATopLevelObject)
{
    // The object joins the scene before the window opens, so that it is there when the map is
    // loaded.
    MapScene().Add(MapObject::Area("gate", 10, 10, 20, 20));
    Open();
    qe::CScene* scene = m_Window->GetMap()->GetMapScene();
    qe::CSceneObject* gate = scene->FindObject(ob::ShortString("gate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(Make("disable", Values({"gate"}), scene)->IsDone());
    EXPECT_NE(gate->m_Flags & qe::kFlagNoInput, 0);
    EXPECT_TRUE(Make("enable", Values({"gate"}), scene)->IsDone());
    EXPECT_EQ(gate->m_Flags & qe::kFlagNoInput, 0);
    // A name the scene lacks: done, nothing else.
    EXPECT_TRUE(Make("enable", Values({"nothing"}), scene)->IsDone());
}

TEST_F(ScriptCommands, AFlightShorterThanAFrameLandsAtOnceOnItsTarget)
{
    Open();
    WindowFrames(5);
    game::CSceneView* view = m_Window->GetSceneView();
    const ob::misc::IntVector screen = game::GetScreenSize();
    for (const char* duration : {"1", "15"})
    {
        SCOPED_TRACE(duration);
        // The camera is zoomed out first and given time to finish, so the short flight also has a
        // zoom to bring back to 1.
        Make("set_map_scale", Values({"0.5", "0", "0"}));
        WindowFrames(40);
        CommandPtr scroll = Make("set_map_pos", Values({duration, "1024", "768"}));
        EXPECT_TRUE(scroll->IsDone());
        EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kIdle);
        EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
        // The offset puts the target in the middle of the screen. On a screen of 1024 by 768 it
        // would be 512 - 1024 = -512 and 384 - 768 = -384, before the view's own limits apply.
        const ob::misc::IntVector landed = view->GetPosition();
        // Where the view puts the target offset itself (it keeps the map on the screen).
        view->MoveTo({screen.x / 2 - 1024, screen.y / 2 - 768});
        EXPECT_EQ(landed.x, view->GetPosition().x);
        EXPECT_EQ(landed.y, view->GetPosition().y);
        // Two more frames show that no leftover animation moves the camera after the landing.
        WindowFrames(2);
        EXPECT_EQ(landed.x, view->GetPosition().x);
        EXPECT_EQ(landed.y, view->GetPosition().y);
    }
}

// Each command starts an animation and is done only when that ends; one that cannot start, or has
// nothing to animate, is done at once.
TEST_F(ScriptCommands, TheCameraAndHudCommandsWaitForTheirAnimation)
{
    Open();
    WindowFrames(5);
    CommandPtr scroll = Make("set_map_pos", Values({"300", "1024", "768"}));
    EXPECT_FALSE(scroll->IsDone());
    EXPECT_EQ(m_Window->GetAnimator()->GetState(), game::CCameraAnimator::kMoving);
    WindowFrames(25);
    EXPECT_TRUE(scroll->IsDone());
    EXPECT_FLOAT_EQ(m_Window->GetSceneView()->GetZoom(), 1.0f);

    CommandPtr zoom = Make("set_map_scale", Values({"0.5", "1000", "700"}));
    EXPECT_FALSE(zoom->IsDone());
    // Another zoom while this one runs would never call back: the script goes on at once.
    EXPECT_TRUE(Make("set_map_scale", Values({"0.75", "0", "0"}))->IsDone());
    WindowFrames(40);
    EXPECT_TRUE(zoom->IsDone());
    // The zoom is 0.5 and not 0.75: the second command was passed over, not queued.
    EXPECT_FLOAT_EQ(m_Window->GetSceneView()->GetZoom(), 0.5f);

    CommandPtr hide = Make("show_map_gui", Values({"false"}));
    EXPECT_FALSE(hide->IsDone());
    WindowFrames(200);
    EXPECT_TRUE(hide->IsDone());
    // Any word but "true" means hide, and the HUD is hidden already, so there is nothing to wait
    // for.
    EXPECT_TRUE(Make("show_map_gui", Values({"no"}))->IsDone());

    // A command that goes before its animation ends is never called back.
    CommandPtr dropped = Make("set_map_pos", Values({"300", "0", "0"}));
    // The command goes in mid-flight. There is no check after the frames: the test passes if the
    // end of the animation does not call the destroyed command.
    dropped.reset();
    WindowFrames(25);
}

TEST_F(ScriptCommands, DisableButtonKeepsTheChoiceInTheMapState)
{
    Open();
    EXPECT_TRUE(Make("disable_button", Values({"add_gems", "true"}))->IsDone());
    ASSERT_NE(m_State.FindButtonState("add_gems"), nullptr);
    EXPECT_TRUE(m_State.FindButtonState("add_gems")->m_Val.Get());
    EXPECT_TRUE(Make("disable_button", Values({"add_gems", "TRUE"}))->IsDone());
    // The second command overwrites the stored value, and "TRUE" is not the exact word, so it is
    // kept as false.
    EXPECT_FALSE(m_State.FindButtonState("add_gems")->m_Val.Get());
}

TEST_F(ScriptCommands, DropItemDropsKindsZeroAndOneAndThrowsWhatWaitsForAnyKind)
{
    Open();
    game::CDropManager& drops = m_Window->GetMap()->GetDropManager();
    // The values are the resource, the amount, the kind and the point's x and y.
    EXPECT_TRUE(Make("drop_item", Values({"wood", "5", "0", "100", "200"}))->IsDone());
    ASSERT_EQ(drops.DroppedItems().size(), 1u);

    // An unthrown item from elsewhere is thrown by kind 2, which drops nothing itself.
    drops.Drop({300, 300}, game::CDropEntry(game::CGameResource("wood", 1), &drops));
    ASSERT_EQ(drops.DroppedItems().size(), 2u);
    EXPECT_TRUE(Make("drop_item", Values({"wood", "5", "2", "100", "200"}))->IsDone());
    EXPECT_EQ(drops.DroppedItems().size(), 2u);
    // Both items must be thrown: the one dropped by the command and the one added directly.
    for (const auto& item : drops.DroppedItems())
        EXPECT_TRUE(item->m_Thrown);

    // A resource without a description drops nothing.
    EXPECT_TRUE(Make("drop_item", Values({"no_such_resource", "5", "0", "100", "200"}))->IsDone());
    EXPECT_EQ(drops.DroppedItems().size(), 2u);
}

TEST_F(ScriptCommands, AddResourceCreditsAKnownResourceOnly)
{
    // The window is not opened here, so the command has to work without it.
    const int before = Owned("wood");
    EXPECT_TRUE(Make("add_resource", Values({"7", "wood"}))->IsDone());
    EXPECT_EQ(Owned("wood"), before + 7);
    EXPECT_TRUE(Make("add_resource", Values({"7", "no_such_resource"}))->IsDone());
    EXPECT_EQ(Owned("wood"), before + 7);
}

TEST_F(ScriptCommands, AnImageFliesFromItsPointToTheWidget)
{
    Open();
    ob::gui::CBaseWidget* target = game::FindChildWidget(*m_Window, "add_gems");
    ASSERT_NE(target, nullptr);
    // The target gets a known place, so the end of the flight can be checked against x 900.
    target->SetPosition(900, 40);
    CommandPtr fly = Make("move_image_to_widget", Values({"coin", "", "200", "add_gems", "30", "60"}));
    auto* command = dynamic_cast<game::CMoveImageToWidgetCommand*>(fly.get());
    ASSERT_NE(command, nullptr);
    ob::gui::CBaseWidget* image = command->GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetParent(), m_Window.get());
    EXPECT_FLOAT_EQ(image->GetPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(image->GetPosition().y, 60.0f);
    EXPECT_FLOAT_EQ(image->GetSize().x, 128.0f);
    // The command lets go of its image when the flight ends; this reference keeps it readable for
    // the checks after the loop.
    const ob::misc::CRefPtr<ob::gui::CBaseWidget> held(image);
    // No script runs here to update the command, so the test does it after each frame. The limit
    // of 20 frames keeps a flight that never ends from hanging the test.
    for (int i = 0; i < 20 && !fly->IsDone(); ++i)
    {
        WindowFrame();
        fly->Update();
    }
    EXPECT_TRUE(fly->IsDone());
    EXPECT_FLOAT_EQ(held->GetPosition().x, 900.0f);
    // The image is marked for removal on landing and leaves its parent later, not within the
    // command's own update.
    EXPECT_TRUE(held->HasFlags(ob::gui::kWidgetPendingRemoval));

    // Without the target widget: no image, no flight.
    CommandPtr none = Make("move_image_to_widget", Values({"coin", "", "200", "no_widget", "30", "60"}));
    EXPECT_TRUE(none->IsDone());
    EXPECT_EQ(dynamic_cast<game::CMoveImageToWidgetCommand*>(none.get())->GetImage(), nullptr);
}

} // namespace
