/*
 * Hands the configured user folder, as UTF-8, to the crash handler.
 */
#include "engine/core/app/CrashFilter.h"

#include "engine/core/CGameConfig.h"
#include "os/crash_handler.h"

namespace ob::diag
{

bool InstallCrashFilter()
{
    return os::InstallCrashHandler(core::CGameConfig::Instance().m_UserFolder.ToUtf8());
}

} // namespace ob::diag
