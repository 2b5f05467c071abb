#pragma once
// The interface changers over the "hog_window" layout: the classic changer finds the score, combo and
// time widgets, sets up the hint buttons and the booster panel and plays the gold intro; the
// adventure changer shows the elapsed time of an untimed round, the standard changer counts a timed
// round down and offers more time when it runs out. Main thread only.

#include "Game/Hog/CHogInterfaceChanger.h"

#include "engine/gui/CClipWidget.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game
{

class CHogClassicInterfaceChanger : public CHogInterfaceChanger
{
public:
    // Gives the window its layout: the template "hog_window".
    explicit CHogClassicInterfaceChanger(IHogWindow& window);
    ~CHogClassicInterfaceChanger() override;

    void Init() override;
    void RebuildHintButtons() override;
    void ShowScoreState(const CHogScore& score) override;
    void Update(int32_t clockMs) override;
    void SetScore(int32_t score) override;
    void SetMultiplier(int32_t multiplier) override;
    void SetComboProgress(float progress) override;
    void SetGoldMode(bool on) override;
    void PlayGoldModeIntro(std::function<void()> callback) override;
    virtual void ShowTime(int32_t clockMs) = 0;

    void SetupHintButtons();
    void SetupBoosterPanel();

    int32_t GetShownMultiplier() const { return m_ShownMultiplier; }
    int32_t GetProgressLength() const { return m_ProgressLength; }
    ob::gui::CClipWidget* GetProgressClip() const { return m_ProgressClip.get(); }
    ob::gui::CClipWidget* GetComboClip() const { return m_ComboClip.get(); }

private:
    static void OnGoldIntroDone(void* self, qe::actions::CAction& action);
    void FinishGoldIntro();
    bool HasActiveScoreBooster() const;
    void LoadScoreBoosterBorder();

    ob::misc::CRefPtr<ob::gui::CClipWidget> m_ProgressClip;
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_ComboClip;
    int32_t m_ProgressLength = 0;
    int32_t m_ShownMultiplier = 1;
    std::function<void()> m_GoldCallback;
    qe::actions::CActionRunner m_Runner;
};

// Untimed rounds: "time_label" shows the elapsed clock as "%02d:%02d".
class CHogAdventureInterfaceChanger : public CHogClassicInterfaceChanger
{
public:
    using CHogClassicInterfaceChanger::CHogClassicInterfaceChanger;
    void ShowTime(int32_t clockMs) override;
};

// Timed rounds: a countdown of its own by the frame delta, shown once per second rounding up as
// "%d:%02d"; at 0 the time purchase window decides between failing the round and a time freeze.
class CHogStandardInterfaceChanger : public CHogClassicInterfaceChanger
{
public:
    CHogStandardInterfaceChanger(IHogWindow& window, int32_t timeLimitMs);
    ~CHogStandardInterfaceChanger() override;

    void ShowTime(int32_t clockMs) override;
    void OnTimeOut();

    int32_t GetTimeLeft() const { return m_TimeLeft; }
    bool IsPurchaseWindowOpen() const { return m_PurchaseWindowOpen; }
    bool IsTimedOut() const { return m_TimedOut; }

private:
    void OnTimePurchaseClosed(int result);

    int32_t m_TimeLeft = 0;
    int32_t m_LastShownTimeLeft = INT32_MAX;
    bool m_PurchaseWindowOpen = false;
    bool m_TimedOut = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Play kinds 1 (event) and 3 (decoration quest) count down from the time limit; every other kind
// counts up.
std::unique_ptr<CHogInterfaceChanger> CreateHogInterfaceChanger(int playKind, IHogWindow& window,
                                                                int32_t timeLimitMs);

} // namespace game
