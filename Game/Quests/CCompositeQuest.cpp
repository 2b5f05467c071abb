/*
 * Runs a line of child quests as one quest. The constructor builds the children, counts the
 * complete ones as done and queues the unlocked rest in m_Pending; the front of that list is the
 * current child, and most accessors answer from it. Events go to the line's own conditions and
 * then to every child, while signals from the children come back through handlers that emit the
 * line's own signals. Confirm moves the front on, and once every child is done with none pending,
 * ConfirmLine marks the line itself confirmed.
 */
#include "Game/Quests/CCompositeQuest.h"

#include "Game/State/Classes/QuestState.h"
#include "Game/Triggers/CTriggerManager.h"

#include "engine/core/CSettingsGroup.h"

#include <algorithm>

namespace game
{

// The base gets no parent and number 0, since the line is not a child itself. m_LineState points
// to the same state object as the base; it is needed because GetState answers with the current
// child's state.
CCompositeQuest::CCompositeQuest(const ob::core::CSettingsGroup& element, QuestLineState& state)
    : CQuest(element, state, nullptr, 0), m_LineState(&state)
{
    state.m_Enabled.Set(true);
    for (const ob::core::SettingsGroupPtr& node : element.GetChildren())
    {
        if (node->GetName().View() != "quest")
            continue;
        // Counted before the child is built, so numbers start at 1 and follow document order,
        // complete children included.
        ++m_ChildrenTotal;
        QuestState& childState = state.GetChildQuestState(node->GetFixedString(ob::ShortString("id")));
        auto child = std::make_shared<CQuest>(*node, childState, this, m_ChildrenTotal);
        // Asked while the saved "enabled" flag still stands: a child with all conditions met but
        // not yet confirmed is complete only while enabled, so clearing the flag first would lose
        // it from the done count.
        if (child->IsComplete())
            ++m_ChildrenDone;
        else
        {
            child->unlocked.Connect([this](CQuest* quest) { OnChildUnlocked(quest); });
            child->completed.Connect([this](CQuest* quest) { OnChildCompleted(quest); });
            child->changed.Connect([this](CQuest*) { changed.Emit(this); });
            if (child->IsUnlocked())
                m_Pending.push_back(child.get());
            childState.m_Enabled.Set(false);
        }
        m_Children.push_back(std::move(child));
    }
    // Only the front is enabled. With three unlocked children and the first already done,
    // m_Pending holds the second and third, and the second is switched on here.
    if (IsUnlocked() && state.m_Enabled.Get() && !m_Pending.empty())
        m_Pending.front()->GetState().m_Enabled.Set(true);
}

CCompositeQuest::~CCompositeQuest() = default;

// The pointer is owned by m_Children, and the answer changes when Confirm removes the front, so it
// should not be kept across a Confirm.
CQuest* CCompositeQuest::GetCurrentChild() const
{
    return m_Pending.empty() ? nullptr : m_Pending.front();
}

// ---- accessors: the current child's while there is one

const ob::WString& CCompositeQuest::GetDescription() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetDescription() : CQuest::GetDescription();
}

const ob::WString& CCompositeQuest::GetEndDescription() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetEndDescription() : CQuest::GetEndDescription();
}

const ob::ShortString& CCompositeQuest::GetIcon() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetIcon() : CQuest::GetIcon();
}

const ob::ShortString& CCompositeQuest::GetSmallIcon() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetSmallIcon() : CQuest::GetSmallIcon();
}

const CFund& CCompositeQuest::GetRewards() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetRewards() : CQuest::GetRewards();
}

const QuestGiver& CCompositeQuest::GetGiverRecord() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetGiverRecord() : CQuest::GetGiverRecord();
}

const QuestGiver& CCompositeQuest::GetEndGiverRecord() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetEndGiverRecord() : CQuest::GetEndGiverRecord();
}

const std::vector<BalanceModeRule>& CCompositeQuest::GetBalanceModeRules() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetBalanceModeRules() : CQuest::GetBalanceModeRules();
}

LootSessions& CCompositeQuest::GetLootSessions() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetLootSessions() : CQuest::GetLootSessions();
}

// Writes through this reference land in the current child's state. The line's own flags are
// reached through m_LineState.
QuestState& CCompositeQuest::GetState() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetState() : CQuest::GetState();
}

const std::vector<std::unique_ptr<CCondition>>& CCompositeQuest::GetCompleteConditions() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetCompleteConditions() : CQuest::GetCompleteConditions();
}

bool CCompositeQuest::IsRead() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr && child->IsRead();
}

float CCompositeQuest::GetProgress() const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->GetProgress() : 0.0f;
}

CCondition* CCompositeQuest::FindConditionForArtefact(const ob::ShortString& artefact) const
{
    const CQuest* child = GetCurrentChild();
    return child != nullptr ? child->FindConditionForArtefact(artefact) : nullptr;
}

// ---- the line

bool CCompositeQuest::IsComplete() const
{
    // Both tests matter: a child that is still locked is not pending, so an empty list alone does
    // not end the line. With 1 of 3 done and none pending, 1 differs from 3 and the line stays
    // open. A line without children is complete at once.
    return (m_ChildrenDone == m_ChildrenTotal && m_Pending.empty()) || IsConfirmed();
}

void CCompositeQuest::MarkRead()
{
    CQuest* child = GetCurrentChild();
    if (child == nullptr || child->IsRead())
        return;
    child->MarkRead();
    // The signal carries the line, not the child, so listeners see the quest they know.
    read.Emit(this);
}

void CCompositeQuest::ConfirmLine()
{
    // Set before anything is told, so IsConfirmed already holds for the listeners and the callers'
    // test keeps the line from being confirmed twice.
    m_LineState->m_Confirmed.Set(1);
    if (std::shared_ptr<ITriggerQuest> self = Self())
        CTriggerManager::Instance().QueueQuestCompleted(std::move(self));
    lineCompleted.Emit(this);
}

void CCompositeQuest::Confirm()
{
    // Held: the listeners of the steps below may drop the line's owner.
    const std::shared_ptr<CQuest> keep = weak_from_this().lock();
    if (CQuest* child = GetCurrentChild())
    {
        // Counted only for a child actually confirmed, so done never passes the total.
        ++m_ChildrenDone;
        // Confirmed while still at the front, so the line's accessors answer from this child until
        // its own Confirm has returned. Only then is it removed and the next one looked up.
        child->Confirm();
        m_Pending.remove(child);
        if (CQuest* next = GetCurrentChild())
        {
            next->GetState().m_Enabled.Set(true);
            next->Activate();
        }
    }
    // Reached without a current child too, so a line whose children are all done can still be
    // confirmed.
    if (!IsConfirmed() && IsComplete())
        ConfirmLine();
}

// Uses whichever child is current at the call: after Confirm it would drop the next child's
// rewards, so it has to come first.
void CCompositeQuest::DropRewards()
{
    if (CQuest* child = GetCurrentChild())
        child->DropRewards();
    else
        DropFund(CQuest::GetRewards());
}

void CCompositeQuest::ForEachConditionKey(
    const std::function<void(std::string_view type, std::string_view id)>& visit) const
{
    CQuest::ForEachConditionKey(visit);
    // Every child is visited, not just the current one, because OnEvent also feeds children that
    // are not enabled: their unlock and collect conditions can advance early.
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->ForEachConditionKey(visit);
}

void CCompositeQuest::OnEvent(std::string_view name, std::string_view id)
{
    if (IsComplete())
        return;
    FeedOwn(EventKind::String, name, id, 0);
    // The children are fixed once built and owned by the line, which the caller holds.
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->OnEvent(name, id);
}

void CCompositeQuest::OnEventAmount(std::string_view name, std::string_view id, int amount)
{
    if (IsComplete())
        return;
    FeedOwn(EventKind::Amount, name, id, amount);
    // The children are fixed once built and owned by the line, which the caller holds.
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->OnEventAmount(name, id, amount);
}

void CCompositeQuest::OnEventValue(std::string_view name, std::string_view id, int value)
{
    if (IsComplete())
        return;
    FeedOwn(EventKind::Value, name, id, value);
    // The children are fixed once built and owned by the line, which the caller holds.
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->OnEventValue(name, id, value);
}

void CCompositeQuest::Activate()
{
    // The line is announced as available before its child is.
    ActivateOwn();
    if (CQuest* child = GetCurrentChild())
        child->Activate();
}

void CCompositeQuest::GiveRewards()
{
    if (!IsAvailable())
        return;
    // Pays children the constructor counted as done but that were never confirmed. Each runs its
    // own Confirm, not the line's, so m_ChildrenDone is not raised a second time.
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->GiveRewards();
    if (!IsConfirmed() && IsComplete())
        ConfirmLine();
}

void CCompositeQuest::CheckConditions()
{
    // The base stops at a complete line, but the children are still checked, each behind its own
    // test.
    CQuest::CheckConditions();
    for (const std::shared_ptr<CQuest>& child : m_Children)
        child->CheckConditions();
}

void CCompositeQuest::RefreshCollectConditions()
{
    if (CQuest* child = GetCurrentChild())
        child->RefreshCollectConditions();
}

void CCompositeQuest::OnChildUnlocked(CQuest* child)
{
    if (!child->IsAvailable())
        return;
    // Read before the child is added, since afterwards the list is never empty and the line would
    // not announce itself.
    const bool firstPending = IsUnlocked() && m_LineState->m_Enabled.Get() && m_Pending.empty();
    if (std::find(m_Pending.begin(), m_Pending.end(), child) == m_Pending.end())
        m_Pending.push_back(child);
    if (firstPending)
        unlocked.Emit(this);
}

void CCompositeQuest::OnChildCompleted(CQuest* child)
{
    // A child further down the line may complete out of turn; only the current one makes the line
    // report completion.
    if (child == GetCurrentChild())
        completed.Emit(this);
}

} // namespace game
