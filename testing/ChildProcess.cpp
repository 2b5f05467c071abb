/*
 * Spawns a program with posix_spawn and polls for its end with waitpid. Start stores the pid, Wait
 * collects the ended child and keeps its exit code, and Running and Stop both work through Wait.
 * An instance follows one child at a time.
 */
#include "testing/ChildProcess.h"

#include "os/clock.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support
{

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder, const std::string& outputPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File actions run in the order they were added, so a relative outputPath resolves inside
    // workingFolder.
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    if (!outputPath.empty())
    {
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    m_Pid = pid;
    m_Ended = false;
    return true;
}

bool ChildProcess::Wait(int timeoutMs, int& exitCode)
{
    if (m_Pid < 0)
        return false;
    const uint64_t deadline = os::MonotonicMs() + static_cast<uint64_t>(timeoutMs);
    while (!m_Ended)
    {
        int status = 0;
        const pid_t r = ::waitpid(m_Pid, &status, WNOHANG);
        if (r == m_Pid)
        {
            // A child can be collected once, so the code is kept for later calls. An end by
            // SIGTERM (15) gives 143.
            m_Ended = true;
            m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (r < 0 && errno != EINTR)
            return false;
        // Checked after the poll, so a timeout of 0 still looks once.
        if (os::MonotonicMs() >= deadline)
            return false;
        os::SleepMs(10);
    }
    exitCode = m_ExitCode;
    return true;
}

bool ChildProcess::Running()
{
    int code = 0;
    return m_Pid >= 0 && !Wait(0, code);
}

void ChildProcess::Stop()
{
    // Once the child is collected the system may reuse its pid, so it must not be signalled again.
    if (m_Pid < 0 || m_Ended)
        return;
    int code = 0;
    ::kill(m_Pid, SIGTERM);
    if (!Wait(1000, code))
    {
        ::kill(m_Pid, SIGKILL);
        Wait(5000, code);
    }
}

} // namespace testing_support
