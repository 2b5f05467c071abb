#pragma once
// What the session windows use of the engine's application: the audio manager and the platform's
// quit request. Tests replace them; an empty member uses the engine's own (the audio manager of
// the process, the application shell's Quit, which ends the message loop).

#include "engine/sound/CBaseAudioManager.h"

#include <functional>

namespace game
{

struct SessionEngine
{
    std::function<ob::sound::CBaseAudioManager*()> audio;
    std::function<void()> requestQuit;
};

void SetSessionEngine(SessionEngine engine);
// Null when there is no audio manager.
ob::sound::CBaseAudioManager* SessionAudio();
void RequestQuit();

} // namespace game
