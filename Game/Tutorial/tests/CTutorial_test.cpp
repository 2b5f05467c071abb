/*
 * Tests the tutorial's own rules: steps, saving and loading, messages to the map, scene lookup and
 * the combo lesson. MakeTutorial builds a tutorial from what m_State and m_Builder hold at that
 * moment, so tests fill these first; m_IntroDone and m_Phone may change later and count at the
 * next question. Calls that leave the tutorial come back as lines in m_Log, in the order they were
 * made. Building another tutorial over the same m_State plays a reload.
 */
#include "TutorialFixture.h"

#include "Game/Tutorial/CTutorialClipWidget.h"

#include "engine/gui/CWindow.h"
#include "qe/CScene.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{

using Tutorial = TutorialFixture;

TEST_F(Tutorial, SaveGateWaitsForTheIntroQuestAndAnIdleStep)
{
    struct Case
    {
        bool introDone;
        const char* step;
        bool cancel;
        bool allowed;
    };
    // Saving needs the intro quest done and no active step. Cancelling lifts the second condition
    // but not the first: step_01 cancelled is allowed with the quest done and refused without it.
    for (const Case& c :
         {Case{false, "", false, false}, Case{true, "", false, true}, Case{true, "step_01", false, false},
          Case{false, "step_01", true, false}, Case{true, "step_01", true, true}})
    {
        game::CTutorial& t = MakeTutorial();
        m_IntroDone = c.introDone;
        // An empty name leaves the tutorial idle, which the first two rows rely on.
        t.StartStep(ob::ShortString(c.step));
        if (c.cancel)
            t.Cancel();
        EXPECT_EQ(t.IsSaveAllowed(), c.allowed) << c.introDone << " '" << c.step << "' " << c.cancel;
        EXPECT_EQ(t.IsActive(), c.step[0] != '\0' && !c.cancel);
    }
}

TEST_F(Tutorial, SaveTutorialSavesDirectlyEvenBeforeTheIntroQuest)
{
    game::CTutorial& tutorial = MakeTutorial();
    tutorial.SaveState(); // not dirty: nothing at all
    EXPECT_TRUE(m_Log.empty());

    tutorial.StartStep(ob::ShortString("step_01"));
    tutorial.SetEnableClick(true);
    tutorial.EndStep(ob::ShortString("step_01"));
    tutorial.StartStep(ob::ShortString("step_02"));
    tutorial.MarkDirty();
    // EndStep has logged its trigger and statistics lines; clearing them leaves just what
    // SaveState does.
    m_Log.clear();
    tutorial.SaveState();
    // The order is checked too: "drops" comes before "save".
    EXPECT_THAT(m_Log, ElementsAre("drops", "save"));
    EXPECT_EQ(m_State.m_Step.Get(), ob::ShortString("step_02"));
    // The flag set during step_01 outlives that step and is saved along with step_02.
    EXPECT_TRUE(m_State.m_EnableClick.Get());
    ASSERT_EQ(m_State.m_CompleteSteps.Size(), 1u);
    EXPECT_EQ(m_State.m_CompleteSteps.At(0), ob::ShortString("step_01"));
    EXPECT_FALSE(tutorial.IsDirty());
    tutorial.SaveState();
    // The first save cleared the dirty mark, so the second adds no lines to the two already there.
    EXPECT_EQ(m_Log.size(), 2u);
}

TEST_F(Tutorial, EndStepCompletesTheRunningStepAndReportsTheArgument)
{
    game::CTutorial& tutorial = MakeTutorial();
    tutorial.StartStep(ob::ShortString("step_a"));
    tutorial.StartStep(ob::ShortString("step_b")); // replaces, not completed
    // The argument does not have to match the running step: step_b is completed while "other" is
    // what the trigger and statistics see. step_a was replaced by StartStep and never counts as
    // completed.
    tutorial.EndStep(ob::ShortString("other"));
    tutorial.EndStep(ob::ShortString("idle")); // no step: reported, nothing completed
    EXPECT_THAT(m_Log, ElementsAre("trigger other", "statistics other", "trigger idle", "statistics idle"));
    ASSERT_EQ(tutorial.GetCompletedSteps().size(), 1u);
    EXPECT_EQ(tutorial.GetCompletedSteps()[0], ob::ShortString("step_b"));
    EXPECT_TRUE(tutorial.GetCurrentStep().Empty());

    tutorial.StartStep(ob::ShortString("step_02_witch_house"));
    EXPECT_TRUE(tutorial.IsInWitchHouseStep());
    tutorial.Cancel();
    EXPECT_FALSE(tutorial.IsInWitchHouseStep());
}

TEST_F(Tutorial, LoadCopiesTheStateButNeverTheCancel)
{
    m_State.m_Step.Set("step_03");
    m_State.m_EnableTap.Set(true);
    m_State.m_EnableKey.Set(true);
    m_State.m_ComboPassed.Set(true);
    m_State.m_Cancelled.Set(true);
    // Append returns the new slot, and the assignment fills it.
    m_State.m_CompleteSteps.Append() = "step_01";
    m_State.m_CompleteSteps.Append() = "step_02";
    game::CTutorial& tutorial = MakeTutorial();
    EXPECT_EQ(tutorial.GetCurrentStep(), ob::ShortString("step_03"));
    EXPECT_TRUE(tutorial.IsTapEnabled());
    EXPECT_TRUE(tutorial.IsKeyEnabled());
    EXPECT_FALSE(tutorial.IsClickEnabled());
    EXPECT_TRUE(tutorial.IsComboPassed());
    EXPECT_EQ(tutorial.GetCompletedSteps().size(), 2u);
    EXPECT_FALSE(tutorial.IsCancelled());
    EXPECT_TRUE(tutorial.IsActive());

    tutorial.MarkDirty();
    tutorial.SaveState();
    // The saved cancel was not loaded, so the next save overwrites it with false.
    EXPECT_FALSE(m_State.m_Cancelled.Get());
    // Still two and not four: saving replaces the stored list and does not add to it.
    EXPECT_EQ(m_State.m_CompleteSteps.Size(), 2u);
}

TEST_F(Tutorial, MissingLevelGivesNoScenesAndMessagesReachOnlyTheMap)
{
    game::CTutorial& tutorial = MakeTutorial();
    // No scene was given to the builder, so there is no level. Scene lookup then answers null,
    // while messages still go out to the map.
    EXPECT_EQ(tutorial.GetLevel(), nullptr);
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("map_window")), nullptr);
    tutorial.SendEnableTutorial();
    tutorial.SendEventWithValue("get_resource", "wood", "amount", 25);
    tutorial.SendEventWithFields("quest", {{"state", "done"}});
    // Both strings are longer than a field holds: 100 and 90 characters are each cut to 88 in the
    // line checked below.
    tutorial.SendEvent(std::string(100, 'e'), std::string(90, 'i'));
    ASSERT_EQ(m_Log.size(), 4u);
    EXPECT_EQ(m_Log[0], "map type=enable_tutorial");
    EXPECT_EQ(m_Log[1], "map type=get_resource id=wood amount=25");
    EXPECT_EQ(m_Log[2], "map type=quest state=done");
    EXPECT_EQ(m_Log[3], "map type=" + std::string(88, 'e') + " id=" + std::string(88, 'i'));
}

TEST_F(Tutorial, ScenesByWindowNameWithThePhoneFormFirst)
{
    m_Builder.Scene("map_window");
    m_Builder.Scene("map_window_phone");
    m_Builder.Scene("hog_window");
    game::CTutorial& tutorial = MakeTutorial();
    ASSERT_NE(tutorial.GetLevel(), nullptr);
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("map_window"))->GetName(), ob::ShortString("map_window"));
    // The phone question is asked at each lookup, so the same tutorial now answers with the other
    // scene.
    m_Phone = true;
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("map_window"))->GetName(),
              ob::ShortString("map_window_phone"));
    // There is no hog_window_phone, so the lookup falls back to the plain name.
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("hog_window"))->GetName(), ob::ShortString("hog_window"));
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("quest_window")), nullptr);
    tutorial.Cancel();
    // This scene was found a moment ago; after a cancel the lookup gives null although the level
    // has it.
    EXPECT_EQ(tutorial.FindScene(ob::ShortString("hog_window")), nullptr);
}

TEST_F(Tutorial, LevelStateIsRestoredOnlyForVersionThree)
{
    m_Builder.Scene("map_window");
    // The state is stored under the scene's guid, so a throwaway tutorial is built to read it. The
    // test relies on the guid being the same in the tutorials built later.
    const uint64_t guid = MakeTutorial().FindScene(ob::ShortString("map_window"))->GetGuid();
    m_State.m_LevelState.AddSceneState(static_cast<int64_t>(guid)).m_Visited.Set(2);
    // Two visits are stored. A state of version 2 is ignored and leaves the count at 0, while
    // version 3 brings back 2.
    for (const auto& [version, visits] : {std::pair{2, 0u}, std::pair{3, 2u}})
    {
        m_State.m_Version.Set(version);
        EXPECT_EQ(MakeTutorial().FindScene(ob::ShortString("map_window"))->Visits(), visits) << version;
    }
}

TEST_F(Tutorial, ComboLessonPassesOnceAndPicksTheSecondClip)
{
    EXPECT_STREQ(game::CTutorial::ComboSecondClip("1_wreath"), "tutorial_combo02_3");
    EXPECT_STREQ(game::CTutorial::ComboSecondClip("0_pepper"), "tutorial_combo02_2");
    // "0_pepper" starts with the same "0_" but gets another clip, so the prefix alone does not
    // decide.
    EXPECT_STREQ(game::CTutorial::ComboSecondClip("0_pig"), "tutorial_combo02");
    game::CTutorial& tutorial = MakeTutorial();
    ob::misc::CRefPtr<ob::gui::CWindow> window(new ob::gui::CWindow());
    window->SetSize(800, 600);
    std::vector<bool> paused;
    tutorial.SetComboPending(true);
    game::CTutorialClipWidget* clips = tutorial.ShowComboTutorial(*window, "1_wreath", {300.0f, 200.0f},
                                                                  [&](bool on) { paused.push_back(on); });
    ASSERT_NE(clips, nullptr);
    // The round asked for the lesson once: its later finds do not start it again.
    EXPECT_FALSE(tutorial.IsComboPending());
    EXPECT_THAT(clips->GetClipNames(),
                ElementsAre("tutorial_combo01", "tutorial_combo02_3", "tutorial_combo03"));
    // The third clip sits at the window's middle, 800 / 2 = 400, and not at the found object's
    // 300.
    EXPECT_EQ(clips->GetPoints()[2].x, 400.0f);
    EXPECT_THAT(paused, ElementsAre(true));
    for (int i = 0; i < 3; ++i)
    {
        // One call of 150 completes the fade-in, which the tap needs; the second completes the
        // fade-out and moves to the next clip. After the third round the lesson ends and the round
        // is released.
        clips->Fade(150);
        clips->OnTap({0, 0}, false);
        clips->Fade(150);
    }
    EXPECT_THAT(paused, ElementsAre(true, false));
    EXPECT_TRUE(tutorial.IsComboPassed());
    // The passed flag goes straight into the state, with no SaveState call in between.
    EXPECT_TRUE(m_State.m_ComboPassed.Get());
    EXPECT_TRUE(m_Log.empty()); // no save here
}

} // namespace
