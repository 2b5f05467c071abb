#include "Game/App/GameEntry.h"

#include "Game/App/CGameApplication.h"
#include "Game/App/GameRegistrations.h"
#include "Game/Misc/Misc.h"

#include "engine/core/app/CrashFilter.h"
#include "engine/fs/CFileManager.h"
#include "kesh/AllServices.h"
#include "kesh/Entry.h"
#include "os/known_folders.h"
#include "os/message_box.h"
#include "qe/ParsePoint.h"

namespace game
{

const char* const kVersionLine = "Fernhollow 1.0, Game Template Rev.\n";

namespace
{

void EnterProgramFolder()
{
    const std::string program = os::ExecutablePath();
    const size_t slash = program.rfind('/');
    if (program.empty() || slash == std::string::npos)
        return;
    ob::fs::CFileManager::Instance().SetCurrentDirectory(ob::fs::CPath::FromUtf8(program.substr(0, slash)));
}

} // namespace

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

    // The folder first: the crash handler's dump folder comes from the configuration, which is read
    // from the working folder on first use.
    EnterProgramFolder();
    ob::diag::InstallCrashFilter();
    kesh::RegisterAllServiceFactories();
    kesh::detail::CreateKesh();
    qe::RegisterEngineHooks(&game::GetClipLength);
    ProvideSubsystemCreators();
    InstallSubsystemServices();
    PreInit();

    bool started = false;
    {
        CGameApplication app;
        app.m_SystemIntegration = shell;
        started = app.Init();
        if (started)
            app.m_SystemIntegration->Run();
        app.Shutdown();
        kesh::DestroyKesh();
    }
    return started ? 0 : 1;
}

} // namespace game
