/*
 * Turns events and re-checks into progress of a trigger's conditions, and fires the trigger once
 * both lists are done. Feed and FeedAt hand an event to the unlock conditions first and to the
 * complete conditions only when the unlock list is done. A condition that completes calls back
 * into OnConditionDone, which announces the unlocking and then tries to fire. Actions may feed new
 * events while this runs, so flags are set before anything is emitted or executed.
 */
#include "Game/Triggers/CTrigger.h"

#include "Game/State/Classes/CTriggerState.h"
#include "Game/Triggers/ConditionIndex.h"
#include "Game/Triggers/Conditions.h"

#include "engine/core/CSettingsGroup.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <bit>

namespace game
{

CTrigger::CTrigger(const ob::core::CSettingsGroup& element, CTriggerState& state) : m_State(&state)
{
    m_Id = element.GetFixedString(ob::ShortString("id"));
    ReadConditions(element, "unlock_conditions", m_UnlockConditions);
    ReadConditions(element, "complete_conditions", m_CompleteConditions);
    // Counted before the handlers are connected, so unlock conditions already done at load do not
    // emit unlocked later. An empty unlock list counts as unlocked: 0 == 0.
    m_Unlocked = GetUnlockDone() == m_UnlockConditions.size();
    for (const auto* list : {&m_UnlockConditions, &m_CompleteConditions})
        for (const std::unique_ptr<CCondition>& condition : *list)
            condition->completed.Connect([this](const CCondition*) { OnConditionDone(); });
    if (const ob::core::CSettingsGroup* actions = element.FindGroup(ob::ShortString("actions")))
        for (const ob::core::SettingsGroupPtr& child : actions->GetChildren())
            if (std::unique_ptr<CAction> action = CreateAction(*child))
                m_Actions.push_back(std::move(action));
}

CTrigger::~CTrigger() = default;

void CTrigger::ReadConditions(const ob::core::CSettingsGroup& element, const char* list,
                              std::vector<std::unique_ptr<CCondition>>& out)
{
    const ob::core::CSettingsGroup* group = element.FindGroup(ob::ShortString(list));
    if (group == nullptr)
        return;
    // The conditions get their states from m_State, which is why the constructor sets it in its
    // initializer list.
    for (const ob::core::SettingsGroupPtr& child : group->GetChildren())
        out.push_back(CreateCondition(*m_State, *child));
}

uint32_t CTrigger::CountDone(const std::vector<std::unique_ptr<CCondition>>& conditions)
{
    // Counted from the states, so conditions sharing one state are done together.
    return static_cast<uint32_t>(std::count_if(conditions.begin(), conditions.end(),
                                               [](const std::unique_ptr<CCondition>& c)
                                               { return c->IsComplete(); }));
}

bool CTrigger::IsComplete() const
{
    return GetUnlockDone() == m_UnlockConditions.size() && GetCompleteDone() == m_CompleteConditions.size();
}

void CTrigger::OnConditionDone()
{
    if (!m_Unlocked && GetUnlockDone() == m_UnlockConditions.size())
    {
        // Set before the signal, so a listener that completes another condition does not cause a
        // second unlocked.
        m_Unlocked = true;
        unlocked.Emit(this);
    }
    FireIfComplete();
}

void CTrigger::FireIfComplete()
{
    if (m_Fired || !IsComplete())
        return;
    // Set before the actions run, because an action can feed events that lead back here. The flag
    // is not saved: after a load, finished conditions return early from Complete and so do not
    // fire the trigger again.
    m_Fired = true;
    for (const std::unique_ptr<CAction>& action : m_Actions)
        action->Execute();
    completed.Emit(this);
}

void CTrigger::CheckConditions()
{
    if (IsComplete())
        return;
    if (GetUnlockDone() != m_UnlockConditions.size())
        for (const std::unique_ptr<CCondition>& condition : m_UnlockConditions)
            condition->CheckNow();
    // Counted again, since the checks above may have finished the unlock list; one call can then
    // go through both lists.
    if (GetUnlockDone() == m_UnlockConditions.size())
        for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
            condition->CheckNow();
}

void CTrigger::Feed(EventKind kind, std::string_view name, std::string_view id, int32_t number)
{
    // States given this event already: a state shared by two conditions advances once.
    // An owner holds a handful of conditions: no allocation per event.
    boost::container::small_vector<const ConditionState*, 8> given;
    // The given list spans both calls of apply, so a state shared between an unlock and a complete
    // condition also advances once. The condition passed over emits no signals of its own, but the
    // counts include it.
    auto apply = [&](const std::vector<std::unique_ptr<CCondition>>& conditions)
    {
        boost::container::small_vector<CCondition*, 8> matching;
        for (const std::unique_ptr<CCondition>& condition : conditions)
            if (condition->GetType().View() == name && condition->GetId().View() == id &&
                std::find(given.begin(), given.end(), condition->GetState()) == given.end())
            {
                given.push_back(condition->GetState());
                matching.push_back(condition.get());
            }
        for (CCondition* condition : matching)
            condition->ApplyEvent(kind, number);
    };
    apply(m_UnlockConditions);
    // The event that finishes the unlock list also reaches the complete list, in full. For an
    // amount of 3, a fresh unlock condition needing 2 completes, and a fresh complete condition
    // needing 5 with the same type and id, but its own state, moves to 3.
    if (GetUnlockDone() == m_UnlockConditions.size())
        apply(m_CompleteConditions);
}

void CTrigger::FeedAt(EventKind kind, uint64_t positions, std::string_view name, std::string_view id,
                      int32_t number)
{
    using Index = CConditionIndex<CTrigger>;
    // The bits name the conditions whose names match, so matching by name gives the same feed.
    if ((positions & Index::kMatchByName) != 0)
    {
        Feed(kind, name, id, number);
        return;
    }
    // The same walk as Feed, over the named positions only (all below 63).
    const ConditionState* given[Index::kNamedPositions];
    size_t givenCount = 0;
    auto apply = [&](const std::vector<std::unique_ptr<CCondition>>& conditions, uint64_t bits)
    {
        CCondition* matching[Index::kNamedPositions];
        size_t count = 0;
        // Takes the lowest set bit and then clears it: bits 1010 visit positions 1 and 3.
        for (; bits != 0; bits &= bits - 1)
        {
            CCondition* condition = conditions[static_cast<size_t>(std::countr_zero(bits))].get();
            const ConditionState* state = condition->GetState();
            if (std::find(given, given + givenCount, state) == given + givenCount)
            {
                given[givenCount++] = state;
                matching[count++] = condition;
            }
        }
        for (size_t i = 0; i < count; ++i)
            matching[i]->ApplyEvent(kind, number);
    };
    const size_t unlockCount = m_UnlockConditions.size();
    // Shifting a 64-bit value by 64 or more is undefined. With that many unlock conditions no bit
    // is left for the complete list anyway.
    const bool allUnlock = unlockCount >= 64;
    // The low bits are the unlock list and the rest the complete list. With 2 unlock conditions,
    // positions 1101 give 01, unlock condition 0, and after the shift 11, complete conditions 0
    // and 1.
    apply(m_UnlockConditions, allUnlock ? positions : positions & ((uint64_t{1} << unlockCount) - 1));
    if (GetUnlockDone() == unlockCount && !allUnlock)
        apply(m_CompleteConditions, positions >> unlockCount);
}

bool CTrigger::HasCondition(std::string_view type, std::string_view id) const
{
    for (const auto* list : {&m_UnlockConditions, &m_CompleteConditions})
        for (const std::unique_ptr<CCondition>& condition : *list)
            if (condition->GetType().View() == type && condition->GetId().View() == id)
                return true;
    return false;
}

void CTrigger::ForEachConditionKey(
    const std::function<void(std::string_view type, std::string_view id)>& visit) const
{
    // Unlock conditions come first, the order in which FeedAt reads its bits; a key held by two
    // conditions is visited twice.
    for (const auto* list : {&m_UnlockConditions, &m_CompleteConditions})
        for (const std::unique_ptr<CCondition>& condition : *list)
            visit(condition->GetType().View(), condition->GetId().View());
}

void CTrigger::FeedStringEvent(std::string_view name, std::string_view id)
{
    // The number is unused for this kind, so 0 is passed.
    Feed(EventKind::String, name, id, 0);
}

void CTrigger::FeedAmountEvent(std::string_view name, std::string_view id, int32_t amount)
{
    Feed(EventKind::Amount, name, id, amount);
}

void CTrigger::FeedValueEvent(std::string_view name, std::string_view id, int32_t value)
{
    Feed(EventKind::Value, name, id, value);
}

void CTrigger::ConnectCompleted(std::function<void()> handler)
{
    if (handler)
        completed.Connect([handler = std::move(handler)](CTrigger*) { handler(); });
}

} // namespace game
