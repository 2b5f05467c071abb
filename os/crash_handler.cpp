/*
 * Turns a fatal signal into a dump file and then lets the signal kill the process.
 * InstallCrashHandler runs first, in normal context, and fills the globals that Handler later
 * reads. Handler builds the path and the report in Text buffers on its stack, writes them with
 * plain system calls, adds the backtrace and raises the signal again. CrashDumpPath shares
 * BuildPath with the handler, so both give the same name for the same folder and time.
 */
#include "os/crash_handler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os
{
namespace
{

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kMaxFolder = 4096;

char g_Folder[kMaxFolder];
// Worked out at install because localtime_r is not async-signal-safe. The handler adds it to UTC,
// so a later daylight-saving change does not show in file names until the next install.
volatile sig_atomic_t g_UtcOffset = 0;

// Fixed-capacity text built without allocation.
struct Text
{
    // The installed folder takes at most 4095 bytes and the name after it 31 with a four-digit
    // year, so a path built by the handler fits whole.
    char data[kMaxFolder + 64];
    size_t size = 0;
    void Add(const char* s)
    {
        // One byte is kept back for the terminator; text that does not fit is cut off, not
        // reported.
        while (*s && size + 1 < sizeof(data))
            data[size++] = *s++;
        data[size] = 0;
    }
    void Char(char c)
    {
        if (size + 1 < sizeof(data))
        {
            data[size++] = c;
            data[size] = 0;
        }
    }
    // Digits come out lowest first and are then emitted in reverse. Dec(7, 2) collects one digit,
    // pads once and gives "07"; the do loop makes zero print as "0". Width is a minimum, so longer
    // numbers are not cut.
    void Dec(uint64_t value, int width = 1)
    {
        char digits[24];
        int n = 0;
        do
        {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value);
        for (int i = n; i < width; ++i)
            Char('0');
        while (n)
            Char(digits[--n]);
    }
    void Hex(uint64_t value)
    {
        Add("0x");
        char digits[16];
        int n = 0;
        do
        {
            digits[n++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value);
        while (n)
            Char(digits[--n]);
    }
};

// Civil date from days since 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d)
{
    // Moves day 0 to 0000-03-01, so the leap day falls at the end of a counted year. For z = 0:
    // era 4, doe 135080, yoe 369, doy 306, mp 10, which gives day 1, month 1 and, after the
    // January step, year 1970.
    z += 719468;
    // Division truncates toward zero; the offset makes it round down for days before the shifted
    // origin, which keeps doe within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

void BuildPath(Text& out, const char* folder, int64_t local)
{
    out.Add(folder);
    out.Add("/crashdump-");
    // Rounds down as well: local = -1 gives day -1 and rest 86399, which is 23:59 on 1969-12-31.
    int64_t days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int64_t rest = local - days * 86400;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    out.Dec(uint64_t(y < 0 ? 0 : y));
    out.Char('-');
    out.Dec(m, 2);
    out.Char('-');
    out.Dec(d, 2);
    out.Char('-');
    out.Dec(uint64_t(rest / 3600), 2);
    out.Char('-');
    out.Dec(uint64_t(rest % 3600 / 60), 2);
    out.Add(".dmp");
    for (size_t i = 0; i < out.size; ++i)
        if (out.data[i] == '\\')
            out.data[i] = '/';
}

const char* SignalName(int sig)
{
    switch (sig)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// Carries on after partial writes and interruptions; on another error it gives up silently, since
// the handler still has to finish.
void WriteAll(int fd, const char* data, size_t size)
{
    while (size)
    {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void Handler(int sig, siginfo_t* info, void*)
{
    const int savedErrno = errno;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    Text path;
    BuildPath(path, g_Folder, int64_t(now.tv_sec) + g_UtcOffset);
    // Names go down to the minute, so a second crash within the same minute replaces the first
    // dump.
    const int fd = open(path.data, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        Text head;
        head.Add("signal ");
        head.Dec(uint64_t(sig));
        head.Char(' ');
        head.Add(SignalName(sig));
        head.Add("\naddress ");
        head.Hex(uint64_t(reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr)));
        head.Add("\nthread ");
        head.Dec(uint64_t(syscall(SYS_gettid)));
        head.Add("\nbacktrace:\n");
        // Written before the stack is walked, so the signal and address are already in the file if
        // the backtrace itself faults.
        WriteAll(fd, head.data, head.size);
        void* frames[64];
        const int count = backtrace(frames, 64);
        // Writes straight to the descriptor; backtrace_symbols would allocate its result.
        backtrace_symbols_fd(frames, count, fd);
        close(fd);
    }
    // Die by the same signal: the default action, unblocked, raised again.
    struct sigaction def
    {
    };
    def.sa_handler = SIG_DFL;
    sigemptyset(&def.sa_mask);
    sigaction(sig, &def, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    // The kernel blocks a signal while its handler runs. Without this the raised signal would stay
    // pending instead of ending the process here.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    errno = savedErrno;
    raise(sig);
}

} // namespace

std::string CrashDumpPath(const std::string& folder, int64_t localSeconds)
{
    Text out;
    BuildPath(out, folder.c_str(), localSeconds);
    return std::string(out.data, out.size);
}

bool InstallCrashHandler(const std::string& folder)
{
    // A longer folder is clipped to 4095 bytes to leave room for the terminator.
    const size_t n = folder.size() < kMaxFolder - 1 ? folder.size() : kMaxFolder - 1;
    std::memcpy(g_Folder, folder.data(), n);
    g_Folder[n] = 0;

    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    g_UtcOffset = sig_atomic_t(local.tm_gmtoff);

    // backtrace loads its unwinder on first use, which allocates: do that now, not in the handler.
    void* warm[4];
    backtrace(warm, 4);

    // Allocated once and kept for the life of the process, because a signal may need it at any
    // later moment; repeated installs reuse it.
    static char* altStack = nullptr;
    bool ok = true;
    if (!altStack)
    {
        const size_t size = 64 * 1024;
        altStack = new char[size];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = size;
        if (sigaltstack(&ss, nullptr) != 0)
            ok = false;
    }
    struct sigaction action
    {
    };
    action.sa_sigaction = Handler;
    // SA_ONSTACK moves the handler to the alternate stack, and SA_SIGINFO passes the siginfo_t
    // that holds the faulting address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        if (sigaction(sig, &action, nullptr) != 0)
            ok = false;
    return ok;
}

} // namespace os
