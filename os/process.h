#pragma once
// Processes: the running ones with their executables, termination, and starting a program with an
// argument vector (never through a shell).

#include <optional>
#include <string>
#include <vector>

namespace os
{

using ProcessId = int;

ProcessId CurrentProcessId();

struct ProcessInfo
{
    ProcessId id = 0;
    // Absolute path of the program the process runs (a deleted file keeps its old path).
    std::string executablePath;
};

// The processes whose executable can be read. Processes of other users, kernel threads and
// processes that end during the walk are left out, as a process that cannot be opened would be.
std::vector<ProcessInfo> ListProcesses();

// Ends the process at once (SIGKILL). True when the signal was delivered.
bool TerminateProcess(ProcessId id);

// Starts path with the given arguments (argument 0 is path itself). The id, or -1.
ProcessId StartProcess(const std::string& path, const std::vector<std::string>& arguments = {});

// Starts path like StartProcess, but in a session of its own and with no descriptor beyond standard
// input, output and error, so that it outlives its starter and holds none of its files or sockets.
// Nobody waits for it. The id, or -1.
ProcessId StartDetachedProcess(const std::string& path, const std::vector<std::string>& arguments = {});

// Waits up to timeoutMs (0: just looks) for a child started by StartProcess to end and collects it.
// Its exit code, 128 plus the signal number when a signal ended it, or nothing while it still runs.
std::optional<int> WaitForProcess(ProcessId id, int timeoutMs);

} // namespace os
