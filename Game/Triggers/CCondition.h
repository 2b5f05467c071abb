#pragma once
// game::CCondition: one requirement of a quest or a trigger ("collect 5 wood", "pass the blocker
// gate_01"), with its progress towards an amount kept in the saved game (`game::ConditionState`).
// The owner matches each event against the condition's type and id and then completes it, adds to
// it or sets its progress; some types also re-check the game directly (CheckNow) or mirror the
// player's inventory (RefreshFromInventory). Skipping a condition costs gems, priced by
// "properties/quests/skip_costs.xml".
//
// The subclasses of the type table are in Conditions.h; CreateCondition builds them. Main thread only.

#include "Game/Windows/Common/CSignal.h"

#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CGameArtefact;
struct ConditionState;

// How an event reaches a condition: a plain event completes it, an amount adds to its progress, a
// value sets it.
enum class ConditionEventKind
{
    String,
    Amount,
    Value,
};

class CCondition
{
public:
    explicit CCondition(const ob::core::CSettingsGroup& element);
    virtual ~CCondition();
    CCondition(const CCondition&) = delete;
    CCondition& operator=(const CCondition&) = delete;

    // Binds the saved state (kept, not owned). Until then the condition keeps a state of its own.
    virtual void SetState(ConditionState* state);
    virtual int32_t GetProgress() const;
    virtual ob::WString GetDescription() const;
    // Gems to complete it now; 0 when it cannot be skipped now.
    virtual int32_t GetSkipPrice() const;
    // Nothing for n <= 0 or once complete; otherwise adds n, emits changed, completes at the amount.
    virtual void AddProgress(int32_t n);
    virtual void RefreshFromInventory() {}
    // Nothing once complete; stores v, and at the amount or above completes (v below the amount
    // emits nothing).
    virtual void SetProgress(int32_t v);
    virtual void GoTo() {}
    virtual ob::ShortString GetIconName() const { return {}; }
    virtual bool MatchesArtefact(const ob::ShortString&) const { return false; }
    // The player's artefact of the condition's id; null when none.
    virtual const CGameArtefact* GetArtefact() const;
    virtual void CheckNow() {}

    // Progress to the amount, emitting changed and then completed; nothing once complete.
    void Complete();
    // The event's effect by its kind (number is the amount or the value).
    void ApplyEvent(ConditionEventKind kind, int32_t number);
    // Artefacts handed over to the condition: the base AddProgress, whatever the type.
    void AddSpentArtefacts(int32_t n);

    bool IsComplete() const;
    const ob::ShortString& GetId() const { return m_Id; }
    const ob::ShortString& GetType() const { return m_Type; }
    int32_t GetAmount() const { return m_Amount; }
    bool IsInventory() const { return m_Inventory; }
    bool IsCollect() const { return m_Collect; }
    float GetSkipPricePerUnit() const { return m_SkipPrice; }
    float GetDiscount() const { return m_Discount; }
    ConditionState* GetState() const { return m_State; }
    // The factory made the state for this condition: the saved game had none.
    bool IsStateNew() const { return m_StateIsNew; }
    void SetStateIsNew(bool isNew) { m_StateIsNew = isNew; }

    // Callbacks take the condition.
    CSignal<const CCondition*> completed;
    CSignal<const CCondition*> changed;

protected:
    // The base price rule: 0 when complete, without a price or while a tutorial step runs; else the
    // discounted price of the missing units, at least 1.
    int32_t GetBaseSkipPrice() const;
    void AddProgressSteps(int32_t n);
    // Progress written without a signal (the collect counts of some types).
    void StoreProgress(int32_t v);
    void MarkComplete();

    ConditionState* m_State = nullptr;
    ob::ShortString m_Id;
    int32_t m_Amount = 1;
    bool m_Inventory = false;
    float m_SkipPrice = 0.0f;
    float m_Discount = 0.0f;
    bool m_Collect = false;
    ob::ShortString m_Type;
    ob::WString m_Description;

private:
    std::unique_ptr<ConditionState> m_OwnState;
    bool m_StateIsNew = false;
};

// The whole number of an attribute: none when absent, 0 when empty; a text that is no whole number
// is logged once (channel "game", with the element, the key and the text) and reads as absent.
std::optional<int32_t> ReadConditionInt(const ob::core::CSettingsGroup& element, const char* key);

// The two texts one after the other, cut to a short string.
ob::ShortString JoinIds(std::string_view first, std::string_view second);

// The price rule of skipping: (1 - discount / 100) x (missing x price) in single precision,
// truncated, at least 1; 0 when the price is not above 0. Clamped to the 32-bit range: a price or
// an amount from data may be huge.
int32_t ComputeSkipPrice(int64_t missing, float price, float discount);

} // namespace game
