// The stand-in server program; see docs/outside-server.md.

#include "outside/server/StandInServer.h"
#include "outside/server/Tools.h"

#include "os/clock.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{

const char* kUsage = R"(Usage:
  outside_server --data DIR [--port N] [--log FILE] [--cert FILE --key FILE] [--clock SECONDS]
      Serves DIR on 127.0.0.1 (port 0 or none: a free one) until SIGINT or SIGTERM, and prints
      "Listening on <url>" once it accepts requests. Every request is logged as one line
      (time, method, path, status, body bytes, range) to FILE, by default DIR/requests.log.
      --clock sets the game servers' time (UTC seconds since 1970) at the start; it runs on from
      there. Without it they use the system's clock.
  outside_server --make-content SRC --data DIR --list ID [--version V] [--min-client V] [--user-data T]
      Builds DIR/content from SRC: one item per sub-folder of SRC, the content list
      XML/ContentUpdate_ID.xml, the version document XML/MaxContentVersion_ID.xml, SHA-1 hashes.
  outside_server --add-update --data DIR --class C --code K --from V --version V --package FILE
      Adds the step V(from) -> V to the update chain of C/K, with FILE signed by DIR/keys
      (a key pair is made there when none exists; publisher.pem is the updater's public key).
  outside_server --help
)";

// "--name value" pairs and bare flags; false for an option without its value.
bool ParseArguments(int argc, char** argv, std::map<std::string, std::string>& out, std::string& error)
{
    // These options take no value. "--make-content" is not among them because its value is the
    // source folder.
    static const std::vector<std::string> kFlags = {"--help", "--add-update"};
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (name.rfind("--", 0) != 0)
        {
            error = "unexpected argument \"" + name + "\"";
            return false;
        }
        if (std::find(kFlags.begin(), kFlags.end(), name) != kFlags.end())
        {
            out[name] = "";
            continue;
        }
        if (i + 1 >= argc)
        {
            error = "option " + name + " needs a value";
            return false;
        }
        // The next argument is taken whatever it looks like, so "--log --port" makes "--port" the
        // log file's name. When an option is repeated, the last value wins.
        out[name] = argv[++i];
    }
    return true;
}

// Wrong arguments and failures while running both end with exit code 2.
int Fail(const std::string& message)
{
    std::cerr << "outside_server: " << message << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    std::string error;
    if (!ParseArguments(argc, argv, args, error))
        return Fail(error + "\n" + kUsage);
    // Removes each option as it is read. What is left in `args` afterwards is an option the chosen
    // mode does not know, and the checks for an empty map depend on that.
    auto take = [&](const char* name, const std::string& fallback = {})
    {
        auto it = args.find(name);
        std::string value = it == args.end() ? fallback : it->second;
        if (it != args.end())
            args.erase(it);
        return value;
    };
    // "--help" wins over any other option and exits with 0; a call without arguments prints the
    // same text but exits with 2.
    if (args.count("--help") || args.empty())
    {
        std::cout << kUsage;
        return args.count("--help") ? 0 : 2;
    }

    if (args.count("--make-content"))
    {
        outside::MakeContentOptions options;
        options.sourceFolder = take("--make-content");
        options.dataFolder = take("--data");
        options.listId = take("--list");
        options.version = take("--version", "1");
        options.minClient = take("--min-client", "1.0");
        options.userData = take("--user-data");
        // This also catches options of the other modes, such as "--port". The one named is the
        // first in alphabetical order, because the map is sorted.
        if (!args.empty())
            return Fail("unknown option " + args.begin()->first);
        if (!outside::MakeContent(options, error))
            return Fail(error);
        return 0;
    }
    if (args.count("--add-update"))
    {
        // The value is not needed; the call only removes the flag so that it is not reported as
        // unknown.
        take("--add-update");
        outside::AddUpdateOptions options;
        options.dataFolder = take("--data");
        options.appClass = take("--class");
        options.appCode = take("--code");
        options.from = take("--from");
        options.version = take("--version");
        options.packageFile = take("--package");
        if (!args.empty())
            return Fail("unknown option " + args.begin()->first);
        if (!outside::AddUpdate(options, error))
            return Fail(error);
        return 0;
    }

    outside::ServerConfig config;
    config.dataFolder = take("--data");
    const std::string port = take("--port", "0");
    config.logFile = take("--log");
    config.certificateFile = take("--cert");
    config.keyFile = take("--key");
    const std::string clock = take("--clock");
    if (!args.empty())
        return Fail("unknown option " + args.begin()->first);
    char* end = nullptr;
    const unsigned long number = std::strtoul(port.c_str(), &end, 10);
    // The end pointer catches "80x", and the range catches "-1", which strtoul wraps to a huge
    // number. Empty text needs its own test, since parsing it stops at the terminator just like a
    // complete number.
    if (port.empty() || *end != '\0' || number > 65535)
        return Fail("--port must be a number from 0 to 65535");
    config.port = static_cast<uint16_t>(number);
    // True when exactly one of the two is given; both or neither is fine.
    if (config.certificateFile.empty() != config.keyFile.empty())
        return Fail("--cert and --key go together");
    if (!clock.empty())
    {
        const unsigned long long start = std::strtoull(clock.c_str(), &end, 10);
        // 1 << 40 is 1,099,511,627,776 seconds, which leaves ample room for the elapsed time in
        // the signed 64-bit result. Input too large for strtoull becomes its maximum and is
        // refused here too.
        if (*end != '\0' || start > (1ull << 40))
            return Fail("--clock must be a number of seconds since 1970");
        // Runs on from the given second with the monotonic clock, so a change of the system's
        // time does not move it.
        const uint64_t origin = os::MonotonicMs();
        // Both values are captured by copy, so the function does not depend on this block's
        // variables. Elapsed milliseconds are cut to whole seconds: with a start of 1000, the
        // clock reads 1002 after 2500 ms.
        config.clock = [start, origin]
        { return static_cast<int64_t>(start + (os::MonotonicMs() - origin) / 1000); };
    }

    // Block the stop signals before any thread starts, so that sigwait below receives them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must stay ahead of the
    // server's construction. Otherwise a stop signal could reach a thread that has it unblocked
    // and end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try
    {
        outside::StandInServer server(config);
        // std::endl flushes, so a program reading this output through a pipe gets the line at once
        // and learns the address even when the port was chosen freely.
        std::cout << "Listening on " << server.Url("") << std::endl;
        int signal = 0;
        // The main thread sleeps here until SIGINT or SIGTERM arrives, and then stops the server
        // in ordinary code and not inside a signal handler.
        sigwait(&stop, &signal);
        server.Stop();
    }
    catch (const std::exception& e)
    {
        return Fail(e.what());
    }
    return 0;
}
