#pragma once
// game::Building: the base of the map objects the player builds, plays or removes (houses, goal
// houses, hidden-object entries, blockers). A group object of the map scene bound by the map model to
// its configuration and saved state: it switches its "work"/"enabled"/"disabled" visuals and stores
// each change at once, finds the cluster it lies in and draws and takes taps only while that cluster
// is open, runs its attention arrow in its own action runner, and offers the boost for crystals, the
// locked-information window, the occupier and the dependency lookups through the map's script.
//
// The kinds (CHouse, CGoalHouse, CBlocker, and CHogEntry above the map) override the virtual hooks at
// the end.

#include "Game/Economy/CFund.h"
#include "Game/Services/MapServices.h"

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "qe/CSceneObject.h"
#include "qe/actions/CAction.h"

#include <memory>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CBuildingState;
class CCluster;
class CMapObjectMinigame;
class COccupier;
class IMapTrigger;

class Building : public qe::CGroupObject
{
public:
    explicit Building(qe::CScene* scene);
    // A copy of the group: no state, cluster, arrow, occupier or running actions.
    Building(const Building& other);
    ~Building() override;

    qe::CSceneObject* Clone() const override { return new Building(*this); }
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    bool OnPress(const ob::misc::IntVector&) override { return false; }
    // Draws the group only while the building's cluster is open.
    void DrawImpl(ob::graphics::CRenderer& renderer) override;

    // What the map model calls for every building it binds: BindState, then LoadCommonConfig with
    // the building's configuration element (an empty group when there is none).
    virtual void LoadConfig(const ob::ShortString& name, CBuildingState* state,
                            const ob::core::CSettingsGroup& config);
    // The map document's element that binds this kind ("House", "GoalHouse", "HogEntry",
    // "Blocker"); null for a building without a kind of its own, which any element may bind.
    virtual const char* GetKindElement() const { return nullptr; }
    virtual void LoadCommonConfig(const ob::core::CSettingsGroup& element);
    virtual void BindState(const ob::ShortString& name, CBuildingState* state);
    virtual void InitVisual() { m_Visual = this; }
    virtual void SetMinigame(CMapObjectMinigame* minigame) { m_Minigame = minigame; }
    virtual void ShowWorking(bool working);
    virtual void ShowEnabled(bool disabled);
    virtual const ob::ShortString& GetIcon() const { return m_Icon; }
    virtual float GetProgress() const { return 0.0f; }
    // Total time of the current build step, ms.
    virtual int GetBuildTime() const { return 0; }
    // Crystals to finish the current step now.
    virtual int GetBoostCost() const { return 0; }
    // What the current step costs: the building's own "Requirements"; the levelled kinds answer
    // their current level's (null without a record).
    virtual const CFundRates* GetRequirements() const { return &m_Requirements; }
    virtual ob::WString GetDescriptionText() const;

    // Hooks of the kinds (houses, goal houses, entries, blockers); the base has none of these.
    virtual std::string GetProductName() const { return {}; }
    // The "value" of the house's current level.
    virtual int GetProductionValue() const { return 0; }
    // Hands over the product that fits and restarts the cycle; the amount.
    virtual int CollectProduct() { return 0; }
    virtual bool CanDropArtefact(const std::string&) const { return false; }
    // Total base resources the current level's requirements ask for.
    virtual int GetLevelRequirementsTotal() const { return 0; }
    virtual bool OffersArtefact(const std::string&) const { return false; }
    virtual void SetHighlightedArtefact(const std::string& name) { m_HighlightedArtefact = name; }
    // The "hog_entry" minigame an entry plays under.
    virtual void SetHogMinigame(CMapObjectMinigame* minigame) { m_HogMinigame = minigame; }

    ob::WString GetTitle() const;
    bool IsAvailable() const;
    bool IsTriggerComplete() const;
    bool IsClusterOpen() const;
    void ShowArrow();
    // Expires when the building goes; callbacks that may outlive it hold this.
    std::weak_ptr<char> GetAliveToken() const { return m_Alive; }
    void HideArrow();
    Building* FindBlockingBuilding() const;
    Building* FindNextBuilding() const;
    // Too few crystals open the bank; with "proof_purchase" the confirmation comes first.
    virtual void Boost();
    // Pays all or nothing; paid, the step ends (FinishBoost), the game is saved and the payment
    // reported.
    void ApplyBoost(int price);
    void ShowLockedInfo();
    // Puts a clone of the occupier on the building; a restore keeps the kind's saved start.
    void SetOccupier(COccupier* prototype, bool restore = false);
    // Takes the current level's artefacts once and removes the clone.
    void ReleaseOccupier();
    // Takes the requirement's resources and artefacts from the player (what is there; never below 0).
    static void PayRequirements(const CFundRates& requirements);
    // Whether the player's resources and artefacts cover the requirement.
    static bool AreRequirementsCovered(const CFundRates& requirements);

    CBuildingState* GetState() const { return m_State; }
    CCluster* GetCluster() const { return m_Cluster; }
    qe::CSceneObject* GetArrow() const { return m_Arrow; }
    qe::CSceneObject* GetProgressBar() const { return m_ProgressBar; }
    COccupier* GetOccupier() const { return m_Occupier; }
    CMapObjectMinigame* GetMinigame() const { return m_Minigame; }
    CMapObjectMinigame* GetHogMinigame() const { return m_HogMinigame; }
    bool IsOnFriendsMap() const { return m_OnFriendsMap; }
    bool IsArrowActionRunning() const { return static_cast<bool>(m_ArrowAction); }
    int GetNameId() const { return m_NameId; }
    const ob::ShortString& GetConfigId() const { return m_ConfigId; }
    const ob::ShortString& GetArtefactsList() const { return m_ArtefactsList; }
    const ob::WString& GetDescription() const { return m_Description; }
    const ob::WString& GetQuestDescription() const { return m_QuestDescription; }
    const std::string& GetHighlightedArtefact() const { return m_HighlightedArtefact; }

protected:
    void LoadUnlockTrigger(const ob::core::CSettingsGroup& element);
    // The description naming the building that blocks this one, from the string of that number.
    ob::WString BlockingDescription(int32_t stringId) const;
    // What a paid boost does: the current step ends now.
    virtual void FinishBoost();
    // Where a "Requirements" child of the configuration element is read into; null skips it.
    virtual CFundRates* GetRequirementsTarget() { return &m_Requirements; }
    // The configuration root the map was made with (the game configuration's by default).
    const ob::core::CSettingsGroup* GetConfigRoot() const;

    // What the timed kinds (goal houses and blockers: disabled 0, enabled 1, a step running 2, done
    // 3) share. The state shown when the map switches the building's work on or off: its own state
    // while working, else enabled or disabled by its saved flag.
    int StateWhenWorking(bool working, int own) const;
    // The state shown when the map enables or disables it: at least enabled while enabled.
    int StateWhenEnabled(int own) const;
    // The progress bar over a step: shown with the step's total while it runs, hidden once the step
    // is done or waits for the player's confirmation, else left as it is.
    void RefreshProgressBar(bool running, bool ended, int totalMs);
    // The bar's fill for the part of the step that has passed.
    void SetProgressFill(int64_t elapsedMs, int totalMs);
    // The map's artefacts list the building's "artefacts_list" names; null without one.
    const std::vector<ob::ShortString>* FindArtefactsList() const;
    bool ArtefactsListHolds(const std::string& name) const;

    qe::CGroupObject* m_Visual = nullptr;
    qe::CSceneObject* m_ProgressBar = nullptr; // the scene's clone of "progress_bar"
    qe::actions::CActionRunner m_Runner;
    ob::ShortString m_ArtefactsList;
    std::shared_ptr<IMapTrigger> m_UnlockTrigger;
    qe::CSceneObject* m_Arrow = nullptr; // the scene's clone of the child clip "arrow"
    CMapObjectMinigame* m_Minigame = nullptr;
    CMapObjectMinigame* m_HogMinigame = nullptr;
    COccupier* m_Occupier = nullptr; // the scene's clone of the occupier
    CFundRates m_Requirements;
    int m_NameId = 0;
    ob::ShortString m_ConfigId;
    ob::WString m_Description;
    ob::ShortString m_Icon;
    ob::WString m_QuestDescription;
    CBuildingState* m_State = nullptr; // not owned: an element of the map state
    qe::actions::ActionPtr m_ArrowAction;
    CCluster* m_Cluster = nullptr;
    qe::CSceneObject* m_InitialObject = nullptr;
    bool m_OnFriendsMap = false;
    bool m_ProgressHiddenByDecor = false;
    std::string m_HighlightedArtefact;
    // Callbacks handed to windows hold it weakly and do nothing once the building is gone.
    std::shared_ptr<char> m_Alive = std::make_shared<char>();

private:
    static void OnArrowShown(void* self, qe::actions::CAction& action);
    static void OnArrowDelayed(void* self, qe::actions::CAction& action);
    static void OnArrowHidden(void* self, qe::actions::CAction& action);
};

// The position of the group's child "center"; the group's own position when it has none.
ob::misc::FloatVector GetObjectCenter(const qe::CGroupObject& group);

// Shows a scene object (clears flag bit 1; a clip is started) or hides it (sets bit 1).
void ShowSceneObject(qe::CSceneObject* object);
void HideSceneObject(qe::CSceneObject* object);

// The localized string of the number; the strings factory's placeholder without one.
ob::WString MapString(int32_t number);

} // namespace game
