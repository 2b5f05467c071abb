#pragma once
// game::CHogScore: the score of a hidden-object round: its clock, points with a combo multiplier,
// the gold mode of the gold booster, and the time and map-booster bonuses read at the end. The
// window owns it, feeds it frame time and pauses it; the mechanics report finds; it shows itself
// through the round's interface changer. This base keeps the clock and the flags; the single,
// groups and standard scores derive from it. Main thread only.

#include "Game/Hog/HogBoosterEffects.h"

#include <cstdint>

namespace game
{

class CHogHintView;
class CHogInterfaceChanger;

class CHogScore
{
public:
    explicit CHogScore(CHogInterfaceChanger* changer) : m_Changer(changer) {}
    virtual ~CHogScore() = default;
    CHogScore(const CHogScore&) = delete;
    CHogScore& operator=(const CHogScore&) = delete;

    // Adds to the clock unless paused.
    virtual void Update(int32_t elapsedMs)
    {
        if (!m_Paused)
            m_ElapsedMs += elapsedMs;
    }
    virtual void SetActiveHint(CHogHintView* hint) { m_ActiveHint = hint; }
    // Gold mode on with the booster's settings, or off (the settings are then unused).
    virtual void SetGoldMode(bool on, const HogGoldMode& settings)
    {
        (void)settings;
        m_Gold = on;
    }
    // The gold booster's start: here gold mode begins at once; the scores let the changer play its
    // intro first.
    virtual void StartGoldMode(const HogGoldMode& settings) { SetGoldMode(true, settings); }

    virtual int32_t GetScore() const = 0;
    virtual int32_t GetTimeBonus() const = 0;
    virtual int32_t GetMapBoosterBonus() const = 0;
    // The combo state the changer shows: the multiplier and the share of the combo window left.
    virtual int32_t GetMultiplier() const { return 1; }
    virtual float GetComboFraction() const { return 0.0f; }

    int32_t GetElapsedMs() const { return m_ElapsedMs; }
    bool IsPaused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsGoldMode() const { return m_Gold; }
    CHogHintView* GetActiveHint() const { return m_ActiveHint; }

protected:
    CHogInterfaceChanger* Changer() const { return m_Changer; }

    CHogInterfaceChanger* m_Changer = nullptr;
    CHogHintView* m_ActiveHint = nullptr;
    int32_t m_ElapsedMs = 0;
    bool m_Paused = false;
    bool m_Gold = false;
};

} // namespace game
