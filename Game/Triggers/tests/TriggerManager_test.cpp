/*
 * Feeds events into the shared trigger manager and compares the journal that comes out, line by
 * line. Triggers are built from small XML texts and bound to states in the fixture's m_States;
 * their completion signals write to the same journal as the recording sinks, so one list
 * comparison proves both what was sent and in which order. The manager is a single instance for
 * the whole process, and the fixture clears it before and after each test, so a test sees just the
 * triggers it added. Deferred calls stay silent until the test drains the queue.
 */
#include "TriggerFixture.h"

#include <functional>

namespace triggers_test
{
namespace
{

using game::CTrigger;
using game::CTriggerManager;
using Lines = std::vector<std::string>;

class TriggerManagerTest : public TriggersTest
{
protected:
    // A trigger of one complete condition that journals its completion.
    std::shared_ptr<CTrigger> AddTrigger(const std::string& id, const std::string& condition)
    {
        // The state is found by the trigger's id, so two triggers given the same id in one test
        // would share their progress. It belongs to the fixture, which outlives the manager's list
        // because TearDown clears that list first.
        auto& state = m_States.GetTriggerState(ob::ShortString(id.c_str()));
        auto trigger =
            std::make_shared<CTrigger>(*Element("<trigger id=\"" + id + "\"><complete_conditions>" +
                                                condition + "</complete_conditions></trigger>"),
                                       state);
        // The id is captured by value, since the slot runs long after this call has returned.
        // Connecting before the trigger is added means no completion can slip past the journal.
        trigger->completed.Connect([this, id](CTrigger*) { m_Sinks.journal.Add("completed " + id); });
        CTriggerManager::Instance().AddTrigger(trigger);
        return trigger;
    }
    const Lines& Journal() const { return m_Sinks.journal.lines; }
};

TEST_F(TriggerManagerTest, AnEventReachesTriggersThenQuestsThenQuestLinesThenTheTutorial)
{
    // Three wood against an amount of 2 completes the trigger on this one event, which puts its
    // line ahead of the quests. The quests follow in the order they were added, the quest line
    // after them, and the tutorial hears the event twice: with the amount and then without it.
    AddTrigger("t", R"(<c type="get_resource" id="wood" amount="2"/>)");
    m_Sinks.quests->AddQuest("q1");
    m_Sinks.quests->AddQuest("q2");
    m_Sinks.quests->AddQuestLine("line");
    CTriggerManager::Instance().OnGetResource("wood", 3);
    EXPECT_EQ(Journal(), (Lines{
                             "completed t",
                             "quest q1 amount get_resource wood 3",
                             "quest q2 amount get_resource wood 3",
                             "quest line amount get_resource wood 3",
                             "tutorial type=get_resource id=wood amount=3",
                             "tutorial type=get_resource id=wood",
                         }));
}

TEST_F(TriggerManagerTest, TriggersAddedOrRemovedBetweenEventsAreHeardAccordingly)
{
    // The look-up of triggers by condition is rebuilt whenever the list changes.
    AddTrigger("first", R"(<c type="get_resource" id="wood" amount="2"/>)");
    auto& manager = CTriggerManager::Instance();
    // This first event makes the manager use its look-up before the list changes; without it a
    // look-up that is never rebuilt would go unnoticed. It also leaves "first" at 1 of 2, so the
    // next single wood completes it.
    manager.OnGetResource("wood", 1);
    const auto second = AddTrigger("second", R"(<c type="get_resource" id="wood" amount="1"/>)");
    const auto third = AddTrigger("third", R"(<c type="hog_search" id="hog1" amount="1"/>)");
    // "third" is removed before its event arrives, so the hog_search below must complete nothing.
    // "second" was added after the first wood and needs just the one that follows.
    manager.RemoveTrigger(third);
    manager.OnGetResource("wood", 1);
    manager.OnHogSearch("hog1");
    Lines completed;
    // rfind with position 0 is a prefix test. It drops the tutorial lines that the same events
    // leave in the journal.
    for (const std::string& line : Journal())
        if (line.rfind("completed", 0) == 0)
            completed.push_back(line);
    EXPECT_EQ(completed, (Lines{"completed first", "completed second"}));
}

TEST_F(TriggerManagerTest, TheIndexFeedsExactlyTheMatchingConditionsOfLongTriggers)
{
    // Each condition its own state: the index names the first 63 positions by bit, the rest by name,
    // across the unlock and complete lists.
    const auto conditions = [](const char* prefix, int count)
    {
        // The amount of 5 stays above the 2 fed below, so a matching condition shows progress
        // without completing, and neither trigger finishes in the middle of the test.
        std::string xml;
        for (int i = 0; i < count; ++i)
            xml += std::string("<c type=\"get_resource\" id=\"") + prefix + std::to_string(i) +
                   "\" amount=\"5\"/>";
        return xml;
    };
    // Gives the positions of the conditions that have moved from zero, so a condition fed by
    // mistake shows up as an extra number and a missed one as a gap.
    const auto advanced = [](const std::vector<std::unique_ptr<game::CCondition>>& list)
    {
        std::vector<int> positions;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->GetProgress() != 0)
                positions.push_back(static_cast<int>(i));
        return positions;
    };
    const auto longTrigger = AddTrigger("long", conditions("r", 70));
    auto& state = m_States.GetTriggerState(ob::ShortString("wide"));
    // Built by hand because AddTrigger fills the complete list alone, while this trigger needs its
    // 64 conditions in the unlock list.
    const auto wideTrigger =
        std::make_shared<CTrigger>(*Element("<trigger id=\"wide\"><unlock_conditions>" + conditions("u", 64) +
                                            "</unlock_conditions></trigger>"),
                                   state);
    auto& manager = CTriggerManager::Instance();
    manager.AddTrigger(wideTrigger);
    // The ids sit on the edges of the two ways of naming a position: r0 and r62 are the first and
    // last that have a bit, r63 is the first found by name and r69 the last of the 70. u0 and u40
    // check the same bits in an unlock list.
    for (const char* id : {"r0", "r62", "r63", "r69", "u0", "u40"})
        manager.OnGetResource(id, 2);
    EXPECT_EQ(advanced(longTrigger->GetCompleteConditions()), (std::vector<int>{0, 62, 63, 69}));
    EXPECT_EQ(advanced(wideTrigger->GetUnlockConditions()), (std::vector<int>{0, 40}));
}

TEST_F(TriggerManagerTest, EveryFeederFansOutInItsOwnOrder)
{
    m_Sinks.quests->AddQuest("q");
    auto& manager = CTriggerManager::Instance();
    // The whole journal of a feeder is compared, so an extra line fails a case as surely as a
    // missing one. That includes "save", which is listed just for the feeders that ask for it.
    struct Case
    {
        const char* name;
        std::function<void()> feed;
        Lines journal;
    };
    // A joined id is the two names with nothing between them: house "mill_1" of type "mill" gives
    // "mill_1mill", and "well" with "bucket" gives "wellbucket". Two spaces before the amount mean
    // that the id was empty, as in "friend_hint  1". Mind the argument order: OnBoostHouse takes
    // the type before the id, OnUpgradeHouseNamed the id before the type.
    const Case kCases[] = {
        {"hog_search",
         [&] { manager.OnHogSearch("hog1"); },
         {"quest q amount hog_search hog1 1", "tutorial type=hog_search id=hog1"}},
        {"hog_level reaches the triggers only", [&] { manager.FeedValueEvent("hog_level", "hog1", 4); }, {}},
        {"open_cluster",
         [&] { manager.OnOpenCluster("02"); },
         {"quest q event open_cluster 02", "tutorial type=open_cluster id=02"}},
        {"get_artifact then spend_artifact",
         [&] { manager.OnGetArtifact("idol", 2); },
         {"quest q amount get_artifact idol 2", "tutorial type=get_artifact id=idol amount=2",
          "quest q amount spend_artifact idol 2", "tutorial type=spend_artifact id=idol amount=2"}},
        {"pass_blocker",
         [&] { manager.OnPassBlocker("gate"); },
         {"quest q amount pass_blocker gate 1", "tutorial type=pass_blocker id=gate"}},
        {"upgrade_house",
         [&] { manager.OnUpgradeHouse("mill", 3); },
         {"quest q value upgrade_house mill 3", "tutorial type=upgrade_house house_type=mill lvl=3", "save"}},
        {"upgrade_house of a named house, then of its type",
         [&] { manager.OnUpgradeHouseNamed("mill_1", "mill", 3); },
         {"quest q value upgrade_house mill_1mill 3",
          "tutorial type=upgrade_house id=mill_1 house_type=mill lvl=3", "quest q value upgrade_house mill 3",
          "tutorial type=upgrade_house house_type=mill lvl=3", "save"}},
        {"start_upgrade_house",
         [&] { manager.OnStartUpgradeHouse("mill", 2); },
         {"quest q value start_upgrade_house mill 2", "tutorial type=start_upgrade_house id=mill value=2",
          "save"}},
        {"unlock_house",
         [&] { manager.OnUnlockHouse("mill_1", "troll"); },
         {"quest q event unlock_house mill_1troll", "tutorial type=unlock_house id=mill_1 enemy=troll",
          "save"}},
        {"boost_house: joined id, then type",
         [&] { manager.OnBoostHouse("mill", "mill_1"); },
         {"quest q event boost_house mill_1mill", "quest q event boost_house mill",
          "tutorial type=boost_house house_type=mill", "tutorial type=boost_house house_type=mill id=mill_1",
          "save"}},
        {"use_goal: joined id, then object id",
         [&] { manager.OnUseGoal("well", "bucket"); },
         {"quest q amount use_goal wellbucket 1", "quest q amount use_goal well 1",
          "tutorial type=use_goal id=well artefact=bucket", "save"}},
        {"use_hint",
         [&] { manager.OnUseHint("lamp", false); },
         {"quest q amount use_hint lamp 1", "tutorial type=use_hint id=lamp"}},
        {"use_hint upgraded: then use_hint_upgr with the hint, then empty",
         [&] { manager.OnUseHint("lamp", true); },
         {"quest q amount use_hint lamp 1", "tutorial type=use_hint id=lamp",
          "quest q amount use_hint_upgr lamp 1", "quest q amount use_hint_upgr  1"}},
        {"friend_hint", [&] { manager.OnFriendHint(); }, {"quest q amount friend_hint  1"}},
        {"start_hog reaches the tutorial only",
         [&] { manager.OnStartHog("hog1", 2); },
         {"tutorial type=start_hog id=hog1 mode=2"}},
        {"zoom_double_click", [&] { manager.OnZoomDoubleClick(); }, {"quest q amount zoom_double_click  1"}},
        {"zoom_scroll", [&] { manager.OnZoomScroll(); }, {"quest q amount zoom_scroll  1"}},
        {"event_rating",
         [&] { manager.OnEventRating(7); },
         {"quest q event event_rating 7", "tutorial type=event_rating id=7", "save"}},
        {"tutorial_step_complete",
         [&] { manager.OnTutorialStepComplete("step1"); },
         {"quest q event tutorial_step_complete step1", "tutorial type=tutorial_step_complete id=step1"}},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one manager and one quest, so the journal is emptied before each feed;
        // otherwise a case would also see the lines of those before it.
        m_Sinks.journal.lines.clear();
        c.feed();
        EXPECT_EQ(Journal(), c.journal);
    }
}

TEST_F(TriggerManagerTest, DoubleFedEventsReachTheTriggersWithTheJoinedIdFirst)
{
    // The triggers come in pairs, one naming the object together with its second part and one
    // leaving a part out or empty. Which of the two completes first shows which form of the event
    // was fed first.
    AddTrigger("boost_joined", R"(<c type="boost_house" id="mill_1" house_type="mill"/>)");
    AddTrigger("boost_type", R"(<c type="boost_house" id="" house_type="mill"/>)");
    AddTrigger("goal_joined", R"(<c type="use_goal" id="well" artefact="bucket"/>)");
    AddTrigger("goal_object", R"(<c type="use_goal" id="well"/>)");
    AddTrigger("upgrade_joined", R"(<c type="upgrade_house" id="mill_1" house_type="mill" lvl="3"/>)");
    AddTrigger("upgrade_type", R"(<c type="upgrade_house" id="" house_type="mill" lvl="3"/>)");
    m_Sinks.quests->AddQuest("q");
    auto& manager = CTriggerManager::Instance();

    manager.OnBoostHouse("mill", "mill_1");
    manager.OnUseGoal("well", "bucket");
    manager.OnUpgradeHouseNamed("mill_1", "mill", 3);
    // The tutorial lines are left out, as the table of feeders already pins them; what remains is
    // how triggers, quests and saves interleave. boost_house and upgrade_house finish triggers and
    // quests for the joined id before starting on the type, whereas use_goal feeds both forms to
    // the triggers before either reaches the quests.
    const Lines relevant = [&]
    {
        Lines out;
        for (const std::string& line : Journal())
            if (line.rfind("tutorial", 0) != 0)
                out.push_back(line);
        return out;
    }();
    EXPECT_EQ(relevant, (Lines{
                            "completed boost_joined",
                            "quest q event boost_house mill_1mill",
                            "completed boost_type",
                            "quest q event boost_house mill",
                            "save",
                            "completed goal_joined",
                            "completed goal_object",
                            "quest q amount use_goal wellbucket 1",
                            "quest q amount use_goal well 1",
                            "save",
                            "completed upgrade_joined",
                            "quest q value upgrade_house mill_1mill 3",
                            "completed upgrade_type",
                            "quest q value upgrade_house mill 3",
                            "save",
                        }));
}

TEST_F(TriggerManagerTest, AnArtefactAGoalNeedsFeedsUseGoalOncePerUnit)
{
    Holder("");
    // "well" also wants a saw, which the player does not have, yet it still counts as a goal for
    // the hammer: one matching artefact is enough.
    m_Sinks.map->requirements = {
        {"well", {"saw", "hammer"}},
        {"shrine", {"idol"}}, // its collection waits for a quest: not usable now
        {"gate", {"hammer"}},
    };
    // Three hammers and two goals that take them give six use_goal events. The goals come in the
    // order listed, and all three units go to "well" before "gate" gets its first.
    CTriggerManager::Instance().OnGetArtifact("hammer", 3);
    const Lines goals = m_Sinks.journal.With("tutorial type=use_goal");
    EXPECT_EQ(goals, (Lines{
                         "tutorial type=use_goal id=well artefact=hammer",
                         "tutorial type=use_goal id=well artefact=hammer",
                         "tutorial type=use_goal id=well artefact=hammer",
                         "tutorial type=use_goal id=gate artefact=hammer",
                         "tutorial type=use_goal id=gate artefact=hammer",
                         "tutorial type=use_goal id=gate artefact=hammer",
                     }));
    // The goal check comes after both fan-outs.
    EXPECT_EQ(Journal()[1], "tutorial type=spend_artifact id=hammer amount=3");

    // Three ways to get no use_goal event: an artefact whose collection is not usable yet, an
    // amount of zero, which leaves no unit to report, and OnArtefactCollected, which does not run
    // the goal check at all.
    m_Sinks.journal.lines.clear();
    CTriggerManager::Instance().OnGetArtifact("idol", 1);
    CTriggerManager::Instance().OnGetArtifact("hammer", 0);
    CTriggerManager::Instance().OnArtefactCollected("hammer");
    EXPECT_TRUE(m_Sinks.journal.With("tutorial type=use_goal").empty());
}

TEST_F(TriggerManagerTest, QuestEventsWaitForTheDrainAndThenSendTheirStatistics)
{
    const auto trigger = AddTrigger("t", R"(<c type="complete_quest" id="q1"/>)");
    auto quest = m_Sinks.quests->AddQuest("q1", "story");
    auto line = m_Sinks.quests->AddQuestLine("story");
    auto& manager = CTriggerManager::Instance();

    // Queueing has no visible effect: the journal stays empty and the trigger incomplete, and just
    // the count of waiting calls grows to 2.
    manager.QueueQuestCompleted(quest);
    manager.QueueQuestAvailable(line);
    EXPECT_TRUE(Journal().empty());
    EXPECT_FALSE(trigger->IsComplete());
    EXPECT_EQ(manager.GetDeferredCount(), 2u);

    // A call queued while the queue drains runs in the same drain; each quest event is saved.
    trigger->completed.Connect([&](CTrigger*) { manager.Queue([this] { m_Sinks.journal.Add("queued"); }); });
    // The trigger completes inside the first call, while the quest_available call is still
    // waiting. The call it queues therefore lands behind that one, and "queued" closes the
    // journal. For each quest event the order is triggers, quests, tutorial, statistics, then
    // save.
    manager.RunDeferredCalls();
    EXPECT_TRUE(trigger->IsComplete());
    EXPECT_EQ(Journal(), (Lines{
                             "completed t",
                             "quest q1 event complete_quest q1",
                             "quest story event complete_quest q1",
                             "tutorial type=complete_quest id=q1",
                             "stat quest_end q1 line=story",
                             "save",
                             "quest q1 event quest_available story",
                             "quest story event quest_available story",
                             "tutorial type=quest_available id=story",
                             "stat quest_start story line= is_line",
                             "save",
                             "queued",
                         }));
    EXPECT_EQ(manager.GetDeferredCount(), 0u);
}

TEST_F(TriggerManagerTest, ACollectedArtefactRefreshesTheActiveQuestsUntilTheirListChanges)
{
    auto& sink = *m_Sinks.quests;
    auto a = std::make_shared<testing_support::TriggerRecordingQuest>(m_Sinks.journal, "a");
    auto b = std::make_shared<testing_support::TriggerRecordingQuest>(m_Sinks.journal, "b");
    auto c = std::make_shared<testing_support::TriggerRecordingQuest>(m_Sinks.journal, "c");
    sink.active = {a, b, c};
    sink.promotionPending = true;
    // Refreshing "b" reports a changed list in the middle of the walk, so the walk must stop
    // before "c" rather than go on over a list that may have moved.
    b->onRefresh = [&] { sink.listChanged = true; };

    CTriggerManager::Instance().OnArtefactCollected("hammer");
    EXPECT_EQ(m_Sinks.journal.With("quest"), (Lines{"quest a refresh", "quest b refresh"}));
    // The walk resets the change flag, so the next event starts afresh, but it leaves the
    // promotion pending, because a walk cut short does not promote.
    EXPECT_FALSE(sink.listChanged);
    EXPECT_TRUE(sink.promotionPending);
    EXPECT_EQ(Journal().front(), "tutorial type=get_artifact id=hammer amount=1");

    m_Sinks.journal.lines.clear();
    // With nothing changing the list, the second walk reaches all three quests and goes on to the
    // promotion, which clears the pending flag.
    b->onRefresh = nullptr;
    CTriggerManager::Instance().OnArtefactCollected("hammer");
    EXPECT_EQ(m_Sinks.journal.With("quest"),
              (Lines{"quest a refresh", "quest b refresh", "quest c refresh"}));
    EXPECT_EQ(m_Sinks.journal.With("promote"), Lines{"promote"});
    EXPECT_FALSE(sink.promotionPending);
}

} // namespace
} // namespace triggers_test
