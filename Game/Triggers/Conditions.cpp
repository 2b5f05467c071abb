/*
 * Builds trigger conditions from their settings elements and defines how the types measure
 * progress. CreateCondition picks a maker by the element's "type", the constructor settles the
 * final id, and only then is the saved state looked up under that id and bound. Progress then
 * comes from value events through SetProgress, from the player's holdings through
 * RefreshFromInventory, or from the map and quests through CheckNow. A constructor that joins ids
 * must do so before it returns, because the state key is made from the result.
 */
#include "Game/Triggers/Conditions.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/TriggerMapBuildings.h"
#include "Game/Services/TriggerQuestSink.h"
#include "Game/State/Classes/CTriggerState.h"
#include "Game/Triggers/SkipCosts.h"

#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace game
{
namespace
{

ob::ShortString Attribute(const ob::core::CSettingsGroup& element, const char* key)
{
    return element.GetFixedString(ob::ShortString(key));
}

// The player's count of an artefact; none when the player's collections do not know it.
std::optional<int32_t> OwnArtefactCount(const ob::ShortString& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* own = holder != nullptr ? holder->FindArtefact(name) : nullptr;
    if (own == nullptr)
        return std::nullopt;
    return own->GetCount();
}

} // namespace

// For level 3, a saved level of 4 passes in any state, while a saved level of 3 passes only if the
// state is not 2.
bool HasReachedLevel(int savedLevel, int savedState, int32_t level)
{
    constexpr int kUpgrading = 2;
    return savedLevel > level || (savedLevel == level && savedState != kUpgrading);
}

// ---- boost_house, unlock_house

CBoostHouseCondition::CBoostHouseCondition(const ob::core::CSettingsGroup& element)
    : CCondition(element), m_BaseId(m_Id), m_HouseType(Attribute(element, "house_type"))
{
    // m_BaseId took its copy of the plain id in the initialiser list, so m_Id can now be
    // overwritten with the joined one.
    m_Id = JoinIds(m_BaseId.View(), m_HouseType.View());
}

CUnlockHouseCondition::CUnlockHouseCondition(const ob::core::CSettingsGroup& element)
    : CCondition(element), m_BaseId(m_Id), m_Enemy(Attribute(element, "enemy"))
{
    m_Id = JoinIds(m_BaseId.View(), m_Enemy.View());
}

// ---- get_artifact, spend_artifact

CGetArtifactCondition::CGetArtifactCondition(const ob::core::CSettingsGroup& element) : CCondition(element)
{
    m_Inventory = element.GetAttributeValue(ob::ShortString("inv")) != "false";
}

void CGetArtifactCondition::RefreshFromInventory()
{
    // An unknown artefact leaves the progress as it was instead of setting it to zero. With an
    // amount of 5, a count of 8 is passed on as 5.
    if (const std::optional<int32_t> count = OwnArtefactCount(m_Id))
        SetProgress(std::min(m_Amount, *count));
}

int32_t CGetArtifactCondition::GetSkipPrice() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Widened to 64 bits so the subtraction cannot overflow; the result is clamped again before
    // the cast below. An amount of 5 with progress 2 asks the price of 3 artefacts.
    const int64_t missing = int64_t(m_Amount) - GetProgress();
    if (holder == nullptr || missing <= 0)
        return 0;
    return holder->GetArtefactsPrice(m_Id, static_cast<int32_t>(std::min<int64_t>(missing, INT32_MAX)));
}

CSpendArtifactCondition::CSpendArtifactCondition(const ob::core::CSettingsGroup& element)
    : CGetArtifactCondition(element), m_RawDescription(element.GetAttributeWString(ob::ShortString("descr")))
{
    // Set in the body because the base constructor has already read "inv"; this overrides it
    // whatever the element says.
    m_Inventory = false;
}

bool CSpendArtifactCondition::MatchesArtefact(const ob::ShortString& artefact) const
{
    return !IsComplete() && artefact == m_Id;
}

// ---- get_resource

CGetResourceCondition::CGetResourceCondition(const ob::core::CSettingsGroup& element) : CCondition(element)
{
    // Looked up by id, not by type. A price or discount the entry lacks leaves the member as the
    // base constructor set it. The first such lookup may load the table.
    if (const SkipCostEntry* entry = CSkipCosts::Get().FindId(m_Id))
    {
        if (entry->price)
            m_SkipPrice = *entry->price;
        if (entry->discount)
            m_Discount = *entry->discount;
    }
}

// A saved value of 10 against an amount raised to 15 stays 10 and is re-opened; a saved 8 against
// an amount lowered to 5 becomes 5 and complete. A null state changes nothing. The base call comes
// last, so it receives the state already corrected.
void CGetResourceCondition::SetState(ConditionState* state)
{
    if (state == nullptr)
        return;
    // An amount changed in the data re-opens or closes the saved condition.
    if (state->m_Val.Get() < m_Amount)
        state->m_Compl.Set(false);
    else
    {
        state->m_Val.Set(m_Amount);
        state->m_Compl.Set(true);
    }
    CCondition::SetState(state);
}

void CGetResourceCondition::RefreshFromInventory()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Without a holder the quantity is 0, so progress is set to 0 here, unlike the artefact
    // conditions, which keep theirs.
    const int32_t quantity = holder != nullptr ? holder->GetResource(m_Id).GetCount() : 0;
    SetProgress(std::min(m_Amount, quantity));
}

// ---- hog_search, hog_level

CHogSearchCondition::CHogSearchCondition(const ob::core::CSettingsGroup& element)
    : CCondition(element), m_RawDescription(element.GetAttributeWString(ob::ShortString("descr")))
{
}

CHogLevelCondition::CHogLevelCondition(const ob::core::CSettingsGroup& element)
    : CHogSearchCondition(element), m_Level(ReadConditionInt(element, "lvl"))
{
}

// The value is a level, not a count, so it is never stored as progress. With "lvl" 3, values 3 and
// 5 add one each and 2 adds nothing.
void CHogLevelCondition::SetProgress(int32_t v)
{
    if (m_Level && v >= *m_Level)
        AddProgress(1);
}

// ---- pass_blocker

void CPassBlockerCondition::CheckNow()
{
    if (IsComplete() || GetProgress() >= 1)
        return;
    if (Service<ITriggerMapBuildings>()->IsBlockerUnblocked(std::string(m_Id.View())))
        SetProgress(1);
}

// ---- upgrade_house

CUpgradeHouseCondition::CUpgradeHouseCondition(const ob::core::CSettingsGroup& element)
    : CCondition(element), m_Level(ReadConditionInt(element, "lvl")), m_BaseId(m_Id),
      m_HouseType(Attribute(element, "house_type"))
{
    m_Id = JoinIds(m_BaseId.View(), m_HouseType.View());
}

void CUpgradeHouseCondition::SetProgress(int32_t v)
{
    // Equality, not "at least": with "lvl" 3, a value of 4 adds nothing.
    if (m_Level && v == *m_Level)
        AddProgress(1);
}

void CUpgradeHouseCondition::CheckNow()
{
    if (!m_Collect || IsComplete() || !m_Level)
        return;
    const std::shared_ptr<ITriggerMapBuildings> map = Service<ITriggerMapBuildings>();
    // Counted afresh on each call, so the result replaces the earlier progress and may be lower
    // than it.
    int32_t count = 0;
    // Houses are compared by type and, unless the base id is empty, by name as well; goal houses
    // below are compared by the joined id. Both count only in an open cluster.
    for (const TriggerHouseView& house : map->GetHouses())
        if (house.clusterOpen && house.type == m_HouseType.View() &&
            (m_BaseId.Empty() || house.name == m_BaseId.View()) &&
            HasReachedLevel(house.level, house.state, *m_Level))
            ++count;
    for (const TriggerHouseView& goal : map->GetGoalHouses())
        if (goal.clusterOpen && goal.type == m_Id.View() && HasReachedLevel(goal.level, goal.state, *m_Level))
            ++count;
    // SetProgress would not do here: this class's override takes its argument as a level, so a
    // count of 3 with "lvl" 3 would add one instead of storing 3. The count is not capped at the
    // amount.
    if (count != GetProgress())
        StoreProgress(count);
    if (count >= m_Amount)
    {
        // Marked before the signals go out, so a listener to either one is called after the
        // condition has been closed.
        MarkComplete();
        changed.Emit(this);
        completed.Emit(this);
    }
}

// ---- use_goal

CUseGoalCondition::CUseGoalCondition(const ob::core::CSettingsGroup& element)
    : CCondition(element), m_Artefact(Attribute(element, "artefact")), m_BaseId(m_Id)
{
    // From here m_Id no longer names the artefact alone, so inventory look-ups in this class go
    // through m_Artefact.
    m_Id = JoinIds(m_BaseId.View(), m_Artefact.View());
    m_Inventory = true;
}

const CGameArtefact* CUseGoalCondition::GetArtefact() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->FindArtefact(m_Artefact) : nullptr;
}

void CUseGoalCondition::RefreshFromInventory()
{
    if (const std::optional<int32_t> count = OwnArtefactCount(m_Artefact))
        SetProgress(std::min(m_Amount, *count));
}

// ---- quest_available, complete_quest

void CQuestAvailableCondition::CheckNow()
{
    if (IsComplete())
        return;
    // A quest the sink does not find leaves the condition open, to be asked about again at the
    // next CheckNow.
    const std::shared_ptr<ITriggerQuest> quest = Service<ITriggerQuestSink>()->FindQuest(m_Id.View());
    if (quest && quest->IsAvailable())
        Complete();
}

void CQuestCompleteCondition::CheckNow()
{
    if (IsComplete())
        return;
    const std::shared_ptr<ITriggerQuest> quest = Service<ITriggerQuestSink>()->FindQuest(m_Id.View());
    if (quest && quest->IsComplete())
        Complete();
}

// ---- the factory

namespace
{

using ConditionMaker = std::unique_ptr<CCondition> (*)(const ob::core::CSettingsGroup&);

// Gives the constructors one common function pointer type for the table, as the address of a
// constructor cannot be taken.
template <class T> std::unique_ptr<CCondition> Make(const ob::core::CSettingsGroup& element)
{
    return std::make_unique<T>(element);
}

struct ConditionType
{
    std::string_view type;
    ConditionMaker make;
};

// Names must stay distinct: the search in CreateCondition does not stop at a match, so a repeated
// name would build both and keep the later one. The order is otherwise free.
constexpr ConditionType kConditionTypes[] = {
    {"boost_house", &Make<CBoostHouseCondition>},
    {"get_artifact", &Make<CGetArtifactCondition>},
    {"get_resource", &Make<CGetResourceCondition>},
    {"event_hog", &Make<CEventHogCondition>},
    {"hog_search", &Make<CHogSearchCondition>},
    {"hog_level", &Make<CHogLevelCondition>},
    {"pass_blocker", &Make<CPassBlockerCondition>},
    {"spend_artifact", &Make<CSpendArtifactCondition>},
    {"unlock_house", &Make<CUnlockHouseCondition>},
    {"upgrade_house", &Make<CUpgradeHouseCondition>},
    {"use_goal", &Make<CUseGoalCondition>},
    {"use_hint", &Make<CUseHintCondition>},
    {"quest_available", &Make<CQuestAvailableCondition>},
    {"complete_quest", &Make<CQuestCompleteCondition>},
    {"upgrade_hint", &Make<CUpgradeHintCondition>},
    {"use_hint_upgr", &Make<CUseHintUpgradedCondition>},
    {"zoom_double_click", &Make<CZoomDoubleClickCondition>},
    {"zoom_scroll", &Make<CZoomScrollCondition>},
};

} // namespace

std::unique_ptr<CCondition> CreateCondition(CTriggerState& owner, const ob::core::CSettingsGroup& element)
{
    const std::string& type = element.GetAttributeValue(ob::ShortString("type"));
    std::unique_ptr<CCondition> condition;
    for (const ConditionType& entry : kConditionTypes)
        if (entry.type == type)
            condition = entry.make(element);
    if (!condition)
        condition = std::make_unique<CCondition>(element);

    // Uses the id as the constructor left it. Two "upgrade_house" conditions that differ in
    // "house_type" get separate states, but two that differ only in "lvl" share one.
    const ob::ShortString key = JoinIds(condition->GetId().View(), condition->GetType().View());
    ConditionState* state = owner.FindConditionState(key);
    if (state == nullptr)
    {
        state = &owner.AddConditionState(key);
        condition->SetStateIsNew(true);
    }
    // Called on the finished object because SetState is virtual: from the base constructor, the
    // correction in CGetResourceCondition would not run.
    condition->SetState(state);
    return condition;
}

} // namespace game
