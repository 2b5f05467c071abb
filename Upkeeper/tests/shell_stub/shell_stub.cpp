// Stands in for the shell's program in the updater's tests. Each start appends "<pid> <size of its
// own file>" to "shell.started" beside it, so a test can tell which file was started; then it waits
// to be stopped, and gives up by itself after a minute so that it never outlives a test run for long.
#include "os/clock.h"
#include "os/file.h"
#include "os/folders.h"
#include "os/known_folders.h"
#include "os/process.h"

#include <string>

int main()
{
    const std::string self = os::ExecutablePath();
    const std::string line =
        std::to_string(os::CurrentProcessId()) + " " + std::to_string(os::FileSize(self)) + "\n";
    os::File notes;
    if (!notes.Open(os::JoinPaths(os::ParentFolder(self), "shell.started"), os::OpenMode::Append) ||
        !notes.Write(line.data(), line.size()))
        return 2;
    notes.Close();
    for (int i = 0; i < 600; ++i)
        os::SleepMs(100);
    return 0;
}
