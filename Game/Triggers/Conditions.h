#pragma once
// The condition types: the class each "type" builds, its joined id and what it does differently from
// the plain condition. A type not listed builds a plain `game::CCondition`. Most types also show the
// player where they are fulfilled (GoTo), with their row's icon and text (ConditionGuidance.cpp), over
// the map through IConditionGuidance.
//
// | "type"              | class                        | id events carry           |
// |---------------------|------------------------------|---------------------------|
// | "boost_house"       | CBoostHouseCondition         | "id" + "house_type"       |
// | "get_artifact"      | CGetArtifactCondition        | artefact id               |
// | "get_resource"      | CGetResourceCondition        | resource id               |
// | "event_hog"         | CEventHogCondition           | "id" (no event feeds it)  |
// | "hog_search"        | CHogSearchCondition          | hidden-object entry id    |
// | "hog_level"         | CHogLevelCondition           | hidden-object entry id    |
// | "pass_blocker"      | CPassBlockerCondition        | blocker id                |
// | "spend_artifact"    | CSpendArtifactCondition      | artefact id               |
// | "unlock_house"      | CUnlockHouseCondition        | "id" + "enemy"            |
// | "upgrade_house"     | CUpgradeHouseCondition       | "id" + "house_type"       |
// | "use_goal"          | CUseGoalCondition            | "id" + "artefact"         |
// | "use_hint"          | CUseHintCondition            | hint id                   |
// | "quest_available"   | CQuestAvailableCondition     | quest id                  |
// | "complete_quest"    | CQuestCompleteCondition      | quest id                  |
// | "upgrade_hint"      | CUpgradeHintCondition        | hint id (no event)        |
// | "use_hint_upgr"     | CUseHintUpgradedCondition    | hint id, or empty         |
// | "zoom_double_click" | CZoomDoubleClickCondition    | empty                     |
// | "zoom_scroll"       | CZoomScrollCondition         | empty                     |

#include "Game/Services/ConditionGuidance.h"
#include "Game/Triggers/CCondition.h"

#include <memory>
#include <optional>

namespace game
{

class CTriggerState;

class CBoostHouseCondition : public CCondition
{
public:
    explicit CBoostHouseCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    const ob::ShortString& GetBaseId() const { return m_BaseId; }
    const ob::ShortString& GetHouseType() const { return m_HouseType; }

private:
    ob::ShortString m_BaseId;
    ob::ShortString m_HouseType;
};

// Mirrors the player's count of the artefact ("inv" unless exactly "false"); priced by the
// artefact's own price, with no discount and whether or not a tutorial step runs. The artefact is
// looked up at each use, so the condition never keeps a pointer into the player's collections.
class CGetArtifactCondition : public CCondition
{
public:
    explicit CGetArtifactCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
    void RefreshFromInventory() override;
    int32_t GetSkipPrice() const override;
};

class CGetResourceCondition : public CCondition
{
public:
    explicit CGetResourceCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    // Re-opens or closes the saved state against the amount before binding it.
    void SetState(ConditionState* state) override;
    void RefreshFromInventory() override;
};

class CEventHogCondition : public CCondition
{
public:
    using CCondition::CCondition;
};

class CHogSearchCondition : public CCondition
{
public:
    explicit CHogSearchCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
    const ob::WString& GetRawDescription() const { return m_RawDescription; }

private:
    // The entry of the first GoTo (a copy, so a map rebuilt since harms nothing), then the one found.
    std::optional<GuidanceBuilding> FindEntry() const;

    ob::WString m_RawDescription;
    std::optional<GuidanceBuilding> m_Entry;
};

// Counts one for each value event at or above its "lvl"; without a "lvl" it never counts.
class CHogLevelCondition : public CHogSearchCondition
{
public:
    explicit CHogLevelCondition(const ob::core::CSettingsGroup& element);
    void SetProgress(int32_t v) override;
    std::optional<int32_t> GetLevel() const { return m_Level; }

private:
    std::optional<int32_t> m_Level;
};

class CPassBlockerCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    // A blocker of the current map already passed counts.
    void CheckNow() override;
};

class CSpendArtifactCondition : public CGetArtifactCondition
{
public:
    explicit CSpendArtifactCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::WString GetDescription() const override;
    // "spend_artifact" events do not count: only artefacts handed over (AddSpentArtefacts) do.
    void AddProgress(int32_t) override {}
    bool MatchesArtefact(const ob::ShortString& artefact) const override;
    const ob::WString& GetRawDescription() const { return m_RawDescription; }

private:
    ob::WString m_RawDescription;
};

class CUnlockHouseCondition : public CCondition
{
public:
    explicit CUnlockHouseCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    const ob::ShortString& GetBaseId() const { return m_BaseId; }
    const ob::ShortString& GetEnemy() const { return m_Enemy; }

private:
    ob::ShortString m_BaseId;
    ob::ShortString m_Enemy;
};

// Counts one for each value event of exactly its "lvl" (none without a "lvl"). With "collect", CheckNow
// counts the houses and goal houses of the current map that have reached the level.
class CUpgradeHouseCondition : public CCondition
{
public:
    explicit CUpgradeHouseCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    void SetProgress(int32_t v) override;
    void CheckNow() override;
    std::optional<int32_t> GetLevel() const { return m_Level; }
    const ob::ShortString& GetBaseId() const { return m_BaseId; }
    const ob::ShortString& GetHouseType() const { return m_HouseType; }

private:
    std::optional<int32_t> m_Level;
    ob::ShortString m_BaseId;
    ob::ShortString m_HouseType;
};

class CUseGoalCondition : public CCondition
{
public:
    explicit CUseGoalCondition(const ob::core::CSettingsGroup& element);
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
    const CGameArtefact* GetArtefact() const override;
    void RefreshFromInventory() override;
    const ob::ShortString& GetArtefactId() const { return m_Artefact; }
    const ob::ShortString& GetBaseId() const { return m_BaseId; }

private:
    ob::ShortString m_Artefact;
    ob::ShortString m_BaseId;
};

class CUseHintCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
};

class CQuestAvailableCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void CheckNow() override;
};

class CQuestCompleteCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void CheckNow() override;
};

class CUpgradeHintCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
};

class CUseHintUpgradedCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
};

class CZoomDoubleClickCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
};

class CZoomScrollCondition : public CCondition
{
public:
    using CCondition::CCondition;
    void GoTo() override;
    ob::ShortString GetIconName() const override;
    ob::WString GetDescription() const override;
};

// A house or goal house has reached the level: its saved level is above it, or equal while it is
// not upgrading (saved state 2).
bool HasReachedLevel(int savedLevel, int savedState, int32_t level);

// The condition the element's "type" names, bound to its state in the owner's state: the state
// keyed by the condition's id followed by its type, made (and marked new) when the owner has none,
// so two conditions of one owner with the same id and type share one state.
std::unique_ptr<CCondition> CreateCondition(CTriggerState& owner, const ob::core::CSettingsGroup& element);

} // namespace game
