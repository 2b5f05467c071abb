#pragma once
// What the settings and quit windows need of the game application, its local state and the online
// services: the volumes and the window mode of the local state ("sound", "music", "screen_mode"),
// switching the screen mode, the application's close handling, and the player's guid and the local
// game version for the support text. "proof_purchase" and saving the local state go through
// IGameSession.
//
// Until the application installs itself: full volumes, windowed, nothing applied or kept, no
// close handling, an empty guid and version.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <string>

namespace game
{

class ISessionSettings
{
public:
    virtual ~ISessionSettings() = default;
    static std::shared_ptr<ISessionSettings> CreateDouble();
    inline static const CServiceDeclaration<ISessionSettings> kServiceDeclaration{};

    virtual float GetSoundVolume() = 0;
    virtual void SetSoundVolume(float value) = 0;
    virtual float GetMusicVolume() = 0;
    virtual void SetMusicVolume(float value) = 0;
    // The local state's "screen_mode": true is full screen.
    virtual bool GetScreenMode() = 0;
    virtual void SetScreenMode(bool fullscreen) = 0;
    // The application switches its screen mode.
    virtual void ApplyScreenMode(bool fullscreen) = 0;
    // The application's close handling: running effects finished, everything saved.
    virtual void RunCloseHandling() = 0;
    virtual std::string GetPlayerGuid() = 0;
    virtual std::string GetLocalVersion() = 0;
};

} // namespace game
