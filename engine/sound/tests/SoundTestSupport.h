/*
 * Records what the sound code logs or shows in message boxes, and lets a test wait for something
 * that happens in real time. Both captures register themselves in their constructor and unregister
 * in their destructor, so they see only what happens during their lifetime. Their lists are
 * guarded by a mutex, as reports may come from another thread, and are handed out as copies.
 */
#pragma once
// Helpers of the sound tests: log and message capture, waiting with a deadline.

#include "engine/sound/SoundLog.h"
#include "os/clock.h"
#include "os/message_box.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sound_test
{

struct LogLine
{
    std::string channel;
    int level;
    std::string text;
};

class LogCapture
{
public:
    LogCapture()
    {
        ob::sound::SetSoundLogHook(
            [this](const std::string& channel, int level, const std::string& text)
            {
                std::lock_guard<std::mutex> lock(m_Lock);
                m_Lines.push_back({channel, level, text});
            });
    }
    // Clears the hook instead of restoring an earlier one, so keep only one LogCapture alive at a
    // time.
    ~LogCapture() { ob::sound::SetSoundLogHook({}); }

    std::vector<LogLine> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Lines;
    }
    int Count(const std::string& channel, int level, const std::string& prefix)
    {
        int count = 0;
        // Works on the copy from Lines(), without holding the lock. rfind with position 0 is a
        // "starts with" test, so an empty prefix matches every text.
        for (const LogLine& line : Lines())
            if (line.channel == channel && line.level == level && line.text.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

private:
    std::mutex m_Lock;
    std::vector<LogLine> m_Lines;
};

class MessageCapture final : public os::IMessageBoxBackend
{
public:
    MessageCapture() { m_Previous = os::SetMessageBoxBackend(this); }
    ~MessageCapture() override { os::SetMessageBoxBackend(m_Previous); }
    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Shown.push_back(caption + "|" + text);
    }
    std::vector<std::string> Shown()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Shown;
    }

private:
    os::IMessageBoxBackend* m_Previous = nullptr;
    std::mutex m_Lock;
    std::vector<std::string> m_Shown;
};

// Polls `done` every millisecond until it holds or `timeoutMs` pass.
inline bool WaitFor(const std::function<bool()>& done, uint32_t timeoutMs = 3000)
{
    // The deadline uses the real clock, whatever fake time a test keeps. The condition is tested
    // before the deadline, so it runs at least once even with a timeout of 0.
    const uint64_t end = os::MonotonicMs() + timeoutMs;
    while (!done())
    {
        if (os::MonotonicMs() > end)
            return false;
        os::SleepMs(1);
    }
    return true;
}

} // namespace sound_test
