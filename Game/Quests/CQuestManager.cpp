/*
 * Builds the quests and quest lines from XML on their saved states, keeps those in play in an
 * active and a waiting list, and passes game events to the quests that react to them. Loading
 * sorts and links the quests, indexes their condition keys and fills the lists; Start then
 * activates what is active and settles conditions and rewards. An event goes through the index to
 * its quests, whose signals come back to the handlers here, and these edit the lists. Plain quests
 * pass through the waiting list and a limit on active ones, while a quest line that unlocks during
 * play becomes active at once.
 */
#include "Game/Quests/CQuestManager.h"

#include "Game/State/Classes/CQuestsListState.h"
#include "Game/State/Root/CGameState.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

namespace game
{
namespace
{

constexpr char kChannel[] = "game";
// Bounds promotion only: Settle puts every quest that is already available into the active list
// without counting, so the list can start above this number.
constexpr size_t kMaxActivePlainQuests = 4;

// Byte order of the ids. FindPlain searches with the same comparison, so the two must change
// together.
bool IdLess(const CQuest& a, const CQuest& b)
{
    return std::strcmp(a.GetQuestId().c_str(), b.GetQuestId().c_str()) < 0;
}

// Several heart entries in one fund add up: counts of 2 and 3 give 5. A fund without hearts gives
// 0.
int32_t Hearts(const CFund& fund)
{
    int32_t hearts = 0;
    for (const CGameResource& resource : fund.m_Resources)
        if (resource.GetName() == "heart")
            hearts += resource.GetCount();
    return hearts;
}

// Completion alone is not enough: a quest can be complete while its reward is still to be granted,
// and the flag is set only on confirming.
bool IsConfirmedQuest(const CQuest& quest)
{
    return quest.IsComplete() && quest.GetState().m_Confirmed.Get() != 0;
}

} // namespace

CQuestManager& CQuestManager::Instance()
{
    static CQuestManager manager;
    return manager;
}

// The quest must already be owned by a shared_ptr, otherwise shared_from_this throws. Null gives
// null.
std::shared_ptr<CQuest> CQuestManager::Shared(CQuest* quest)
{
    return quest != nullptr ? quest->shared_from_this() : nullptr;
}

// ---- loading

void CQuestManager::LoadQuests()
{
    // Both early returns below come before the other overload clears anything, so a failed load
    // leaves the quests already held in place.
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->LoadXml(ob::fs::CPath::FromUtf8(kQuestsPath)))
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "'%s' not loaded: no quests", kQuestsPath);
        return;
    }
    CGameState* state = CGameState::Get();
    if (state == nullptr)
    {
        ob::diag::CLog::Instance().Write(kChannel, 2, "'%s' not loaded: there is no game state", kQuestsPath);
        return;
    }
    LoadQuests(*document, state->m_QuestsState);
}

void CQuestManager::LoadQuests(const ob::core::CSettingsGroup& document, CQuestsListState& state)
{
    // A second load replaces the first: its quests were bound to states of an earlier game state.
    Clear();
    // The document may be the quests element itself or contain it. With neither, the manager stays
    // empty, since it has been cleared by now.
    const ob::core::CSettingsGroup* root =
        document.GetName().View() == "quests" ? &document : document.FindGroup(ob::ShortString("quests"));
    if (root == nullptr)
        return;
    // Quests of one id would share one saved state: activating one would enable its twin in the
    // waiting list, past the limit of active quests. The first of an id is kept.
    std::set<std::string> questIds, lineIds;
    for (const ob::core::SettingsGroupPtr& child : root->GetChildren())
    {
        const std::string_view name = child->GetName().View();
        const ob::ShortString id = child->GetFixedString(ob::ShortString("id"));
        // Plain quests and lines have separate id sets, so a quest "a" and a line "a" are both
        // kept, while a second quest "a" is skipped before it can touch the state of the first.
        if ((name == "quest" || name == "quest_line") &&
            !(name == "quest" ? questIds : lineIds).insert(std::string(id.View())).second)
        {
            ob::diag::CLog::Instance().Write(kChannel, 2, "'%s': a second %s with the id '%s' is skipped",
                                             kQuestsPath, std::string(name).c_str(), id.c_str());
            continue;
        }
        if (name == "quest")
        {
            auto quest = std::make_shared<CQuest>(*child, state.GetQuestState(id), nullptr, 0);
            m_Quests.push_back(quest);
            Settle(quest, false);
        }
        else if (name == "quest_line")
        {
            auto line = std::make_shared<CCompositeQuest>(*child, state.GetQuestLineState(id));
            m_QuestLines.push_back(line);
            line->lineCompleted.Connect(this, [this](CCompositeQuest* done) { OnLineCompleted(done); });
            Settle(line, true);
        }
    }
    // FindPlain does a binary search over m_Quests, so this sort must come before the linking
    // below and before any look-up by id.
    const auto byId = [](const auto& a, const auto& b) { return IdLess(*a, *b); };
    std::stable_sort(m_Quests.begin(), m_Quests.end(), byId);
    std::stable_sort(m_QuestLines.begin(), m_QuestLines.end(), byId);
    // Only plain quests are linked. If "a" and "b" both name "c" as next, the later in id order
    // wins and "c" keeps "b" as its previous quest. Promotion reads these links, so they are set
    // before it.
    for (const std::shared_ptr<CQuest>& quest : m_Quests)
        if (CQuest* next = FindPlain(quest->GetNextQuest().View()))
            next->SetPreviousQuest(quest.get());
    // A line reports its children's keys along with its own, so the children are not indexed
    // separately and their events arrive through the line.
    const auto index = [this](const std::shared_ptr<CQuest>& quest)
    {
        quest->ForEachConditionKey([&](std::string_view type, std::string_view id)
                                   { m_Index.Add(type, id, quest); });
    };
    for (const std::shared_ptr<CQuest>& quest : m_Quests)
        index(quest);
    for (const std::shared_ptr<CCompositeQuest>& line : m_QuestLines)
        index(line);
    m_Index.MarkBuilt();
    PromoteWaitingQuests();
}

void CQuestManager::Settle(const std::shared_ptr<CQuest>& quest, bool line)
{
    // Quests complete or confirmed at load are in neither list and get no handlers.
    if (quest->GetState().m_Confirmed.Get() != 0 || quest->IsComplete())
        return;
    // A quest that is still locked joins neither list below, but it is connected here, so its
    // unlocking can bring it in later.
    quest->unlocked.Connect(this, [this](CQuest* unlocked) { OnQuestUnlocked(unlocked); });
    quest->completed.Connect(this, [this](CQuest* done) { OnQuestCompleted(done); });
    if (quest->IsAvailable())
    {
        // Lines go to the front in document order, so the first available line ends up behind the
        // later ones. GetCurrentStoryQuestId searches from the back and therefore finds that first
        // line.
        if (line)
            m_Active.push_front(quest);
        else
            m_Active.push_back(quest);
    }
    else if (quest->IsUnlocked())
        m_Waiting.push_back(quest);
}

// ---- the handlers

void CQuestManager::OnQuestUnlocked(CQuest* quest)
{
    std::shared_ptr<CQuest> shared = Shared(quest);
    // A quest joins each list once, however often it reports.
    if (std::find(m_Active.begin(), m_Active.end(), shared) != m_Active.end() ||
        std::find(m_Waiting.begin(), m_Waiting.end(), shared) != m_Waiting.end())
        return;
    if (quest->IsQuestLine())
    {
        // Listed before it is activated, so a repeated unlock report during Activate is stopped by
        // the check above. The limit on plain quests does not apply to lines.
        m_Active.push_back(shared);
        quest->Activate();
        questActivated.Emit(quest);
        m_ListChanged = true;
        return;
    }
    m_Waiting.push_back(std::move(shared));
    // The quest is only queued and flagged here; its activation is left to PromoteWaitingQuests.
    m_PromotionPending = true;
}

void CQuestManager::OnQuestCompleted(CQuest* quest)
{
    // Held: a listener may clear the manager.
    const std::shared_ptr<CQuest> keep = Shared(quest);
    // Emitted before the lists change, so listeners still find the quest in its list.
    questCompleted.Emit(quest);
    if (quest->IsQuestLine())
        return;
    if (quest->IsAvailable())
    {
        m_Active.remove(keep);
        // Recorded only when there is a follow-up, which WaitsBefore then puts ahead of the other
        // plain quests at the next promotion.
        if (!quest->GetNextQuest().Empty())
            m_LastCompleted = quest;
    }
    else
        m_Waiting.remove(keep);
    m_ListChanged = true;
}

void CQuestManager::OnLineCompleted(CCompositeQuest* line)
{
    // Lines are removed here because OnQuestCompleted returns early for them. The temporary owner
    // keeps the line alive through the removal.
    m_Active.remove(Shared(line));
    m_ListChanged = true;
}

// ---- promotion

bool CQuestManager::WaitsBefore(const CQuest& a, const CQuest& b) const
{
    // Compared as keys, so the order is a strict weak order. The follow-up of the last completed
    // quest only leads while one is recorded; quests that follow another come before those that do
    // not; among those, a completed previous quest leads; then the id.
    const auto key = [this](const CQuest& quest)
    {
        // False sorts before true, and a line has false in all four places, so lines lead. Suppose
        // A was completed last: its follow-up B gets (true, false, false, false), and C, which
        // follows nothing, gets (true, true, true, false), so B goes first.
        const bool plain = !quest.IsQuestLine();
        const CQuest* previous = plain ? quest.GetPreviousQuest() : nullptr;
        const bool notFollowUp = m_LastCompleted != nullptr && plain && previous != m_LastCompleted;
        const bool noPrevious = plain && previous == nullptr;
        const bool previousOpen = previous != nullptr && !previous->IsComplete();
        return std::make_tuple(plain, notFollowUp, noPrevious, previousOpen);
    };
    const auto ka = key(a);
    const auto kb = key(b);
    if (ka != kb)
        return ka < kb;
    return IdLess(a, b);
}

void CQuestManager::PromoteWaitingQuests()
{
    // Sorted once per call, while m_LastCompleted is still set. The loop clears it at the first
    // promotion, so it favours one round only, and it survives a call that promotes nothing.
    m_Waiting.sort([this](const std::shared_ptr<CQuest>& a, const std::shared_ptr<CQuest>& b)
                   { return WaitsBefore(*a, *b); });
    while (!m_Waiting.empty())
    {
        // Counted again on each pass, because the promotion just made has changed the list. With
        // three plain quests active and two waiting, one is promoted, then the count is four and
        // the other stays.
        const size_t plain = static_cast<size_t>(std::count_if(m_Active.begin(), m_Active.end(),
                                                               [](const std::shared_ptr<CQuest>& q)
                                                               { return !q->IsQuestLine(); }));
        if (plain >= kMaxActivePlainQuests)
            return;
        // Held by value, since the list entry is removed below. The quest stays in the waiting
        // list during Activate, so a repeated unlock report cannot queue it twice; removing it by
        // value does not depend on it still being at the front.
        const std::shared_ptr<CQuest> quest = m_Waiting.front();
        m_LastCompleted = nullptr;
        quest->Activate();
        m_Active.push_back(quest);
        m_Waiting.remove(quest);
        questActivated.Emit(quest.get());
        m_ListChanged = true;
    }
}

void CQuestManager::Start()
{
    // The loops here walk copies, because activating, checking and rewarding can emit signals
    // whose handlers edit the lists.
    const std::list<std::shared_ptr<CQuest>> active = m_Active;
    for (const std::shared_ptr<CQuest>& quest : active)
        quest->Activate();
    const std::vector<std::shared_ptr<CQuest>> quests = m_Quests;
    for (const std::shared_ptr<CQuest>& quest : quests)
    {
        quest->CheckConditions();
        // Acts only on a quest that is complete and not yet confirmed, so a quest completed by the
        // check just above is paid and confirmed in the same pass.
        quest->GiveRewards();
    }
    const std::vector<std::shared_ptr<CCompositeQuest>> lines = m_QuestLines;
    for (const std::shared_ptr<CCompositeQuest>& line : lines)
    {
        line->CheckConditions();
        line->GiveRewards();
    }
}

// ---- look-ups

CQuest* CQuestManager::FindPlain(std::string_view id) const
{
    // strcmp needs a terminated string, which a view does not promise.
    const std::string key(id);
    const auto at = std::lower_bound(m_Quests.begin(), m_Quests.end(), key,
                                     [](const std::shared_ptr<CQuest>& quest, const std::string& wanted) {
                                         return std::strcmp(quest->GetQuestId().c_str(), wanted.c_str()) < 0;
                                     });
    // lower_bound stops at the first id that is not smaller, so equality is still tested: looking
    // for "b" among "a" and "c" stops at "c" and gives null.
    return at != m_Quests.end() && (*at)->GetQuestId().View() == id ? at->get() : nullptr;
}

CQuest* CQuestManager::FindQuest(std::string_view id) const
{
    if (id.empty())
        return nullptr;
    // A plain quest wins over a line or child of the same id. After that the lines are tried in id
    // order, each before its own children.
    if (CQuest* quest = FindPlain(id))
        return quest;
    for (const std::shared_ptr<CCompositeQuest>& line : m_QuestLines)
    {
        if (line->GetQuestId().View() == id)
            return line.get();
        for (const std::shared_ptr<CQuest>& child : line->GetChildren())
            if (child->GetQuestId().View() == id)
                return child.get();
    }
    return nullptr;
}

std::shared_ptr<CQuest> CQuestManager::FindQuestShared(std::string_view id) const
{
    return Shared(FindQuest(id));
}

bool CQuestManager::IsQuestAvailable(std::string_view id) const
{
    const CQuest* quest = FindQuest(id);
    if (quest == nullptr || !quest->IsAvailable())
        return false;
    // A child of a line counts as available only while its line is available too.
    return quest->GetParent() == nullptr || quest->GetParent()->IsAvailable();
}

bool CQuestManager::IsQuestComplete(std::string_view id) const
{
    const CQuest* quest = FindQuest(id);
    return quest != nullptr && quest->IsComplete();
}

ob::ShortString CQuestManager::GetCurrentStoryQuestId() const
{
    // Searched from the back, so a line unlocked during play, which is appended, takes over from
    // those available at load. A line without a current child is passed over.
    for (auto at = m_Active.rbegin(); at != m_Active.rend(); ++at)
        if ((*at)->IsQuestLine())
            if (const CQuest* child = static_cast<const CCompositeQuest&>(**at).GetCurrentChild())
                return child->GetQuestId();
    return ob::ShortString("no_quest");
}

void CQuestManager::OnEvent(std::string_view name, std::string_view id, int32_t amount)
{
    // Held for the walk; the others would ignore the event.
    const CConditionIndex<CQuest>::OwnersPtr walk = m_Index.Find(name, id);
    if (!walk)
        return;
    // The index covers every loaded quest, not just the active ones, which is how events reach the
    // unlock conditions of locked quests.
    for (const CConditionIndex<CQuest>::Entry& entry : *walk)
        entry.owner->OnEventAmount(name, id, amount);
}

int32_t CQuestManager::GetEarnedHearts() const
{
    // Summed in 64 bits so that the total cannot wrap before it is clamped: 2147483000 plus 1000
    // returns 2147483647.
    int64_t hearts = 0;
    for (const std::shared_ptr<CQuest>& quest : m_Quests)
        if (IsConfirmedQuest(*quest))
            hearts += Hearts(quest->GetRewards());
    for (const std::shared_ptr<CCompositeQuest>& line : m_QuestLines)
    {
        if (IsConfirmedQuest(*line))
            hearts += Hearts(line->GetRewards());
        for (const std::shared_ptr<CQuest>& child : line->GetChildren())
            if (IsConfirmedQuest(*child))
                hearts += Hearts(child->GetRewards());
    }
    return static_cast<int32_t>(std::clamp<int64_t>(hearts, INT32_MIN, INT32_MAX));
}

// ---- balance mode

void CQuestManager::CountBalanceModeRound(const ob::ShortString& scene)
{
    // Only active quests advance their round counters; waiting and locked ones stand still.
    const std::list<std::shared_ptr<CQuest>> active = m_Active;
    for (const std::shared_ptr<CQuest>& quest : active)
        quest->CountBalanceModeRound(scene);
}

std::vector<CGameArtefact> CQuestManager::CollectBalanceModeLoot(const ob::ShortString& scene)
{
    // Duplicates are kept: an artefact dropped by two quests is listed twice, whereas
    // GetBalanceModeArtefacts names it once.
    std::vector<CGameArtefact> loot;
    const std::list<std::shared_ptr<CQuest>> active = m_Active;
    for (const std::shared_ptr<CQuest>& quest : active)
        for (CGameArtefact& artefact : quest->CollectBalanceModeLoot(scene))
            loot.push_back(std::move(artefact));
    return loot;
}

std::set<ob::ShortString> CQuestManager::GetBalanceModeArtefacts(const ob::ShortString& scene)
{
    std::set<ob::ShortString> artefacts;
    const std::list<std::shared_ptr<CQuest>> active = m_Active;
    for (const std::shared_ptr<CQuest>& quest : active)
        artefacts.merge(quest->GetBalanceModeArtefacts(scene));
    return artefacts;
}

void CQuestManager::Clear()
{
    // Emptying these two lists destroys no loaded quest, since m_Quests and m_QuestLines still own
    // them.
    m_Active.clear();
    m_Waiting.clear();
    m_LastCompleted = nullptr;
    m_ListChanged = false;
    m_PromotionPending = false;
    // Moved out first: a quest's destructor must not find itself half-removed from the lists.
    std::vector<std::shared_ptr<CQuest>> quests;
    quests.swap(m_Quests);
    std::vector<std::shared_ptr<CCompositeQuest>> lines;
    lines.swap(m_QuestLines);
    // The local vectors let go of their quests only on return, when the lists, the raw
    // m_LastCompleted pointer and the index have all been reset.
    m_Index.Clear();
}

} // namespace game
