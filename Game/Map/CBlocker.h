#pragma once
// game::CBlocker: the obstacle that closes part of the map ("Blocker"). Once its unlock trigger is
// complete the player pays its requirements, waits its "build_time" (or pays crystals), confirms
// with a tap, and the blocker is passed: "pass_blocker" is fed, the barrier minigame bound to it
// completes, and from then on it offers the artefacts of its "artefacts_list" through the store.

#include "Game/Map/Building.h"
#include "Game/Map/CAttentionClips.h"
#include "Game/Map/CStateAction.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game
{

class CBlockerState;

class CBlocker : public Building
{
public:
    enum BlockerState : int
    {
        kDisabled = 0,
        kEnabled = 1,
        kUpdate = 2,
        kWork = 3,
    };

    explicit CBlocker(qe::CScene* scene);
    CBlocker(const CBlocker& other);
    ~CBlocker() override;
    qe::CSceneObject* Clone() const override { return new CBlocker(*this); }

    void LoadConfig(const ob::ShortString& name, CBuildingState* state,
                    const ob::core::CSettingsGroup& element) override;
    const char* GetKindElement() const override { return "Blocker"; }
    void Update() override;
    bool OnClick(const ob::misc::IntVector& point) override;
    void ShowWorking(bool working) override;
    void ShowEnabled(bool disabled) override;
    // Not clamped: past the wait it goes above 1.
    float GetProgress() const override;
    int GetBuildTime() const override { return m_BuildTime; }
    int GetBoostCost() const override;
    bool OffersArtefact(const std::string& name) const override;

    void SetState(int state);
    void PayAndStart();
    void Complete();
    void RefreshIndicators();
    void SetGoalArtefact(const std::string& artefact) { SetHighlightedArtefact(artefact); }

    int GetBlockerState() const;
    bool IsWaitingConfirm() const;
    bool IsUnblocked() const;
    int GetHearts() const { return m_Hearts; }
    CStateAction* GetStateAction() const { return m_StateAction.get(); }

private:
    bool IsTutorialRunning() const;

    CBlockerState* m_BlockerState = nullptr;
    std::unique_ptr<CStateAction> m_StateAction;
    int32_t m_Xp = 0;
    int32_t m_BuildTime = 0;
    int32_t m_BoostCost = 0;
    int32_t m_PushText = 0;
    int32_t m_PushButton = 0;
    int32_t m_Hearts = 0;
    CAttentionClips m_AttentionClips;
    bool m_HiddenForDecor = false;
};

} // namespace game
