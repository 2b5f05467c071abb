#pragma once
// The sound system's one route to the engine log (ob::diag::CLog) and to message boxes
// (ob::diag::ShowMessage); tests can watch the lines on the way.

#include <functional>
#include <string>

namespace ob::sound
{

// One log line: channel, level (2 warning, 3 error) and printf-style text.
void SoundLog(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Logs the text and shows a message box with the caption (level 2 and above).
void SoundShowMessage(int level, const char* caption, const char* text);

// Tests watch the lines the sound system writes; an empty function stops watching.
using SoundLogHook = std::function<void(const std::string& channel, int level, const std::string& text)>;
void SetSoundLogHook(SoundLogHook hook);

} // namespace ob::sound
