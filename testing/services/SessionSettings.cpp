/*
 * Answers with fixed settings and ignores changes: after SetSoundVolume(0.3f), GetSoundVolume
 * still returns 1.0, and after SetScreenMode(true) the mode is still false. The player id and the
 * version are empty strings.
 */
#include "Game/Services/SessionSettings.h"

namespace game
{

namespace
{

class CSessionSettingsDouble : public ISessionSettings
{
public:
    float GetSoundVolume() override { return 1.0f; }
    void SetSoundVolume(float) override {}
    float GetMusicVolume() override { return 1.0f; }
    void SetMusicVolume(float) override {}
    bool GetScreenMode() override { return false; }
    void SetScreenMode(bool) override {}
    void ApplyScreenMode(bool) override {}
    void RunCloseHandling() override {}
    std::string GetPlayerGuid() override { return {}; }
    std::string GetLocalVersion() override { return {}; }
};

} // namespace

std::shared_ptr<ISessionSettings> ISessionSettings::CreateDouble()
{
    return std::make_shared<CSessionSettingsDouble>();
}

} // namespace game
