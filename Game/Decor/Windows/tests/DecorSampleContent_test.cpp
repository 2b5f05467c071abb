// The decor windows open on the sample content's templates with every widget their code names, and
// the sample "decor_hog_info.xml" reads as the quest's rounds need it.

#include "Game/Decor/CDecorQuest.h"
#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/Windows/CDecorPanelWidget.h"
#include "Game/Decor/Windows/CDecorQuestWindow.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Hog/Finish/CHogFinishDecorQuestWindow.h"
#include "Game/State/Classes/CFundsState.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Windows/Base/tests/WindowFixture.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{

// Opens the real windows on the sample's built packages and property files, where the other tests
// write their templates in code. It registers the two widget types that the templates use beyond
// those of the base fixture, and Read loads a property file by name.
class DecorSampleContent : public window_test::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The types have to be known before a template that uses them is built, so they are
        // registered ahead of the packages.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("scrolled_list"),
            ob::gui::WidgetCreator([]() -> ob::gui::CWidget* { return new game::CScrolledList(); }));
        // The game's plain "widget", as its registrations provide it.
        ob::gui::WidgetTypeRegistry::Instance().Register(
            ob::ShortString("widget"),
            ob::gui::WidgetCreator([] { return new ob::gui::CWidget(ob::ShortString(), 0, 0); }));
    }
    void TearDown() override
    {
        // The registry is shared by the whole process, so what SetUp added is taken out again, or
        // it would stay for the tests that follow.
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("widget"));
        ob::gui::WidgetTypeRegistry::Instance().Unregister(ob::ShortString("scrolled_list"));
        WindowFixture::TearDown();
    }
    // A file that does not load is reported by name but does not stop the test; the caller gets
    // the document as it is. The store and the quest are given a raw pointer into it, so the
    // caller must keep the returned pointer.
    static ob::core::SettingsGroupPtr Read(const std::string& name)
    {
        auto document = ob::core::CSettingsGroup::MakeEmpty();
        EXPECT_TRUE(
            document->LoadXml(ob::fs::CPath::FromUtf8(std::string(DECOR_SAMPLE_PROPERTIES) + "/" + name)))
            << name;
        return document;
    }
};

TEST_F(DecorSampleContent, EveryDecorWindowFindsItsTemplateAndWidgets)
{
    RegisterSamplePackages(OB_BUILT_CONTENT_DIR);
    // A fatal failure inside the helper only returns from the helper, so the test has to stop here
    // itself.
    if (HasFatalFailure())
        return;
    auto config = ob::core::CSettingsGroup::MakeEmpty();
    const std::string game = "<?xml version=\"1.0\"?><game/>";
    ASSERT_TRUE(config->ReadXml(game.data(), game.size()));
    game::CFundsState funds(nullptr, ob::ShortString("funds"));
    // The funds exist before the quest windows are made, with a config that holds nothing but an
    // empty root.
    game::CFundsHolder::Create(config).Load(funds);
    {
        // All that uses the state lives in this block, so it is destroyed before the log is
        // counted and the funds holder is taken down.
        game::CMapState state(nullptr, ob::ShortString());
        // One acquired decor gives the panel the single item looked up below.
        state.m_Decors.GetDecorState(ob::ShortString("decor_lantern")).m_Acquired.Set(true);
        // Kept in a named variable, as is the quest's XML below: locals die in reverse order, so
        // each document outlives the object that was given its raw pointer.
        const auto decors = Read("decors.xml");
        game::CDecorStore store(nullptr, state, decors.get());
        const auto questXml = Read("decor_quest.xml");
        game::CDecorQuest quest(store, state.m_DecorQuest, nullptr, questXml.get());

        auto panel = ob::misc::MakeRef<game::CDecorPanelWidget>(store);
        for (const char* name :
             {"slide_part_widget", "list", "up_button", "down_button", "right_button", "left_button",
              "list_patch_right", "slide_widget", "panel", "slot_for_drop", "button_for_drop", "problem_net"})
            EXPECT_NE(game::FindChildWidget(*panel, name), nullptr) << name;
        game::CDecorPanelItemWidget* item = panel->FindItem(ob::ShortString("decor_lantern"));
        ASSERT_NE(item, nullptr);
        for (const char* name : {"title", "title02", "icon", "board_decor", "icon_button", "install_button"})
            EXPECT_NE(game::FindChildWidget(*item, name), nullptr) << name;
        // The one item must leave room, so that the empty slot's template is used as well.
        EXPECT_GT(panel->GetEmptySlotCount(), 0u);

        // Closed at the foot of a 4:3 and of a 16:9 screen, the panel shows its slide widget alone,
        // at the screen's right edge; the plate has slid off the screen with the list.
        for (const float width : {2048.0f, 2730.0f})
        {
            auto screen = ob::misc::MakeRef<window_test::TestWindow>("map_window");
            screen->SetSize(width, 1536.0f);
            auto closed = ob::misc::MakeRef<game::CDecorPanelWidget>(store);
            screen->AddChild(closed);
            closed->Relayout();
            // Adds up the positions from the widget through its parents, leaving out the screen
            // itself, which gives screen coordinates. A name that is not found gives (0, 0), and
            // that fails the checks against 1536.
            auto topLeft = [&](const char* name)
            {
                ob::misc::FloatVector at{};
                for (const ob::gui::CBaseWidget* w = game::FindChildWidget(*closed, name);
                     w != nullptr && w != screen.get(); w = w->GetParent())
                    at = {at.x + w->GetPosition().x, at.y + w->GetPosition().y};
                return at;
            };
            // A top edge at 1536 or more lies below the foot of the screen, so nothing of the
            // widget is seen.
            EXPECT_GE(topLeft("panel").y, 1536.0f) << width;
            EXPECT_GE(topLeft("list").y, 1536.0f) << width;
            const ob::misc::FloatVector slide = topLeft("slide_widget");
            const ob::misc::FloatVector slideSize = game::FindChildWidget(*closed, "slide_widget")->GetSize();
            EXPECT_FLOAT_EQ(slide.y + slideSize.y, 1536.0f) << width;
            EXPECT_LE(slide.x + slideSize.x, width) << width;
            // Near the right edge means a left side beyond x 1748 on the narrow screen and beyond
            // 2430 on the wide one.
            EXPECT_GT(slide.x, width - 300.0f) << width;
        }

        // Every kind is built from the same template, so each must find all the widgets, including
        // those it then hides.
        for (int kind = 0; kind <= 3; ++kind)
        {
            auto window = ob::misc::MakeRef<game::CDecorQuestWindow>(quest, kind);
            for (const char* name :
                 {"time_left", "time", "title_label", "title_image", "message", "preview", "greenfires",
                  "price", "continue_hours", "check", "goto_button", "ok_button", "timeout_buttons",
                  "accept_button", "giver_clip_decor", "giver_negative_decor", "giver_positive_decor"})
                EXPECT_NE(game::FindChildWidget(*window, name), nullptr) << name;
        }

        // Fatal, because the loop below dereferences the widget.
        ASSERT_NE(quest.GetWidget(), nullptr) << "decor_quest_widget";
        for (const char* name :
             {"icon", "timer", "decor_quest_button", "red_arrow_start", "red_arrow_progress"})
            EXPECT_NE(game::FindChildWidget(*quest.GetWidget(), name), nullptr) << name;

        auto map = ob::misc::MakeRef<window_test::TestWindow>("map_window");
        // The test does not own the finish window through this pointer, so "map" has to stay in
        // scope while it is used.
        game::CHogFinishDecorQuestWindow* finish =
            game::OpenHogFinishDecorQuestWindow(*map, quest.GetGreenfires(), 1200, 100, 0);
        for (const char* name :
             {"title_label", "title_image", "blue_progress_lables_01", "blue_progress_lables_03",
              "finish_hidden_full_event", "only_fire_clip", "fire_progress_clip", "ok_button"})
            EXPECT_NE(game::FindChildWidget(*finish, name), nullptr) << name;
        EXPECT_EQ(finish->GetProgress().m_Earned, 3);
    }
    // Catches what the name lists above leave out: a template or widget that the code asked for
    // and did not find leaves a line in the log.
    EXPECT_EQ(m_Log.Count("is missing or does not read"), 0u) << m_Log.Text();
    EXPECT_EQ(m_Log.Count("has no widget"), 0u) << m_Log.Text();
    // Last, when no store, quest or window is left that could still ask for the funds.
    game::CFundsHolder::Destroy();
}

TEST_F(DecorSampleContent, TheQuestsRoundDifficultyReadsWhole)
{
    const game::CHogDifficultySettings settings(
        ob::fs::CPath::FromUtf8(std::string(DECOR_SAMPLE_PROPERTIES) + "/decor_hog_info.xml"));
    EXPECT_EQ(settings.time_bonus_per_second, 10);
    // Five thresholds rising from 0, matched by five play times on the next line: a difficulty
    // added to one list needs an entry in the other.
    EXPECT_EQ(settings.needed_score_for_difficulty, (std::vector<uint32_t>{0, 2000, 5000, 10000, 20000}));
    EXPECT_EQ(settings.play_time_for_difficulty.size(), 5u);
    EXPECT_EQ(settings.hidden_objects_counts_distribution.size(), 2u) << "text and shape";
    EXPECT_EQ(settings.obj_difficulties_distribution.size(), 2u) << "the last element read means all were";
}

// The stand-in server's decor schedule, and the path's own, give decors of the sample's store and a
// round the sample holds (the scene of a map entry): an entry naming neither never starts.
TEST_F(DecorSampleContent, EveryScheduledDecorQuestCanStart)
{
    const auto decors = Read("decors.xml");
    std::set<std::string> known;
    // If a group is missing the set just stays empty, and the count below stops the test.
    if (const ob::core::CSettingsGroup* store = decors->FindGroup(ob::ShortString("decorstore")))
        if (const ob::core::CSettingsGroup* list = store->FindGroup(ob::ShortString("decors")))
            for (const auto& decor : list->GetChildren())
                known.insert(decor->GetAttributeValue(ob::ShortString("id")));
    // Pins the number of decors in the sample store; adding one to the sample means changing it
    // here.
    ASSERT_EQ(known.size(), 2u);
    // The properties folder lies directly in the content folder, so one step up reaches the levels
    // and the schedules.
    const std::string content = std::string(DECOR_SAMPLE_PROPERTIES) + "/..";
    for (const std::string& file : {content + "/serverdata/game/res/decor_schedule.xml",
                                   content + "/replays/decor_schedule.xml"})
    {
        auto schedule = ob::core::CSettingsGroup::MakeEmpty();
        ASSERT_TRUE(schedule->LoadXml(ob::fs::CPath::FromUtf8(file))) << file;
        const ob::core::CSettingsGroup* root = schedule->FindGroup(ob::ShortString("decor_schedule"));
        ASSERT_NE(root, nullptr) << file;
        // An empty schedule would skip the loop and pass with nothing checked.
        ASSERT_FALSE(root->GetChildren().empty()) << file;
        for (const auto& entry : root->GetChildren())
        {
            const std::string id = entry->GetAttributeValue(ob::ShortString("id"));
            const std::string hog = entry->GetAttributeValue(ob::ShortString("hog_id"));
            // For a hog named "x" this is levels/x/x.xml, and the next check wants
            // properties/map/hogs/x.xml. Neither is fatal, so one run names all the entries that
            // lack a file.
            EXPECT_TRUE(std::filesystem::exists(content + "/levels/" + hog + "/" + hog + ".xml")) << file << " " << id;
            EXPECT_TRUE(std::filesystem::exists(content + "/properties/map/hogs/" + hog + ".xml"))
                << file << " " << id;
            // As with the schedule, an entry without decors would otherwise pass unchecked.
            ASSERT_FALSE(entry->GetChildren().empty()) << file << " " << id;
            for (const auto& decor : entry->GetChildren())
                EXPECT_TRUE(known.count(decor->GetAttributeValue(ob::ShortString("id")))) << file << " " << id;
        }
    }
}

} // namespace
