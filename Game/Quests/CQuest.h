#pragma once
// game::CQuest: a task the player is given on the map. It becomes available once its unlock
// conditions are done and it is enabled (the quest manager enables it when it promotes it), it is
// complete once its complete conditions are done while available, and confirming it grants its
// reward fund. Its progress lives in its saved `game::QuestState`; the conditions are built by
// `game::CreateCondition` on that state.
//
// Events reach a quest through the trigger manager (it is the manager's `ITriggerQuest`). The
// matching conditions of each list are collected before any of them changes, because a change can
// emit signals that reach the quest manager and other quests; the unlock list goes first, so the
// event that unlocks a quest can count for its complete list in the same call.
//
// A quest may also carry balance-mode rules: a named artefact guaranteed to drop in a named
// hidden-object scene once every so many rounds. Their counters and switch-off flags are in the
// saved state.
//
// Quests are held shared (the trigger manager's deferred calls keep them), live until the quest
// manager drops them, and run on the main thread only.

#include "Game/Economy/CFund.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/State/CSavableMap.h"
#include "Game/State/Classes/CMapState.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Common/CSignal.h"

#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

struct QuestState;
class CCompositeQuest;

inline constexpr char kQuestGiversPath[] = "properties/quests/quest_givers.xml";

// A character shown beside a quest's texts: the quest windows show the portrait widget of its id.
struct QuestGiver
{
    ob::ShortString id;
    ob::WString name;
};

using QuestGiverTable = std::map<ob::ShortString, QuestGiver>;
using LootSessions = gamestate::CSavableMap<ob::ShortString, int>;

class CQuest : public ITriggerQuest, public std::enable_shared_from_this<CQuest>
{
public:
    // Reads the quest element; a quest line passes itself as the parent of its children, with the
    // child's 1-based place among them.
    CQuest(const ob::core::CSettingsGroup& element, QuestState& state, CCompositeQuest* parent,
           int32_t numberInLine);
    ~CQuest() override;
    CQuest(const CQuest&) = delete;
    CQuest& operator=(const CQuest&) = delete;

    // ---- the giver table
    // Fills the table from kQuestGiversPath while it is empty.
    static void LoadQuestGivers();
    // The givers of the first "quest_givers" element of the document, depth first; a later id
    // replaces an earlier one.
    static QuestGiverTable ReadQuestGivers(const ob::core::CSettingsGroup& document);
    // Replaces the table (a test's givers).
    static void SetQuestGivers(QuestGiverTable table);
    // The giver of that id; an unknown id is logged and gives an empty record.
    static const QuestGiver& GetGiver(const ob::ShortString& id);

    // ---- accessors (a quest line answers from its current child)
    virtual const ob::WString& GetDescription() const { return m_Description; }
    virtual const ob::WString& GetEndDescription() const { return m_EndDescription; }
    virtual const ob::ShortString& GetIcon() const { return m_Icon; }
    virtual const ob::ShortString& GetSmallIcon() const { return m_SmallIcon; }
    virtual const CFund& GetRewards() const { return m_Rewards; }
    virtual const QuestGiver& GetGiverRecord() const { return m_Giver; }
    virtual const QuestGiver& GetEndGiverRecord() const { return m_EndGiver; }
    virtual const std::vector<BalanceModeRule>& GetBalanceModeRules() const { return m_BalanceModeRules; }
    virtual LootSessions& GetLootSessions() const;
    virtual QuestState& GetState() const { return *m_State; }

    // Unlock conditions done and "enabled".
    bool IsAvailable() const override;
    // Available with every complete condition done, or "confirmed".
    bool IsComplete() const override;
    bool IsQuestLine() const override { return false; }
    virtual bool IsRead() const;
    // Sets "read" once, emitting read.
    virtual void MarkRead();
    // The share of each complete condition's progress, in single precision; 0 without conditions.
    virtual float GetProgress() const;
    virtual const std::vector<std::unique_ptr<CCondition>>& GetCompleteConditions() const
    {
        return m_CompleteConditions;
    }
    // "confirmed", then "complete_quest" is queued with the trigger manager.
    virtual void Confirm();
    // The reward fund falling onto the current screen's drop manager.
    virtual void DropRewards();
    void OnEvent(std::string_view name, std::string_view id) override;
    void OnEventAmount(std::string_view name, std::string_view id, int amount) override;
    void OnEventValue(std::string_view name, std::string_view id, int value) override;
    // The type and id of every condition an event can change here (a line's quests included).
    virtual void
    ForEachConditionKey(const std::function<void(std::string_view type, std::string_view id)>& visit) const;
    // Enables the quest; the first time also queues "quest_available" and asks for a collect refresh.
    virtual void Activate();
    // The first complete condition about the artefact; null when none.
    virtual CCondition* FindConditionForArtefact(const ob::ShortString& artefact) const;
    // When complete and not confirmed: the fund's resources, then its artefacts, to the player, then
    // Confirm. The fund's collections are not credited.
    virtual void GiveRewards();
    // Re-checks the game now: the unlock conditions, then the complete conditions that may count.
    virtual void CheckConditions();
    // Once after the first activation: the inventory conditions re-read the player's inventory.
    void RefreshCollectConditions() override;

    // ---- balance mode (over the current child's rules and state for a quest line)
    // One round more on the counter of each distinct artefact of the scene's rules.
    void CountBalanceModeRound(const ob::ShortString& scene);
    // The artefacts that drop now in that scene.
    std::vector<CGameArtefact> CollectBalanceModeLoot(const ob::ShortString& scene);
    // The artefacts the scene's rules may drop.
    std::set<ob::ShortString> GetBalanceModeArtefacts(const ob::ShortString& scene);

    // ---- ITriggerQuest
    std::string GetId() const override { return std::string(m_Id.View()); }
    std::string GetLineId() const override;

    const ob::ShortString& GetQuestId() const { return m_Id; }
    const ob::ShortString& GetNextQuest() const { return m_NextQuest; }
    const ob::WString& GetName() const { return m_Name; }
    bool DisablesBackgroundQuests() const { return m_DisableBackgroundQuests; }
    int32_t GetNumberInLine() const { return m_NumberInLine; }
    CCompositeQuest* GetParent() const { return m_Parent; }
    CQuest* GetPreviousQuest() const { return m_PreviousQuest; }
    void SetPreviousQuest(CQuest* quest) { m_PreviousQuest = quest; }
    const std::vector<std::unique_ptr<CCondition>>& GetUnlockConditions() const { return m_UnlockConditions; }
    // Every unlock condition is done (whether or not the quest is enabled).
    bool IsUnlocked() const;
    bool IsRefreshPending() const { return m_RefreshPending; }

    // Callbacks take the quest.
    CSignal<CQuest*> completed;
    CSignal<CQuest*> unlocked;
    CSignal<CQuest*> read;
    CSignal<CQuest*> changed;

protected:
    using EventKind = ConditionEventKind;
    // The event to this quest's own lists (not to a line's children).
    void FeedOwn(EventKind kind, std::string_view name, std::string_view id, int32_t number);
    // This quest's own Confirm, CheckConditions and Activate, which a quest line also runs on itself.
    void ConfirmOwn();
    void CheckOwnConditions();
    void ActivateOwn();
    void DropFund(const CFund& fund) const;
    // The state's "confirmed" is not 0.
    bool IsConfirmed() const;
    std::shared_ptr<ITriggerQuest> Self();

    QuestState* m_State = nullptr;

private:
    void ReadConditions(const ob::core::CSettingsGroup& element, const char* list,
                        std::vector<std::unique_ptr<CCondition>>& out);
    void ReadBalanceModeRules(const ob::core::CSettingsGroup& element);
    void OnUnlockConditionDone();
    void OnCompleteConditionDone();
    static int32_t CountDone(const std::vector<std::unique_ptr<CCondition>>& conditions);
    bool IsRuleActive(const BalanceModeRule& rule) const;
    bool PassesConditionTest(const BalanceModeRule& rule);
    bool PassesInventoryTest(const BalanceModeRule& rule);
    void SwitchOff(const BalanceModeRule& rule);

    CCompositeQuest* m_Parent = nullptr;
    std::vector<std::unique_ptr<CCondition>> m_UnlockConditions;
    std::vector<std::unique_ptr<CCondition>> m_CompleteConditions;
    int32_t m_CompleteDone = 0;
    int32_t m_UnlockDone = 0;
    std::vector<BalanceModeRule> m_BalanceModeRules;
    ob::ShortString m_Id;
    ob::ShortString m_NextQuest;
    bool m_DisableBackgroundQuests = false;
    ob::WString m_Name;
    ob::WString m_Description;
    ob::WString m_EndDescription;
    ob::ShortString m_Icon;
    ob::ShortString m_SmallIcon;
    QuestGiver m_Giver;
    QuestGiver m_EndGiver;
    CFund m_Rewards;
    int32_t m_NumberInLine = 0;
    CQuest* m_PreviousQuest = nullptr;
    bool m_RefreshPending = false;
};

} // namespace game
