#pragma once
// game::CHogScoreBreakdown: the score breakdown the round's finish windows share. It fills the clip
// of the window's "finish_hidden_full_event" (the "_add_percent" clip when a map booster raised the
// score) and counts its score text up in steps: the round score, 2000 ms later the time bonus, and
// with a booster bonus 5000 ms later the booster's share. countsDone fires when the last count ends;
// a finish window continues from there. Main thread only; the window owns it and calls Update.

#include "Game/Hog/Windows/CRunningText.h"
#include "Game/Windows/Common/CSignal.h"
#include "qe/actions/CAction.h"

#include <cstdint>

namespace ob::gui
{
class CBaseWidget;
class CClipWidget;
} // namespace ob::gui

namespace game
{

class CHogScoreBreakdown
{
public:
    // countMs is the length of each count (300 ms or 500 ms by window).
    explicit CHogScoreBreakdown(int32_t countMs) : m_CountMs(countMs) {}
    CHogScoreBreakdown(const CHogScoreBreakdown&) = delete;
    CHogScoreBreakdown& operator=(const CHogScoreBreakdown&) = delete;

    CSignal<> countsDone;

    // Fills the breakdown clip below the window and starts the first count. The score text starts
    // as initialScoreText; boosterPercent is shown with a booster bonus (HogScoreBoosterPercent).
    void Start(ob::gui::CBaseWidget& window, int32_t score, int32_t timeBonus, int32_t mapBonus,
               const ob::WString& initialScoreText, int32_t boosterPercent);
    void Update();

    // The "hog_score" map booster's percentage, 0 when none runs.
    static int32_t HogScoreBoosterPercent();

    CRunningText& Text() { return m_Text; }
    bool IsCounting() const { return m_Text.IsRunning(); }

private:
    enum class Step
    {
        Idle,
        Score,
        TimeBonus,
        Booster,
    };

    void Count(float from, float delta);
    void OnCountFinished();
    void Wait(uint32_t ms, Step next);
    static void OnWaitDone(void* self, qe::actions::CAction& action);

    int32_t m_CountMs = 300;
    int32_t m_Score = 0;
    int32_t m_TimeBonus = 0;
    int32_t m_MapBonus = 0;
    Step m_Step = Step::Idle;
    Step m_AfterWait = Step::Idle;
    ob::gui::CClipWidget* m_Clip = nullptr; // the window's, which owns this breakdown
    CRunningText m_Text;
    qe::actions::CActionRunner m_Actions;
};

} // namespace game
