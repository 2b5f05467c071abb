// The hidden-object window on a small scene, opened full screen over a map window and driven by
// frames and taps: when the clock runs by play kind, the clip windows of timed rounds, the pause
// window, finishing, and what the round's observer hears and when.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Data/StaticDataParsers.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/CHogMechanicsController.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/CQuestSceneView.h"
#include "Game/Hog/HogRandom.h"
#include "Game/Hog/Windows/CHogClipWindow.h"
#include "Game/Hog/Windows/CHogPauseWindow.h"
#include "Game/Hog/Windows/CHogPunishmentWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Hog/Windows/HogRound.h"
#include "Game/Hog/Windows/HogWindowsServices.h"
#include "Game/Hog/tests/HogSceneFixture.h"
#include "Game/Services/MapServices.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/KeyCodes.h"
#include "engine/misc/anim/CTextObject.h"
#include "os/clock.h"
#include "os/text.h"
#include "testing/ClipFixture.h"
#include "testing/StringsTableFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using ob::ShortString;

// The owner of the round, as it hears it; an event observer plays the event's end clips.
class CRecordingObserver : public game::IHogObserver
{
public:
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus) override
    {
        calls.push_back("completed " + std::to_string(score) + " " + std::to_string(timeBonus) + " " +
                        std::to_string(mapBonus));
        if (playsEventClips && window != nullptr)
            window->ShowClipWindow(ShortString("hidden_show_win_2"));
    }
    void OnHogFailed(int32_t, int32_t, int32_t) override
    {
        calls.push_back("failed");
        if (playsEventClips && window != nullptr)
            window->ShowClipWindow(ShortString("hidden_show_end"));
    }
    void OnHogAborted() override
    {
        calls.push_back("aborted");
        if (playsEventClips && window != nullptr)
            window->ShowClipWindow(ShortString("hidden_load"));
    }
    void OnHogWindowClosed(bool won) override { calls.push_back(won ? "closed true" : "closed false"); }

    std::vector<std::string> calls;
    bool playsEventClips = false;
    game::CHogWindow* window = nullptr;
};

class CIntroTutorial : public game::IMapTutorial
{
public:
    bool IsActive() const override { return false; }
    bool IsRunning() const override { return false; }
    std::string GetCurrentStep() const override { return {}; }
    bool IsIntroQuestComplete() const override { return introDone; }
    bool introDone = true;
};

std::string OnceClip(int lengthMs, const std::vector<std::string>& texts = {})
{
    std::string xml =
        "<?xml version=\"1.0\"?><Clip width=\"100\" height=\"50\"><image id=\"pic\" vis=\"true\">"
        "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
        std::to_string(lengthMs) + "\" p=\"10 0\"/></image>";
    for (const std::string& text : texts)
        xml += "<text id=\"" + text + "\" vis=\"true\" tx=\"\" bnd=\"0 0 10 10\"/>";
    return xml + "</Clip>";
}

class HogWindowTest : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        os::EngineClock().SetSource(&m_Engine);
        ob::core::CTimeSystem::Instance().Step();
        game::CServiceRegistry::Instance().Install<game::ITutorial>(m_Tutorial);
        game::CServiceRegistry::Instance().Install<game::IMapTutorial>(m_Intro);
        game::SetHogRandomSource([] { return 0; });

        const std::vector<uint8_t> level = hog_test::SceneLevelBytes();
        m_Dir.Write("levels/level_hogv.xml", std::string(level.begin(), level.end()));
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(m_Dir / "levels"));

        m_Dir.Write("descriptions/hogs.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><hogs><NEW_HOG_TASK_GROUP>"
                    "<NEW_HOG _id=\"hogv\" quest_scene_id=\"hogv\" avatar_id=\"avatar_owl\">"
                    "<objects_score obj_easy=\"10\" obj_normal=\"20\" obj_hard=\"30\" obj_nightmare=\"40\"/>"
                    "</NEW_HOG></NEW_HOG_TASK_GROUP></hogs>");
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_Dir / "descriptions"}, image, error)) << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        game::CMasterParser::SetCurrent(m_Master.get());

        AddGuiAsset("hog_window",
                    "<GUI><widget id=\"hog_window\">"
                    "<clip_widget id=\"progress_clip\" clip=\"progress\"/>"
                    "<label_widget id=\"hidden_objects_count\"/><label_widget id=\"time_label\"/>"
                    "<label_widget id=\"score_label\"/>"
                    "<box_widget id=\"close\" x=\"10\" y=\"10\" width=\"40\" height=\"40\"/>"
                    "<box_widget id=\"complete\"/>"
                    "<box_widget id=\"buttons_glow1\" x=\"100\" y=\"7\"/><box_widget id=\"buttons_glow2\"/>"
                    "<box_widget id=\"avatar_object\" x=\"50\"/>"
                    "</widget></GUI>",
                    "<GUITemplates/>");
        AddGuiAsset("hog_start_clip_window",
                    "<GUI><window id=\"hog_start_clip_window\" width=\"800\" height=\"600\">"
                    "<clip_widget id=\"hog_start_clip_widget\" width=\"100\" height=\"50\"/></window></GUI>",
                    "<GUITemplates/>");
        AddGuiAsset(
            "hog_pause_window",
            "<GUI><window id=\"hog_pause_window\" width=\"300\" height=\"200\">"
            "<box_widget id=\"continue_hog_button\"/><box_widget id=\"end_hog_button\"/></window></GUI>",
            "<GUITemplates/>");
        testing_support::AddStringsTable(m_Strings, {{3692, u"You have %d seconds"}});
        m_Clips.Add("progress", OnceClip(1000));
        m_Clips.Add("hidden_show_start", OnceClip(1000, {"text  1"}));
        m_Clips.Add("hidden_load", OnceClip(500));
        m_Clips.Add("hidden_show_win_2", OnceClip(500));
        m_Clips.Add("hidden_show_end", OnceClip(500));

        // Two targets of difficulty 0 ("0_centre" and "0_zero"), no decoys.
        m_Settings.hidden_objects_counts_distribution = {{0, {2, 2, 2}}};
        m_Settings.visible_objects_counts_distribution = {{0, {0, 0, 0}}};
        m_Settings.obj_difficulties_distribution = {
            {0, {100, 0, 0, 0}}, {1, {100, 0, 0, 0}}, {2, {100, 0, 0, 0}}};
        m_Settings.play_time_for_difficulty = {60, 50, 40};

        game::GuiEffectSettings effects;
        effects.transitionTime = 200;
        effects.alphaTime = 100;
        UseSettings(effects);
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    }
    void TearDown() override
    {
        m_Map = nullptr;
        game::CMasterParser::SetCurrent(nullptr);
        game::SetHogRandomSource(nullptr);
        game::ResetQuestLevelLoader(ob::fs::CPath(u"levels"));
        ob::core::CTimeSystem::Instance().Step();
        os::EngineClock().SetSource(nullptr);
        WindowFixture::TearDown();
    }

    // Opens a round of the kind over the map window; the window is the map's modal child from then on.
    game::CHogWindow* Open(int kind, int difficulty = 0)
    {
        m_State.SetPlayMode(kind);
        m_State.m_Difficulty.Set(difficulty);
        m_State.m_Mode.Set(5);
        game::HogWindowArgs args;
        args.hogId = ShortString("hogv");
        args.state = &m_State;
        args.settings = &m_Settings;
        args.observer = &m_Observer;
        auto window = ob::misc::MakeRef<game::CHogWindow>(args);
        m_Observer.window = window.get();
        m_Map->ShowModalFullscreen(window);
        for (int i = 0; i < 20 && m_Map->GetModalChild() != window; ++i)
            Tick(16);
        EXPECT_EQ(m_Map->GetModalChild().get(), window.get());
        return window.get();
    }

    void Tick(int32_t ms)
    {
        m_Step = ms;
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        m_Map->UpdateTree();
    }
    void Ticks(int count, int32_t ms = 16)
    {
        for (int i = 0; i < count; ++i)
            Tick(ms);
    }
    // Frames until the window is gone from the map (the closing fade and the drop).
    bool TicksUntilClosed(int limit = 50)
    {
        for (int i = 0; i < limit && m_Map->GetModalChild(); ++i)
            Tick(16);
        return !m_Map->GetModalChild();
    }
    // Frames up to the window's 4th, where play starts.
    void UntilPlayStarts(game::CHogWindow& window)
    {
        for (int i = 0; i < 10 && window.GetFrameCount() < 4; ++i)
            Tick(16);
        EXPECT_EQ(window.GetFrameCount(), 4);
    }
    game::CHogClipWindow* ClipWindow(game::CHogWindow& window)
    {
        return dynamic_cast<game::CHogClipWindow*>(window.GetModalChild().get());
    }
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        ASSERT_NE(widget, nullptr) << name;
        root.OnEvent("pressed", widget);
    }
    static bool ClockRuns(game::CHogWindow& window) { return !window.GetScore()->IsPaused(); }

    os::FakeClock m_Engine{5000};
    testing_support::ClipWorld m_Clips;
    ob::res::CStringsFactory m_Strings{false};
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CHogDifficultySettings m_Settings;
    game::CHogState m_State{nullptr, ShortString("hogv")};
    CRecordingObserver m_Observer;
    std::shared_ptr<CIntroTutorial> m_Intro = std::make_shared<CIntroTutorial>();
    window_test::TestWindowPtr m_Map;
};

TEST_F(HogWindowTest, ConstructionBuildsTheRoundAndMovesTheRightHandWidgets)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    EXPECT_EQ(game::CHogWindow::Current(), window);
    // The application finds it to hide while the game is inactive.
    EXPECT_EQ(game::MakeHogWindowsStartup()->OpenHogWindow().get(), window);
    EXPECT_EQ(m_State.m_Mode.Get(), 0) << "no mode becomes text";
    EXPECT_EQ(window->GetTimeLimitMs(), 0);
    ASSERT_NE(window->GetMechanics(), nullptr);
    EXPECT_EQ(window->GetMechanics()->GetRemainingCount(), 2);
    ASSERT_EQ(window->GetRoundObjects().size(), 2u);
    auto* count =
        dynamic_cast<ob::gui::CLabelWidget*>(game::FindChildWidget(*window, "hidden_objects_count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(count->GetText()), "2");
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "buttons_glow1")->GetPosition().x, 784.0f);
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "buttons_glow1")->GetPosition().y, 7.0f);
    EXPECT_FLOAT_EQ(game::FindChildWidget(*window, "avatar_object")->GetPosition().x, 734.0f);
    EXPECT_FALSE(game::FindChildWidget(*window, "close")->HasFlags(ob::gui::kWidgetDisabled));
}

TEST_F(HogWindowTest, TimedKindsGetTheirLimitAndTheStartClipShowsIt)
{
    struct Case
    {
        int kind, difficulty;
        int32_t limit;
    };
    for (const Case c : {Case{game::kHogPlayDecorQuest, 2, 40000}, Case{game::kHogPlayEvent, 0, 60000},
                         Case{game::kHogPlayDecorQuest, 5, 0}, Case{game::kHogPlayChest, 2, 0}})
    {
        game::CHogWindow* window = Open(c.kind, c.difficulty);
        EXPECT_EQ(window->GetTimeLimitMs(), c.limit) << c.kind;
        m_Map->CloseModalChild();
        Tick(16);
    }
}

TEST_F(HogWindowTest, AdventureClockRunsFromTheFourthFrameAndCompletionIsReportedOnceTheWindowIsGone)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    for (int i = 0; i < 10 && window->GetFrameCount() < 3; ++i)
    {
        EXPECT_FALSE(ClockRuns(*window)) << window->GetFrameCount();
        Tick(16);
    }
    ASSERT_EQ(window->GetFrameCount(), 3);
    EXPECT_FALSE(ClockRuns(*window));
    Tick(16);
    EXPECT_TRUE(ClockRuns(*window)) << "4th frame";
    Ticks(8); // past the tap guard of the opening gesture

    // The last one found while the pause window is open finishes nothing until it is gone.
    Press(*window, "close");
    EXPECT_FALSE(ClockRuns(*window));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*window, "complete");
    Ticks(5);
    EXPECT_FALSE(window->IsRoundFinished());
    Press(*pause, "continue_hog_button");
    for (int i = 0; i < 30 && !window->IsRoundFinished(); ++i)
        Tick(16);
    ASSERT_TRUE(window->IsRoundFinished());
    EXPECT_TRUE(window->IsTapsNotJudged());
    EXPECT_TRUE(m_Observer.calls.empty()) << "told from the destructor";
    ASSERT_TRUE(TicksUntilClosed());
    ASSERT_EQ(m_Observer.calls.size(), 2u);
    EXPECT_EQ(m_Observer.calls[0].rfind("completed ", 0), 0u) << m_Observer.calls[0];
    EXPECT_EQ(m_Observer.calls[1], "closed true");
    EXPECT_EQ(game::CHogWindow::Current(), nullptr);
}

TEST_F(HogWindowTest, AbortingAnAdventureRoundTellsOnlyThatTheWindowClosed)
{
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    Ticks(8); // past the tap guard of the opening gesture
    EXPECT_TRUE(window->OnKeyDown(ob::gui::kKeyEscape, 0, 0, false));
    auto* pause = dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get());
    ASSERT_NE(pause, nullptr);
    Press(*pause, "end_hog_button");
    ASSERT_TRUE(TicksUntilClosed());
    EXPECT_EQ(m_Observer.calls, std::vector<std::string>{"closed false"});
}

TEST_F(HogWindowTest, EventRoundWaitsForTheServerThenRunsAndAnAbortEndsAfterTheLoadClip)
{
    m_Observer.playsEventClips = true;
    game::CHogWindow* window = Open(game::kHogPlayEvent);
    UntilPlayStarts(*window);
    game::CHogClipWindow* start = ClipWindow(*window);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetClipName(), ShortString("hidden_show_start"));
    Ticks(80); // the clip has played; the server has not answered
    EXPECT_EQ(ClipWindow(*window), start);
    EXPECT_FALSE(ClockRuns(*window));
    start->SetCloseWhenDone(true);
    Ticks(30);
    EXPECT_EQ(window->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*window));

    // Leaving: the event hears it at once and plays "hidden_load"; its close ends the window.
    Press(*window, "close");
    Press(*dynamic_cast<game::CHogPauseWindow*>(window->GetModalChild().get()), "end_hog_button");
    Ticks(30);
    EXPECT_EQ(m_Observer.calls, std::vector<std::string>{"aborted"});
    game::CHogClipWindow* load = window->GetClipWindow();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->GetClipName(), ShortString("hidden_load"));
    load->SetCloseWhenDone(true);
    ASSERT_TRUE(TicksUntilClosed(120));
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string>{"aborted", "closed false"}));
}

TEST_F(HogWindowTest, DecorQuestStartsAfterItsClipAndAFailedEventRoundEndsWon)
{
    game::CHogWindow* quest = Open(game::kHogPlayDecorQuest, 2);
    UntilPlayStarts(*quest);
    ASSERT_NE(ClipWindow(*quest), nullptr);
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(
        game::FindChildWidget(*ClipWindow(*quest), "hog_start_clip_widget"));
    ASSERT_NE(clip, nullptr);
    const auto* text =
        dynamic_cast<const ob::misc::anim::CTextObject*>(clip->GetClip().FindObject("text  1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(os::Utf16ToUtf8(ob::WString(text->GetDisplayText())), "You have 40 seconds");
    EXPECT_FALSE(ClockRuns(*quest));
    Ticks(90);
    EXPECT_EQ(quest->GetClipWindow(), nullptr);
    EXPECT_TRUE(ClockRuns(*quest));
    m_Map->CloseModalChild();
    Tick(16);
    m_Observer.calls.clear();

    m_Observer.playsEventClips = true;
    game::CHogWindow* event = Open(game::kHogPlayEvent);
    UntilPlayStarts(*event);
    ClipWindow(*event)->SetCloseWhenDone(true);
    Ticks(90);
    event->OnTimeOut();
    ASSERT_NE(event->GetClipWindow(), nullptr);
    EXPECT_EQ(event->GetClipWindow()->GetClipName(), ShortString("hidden_show_end"));
    event->GetClipWindow()->SetCloseWhenDone(true);
    ASSERT_TRUE(TicksUntilClosed(120));
    EXPECT_EQ(m_Observer.calls, (std::vector<std::string>{"failed", "closed true"}));
}

TEST_F(HogWindowTest, BeforeTheIntroQuestCloseIsDisabledAndMissesAreNotCounted)
{
    m_Intro->introDone = false;
    game::CHogWindow* window = Open(game::kHogPlayAdventure);
    UntilPlayStarts(*window);
    Ticks(8); // past the tap guard of the opening gesture
    EXPECT_TRUE(game::FindChildWidget(*window, "close")->HasFlags(ob::gui::kWidgetDisabled));
    window->Close();
    EXPECT_EQ(window->GetModalChild(), nullptr);
    for (int i = 0; i < 10; ++i)
        window->OnTap({5, 700}, false);
    EXPECT_EQ(window->GetModalChild(), nullptr) << "no punishment";
}

TEST_F(HogWindowTest, RunsOfMissesOnTheSceneOpenThePunishmentButTapsOnAHudPanelAreSwallowed)
{
    AddGuiAsset(
        "hog_punishment_window",
        "<GUI><window id=\"hog_punishment_window\" width=\"400\" height=\"300\">"
        "<clip_widget id=\"punishment_clip_widget\" clip=\"hidden_load\" width=\"100\" height=\"50\"/>"
        "</window></GUI>",
        "<GUITemplates/>");
    game::CScopedService<game::IHogPunishmentWindows> windows(game::MakeHogPunishmentWindows());
    struct Case
    {
        ob::misc::IntVector point;
        bool punished;
    };
    for (const Case c : {Case{{20, 20}, false}, Case{{5, 700}, true}}) // "close" at (10, 10) 40 x 40
    {
        game::CHogWindow* window = Open(game::kHogPlayAdventure);
        UntilPlayStarts(*window);
        Ticks(8); // past the tap guard of the opening gesture
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_TRUE(window->OnTap(c.point, false));
            Tick(16);
        }
        EXPECT_EQ(dynamic_cast<game::CHogPunishmentWindow*>(window->GetModalChild().get()) != nullptr,
                  c.punished)
            << c.point.x << "," << c.point.y;
        m_Map->CloseModalChild();
        Tick(16);
    }
}

} // namespace
