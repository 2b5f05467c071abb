/*
 * Builds single quests and quest lines from short XML texts and drives them by direct calls,
 * without the manager. A quest goes from unlocked to available to complete to confirmed: Activate
 * enables it, events on its conditions complete it, and Confirm or GiveRewards closes it.
 * Activating and confirming queue their outward calls, which Drain runs and returns as journal
 * lines. In a line the same steps apply to the current child, and confirming that child moves the
 * line on to the next.
 */
#include "QuestFixture.h"

#include "Game/State/Classes/QuestState.h"

namespace quests_test
{
namespace
{

using Lines = std::vector<std::string>;

TEST_F(QuestsTest, GiversAreReadDepthFirstAndALaterIdReplaces)
{
    // The text has two lists, one nested and one directly under the root. The search goes down
    // into the first branch before the second, so the nested list is the one that is read and eve
    // is never seen. The name of an entry does not matter: x is read like g.
    const game::QuestGiverTable table = game::CQuest::ReadQuestGivers(
        *Document("<root><other><quest_givers><g id=\"ann\" name=\"Ann\"/><g id=\"ann\" name=\"Anna\"/>"
                  "<x id=\"bob\" name=\"Bob\"/></quest_givers></other><quest_givers><g "
                  "id=\"eve\"/></quest_givers></root>"));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.at(ob::ShortString("ann")).name == u"Anna");
    EXPECT_EQ(table.count(ob::ShortString("eve")), 0u);

    game::CQuest::SetQuestGivers(table);
    EXPECT_TRUE(game::CQuest::GetGiver(ob::ShortString("bob")).name == u"Bob");
    // An unknown id gives a record with an empty id and one log line, so a caller tests the id and
    // needs no null check.
    EXPECT_TRUE(game::CQuest::GetGiver(ob::ShortString("nobody")).id.Empty());
    EXPECT_EQ(m_Log.Count("Can't find quest giver nobody"), 1u);
}

TEST_F(QuestsTest, TheSmallIconIsFbIconElseTheEndGiversPrefix)
{
    game::CQuest::SetQuestGivers(game::CQuest::ReadQuestGivers(
        *Document("<quest_givers><g id=\"old_man_sad\" name=\"Old man\"/><g id=\"witch\"/></quest_givers>")));
    struct Case
    {
        const char* attributes;
        const char* giver;
        const char* icon;
    };
    // The prefix is the part of the giver id before the first underscore: old_man_sad gives
    // old_icon.png, and witch, which has none, is taken whole. The second and third rows swap the
    // two givers to show that the starting giver plays no part.
    const Case kCases[] = {
        {"fb_icon=\"own.png\"", "<giver id=\"witch\" end_giver=\"old_man_sad\"/>", "own.png"},
        {"", "<giver id=\"witch\" end_giver=\"old_man_sad\"/>", "old_icon.png"},
        {"", "<giver id=\"old_man_sad\" end_giver=\"witch\"/>", "witch_icon.png"},
        {"", "", ""},
    };
    for (const Case& c : kCases)
    {
        const auto quest = Quest(QuestXml("q", "", "", c.attributes, c.giver));
        EXPECT_EQ(quest->GetSmallIcon().View(), c.icon) << c.attributes << c.giver;
    }
    const auto quest = Quest(QuestXml("q", "", "", "", "<giver id=\"witch\" end_giver=\"old_man_sad\"/>"));
    EXPECT_TRUE(quest->GetGiverRecord().id == "witch");
    EXPECT_TRUE(quest->GetEndGiverRecord().name == u"Old man");
}

TEST_F(QuestsTest, AQuestIsAvailableOnceUnlockedAndEnabledAndCompleteOnceItsConditionsAreDone)
{
    const auto quest = Quest(QuestXml("q", "", Cluster("a") + Cluster("b")));
    int completed = 0;
    quest->completed.Connect([&](game::CQuest*) { ++completed; });
    // An empty unlock list counts as done, but the quest is not enabled yet and so not available.
    EXPECT_TRUE(quest->IsUnlocked());
    EXPECT_FALSE(quest->IsAvailable());

    // A plain complete condition ignores events until the quest is available.
    quest->OnEvent("open_cluster", "a");
    EXPECT_FALSE(quest->GetCompleteConditions()[0]->IsComplete());

    quest->Activate();
    EXPECT_TRUE(quest->IsAvailable());
    // The same event as before counts now, and the earlier one was not kept for later.
    quest->OnEvent("open_cluster", "a");
    // One of two conditions is done, and 1 / 2 gives 0.5.
    EXPECT_FLOAT_EQ(quest->GetProgress(), 0.5f);
    EXPECT_FALSE(quest->IsComplete());
    quest->OnEvent("open_cluster", "b");
    EXPECT_TRUE(quest->IsComplete());
    EXPECT_EQ(completed, 1);
}

TEST_F(QuestsTest, TheEventCompletingTheLastUnlockConditionCountsForTheCompleteListInTheSameCall)
{
    // The unlock and the complete condition of one type and id share their saved state.
    for (const bool enabled : {true, false})
    {
        // The states are handed out by id, so with a shared id the second pass would begin with
        // the finished conditions of the first.
        const std::string id = enabled ? "enabled" : "locked";
        const auto quest = Quest(QuestXml(id, Cluster("x"), Cluster("x")));
        int unlocked = 0;
        int completed = 0;
        quest->unlocked.Connect([&](game::CQuest*) { ++unlocked; });
        quest->completed.Connect([&](game::CQuest*) { ++completed; });
        // Set directly instead of through Activate, so that the quest is enabled while still
        // locked and the event itself makes it available.
        if (enabled)
            quest->GetState().m_Enabled.Set(true);
        quest->OnEvent("open_cluster", "x");
        // The repeated event must not emit either signal a second time.
        quest->OnEvent("open_cluster", "x");
        EXPECT_EQ(unlocked, 1) << id;
        EXPECT_EQ(completed, enabled ? 1 : 0) << id;
        EXPECT_EQ(quest->IsComplete(), enabled) << id;
        // In the locked pass both conditions are already done through their shared state, so
        // enabling is the one step left.
        quest->Activate();
        EXPECT_TRUE(quest->IsComplete()) << id;
    }
}

TEST_F(QuestsTest, ACollectConditionCountsBeforeTheQuestIsAvailable)
{
    const auto quest = Quest(QuestXml("q", Cluster("lock"),
                                      "<c type=\"hog_search\" id=\"h\" amount=\"3\" collect=\"true\"/>"
                                      "<c type=\"hog_search\" id=\"g\" amount=\"3\"/>"));
    // The quest stays locked throughout, so only the condition marked collect takes the amount: h
    // reaches 2 of 3 and g stays at 0.
    quest->OnEventAmount("hog_search", "h", 2);
    quest->OnEventAmount("hog_search", "g", 2);
    EXPECT_EQ(quest->GetCompleteConditions()[0]->GetProgress(), 2);
    EXPECT_EQ(quest->GetCompleteConditions()[1]->GetProgress(), 0);
}

TEST_F(QuestsTest, AConfirmedQuestIsCompleteAndIgnoresEvents)
{
    State("q").m_Confirmed.Set(1);
    const auto quest = Quest(QuestXml("q", Cluster("a"), Cluster("b")));
    // The confirmed flag outranks the conditions, as neither list is done here.
    EXPECT_TRUE(quest->IsComplete());
    quest->OnEvent("open_cluster", "a");
    // The condition stays open because a confirmed quest does not pass events on, even to an
    // unlock list that was never finished.
    EXPECT_FALSE(quest->GetUnlockConditions()[0]->IsComplete());
}

TEST_F(QuestsTest, ActivateQueuesQuestAvailableOnceAndConfirmQueuesCompleteQuest)
{
    const auto quest = Quest(QuestXml("q", "", Cluster("a")));
    quest->Activate();
    quest->Activate();
    // Activation leaves a refresh of the collect conditions pending until RefreshCollectConditions
    // is called.
    EXPECT_TRUE(quest->IsRefreshPending());
    EXPECT_EQ(Drain(), (Lines{"stat quest_start q line="}));
    quest->RefreshCollectConditions();
    EXPECT_FALSE(quest->IsRefreshPending());

    // Cluster a was never opened: Confirm does not ask whether the quest is complete, so whoever
    // calls it has to.
    quest->Confirm();
    EXPECT_EQ(quest->GetState().m_Confirmed.Get(), 1);
    EXPECT_EQ(Drain(), (Lines{"stat quest_end q line="}));
}

TEST_F(QuestsTest, GiveRewardsCreditsResourcesAndArtefactsOnceThenConfirms)
{
    game::CFundsHolder& holder = Holder();
    const auto quest = Quest(QuestXml(
        "q", "", "", "",
        "<rewards><Resource type=\"wood\" value=\"5\"/><Artefact type=\"hammer\" value=\"2\"/></rewards>"));
    quest->GiveRewards(); // not available yet: not complete
    EXPECT_EQ(holder.GetResource(ob::ShortString("wood")).GetCount(), 0);

    // There are no conditions, so enabling the quest completes it too and the rewards may be
    // given.
    quest->Activate();
    quest->GiveRewards();
    // The second call must pay nothing: the wood stays at 5 and not 10, the hammers at 2 and not
    // 4.
    quest->GiveRewards();
    EXPECT_EQ(holder.GetResource(ob::ShortString("wood")).GetCount(), 5);
    ASSERT_NE(holder.FindArtefact(ob::ShortString("hammer")), nullptr);
    EXPECT_EQ(holder.FindArtefact(ob::ShortString("hammer"))->GetCount(), 2);
    EXPECT_EQ(quest->GetState().m_Confirmed.Get(), 1);
}

TEST_F(QuestsTest, ALineConfirmsItsChildrenInTurn)
{
    const std::string children = QuestXml("c1", "", Cluster("a")) + QuestXml("c2", "", Cluster("b")) +
                                 QuestXml("c3", "", Cluster("c"));
    const auto line = Line(QuestXml("line", "", "", "", children, "quest_line"));
    int lineDone = 0;
    line->lineCompleted.Connect([&](game::CCompositeQuest*) { ++lineDone; });
    EXPECT_EQ(line->GetChildrenTotal(), 3);
    ASSERT_EQ(line->GetPendingChildren().size(), 3u);
    EXPECT_TRUE(line->GetCurrentChild()->GetQuestId() == "c1");
    // Only the current child is enabled.
    EXPECT_TRUE(line->GetCurrentChild()->IsAvailable());
    EXPECT_FALSE(line->GetChildren().back()->GetState().m_Enabled.Get());

    line->Activate();
    // Empties the queue of the start calls, so that the next Drain returns just what Confirm has
    // queued.
    Drain();
    line->OnEvent("open_cluster", "a");
    // A complete child stays the current one until it is confirmed; events alone do not move the
    // line on.
    EXPECT_TRUE(line->GetCurrentChild()->IsComplete());
    // Confirming a line confirms its current child, which ends c1 and starts c2 while the line
    // itself stays open.
    line->Confirm();
    EXPECT_TRUE(line->GetCurrentChild()->GetQuestId() == "c2");
    EXPECT_TRUE(line->GetCurrentChild()->IsAvailable());
    EXPECT_EQ(Drain(), (Lines{"stat quest_end c1 line=line", "stat quest_start c2 line=line"}));

    line->OnEvent("open_cluster", "b");
    line->Confirm();
    line->OnEvent("open_cluster", "c");
    // All three children are complete by now, but c3 is not confirmed, and the line waits for
    // that.
    EXPECT_FALSE(line->IsComplete());
    line->Confirm();
    EXPECT_TRUE(line->IsComplete());
    EXPECT_EQ(line->GetChildrenDone(), 3);
    EXPECT_EQ(lineDone, 1);
    // The last Confirm closes c3 first and then the line, both in one call. The line has no
    // parent, so its own entry shows an empty line id.
    EXPECT_EQ(Drain(), (Lines{"stat quest_end c2 line=line", "stat quest_start c3 line=line",
                              "stat quest_end c3 line=line", "stat quest_end line line= is_line"}));
}

TEST_F(QuestsTest, ALineWhoseChildrenAreAllCompleteAtBuildOrWithoutChildrenIsComplete)
{
    game::QuestLineState& saved = m_States.GetQuestLineState(ob::ShortString("done"));
    // The state of a child lives inside that of its line, and it has to be set before the line is
    // built on it.
    saved.GetChildQuestState(ob::ShortString("c1")).m_Confirmed.Set(1);
    const auto done = Line(QuestXml("done", "", "", "", QuestXml("c1", "", Cluster("a")), "quest_line"));
    EXPECT_TRUE(done->IsComplete());
    // With no child left pending there is no current child, so callers have to be ready for null.
    EXPECT_EQ(done->GetCurrentChild(), nullptr);
    const auto empty = Line(QuestXml("empty", "", "", "", "", "quest_line"));
    // A line without children has nothing to wait for and is complete without Activate or Confirm.
    EXPECT_TRUE(empty->IsComplete());
    EXPECT_FALSE(empty->IsRead());
}

} // namespace
} // namespace quests_test
