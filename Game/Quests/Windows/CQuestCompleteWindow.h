#pragma once
// game::CQuestCompleteWindow ("quest_complete_window" for a quest line, "quest_simple_end_window"
// otherwise): shown by the map's quest list when a listed quest is complete, with the end giver, the
// title, the end description, the completed conditions (game::CQuestCompleteWidget rows) and the
// rewards. Closing it is the player's acknowledgement; the window changes no game state itself and
// closes with result 0. Main thread only.

#include "Game/Quests/Windows/CQuestWindow.h"

namespace game
{

class CQuestCompleteWindow : public CWindow
{
public:
    static constexpr int kRewardSlots = 4;

    explicit CQuestCompleteWindow(CQuest& quest);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Show() override;

    void ShowEndGiver();
    void Fill(CQuest& quest);

    CQuest& GetQuest() const { return *m_Quest; }
    const char* GetTemplateName() const { return m_TemplateName; }
    const RewardButtonMap& GetRewardButtons() const { return m_RewardButtons; }

private:
    const char* m_TemplateName;
    std::shared_ptr<CQuest> m_Quest;
    ob::gui::WidgetPtr m_ShownGiver;
    float m_GiverOffset = 0.0f;
    RewardButtonMap m_RewardButtons;
};

class CQuestCompleteWidget : public ob::gui::CWidget
{
public:
    explicit CQuestCompleteWidget(const CCondition& condition);

    const CCondition& GetCondition() const { return *m_Condition; }

private:
    const CCondition* m_Condition;
};

} // namespace game
