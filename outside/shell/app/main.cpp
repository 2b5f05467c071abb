// The shell stand-in program; see docs/outside-shell.md.

#include "outside/shell/ShellStandIn.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

namespace
{

const char* kUsage = R"(Usage:
  outside_shell --game DIR --storage DIR [--profile FILE] [--catalogue FILE] [--port N]
                [--once N] [--notices] [--bridge DIR] [--log FILE] [--sales URL]
                [--sales-secret TEXT]
      Serves the shell's bus on 127.0.0.1 (port 0 or none: a free one) and writes its port to
      DIR/VestraSDKData.bin, then prints "Listening on <port>". Storage keys and purchases live in
      the storage folder; the profile and the catalogue default to a test player and the sample's products.
      --once N      ends after answering N requests
      --notices     accepts the updater's notices ("progress ...", "DownloadFinish", "completed")
      --bridge DIR  subscribes to the bridge whose "Portmark.bin" is in DIR and prints its messages
      --log FILE    appends one line per exchange
      --sales URL   tells the game servers of each sale there (signed POSTs, as the platform does)
      --sales-secret TEXT  the secret those notices are signed with (default: the stand-ins' own)
      Runs until SIGINT or SIGTERM.
  outside_shell --help
)";

std::atomic<bool> g_Stop{false};

void OnSignal(int)
{
    g_Stop = true;
}

int Fail(const std::string& message)
{
    std::cerr << "outside_shell: " << message << "\n";
    return 2;
}

bool ReadNumber(const std::string& text, int& out)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::stoi(text);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    outside::ShellSettings settings;
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (name == "--help")
        {
            std::cout << kUsage;
            return 0;
        }
        if (name == "--notices")
        {
            settings.notices = true;
            continue;
        }
        std::string* text = name == "--game"           ? &settings.gameFolder
                            : name == "--storage"      ? &settings.storageFolder
                            : name == "--profile"      ? &settings.profileFile
                            : name == "--catalogue"    ? &settings.catalogueFile
                            : name == "--bridge"       ? &settings.bridgeFolder
                            : name == "--log"          ? &settings.logFile
                            : name == "--sales"        ? &settings.salesUrl
                            : name == "--sales-secret" ? &settings.salesSecret
                                                       : nullptr;
        int* number = name == "--port" ? &settings.port : name == "--once" ? &settings.once : nullptr;
        if (!text && !number)
            return Fail("unexpected argument \"" + name + "\"\n" + kUsage);
        if (i + 1 >= argc)
            return Fail("option " + name + " needs a value");
        const std::string value = argv[++i];
        if (text)
            *text = value;
        else if (!ReadNumber(value, *number))
            return Fail("option " + name + " needs a number, not \"" + value + "\"");
    }
    if (settings.gameFolder.empty() || settings.storageFolder.empty())
        return Fail(std::string("--game and --storage are needed\n") + kUsage);
    if (settings.salesSecret.empty())
        return Fail("--sales-secret must not be empty");

    outside::ShellStandIn shell;
    std::string error;
    if (!shell.Open(settings, error))
        return Fail(error);
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::cout << "Listening on " << shell.Port() << std::endl;
    shell.Serve(g_Stop, [](const std::string& message) { std::cout << message << std::endl; });
    return 0;
}
