#pragma once
// ob::diag::CLog, the one log of the process: a text file with one line per event, each stamped
// "[hh:mm:ss:mmm][channel][level]: " with the time since the log clock started. Levels 3 and up are
// errors: they also go to standard error, and both streams are flushed at once so that they survive
// a crash. The log starts as "startup.oblog" in the temporary folder and is moved once, when the
// user's folder is known, by Open.
//
// Any thread may write: each line is written under one lock, so lines never interleave.

#include "engine/WChar.h"
#include "engine/fs/CPath.h"
#include "os/clock.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace ob::diag
{

class CLog
{
public:
    // The process-wide log, created on first use at StartupLogPath().
    static CLog& Instance();
    // "startup.oblog" in the user's own runtime folder (else the cache folder below the home).
    static fs::CPath StartupLogPath();
    // Makes log the process-wide one (nullptr goes back to the default); returns the previous
    // replacement or nullptr. For tests, which need a log of their own with a fake clock.
    static CLog* ReplaceInstance(CLog* log);

    // Opens path for writing (created or emptied, mode 0600, never through a symbolic link); a file
    // that cannot be opened leaves the log without one, and its lines are dropped.
    explicit CLog(const fs::CPath& path, os::IClock& clock = os::SystemClock(), std::FILE* errors = stderr);
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Moves the log to path, restarting its clock, and writes "log created" there. True when the
    // file was opened; false when the log was moved before (nothing changes then) or the file cannot
    // be opened (the log then has no file until a later Open succeeds).
    bool Open(const fs::CPath& path);

    // One line; the format follows printf.
    void Write(const char* channel, int level, const char* format, ...) __attribute__((format(printf, 4, 5)));
    void WriteV(const char* channel, int level, const char* format, va_list args);
    // One line with a wide format (ob::WideFormat: "%s" takes a wide string); written as UTF-8.
    void WriteWide(const char* channel, int level, const WChar* format, ...);

    void Flush();
    bool HasFile() const;
    // False when a line of that level would be dropped (no file): callers may skip formatting it.
    bool Wants(int level) const { return level >= m_MinLevel && m_HasFile.load(std::memory_order_relaxed); }
    // Where the log is now.
    fs::CPath Path() const;

private:
    void WriteLine(const char* channel, int level, const std::string& text);
    void WriteLineLocked(const char* channel, int level, const std::string& text);

    mutable std::mutex m_Lock;
    os::IClock& m_Clock;
    std::FILE* m_Errors;
    std::FILE* m_File = nullptr;
    std::atomic<bool> m_HasFile{false}; // m_File != nullptr, readable without the lock
    fs::CPath m_PathNow;
    uint32_t m_StartTick = 0;
    int32_t m_MinLevel = 0;
    bool m_Reopened = false;
};

// Logs caption and text on channel "message" and, from level 2, shows a modal message box with
// them. The text is cut to 2,047 bytes. Returns 1 (OK) when a box was shown, else 0.
int ShowMessage(int level, const char* caption, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace ob::diag
