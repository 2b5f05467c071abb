#pragma once
// game::CHogInterfaceChanger: adapts the hidden-object window's widgets to the round's play kind and
// is the only writer of the time, score, multiplier and combo progress on screen. The score talks to
// it through these slots. This base does nothing but leave gold mode and call a gold intro's callback
// at once; the classic changers over the "hog_window" layout derive from it. Main thread only.

#include <cstdint>
#include <functional>

namespace game
{

class CHogScore;
class IHogWindow;

class CHogInterfaceChanger
{
public:
    explicit CHogInterfaceChanger(IHogWindow& window);
    virtual ~CHogInterfaceChanger() = default;
    CHogInterfaceChanger(const CHogInterfaceChanger&) = delete;
    CHogInterfaceChanger& operator=(const CHogInterfaceChanger&) = delete;

    virtual void Init() {}
    virtual void RebuildHintButtons() {}
    virtual void ShowScoreState(const CHogScore& score) { (void)score; }
    // Called every frame with the round clock while it runs and time is not frozen.
    virtual void Update(int32_t clockMs) { (void)clockMs; }
    virtual void SetScore(int32_t score) { (void)score; }
    virtual void SetMultiplier(int32_t multiplier) { (void)multiplier; }
    // 0..1, the share of the combo window still left.
    virtual void SetComboProgress(float progress) { (void)progress; }
    // Leaving gold mode shows "progress_clip", hides "progress_clip_gold" and "progress_clip_glow" and
    // enables the hint buttons again; entering it changes nothing here.
    virtual void SetGoldMode(bool on);
    virtual void PlayGoldModeIntro(std::function<void()> callback);

protected:
    IHogWindow& Window() const { return m_Window; }

private:
    IHogWindow& m_Window;
};

} // namespace game
