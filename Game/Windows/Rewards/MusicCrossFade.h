#pragma once
// The music of the map and of a hidden-object scene, and the cross-fade between them.

#include "engine/ObString.h"

#include <cstdint>

namespace ob::sound
{
class CBaseAudioManager;
}

namespace game
{

// "track_hogs01", made on first use.
const ob::ShortString& GetHogMusicTrack();
// "track_map", made on first use.
const ob::ShortString& GetMapMusicTrack();

// Fades the first track out and the second in over the time, unless the current map's saved flag
// "cheat_stop_music" is set. The second track plays with its asset's parameters; without a handle
// (a missing track) only the fade-out happens. The first form uses the process's audio manager
// (nothing without one).
void CrossFadeMusic(const ob::ShortString& stopTrack, const ob::ShortString& startTrack, int32_t timeMs);
void CrossFadeMusic(ob::sound::CBaseAudioManager* audio, const ob::ShortString& stopTrack,
                    const ob::ShortString& startTrack, int32_t timeMs);

} // namespace game
