// Upkeeper: the shell starts it in the application's folder with the application class, the
// application code, the shell's bus port and the full path of the shell's program.
#include "Upkeeper/Upkeeper.h"

#include "F2PLogSource/F2PConsoleLogListener.h"
#include "F2PLogSource/F2PFileLogListener.h"
#include "F2PLogSource/F2PLogManager.h"
#include "os/clock.h"
#include "os/process.h"

#include <string>
#include <vector>

namespace
{

constexpr uint32_t kRelaunchPauseMs = 300;
constexpr uint32_t kLogFlushMs = 5000;

void Configure(F2PBaseLogListener& listener)
{
    listener.SetFields({kF2PFieldLevelName, kF2PFieldTimeOfDay, kF2PFieldSourceFullName, kF2PFieldFunction,
                        kF2PFieldMessage});
    listener.SetMaxLevel(3);
    listener.SetMaxVerbosity(3);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);

    F2PConsoleLogListener console;
    Configure(console);
    F2PLogManager::Instance().AddListener(&console);
    F2PFileLogListener file("updater.log", F2PFileLogListener::Start::Append);
    Configure(file);
    F2PLogManager::Instance().AddListener(&file);

    int exitCode = 0;
    {
        Upkeeper updater;
        updater.LoadSettings(UpkeeperSettingsPath());
        if (args.size() < 5)
        {
            F2P_LOG(updater, kF2PLogErr, 1, "main",
                    "Usage: Upkeeper <application class> <application code> <bus port> <program path>");
            exitCode = 1;
        }
        else if (!IsSafeApplicationName(args[1]) || !IsSafeApplicationName(args[2]) ||
                 !IsSafeApplicationName(args[1] + args[2]))
        {
            // Both name files and folders of the updater.
            F2P_LOG(updater, kF2PLogErr, 1, "main",
                    "Application class \"" + args[1] + "\" or code \"" + args[2] +
                        "\" refused: each must be UTF-8 text without \"/\", \"\\\" or \"..\"");
            exitCode = 1;
        }
        else
        {
            const std::string& programPath = args[4];
            int busPort = 0;
            ParseInt(args[3], busPort);
            updater.Run(ProgramFileOf(programPath), args[1], args[2], busPort);
            if (updater.Relaunch())
            {
                // Started from its own file with an argument vector, never through a shell, in a session
                // of its own so that it outlives the updater.
                os::StartDetachedProcess(programPath);
                os::SleepMs(kRelaunchPauseMs);
            }
        }
    }
    F2PLogManager::Instance().Flush(kLogFlushMs);
    return exitCode;
}
