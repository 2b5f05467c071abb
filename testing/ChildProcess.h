#pragma once
// Runs a program of the build as a child process for end-to-end tests: its own working folder, its
// standard output and error in a file, no shell in between.

#include <string>
#include <vector>

namespace testing_support
{

class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess(); // ends a child that still runs
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args in workingFolder; output goes to outputPath ("" keeps the test's).
    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::string& workingFolder, const std::string& outputPath = std::string());
    // True once the child ended within timeoutMs; exitCode is its code, or 128 + signal.
    bool Wait(int timeoutMs, int& exitCode);
    bool Running();
    // SIGTERM, then SIGKILL if it has not ended after a second; waits for it.
    void Stop();
    int Pid() const { return m_Pid; }

private:
    int m_Pid = -1;
    bool m_Ended = false;
    int m_ExitCode = -1;
};

} // namespace testing_support
