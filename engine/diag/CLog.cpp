/*
 * Writes time-stamped lines to a log file and repeats those of level 3 and above on an error
 * stream. The public write methods drop unwanted levels, format the text without the lock and then
 * pass it to WriteLine, which takes the lock so that lines from different threads do not mix. A
 * log starts at the path given to its constructor and can be moved by one successful Open.
 * ShowMessage sends its text through the shared instance before it shows a box.
 */
#include "engine/diag/CLog.h"

#include "engine/WideFormat.h"
#include "os/file.h"
#include "os/known_folders.h"
#include "os/message_box.h"

#include <atomic>
#include <new>
#include <string>
#include <vector>

namespace ob::diag
{

namespace
{

// While this is null, Instance uses the built-in log. ReplaceInstance hands back the previous
// pointer and deletes nothing, so ownership stays with the callers.
std::atomic<CLog*> g_Replacement{nullptr};

std::string FormatV(const char* format, va_list args)
{
    if (!format)
        return {};
    char small[512];
    va_list copy;
    // vsnprintf uses up the list it is given, so the first try works on a copy and leaves args for
    // a second pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    // n does not count the terminating zero: 511 characters still fit into the small buffer, 512
    // need the second pass.
    if (static_cast<size_t>(n) < sizeof small)
        return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

// A log holds the player's paths and settings: created 0600, and never written through a link
// another account planted.
std::FILE* OpenFile(const fs::CPath& path)
{
    return os::OpenPrivateFileForWriting(path.ToUtf8());
}

} // namespace

CLog& CLog::Instance()
{
    if (CLog* replacement = g_Replacement.load())
        return *replacement;
    // Never destroyed: static destructors of other parts may still log while the process ends, and
    // the C library flushes and closes the stream at exit.
    alignas(CLog) static unsigned char storage[sizeof(CLog)];
    static CLog* log = [] { return new (storage) CLog(StartupLogPath()); }();
    return *log;
}

fs::CPath CLog::StartupLogPath()
{
    // Not the shared temporary folder: there another account could plant the name first.
    std::string folder = os::PrivateRuntimeFolder();
    // Must come before the call of back(), which is undefined on an empty string.
    if (folder.empty())
        return fs::CPath();
    if (folder.back() != '/')
        folder.push_back('/');
    return fs::JoinPath(fs::CPath::FromUtf8(folder), u"startup.oblog");
}

CLog* CLog::ReplaceInstance(CLog* log)
{
    return g_Replacement.exchange(log);
}

CLog::CLog(const fs::CPath& path, os::IClock& clock, std::FILE* errors)
    : m_Clock(clock), m_Errors(errors), m_File(OpenFile(path)), m_PathNow(path),
      m_StartTick(static_cast<uint32_t>(clock.NowMs()))
{
    m_HasFile = m_File != nullptr;
}

// Closes only the log file; the error stream was handed in and is not owned.
CLog::~CLog()
{
    if (m_File)
        std::fclose(m_File);
}

// Works until it has succeeded once, then returns false and changes nothing. A failed call may be
// repeated, but the old file is already closed by then, so lines are dropped until a later call
// succeeds.
bool CLog::Open(const fs::CPath& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Reopened)
        return false;
    // Time stamps start again from zero with the new file.
    m_StartTick = static_cast<uint32_t>(m_Clock.NowMs());
    if (m_File)
        std::fclose(m_File);
    m_File = OpenFile(path);
    m_HasFile = m_File != nullptr;
    m_PathNow = path;
    m_Reopened = m_File != nullptr;
    // Under the same lock, so that no other thread's line comes first.
    WriteLineLocked("log", 1, "log created");
    return m_Reopened;
}

void CLog::Write(const char* channel, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteV(channel, level, format, args);
    va_end(args);
}

void CLog::WriteV(const char* channel, int level, const char* format, va_list args)
{
    if (!Wants(level))
        return;
    WriteLine(channel, level, FormatV(format, args));
}

void CLog::WriteWide(const char* channel, int level, const WChar* format, ...)
{
    if (!Wants(level))
        return;
    // There is one pass with a fixed size here, unlike in FormatV, which measures the text and
    // grows its buffer.
    std::vector<WChar> buffer(4096);
    va_list args;
    va_start(args, format);
    WideFormat(buffer.data(), buffer.size(), format, args);
    va_end(args);
    WriteLine(channel, level, WideToUtf8(buffer.data()));
}

void CLog::WriteLine(const char* channel, int level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    WriteLineLocked(channel, level, text);
}

// The caller must hold m_Lock. Without a log file nothing is written, not even to the error
// stream.
void CLog::WriteLineLocked(const char* channel, int level, const std::string& text)
{
    if (!m_File)
        return;
    // Unsigned subtraction stays right when the 32-bit tick wraps: a start of 4294967290 and a
    // present value of 10 give 16. As an example of the stamp, 3723004 ms prints as 01:02:03:004.
    const uint32_t t = static_cast<uint32_t>(m_Clock.NowMs()) - m_StartTick;
    char prefix[160];
    std::snprintf(prefix, sizeof prefix, "[%02i:%02i:%02i:%03i][%s][%i]: ", static_cast<int>(t / 3600000),
                  static_cast<int>(t / 60000 % 60), static_cast<int>(t / 1000 % 60),
                  static_cast<int>(t % 1000), channel ? channel : "", level);
    std::fputs(prefix, m_File);
    std::fwrite(text.data(), 1, text.size(), m_File);
    std::fputc('\n', m_File);
    if (level >= 3)
    {
        if (m_Errors)
        {
            std::fputs(prefix, m_Errors);
            std::fwrite(text.data(), 1, text.size(), m_Errors);
            std::fputc('\n', m_Errors);
            std::fflush(m_Errors);
        }
        // Serious lines reach the file at once; lower levels may wait in the stream's buffer until
        // Flush, a serious line or the closing of the file.
        std::fflush(m_File);
    }
}

void CLog::Flush()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_File)
        std::fflush(m_File);
    if (m_Errors)
        std::fflush(m_Errors);
}

bool CLog::HasFile() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_File != nullptr;
}

// Returns a copy made under the lock, since Open may change the path. After a failed Open it is
// the path that was tried.
fs::CPath CLog::Path() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PathNow;
}

// Returns 1 if a box was requested and 0 if not. From level 2 up the box appears even when the log
// does not want the level. Text beyond 2047 bytes is cut.
int ShowMessage(int level, const char* caption, const char* format, ...)
{
    CLog& log = CLog::Instance();
    // Below level 2 the text only goes to the log.
    if (level < 2 && !log.Wants(level))
        return 0;
    char text[2048];
    text[0] = 0;
    va_list args;
    va_start(args, format);
    if (format)
        std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Passing a null pointer for %s is undefined, so a missing caption becomes an empty one.
    const char* safeCaption = caption ? caption : "";
    log.Write("message", level, "caption: %s\nmessage: %s", safeCaption, text);
    // Comes before the box, so that the message is already handed to the file while the box is
    // open.
    log.Flush();
    if (level < 2)
        return 0;
    os::ShowMessageBox(safeCaption, text,
                       level >= 3 ? os::MessageBoxKind::Error : os::MessageBoxKind::Warning);
    return 1;
}

} // namespace ob::diag
