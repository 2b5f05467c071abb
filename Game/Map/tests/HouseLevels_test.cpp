// House levels (the level table, texts, numbers that do not read, unlock triggers), the artefact
// store's lists, the state change of a building with and without a transition clip, and the
// attention clips.

#include "Game/Map/CAttentionClips.h"
#include "Game/Map/CHouseLevel.h"
#include "Game/Map/CStateAction.h"
#include "Game/Map/tests/MapFixture.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/MapServices.h"
#include "Game/State/Classes/CMapState.h"
#include "testing/MapAssets.h"

#include <gtest/gtest.h>

namespace
{

using namespace map_test;

// Checks the parts that buildings are made of, apart from any whole building. The HouseLevels
// tests turn small XML texts into elements with the helper here and load them into level tables,
// looking at the saved level states and the log as well. The StateActions tests build a small
// scene and step frames by hand, calling Update on a state action or on attention clips after each
// frame, since nothing else drives these objects.
ob::core::SettingsGroupPtr Element(const std::string& xml)
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(document->ReadXml(text.data(), text.size()));
    // The first child of the document is the element the caller wrote, with the declaration left
    // behind.
    return document->GetChildren().front();
}

// Needs no map: a table is loaded from an element, a collection of level states and a report.
class HouseLevels : public ::testing::Test
{
protected:
    // Loads into the state and report of the fixture, so level states left by a load can be
    // counted in m_House, and a report already shown stays shown.
    game::HouseLevelTable Load(const std::string& xml)
    {
        return game::LoadHouseLevels(*Element(xml), m_House.m_LevelStates, "house_a", &m_Report);
    }

    // The order of these members matters: the log file lies in the directory, so the directory is
    // made first and removed last.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    game_test::CGameWorldServices m_World;
    game::CHouseState m_House{nullptr, ob::ShortString("house_a")};
    // Stands for one properties file and remembers in m_Shown whether its message box has come up.
    game::LevelReadReport m_Report{"properties/houses.xml"};
};

TEST_F(HouseLevels, LevelsOneToThreeMakeATableFromZero)
{
    // "Other" is no "Level" and must be passed over in spite of its id of 9. Level 2 has an empty
    // number and level 3 no attributes beyond its id, to show the defaults.
    const game::HouseLevelTable levels = Load(R"(<House><Level id="1" time="1000" value="5" title_id="t1"
        descr="d1" icon="icon_1" hearts="2"><Requirements><Resource type="wood" value="10"/></Requirements>
        </Level><Other id="9"/><Level id="2" build_time=""/><Level id="3"/></House>)");
    // Three levels give four entries, because level 0, the house before it is built, is added to
    // the table.
    ASSERT_EQ(levels.size(), 4u);
    EXPECT_EQ(levels.rbegin()->first, 3);
    const game::CHouseLevel& first = levels.at(1);
    EXPECT_EQ(first.m_Time, 1000);
    EXPECT_EQ(first.m_Value, 5);
    EXPECT_EQ(first.m_Hearts, 2);
    // Text ids get a "$" in front. A missing id still gets it, so level 3 has a title of "$"
    // alone.
    EXPECT_EQ(first.m_TitleId, u"$t1");
    EXPECT_EQ(first.m_Descr, u"$d1");
    EXPECT_EQ(first.m_Icon, ob::ShortString("icon_1"));
    ASSERT_EQ(first.m_Requirements.GetBaseResources().size(), 1u);
    EXPECT_EQ(levels.at(2).m_BuildTime, 0);
    EXPECT_EQ(levels.at(3).m_TitleId, u"$");
    // Level 0 has nothing to save, so it has no state; that is why three states belong to four
    // entries.
    EXPECT_EQ(levels.at(0).m_LevelState, nullptr);
    EXPECT_EQ(levels.at(3).m_LevelState->m_Id.Get(), ob::ShortString("3"));
    EXPECT_TRUE(levels.at(3).IsUnlocked());
    EXPECT_EQ(m_House.m_LevelStates.Size(), 3u);
}

TEST_F(HouseLevels, ALaterLevelOfTheSameIdWinsAndSharesTheState)
{
    const game::HouseLevelTable levels =
        Load(R"(<House><Level id="1"/><Level id="2" value="1"/><Level id="2" value="7"/></House>)");
    ASSERT_EQ(levels.size(), 3u);
    // The second element with id 2 replaces the values of the first, 1 becoming 7, but takes up
    // the state the first one made instead of adding another.
    EXPECT_EQ(levels.at(2).m_Value, 7);
    EXPECT_EQ(m_House.m_LevelStates.Size(), 2u);
}

TEST_F(HouseLevels, ANumberThatDoesNotReadIsReportedOnceAndReadsZero)
{
    const game::HouseLevelTable levels =
        Load(R"(<House><Level id="1" time="12x" build_time="300"/><Level id="2" xp="-"/></House>)");
    ASSERT_EQ(levels.size(), 3u);
    // "12x" is refused as a whole and not read as 12, while the good "build_time" beside it is
    // kept.
    EXPECT_EQ(levels.at(1).m_Time, 0);
    EXPECT_EQ(levels.at(1).m_BuildTime, 300);
    EXPECT_EQ(m_Log.Count("\"time\" is no whole number: '12x'"), 1u);
    EXPECT_EQ(m_Log.Count("\"xp\" is no whole number: '-'"), 1u);
    EXPECT_TRUE(m_Report.m_Shown);
    // Each of the two bad numbers has its own log line, but the report lets the message box
    // through only for the first.
    EXPECT_EQ(m_Log.Count("does not read"), 1u) << "one message box per file";
}

TEST_F(HouseLevels, AGapCutsTheTable)
{
    const game::HouseLevelTable levels =
        Load(R"(<House><Level id="1"/><Level id="3"/><Level id="4"/></House>)");
    // Levels 0 and 1 remain. Levels 3 and 4 are dropped although they read well, so the last key
    // of a table always tells its highest level without holes.
    EXPECT_EQ(levels.size(), 2u);
    EXPECT_EQ(m_Log.Count("building 'house_a': no \"Level\" 2"), 1u);
}

TEST_F(HouseLevels, ANegativeIdIsRefusedAndTheTableKeepsItsLevels)
{
    const game::HouseLevelTable levels =
        Load(R"(<House><Level id="1"/><Level id="-1" value="9"/><Level id="2"/></House>)");
    // The refused element stands between two good ones, so levels 0, 1 and 2 show that reading
    // goes on after it.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels.count(0), 1u);
    EXPECT_EQ(levels.count(-1), 0u);
    EXPECT_EQ(m_House.m_LevelStates.Size(), 2u) << "no state for the refused level";
    EXPECT_EQ(
        m_Log.Count("properties/houses.xml: building 'house_a': \"Level\" id -1 is negative; it is left out"),
        1u);
}

TEST_F(HouseLevels, TheUnlockTriggerIsRegisteredThenCheckedOnce)
{
    // A trigger counts as complete as soon as it is registered, so the level must already be
    // unlocked when it is first asked.
    m_World.m_Triggers->m_NewTriggersComplete = true;
    const game::HouseLevelTable levels =
        Load(R"(<House><Level id="1"><unlock_trigger id="u"/></Level></House>)");
    ASSERT_NE(levels.at(1).m_UnlockTrigger, nullptr);
    EXPECT_TRUE(levels.at(1).IsUnlocked());
    // Asking IsUnlocked must not register the trigger a second time.
    EXPECT_EQ(m_World.m_Triggers->m_Added.size(), 1u);
}

TEST_F(HouseLevels, ArtefactListsKeepTheLaterListOfAnId)
{
    game::CArtefactsLists lists;
    lists.Load(*Element(R"(<StoreArtefacts fire_cost="15"><ArtefactsList id="a"><A id="lamp"/></ArtefactsList>
        <ArtefactsList id="a"><B id="hammer"/><C id="rope"/></ArtefactsList><X id="z"/></StoreArtefacts>)"));
    EXPECT_EQ(lists.m_FireCost, 15);
    ASSERT_EQ(lists.m_Lists.size(), 1u);
    // The second list replaces the first and is not joined to it, so "lamp" is gone. The entries
    // are taken whatever their element is called, "B" or "C".
    EXPECT_EQ(lists.m_Lists.at("a"),
              (std::vector<ob::ShortString>{ob::ShortString("hammer"), ob::ShortString("rope")}));
    // An unknown list id gives an empty list, so callers need no check of their own.
    EXPECT_TRUE(lists.GetArtefacts("none").empty());
}

class StateActions : public MapTest
{
protected:
    void SetUp() override
    {
        // The clip must be known before the scene that refers to it is built.
        ASSERT_TRUE(m_Clips.AddClip("tr_clip", 700));
        MapScene()
            .Add(MapObject::Group("target").Flags(qe::kFlagHidden))
            .Add(MapObject::Clip("target_tr", "tr_clip", 0, 0).Flags(qe::kFlagHidden))
            .Add(MapObject::Group("gate")
                     .Child(MapObject::Clip("gate_start", "tr_clip", 40, 30).Flags(qe::kFlagHidden))
                     .Child(MapObject::Clip("gate_loop", "tr_clip", 40, 30).Flags(qe::kFlagHidden))
                     .Child(MapObject::Clip("gate_end", "tr_clip", 40, 30).Flags(qe::kFlagHidden)));
        Build(false);
        // The clips of these objects have to be loaded before a test plays them.
        for (qe::CSceneObject* object : {Object("target_tr"), Object("gate")})
            while (!object->LoadResources())
            {
            }
    }
    game_test::CMapAssets m_Clips;
    // The tests dereference the result, so the name must be one of those added in SetUp.
    qe::CSceneObject* Object(const char* name)
    {
        return m_Map->GetMapScene()->FindObject(ob::ShortString(name));
    }
    // Frames until completed; the elapsed engine time.
    int RunUntilCompleted(game::CStateAction& action, int limitMs)
    {
        int completed = 0;
        // Connected before Start, so that no signal can be missed. The slot refers to a local
        // variable, so the action must not complete again after this method has returned.
        action.completed.Connect([&] { ++completed; });
        const int start = m_Time.EngineMs();
        action.Start();
        // The time limit ends the loop when the signal does not come, and the check below then
        // fails instead of the test hanging.
        while (completed == 0 && m_Time.EngineMs() - start < limitMs)
        {
            // The frame moves the engine clock first; the action notices the new time only in its
            // own Update.
            Frame();
            action.Update();
        }
        EXPECT_EQ(completed, 1);
        return m_Time.EngineMs() - start;
    }
};

TEST_F(StateActions, WithoutATransitionCompletedFollowsAfter200Ms)
{
    game::CStateAction action(Object("target"), nullptr);
    const int elapsed = RunUntilCompleted(action, 1000);
    EXPECT_GE(elapsed, 200);
    // Time is seen in whole frames, so the end may be noticed late, by less than two frames.
    EXPECT_LT(elapsed, 200 + 2 * m_Time.FrameMs());
    EXPECT_FALSE(Object("target")->IsHidden());
}

TEST_F(StateActions, ATransitionClipPlaysForItsLengthThenTheTargetShows)
{
    game::CStateAction action(Object("target"), Object("target_tr"));
    // Start swaps in the transition at once, and the target stays hidden until the clip is over.
    action.Start();
    EXPECT_TRUE(Object("target")->IsHidden());
    EXPECT_FALSE(Object("target_tr")->IsHidden());
    int completed = 0;
    action.completed.Connect([&] { ++completed; });
    const int start = m_Time.EngineMs();
    while (completed == 0 && m_Time.EngineMs() - start < 2000)
    {
        Frame();
        action.Update();
    }
    const int elapsed = m_Time.EngineMs() - start;
    EXPECT_GE(elapsed, 700);
    EXPECT_LT(elapsed, 700 + 2 * m_Time.FrameMs());
    EXPECT_TRUE(Object("target_tr")->IsHidden());
    EXPECT_FALSE(Object("target")->IsHidden());
}

TEST_F(StateActions, FinishNowShowsTheTargetWithoutCompleted)
{
    // Declared outside the block, so it can still be read after the action's destructor has run.
    int completed = 0;
    {
        game::CStateAction action(Object("target"), Object("target_tr"));
        action.completed.Connect([&] { ++completed; });
        action.Start();
        action.FinishNow();
        EXPECT_FALSE(Object("target")->IsHidden());
        EXPECT_TRUE(Object("target_tr")->IsHidden());
        // Longer than the clip's 700 ms: a transition that was cut short must not report
        // completion afterwards.
        Run(1000);
        action.Update();
    }
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Object("target")->IsHidden()) << "the destructor hides both";
}

TEST_F(StateActions, AttentionClipsStartLoopAndEnd)
{
    // The cast to a reference throws if "gate" is no group, which fails the test at once.
    auto& gate = dynamic_cast<qe::CGroupObject&>(*Object("gate"));
    const auto shown = [&](const char* clip) { return !gate.FindChild(ob::ShortString(clip))->IsHidden(); };
    game::CAttentionClips clips;
    clips.Bind(gate);

    // The flag is what suppresses scrolling: true leaves the call list empty, false below adds one
    // call.
    clips.Show(true);
    EXPECT_TRUE(shown("gate_start"));
    EXPECT_TRUE(m_World.m_Screen->m_Calls.empty()) << "no scroll";
    clips.Hide(); // while the start plays: hidden, no end clip
    EXPECT_FALSE(shown("gate_start"));
    EXPECT_FALSE(shown("gate_end"));

    clips.Show(false);
    ASSERT_EQ(m_World.m_Screen->m_Calls.size(), 1u);
    EXPECT_EQ(m_World.m_Screen->m_Calls[0].rfind("ScrollTo", 0), 0u);
    // 800 ms take the start clip of 700 ms past its end, so the loop clip must have taken over.
    for (int passed = 0; passed < 800; passed += m_Time.FrameMs())
    {
        Frame();
        clips.Update();
    }
    EXPECT_FALSE(shown("gate_start"));
    EXPECT_TRUE(shown("gate_loop"));
    // Hidden out of the loop, the clips finish with the end clip, unlike the earlier Hide during
    // the start.
    clips.Hide();
    EXPECT_FALSE(shown("gate_loop"));
    EXPECT_TRUE(shown("gate_end"));
}

} // namespace
