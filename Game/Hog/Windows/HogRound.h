#pragma once
// What frames one hidden-object round: the owner's interface (a hidden-object entry, the chest, the
// decor quest or a running event), the play kinds and how the round's time limit and its parts'
// search-mode index follow from them.

#include <cstdint>

namespace game
{

class CHogDifficultySettings;

// Play kinds of a round, set on the round's state by its owner before the round.
enum HogPlayKind : int
{
    kHogPlayAdventure = 0, // a hidden-object entry on the map
    kHogPlayEvent = 1,
    kHogPlayDecorQuest = 3,
    kHogPlayChest = 4,
};

// Event and decor quest rounds run against a clock.
constexpr bool IsTimedHogPlayKind(int kind)
{
    return kind == kHogPlayEvent || kind == kHogPlayDecorQuest;
}

// The index a part chosen by search mode is given: 0 "text", 1 "shape", 2 "pairs", 3 for any other
// mode (night text, none).
constexpr int HogSearchModeIndex(int mode)
{
    return mode >= 0 && mode <= 2 ? mode : 3;
}

// The round's limit in ms, 0 for an untimed round: only timed kinds, and only for a difficulty the
// settings' play times cover below 5.
uint32_t HogRoundTimeLimitMs(int playKind, const CHogDifficultySettings& settings, int32_t difficulty);

// The owner of a round. Event rounds are told of an abort at once; every round is told when its
// window has gone.
class IHogObserver
{
public:
    virtual ~IHogObserver() = default;
    virtual void OnHogCompleted(int32_t score, int32_t timeBonus, int32_t mapBonus) = 0;
    // The time ran out and no time was bought.
    virtual void OnHogFailed(int32_t score, int32_t timeBonus, int32_t mapBonus)
    {
        (void)score;
        (void)timeBonus;
        (void)mapBonus;
    }
    virtual void OnHogAborted() {}
    virtual void OnHogWindowClosed(bool won) { (void)won; }
};

} // namespace game
