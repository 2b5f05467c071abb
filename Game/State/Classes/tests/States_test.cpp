/*
 * Checks the quest, sale, trigger, tutorial and level states through the text they are saved as
 * and the elements they hand out. For the round trip, a Root holding one of each is filled,
 * written with WriteRootText and read into a second Root, which must write the same text again.
 * The tests of single states build one without a parent, then compare the addresses its methods
 * return or save it directly. The Get methods used here find an element by its key or make it,
 * while AddConditionState appends without looking.
 */
#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Classes/CSalesManagerState.h"
#include "Game/State/Classes/CTriggersState.h"
#include "Game/State/Classes/CTutorialState.h"

#include "Game/State/RootText.h"

#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The four members these states have in the saved game, under a root of the game state's key.
struct Root : gamestate::CSavableGameState
{
    Root() : CSavableGameState(nullptr, "game_state") {}
    game::CQuestsListState quests{this, "quests_state"};
    game::CSalesManagerState sales{this, "sales"};
    game::CTriggersState triggers{this, "triggers_state"};
    game::CTutorialState tutorial{this, "tutorial_state"};
    // The level state takes part in the round trip only. The test of the defaults has a root of
    // its own without it, as the expected text there holds no level key.
    qe::CLevelState level{this, "level"};
};

bool Read(gamestate::ISavable& root, const std::string& text)
{
    return gamestate::ReadRootText(root, text.data(), text.data() + text.size());
}

// True when the keys of every object of a JSON text appear in ascending byte order.
bool KeysAscend(const std::string& text)
{
    // Holds the last key read at each depth, empty until the first. Arrays get an entry too,
    // though it stays unused, so that every closing bracket removes the one its opener added.
    std::vector<std::string> last; // per open object or array
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '{' || c == '[')
            last.emplace_back();
        else if (c == '}' || c == ']')
            last.pop_back();
        else if (c == '"')
        {
            std::string word;
            // Steps over the whole string, so brackets inside it never reach the tests above.
            // After a backslash the next character is taken as it is, so an escaped quote does not
            // end the word. The text has to be well-formed JSON, as the closing quote is what ends
            // the loop.
            for (++i; text[i] != '"'; ++i)
                word += text[i] == '\\' ? text[++i] : text[i];
            size_t after = text.find_first_not_of(' ', i + 1);
            if (after != std::string::npos && text[after] == ':')
            {
                // Only a string followed by a colon is a key; other strings are values and are
                // passed over. The comparison is strict, so a repeated key counts as out of order
                // as well.
                if (!last.back().empty() && !(last.back() < word))
                    return false;
                last.back() = word;
            }
        }
    }
    return true;
}

class States : public ::testing::Test
{
protected:
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST_F(States, NewGameStatesSaveTheirDefaults)
{
    struct Fresh : gamestate::CSavableGameState
    {
        Fresh() : CSavableGameState(nullptr, "game_state") {}
        game::CQuestsListState quests{this, "quests_state"};
        game::CSalesManagerState sales{this, "sales"};
        game::CTriggersState triggers{this, "triggers_state"};
        game::CTutorialState tutorial{this, "tutorial_state"};
    } fresh;
    EXPECT_EQ(gamestate::WriteRootText(fresh), R"({
   "game_state" : {
      "quests_state" : {
         "quest_lines" : [],
         "quests" : []
      },
      "sales" : {
         "crc" : 0,
         "sales" : [],
         "sched" : []
      },
      "triggers_state" : {
         "triggers" : []
      },
      "tutorial_state" : {
         "cancelled" : false,
         "combo_passed" : false,
         "complete_steps" : [],
         "enable_click" : false,
         "enable_key" : false,
         "enable_tap" : false,
         "event_tutorial_stage" : -1,
         "level_state" : {
            "level_id" : "",
            "level_script_state" : {
               "scene_scripts" : []
            },
            "scene_states" : []
         },
         "step" : "",
         "version" : 0
      }
   },
   "version" : 1
}
)");
}

TEST_F(States, LevelAndTriggerStatesRoundTripThroughTheEnvelope)
{
    Root root;
    root.level.m_LevelId.Set("main_level");
    // The id needs more than 32 bits: cut on loading, it would become 2 and the second text would
    // differ from the first.
    qe::CSceneState& first = root.level.AddSceneState(0x100000002);
    first.m_Visited.Set(1);
    first.m_ZOrder.GetOrAdd(42).Set(0.75f);
    first.AddObjectState(11).m_Flags.Set(0x8001);
    qe::CGroupObjectState& group = first.AddGroupState(12);
    group.m_Z.Set(-2.5f);
    group.AddObjectState(13).m_Flags.Set(1);
    group.AddObjectState(14).m_Z.Set(3.0f);
    root.level.AddSceneState(3).m_Visited.Set(2);
    qe::CSceneScriptState& script = root.level.m_LevelScriptState.m_SceneScripts.Append();
    script.m_Id.Set(0x100000002);
    for (int64_t block : {21, 22, 23})
        script.AddBlockState(block).m_Flags.Set(static_cast<int>(block % 2));

    game::CTriggerState& trigger = root.triggers.GetTriggerState("first_trigger");
    trigger.AddConditionState("c1").m_Val.Set(3);
    game::ConditionState& done = trigger.AddConditionState("c2");
    done.m_Compl.Set(true);
    done.m_Val.Set(10);

    root.tutorial.m_Step.Set("intro");
    root.tutorial.m_CompleteSteps.Append() = "hello";
    root.tutorial.m_Version.Set(3);
    game::QuestLineState& line = root.quests.GetQuestLineState("line");
    line.GetChildQuestState("q").m_Read.Set(true);
    line.m_LootSessionsMap.GetOrAdd("s").Set(2);
    root.sales.GetSaleState("sale").m_Tr.AddConditionState("c");
    root.sales.GetScheduleState("sid1").GetFilterState("f").m_Comp.Set('l');
    // A negative value, which a checksum in a signed int has whenever its top bit is set, must
    // keep its sign.
    root.sales.m_Crc.Set(-559038737);

    const std::string text = gamestate::WriteRootText(root);
    Root back;
    ASSERT_TRUE(Read(back, text));
    EXPECT_EQ(gamestate::WriteRootText(back), text);
    EXPECT_EQ(m_Log.Count("Couldn't load attribute"), 0u);

    ASSERT_EQ(back.level.m_SceneStates.Size(), 2u);
    const qe::CSceneState& scene = back.level.m_SceneStates.At(0);
    ASSERT_EQ(scene.m_Groups.Size(), 1u);
    EXPECT_EQ(scene.m_Groups.At(0).m_Objects.Size(), 2u);
    EXPECT_EQ(scene.FindObjectState(11)->m_Flags.Get(), 0x8001);
    game::ConditionState* c2 = back.triggers.GetTriggerState("first_trigger").FindConditionState("c2");
    ASSERT_NE(c2, nullptr);
    EXPECT_TRUE(c2->m_Compl.Get());
    // GetTriggerState makes a missing trigger, so c2 being there and a count of 1 together show
    // that the call above found the loaded one.
    EXPECT_EQ(back.triggers.m_Triggers.Size(), 1u);

    EXPECT_TRUE(KeysAscend(text));
}

TEST_F(States, ConditionsAreFoundBeforeTheyAreAdded)
{
    game::CTriggerState trigger(nullptr, "");
    EXPECT_EQ(trigger.FindConditionState("c"), nullptr);
    game::ConditionState& a = trigger.AddConditionState("c");
    game::ConditionState& b = trigger.AddConditionState("c");
    EXPECT_NE(&a, &b);
    EXPECT_EQ(trigger.m_Conditions.Size(), 2u);
    // Two conditions may share an id, and the first one added is then the one found.
    EXPECT_EQ(trigger.FindConditionState("c"), &a);
}

TEST_F(States, QuestLinesKeepTheirChildQuestsApart)
{
    game::CQuestsListState quests(nullptr, "quests_state");
    game::QuestState& quest = quests.GetQuestState("q1");
    EXPECT_EQ(&quests.GetQuestState("q1"), &quest);
    game::QuestLineState& line = quests.GetQuestLineState("line");
    // Quests in the list and children of a line are looked up separately, so the same id names two
    // objects, and confirming the child leaves the other's flag at 0.
    game::QuestState& child = line.GetChildQuestState("q1");
    EXPECT_NE(&child, &quest);
    child.m_Confirmed.Set(1);
    quest.AddConditionState("c").m_Val.Set(2);

    Json::Value saved;
    quests.Save(saved);
    ASSERT_EQ(saved["quests"].size(), 1u);
    EXPECT_EQ(saved["quests"][0]["confirmed"].asInt(), 0);
    EXPECT_EQ(saved["quests"][0]["conditions"][0]["val"].asInt(), 2)
        << "trigger members sit beside the flags";
    EXPECT_EQ(saved["quests"][0].getMemberNames(),
              (std::vector<std::string>{"activated", "balance_mode_activity", "conditions", "confirmed",
                                        "enabled", "id", "loot_sessions_map", "read"}));
    ASSERT_EQ(saved["quest_lines"][0]["child_quests"].size(), 1u);
    EXPECT_EQ(saved["quest_lines"][0]["child_quests"][0]["confirmed"].asInt(), 1);
}

TEST_F(States, SalesAreKeyedByScheduleIdAndSaleId)
{
    game::CSalesManagerState sales(nullptr, "sales");
    game::CSaleScheduleState& first = sales.GetScheduleState("s1");
    first.m_Id.Set("a");
    game::CSaleScheduleState& again = sales.GetScheduleState("s1");
    // GetScheduleState does not look by m_Id: it changes from a to b, and s1 still finds the same
    // schedule.
    again.m_Id.Set("b");
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(first.m_Id.Get() == "b");
    EXPECT_EQ(sales.m_Sched.Size(), 1u);

    const std::string longName(100, 'f');
    game::CSaleScheduleFilterState& filter = first.GetFilterState(longName.c_str());
    // A filter id keeps at most 87 characters, so the 100 are cut, and the first 87 find the same
    // element. Longer ids that differ only after that point would be stored alike.
    EXPECT_EQ(filter.m_Id.Get().Length(), 87u);
    EXPECT_EQ(&first.GetFilterState(longName.substr(0, 87).c_str()), &filter);

    game::CSaleState& sale = sales.GetSaleState("sale");
    EXPECT_EQ(&sales.GetSaleState("sale"), &sale);
    EXPECT_TRUE(sale.m_Tr.m_Id.Get().Empty());
}
