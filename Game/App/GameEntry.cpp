#include "Game/App/GameEntry.h"

#include "Game/App/CGameApplication.h"
#include "Game/App/ClockAndRandom.h"
#include "Game/App/GameOptions.h"
#include "Game/App/GameRegistrations.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/app/CrashFilter.h"
#include "engine/core/app/InputReplay.h"
#include "engine/diag/CLog.h"
#include "engine/fs/CFileManager.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "os/known_folders.h"
#include "os/message_box.h"
#include "qe/ParsePoint.h"

#include <cstdio>

namespace game
{

const char* const kVersionLine = "Fernhollow 1.0, Game Template Rev.\n";

namespace
{

// A replay run's wall clock: a fixed start moved on by the replay's own record times, so that every
// timer and stamp of the run is the same in each run of the same replay, however fast it plays.
class CReplayClock final : public IGameClock
{
public:
    int64_t NowMs() override { return kReplayStartMs + ob::core::InputReplay::Instance().PlayedTime(); }
};

void EnterProgramFolder()
{
    const std::string program = os::ExecutablePath();
    const size_t slash = program.rfind('/');
    if (program.empty() || slash == std::string::npos)
        return;
    ob::fs::CFileManager::Instance().SetCurrentDirectory(ob::fs::CPath::FromUtf8(program.substr(0, slash)));
}

} // namespace

// In the game every interface has its implementation; an inert answer is a missing connection.
void ReportDoubleAnswers()
{
    CServiceRegistry::Instance().SetDoubleReporter(
        [](const std::string& name)
        {
            ob::diag::CLog::Instance().Write("services", 3, "Nothing installed for %s: its inert default answers",
                                             name.c_str());
        });
}

std::vector<std::string> ReportUninstalledServices()
{
    std::vector<std::string> missing = CServiceRegistry::Instance().Uninstalled();
    for (const std::string& name : missing)
        ob::diag::CLog::Instance().Write("services", 3, "Nothing installed for %s when the game starts",
                                         name.c_str());
    return missing;
}

void InstallReplaySources(uint32_t seed)
{
    InstallService<IGameClock>(std::make_shared<CReplayClock>());
    InstallService<IRandomSource>(std::make_shared<CSeededRandom>(seed));
}

int RunGame(const std::vector<std::string>& args, ob::core::CSystemIntegration* shell)
{
    std::string commandLine;
    for (size_t i = 1; i < args.size(); ++i)
        commandLine += (i > 1 ? " " : "") + args[i];
    if (commandLine.find("--version") != std::string::npos)
    {
        os::ShowMessageBox("Version", kVersionLine, os::MessageBoxKind::Information);
        return 0;
    }

    GameOptions options;
    std::string error;
    if (!ParseGameOptions(args, options, error))
    {
        std::fprintf(stderr, "fernhollow: %s\n", error.c_str());
        return 1;
    }

    ReportDoubleAnswers();
    struct StopReports
    {
        ~StopReports() { CServiceRegistry::Instance().SetDoubleReporter(nullptr); }
    } stopReports;
    // The clock and the draws before anything reads them.
    if (!options.headless.replay.empty())
        InstallReplaySources(options.headless.replaySeed);
    else
    {
        InstallService<IGameClock>(std::make_shared<CSystemClock>());
        InstallService<IRandomSource>(std::make_shared<CSeededRandom>(EntropySeed()));
    }

    // The folder first: the crash handler's dump folder comes from the configuration, which is read
    // from the working folder on first use.
    EnterProgramFolder();
    if (!options.serversFile.empty() &&
        !ApplyServerSettings(options.serversFile, *ob::core::CGameConfig::Instance().m_Settings, error))
    {
        std::fprintf(stderr, "fernhollow: %s\n", error.c_str());
        return 1;
    }
    // Before anything reaches the shell: its first call fixes the port for the whole run.
    if (!options.shellFolder.empty())
    {
        vestra::ClientOptions client;
        client.folder = options.shellFolder;
        vestra::InitClientSDK(client);
    }
    if (!ob::core::LoadHeadlessReplay(options.headless, error))
    {
        std::fprintf(stderr, "fernhollow: %s\n", error.c_str());
        return 1;
    }
    ob::diag::InstallCrashFilter();
    kesh::RegisterAllServiceFactories();
    kesh::detail::CreateKesh();
    qe::RegisterEngineHooks(&game::GetClipLength);
    ProvideSubsystemCreators();
    InstallSubsystemServices();
    ReportUninstalledServices();
    PreInit();

    bool started = false;
    bool shotMissing = false;
    {
        CGameApplication app;
        app.m_SystemIntegration = shell;
        app.SetHeadlessRun(options.headless);
        started = app.Init();
        if (started)
            app.m_SystemIntegration->Run();
        shotMissing = started && !options.headless.screenshot.empty() && !app.HeadlessShotWritten();
        started = started && !app.StartFailed();
        app.Shutdown();
        kesh::DestroyKesh();
    }
    if (shotMissing)
        std::fprintf(stderr, "fernhollow: the screenshot %s was not written (see the log)\n",
                     options.headless.screenshot.c_str());
    return started && !shotMissing ? 0 : 1;
}

} // namespace game
