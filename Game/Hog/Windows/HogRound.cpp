/*
 * Checks the play kind before the settings, so an untimed round gets 0 whatever its difficulty.
 */
#include "Game/Hog/Windows/HogRound.h"

#include "Game/Hog/CHogDifficultySettings.h"

namespace game
{

uint32_t HogRoundTimeLimitMs(int playKind, const CHogDifficultySettings& settings, int32_t difficulty)
{
    if (!IsTimedHogPlayKind(playKind))
        return 0;
    return settings.TimeLimitMs(difficulty);
}

} // namespace game
