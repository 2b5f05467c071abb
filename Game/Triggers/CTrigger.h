#pragma once
// game::CTrigger: a small rule. When all of its unlock conditions and then all of its complete
// conditions are done, it runs its actions once, in order, and emits completed. Its progress is the
// saved states of its conditions (in its `game::CTriggerState`, which lives in the game state or in
// its owner's state and must outlive it); a condition already complete at load counts as done
// without firing, so loading never runs actions.
//
// Events reach it as string (matching conditions complete), amount (AddProgress) or value
// (SetProgress) events. The matching conditions are collected before any of them changes, since a
// completion may run actions that feed further events. A saved state shared by two conditions of
// the trigger takes each event once. The done counts are counted from the states, so conditions
// sharing a state (also with a trigger of the same id, which shares its saved state) are done together. It
// fires when a condition's completion makes both lists done; loading emits nothing, so a trigger complete at
// load (or one with no conditions at all) never fires. Main thread only.

#include "Game/Services/MapServices.h"
#include "Game/Triggers/CAction.h"
#include "Game/Triggers/CCondition.h"
#include "Game/Windows/Common/CSignal.h"

#include "engine/ObString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CTriggerState;

class CTrigger : public IMapTrigger
{
public:
    // Reads "id", "unlock_conditions", "complete_conditions" and "actions" (each missing one is an
    // empty list).
    CTrigger(const ob::core::CSettingsGroup& element, CTriggerState& state);
    ~CTrigger() override;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    // Both lists done (so a trigger with no conditions at all is complete, and never fires).
    bool IsComplete() const override;
    // Re-checks the game now: the unlock conditions while they are not all done, then, once they
    // are, the complete conditions.
    void CheckConditions() override;
    // The map's buildings wait for their unlock trigger through this.
    void ConnectCompleted(std::function<void()> handler) override;

    // A condition of that type and id, in either list: the only kind an event can change.
    bool HasCondition(std::string_view type, std::string_view id) const;
    // The type and id of every unlock and complete condition, in order.
    void
    ForEachConditionKey(const std::function<void(std::string_view type, std::string_view id)>& visit) const;
    void FeedStringEvent(std::string_view name, std::string_view id);
    void FeedAmountEvent(std::string_view name, std::string_view id, int32_t amount);
    void FeedValueEvent(std::string_view name, std::string_view id, int32_t value);
    // The same, for the conditions the index found at these positions (CConditionIndex's bits), in
    // the order of ForEachConditionKey.
    void FeedAt(ConditionEventKind kind, uint64_t positions, std::string_view name, std::string_view id,
                int32_t number);

    const ob::ShortString& GetId() const { return m_Id; }
    CTriggerState& GetState() const { return *m_State; }
    const std::vector<std::unique_ptr<CCondition>>& GetUnlockConditions() const { return m_UnlockConditions; }
    const std::vector<std::unique_ptr<CCondition>>& GetCompleteConditions() const
    {
        return m_CompleteConditions;
    }
    const std::vector<std::unique_ptr<CAction>>& GetActions() const { return m_Actions; }
    // The conditions of each list whose state is complete.
    uint32_t GetUnlockDone() const { return CountDone(m_UnlockConditions); }
    uint32_t GetCompleteDone() const { return CountDone(m_CompleteConditions); }

    // Callbacks take the trigger.
    CSignal<CTrigger*> completed; // once, when it fires
    CSignal<CTrigger*> unlocked;  // when the last unlock condition is done

    // How many manager lists hold it; the manager skips a trigger removed during a walk.
    int m_ManagerEntries = 0;

private:
    using EventKind = ConditionEventKind;

    void ReadConditions(const ob::core::CSettingsGroup& element, const char* list,
                        std::vector<std::unique_ptr<CCondition>>& out);
    void OnConditionDone();
    void FireIfComplete();
    void Feed(EventKind kind, std::string_view name, std::string_view id, int32_t number);
    static uint32_t CountDone(const std::vector<std::unique_ptr<CCondition>>& conditions);

    CTriggerState* m_State = nullptr;
    std::vector<std::unique_ptr<CCondition>> m_UnlockConditions;
    std::vector<std::unique_ptr<CCondition>> m_CompleteConditions;
    bool m_Unlocked = false; // all unlock conditions were done when last counted
    std::vector<std::unique_ptr<CAction>> m_Actions;
    ob::ShortString m_Id;
    bool m_Fired = false;
};

} // namespace game
