// The windows of an event's end and of its checkpoints: the complete window's reward tiles, paging
// and presses; the next-reward, no-reward and stage-complete windows; and the seams that open them
// over the map window and the event window.

#include "Game/Events/Windows/CEventCompleteWindow.h"
#include "Game/Events/Windows/CEventDescriptionWindow.h"
#include "Game/Events/Windows/CEventStageWindows.h"

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Events/EventData.h"
#include "Game/Events/Map/tests/EventMapFixture.h"
#include "Game/Events/Windows/CEventNoticeWindows.h"
#include "Game/Events/Windows/EventDialogsServices.h"
#include "Game/Events/Windows/EventWindowsService.h"
#include "Game/Events/Windows/tests/EventWindowLayouts.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Collections/CArtefactInfoWindow.h"
#include "Game/Windows/Common/GameCreators.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/WidgetRegistrations.h"
#include "engine/core/CTimeSystem.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/gui/WidgetTypeRegistry.h"
#include "os/text.h"
#include "testing/CollectionsRecorders.h"
#include "testing/MapAssets.h"
#include "testing/PressWidget.h"
#include "testing/WidgetQueries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using event_windows_test::Button;
using event_windows_test::kTemplates;
using event_windows_test::Label;
using testing_support::Part;
using testing_support::Removed;
using testing_support::Text;

// A list 200 wide: four 50-wide tiles fit in it.
std::string CompleteLayout()
{
    // The tile starts as a plain resource's: the count circle is hidden and the artefact button is
    // both hidden and disabled. The window has to reveal them, so a tile it leaves untouched is
    // told apart from one it filled.
    return R"(<?xml version="1.0"?><GUI><window id="event_complete_window" width="600" height="400">
        <box_widget id="main_container" width="600" height="400">)" +
           Label("level_label") +
           R"(<scrolled_list id="rewards_list" x="100" y="100" width="200" height="60"/>)" +
           Button("list_button_left") + Button("list_button_right") + Button("close_button") +
           R"(</box_widget></window>
        <box_widget id="event_complete_rewards_widget" width="50" height="50"><image_widget id="back"/>
        <image_widget id="icon"/><image_widget id="count_circle" hidden="true"/>)" +
           Label("count") +
           R"(<button_widget id="artefact_button" button_template="b" width="20" height="20" hidden="true" disabled="true">)" +
           Label("artefact_id") + "</button_widget></box_widget></GUI>";
}

// Four places with the same inner names, told apart by reward1 to reward4 alone. Each button
// begins hidden and disabled, so a usable one shows that the window found an artefact for that
// place.
std::string RewardSlots()
{
    std::string xml;
    for (int i = 1; i <= 4; ++i)
        xml +=
            "<box_widget id=\"reward" + std::to_string(i) +
            "\" width=\"60\" height=\"60\"><image_widget id=\"icon_back\"/><image_widget "
            "id=\"icon_reward\"/>" +
            Label("amount_reward") +
            R"(<button_widget id="reward_artefact_button" button_template="b" width="20" height="20" hidden="true" disabled="true"/>)" +
            "</box_widget>";
    return xml;
}

// One document holds two windows, as the code under test loads both from the same asset. The
// no-reward window has a title and no button at all, which leaves its area free for the test that
// closes it with a tap.
std::string NextRewardLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="event_next_reward_window" width="400" height="300">)" +
           Label("title") + Label("score_fest", "--") + RewardSlots() + Button("goto_button") +
           Button("close_button") +
           R"(</window><window id="event_no_reward_window" width="400" height="300">)" + Label("title") +
           "</window></GUI>";
}

// Uses the same reward slots as the next-reward layout, but with ok_button as its one button
// outside them. There is no goto_button here.
std::string StageLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="event_stage_completion_window" width="400" height="300">)" +
           Label("title") + Label("score_fest") + RewardSlots() + Button("ok_button") + "</window></GUI>";
}

std::string InfoLayouts()
{
    return R"(<?xml version="1.0"?><GUI><window id="info_window" width="200" height="100">)" +
           Label("title_label") + Label("desc") +
           R"(<image_widget id="icon"/><image_widget id="title_image"/>)" + Button("close_button") +
           "</window></GUI>";
}

// Carries the three buttons of the artefact's information window. find_button is the one the tests
// read, to tell that the window was opened to inform.
std::string ArtefactInfoLayout()
{
    return R"(<?xml version="1.0"?><GUI><window id="artefact_info_window" width="200" height="100">)" +
           Label("title_label") + Label("desc") + Label("price") + Label("count_text") +
           R"(<image_widget id="icon"/>)" + Button("find_button") + Button("buy_button") +
           Button("ok_button") + "</window></GUI>";
}

// Checkpoints 100, 300 and 600; the 600 one gives an artefact and two resources.
const char kStageEvent[] = R"(<?xml version="1.0" encoding="utf-8"?>
<standard_event id="harvest" name="Harvest" level="event_level" scene="event_scene">
  <checkpoints>
    <checkpoint id="300"><Resource type="wood" value="3"/></checkpoint>
    <checkpoint id="600"><Resource type="gold" value="7"/><Artefact type="hammer" value="1"/><Resource type="wood" value="2"/></checkpoint>
    <checkpoint id="100"><Resource type="gold" value="1"/></checkpoint>
  </checkpoints>
  <entities><entity id="tree"><Level id="1" rate="0"/></entity><entity id="stone"><Level id="1" rate="0"/></entity></entities>
</standard_event>
)";

// Runs the windows over a bare top window of 1024 x 768, with the event fixture beneath. Tests
// open a window as the top window's modal child, drive it with presses and frames, and read the
// widgets back by name. A test that needs a running event calls RunEvent first; the complete
// window works from a fund alone.
class StageWindows : public event_map_test::EventMapTest
{
protected:
    // Widget types, screen and layouts come before any window is built, since loading a layout
    // draws on them. The fatal assertions end SetUp early, and the test body is then skipped while
    // TearDown still runs.
    void SetUp() override
    {
        EventMapTest::SetUp();
        ob::gui::RegisterWidgetTypes();
        game::ProvideGenericWidgetCreators();
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator(game::CGameCreators::Instance().Widget("scrolled_list")));
        game::SetWindowEnvironment({[] { return 16; }, [] { return ob::misc::IntVector{1024, 768}; }, {}});
        ASSERT_TRUE(m_Assets.AddGui("event_complete_window", CompleteLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("event_next_reward_window", NextRewardLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("event_stage_completion_window", StageLayout(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("info_window", InfoLayouts(), kTemplates));
        ASSERT_TRUE(m_Assets.AddGui("artefact_info_window", ArtefactInfoLayout(), kTemplates));
        m_Top = ob::misc::MakeRef<game::CWindow>();
        m_Top->SetSize(1024, 768);
        // The source captures this fixture and gives out a borrowed pointer, so TearDown has to
        // clear it before m_Top is released.
        ob::core::SetRootWindowSource([this]() -> ob::gui::CBaseWidget* { return m_Top.get(); });
        // The windows' effects run on the actions' time group, which must exist before the first one.
        ob::core::CTimeSystem& time = ob::core::CTimeSystem::Instance();
        // The time system is a shared instance and the group may still be there from an earlier
        // test, so it is looked up first and created only when missing.
        m_Actions = time.FindTimeGroup("qe_actions");
        if (m_Actions == nullptr)
            m_Actions = time.CreateTimeGroup("qe_actions");

        // The player's artefacts (the economy's fixture descriptions) for the artefact buttons.
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({std::string(EVENTS_ECONOMY_DATA_DIR) + "/descriptions"},
                                                     image, error))
            << error;
        // m_Master owns the parsers and the moved-in description image, while SetCurrent receives
        // a plain pointer. The member must outlive that registration, which TearDown ends.
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());
        // The funds holder is created from a minimal configuration with no gems and then loaded
        // from the fixture's own state. Create has to come before Load, and TearDown destroys the
        // holder again.
        auto config = ob::core::CSettingsGroup::MakeEmpty();
        const std::string xml = R"(<?xml version="1.0"?><game initial_gems="0"/>)";
        ASSERT_TRUE(config->ReadXml(xml.data(), xml.size()));
        game::CFundsHolder::Create(config).Load(m_FundsState);
    }
    // Withdraws what SetUp and RunEvent made reachable from outside before the objects themselves
    // go: the current event, the root window source, the funds holder and the current parser. The
    // base fixture is taken down last because the schedule used on the first lines belongs to it.
    void TearDown() override
    {
        if (m_Event)
            m_Schedule->SetCurrentEventForTests(nullptr);
        ob::core::SetRootWindowSource(nullptr);
        m_Top = nullptr;
        game::CFundsHolder::Destroy();
        game::CMasterParser::SetCurrent(nullptr);
        game::SetWindowEnvironment({});
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        EventMapTest::TearDown();
    }

    // The running standard event at that score, with the tree in slot 0 on a recording scene.
    void RunEvent(int score)
    {
        // The length passed is the array's size less one, which leaves the string's closing zero
        // out of the XML. GetFirstChild is the standard_event element the event is built from.
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        ASSERT_TRUE(document->ReadXml(kStageEvent, sizeof kStageEvent - 1));
        // The saved state has the given score and one entity, the tree in slot 0. The stone is
        // described by the event but absent from the state, so tree_1 is the place whose log the
        // tests read.
        m_Event =
            std::make_shared<game::CStandardEvent>(*document->GetFirstChild(),
                                                   Json(R"({"score": )" + std::to_string(score) +
                                                        R"(, "entities": {"1": {"slot": 0, "id": "tree"}}})"),
                                                   "harvest_1", *m_EventClient);
        // Only after this is there a current event for the windows to ask about. The place is
        // added before the scene is handed over and the entities refresh, so the tree finds tree_1
        // already there.
        m_Schedule->SetCurrentEventForTests(m_Event);
        m_Places->Add("tree_1");
        m_Event->SetScene(m_Places);
        for (game::CStandardEventEntity* entity : m_Event->GetEntities())
            entity->Refresh();
    }

    // One turn moves the clock, then the actions' group by 16, then updates the window tree, so
    // effects have advanced by the time the windows update. The 60 turns of Settle move the
    // actions by 960.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_Time.Frame();
            m_Actions->Advance(16);
            m_Top->UpdateTree();
        }
    }
    // Past the tap guard and any close effect.
    void Settle() { Frames(60); }

    // A widget that does not exist counts as hidden. Expecting true therefore accepts both cases,
    // while expecting false also proves that the widget is there.
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        const ob::gui::CBaseWidget* widget = Part(root, name);
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetHidden);
    }
    // Follows the same rule as Hidden: a missing widget, or one that is not a button, counts as
    // disabled. Only a false result shows a button that can be pressed.
    static bool Disabled(const ob::gui::CBaseWidget& root, const char* name)
    {
        auto* button = dynamic_cast<ob::gui::CButtonWidget*>(Part(root, name));
        return button == nullptr || button->GetState() == ob::gui::kButtonDisabled;
    }
    // Presses the widget through the shared helper, the way a player would, so hidden or disabled
    // buttons are not driven with it. The null check names a failed lookup before the widget is
    // dereferenced.
    static void Press(game::CWindow& /*window*/, ob::gui::CBaseWidget* sender)
    {
        ASSERT_NE(sender, nullptr);
        testing_support::PressWidget(*sender);
    }
    // Null when there is no modal child and also when the child is of another type. The pointer is
    // borrowed from the window that holds the child, so it must not be used after that child has
    // closed.
    template <typename T> T* Modal(const ob::gui::CWindow& window) const
    {
        return dynamic_cast<T*>(window.GetModalChild().get());
    }
    // The reward slots FillRewardList left, by amount text.
    static std::vector<std::string> Amounts(const ob::gui::CBaseWidget& window)
    {
        // Reads from reward4 down to reward1, the order in which the places are filled. Places
        // removed by the window are skipped, so the vector's length is the number of rewards
        // shown.
        std::vector<std::string> amounts;
        for (int i = 4; i >= 1; --i)
            if (!Removed(window, ("reward" + std::to_string(i)).c_str()))
                amounts.push_back(
                    Text(*Part(window, ("reward" + std::to_string(i)).c_str()), "amount_reward"));
        return amounts;
    }
    static game::CFund Fund(std::vector<game::CGameResource> resources,
                            std::vector<game::CGameArtefact> artefacts)
    {
        game::CFund fund;
        fund.m_Resources = std::move(resources);
        fund.m_Artefacts = std::move(artefacts);
        return fund;
    }
    // Opens the window as a modal child of the top window, with 3 as the number level_label shows.
    // The returned pointer is borrowed and ends with the window.
    game::CEventCompleteWindow* OpenComplete(const game::CFund& fund)
    {
        return game::OpenCenteredWindow<game::CEventCompleteWindow>(*m_Top, "harvest", u"Harvest", fund, 3);
    }

    game_test::CMapAssets m_Assets;
    game::GameWindowPtr m_Top;
    // Borrowed from the time system, which keeps the group; the fixture only advances it.
    ob::core::CTimeGroup* m_Actions = nullptr;
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CFundsState m_FundsState{nullptr, ob::ShortString("funds_state")};
    // Shared with the event through SetScene. The fixture keeps its own reference so that tests
    // can read the places' logs.
    std::shared_ptr<testing_support::RecordingEventScene> m_Places =
        std::make_shared<testing_support::RecordingEventScene>();
};

// ---- the complete window

TEST_F(StageWindows, CompleteTilesFollowTheirElementsKindAndCount)
{
    // A case gives the fund for one tile and what the tile must show for it. artefactStyle stands
    // for three things that go together: the back picture, a usable artefact button and an id in
    // artefact_id.
    struct Case
    {
        const char* name;
        game::CFund fund;
        bool artefactStyle;
        const char* count; // null: no count circle
    };
    // The cases cover both sides of the count circle, hidden for one piece and shown from two, and
    // both ways into the artefact style. A decoration is stored among the resources yet is styled
    // like an artefact.
    const Case cases[] = {
        {"a single resource", Fund({{"gold", 1}}, {}), false, nullptr},
        {"two of a resource", Fund({{"wood", 2}}, {}), false, "2"},
        {"an artefact", Fund({}, {{"hammer", 3}}), true, "3"},
        {"a decoration among the resources", Fund({{"decor_gazebo", 1}}, {}), true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        game::CEventCompleteWindow* window = OpenComplete(c.fund);
        EXPECT_EQ(Text(*window, "level_label"), "3");
        ASSERT_NE(window->GetRewardsList(), nullptr);
        ASSERT_EQ(window->GetRewardsList()->GetChildren().size(), 1u);
        const ob::gui::CBaseWidget& tile = *window->GetRewardsList()->GetChildren().front();
        EXPECT_EQ(Hidden(tile, "back"), !c.artefactStyle);
        EXPECT_EQ(Hidden(tile, "count_circle"), c.count == nullptr);
        if (c.count != nullptr)
        {
            EXPECT_EQ(Text(tile, "count"), c.count);
        }
        // The button has to be shown and enabled together, as the layout starts it hidden and
        // disabled. Undoing one of the two would leave it unusable.
        EXPECT_EQ(Hidden(tile, "artefact_button"), !c.artefactStyle);
        EXPECT_EQ(Disabled(tile, "artefact_button"), !c.artefactStyle);
        // The nested choice finds the expected id: a plain resource leaves it empty, an artefact
        // case has no resources and expects "hammer", and the remaining case expects
        // "decor_gazebo".
        EXPECT_EQ(Text(tile, "artefact_id"),
                  c.artefactStyle ? c.fund.m_Resources.empty() ? "hammer" : "decor_gazebo" : "");
        // The next case opens its own window, so this one is closed and a frame is run first.
        // Neither window nor tile may be used after this.
        m_Top->CloseModalChild();
        Frames(1);
    }
}

TEST_F(StageWindows, CompleteTilesTakeResourcesFirstAndNameTheirArtefacts)
{
    game::CEventCompleteWindow* window =
        OpenComplete(Fund({{"gold", 1}, {"decor_gazebo", 1}}, {{"hammer", 1}}));
    std::vector<std::string> ids;
    for (const ob::gui::WidgetPtr& tile : window->GetRewardsList()->GetChildren())
        ids.push_back(Text(*tile, "artefact_id"));
    // Sorting takes the order out of the comparison. What is checked is that three tiles exist and
    // which ids they hold, with the empty one belonging to the gold.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"", "decor_gazebo", "hammer"}));
}

TEST_F(StageWindows, CompleteListButtonsFollowThePages)
{
    // Two tiles fit: nothing to page either way.
    game::CEventCompleteWindow* fits = OpenComplete(Fund({{"gold", 1}, {"wood", 1}}, {}));
    // No frame has run since the window opened, so Update is called directly before the buttons'
    // states are read.
    fits->Update();
    EXPECT_TRUE(Disabled(*fits, "list_button_left"));
    EXPECT_TRUE(Disabled(*fits, "list_button_right"));
    m_Top->CloseModalChild();
    Frames(1);

    // Six do not: the left button pages on, one cell per press, and only once the last step ended.
    game::CEventCompleteWindow* window = OpenComplete(
        Fund({{"gold", 1}, {"wood", 1}, {"fire", 1}, {"exp", 1}, {"heart", 1}, {"token", 1}}, {}));
    game::CScrolledList& list = *window->GetRewardsList();
    window->Update();
    EXPECT_FALSE(Disabled(*window, "list_button_left"));
    EXPECT_TRUE(Disabled(*window, "list_button_right"));
    // Follows one tile through the animation by holding a reference to it; its change of position
    // measures how far the list moved.
    const ob::gui::WidgetPtr tile = list.GetChildren().front();
    const float before = tile->GetPosition().x;
    Press(*window, Part(*window, "list_button_left"));
    EXPECT_EQ(list.GetState(), game::CScrolledList::kAnimating);
    Press(*window, Part(*window, "list_button_left")); // during the animation: nothing
    Press(*window, Part(*window, "list_button_right"));
    Frames(20);
    EXPECT_EQ(list.GetState(), game::CScrolledList::kIdle);
    // Exactly one cell, although three presses were made. Had the second left press counted, the
    // distance would be two cells; had the right press counted, the tile would have moved back.
    EXPECT_FLOAT_EQ(tile->GetPosition().x, before - list.GetCellSize());
    EXPECT_FALSE(Disabled(*window, "list_button_right")) << "a page back exists now";
    EXPECT_EQ(m_Top->GetModalChild().get(), window) << "the list buttons do not close";
}

TEST_F(StageWindows, CompleteArtefactButtonsInformAndAnyOtherPressCloses)
{
    game::CEventCompleteWindow* window = OpenComplete(Fund({{"decor_gazebo", 1}}, {{"hammer", 1}}));
    ob::gui::CBaseWidget* hammer = nullptr;
    ob::gui::CBaseWidget* decor = nullptr;
    // The conditional picks which of the two pointers is assigned. It works because the fund gives
    // two tiles: the one that is not the hammer must be the decoration.
    for (const ob::gui::WidgetPtr& tile : window->GetRewardsList()->GetChildren())
        (Text(*tile, "artefact_id") == "hammer" ? hammer : decor) = Part(*tile, "artefact_button");

    // Without a map window the decoration has no info window to open, and it is never the artefact's.
    Press(*window, decor);
    EXPECT_EQ(window->GetModalChild(), nullptr);
    Press(*window, hammer);
    // The information opens as a modal child of the complete window and not of the top window,
    // which is why it is looked up on window.
    auto* info = Modal<game::CArtefactInfoWindow>(*window);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(Disabled(*info, "find_button")) << "opened in its informing mode";
    // Centred by the size of this window's owner (1024 x 768) rather than of this window.
    EXPECT_FLOAT_EQ(info->GetPosition().x, (1024.0f - info->GetSize().x) / 2.0f);
    // With the layout's 200 x 100 the expected position is 412 and 334. Centring inside the 600 x
    // 400 window would give 200 and 150.
    EXPECT_FLOAT_EQ(info->GetPosition().y, (768.0f - info->GetSize().y) / 2.0f);
    // Closing the information must leave the complete window open, so the top window's child is
    // compared after the effects have run out.
    window->CloseModalChild();
    Settle();
    EXPECT_EQ(m_Top->GetModalChild().get(), window);

    int results = 0;
    // Counts the calls and their result in one number. A single close with 0 makes 1, while a
    // second call or a result of 1 would make 2.
    window->closed.Connect([&](int result) { results += 1 + result; });
    Press(*window, Part(*window, "close_button"));
    Settle();
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
    EXPECT_EQ(results, 1) << "closed once, with 0";
}

// ---- the checkpoint windows

TEST_F(StageWindows, NextRewardShowsTheNextCheckpointAndItsRewards)
{
    // The checkpoint at 300 is already reached with this score, so the next one is 600. The
    // document lists the checkpoints as 300, 600, 100, so the right answer does not follow from
    // their order in the file.
    RunEvent(300);
    auto* window = game::OpenCenteredWindow<game::CStandardEventNextRewardWindow>(*m_Top, m_Event);
    EXPECT_EQ(Text(*window, "title"), "Harvest");
    EXPECT_EQ(Text(*window, "score_fest"), "300/600");
    // The artefact first, then the resources last first; the fourth place is left out.
    EXPECT_EQ(Amounts(*window), (std::vector<std::string>{"1", "2", "7"}));
    EXPECT_TRUE(Removed(*window, "reward1"));
    // The map goes from a slot's button to the artefact's id. Wood and gold get no entry, and the
    // hammer's button is in reward4 because the artefact is placed first.
    ASSERT_EQ(window->GetRewardButtons().size(), 1u);
    EXPECT_EQ(window->GetRewardButtons().begin()->first,
              Part(*Part(*window, "reward4"), "reward_artefact_button"));
    EXPECT_EQ(window->GetRewardButtons().begin()->second, "hammer");
}

TEST_F(StageWindows, NextRewardWithoutACheckpointLeftShowsItsTitleOnly)
{
    // 600 is the highest checkpoint, so none is left to show. The window still opens, but without
    // its score line and with all four reward places removed.
    RunEvent(600);
    auto* window = game::OpenCenteredWindow<game::CStandardEventNextRewardWindow>(*m_Top, m_Event);
    EXPECT_EQ(Text(*window, "title"), "Harvest");
    EXPECT_TRUE(Removed(*window, "score_fest"));
    EXPECT_TRUE(Amounts(*window).empty());
}

TEST_F(StageWindows, RewardWindowsInformOnArtefactsAndCloseOnAnythingElse)
{
    RunEvent(300);
    // Gold and a hammer put the artefact in reward4 and a resource in reward3. The next-reward
    // window has the same arrangement from the 600 checkpoint, so the same presses fit both
    // windows.
    const game::CFund rewards = Fund({{"gold", 5}}, {{"hammer", 1}});
    struct Case
    {
        const char* name;
        // Opening is deferred to the loop, so the second window is not opened until the first has
        // been dealt with and closed.
        std::function<game::CWindow*()> open;
    };
    const Case cases[] = {
        {"next reward",
         [&] { return game::OpenCenteredWindow<game::CStandardEventNextRewardWindow>(*m_Top, m_Event); }},
        {"stage complete",
         [&]
         {
             return game::OpenCenteredWindow<game::CStandardEventStageCompleteWindow>(*m_Top, *m_Event,
                                                                                      rewards, 300);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        game::CWindow* window = c.open();
        Press(*window, Part(*Part(*window, "reward4"), "reward_artefact_button"));
        // Looked up on the reward window itself: the information lies over it, and closing it
        // brings the player back to the rewards.
        auto* info = Modal<game::CInfoWindow>(*window);
        ASSERT_NE(info, nullptr) << "the artefact's information";
        window->CloseModalChild();
        Settle();
        EXPECT_EQ(m_Top->GetModalChild().get(), window) << "the window stays";
        // A resource's slot button stands for no artefact. It is hidden and disabled, so no player
        // reaches it: its event is raised directly.
        window->OnEvent("pressed", Part(*Part(*window, "reward3"), "reward_artefact_button"));
        // The close effect has to run out before the top window lets go of its child, so the check
        // comes after settling.
        Settle();
        EXPECT_EQ(m_Top->GetModalChild(), nullptr);
    }
    // Both windows were closed by a press other than goto_button, so the tree's place must not
    // have been told to show its arrow.
    const std::vector<std::string>& told = m_Places->places.at("tree_1")->log;
    EXPECT_EQ(std::count(told.begin(), told.end(), "arrow"), 0) << "no pointing without goto";
}

TEST_F(StageWindows, StageCompleteShowsTheReachedScoreTwice)
{
    RunEvent(300);
    // The rewards and the score are passed in by the caller. The score line repeats the reached
    // score on both sides, 300/300, and does not look ahead to the 600 checkpoint.
    auto* window = game::OpenCenteredWindow<game::CStandardEventStageCompleteWindow>(
        *m_Top, *m_Event, Fund({{"wood", 3}}, {}), 300);
    EXPECT_EQ(Text(*window, "title"), "Harvest");
    EXPECT_EQ(Text(*window, "score_fest"), "300/300");
    EXPECT_EQ(Amounts(*window), (std::vector<std::string>{"3"}));
    // Wood alone gives one filled place and no artefact, so there is no button to inform about
    // anything.
    EXPECT_TRUE(window->GetRewardButtons().empty());
}

TEST_F(StageWindows, NextRewardGotoClosesAndPointsAtTheEntities)
{
    RunEvent(300);
    auto* window = game::OpenCenteredWindow<game::CStandardEventNextRewardWindow>(*m_Top, m_Event);
    // A reference to the live log, taken before the press, so that it shows what the press adds.
    const std::vector<std::string>& told = m_Places->places.at("tree_1")->log;
    Press(*window, Part(*window, "goto_button"));
    // Counted before any frame has run: the pointing happens with the press itself and does not
    // wait for the window's close effect.
    EXPECT_EQ(std::count(told.begin(), told.end(), "arrow"), 1);
    Settle();
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
}

TEST_F(StageWindows, NoRewardClosesOnATapNothingInItTakes)
{
    auto* window = game::OpenCenteredWindow<game::CEventNoRewardWindow>(*m_Top);
    const ob::misc::FloatVector at = window->GetPosition();
    // Turns a point of the window into one of the top window. The 400 x 300 window is centred at
    // 312, 234, so local(5, 250) is the point 317, 484.
    const auto local = [&](int x, int y) {
        return ob::misc::IntVector{static_cast<int>(at.x) + x, static_cast<int>(at.y) + y};
    };
    // Sends the point through the top window twice, first with broadcast off and then on, so a
    // handler that answers to either form gets its chance.
    const auto tap = [&](ob::misc::IntVector point)
    {
        for (bool broadcast : {false, true})
            m_Top->OnTap(point, broadcast);
    };
    // Made straight after opening, with no frames in between. The same point closes the window at
    // the end of the test, so timing is the only difference.
    tap(local(5, 250));
    Settle();
    EXPECT_EQ(m_Top->GetModalChild().get(), window) << "swallowed while the opening guard runs";

    // Opened over the window whose opening guard has already run out. The tap that follows would
    // close the window if the child did not receive it instead.
    game::ShowInfoWindow(*window, u"Info", ob::ShortString(), u"");
    Settle();
    tap(local(5, 250));
    Settle();
    EXPECT_EQ(m_Top->GetModalChild().get(), window) << "routed to its modal child";
    window->CloseModalChild();
    Frames(1);

    // The guard is over and no child is left, so the tap reaches the window, finds nothing that
    // takes it and closes the window.
    tap(local(5, 250));
    Settle();
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
}

// ---- the seams

class EventWindowsOverTheMap : public StageWindows
{
protected:
    // The base comes first because m_Top must exist before it can serve as the map window. The
    // three scopes are made before InstallEventDialogsServices puts the services under test in
    // place.
    void SetUp() override
    {
        StageWindows::SetUp();
        m_Collections->mapWindow = m_Top.get();
        m_MapWindowsScope = std::make_unique<game::CScopedService<game::IEventMapWindows>>(
            game::IEventMapWindows::CreateDouble());
        m_SideScope = std::make_unique<game::CScopedService<game::IEventSideWindows>>(
            game::IEventSideWindows::CreateDouble());
        m_BankScope = std::make_unique<game::CScopedService<game::IHogEventEnergyBank>>(
            game::IHogEventEnergyBank::CreateDouble());
        game::InstallEventDialogsServices();
    }
    // Drops the scopes in the reverse of their creation, and before the base fixture releases the
    // top window.
    void TearDown() override
    {
        m_BankScope.reset();
        m_SideScope.reset();
        m_MapWindowsScope.reset();
        StageWindows::TearDown();
    }

    // Declared ahead of m_Collections, which is built from it; members are initialised in the
    // order of declaration. For the same reason m_Collections stands ahead of its scope.
    std::vector<std::string> m_Journal;
    std::shared_ptr<testing_support::CollectionsScreenStandIn> m_Collections =
        std::make_shared<testing_support::CollectionsScreenStandIn>(m_Journal);
    game::CScopedService<game::ICollectionsScreen> m_CollectionsScope{m_Collections};
    // Held by pointer, unlike the scope above, so that SetUp can create these after the base is
    // ready and TearDown can end them before it goes.
    std::unique_ptr<game::CScopedService<game::IEventMapWindows>> m_MapWindowsScope;
    std::unique_ptr<game::CScopedService<game::IEventSideWindows>> m_SideScope;
    std::unique_ptr<game::CScopedService<game::IHogEventEnergyBank>> m_BankScope;
};

TEST_F(EventWindowsOverTheMap, TheScheduleWindowsOpenOverTheMapWindow)
{
    const std::shared_ptr<game::IEventWindows> windows = game::MakeEventWindows();

    int collected = 0;
    // Queued, not opened: the count is 1 at once and the window appears with the next frame. The
    // callback stands for collecting the rewards and must wait until the window closes.
    windows->QueueEventComplete("harvest", u"Harvest", Fund({{"gold", 2}}, {}), 4, [&] { ++collected; });
    EXPECT_EQ(m_Top->QueuedCount(), 1u);
    Frames(1);
    auto* complete = Modal<game::CEventCompleteWindow>(*m_Top);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(Text(*complete, "level_label"), "4");
    EXPECT_EQ(collected, 0);
    // Gets past the opening guard, which would otherwise swallow the press on the close button.
    Settle();
    Press(*complete, Part(*complete, "close_button"));
    Settle();
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
    EXPECT_EQ(collected, 1) << "the rewards are collected when it closes";

    game::EventData description;
    // The id is the one field set. The reminder and the description window both have to open from
    // a description that is otherwise at its defaults.
    description.m_Id = "harvest";
    // Notices have a count of their own, separate from QueuedCount used for the complete window
    // and the description.
    windows->OpenEventReminder(description, 2);
    EXPECT_EQ(m_Top->QueuedNoticeCount(), 1u) << "the reminder is queued as a notice";
    Frames(1);
    EXPECT_NE(Modal<game::CEventRemindWindow>(*m_Top), nullptr);
    m_Top->CloseModalChild();
    Frames(1);

    windows->OpenEventReload();
    EXPECT_NE(Modal<game::CEventReloadWindow>(*m_Top), nullptr) << "at once";
    m_Top->CloseModalChild();
    Frames(1);

    windows->OpenEventDescription(description, 1, true);
    EXPECT_EQ(m_Top->QueuedCount(), 1u) << "the description is queued over the root window";
    Frames(1);
    EXPECT_NE(Modal<game::CEventDescriptionWindow>(*m_Top), nullptr);
    m_Top->CloseModalChild();
    Frames(1);

    // Without a map window nothing opens, and the rewards are still collected.
    m_Collections->mapWindow = nullptr;
    // The callback runs within the call, with no frame needed, which takes the count from 1 to 2.
    // Otherwise the player would lose the rewards for want of a window.
    windows->QueueEventComplete("harvest", u"Harvest", Fund({{"gold", 2}}, {}), 4, [&] { ++collected; });
    EXPECT_EQ(collected, 2);
    windows->OpenEventReload();
    EXPECT_EQ(m_Top->GetModalChild(), nullptr);
}

TEST_F(EventWindowsOverTheMap, TheEventWindowOpensTheCheckpointWindows)
{
    RunEvent(300);
    // The flag chooses the window: true gives the next reward, false the no-reward notice. The
    // second call is made while the first window is still open, and its window becomes the top
    // window's modal child.
    game::Service<game::IEventSideWindows>()->OpenNextReward(*m_Top, true);
    EXPECT_NE(Modal<game::CStandardEventNextRewardWindow>(*m_Top), nullptr);
    game::Service<game::IEventSideWindows>()->OpenNextReward(*m_Top, false);
    EXPECT_NE(Modal<game::CEventNoRewardWindow>(*m_Top), nullptr);
    m_Top->CloseModalChild();
    Frames(1);

    std::vector<int> results;
    // The stage window is queued over the event window, which the message screen supplies. The top
    // window plays that part here.
    m_MessageScreen->eventWindow = m_Top.get();
    game::Service<game::IEventMapWindows>()->QueueStageComplete(
        Fund({{"wood", 3}}, {}), 300, [&](int result) { results.push_back(result); });
    EXPECT_EQ(m_Top->QueuedCount(), 1u);
    Frames(1);
    auto* stage = Modal<game::CStandardEventStageCompleteWindow>(*m_Top);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(Text(*stage, "score_fest"), "300/300");
    Settle();
    Press(*stage, Part(*stage, "ok_button"));
    Settle();
    // The callback receives the window's close result, a single 0 after ok_button.
    EXPECT_EQ(results, (std::vector<int>{0}));

    // Without the event window the stage's rewards still drop.
    m_MessageScreen->eventWindow = nullptr;
    game::Service<game::IEventMapWindows>()->QueueStageComplete(
        Fund({{"wood", 3}}, {}), 300, [&](int result) { results.push_back(result); });
    // The second 0 arrives during the call itself, as if a window had been closed, and nothing is
    // left in the queue.
    EXPECT_EQ(results, (std::vector<int>{0, 0}));
    EXPECT_EQ(m_Top->QueuedCount(), 0u);
}

} // namespace
