#pragma once
// game::CPurchaseFreezingWindow: offered when a timed round (an event or a decoration-quest round) runs
// out. The player goes on with a time-freezing booster he owns ("ok_button", result 1), buys one
// for the first pack's price ("buy_button", result 1 once paid), or gives up ("close_button", or
// the window's own countdown, the length of "timer_clip", running out: result 0). The countdown
// stands still while the purchase confirmation or the crystals bank is open over the window.

#include "Game/Windows/Base/CWindow.h"

#include "engine/gui/CClipWidget.h"

#include <memory>

namespace game
{

class CPurchaseFreezingWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "purchase_time_window";
    static constexpr char kStatisticsItem[] = "hint_freezing01_end";

    // found: the level the round reached; isEvent: an event round (the green icon).
    CPurchaseFreezingWindow(int found, bool isEvent);

    void Update() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    int32_t GetTimerLeft() const { return m_TimerLeft; }
    bool IsTimerPaused() const { return m_TimerPaused; }
    int32_t GetPrice() const { return m_Price; }

private:
    void Purchase();
    void Buy();
    void PauseTimer(bool paused);
    void OpenBank();

    int32_t m_Price = 0;
    bool m_CanBuy = false; // the booster exists and sells in at least one pack
    ob::misc::CRefPtr<ob::gui::CClipWidget> m_TimerClip;
    int32_t m_TimerLeft = -1;
    bool m_TimerPaused = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
