/*
 * Under OB_TEST_HOOKS, reads a file name and a delay from an XML file and hooks the atomic writer
 * so that a matching write sleeps before its rename. InstallDebugWritePause validates the
 * settings, fills the two globals and installs PauseBeforeRename, which then runs inside later
 * writes.
 */
#include "Game/App/DebugWritePause.h"

#ifdef OB_TEST_HOOKS

#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "os/file.h"
#include "os/folders.h"

#include <chrono>
#include <string>
#include <thread>

namespace game
{

namespace
{

// Set once before the hook is armed; read by the writing threads after.
std::string g_File;
int g_PauseMs = 0;

void PauseBeforeRename(const std::string& path, const std::string& temp)
{
    // Only the last part of the path is compared, so a file of that name matches in whatever
    // folder it is written.
    if (os::FileNameOf(path) != g_File)
        return;
    ob::diag::CLog& log = ob::diag::CLog::Instance();
    log.Write("game", 1, "Debug write pause: %s holds the new %s, %d ms before its rename", temp.c_str(),
              path.c_str(), g_PauseMs);
    // Seen at once by the test that waits for it.
    log.Flush();
    // The sleep blocks the writing thread itself; that is what holds the rename back.
    std::this_thread::sleep_for(std::chrono::milliseconds(g_PauseMs));
}

} // namespace

void InstallDebugWritePause(const ob::fs::CPath& dataFolder)
{
    const ob::fs::CPath file = ob::fs::JoinPath(dataFolder, u"write_pause.debug.xml");
    // A missing file is the normal case and returns without a log line, unlike a file that is
    // present but unusable.
    if (dataFolder.Empty() || !os::PathExists(file.ToUtf8()))
        return;
    ob::core::SettingsGroupPtr read = ob::core::CSettingsGroup::MakeEmpty();
    const ob::core::CSettingsGroup* pause =
        read->LoadXmlFile(file) ? read->FindGroup(ob::ShortString("write_pause"), false) : nullptr;
    // The null test must come first, since a failed load or an absent element leaves no group to
    // query. An ms of 0 or below is refused like an empty name.
    if (pause == nullptr || pause->GetAttributeString(ob::ShortString("file")).empty() ||
        pause->GetAttributeInt(ob::ShortString("ms")) <= 0)
    {
        ob::diag::CLog::Instance().Write("game", 3, "Debug write pause: %s names no file and time",
                                         file.ToUtf8().c_str());
        return;
    }
    g_File = pause->GetAttributeString(ob::ShortString("file"));
    g_PauseMs = pause->GetAttributeInt(ob::ShortString("ms"));
    // Comes after both assignments because a write on another thread may enter the hook at once,
    // and the globals have no lock.
    os::SetAtomicWriteHook(&PauseBeforeRename);
    ob::diag::CLog::Instance().Write("game", 1, "Debug write pause armed: writes of %s wait %d ms before their rename",
                                     g_File.c_str(), g_PauseMs);
}

} // namespace game

#endif
