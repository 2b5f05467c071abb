#pragma once
// game::CHogFinishWindow: the result of a won adventure round (a hidden-object entry) or chest round.
// It plays a timed presentation: the score breakdown counting up, a particle trail onto the score
// label, the fire progress filling towards the scene's next level, a new fire flying onto its award
// when a level was gained, and, for entries, the scene's leaderboard sliding in once it holds a row.
// A tap elsewhere skips to the end; any button but the award-list controls closes it.
//
// The chest layout has no award list, no list buttons, no leaderboard and no records panel; its fire
// progress is measured against the chest's required score, and the window closes itself once that
// score is reached. The window never sets a result code: its closed signal always carries 0.
// Main thread only.

#include "Game/Economy/CFund.h"
#include "Game/Hog/Windows/CHogScoreBreakdown.h"
#include "Game/Windows/Base/CWindow.h"
#include "Game/Windows/Common/CCountdown.h"
#include "Game/Windows/Common/TimedActions.h"
#include "engine/gui/CClipWidget.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ob::graphics
{
class CParticleSystem;
}
namespace ob::gui
{
class CButtonWidget;
}
namespace ob::misc::anim
{
class CTextObject;
}

namespace game
{

class CHogState;
class CInternetMonitor;
class CScrolledList;
class IHogLeaderboardRows;

// What the round's owner hands the finish window.
struct HogFinishRound
{
    int32_t oldScore = 0; // the state's "score" before the round was added
    int32_t roundScore = 0;
    int32_t timeBonus = 0;
    int32_t boosterBonus = 0;
    int32_t oldLevel = 0; // the current level before and after the round; equal for chests
    int32_t newLevel = 0;
    CFund awards;               // its artefacts are listed (entries only)
    CHogState* state = nullptr; // not owned; outlives the window; "score_record" may rise
    float oldProgress = 0.0f;   // towards the next level before the round, 0 to 0.99
    // A chest round: the chest's "score_for_chest". Absent for a hidden-object entry.
    std::optional<int32_t> chestRequiredScore;
    // Asked whether the internet is reachable; null for the process's monitor.
    CInternetMonitor* internet = nullptr;
};

class CHogFinishWindow : public CWindow
{
public:
    explicit CHogFinishWindow(HogFinishRound round);
    ~CHogFinishWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    bool OnTap(const ob::misc::IntVector& point, bool broadcast) override;
    bool OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase, bool broadcast) override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    void Update() override;
    // The presentation starts here, on the fourth update.
    void CreateTutorialWidget() override;

    bool IsChest() const { return m_Round.chestRequiredScore.has_value(); }
    bool IsSkipped() const { return m_Skipped; }
    bool AreResultsDone() const { return m_ResultsDone; }
    bool AreRecordsSlid() const { return m_RecordsSlid; }
    bool AreRecordsPlaced() const { return m_RecordsPlaced; }
    bool AreParticlesOn() const { return m_ParticlesOn; }
    int32_t GetElapsedMs() const { return m_ElapsedMs; }
    int32_t GetTotal() const { return m_Total; }
    const IHogLeaderboardRows* GetRecords() const { return m_Records.get(); }
    ob::gui::CBaseWidget* GetFireAward() const { return m_FireAward.get(); }
    const ob::misc::FloatVector& GetTopTarget() const { return m_TopTarget; }
    const ob::misc::FloatVector& GetRecordsTarget() const { return m_RecordsTarget; }
    const ob::gui::CClipWidget* GetBreakdownClip() const { return m_BreakdownClip.get(); }
    const CHogScoreBreakdown& GetBreakdown() const { return m_Breakdown; }

private:
    // The fraction of the clip length where the fire progress stands for the state's score now.
    float FinalProgress() const;
    float NextLevelProgress() const;
    int32_t TargetScore() const;
    void SetScoreLabel();
    void SetScoreLabelAlpha(float alpha);
    void FillAwardList();
    ob::gui::WidgetPtr MakeAwardWidget(const CGameArtefact& artefact);
    void StartLeaderboard();
    void OnScoreReply(bool ok, int32_t currentScore);
    void EnterFailureState();
    bool InsideOkButton(const ob::misc::IntVector& point) const;
    ob::misc::FloatVector OffsetInWindow(const ob::gui::CBaseWidget& widget) const;
    void Skip();
    void SlideRecordsIn();
    void CloseIfChestFilled();
    void AfterFill();
    void FadeScoreLabelIn();
    void OnFlashDone();

    void StartTrail();
    void StartFill();
    void FlashNewFire();
    void OnFlightEnded();
    static void OnTrailDelayDone(void* self, qe::actions::CAction& action);
    static void OnTrailArrived(void* self, qe::actions::CAction& action);
    static void OnFillEnded(void* self, qe::actions::CAction& action);
    static void OnRefillEnded(void* self, qe::actions::CAction& action);
    static void OnFlashEnded(void* self, qe::actions::CAction& action);
    static void OnFlightDone(void* self, qe::actions::CAction& action);

    HogFinishRound m_Round;
    int32_t m_Total = 0;
    // The callbacks handed to the leaderboard hold it weakly.
    std::shared_ptr<char> m_Alive = std::make_shared<char>();

    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_RecordsScroll;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> m_WaitClip;
    ob::misc::CRefPtr<CScrolledList> m_AwardList;
    ob::misc::CRefPtr<ob::gui::CButtonWidget> m_ListLeft;
    ob::misc::CRefPtr<ob::gui::CButtonWidget> m_ListRight;
    ob::gui::WidgetPtr m_FireAward;
    ClipWidgetRef m_FireClip;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_BreakdownClip;
    // An object of the breakdown clip, which the window owns.
    ob::misc::anim::CTextObject* m_ScoreText = nullptr;
    CHogScoreBreakdown m_Breakdown{300};
    CCountdown m_ParticleCountdown;
    std::shared_ptr<ob::graphics::CParticleSystem> m_Particles;
    std::unique_ptr<IHogLeaderboardRows> m_Records;

    bool m_ParticlesOn = false;
    int32_t m_ElapsedMs = 0;
    bool m_Skipped = false;
    bool m_RecordsSlid = false;
    bool m_RecordsPlaced = false;
    bool m_ResultsDone = false;
    ob::misc::FloatVector m_TopTarget{0.0f, 0.0f};
    ob::misc::FloatVector m_RecordsTarget{0.0f, 0.0f};
    float m_RefillTotal = 0.001f; // the t of a level-gain fill: (1 - old progress) + new progress
};

// Builds the window, logs the scene's id ("HogFinish", level 1), updates and lays it out once,
// centres it over the parent and opens it as the parent's modal child. The caller keeps it by its
// closed signal, which carries 0.
CHogFinishWindow* OpenHogFinishWindow(CWindow& parent, HogFinishRound round);

} // namespace game
