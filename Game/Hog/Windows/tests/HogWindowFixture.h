/*
 * Runs a real hidden-object window frame by frame on time that moves only when a test calls Tick.
 * SetUp builds the world in dependency order: clock, services, level and descriptions on disk,
 * layouts and clips, round settings, and last the map window. Open then points the window's
 * arguments at the fixture's own members and ticks until the map holds the window as its modal
 * child. From there a test presses widgets, ticks, and reads the window's state or the observer's
 * list of strings. TearDown drops the map first, because the window it holds still refers to what
 * is released after it.
 */
#pragma once
// The hidden-object window's test world: a small scene and its description, a "hog_window" layout,
// the clip and pause windows' layouts and clips, a map window to open rounds over, frames on a fake
// engine clock, and an observer that records what the round tells it. A fixture may replace the
// layout (HogWindowLayout) before it is packed.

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
#include "testing/PressWidget.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hog_window_test
{

using ob::ShortString;

// Turns each callback into one string, so a test can compare both the order and the arguments with
// a single vector. With playsEventClips on, it also asks the window for a clip from inside the
// callback, which checks that the round accepts a clip request while it is still reporting.
class CRecordingObserver : public game::IHogObserver
{
public:
    void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus) override
    {
        // For example, a score of 120 with bonuses 30 and 5 is recorded as "completed 120 30 5".
        calls.push_back("completed " + std::to_string(score) + " " + std::to_string(timeBonus) + " " +
                        std::to_string(mapBonus));
        if (playsEventClips && window != nullptr)
            window->ShowClipWindow(ShortString("hidden_show_win_2"));
    }
    void OnHogFailed(int32_t, int32_t, int32_t) override
    {
        // The three numbers are dropped here, so a test that needs them has to extend this string
        // and the expectations that compare it.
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
    // Non-owning. Open sets it before the window is shown; the null checks above cover rounds
    // opened in another way.
    game::CHogWindow* window = nullptr;
};

// Reports a tutorial that is neither active nor running and has no step, so the intro flag is the
// one thing a test can vary.
class CIntroTutorial : public game::IMapTutorial
{
public:
    bool IsActive() const override { return false; }
    bool IsRunning() const override { return false; }
    std::string GetCurrentStep() const override { return {}; }
    bool IsIntroQuestComplete() const override { return introDone; }
    bool introDone = true;
};

// Builds a clip whose image has key points at 0 and at lengthMs, so OnceClip(500) has its last key
// at 500 ms. The size in the root element is also searched for as literal text by the hint tests,
// so a change of its spelling has to be made there too.
inline std::string OnceClip(int lengthMs, const std::vector<std::string>& texts = {})
{
    std::string xml =
        "<?xml version=\"1.0\"?><Clip w=\"100\" h=\"50\"><image id=\"pic\" vis=\"true\">"
        "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
        std::to_string(lengthMs) + "\" p=\"10 0\"/></image>";
    // Ids are pasted in without escaping, so they must already be valid inside an XML attribute.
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
        // The time system steps right after the source is replaced, so that the first Tick
        // measures its own advance and not the jump from the previous source.
        os::EngineClock().SetSource(&m_Engine);
        ob::core::CTimeSystem::Instance().Step();
        game::CServiceRegistry::Instance().Install<game::ITutorial>(m_Tutorial);
        game::CServiceRegistry::Instance().Install<game::IMapTutorial>(m_Intro);
        // Every draw from this source gives 0, which makes the round's choices the same on each
        // run.
        game::SetHogRandomSource([] { return 0; });

        const std::vector<uint8_t> level = hog_test::SceneLevelBytes();
        // The level is binary despite its file extension; building the string from iterators keeps
        // zero bytes that a C string would cut at.
        m_Dir.Write("levels/level_hogv.xml", std::string(level.begin(), level.end()));
        game::ResetQuestLevelLoader(ob::fs::CPath::FromUtf8(m_Dir / "levels"));

        // The id "hogv" ties things together: it names the level file, the quest scene here and
        // the round that Open asks for. Change it in all of them or in none.
        m_Dir.Write("descriptions/hogs.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><hogs><NEW_HOG_TASK_GROUP>"
                    "<NEW_HOG _id=\"hogv\" quest_scene_id=\"hogv\" avatar_id=\"avatar_owl\">"
                    "<objects_score obj_easy=\"10\" obj_normal=\"20\" obj_hard=\"30\" obj_nightmare=\"40\"/>"
                    "</NEW_HOG></NEW_HOG_TASK_GROUP></hogs>");
        std::vector<uint8_t> image;
        std::string error;
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, so it
        // must cope with a half-built fixture.
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_Dir / "descriptions"}, image, error)) << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // The current parser is a raw pointer into m_Master, so TearDown clears it before the
        // member is destroyed.
        game::CMasterParser::SetCurrent(m_Master.get());

        // Both calls are virtual and made from SetUp, not from a constructor, so a derived
        // fixture's layout and styles are the ones used.
        AddGuiAsset("hog_window", HogWindowLayout(), WithButtonStyle(HogWindowStyles()));
        AddGuiAsset("hog_start_clip_window",
                    "<GUI><window id=\"hog_start_clip_window\" width=\"800\" height=\"600\">"
                    "<clip_widget id=\"hog_start_clip_widget\" width=\"100\" height=\"50\"/></window></GUI>",
                    "<GUITemplates/>");
        AddGuiAsset(
            "hog_pause_window",
            "<GUI><window id=\"hog_pause_window\" width=\"300\" height=\"200\">"
            "<button_widget id=\"continue_hog_button\" button_template=\"b\" x=\"10\" y=\"150\" width=\"40\" "
            "height=\"20\"/><button_widget id=\"end_hog_button\" button_template=\"b\" x=\"60\" y=\"150\" "
            "width=\"40\" height=\"20\"/></window></GUI>",
            WithButtonStyle("<GUITemplates/>"));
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
        // These times have to fit the frame limits below: Open waits at most 20 frames of 16 ms,
        // 320 ms, and TicksUntilClosed 50 frames, 800 ms.
        effects.transitionTime = 200;
        effects.alphaTime = 100;
        UseSettings(effects);
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
    }
    void TearDown() override
    {
        // The map goes first, since it holds the window, and the window was given pointers to the
        // state, settings and observer.
        m_Map = nullptr;
        game::CMasterParser::SetCurrent(nullptr);
        game::SetHogRandomSource(nullptr);
        game::ResetQuestLevelLoader(ob::fs::CPath(u"levels"));
        ob::core::CTimeSystem::Instance().Step();
        // The clock was given the address of m_Engine, so it has to let go before that member
        // dies.
        os::EngineClock().SetSource(nullptr);
        WindowFixture::TearDown();
    }

    // The round's layout "hog_window" and its style templates; what it places by position stands
    // outside the flow, as in the game's layouts (the window lays its flow out as it takes the screen).
    virtual std::string HogWindowLayout() const
    {
        return "<GUI><widget id=\"hog_window\">" + HogWindowChildren() + "</widget></GUI>";
    }
    virtual std::string HogWindowStyles() const { return "<GUITemplates/>"; }
    // The styles with "b", the style of the buttons a player presses.
    static std::string WithButtonStyle(std::string styles)
    {
        const std::string button = "<button_template id=\"b\" label_template=\"l\"/><label_template id=\"l\"/>";
        // A self-closed root has no closing tag to insert before, so it is rebuilt. Other styles
        // get the button just before their last closing tag; a string without that tag would make
        // insert throw.
        if (styles == "<GUITemplates/>")
            return "<GUITemplates>" + button + "</GUITemplates>";
        return styles.insert(styles.rfind("</GUITemplates>"), button);
    }
    static std::string HogWindowChildren()
    {
        return "<clip_widget id=\"progress_clip\" clip=\"progress\"/>"
               "<label_widget id=\"hidden_objects_count\"/><label_widget id=\"time_label\"/>"
               "<label_widget id=\"score_label\"/>"
               "<button_widget id=\"close\" button_template=\"b\" abs_pos=\"true\" x=\"10\" y=\"10\" "
               "width=\"40\" height=\"40\"/>"
               "<button_widget id=\"complete\" button_template=\"b\" abs_pos=\"true\" x=\"60\" y=\"10\" "
               "width=\"40\" height=\"40\"/>"
               "<box_widget id=\"buttons_glow1\" abs_pos=\"true\" x=\"100\" y=\"7\"/>"
               "<box_widget id=\"buttons_glow2\"/>"
               "<box_widget id=\"avatar_object\" abs_pos=\"true\" x=\"50\"/>";
    }

    // Opens a round of the kind over the map window; the window is the map's modal child from then on.
    game::CHogWindow* Open(int kind, int difficulty = 0, std::weak_ptr<const void> observerAlive = {})
    {
        m_State.SetPlayMode(kind);
        m_State.m_Difficulty.Set(difficulty);
        m_State.m_Mode.Set(5);
        game::HogWindowArgs args;
        args.hogId = ShortString("hogv");
        args.state = &m_State;
        args.settings = &m_Settings;
        args.observer = &m_Observer;
        args.observerAlive = std::move(observerAlive);
        // The local reference ends with this function, so the returned raw pointer is valid only
        // while something else, normally the map, holds the window.
        auto window = ob::misc::MakeRef<game::CHogWindow>(args);
        m_Observer.window = window.get();
        m_Map->ShowModalFullscreen(window);
        for (int i = 0; i < 20 && m_Map->GetModalChild() != window; ++i)
            Tick(16);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_EQ(m_Map->GetModalChild().get(), window.get());
        return window.get();
    }

    // One frame: the engine clock advances, the time system reads it, then the tree updates with
    // the new time. Updating first would show the widgets the previous frame's time. The step must
    // not be negative, since the cast would turn it into a huge advance.
    void Tick(int32_t ms)
    {
        m_Step = ms;
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        m_Map->UpdateTree();
    }
    // Ticks(10) is ten updates over 160 ms, while Tick(160) is one update of the same length.
    // Anything that counts frames, or acts a frame late, tells them apart.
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
        // Call this soon after opening: a window already past frame 4 skips the loop and fails the
        // check below.
        for (int i = 0; i < 10 && window.GetFrameCount() < 4; ++i)
            Tick(16);
        EXPECT_EQ(window.GetFrameCount(), 4);
    }
    game::CHogClipWindow* ClipWindow(game::CHogWindow& window)
    {
        // Gives null both when there is no modal child and when the child is of another type, such
        // as the pause window.
        return dynamic_cast<game::CHogClipWindow*>(window.GetModalChild().get());
    }
    static void Press(ob::gui::CBaseWidget& root, const char* name)
    {
        // The fatal check leaves only this helper, so the calling test goes on after a missing
        // widget is reported.
        ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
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
    // Declared last, so it is destroyed first among these members even if TearDown did not release
    // it.
    window_test::TestWindowPtr m_Map;
};

} // namespace hog_window_test
