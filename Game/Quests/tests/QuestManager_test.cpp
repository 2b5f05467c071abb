/*
 * Loads small quest texts into the quest manager and follows its lists of active quests and of
 * unlocked quests that wait for a place. Events enter through the trigger manager, reach the
 * quests over the quest sink of the fixture and change these lists; waiting quests move up at load
 * and when PromoteWaitingQuests runs. Plain quests share four places, while lines are active
 * without using one. Further tests cover look-ups, rewards given at the start, repeated ids and
 * the sample content, of which three quests are played through.
 */
#include "QuestFixture.h"

#include "Game/State/Classes/QuestState.h"

#include <fstream>
#include <sstream>

namespace quests_test
{
namespace
{

using Ids = std::vector<std::string>;

// Keeps the order of the list, because the tests compare positions in the active and waiting lists
// and not just membership.
Ids IdsOf(const std::list<std::shared_ptr<game::CQuest>>& quests)
{
    Ids ids;
    for (const auto& quest : quests)
        ids.push_back(quest->GetId());
    return ids;
}

// An unlocked plain quest: no unlock conditions, one open complete condition.
std::string Plain(const std::string& id, const std::string& attributes = {})
{
    // The condition listens for the cluster named done_ plus the id, so opening done_q2 completes
    // q2 and no other plain quest.
    return QuestXml(id, "", Cluster("done_" + id), attributes);
}

class QuestManagerTest : public QuestsTest
{
};

TEST_F(QuestManagerTest, OnePromotionFillsFourPlacesAndLinesTakeNone)
{
    // A line available at load goes to the front; one unlocking later goes to the back.
    Load(Plain("q5") + Plain("q3") + Plain("q1") + Plain("q4") + Plain("q2") +
         QuestXml("line_a", "", "", "", QuestXml("a1", "", Cluster("a")), "quest_line") +
         QuestXml("line_b", Cluster("open_b"), "", "", QuestXml("b1", "", Cluster("b")), "quest_line"));
    // The quests are written out of order and taken by id: q1 to q4 fill the four places and q5
    // waits, although line_a is active too.
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"line_a", "q1", "q2", "q3", "q4"}));
    EXPECT_EQ(IdsOf(Manager().GetWaitingQuests()), (Ids{"q5"}));

    // Cleared so that the check below sees the change made by line_b and not one left over from
    // loading.
    Manager().SetListChanged(false);
    game::CTriggerManager::Instance().OnOpenCluster("open_b");
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"line_a", "q1", "q2", "q3", "q4", "line_b"}));
    EXPECT_TRUE(Manager().IsListChanged());
    // The line is not just listed but activated, and its saved state records that.
    EXPECT_TRUE(m_States.GetQuestLineState(ob::ShortString("line_b")).m_Activated.Get());

    // A completed quest frees its place for the waiting one at the next promotion.
    game::CTriggerManager::Instance().OnOpenCluster("done_q2");
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"line_a", "q1", "q3", "q4", "line_b"}));
    Manager().PromoteWaitingQuests();
    // A promoted quest is appended at the back, after line_b, and does not take the old position
    // of q2.
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"line_a", "q1", "q3", "q4", "line_b", "q5"}));
    EXPECT_TRUE(Manager().GetWaitingQuests().empty());
}

TEST_F(QuestManagerTest, TheFollowUpOfACompletedQuestIsPromotedFirstOnce)
{
    // The event that completes a also unlocks z, so z is already waiting when the place falls
    // free. By plain order it would come after e and f; the next_quest of a is what moves it
    // ahead.
    Load(Plain("a", "next_quest=\"z\"") + Plain("b") + Plain("c") + Plain("d") + Plain("e") + Plain("f") +
         QuestXml("z", Cluster("done_a"), Cluster("z_done")));
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"a", "b", "c", "d"}));
    game::CTriggerManager::Instance().OnOpenCluster("done_a");
    EXPECT_EQ(Manager().GetLastCompleted(), Manager().FindQuest("a"));
    // The waiting list itself still shows the plain order here, and the preference for z takes
    // effect at the promotion.
    EXPECT_EQ(IdsOf(Manager().GetWaitingQuests()), (Ids{"e", "f", "z"}));
    Manager().PromoteWaitingQuests();
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"b", "c", "d", "z"}));
    // Promotion uses up the record of the last completed quest, so the preference cannot be
    // applied a second time.
    EXPECT_EQ(Manager().GetLastCompleted(), nullptr);
    // Once: the next place goes by the plain order again.
    game::CTriggerManager::Instance().OnOpenCluster("done_b");
    // The completed b names no next_quest, so e goes first as the smaller id.
    Manager().PromoteWaitingQuests();
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"c", "d", "z", "e"}));
}

// A standard sort has undefined behaviour if its comparison is not a strict weak order, so all 343
// triples of the seven ids are tried in both states.
TEST_F(QuestManagerTest, TheWaitingOrderIsAStrictWeakOrder)
{
    // Quests with and without previous quests, complete and not, and a line; with and without a
    // last completed quest.
    Load(Plain("p1", "next_quest=\"f1\"") + Plain("p2", "next_quest=\"f2\"") + Plain("w1") + Plain("w2") +
         Plain("w3") + QuestXml("f1", Cluster("l1"), Cluster("x1")) +
         QuestXml("f2", Cluster("l2"), Cluster("x2")) + QuestXml("n1", Cluster("l3"), Cluster("x3")) +
         QuestXml("n2", Cluster("l4"), Cluster("x4")) +
         QuestXml("line", Cluster("l5"), "", "", "", "quest_line"));
    // Completes p1 and records it as the last completed quest. Its follow-up f1 now has a complete
    // previous quest, while p2, the one before f2, is still open.
    game::CTriggerManager::Instance().OnOpenCluster("done_p1");
    std::vector<game::CQuest*> all;
    for (const char* id : {"p1", "p2", "f1", "f2", "n1", "n2", "line"})
        all.push_back(Manager().FindQuest(id));
    // The recorded pass has to run first, because the promotion in the second pass clears the
    // record for good.
    for (const bool recorded : {true, false})
    {
        if (!recorded)
            Manager().PromoteWaitingQuests(); // clears the last completed quest
        // Guards the set-up: without it both passes could run in the same state and nobody would
        // notice.
        EXPECT_EQ(Manager().GetLastCompleted() != nullptr, recorded);
        const auto less = [&](game::CQuest* a, game::CQuest* b) { return Manager().WaitsBefore(*a, *b); };
        for (game::CQuest* a : all)
        {
            // No quest waits before itself.
            EXPECT_FALSE(less(a, a));
            for (game::CQuest* b : all)
                for (game::CQuest* c : all)
                {
                    if (less(a, b) && less(b, c))
                    {
                        EXPECT_TRUE(less(a, c)) << a->GetId() << b->GetId() << c->GetId();
                    }
                    // Incomparability is transitive.
                    const bool ab = !less(a, b) && !less(b, a);
                    const bool bc = !less(b, c) && !less(c, b);
                    if (ab && bc)
                    {
                        EXPECT_TRUE(!less(a, c) && !less(c, a));
                    }
                }
        }
        // These pairs must come out the same with and without the record: the line and the
        // follow-up of the completed p1 stand before n1, and f1 also stands before f2, whose
        // previous quest is open.
        EXPECT_TRUE(less(Manager().FindQuest("line"), Manager().FindQuest("n1")));
        EXPECT_TRUE(less(Manager().FindQuest("f1"), Manager().FindQuest("n1")));
        EXPECT_TRUE(less(Manager().FindQuest("f1"), Manager().FindQuest("f2")));
    }
}

TEST_F(QuestManagerTest, LookUpsFindQuestsLinesAndChildren)
{
    // A next_quest that names a line or an id that does not exist must not stop the loading, and
    // the note element must not become a quest.
    Load(Plain("b", "next_quest=\"line\"") + Plain("a", "next_quest=\"nothing\"") + "<note id=\"x\"/>" +
         QuestXml("line", "", "", "", QuestXml("c1", "", Cluster("c")) + QuestXml("c2", "", Cluster("d")),
                  "quest_line"));
    ASSERT_EQ(Manager().GetQuests().size(), 2u);
    // The text has b before a, so the list is kept by id and not by position in the text. Its size
    // of 2 shows that lines and their children are not part of it.
    EXPECT_EQ(Manager().GetQuests().front()->GetId(), "a");
    // A line gets no previous quest, even though b names it as its next one.
    EXPECT_EQ(Manager().FindQuest("line")->GetPreviousQuest(), nullptr);
    EXPECT_EQ(Manager().FindQuest("c2")->GetParent(), Manager().FindQuest("line"));
    EXPECT_EQ(Manager().FindQuest(""), nullptr);
    EXPECT_EQ(Manager().FindQuest("x"), nullptr);
    EXPECT_FALSE(Manager().IsQuestAvailable("x"));
    EXPECT_TRUE(Manager().IsQuestAvailable("c1"));
    // Both children have an empty unlock list, but only the current child of a line is enabled,
    // and that is c1.
    EXPECT_FALSE(Manager().IsQuestAvailable("c2"));

    game::CTriggerManager::Instance().OnOpenCluster("c");
    EXPECT_TRUE(Manager().IsQuestComplete("c1"));
    // One complete child is not enough: c1 is not confirmed and c2 is still open.
    EXPECT_FALSE(Manager().IsQuestComplete("line"));
}

TEST_F(QuestManagerTest, TheStoryQuestIsTheCurrentChildOfTheLastActiveLine)
{
    // With nothing loaded the answer is the text no_quest and not an empty id, so a caller cannot
    // test for emptiness.
    EXPECT_EQ(Manager().GetCurrentStoryQuestId().View(), "no_quest");
    Load(Plain("q") + QuestXml("l1", "", "", "", QuestXml("a1", "", Cluster("a")), "quest_line") +
         QuestXml("l2", Cluster("open"), "", "", QuestXml("b1", "", Cluster("b")), "quest_line"));
    // The plain quest q is active as well but does not count, since only lines carry the story.
    EXPECT_EQ(Manager().GetCurrentStoryQuestId().View(), "a1");
    game::CTriggerManager::Instance().OnOpenCluster("open");
    // The line unlocked later goes to the back of the active list, so its child takes over from
    // a1.
    EXPECT_EQ(Manager().GetCurrentStoryQuestId().View(), "b1");
}

TEST_F(QuestManagerTest, StartRewardsAndConfirmsAQuestCompleteButUnconfirmedInTheSave)
{
    game::CFundsHolder& holder = Holder();
    // Has to be set before Load, which builds the quest on this state. The quest has no
    // conditions, so being enabled is enough to make it complete.
    State("won").m_Enabled.Set(true);
    Load(QuestXml("won", "", "", "", "<rewards><Resource type=\"heart\" value=\"3\"/></rewards>") +
         Plain("open"));
    // The complete quest is kept out of the active list, but loading pays nothing; that is left to
    // Start.
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"open"}));
    EXPECT_EQ(Manager().GetEarnedHearts(), 0);
    Manager().Start();
    EXPECT_EQ(State("won").m_Confirmed.Get(), 1);
    EXPECT_EQ(holder.GetResource(ob::ShortString("heart")).GetCount(), 3);
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"open"}));
    // The manager keeps its own sum of the hearts given, besides the credit to the funds.
    EXPECT_EQ(Manager().GetEarnedHearts(), 3);
}

TEST_F(QuestManagerTest, ASecondQuestOrLineOfAnIdIsSkipped)
{
    // Twins would share one saved state: the first of each id is loaded, once active.
    Load(Plain("q1") + Plain("q1", "next_quest=\"q2\"") +
         QuestXml("line_a", "", "", "", QuestXml("a1", "", Cluster("a")), "quest_line") +
         QuestXml("line_a", "", "", "", QuestXml("a2", "", Cluster("a")), "quest_line"));
    ASSERT_EQ(Manager().GetQuests().size(), 1u);
    // Only the second q1 has a next_quest, so an empty one proves which of the two was kept.
    EXPECT_TRUE(Manager().GetQuests()[0]->GetNextQuest().Empty()) << "the first q1";
    ASSERT_EQ(Manager().GetQuestLines().size(), 1u);
    EXPECT_EQ(IdsOf(Manager().GetActiveQuests()), (Ids{"line_a", "q1"}));
    EXPECT_EQ(m_Log.Count("a second quest with the id 'q1' is skipped"), 1u);
    EXPECT_EQ(m_Log.Count("a second quest_line with the id 'line_a' is skipped"), 1u);
}

TEST_F(QuestManagerTest, AMissingRootGivesNoQuests)
{
    // The document is well formed and holds a quest element, but under another root, so nothing is
    // taken from it.
    Manager().LoadQuests(*Document("<other><quest id=\"q\"/></other>"), m_States);
    EXPECT_TRUE(Manager().GetQuests().empty());
}

TEST_F(QuestManagerTest, TheSampleContentLoads)
{
    const std::string folder = std::string(OB_SOURCE_DIR) + "/content/properties/quests/";
    auto givers = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(givers->LoadXml(ob::fs::CPath::FromUtf8(folder + "quest_givers.xml")));
    // The givers have to be in place before a quest looks one up; a giver that is not found logs
    // the line counted at the end.
    game::CQuest::SetQuestGivers(game::CQuest::ReadQuestGivers(*givers));
    auto quests = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(quests->LoadXml(ob::fs::CPath::FromUtf8(folder + "quests.xml")));
    Manager().LoadQuests(*quests, m_States);
    EXPECT_FALSE(Manager().GetQuests().empty());
    EXPECT_FALSE(Manager().GetQuestLines().empty());
    EXPECT_NE(Manager().FindQuest("q00_orange"), nullptr);
    EXPECT_FALSE(Manager().GetActiveQuests().empty());
    EXPECT_EQ(m_Log.Count("Can't find quest giver"), 0u);
}

TEST_F(QuestManagerTest, TheSampleQuestsAreWonInTheHiddenObjectRounds)
{
    const std::string folder = std::string(OB_SOURCE_DIR) + "/content/properties/quests/";
    auto givers = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(givers->LoadXml(ob::fs::CPath::FromUtf8(folder + "quest_givers.xml")));
    game::CQuest::SetQuestGivers(game::CQuest::ReadQuestGivers(*givers));
    auto quests = ob::core::CSettingsGroup::MakeEmpty();
    ASSERT_TRUE(quests->LoadXml(ob::fs::CPath::FromUtf8(folder + "quests.xml")));
    Manager().LoadQuests(*quests, m_States);
    Manager().Start();
    // A won round, as the map's entry of that scene reports it; the player confirms what it completed
    // (which opens the next quest) and the frame runs the deferred quest events.
    auto win = [this](const char* entry)
    {
        game::CTriggerManager::Instance().OnHogSearch(entry);
        // The test of m_Confirmed lets each quest be confirmed once and not again after every
        // later win.
        for (const char* id : {"q00_orange", "q01_library", "q02_lens"})
            if (Manager().IsQuestComplete(id) && State(id).m_Confirmed.Get() == 0)
                Manager().FindQuest(id)->Confirm();
        // The order matters: confirming queues the quest events, running them opens the next
        // quest, and the promotion then gives it a place in time for the next win.
        game::CTriggerManager::Instance().RunDeferredCalls();
        Manager().PromoteWaitingQuests();
    };
    auto complete = [this]
    {
        Ids ids;
        for (const char* id : {"q00_orange", "q01_library", "q02_lens"})
            if (Manager().IsQuestComplete(id))
                ids.push_back(id);
        return ids;
    };
    win("hog_moonlit_garden");
    EXPECT_EQ(complete(), Ids{}) << "the garden's quest is not open yet";
    win("hog_old_library");
    EXPECT_EQ(complete(), (Ids{"q00_orange"}));
    // The garden was won once already, but its quest was not open then and the round was not kept,
    // so it has to be won again.
    win("hog_moonlit_garden");
    EXPECT_EQ(complete(), (Ids{"q00_orange", "q01_library"}));
    win("hog_old_library");
    win("hog_old_library");
    // Two further library rounds leave q02_lens open and the third completes it, so the round that
    // won q00_orange does not count towards it.
    EXPECT_EQ(complete(), (Ids{"q00_orange", "q01_library"}));
    win("hog_old_library");
    EXPECT_EQ(complete(), (Ids{"q00_orange", "q01_library", "q02_lens"}));
}

} // namespace
} // namespace quests_test
