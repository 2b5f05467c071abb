#pragma once
// game::CGoalHouse: a map building upgraded level by level towards a goal ("GoalHouse"). It produces
// nothing: each upgrade costs the next level's requirements, takes its "build_time" (or crystals),
// and ends only when the player taps the finished building (a running tutorial confirms it at
// once). Every state change is animated by a state action. At its last level it offers the
// artefacts of its "artefacts_list" through the artefact store and can complete the map minigame
// bound to it.

#include "Game/Map/Building.h"
#include "Game/Map/CAttentionClips.h"
#include "Game/Map/CHouseLevel.h"
#include "Game/Map/CStateAction.h"

#include <memory>
#include <string>

namespace game
{

class CGoalHouseState;

class CGoalHouse : public Building
{
public:
    enum GoalHouseState : int
    {
        kDisabled = 0,
        kEnabled = 1,
        kUpdate = 2,
        kIdle = 3,
    };
    // Levels 1 to 7 have state objects ("update_0<n>", "idle_0<n>" and their "_tr_0<n>").
    static constexpr int kStateObjectLevels = 7;

    explicit CGoalHouse(qe::CScene* scene);
    CGoalHouse(const CGoalHouse& other);
    ~CGoalHouse() override;
    qe::CSceneObject* Clone() const override { return new CGoalHouse(*this); }

    void LoadConfig(const ob::ShortString& name, CBuildingState* state,
                    const ob::core::CSettingsGroup& element) override;
    const char* GetKindElement() const override { return "GoalHouse"; }
    void LoadLevels(const ob::core::CSettingsGroup& element);
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    void SetMinigame(CMapObjectMinigame* minigame) override;
    const CFundRates* GetRequirements() const override;
    void ShowWorking(bool working) override;
    void ShowEnabled(bool disabled) override;
    const ob::ShortString& GetIcon() const override;
    float GetProgress() const override;
    int GetBuildTime() const override;
    int GetBoostCost() const override;
    bool OffersArtefact(const std::string& name) const override;

    void SetState(int state);
    void StartUpgrade();
    void PayAndStartUpgrade();
    void CompleteUpgrade();
    void RefreshIndicators();
    void OnTapIdle();
    void SetGoalArtefact(const std::string& artefact) { SetHighlightedArtefact(artefact); }

    int GetLevel() const;
    int GetGoalState() const;
    bool IsConfirmPending() const;
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    const CHouseLevel* GetLevelRecord(int level) const;
    CStateAction* GetStateAction() const { return m_StateAction.get(); }
    const CAttentionClips& GetAttentionClips() const { return m_AttentionClips; }

protected:
    CFundRates* GetRequirementsTarget() override;

private:
    bool IsLastLevel() const { return GetLevel() == GetLevelCount() - 1; }
    bool HasUnlockedNextLevel() const;
    // The level the bound minigame completes at: its last "complete_level", else the last level.
    int GetMinigameGoalLevel() const;
    void OnStateCompleted();

    HouseLevelTable m_Levels;
    std::unique_ptr<CStateAction> m_StateAction;
    CGoalHouseState* m_GoalState = nullptr;
    CAttentionClips m_AttentionClips;
};

// Whether the player's regular collections, else the hint collections, hold an available
// collection with the artefact.
bool IsArtefactCollectionAvailable(const std::string& artefact);

} // namespace game
