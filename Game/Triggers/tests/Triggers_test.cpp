/*
 * Follows triggers from their XML to their effects. LoadTriggers builds them bound to m_States,
 * the manager feeds events into the condition states, and a trigger whose complete list is done
 * runs its actions and then raises its completed signal. Along the way the tests check the saved
 * form of the states, the order of unlock and complete lists, removal during a walk, and the files
 * read from the properties folder. Anything a trigger should find as saved progress has to be in
 * m_States before the load.
 */
#include "TriggerFixture.h"

#include "Game/State/Classes/CTriggerState.h"
#include "Game/State/Marshal.h"

#include "os/folders.h"

#include <json/json.h>

namespace triggers_test
{
namespace
{

using game::CTrigger;
using game::CTriggerManager;

// The first trigger holds the same condition twice, so both share one state, and an action type
// that is not known between two that are. The note element must be passed over. The second names
// one blocker in both its lists, and the third has an action but no conditions. Several tests
// depend on these details, so a change here reaches them all.
const char kTriggersXml[] = R"(<triggers>
  <trigger id="wood_trigger">
    <complete_conditions>
      <condition type="get_resource" id="wood" amount="10"/>
      <condition type="get_resource" id="wood" amount="10"/>
    </complete_conditions>
    <actions>
      <action type="occupation" id="troll" target_id="mill"/>
      <action type="dance" id="x"/>
      <action type="occupation" id="goblin" target_id="bakery"/>
    </actions>
  </trigger>
  <note id="skipped"/>
  <trigger id="gate_trigger">
    <unlock_conditions>
      <condition type="pass_blocker" id="gate"/>
    </unlock_conditions>
    <complete_conditions>
      <condition type="pass_blocker" id="gate"/>
      <condition type="open_cluster" id="02"/>
    </complete_conditions>
  </trigger>
  <trigger id="empty_trigger">
    <actions><action type="occupation" id="troll" target_id="tower"/></actions>
  </trigger>
</triggers>)";

class TriggerTest : public TriggersTest
{
protected:
    // Uses ADD_FAILURE because FAIL returns from the function without a value and so cannot stand
    // in one that returns a pointer. The test carries on with null after the failure is recorded.
    std::shared_ptr<CTrigger> Find(const char* id)
    {
        for (const auto& trigger : CTriggerManager::Instance().GetTriggers())
            if (trigger->GetId() == id)
                return trigger;
        ADD_FAILURE() << "no trigger " << id;
        return nullptr;
    }
    // Hears just what happens from now on; a signal raised during loading would be missed. Actions
    // are still seen then, because the map sink writes to the journal by itself.
    void Record(const std::shared_ptr<CTrigger>& trigger)
    {
        const std::string id(trigger->GetId().View());
        trigger->completed.Connect([this, id](CTrigger*) { m_Sinks.journal.Add("completed " + id); });
        trigger->unlocked.Connect([this, id](CTrigger*) { m_Sinks.journal.Add("unlocked " + id); });
    }
    // FastWriter puts the text on one line without spaces and with the keys in alphabetical order,
    // so a test can look for a whole state object as a plain substring.
    std::string SavedTriggers()
    {
        Json::Value value;
        m_States.Save(value);
        return Json::FastWriter().write(value);
    }
};

TEST_F(TriggerTest, AResourceEventAdvancesTheTriggerAndIsSavedUnderItsConditionKey)
{
    LoadTriggers(kTriggersXml);
    ASSERT_EQ(CTriggerManager::Instance().GetTriggers().size(), 3u);
    const auto wood = Find("wood_trigger");
    EXPECT_EQ(wood->GetCompleteConditions().size(), 2u);
    EXPECT_EQ(wood->GetActions().size(), 2u); // "dance" builds no action
    // Compares the state pointers: equal conditions of one trigger must use the same object, not
    // two with equal values.
    EXPECT_EQ(wood->GetCompleteConditions()[0]->GetState(), wood->GetCompleteConditions()[1]->GetState());

    CTriggerManager::Instance().OnGetResource("wood", 3);
    // One state, fed once however many conditions share it.
    const game::ConditionState* state = m_States.GetTriggerState(ob::ShortString("wood_trigger"))
                                            .FindConditionState(ob::ShortString("woodget_resource"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->m_Val.Get(), 3);
    EXPECT_FALSE(state->m_Compl.Get());
    EXPECT_NE(SavedTriggers().find(R"({"compl":false,"id":"woodget_resource","val":3})"), std::string::npos)
        << SavedTriggers();

    // A different id or type is not touched.
    CTriggerManager::Instance().OnGetResource("gold", 30);
    // The right id with another type, after the right type with another id. Either 30 would carry
    // the state well past its amount of 10 if the match looked at one half of the key.
    CTriggerManager::Instance().FeedAmountEvent("get_artifact", "wood", 30);
    EXPECT_EQ(state->m_Val.Get(), 3);
}

TEST_F(TriggerTest, ActionsRunOnceInOrderAndAnOccupationSkipsAnOccupiedBuilding)
{
    auto& map = *m_Sinks.map;
    map.buildings = {"mill", "bakery", "tower"};
    map.occupiers = {"troll", "goblin"};
    // The bakery is taken by "imp", so the goblin action has a known occupier and a known building
    // and is skipped for the occupation alone.
    map.occupied = {{"bakery", "imp"}};
    LoadTriggers(kTriggersXml);
    const auto wood = Find("wood_trigger");
    Record(wood);

    CTriggerManager::Instance().OnGetResource("wood", 12);
    EXPECT_TRUE(wood->IsComplete());
    EXPECT_EQ(m_Sinks.journal.With("occupy"), std::vector<std::string>{"occupy mill troll"});
    EXPECT_EQ(m_Sinks.journal.With("completed"), std::vector<std::string>{"completed wood_trigger"});
    // A journal line per event: the occupation came before the completed signal.
    const auto& lines = m_Sinks.journal.lines;
    EXPECT_LT(std::find(lines.begin(), lines.end(), "occupy mill troll"),
              std::find(lines.begin(), lines.end(), "completed wood_trigger"));

    // Both buildings are free again, so running the actions a second time would add occupy lines.
    // A further event and a full check must leave the counts at one.
    map.occupied.clear();
    CTriggerManager::Instance().OnGetResource("wood", 12);
    CTriggerManager::Instance().CheckAll();
    EXPECT_EQ(m_Sinks.journal.With("occupy").size(), 1u);
    EXPECT_EQ(m_Sinks.journal.With("completed").size(), 1u);
}

TEST_F(TriggerTest, AnOccupationNeedsAKnownOccupierAndBuilding)
{
    struct Case
    {
        std::set<std::string> buildings;
        std::set<std::string> occupiers;
        bool occupies;
    };
    // Just the pair of known building and known occupier succeeds; each of the other rows takes
    // away one of the two.
    const Case kCases[] = {{{"mill"}, {"troll"}, true}, {{}, {"troll"}, false}, {{"mill"}, {}, false}};
    for (const Case& c : kCases)
    {
        m_Sinks.map->buildings = c.buildings;
        m_Sinks.map->occupiers = c.occupiers;
        m_Sinks.map->occupied.clear();
        auto action =
            game::CreateAction(*Element(R"(<action type="occupation" id="troll" target_id="mill"/>)"));
        ASSERT_NE(action, nullptr);
        action->Execute();
        EXPECT_EQ(m_Sinks.map->occupied.count("mill"), c.occupies ? 1u : 0u);
    }
    // The action type is matched with regard to case, so a capital letter makes it unknown and no
    // action is built.
    EXPECT_EQ(game::CreateAction(*Element(R"(<action type="Occupation" id="troll" target_id="mill"/>)")),
              nullptr);
}

TEST_F(TriggerTest, ATriggerCompleteInTheSavedGameLoadsCompleteAndRunsNothing)
{
    m_Sinks.map->buildings = {"mill", "tower"};
    m_Sinks.map->occupiers = {"troll"};
    // The saved progress is put in place before the load, under the key the conditions look up:
    // the id followed by the type. Both conditions find this one state, so the count of done
    // conditions is 2 although a single state was written.
    game::CTriggerState& saved = m_States.GetTriggerState(ob::ShortString("wood_trigger"));
    game::ConditionState& wood = saved.AddConditionState(ob::ShortString("woodget_resource"));
    wood.m_Val.Set(10);
    wood.m_Compl.Set(true);
    LoadTriggers(kTriggersXml);

    const auto trigger = Find("wood_trigger");
    const auto empty = Find("empty_trigger");
    Record(trigger);
    Record(empty);
    EXPECT_TRUE(trigger->IsComplete());
    EXPECT_EQ(trigger->GetCompleteDone(), 2u);
    // Both lists empty: complete from the start, and nothing ever fires it.
    EXPECT_TRUE(empty->IsComplete());
    CTriggerManager::Instance().OnGetResource("wood", 50);
    CTriggerManager::Instance().CheckAll();
    EXPECT_TRUE(m_Sinks.journal.With("occupy").empty());
    EXPECT_TRUE(m_Sinks.journal.With("completed").empty());
}

TEST_F(TriggerTest, UnlockConditionsComeFirstAndTheUnlockingEventCountsForTheCompleteList)
{
    LoadTriggers(kTriggersXml);
    const auto gate = Find("gate_trigger");
    Record(gate);

    // Locked: the complete list takes no events.
    CTriggerManager::Instance().OnOpenCluster("02");
    EXPECT_FALSE(gate->GetCompleteConditions()[1]->IsComplete());

    // The unlock and the first complete condition share one state ("gatepass_blocker").
    CTriggerManager::Instance().OnPassBlocker("gate");
    EXPECT_EQ(gate->GetUnlockDone(), 1u);
    EXPECT_EQ(gate->GetCompleteDone(), 1u);
    EXPECT_EQ(m_Sinks.journal.With("unlocked"), std::vector<std::string>{"unlocked gate_trigger"});
    EXPECT_FALSE(gate->IsComplete());

    // The same event has to be sent again, since the one sent while the trigger was locked was
    // dropped and not kept for later. It is the second of the two complete conditions, the blocker
    // having already counted as the first.
    CTriggerManager::Instance().OnOpenCluster("02");
    EXPECT_TRUE(gate->IsComplete());
    EXPECT_EQ(m_Sinks.journal.With("completed"), std::vector<std::string>{"completed gate_trigger"});
}

TEST_F(TriggerTest, CheckConditionsAsksTheUnlockListThenTheCompleteList)
{
    LoadTriggers(kTriggersXml);
    const auto gate = Find("gate_trigger");
    // No event is fed here: the blocker conditions learn from the map that the gate is open. One
    // check gets through the unlock list and on into the complete list, where open_cluster stays
    // undone.
    m_Sinks.map->unblocked = {"gate"};
    CTriggerManager::Instance().CheckAll();
    EXPECT_EQ(gate->GetUnlockDone(), 1u);
    EXPECT_EQ(gate->GetCompleteDone(), 1u);
}

TEST_F(TriggerTest, TriggersAreAddedRemovedAndFoundByTheManager)
{
    auto& manager = CTriggerManager::Instance();
    // The states are declared before the triggers bound to them, so they are destroyed after them,
    // and b can still be read once its trigger is gone.
    game::CTriggerState a(nullptr, ob::ShortString()), b(nullptr, ob::ShortString());
    auto first = std::make_shared<CTrigger>(*Element(R"(<trigger id="event_trigger"><complete_conditions>
        <c type="zoom_scroll" id=""/></complete_conditions></trigger>)"),
                                            a);
    auto second = std::make_shared<CTrigger>(*Element(R"(<trigger id="other"><complete_conditions>
        <c type="zoom_scroll" id=""/></complete_conditions></trigger>)"),
                                             b);
    EXPECT_EQ(manager.FindEventTrigger(), nullptr);
    manager.AddTrigger(second);
    manager.AddTrigger(first);
    // Adding "second" again must not give it another entry: the single removal below leaves just
    // "first" in the list.
    manager.AddTrigger(second);
    EXPECT_EQ(manager.FindEventTrigger(), first);
    manager.RemoveTrigger(second);
    ASSERT_EQ(manager.GetTriggers().size(), 1u);

    // A trigger removed during a walk is not fed the rest of it, and stays valid.
    first->completed.Connect([&](CTrigger*) { manager.RemoveTrigger(first); });
    // "second" goes back in behind "first", so the completion of "first" removes it before its
    // turn. The slot also drops the test's own pointer, leaving the weak one to show that nothing
    // holds the trigger after the walk.
    manager.AddTrigger(second);
    std::weak_ptr<CTrigger> watch = second;
    first->completed.Connect(
        [&](CTrigger*)
        {
            manager.RemoveTrigger(second);
            second.reset();
        });
    manager.OnZoomScroll();
    EXPECT_TRUE(first->IsComplete());
    EXPECT_TRUE(manager.GetTriggers().empty());
    EXPECT_TRUE(watch.expired());
    // The same scroll event would have completed this condition, so a false here proves that the
    // removed trigger was not fed.
    EXPECT_FALSE(b.m_Conditions.At(0).m_Compl.Get());
}

// The access points also search the working folder: make it one the test owns.
class WorkingFolder
{
public:
    // The old folder is stored in the initialiser list, before the body changes it. The working
    // folder belongs to the whole process, so the destructor puts it back even when an assertion
    // ends the test early.
    explicit WorkingFolder(const std::string& folder) : m_Old(os::CurrentFolder())
    {
        os::SetCurrentFolder(folder);
    }
    ~WorkingFolder() { os::SetCurrentFolder(m_Old); }

private:
    std::string m_Old;
};

TEST_F(TriggerTest, TheDataFilesAreReadFromThePropertiesFolderOrMissedOnce)
{
    const WorkingFolder cwd(m_Dir.MakeFolder("work"));
    // SetUp has installed an empty cost table; without this reset the file would not be looked for
    // at all. The two prices asked for below then log one message, because the miss is remembered.
    game::CSkipCosts::Reset();
    CTriggerManager::Instance().LoadTriggers();
    EXPECT_TRUE(CTriggerManager::Instance().GetTriggers().empty());
    EXPECT_EQ(m_Log.Count("'properties/triggers.xml' not loaded: no triggers"), 1u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Condition(R"(<c type="get_resource" id="wood" amount="5"/>)")->GetSkipPrice(), 0);
    EXPECT_EQ(m_Log.Count("'properties/quests/skip_costs.xml' not loaded"), 1u);

    m_Dir.Write("work/properties/quests/skip_costs.xml",
                R"(<?xml version="1.0"?><costs><skip type="get_resource" price="2"/></costs>)");
    // Forgets the remembered miss so that the new file is read: a price of 2 for each of 5 wood
    // gives 10. After the later rewrite to 3 the answer stays 10, where a second read would give
    // 15.
    game::CSkipCosts::Reset();
    EXPECT_EQ(Condition(R"(<c type="get_resource" id="wood" amount="5"/>)")->GetSkipPrice(), 10);
    // Read once per run: a changed file is not read again.
    m_Dir.Write("work/properties/quests/skip_costs.xml",
                R"(<?xml version="1.0"?><costs><skip type="get_resource" price="3"/></costs>)");
    EXPECT_EQ(Condition(R"(<c type="get_resource" id="wood" amount="5"/>)")->GetSkipPrice(), 10);
}

// Runs on the real sample files, so editing the first_wood trigger or the wood price there can
// require new numbers here.
TEST_F(TriggerTest, TheSampleContentsTriggersAndSkipCostsRead)
{
    const std::string properties = std::string(OB_SOURCE_DIR) + "/content/properties/";
    auto costs = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(costs->LoadXmlFile(ob::fs::CPath::FromUtf8(properties + "quests/skip_costs.xml")));
    game::CSkipCosts::Set(game::CSkipCosts::Read(*costs));
    auto triggers = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(triggers->LoadXmlFile(ob::fs::CPath::FromUtf8(properties + "triggers.xml")));
    CTriggerManager::Instance().LoadTriggers(*triggers, m_States);

    const auto first = Find("first_wood");
    ASSERT_NE(first, nullptr);
    // first_wood is locked until this cluster opens, so the wood has to come afterwards to count.
    CTriggerManager::Instance().OnOpenCluster("01");
    EXPECT_EQ(first->GetUnlockDone(), 1u);
    EXPECT_EQ(first->GetCompleteConditions().at(0)->GetSkipPrice(), 10); // 50 wood at 0.2
    CTriggerManager::Instance().OnGetResource("wood", 50);
    EXPECT_TRUE(first->IsComplete());
    EXPECT_EQ(m_Log.Count("is not a number"), 0u);
}

} // namespace
} // namespace triggers_test
