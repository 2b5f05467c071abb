#pragma once
// game::CHogPunishmentController: spots random tapping in a round: too many missed taps within a
// short time (5 in 3000 ms, or 7 in 4200 ms on the phone profile). The window records each miss and,
// when told to, punishes with game::StartHogPunishment, which opens the punishment window as the
// window's modal child. A find forgets the misses. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace game
{

class HogDescription;
class IHogWindow;

class CHogPunishmentController
{
public:
    // Misses within this much time per counted miss punish.
    static constexpr int32_t kMissSpanMs = 600;
    static constexpr int32_t kDesktopMisses = 5;
    static constexpr int32_t kPhoneMisses = 7;

    // The profile from the game configuration; the miss times from the window's application time.
    explicit CHogPunishmentController(IHogWindow& window);
    CHogPunishmentController(IHogWindow& window, bool phoneProfile);

    // Records a missed tap; true when the last N misses lie within N x 600 ms (they are then
    // forgotten). Never more than N - 1 misses stay after a check.
    bool OnTapGesture();
    // Forgets every miss (after a find).
    void Clear() { m_Taps.clear(); }

    size_t PendingCount() const { return m_Taps.size(); }

private:
    IHogWindow& m_Window;
    bool m_Phone = false;
    std::deque<int32_t> m_Taps; // oldest first
};

// Opens the punishment window of the round's windows over the hidden-object window as its modal child.
void StartHogPunishment(IHogWindow& window, const HogDescription& description);

} // namespace game
