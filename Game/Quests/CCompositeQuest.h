#pragma once
// game::CCompositeQuest: a quest line, a quest made of child quests the player plays one at a time in
// document order. The line has its own texts, givers, conditions and rewards; its current child is
// the first of its pending children, and the accessors answer from that child while there is one.
// Only the current child is ever enabled, so each child becomes available in turn as the line's
// Confirm steps on. A line is always enabled and takes none of the quest manager's four places.
// Main thread only.

#include "Game/Quests/CQuest.h"

#include <list>
#include <memory>

namespace game
{

struct QuestLineState;

class CCompositeQuest : public CQuest
{
public:
    // Reads the line's own part and then each "quest" child; "enabled" is cleared on every
    // incomplete child.
    CCompositeQuest(const ob::core::CSettingsGroup& element, QuestLineState& state);
    ~CCompositeQuest() override;

    const ob::WString& GetDescription() const override;
    const ob::WString& GetEndDescription() const override;
    const ob::ShortString& GetIcon() const override;
    const ob::ShortString& GetSmallIcon() const override;
    const CFund& GetRewards() const override;
    const QuestGiver& GetGiverRecord() const override;
    const QuestGiver& GetEndGiverRecord() const override;
    const std::vector<BalanceModeRule>& GetBalanceModeRules() const override;
    LootSessions& GetLootSessions() const override;
    QuestState& GetState() const override;
    // Every child counted done with none pending, or "confirmed".
    bool IsComplete() const override;
    bool IsQuestLine() const override { return true; }
    bool IsRead() const override;
    void MarkRead() override;
    float GetProgress() const override;
    const std::vector<std::unique_ptr<CCondition>>& GetCompleteConditions() const override;
    // Confirms the current child and enables and activates the next; the last one confirms the line.
    void Confirm() override;
    void DropRewards() override;
    // Nothing once complete; otherwise the line's own conditions, then every child.
    void OnEvent(std::string_view name, std::string_view id) override;
    void OnEventAmount(std::string_view name, std::string_view id, int amount) override;
    void OnEventValue(std::string_view name, std::string_view id, int value) override;
    void ForEachConditionKey(
        const std::function<void(std::string_view type, std::string_view id)>& visit) const override;
    void Activate() override;
    CCondition* FindConditionForArtefact(const ob::ShortString& artefact) const override;
    void GiveRewards() override;
    void CheckConditions() override;
    void RefreshCollectConditions() override;

    // The first pending child; null when none.
    CQuest* GetCurrentChild() const;
    const std::list<std::shared_ptr<CQuest>>& GetChildren() const { return m_Children; }
    const std::list<CQuest*>& GetPendingChildren() const { return m_Pending; }
    int32_t GetChildrenTotal() const { return m_ChildrenTotal; }
    int32_t GetChildrenDone() const { return m_ChildrenDone; }
    QuestLineState& GetLineState() const { return *m_LineState; }

    // Callbacks take the line: its last child was confirmed.
    CSignal<CCompositeQuest*> lineCompleted;

private:
    void OnChildUnlocked(CQuest* child);
    void OnChildCompleted(CQuest* child);
    void ConfirmLine();

    QuestLineState* m_LineState = nullptr;
    std::list<std::shared_ptr<CQuest>> m_Children;
    std::list<CQuest*> m_Pending; // children of m_Children
    int32_t m_ChildrenTotal = 0;
    int32_t m_ChildrenDone = 0;
};

} // namespace game
