#include "engine/sound/SoundLog.h"

#include "os/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace ob::sound {

namespace {

std::mutex g_HookLock;
SoundLogHook g_Hook;

void Write(const char* channel, int level, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(g_HookLock);
        if (g_Hook)
            g_Hook(channel, level, text);
    }
    if (level >= 3)
        std::fprintf(stderr, "[%s][%i]: %s\n", channel, level, text.c_str());
}

} // namespace

void SoundLog(const char* channel, int level, const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    Write(channel, level, buffer);
}

void SoundShowMessage(int level, const char* caption, const char* text)
{
    Write("message", level, text);
    if (level >= 2)
        os::ShowMessageBox(caption, text, os::MessageBoxKind::Warning);
}

void SetSoundLogHook(SoundLogHook hook)
{
    std::lock_guard<std::mutex> lock(g_HookLock);
    g_Hook = std::move(hook);
}

} // namespace ob::sound
