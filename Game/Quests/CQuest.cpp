/*
 * Builds a quest from its settings element and tracks it through unlocking, completion and
 * confirmation. Conditions are created on the quest's state; when one finishes, its handler
 * recounts both lists and emits unlocked or completed. Events reach the conditions through
 * FeedOwn, which holds back those of the complete list until the quest is available, except for
 * collect conditions. Activate announces the quest once, and GiveRewards pays and then confirms
 * it. The balance mode methods decide from rules which artefacts a scene yields. Many calls go
 * through virtual methods, so for a quest line they act on its current child.
 */
#include "Game/Quests/CQuest.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogHistory.h"
#include "Game/Quests/CCompositeQuest.h"
#include "Game/Services/CurrentMap.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/QuestState.h"
#include "Game/Triggers/CTriggerManager.h"
#include "Game/Triggers/Conditions.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace game
{
namespace
{

constexpr char kChannel[] = "game";
// The intro quest rewards the player through its own scripted scene.
constexpr char kIntroQuest[] = "q00_orange";

// One table for all quests, made at first use.
QuestGiverTable& Givers()
{
    static QuestGiverTable table;
    return table;
}

// Tests the group itself, then its children in order, so the first match in document order wins;
// null when no group has the name.
const ob::core::CSettingsGroup* FindDepthFirst(const ob::core::CSettingsGroup& group, std::string_view name)
{
    if (group.GetName().View() == name)
        return &group;
    for (const ob::core::SettingsGroupPtr& child : group.GetChildren())
        if (const ob::core::CSettingsGroup* found = FindDepthFirst(*child, name))
            return found;
    return nullptr;
}

// A whole number of a rule attribute: 0 when absent or empty; a text that is no whole number is
// logged with its key and reads as absent.
int32_t ReadRuleInt(const ob::core::CSettingsGroup& element, const char* key, const ob::ShortString& quest)
{
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    if (attribute == nullptr || attribute->Value().empty())
        return 0;
    const std::string& text = attribute->Value();
    int32_t value = 0;
    // from_chars skips no white space and takes no plus sign, and it reports values beyond 32 bits
    // as errors. The end test rejects trailing text, so "12x" and "+3" both read as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
    {
        ob::diag::CLog::Instance().Write(kChannel, 2,
                                         "quest '%s': balance rule '%s' is not a whole number: '%s'",
                                         quest.c_str(), key, text.c_str());
        return 0;
    }
    return value;
}

// The leading whole number of the text (after white space, with an optional sign), clamped to the
// 32-bit range; 0 without one.
int64_t LeadingNumber(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    // Either sign is stepped over, but only a minus is remembered.
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    int64_t value = 0;
    // Capped after every digit, at 2^32, so the multiplication by ten cannot overflow however long
    // the text is. The first character that is no digit ends the number: "-2 x" gives -2.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), int64_t{1} << 32);
    return negative ? -value : value;
}

} // namespace

// ---- the giver table

void CQuest::LoadQuestGivers()
{
    // An empty table means not loaded. A table set beforehand through SetQuestGivers therefore
    // keeps the file from being read, and after a failed load the next quest with a giver tries
    // again.
    if (!Givers().empty())
        return;
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->LoadXml(ob::fs::CPath::FromUtf8(kQuestGiversPath)))
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "'%s' not loaded: no quest givers", kQuestGiversPath);
        return;
    }
    Givers() = ReadQuestGivers(*document);
}

QuestGiverTable CQuest::ReadQuestGivers(const ob::core::CSettingsGroup& document)
{
    QuestGiverTable table;
    // The group may lie at any depth of the document; without it the table stays empty.
    const ob::core::CSettingsGroup* givers = FindDepthFirst(document, "quest_givers");
    if (givers == nullptr)
        return table;
    for (const ob::core::SettingsGroupPtr& child : givers->GetChildren())
    {
        QuestGiver giver{child->GetFixedString(ob::ShortString("id")),
                         child->GetAttributeWString(ob::ShortString("name"))};
        // A later giver with the same id replaces the earlier one. std::move is only a cast, so
        // the id is still whole when it serves as the key.
        table[giver.id] = std::move(giver);
    }
    return table;
}

void CQuest::SetQuestGivers(QuestGiverTable table)
{
    // Replaces the whole table, so references returned earlier by GetGiver must not be used
    // afterwards.
    Givers() = std::move(table);
}

const QuestGiver& CQuest::GetGiver(const ob::ShortString& id)
{
    // Static because a reference to it is returned: an unknown id yields this empty record and a
    // message, never a dangling reference.
    static const QuestGiver kNone;
    const auto at = Givers().find(id);
    if (at != Givers().end())
        return at->second;
    ob::diag::ShowMessage(1, "CQuest::GetGiver", "Can't find quest giver %s", id.c_str());
    return kNone;
}

// ---- building

CQuest::CQuest(const ob::core::CSettingsGroup& element, QuestState& state, CCompositeQuest* parent,
               int32_t numberInLine)
    : m_State(&state), m_Parent(parent), m_NumberInLine(numberInLine)
{
    // The quest keeps only a pointer to its state, so the state has to outlive it.
    m_Id = element.GetFixedString(ob::ShortString("id"));
    m_NextQuest = element.GetFixedString(ob::ShortString("next_quest"));
    m_Name = element.GetAttributeWString(ob::ShortString("name"));
    m_Description = element.GetAttributeWString(ob::ShortString("descr"));
    m_EndDescription = element.GetAttributeWString(ob::ShortString("end_descr"));
    m_DisableBackgroundQuests =
        element.GetAttributeValue(ob::ShortString("disable_background_quests")) == "true";
    m_Icon = element.GetFixedString(ob::ShortString("icon"));

    if (const ob::core::CSettingsGroup* giver = element.FindGroup(ob::ShortString("giver")))
    {
        // Loaded only when a quest names a giver, and before the two lookups that need the table.
        LoadQuestGivers();
        m_Giver = GetGiver(giver->GetFixedString(ob::ShortString("id")));
        m_EndGiver = GetGiver(giver->GetFixedString(ob::ShortString("end_giver")));
    }
    // The attribute's presence decides, so an empty "fb_icon" still keeps the icon from being
    // derived from the end giver.
    if (element.FindAttribute(ob::ShortString("fb_icon")) != nullptr)
        m_SmallIcon = element.GetFixedString(ob::ShortString("fb_icon"));
    else if (!m_EndGiver.id.Empty())
    {
        const std::string_view id = m_EndGiver.id.View();
        // The part of the id before its first underscore names the icon: "baker_old" gives
        // "baker_icon.png". Without an underscore the whole id is used.
        std::string icon(id.substr(0, id.find('_')));
        icon += "_icon.png";
        m_SmallIcon = ob::ShortString(std::string_view(icon));
    }

    ReadConditions(element, "unlock_conditions", m_UnlockConditions);
    ReadConditions(element, "complete_conditions", m_CompleteConditions);
    // Counted now because a condition may already be complete in the saved state, before any
    // handler is connected to hear of it.
    m_UnlockDone = CountDone(m_UnlockConditions);
    m_CompleteDone = CountDone(m_CompleteConditions);
    // The handlers capture this, so the quest must stay at its address for as long as its
    // conditions can signal.
    for (const std::unique_ptr<CCondition>& condition : m_UnlockConditions)
        condition->completed.Connect([this](const CCondition*) { OnUnlockConditionDone(); });
    for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
    {
        condition->completed.Connect([this](const CCondition*) { OnCompleteConditionDone(); });
        // Only complete conditions report changes, since GetProgress is built from them alone.
        condition->changed.Connect([this](const CCondition*) { changed.Emit(this); });
    }

    if (const ob::core::CSettingsGroup* rewards = element.FindGroup(ob::ShortString("rewards")))
    {
        m_Rewards.Load(*rewards);
        // A quest credits and drops its resources and artefacts only; a collection in its rewards
        // would never reach the player, so the content is told.
        for (const CArtefactsCollection& collection : m_Rewards.m_Collections)
            ob::diag::CLog::Instance().Write(kChannel, 2,
                                             "quest '%s': the collection '%s' in its rewards is not given",
                                             m_Id.c_str(), collection.GetName().c_str());
    }
    ReadBalanceModeRules(element);
}

CQuest::~CQuest() = default;

void CQuest::ReadConditions(const ob::core::CSettingsGroup& element, const char* list,
                            std::vector<std::unique_ptr<CCondition>>& out)
{
    const ob::core::CSettingsGroup* group = element.FindGroup(ob::ShortString(list));
    if (group == nullptr)
        return;
    // Document order is kept, and the condition numbers of the balance mode rules count on it.
    for (const ob::core::SettingsGroupPtr& child : group->GetChildren())
        out.push_back(CreateCondition(*m_State, *child));
}

void CQuest::ReadBalanceModeRules(const ob::core::CSettingsGroup& element)
{
    const ob::core::CSettingsGroup* mode = element.FindGroup(ob::ShortString("balance_mod"));
    if (mode == nullptr)
        return;
    const std::string correction = mode->GetAttributeString(ob::ShortString("correction"));
    // One element yields a rule for each scene in its "hog_id": "s1 s2" gives two rules that share
    // artefact, condition number and limits.
    for (const ob::core::SettingsGroupPtr& child : mode->GetChildren())
    {
        const ob::ShortString artefact = child->GetFixedString(ob::ShortString("art_id"));
        const int32_t passings = ReadRuleInt(*child, "passings", m_Id);
        const int32_t condition = ReadRuleInt(*child, "condition", m_Id);
        const int32_t maxInventory = ReadRuleInt(*child, "max_inv", m_Id);
        const std::string scenes = child->GetAttributeString(ob::ShortString("hog_id"));
        size_t start = 0;
        // The bound includes the size, so the text after the last space is handled even when
        // empty; start then moves past the size and ends the loop.
        while (start <= scenes.size())
        {
            size_t end = scenes.find(' ', start);
            if (end == std::string::npos)
                end = scenes.size();
            std::string_view piece(scenes.data() + start, end - start);
            // The split is on spaces only, so tabs and line breaks in front of a name are removed
            // here. Doubled spaces leave empty pieces, which are skipped below.
            while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front())))
                piece.remove_prefix(1);
            // A piece that begins with a zero byte stores as an empty id: it names no round.
            const ob::ShortString scene(piece);
            if (!scene.Empty())
            {
                BalanceModeRule rule;
                rule.m_HogId = scene;
                rule.m_ArtId = artefact;
                // A 1-based condition number: 0 (none) becomes -1. The wide form keeps INT32_MIN sound.
                rule.m_ConditionNumber = static_cast<int>(std::max<int64_t>(int64_t{condition} - 1, -1));
                rule.m_MinPassings = passings;
                rule.m_MaxInventory = maxInventory;
                m_BalanceModeRules.push_back(rule);
            }
            start = end + 1;
        }
    }
    // Without a correction the passings stay as read, including 0; the lower bound of 1 applies
    // only to corrected rules.
    if (correction.empty())
        return;
    const int64_t offset = LeadingNumber(correction);
    for (BalanceModeRule& rule : m_BalanceModeRules)
    {
        // Summed in 64 bits, then brought into the range from 1 to the largest int. Passings of 3
        // with "+2" become 5; with "-5" the sum is -2 and the result 1.
        const int64_t sum = int64_t{rule.m_MinPassings} + offset;
        rule.m_MinPassings =
            sum <= 0 ? 1 : static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
    }
}

int32_t CQuest::CountDone(const std::vector<std::unique_ptr<CCondition>>& conditions)
{
    return static_cast<int32_t>(std::count_if(conditions.begin(), conditions.end(),
                                              [](const std::unique_ptr<CCondition>& c)
                                              { return c->IsComplete(); }));
}

// ---- state

LootSessions& CQuest::GetLootSessions() const
{
    return m_State->m_LootSessionsMap;
}

bool CQuest::IsUnlocked() const
{
    // A quest without unlock conditions is unlocked from the start, as 0 equals 0.
    return m_UnlockDone == static_cast<int32_t>(m_UnlockConditions.size());
}

bool CQuest::IsConfirmed() const
{
    return m_State->m_Confirmed.Get() != 0;
}

bool CQuest::IsAvailable() const
{
    return IsUnlocked() && m_State->m_Enabled.Get();
}

bool CQuest::IsComplete() const
{
    // A confirmed quest stays complete even when it is no longer enabled. Without complete
    // conditions, a quest is complete as soon as it is available.
    return (IsAvailable() && m_CompleteDone == static_cast<int32_t>(m_CompleteConditions.size())) ||
           IsConfirmed();
}

bool CQuest::IsRead() const
{
    return m_State->m_Read.Get();
}

void CQuest::MarkRead()
{
    if (m_State->m_Read.Get())
        return;
    // Set before the signal, so a listener that calls MarkRead again does not cause a second one.
    m_State->m_Read.Set(true);
    read.Emit(this);
}

float CQuest::GetProgress() const
{
    if (m_CompleteConditions.empty())
        return 0.0f;
    // Every condition weighs the same. Of two conditions, one at 3 of 4 adds 0.375, and one with
    // amount 0 that is done adds 0.5, giving 0.875.
    const float share = 1.0f / static_cast<float>(m_CompleteConditions.size());
    float progress = 0.0f;
    for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
    {
        // An amount of 0 (an empty "amount") has nothing to divide: it is its whole share once done.
        if (condition->GetAmount() <= 0)
            progress += condition->IsComplete() ? share : 0.0f;
        else
            progress += static_cast<float>(condition->GetProgress()) * share /
                        static_cast<float>(condition->GetAmount());
    }
    return progress;
}

std::string CQuest::GetLineId() const
{
    return m_Parent != nullptr ? std::string(m_Parent->GetQuestId().View()) : std::string();
}

// Null while no shared_ptr owns the quest, as during construction, so callers test the result
// before they queue it.
std::shared_ptr<ITriggerQuest> CQuest::Self()
{
    return weak_from_this().lock();
}

// ---- the condition handlers

void CQuest::OnUnlockConditionDone()
{
    // Both lists are counted from the states: an unlock and a complete condition of one type and id
    // share their state, so the event that unlocks the quest also completes that complete condition.
    const bool wasUnlocked = IsUnlocked();
    m_UnlockDone = CountDone(m_UnlockConditions);
    m_CompleteDone = CountDone(m_CompleteConditions);
    // Signalled only on the step from locked to unlocked; an unlock condition that finishes later
    // does not repeat it.
    if (!wasUnlocked && IsUnlocked())
        unlocked.Emit(this);
    // Comes after unlocked, so listeners hear of the two in that order, and the state is read
    // afresh in case they changed it.
    if (IsAvailable() && IsComplete())
        completed.Emit(this);
}

void CQuest::OnCompleteConditionDone()
{
    m_UnlockDone = CountDone(m_UnlockConditions);
    m_CompleteDone = CountDone(m_CompleteConditions);
    // IsComplete is virtual: a line answers from its children there, so finishing the line's own
    // conditions does not complete it.
    if (IsAvailable() && IsComplete())
        completed.Emit(this);
}

// ---- events

void CQuest::FeedOwn(EventKind kind, std::string_view name, std::string_view id, int32_t number)
{
    // States given this event already: a state shared by two conditions advances once.
    // An owner holds a handful of conditions: no allocation per event.
    boost::container::small_vector<const ConditionState*, 8> given;
    // Takes one list at a time. Conditions of the complete list count only while the quest is
    // available, apart from collect conditions, which advance before that.
    auto apply = [&](const std::vector<std::unique_ptr<CCondition>>& conditions, bool completeList)
    {
        boost::container::small_vector<CCondition*, 8> matching;
        for (const std::unique_ptr<CCondition>& condition : conditions)
            if (condition->GetType().View() == name && condition->GetId().View() == id &&
                (!completeList || condition->IsCollect() || IsAvailable()) &&
                std::find(given.begin(), given.end(), condition->GetState()) == given.end())
            {
                // Noted across both lists, so a state already fed through an unlock condition is
                // passed over in the complete list.
                given.push_back(condition->GetState());
                matching.push_back(condition.get());
            }
        // Applied only after matching has ended: ApplyEvent can finish a condition and run
        // handlers that change availability, which must not alter the choice halfway through a
        // list.
        for (CCondition* condition : matching)
            condition->ApplyEvent(kind, number);
    };
    apply(m_UnlockConditions, false);
    // Matched after the unlock conditions have run, so IsAvailable already reflects an unlock made
    // by this very event.
    apply(m_CompleteConditions, true);
}

void CQuest::ForEachConditionKey(
    const std::function<void(std::string_view type, std::string_view id)>& visit) const
{
    // A key that occurs in both lists is visited twice; the visitor has to cope with repeats.
    for (const auto* list : {&m_UnlockConditions, &m_CompleteConditions})
        for (const std::unique_ptr<CCondition>& condition : *list)
            visit(condition->GetType().View(), condition->GetId().View());
}

void CQuest::OnEvent(std::string_view name, std::string_view id)
{
    // A complete quest takes no more events, so its conditions stay as they were when it finished.
    if (!IsComplete())
        FeedOwn(EventKind::String, name, id, 0);
}

void CQuest::OnEventAmount(std::string_view name, std::string_view id, int amount)
{
    if (!IsComplete())
        FeedOwn(EventKind::Amount, name, id, amount);
}

void CQuest::OnEventValue(std::string_view name, std::string_view id, int value)
{
    if (!IsComplete())
        FeedOwn(EventKind::Value, name, id, value);
}

void CQuest::CheckOwnConditions()
{
    for (const std::unique_ptr<CCondition>& condition : m_UnlockConditions)
        condition->CheckNow();
    // The same rule as in FeedOwn. Availability is asked again for each condition, so an unlock
    // made by the loop above takes effect at once.
    for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
        if (condition->IsCollect() || IsAvailable())
            condition->CheckNow();
}

void CQuest::CheckConditions()
{
    if (!IsComplete())
        CheckOwnConditions();
}

void CQuest::RefreshCollectConditions()
{
    if (!m_RefreshPending)
        return;
    // Cleared first, so each activation leads to one refresh, even if a refresh calls back into
    // this method. ActivateOwn sets it.
    m_RefreshPending = false;
    for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
        if (condition->IsInventory() && !condition->IsCollect())
            condition->RefreshFromInventory();
}

CCondition* CQuest::FindConditionForArtefact(const ob::ShortString& artefact) const
{
    // The first match in document order wins. The quest owns the condition returned.
    for (const std::unique_ptr<CCondition>& condition : m_CompleteConditions)
        if (condition->MatchesArtefact(artefact))
            return condition.get();
    return nullptr;
}

// ---- confirming and rewarding

void CQuest::ConfirmOwn()
{
    // Marked before the trigger is queued, so whoever handles it finds the quest confirmed.
    m_State->m_Confirmed.Set(1);
    if (std::shared_ptr<ITriggerQuest> self = Self())
        CTriggerManager::Instance().QueueQuestCompleted(std::move(self));
}

void CQuest::Confirm()
{
    ConfirmOwn();
}

void CQuest::ActivateOwn()
{
    m_State->m_Enabled.Set(true);
    // The flag lives in the state, so a quest that was announced once is not announced again when
    // it is rebuilt from that state. Enabling above happens on every call.
    if (m_State->m_Activated.Get())
        return;
    m_State->m_Activated.Set(true);
    if (std::shared_ptr<ITriggerQuest> self = Self())
        CTriggerManager::Instance().QueueQuestAvailable(std::move(self));
    m_RefreshPending = true;
}

void CQuest::Activate()
{
    ActivateOwn();
}

void CQuest::GiveRewards()
{
    // Confirmed quests are turned away here, which is what makes the reward a single payment.
    if (!IsComplete() || IsConfirmed())
        return;
    CFundsHolder* holder = CFundsHolder::Instance();
    // Without the player's funds the reward would be lost: the quest stays unconfirmed for a later
    // start.
    if (holder == nullptr)
        return;
    const CFund rewards = m_Rewards;
    holder->AddResources(rewards.m_Resources);
    holder->AddArtefacts(rewards.m_Artefacts);
    // Only after the funds were credited: confirming first would shut out a later attempt if the
    // reward had not been paid.
    Confirm();
}

void CQuest::DropFund(const CFund& fund) const
{
    // Without a current map there is nowhere to drop anything, so the call does nothing.
    if (m_Id == kIntroQuest || !Service<ICurrentMap>()->Exists())
        return;
    const CFund copy = fund;
    CDropManager* manager = nullptr;
    // The first screen that applies wins: an open event screen, then a visit to a friend's map,
    // then the player's current map.
    if (Service<IRewardsEvent>()->GetEventScreen() != nullptr)
        manager = Service<IRewardsEvent>()->GetEventScreenDropManager();
    else if (Service<IRewardsMap>()->IsVisitShown())
        manager = Service<IRewardsMap>()->GetFriendMapDropManager();
    else
        manager = Service<IRewardsMap>()->GetCurrentMapDropManager();
    // The manager chosen may be absent or already gone, and then nothing is dropped; the player's
    // funds are not touched here either way.
    if (manager == nullptr || !CDropManager::IsLive(manager))
        return;
    manager->DropFundAtScreenCentre(copy);
    manager->ThrowAll();
}

void CQuest::DropRewards()
{
    DropFund(m_Rewards);
}

// ---- balance mode

bool CQuest::IsRuleActive(const BalanceModeRule& rule) const
{
    const auto& activity = GetState().m_BalanceModeActivity;
    const auto at = activity.FindByKey(rule.m_ArtId);
    // An artefact without an entry counts as active, so only those switched off need one. The key
    // is the artefact, not the rule: switching off one rule silences every rule of this quest for
    // the same artefact.
    return at == activity.end() || (*at)->m_Second.Get();
}

void CQuest::SwitchOff(const BalanceModeRule& rule)
{
    GetState().m_BalanceModeActivity.GetOrAdd(rule.m_ArtId).Set(false);
}

bool CQuest::PassesConditionTest(const BalanceModeRule& rule)
{
    const std::vector<std::unique_ptr<CCondition>>& conditions = GetCompleteConditions();
    // A number of -1 means the rule names no condition, and one beyond the list is treated alike:
    // both pass. A "condition" of 2 in the content is stored as 1 and tests the second complete
    // condition.
    if (rule.m_ConditionNumber < 0 || static_cast<size_t>(rule.m_ConditionNumber) >= conditions.size())
        return true;
    if (!conditions[static_cast<size_t>(rule.m_ConditionNumber)]->IsComplete())
        return true;
    // The test has a lasting effect: once the named condition is done, the artefact stays switched
    // off in the state.
    SwitchOff(rule);
    return false;
}

bool CQuest::PassesInventoryTest(const BalanceModeRule& rule)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* held = holder != nullptr ? holder->FindArtefact(rule.m_ArtId) : nullptr;
    if (held == nullptr)
        return true;
    // A limit of 0 means no limit. With a limit of 3, holding 2 passes, while holding 3 fails and
    // switches the artefact off; using some up later does not switch it on again here.
    if (rule.m_MaxInventory != 0 && held->GetCount() >= rule.m_MaxInventory)
    {
        SwitchOff(rule);
        return false;
    }
    return true;
}

void CQuest::CountBalanceModeRound(const ob::ShortString& scene)
{
    std::vector<ob::ShortString> artefacts;
    // Each artefact is listed once, so two rules for the same scene and artefact still count one
    // round. Rules switched off are counted too, as activity is not asked here.
    for (const BalanceModeRule& rule : GetBalanceModeRules())
        if (rule.m_HogId == scene &&
            std::find(artefacts.begin(), artefacts.end(), rule.m_ArtId) == artefacts.end())
            artefacts.push_back(rule.m_ArtId);
    if (!artefacts.empty())
        CHogAwards(GetLootSessions()).Increment(artefacts);
}

std::vector<CGameArtefact> CQuest::CollectBalanceModeLoot(const ob::ShortString& scene)
{
    std::vector<CGameArtefact> loot;
    // A copy: the rules of a line are its current child's.
    const std::vector<BalanceModeRule> rules = GetBalanceModeRules();
    for (const BalanceModeRule& rule : rules)
    {
        // The order matters, because the last two tests can switch a rule off. Checking the scene
        // first keeps a round in one scene from switching off rules that belong to another.
        if (!(rule.m_HogId == scene) || !IsRuleActive(rule) || !PassesConditionTest(rule) ||
            !PassesInventoryTest(rule))
            continue;
        // Asked last, so a rule that failed a test above never reaches the award counts.
        if (!CHogAwards(GetLootSessions())
                 .TakeIfReady(rule.m_ArtId, static_cast<uint32_t>(rule.m_MinPassings)))
            continue;
        const auto at = std::find_if(loot.begin(), loot.end(),
                                     [&](const CGameArtefact& a) { return a.GetName() == rule.m_ArtId; });
        // Two ready rules for one artefact give a single entry with a count of 2, not two entries.
        if (at != loot.end())
            at->AddCount(1);
        else
            loot.emplace_back(rule.m_ArtId, 1);
    }
    return loot;
}

// Tells which artefacts the scene could still yield, without asking whether enough rounds were
// played. It is no pure query, though: the tests it shares with CollectBalanceModeLoot can switch
// rules off.
std::set<ob::ShortString> CQuest::GetBalanceModeArtefacts(const ob::ShortString& scene)
{
    std::set<ob::ShortString> artefacts;
    const std::vector<BalanceModeRule> rules = GetBalanceModeRules();
    for (const BalanceModeRule& rule : rules)
    {
        if (!(rule.m_HogId == scene) || !IsRuleActive(rule) || !PassesConditionTest(rule))
            continue;
        // The set merges rules for the same artefact, so each is named once.
        if (PassesInventoryTest(rule))
            artefacts.insert(rule.m_ArtId);
    }
    return artefacts;
}

} // namespace game
