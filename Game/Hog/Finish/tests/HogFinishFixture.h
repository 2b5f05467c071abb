/*
 * Builds a small game around a finish window, so that a test can open it, move time by hand and
 * read back what it shows. SetUp puts the clock, services, level data, strings, clips and layouts
 * in place before it creates m_Map, the parent under which the windows open. Tick then drives that
 * tree frame by frame, while Label, Text, ClipAt and Hidden look widgets up by name and report
 * their state. Expected numbers in the tests derive from values fixed here, such as the clip
 * lengths, the panel positions and the scores in EntryRound. Clock, parser and widget registry are
 * global, so TearDown has to undo what SetUp did to them.
 */
#pragma once
// The finish windows' test world: hand-driven frames on a fake engine clock, the layouts of the
// finish windows packed from XML, the clips they play (each moves its one image along x by 1 px per
// ms, so its position tells where the clip stands), a strings table, a hidden-object scene whose
// level thresholds are 100, 200, 300 ..., and the recording leaderboard.

#include "Game/Data/CMasterParser.h"
#include "Game/Data/DescriptionImage.h"
#include "Game/Data/DescriptionsConverter.h"
#include "Game/Data/StaticDataParsers.h"
#include "Game/Hog/Finish/CHogFinishWindow.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/misc/anim/CTextObject.h"
#include "os/clock.h"
#include "os/text.h"
#include "testing/ClipFixture.h"
#include "testing/HogFinishServiceRecorders.h"
#include "testing/StringsTableFixture.h"
#include "testing/PressWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hog_finish_test
{

using ob::ShortString;

// One image moving from x 0 to x length over the length, and the text objects named.
inline std::string MovingClip(int lengthMs, const std::vector<std::string>& texts = {})
{
    // lengthMs serves as both the time and the x of the second key point. That is what lets ClipAt
    // return x as a time: with 800, the image is at x 800 after 800 ms.
    std::string xml =
        "<?xml version=\"1.0\"?><Clip w=\"100\" h=\"50\"><image id=\"pic\" vis=\"true\">"
        "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"" +
        std::to_string(lengthMs) + "\" p=\"" + std::to_string(lengthMs) + " 0\"/></image>";
    // The text objects start empty, so what Text reads later was written by the window.
    for (const std::string& text : texts)
        xml += "<text id=\"" + text + "\" vis=\"true\" tx=\"\" bnd=\"0 0 10 10\"/>";
    return xml + "</Clip>";
}

// A derived SetUp calls this one first and then adds its own assets. A test that needs other
// layouts overrides PacksLayouts.
class HogFinishFixture : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The layouts contain scrolled_list elements, so the type has to be known before a window
        // is built from them. The registry is global, hence the matching Unregister in TearDown.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ShortString("scrolled_list"),
            ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        os::EngineClock().SetSource(&m_Engine);
        // Stepping right after the switch makes the time system take up the fake time now. Without
        // it the first Tick would also span the jump from the previous clock to 5000.
        ob::core::CTimeSystem::Instance().Step();
        game::CServiceRegistry::Instance().Install<game::ITutorial>(m_Tutorial);
        game::CServiceRegistry::Instance().Install<game::IHogLeaderboard>(m_Leaderboard);

        // The level scores behind the texts and fractions in the tests. After StateAfterLevelUp
        // the score counts against lvl_2, hence "50 of 200" and a progress of 0.25; an old score
        // of 80 against lvl_1 gives 0.8.
        m_Dir.Write("descriptions/hogs.xml",
                    "<?xml version=\"1.0\" encoding=\"utf-8\"?><hogs><NEW_HOG_TASK_GROUP>"
                    "<NEW_HOG _id=\"hog_a\" quest_scene_id=\"hog_a\" icon=\"hog_a_icon\">"
                    "<needed_score_for_difficulty lvl_0=\"50\" lvl_1=\"100\" lvl_2=\"200\" lvl_3=\"300\" "
                    "lvl_4=\"400\" lvl_5=\"500\" lvl_6=\"600\" lvl_7=\"700\" lvl_8=\"800\" lvl_9=\"1000\"/>"
                    "</NEW_HOG></NEW_HOG_TASK_GROUP></hogs>");
        std::vector<uint8_t> image;
        std::string error;
        // A failure leaves SetUp here and the test body is not run, but TearDown still is, with
        // m_Master and m_Map null.
        ASSERT_TRUE(game::ConvertDescriptionsToBytes({m_Dir / "descriptions"}, image, error)) << error;
        m_Master = game::BuildStaticDataParsers();
        m_Master->SetImage(game::DescriptionImage::FromBytes(std::move(image)));
        // Set as a plain pointer while m_Master keeps ownership, so TearDown clears it before the
        // parser is destroyed.
        game::CMasterParser::SetCurrent(m_Master.get());
        // Must equal the _id written to hogs.xml above, which holds the level scores.
        m_State.m_HogId.Set(ShortString("hog_a"));

        // Entry 203 is the word between the two numbers in "50 of 200"; 3775 is the title the
        // tests expect.
        testing_support::AddStringsTable(
            m_Strings, {{203, u"of"}, {3775, u"Well done"}, {1708, u"Points: "}, {1709, u"Time: "}});
        const std::vector<std::string> texts = {
            "score_all_event",    "points_of_game_1", "points_of_game_2_2",
            "points_of_game_3_3", "time_bonus_1_1",   "time_bonus_2_2",
            "time_bonus_3_3",     "add_percent_01",   "add_percent_02"};
        // 10000 ms leaves room behind 8500 ms, the point to which an early tap moves this clip.
        m_Clips.Add("finish_hidden_full_event", MovingClip(10000, texts));
        m_Clips.Add("finish_hidden_full_event_add_percent", MovingClip(10000, texts));
        // With a length of 1000 ms a progress fraction reads directly as ms: 0.25 stands at 250.
        m_Clips.Add("fire_progress", MovingClip(1000));
        // 800 ms divides evenly for both users of the clip: 8 segments of 100 ms in the event
        // window, 4 of 200 ms for a decor quest with at most 3 greenfires.
        m_Clips.Add("fires_8", MovingClip(800));
        // Lasts 200 ms; the image moves by 1 px only to give the clip that length.
        m_Clips.Add("flash", "<?xml version=\"1.0\"?><Clip w=\"100\" h=\"100\">"
                             "<image id=\"image_fire\" vis=\"true\" bnd=\"0 0 50 50\">"
                             "<kp t=\"0\" p=\"0 0\" itpl=\"true\"/><kp t=\"200\" p=\"1 0\"/></image></Clip>");

        if (PacksLayouts())
        {
            // This one asset also carries the chest window and the award templates.
            AddGuiAsset("hog_finish_window_02", Absolute(FinishLayouts()), kButtonStyles);
            AddGuiAsset("hog_finish_event_window", Absolute(EventLayout()), kButtonStyles);
        }

        // Short effects let a window open or close within a few frames; the 320 ms that the tests
        // run after a press cover them.
        game::GuiEffectSettings effects;
        effects.alphaTime = 100;
        effects.stretchTime = 100;
        UseSettings(effects);
        m_Map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
        m_Map->SetSize(1024.0f, 768.0f);
    }
    void TearDown() override
    {
        // The map goes first and takes its windows with it, while the parser, the widget type and
        // the clock they may use are still there.
        m_Map = nullptr;
        game::CMasterParser::SetCurrent(nullptr);
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ShortString("scrolled_list"));
        ob::core::CTimeSystem::Instance().Step();
        // The global clock outlives the fixture, so it must let go of m_Engine before that member
        // is destroyed.
        os::EngineClock().SetSource(nullptr);
        WindowFixture::TearDown();
    }

    // False: the test reads the layouts from the built sample content instead.
    virtual bool PacksLayouts() const { return true; }

    // Every widget outside the layout flow, where its "x" and "y" put it.
    // The styles of the buttons a player presses.
    static constexpr const char* kButtonStyles =
        "<GUITemplates><button_template id=\"b\" label_template=\"l\"/><label_template id=\"l\"/></GUITemplates>";
    // Adds the attribute right behind the tag name: <box_widget id= becomes <box_widget
    // abs_pos="true" id=. The space in the search text keeps closing tags out, and <window is not
    // in the list, so it stays unchanged.
    static std::string Absolute(std::string xml)
    {
        for (const char* tag : {"<box_widget ", "<label_widget ", "<clip_widget ", "<image_widget ",
                                "<button_widget ", "<scrolled_list "})
        {
            const std::string from = tag;
            const std::string to = from + "abs_pos=\"true\" ";
            // The search goes on behind the inserted text. The replacement begins with the very
            // text searched for, so continuing at the same place would find it again without end.
            for (size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size()))
                xml.replace(at, from.size(), to);
        }
        return xml;
    }
    // With entry true the layout also has the award list, its scroll buttons and the records
    // panel; the chest window does without them.
    static std::string Panels(bool entry)
    {
        // Tests calculate with these positions. ok_button covers x 600..700 and y 490..530 on
        // screen, the sum of its own offset and this box's 100, 50.
        std::string top =
            "<box_widget id=\"top_widget\" x=\"100\" y=\"50\" width=\"600\" height=\"500\">"
            "<box_widget id=\"title_image\"><label_widget id=\"title_label\"/></box_widget>"
            "<label_widget id=\"score_label_1\"/>"
            "<label_widget id=\"score_label_2\" x=\"300\" y=\"200\" width=\"100\" height=\"40\"/>"
            "<clip_widget id=\"one_fire_progress_clip\" clip=\"fire_progress\"/>"
            "<clip_widget id=\"one_flash_fire_progress_clip\" clip=\"flash\" hidden=\"true\" "
            "x=\"50\" y=\"60\"/>"
            "<clip_widget id=\"finish_hidden_full_event\" clip=\"finish_hidden_full_event\" "
            "x=\"20\" y=\"20\"/>"
            "<button_widget id=\"ok_button\" button_template=\"b\" x=\"500\" y=\"440\" width=\"100\" "
            "height=\"40\"/>";
        if (entry)
            top += "<scrolled_list id=\"award_list\" x=\"0\" y=\"300\" width=\"600\" height=\"100\"/>"
                   "<button_widget id=\"list_button_left\" button_template=\"b\" x=\"0\" y=\"410\" "
                   "width=\"40\" height=\"20\"/><button_widget id=\"list_button_right\" button_template=\"b\" "
                   "x=\"50\" y=\"410\" width=\"40\" height=\"20\"/>";
        top += "</box_widget>";
        // The x of 720 does not last: opening the window moves the panel to 100 + 600 - 226 - 26 =
        // 448. The scroll area is a plain box here, which is enough because the recording
        // leaderboard only notes the calls.
        if (entry)
            top += "<box_widget id=\"records\" x=\"720\" y=\"50\" width=\"226\" height=\"500\">"
                   "<box_widget id=\"records_scroll_area\" width=\"200\" height=\"400\"/>"
                   "<box_widget id=\"leaderboard_wait_clip\"/>"
                   "<label_widget id=\"no_internet\" hidden=\"true\"/></box_widget>";
        return top;
    }
    // Items the windows create by template id. count_circle starts hidden, so it shows only when
    // the window reveals it, as for the award with a count of 3.
    static std::string AwardTemplates()
    {
        return "<box_widget id=\"hog_finish_award_widget\" width=\"100\" height=\"100\">"
               "<image_widget id=\"icon\" width=\"80\" height=\"80\"/><label_widget id=\"name\"/>"
               "<box_widget id=\"count_circle\" hidden=\"true\"/><label_widget id=\"count\"/>"
               "<box_widget id=\"artefact_button\"><label_widget "
               "id=\"artefact_id\"/></box_widget></box_widget>"
               "<box_widget id=\"hog_finish_fire_award_widget\" width=\"100\" height=\"100\">"
               "<image_widget id=\"icon\" width=\"60\" height=\"60\"/></box_widget>";
    }
    static std::string FinishLayouts()
    {
        return "<GUI><window id=\"hog_finish_window_02\" width=\"1000\" height=\"700\">" + Panels(true) +
               "</window><window id=\"hog_finish_window_chest\" width=\"1000\" height=\"700\">" +
               Panels(false) + "</window>" + AwardTemplates() + "</GUI>";
    }
    // Seven threshold labels, two more than the test's event has thresholds. Both fire clips use
    // fires_8, so their positions share one scale.
    static std::string EventLayout()
    {
        std::string labels;
        for (int i = 1; i <= 7; ++i)
            labels += "<label_widget id=\"blue_progress_lables_0" + std::to_string(i) + "\"/>";
        return "<GUI><window id=\"hog_finish_event_window\" width=\"1000\" height=\"700\">"
               "<box_widget id=\"title_image\"><label_widget id=\"title_label\"/></box_widget>" +
               labels +
               "<clip_widget id=\"finish_hidden_full_event\" clip=\"finish_hidden_full_event\"/>"
               "<clip_widget id=\"only_fire_clip\" clip=\"fires_8\"/>"
               "<clip_widget id=\"fire_progress_clip\" clip=\"fires_8\"/>"
               "<scrolled_list id=\"award_list\" width=\"600\" height=\"100\"/>"
               "<button_widget id=\"list_button_left\" button_template=\"b\" x=\"0\" y=\"600\" "
               "width=\"40\" height=\"20\"/><button_widget id=\"list_button_right\" button_template=\"b\" "
               "x=\"50\" y=\"600\" width=\"40\" height=\"20\"/><button_widget id=\"ok_button\" "
               "button_template=\"b\" x=\"500\" y=\"600\" width=\"100\" height=\"40\"/></window>" +
               AwardTemplates() + "</GUI>";
    }

    // One frame: the engine clock and the time system (which carries the actions' group), the frame
    // step the windows read, then the tree.
    void Tick(int32_t ms = 16)
    {
        m_Step = ms;
        // The clock has to move before the time system steps; otherwise the actions would run on
        // the previous frame's time.
        m_Engine.Advance(static_cast<uint64_t>(ms));
        ob::core::CTimeSystem::Instance().Step();
        // Only the tree below m_Map is updated, so a window runs just as long as it hangs there.
        m_Map->UpdateTree();
    }
    void Ticks(int count, int32_t ms = 16)
    {
        for (int i = 0; i < count; ++i)
            Tick(ms);
    }
    // Frames of the step until the condition holds; the ms that took, or -1.
    int32_t MsUntil(const std::function<bool()>& done, int32_t ms = 20, int32_t limit = 30000)
    {
        // The condition is tested before a frame runs, so one that already holds gives 0. Results
        // are multiples of the step, and the limit itself is still tested: with 20 and 2000 the
        // last test is at 2000.
        for (int32_t spent = 0; spent <= limit; spent += ms)
        {
            if (done())
                return spent;
            Tick(ms);
        }
        return -1;
    }

    // A round that gains one level: 900 points and 300 for time make 1200, and the old progress of
    // 0.8 puts the fire clip at 800 ms. The artefact counts of 1 and 3 cover both a hidden and a
    // shown count.
    game::HogFinishRound EntryRound()
    {
        game::HogFinishRound round;
        round.oldScore = 80;
        round.roundScore = 900;
        round.timeBonus = 300;
        round.boosterBonus = 0;
        round.oldLevel = 0;
        round.newLevel = 1;
        round.awards.m_Artefacts = {game::CGameArtefact("gem", 1), game::CGameArtefact("key", 3)};
        // A pointer, not a copy: the window works on m_State itself, and the tests see a raised
        // record there.
        round.state = &m_State;
        round.oldProgress = 0.8f;
        return round;
    }
    // The state after the round: difficulty 1, 50 towards level 2 (200).
    void StateAfterLevelUp()
    {
        m_State.m_Difficulty.Set(1);
        m_State.m_Level.Set(1);
        m_State.m_Score.Set(50);
    }
    // The check confirms that the window became the map's modal child. The pointer is borrowed and
    // is invalid once the window has been removed.
    game::CHogFinishWindow* Open(game::HogFinishRound round)
    {
        game::CHogFinishWindow* window = game::OpenHogFinishWindow(*m_Map, std::move(round));
        EXPECT_EQ(m_Map->GetModalChild().get(), window);
        return window;
    }
    // Frames up to the window's 4th update, where the presentation starts.
    void UntilPresentation(game::CWindow& window)
    {
        // The bound of 10 frames ends the loop even when the window's count stands still.
        for (int i = 0; i < 10 && window.GetFrameCount() < 4; ++i)
            Tick();
    }

    static std::string Label(const ob::gui::CBaseWidget& root, const char* name)
    {
        const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(game::FindChildWidget(root, name));
        return label != nullptr ? os::Utf16ToUtf8(label->GetText()) : "<none>";
    }
    static std::string Text(const ob::misc::anim::CClip& clip, const char* name)
    {
        const auto* text = dynamic_cast<const ob::misc::anim::CTextObject*>(clip.FindObject(name));
        return text != nullptr ? os::Utf16ToUtf8(text->GetDisplayText()) : "<none>";
    }
    // Where the clip of the named clip widget stands, in ms of its moving image.
    static float ClipAt(const ob::gui::CBaseWidget& root, const char* name)
    {
        const auto* widget = dynamic_cast<const ob::gui::CClipWidget*>(game::FindChildWidget(root, name));
        // -1 lies outside the clips' range from 0 up, so a missing widget or image cannot pass for
        // a clip at its start.
        if (widget == nullptr || widget->GetClip().FindObject("pic") == nullptr)
            return -1.0f;
        return widget->GetClip().FindObject("pic")->GetPosition().x;
    }
    static bool Hidden(const ob::gui::CBaseWidget& root, const char* name)
    {
        const ob::gui::CBaseWidget* widget = game::FindChildWidget(root, name);
        // A missing widget counts as hidden, so a false result also proves that the widget exists.
        // Only its own flag is read, not those of its parents.
        return widget == nullptr || widget->HasFlags(ob::gui::kWidgetHidden);
    }
    static void Press(ob::gui::CBaseWidget& window, const char* name)
    {
        ob::gui::CBaseWidget* widget = game::FindChildWidget(window, name);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_NE(widget, nullptr) << name;
        testing_support::PressWidget(*widget);
    }
    // One tap reaches a window in two deliveries, and only the one with true can skip the
    // presentation.
    static void TapTwice(ob::gui::CWindow& window, ob::misc::IntVector point)
    {
        window.OnTap(point, false);
        window.OnTap(point, true);
    }

    // Members are destroyed from the last to the first: the map goes before the state, parser,
    // strings and clips, and the clock goes last.
    os::FakeClock m_Engine{5000};
    testing_support::ClipWorld m_Clips;
    ob::res::CStringsFactory m_Strings{false};
    std::unique_ptr<game::CMasterParser> m_Master;
    game::CHogState m_State{nullptr, ShortString("hog_a")};
    // Shared with the registry: the window sends its requests to the same object on which the
    // tests give the answers and read the journal.
    std::shared_ptr<CRecordingLeaderboard> m_Leaderboard = std::make_shared<CRecordingLeaderboard>();
    window_test::TestWindowPtr m_Map;
};

} // namespace hog_finish_test
