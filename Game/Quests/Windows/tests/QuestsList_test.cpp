/*
 * Runs the map's list of quest icons by hand, frame by frame, over the real quest manager. Events
 * sent to the manager fill the list's queues for new and completed quests, and frames without a
 * window over the map empty them again as icons and complete windows. Closing a complete window
 * confirms the quest, which removes a plain quest's icon or moves a line on to its next child.
 * Quests are loaded before MakeList, so those already active have their icons from the start.
 */
#include "QuestWindowsFixture.h"

namespace questwin_test
{
namespace
{

// MakeList has to run before Icons or m_List is used, as the list does not exist until then.
class QuestsListTest : public QuestWindowsTest
{
protected:
    // The map's list inside the parent window, over the quest manager's active quests.
    game::CQuestsListWidget& MakeList()
    {
        // The list's template in small: two arrows around the scrolled list that holds the icons.
        // The scrolled_list type is known because the fixture registers it.
        const auto document =
            Document("<questst_list_widget id=\"quests\" width=\"120\" height=\"400\" clip_y=\"10\" "
                     "clip_height=\"300\">"
                     "<button_widget id=\"arrow_up\"/><scrolled_list id=\"scroll_list\" orient=\"vertical\" "
                     "width=\"120\" "
                     "height=\"300\"/><button_widget id=\"arrow_down\"/></questst_list_widget>");
        m_List = ob::misc::MakeRef<game::CQuestsListWidget>();
        m_List->ReadTemplate(*document->GetChildren().front(), *document);
        m_Parent->AddChild(m_List);
        return *m_List;
    }
    std::vector<std::string> Icons() const
    {
        // Icons bear their quest's id as name, so the result reads as the ids in list order.
        std::vector<std::string> names;
        for (const ob::gui::WidgetPtr& item : m_List->GetItems())
            names.emplace_back(item->GetName().View());
        return names;
    }
    // Unlocks and promotes the waiting quests of the key.
    static void Unlock(const char* cluster)
    {
        // The event meets the unlock conditions; the promotion then makes the quests active. Their
        // icons follow in later frames.
        Manager().OnEvent("open_cluster", cluster, 1);
        Manager().PromoteWaitingQuests();
    }

    ob::misc::CRefPtr<game::CQuestsListWidget> m_List;
};

TEST_F(QuestsListTest, QuestsActivatedTogetherGetIconsOnConsecutiveFrames)
{
    // Both quests wait for the same key, so one Unlock activates them together.
    Load(QuestXml("q_a", Cluster("a"), {}, "quest", Cluster("go")) +
         QuestXml("q_b", Cluster("b"), {}, "quest", Cluster("go")));
    MakeList();
    EXPECT_TRUE(Icons().empty());
    Unlock("go");
    // While a window is open over the map nothing is added.
    m_Parent->ShowModal(ob::misc::MakeRef<window_test::TestWindow>("over_map"));
    Frames(*m_Parent, 3);
    EXPECT_TRUE(Icons().empty());
    // The open window holds the icons back but loses none: both quests are still queued.
    EXPECT_EQ(m_List->NewQueueSize(), 2u);
    m_Parent->CloseModalChild();

    Frame(*m_Parent, 16);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"q_a"}));
    // One icon a frame, the newer above the older. The check after this one adds the queued texts
    // to the flag for a text being shown, so the single text counts whether it is still waiting or
    // already visible.
    Frame(*m_Parent, 16);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"q_b", "q_a"}));
    // A new icon calls attention to itself.
    EXPECT_EQ(m_List->FindIcon("q_b")->GetTextQueue().size() + m_List->FindIcon("q_b")->IsShowingText(), 1u);
}

TEST_F(QuestsListTest, PlainQuestsGoBelowTheLineAndThePinnedWidget)
{
    // The line has no unlock conditions and is active at once; the two plain quests have different
    // keys, so they can be added one after the other.
    Load(QuestXml("line", "", QuestXml("l1", Cluster("x")), "quest_line") +
         QuestXml("q_a", Cluster("a"), {}, "quest", Cluster("go")) +
         QuestXml("q_b", Cluster("b"), {}, "quest", Cluster("go2")));
    MakeList();
    EXPECT_EQ(Icons(), (std::vector<std::string>{"line"}));
    Unlock("go");
    Frame(*m_Parent, 16);
    EXPECT_EQ(Icons(), (std::vector<std::string>{"line", "q_a"}));

    const auto pinned = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("decor_quest"), 0, 0);
    // Naming the pinned widget and inserting it are two separate calls; the list has to know it in
    // order to count it when placing icons.
    m_List->SetPinnedWidget(pinned);
    m_List->InsertItem(0, pinned);
    Unlock("go2");
    Frame(*m_Parent, 16);
    // The new icon goes in at index 2, after the pinned widget and the line but above the older
    // q_a.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"decor_quest", "line", "q_b", "q_a"}));
}

TEST_F(QuestsListTest, ClosingTheCompleteWindowConfirmsAndRemovesThePlainIcon)
{
    Load(QuestXml("q_a", Cluster("a"), "<rewards><Resource type=\"gold\" value=\"2\"/></rewards>"));
    MakeList();
    ASSERT_EQ(Icons(), (std::vector<std::string>{"q_a"}));
    Manager().OnEvent("open_cluster", "a", 1);
    // Completion is queued first; the window comes with the frames that follow.
    EXPECT_EQ(m_List->CompleteQueueSize(), 1u);
    ASSERT_TRUE(FramesUntil(*m_Parent,
                            [this] { return ModalChild<game::CQuestCompleteWindow>(*m_Parent) != nullptr; }));
    // An open complete window does not confirm the quest yet; closing it does.
    EXPECT_EQ(Quest("q_a").GetState().m_Confirmed.Get(), 0);

    m_Parent->CloseModalChild();
    EXPECT_EQ(Quest("q_a").GetState().m_Confirmed.Get(), 1);
    // The icon can no longer be found right after the close, while the item list is checked after
    // two more frames.
    EXPECT_EQ(m_List->FindIcon("q_a"), nullptr);
    Frames(*m_Parent, 2);
    EXPECT_TRUE(Icons().empty());
    // The confirmed quest must not bring its window up a second time.
    EXPECT_EQ(ModalChild<game::CQuestCompleteWindow>(*m_Parent), nullptr);
}

TEST_F(QuestsListTest, ALineShowsOneCompleteWindowPerChild)
{
    // The second child asks for nothing: it is complete as soon as the line moves on to it.
    Load(QuestXml("line", "",
                  QuestXml("l1", Cluster("a")) + QuestXml("l2", "") + QuestXml("l3", Cluster("c")),
                  "quest_line"));
    MakeList();
    // Completes l1. Closing its window moves the line to l2, which has no conditions and gets its
    // own window without a further event; closing that one leads to l3, which still waits for its
    // cluster.
    Manager().OnEvent("open_cluster", "a", 1);
    ASSERT_TRUE(FramesUntil(*m_Parent,
                            [this] { return ModalChild<game::CQuestCompleteWindow>(*m_Parent) != nullptr; }));
    m_Parent->CloseModalChild();
    ASSERT_TRUE(FramesUntil(*m_Parent,
                            [this] { return ModalChild<game::CQuestCompleteWindow>(*m_Parent) != nullptr; }));
    // A child of a line uses this template, where a plain quest's complete window uses
    // quest_simple_end_window.
    EXPECT_STREQ(ModalChild<game::CQuestCompleteWindow>(*m_Parent)->GetTemplateName(),
                 "quest_complete_window");
    m_Parent->CloseModalChild();
    // Frames in which a third window would have time to appear if l3 were wrongly taken as
    // complete.
    Frames(*m_Parent, 3);
    EXPECT_EQ(ModalChild<game::CQuestCompleteWindow>(*m_Parent), nullptr);
    // The line stays, on its third step.
    EXPECT_EQ(Icons(), (std::vector<std::string>{"line"}));
    EXPECT_EQ(game::questwin::CurrentChild(Quest("line"))->GetQuestId().View(), "l3");
}

TEST_F(QuestsListTest, TheRewardsMapFindsAndFeedsTheQuestSpendingAnArtefact)
{
    Player(0);
    Load(QuestXml("q_spend", "<c type=\"spend_artifact\" id=\"hammer\" amount=\"2\"/>"));
    MakeList();
    // The list is reached through the map's service interface here, and the icon it returns is
    // compared with the list's own.
    const std::shared_ptr<game::IMapQuestsList> seam = game::Service<game::IMapQuestsList>();
    EXPECT_EQ(seam->FindWidgetSpendingArtefact("hammer").get(), m_List->FindIcon("q_spend"));
    EXPECT_EQ(seam->FindWidgetSpendingArtefact("saw"), nullptr);
    // One of the two hammers asked for: the call reports that a quest took the progress, and the
    // condition stands at 1 of 2.
    EXPECT_TRUE(seam->AddQuestConditionProgress("hammer", 1));
    EXPECT_EQ(Quest("q_spend").GetCompleteConditions()[0]->GetProgress(), 1);
    seam->FlashPlainQuests();
    // The flash shows as one queued text on the plain quest's icon.
    EXPECT_EQ(m_List->FindIcon("q_spend")->GetTextQueue().size(), 1u);
}

} // namespace
} // namespace questwin_test
