/*
 * Formats a line once, writes it to the engine log and then hands the same text to the watching
 * hook, if one is set.
 */
#include "engine/sound/SoundLog.h"

#include "engine/diag/CLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ob::sound
{

namespace
{

std::mutex g_HookLock;
SoundLogHook g_Hook;

void Notify(const char* channel, int level, const std::string& text)
{
    // The hook runs with the lock held, so it must not call SoundLog or SetSoundLogHook itself.
    std::lock_guard<std::mutex> lock(g_HookLock);
    if (g_Hook)
        g_Hook(channel, level, text);
}

} // namespace

void SoundLog(const char* channel, int level, const char* format, ...)
{
    // Longer text is cut to 1023 characters.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // Passed through "%s", so that percent signs in the finished text are not read as formats.
    diag::CLog::Instance().Write(channel, level, "%s", buffer);
    Notify(channel, level, buffer);
}

void SoundShowMessage(int level, const char* caption, const char* text)
{
    Notify("message", level, text);
    diag::ShowMessage(level, caption, "%s", text);
}

void SetSoundLogHook(SoundLogHook hook)
{
    std::lock_guard<std::mutex> lock(g_HookLock);
    g_Hook = std::move(hook);
}

} // namespace ob::sound
