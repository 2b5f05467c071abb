#pragma once
// game::CQuestManager: every quest and quest line of the game, read from kQuestsPath at start-up,
// and the two lists the player sees: the active quests (the map's quest list) and the waiting quests
// (unlocked, not yet shown). At most four plain quests are active at a time; waiting quests are
// promoted in a fixed order as places free up, a completed quest's follow-up first. Quest lines are
// always enabled and take none of the four places.
//
// The manager also answers lookups by quest id, fans events out to all quests and gathers the
// balance-mode loot of the active quests. It holds its quests shared, so the trigger manager's walks
// and deferred calls keep them valid. One per process; main thread only.

#include "Game/Quests/CCompositeQuest.h"
#include "Game/Quests/CQuest.h"
#include "Game/Triggers/ConditionIndex.h"

#include <list>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

namespace game
{

class CQuestsListState;

inline constexpr char kQuestsPath[] = "properties/quests/quests.xml";

class CQuestManager
{
public:
    static CQuestManager& Instance();

    // Reads kQuestsPath into the game state's "quests_state" (once, by the game data load, after
    // the triggers). A missing file or game state gives no quests, logged.
    void LoadQuests();
    // The same from a document, replacing what an earlier load built: each "quest" and "quest_line"
    // child of its root "quests", in order.
    void LoadQuests(const ob::core::CSettingsGroup& document, CQuestsListState& state);
    // Activates the active quests, then re-checks and rewards every quest (once the map exists).
    void Start();
    // Promotes waiting quests, in the waiting order, while fewer than four plain quests are active.
    void PromoteWaitingQuests();

    // A plain quest, a quest line or a child of a line; null for an unknown or empty id.
    CQuest* FindQuest(std::string_view id) const;
    std::shared_ptr<CQuest> FindQuestShared(std::string_view id) const;
    // A child of a line is available when it and its line are.
    bool IsQuestAvailable(std::string_view id) const;
    bool IsQuestComplete(std::string_view id) const;
    // The current child of the active quest line nearest the end of the active list; "no_quest".
    ob::ShortString GetCurrentStoryQuestId() const;
    // OnEventAmount on every plain quest, then every quest line.
    void OnEvent(std::string_view name, std::string_view id, int32_t amount);
    // The "heart" of the rewards of every confirmed quest, line and child.
    int32_t GetEarnedHearts() const;

    // ---- balance mode over the active quests, in order
    void CountBalanceModeRound(const ob::ShortString& scene);
    std::vector<CGameArtefact> CollectBalanceModeLoot(const ob::ShortString& scene);
    std::set<ob::ShortString> GetBalanceModeArtefacts(const ob::ShortString& scene);

    // Sorted by id.
    const std::vector<std::shared_ptr<CQuest>>& GetQuests() const { return m_Quests; }
    const std::vector<std::shared_ptr<CCompositeQuest>>& GetQuestLines() const { return m_QuestLines; }
    // The plain quests, then the quest lines, holding a condition of that type and id, in list
    // order, held by the answer; null when none does.
    CConditionIndex<CQuest>::OwnersPtr GetQuestsFor(std::string_view type, std::string_view id) const
    {
        return m_Index.Find(type, id);
    }
    const std::list<std::shared_ptr<CQuest>>& GetActiveQuests() const { return m_Active; }
    const std::list<std::shared_ptr<CQuest>>& GetWaitingQuests() const { return m_Waiting; }
    CQuest* GetLastCompleted() const { return m_LastCompleted; }
    // Set whenever the active list changes; its readers clear it.
    bool IsListChanged() const { return m_ListChanged; }
    void SetListChanged(bool changed) { m_ListChanged = changed; }
    // Set when a plain quest joins the waiting list; its readers promote and clear it.
    bool IsPromotionPending() const { return m_PromotionPending; }
    void SetPromotionPending(bool pending) { m_PromotionPending = pending; }

    // The waiting order: a goes before b. A strict weak order (the tests check it).
    bool WaitsBefore(const CQuest& a, const CQuest& b) const;

    // Drops every quest (the game's shutdown, tests).
    void Clear();

    // Callbacks take the quest.
    CSignal<CQuest*> questActivated;
    CSignal<CQuest*> questCompleted;

private:
    CQuestManager() = default;

    void Settle(const std::shared_ptr<CQuest>& quest, bool line);
    void OnQuestUnlocked(CQuest* quest);
    void OnQuestCompleted(CQuest* quest);
    void OnLineCompleted(CCompositeQuest* line);
    static std::shared_ptr<CQuest> Shared(CQuest* quest);
    CQuest* FindPlain(std::string_view id) const;

    std::vector<std::shared_ptr<CQuest>> m_Quests;
    std::vector<std::shared_ptr<CCompositeQuest>> m_QuestLines;
    // Both lists never change between loads, so the index is built once per load.
    CConditionIndex<CQuest> m_Index;
    std::list<std::shared_ptr<CQuest>> m_Active;
    bool m_ListChanged = false;
    std::list<std::shared_ptr<CQuest>> m_Waiting;
    bool m_PromotionPending = false;
    CQuest* m_LastCompleted = nullptr;
};

} // namespace game
