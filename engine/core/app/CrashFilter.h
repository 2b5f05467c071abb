#pragma once
// ob::diag::InstallCrashFilter: the process's crash handler, installed first thing by the entry
// function. A fatal signal writes "<user folder>/crashdump-YYYY-MM-DD-HH-MM.dmp" (local time) and
// the process then dies by that signal (os/crash_handler.h).

namespace ob::diag
{

// Takes the user folder of the game configuration (created when there is none yet).
bool InstallCrashFilter();

} // namespace ob::diag
