#pragma once
// Wires the Flash hosts' companion sounds to the audio manager. Header only: the graphics library
// lies below the sound system, so the layer that has both (the application) includes this and
// calls ConnectFlashSound once its audio manager exists; it links ob_sound itself.

#include "engine/graphics/CFlash.h"
#include "engine/sound/CAudioManager.h"

namespace ob::graphics
{

inline void ConnectFlashSound()
{
    FlashSoundServices services;
    services.play = [](const ShortString& name) -> int32_t
    {
        if (!sound::CAudioManager::Exists())
            return -1;
        return sound::CAudioManager::Instance()->PlaySound(name, -2, -2, -2, -2, -2);
    };
    services.stop = [](int32_t handle)
    {
        if (sound::CAudioManager::Exists())
            sound::CAudioManager::Instance()->Stop(handle, 0);
    };
    services.pause = [](int32_t handle, bool pause)
    {
        if (sound::CAudioManager::Exists())
            sound::CAudioManager::Instance()->Pause(handle, pause);
    };
    CFlash::SetSoundServices(std::move(services));
}

inline void DisconnectFlashSound()
{
    CFlash::SetSoundServices({});
}

} // namespace ob::graphics
