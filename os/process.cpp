#include "os/process.h"

#include "os/clock.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

extern char** environ;

namespace os
{

ProcessId CurrentProcessId()
{
    return static_cast<ProcessId>(::getpid());
}

static bool ReadExecutable(const std::string& pid, std::string& out)
{
    const std::string link = "/proc/" + pid + "/exe";
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
        return false;
    buffer.resize(static_cast<size_t>(n));
    // The kernel marks a replaced or removed program file this way; the process still runs it.
    constexpr std::string_view kDeleted = " (deleted)";
    if (buffer.size() > kDeleted.size() && buffer.ends_with(kDeleted))
        buffer.resize(buffer.size() - kDeleted.size());
    out = std::move(buffer);
    return true;
}

std::vector<ProcessInfo> ListProcesses()
{
    std::vector<ProcessInfo> result;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), &::closedir);
    if (!dir)
        return result;
    while (dirent* e = ::readdir(dir.get()))
    {
        const std::string name = e->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ProcessInfo info;
        info.id = std::atoi(name.c_str());
        if (info.id <= 0 || !ReadExecutable(name, info.executablePath))
            continue;
        result.push_back(std::move(info));
    }
    return result;
}

bool TerminateProcess(ProcessId id)
{
    if (id <= 0)
        return false;
    return ::kill(static_cast<pid_t>(id), SIGKILL) == 0;
}

namespace
{

struct ArgumentVector
{
    std::vector<std::string> args;
    std::vector<char*> argv;

    ArgumentVector(const std::string& path, const std::vector<std::string>& arguments)
    {
        args.reserve(arguments.size() + 1);
        args.push_back(path);
        args.insert(args.end(), arguments.begin(), arguments.end());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
    }
};

} // namespace

ProcessId StartDetachedProcess(const std::string& path, const std::vector<std::string>& arguments)
{
    ArgumentVector args(path, arguments);
    posix_spawnattr_t attr;
    if (::posix_spawnattr_init(&attr) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
    {
        ::posix_spawnattr_destroy(&attr);
        return -1;
    }
    sigset_t noSignals;
    sigemptyset(&noSignals);
    bool ok = ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK) == 0 &&
              ::posix_spawnattr_setsigmask(&attr, &noSignals) == 0 &&
              ::posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    pid_t pid = -1;
    if (ok)
        ok = ::posix_spawn(&pid, path.c_str(), &actions, &attr, args.argv.data(), environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
    return ok ? static_cast<ProcessId>(pid) : -1;
}

ProcessId StartProcess(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(path);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return static_cast<ProcessId>(pid);
}

std::optional<int> WaitForProcess(ProcessId id, int timeoutMs)
{
    const uint64_t deadline = MonotonicMs() + static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
    for (;;)
    {
        int status = 0;
        const pid_t r = ::waitpid(static_cast<pid_t>(id), &status, WNOHANG);
        if (r == static_cast<pid_t>(id))
        {
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            if (WIFSIGNALED(status))
                return 128 + WTERMSIG(status);
        }
        else if (r < 0 && errno != EINTR)
        {
            return std::nullopt;
        }
        if (MonotonicMs() >= deadline)
            return std::nullopt;
        SleepMs(5);
    }
}

} // namespace os
