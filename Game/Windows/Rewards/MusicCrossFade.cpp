/*
 * Stops one track over the given time while the other starts silent and rises to its own volume
 * over the same time. The short form only looks up the audio manager, and the long form does the
 * work and makes all the checks.
 */
#include "Game/Windows/Rewards/MusicCrossFade.h"

#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/sound/CAudioManager.h"

namespace game
{

const ob::ShortString& GetHogMusicTrack()
{
    static const ob::ShortString track("track_hogs01");
    return track;
}

const ob::ShortString& GetMapMusicTrack()
{
    static const ob::ShortString track("track_map");
    return track;
}

void CrossFadeMusic(const ob::ShortString& stopTrack, const ob::ShortString& startTrack, int32_t timeMs)
{
    ob::sound::CBaseAudioManager* audio =
        ob::sound::CAudioManager::Exists() ? ob::sound::CAudioManager::Instance() : nullptr;
    CrossFadeMusic(audio, stopTrack, startTrack, timeMs);
}

void CrossFadeMusic(ob::sound::CBaseAudioManager* audio, const ob::ShortString& stopTrack,
                    const ob::ShortString& startTrack, int32_t timeMs)
{
    // Asked before the audio check, so the IRewardsMap service is needed even where there is no
    // audio manager.
    if (Service<IRewardsMap>()->GetMapStateFlag("cheat_stop_music"))
        return;
    if (audio == nullptr)
        return;
    const auto time = static_cast<float>(timeMs);
    audio->StopByName(stopTrack, time);
    // -2: every parameter from the sound's asset.
    const int32_t handle = audio->PlaySound(startTrack, -2.0f, -2.0f, -2, -2, -2.0f);
    if (handle == 0)
        return;
    // Read before the mute, because it is the level to rise to: a track at 0.8 is set to 0 and
    // then led back to 0.8.
    const float volume = audio->GetVolume(handle);
    audio->SetVolume(handle, 0.0f, 0.0f, 0.0f);
    audio->ChangeVolume(handle, volume, time, time);
}

} // namespace game
