// The decor quest's widget: at the top of the map's quests list while a period runs, with the time
// left; out of the list, and built afresh, once the period ends.

#include "Game/Decor/Windows/tests/DecorWindowsFixture.h"

#include "Game/Services/DecorQuestList.h"

namespace decor_windows_test
{
namespace
{

class CRecordingQuestList final : public game::IDecorQuestList
{
public:
    void ShowEntry(const ob::gui::WidgetPtr& widget) override
    {
        if (std::find(m_Entries.begin(), m_Entries.end(), widget.get()) == m_Entries.end())
            m_Entries.push_back(widget.get());
    }
    void RemoveEntry(const ob::gui::WidgetPtr& widget) override
    {
        m_Entries.erase(std::remove(m_Entries.begin(), m_Entries.end(), widget.get()), m_Entries.end());
    }
    std::vector<const ob::gui::CBaseWidget*> m_Entries;
};

class DecorQuestWidgetTest : public DecorWindowsTest
{
protected:
    void SetUp() override
    {
        DecorWindowsTest::SetUp();
        ASSERT_TRUE(m_Clips.AddGui("decor_quest_widget",
                                   "<?xml version=\"1.0\"?><GUI><box_widget id=\"decor_quest_widget\" "
                                   "hidden=\"true\" width=\"120\" height=\"120\">" +
                                       Abs("image_widget", "icon") + Abs("label_widget", "timer") +
                                       "</box_widget></GUI>",
                                   kButtonTemplates));
    }

    std::shared_ptr<CRecordingQuestList> m_List = std::make_shared<CRecordingQuestList>();
    game::CScopedService<game::IDecorQuestList> m_ListService{m_List};
};

TEST_F(DecorQuestWidgetTest, StandsInTheQuestsListWhileAPeriodRuns)
{
    game::CDecorQuest& quest = StartQuest();
    ASSERT_NE(quest.GetWidget(), nullptr);
    EXPECT_TRUE(m_List->m_Entries.empty()) << "locked: not listed";

    RunToActive();
    const ob::gui::WidgetPtr widget = quest.GetWidget();
    ASSERT_EQ(m_List->m_Entries, (std::vector<const ob::gui::CBaseWidget*>{widget.get()}));
    EXPECT_FALSE(widget->HasFlags(ob::gui::kWidgetHidden));
    Step(1000);
    EXPECT_EQ(Label(*widget, "timer"), os::Utf16ToUtf8(game::FormatHms(3599)));

    // Declining the time-out ends the period: the widget leaves the list and is made again.
    Step(3600 * 1000);
    ASSERT_TRUE(m_Windows->Close(game::CDecorQuest::kTimeOut, game::CDecorQuest::kExitOk));
    EXPECT_TRUE(m_List->m_Entries.empty());
    EXPECT_NE(quest.GetWidget(), widget);
    ASSERT_NE(quest.GetWidget(), nullptr);
    EXPECT_TRUE(quest.GetWidget()->HasFlags(ob::gui::kWidgetHidden));

    m_Quest.reset();
    EXPECT_TRUE(m_List->m_Entries.empty());
}

} // namespace
} // namespace decor_windows_test
