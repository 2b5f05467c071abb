#pragma once
// The process's last word on a fatal signal: SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT write a
// small dump file (the signal, the faulting address, the thread and a backtrace) and then die by the
// same signal, so the exit status still tells what happened.
//
// Everything the handler needs is prepared at install: the folder, the UTC offset of local time and
// an alternate stack (a stack overflow still gets its dump). The handler itself only makes
// async-signal-safe calls and formats its digits by hand.

#include <cstdint>
#include <string>

namespace os
{

// "<folder>/crashdump-YYYY-MM-DD-HH-MM.dmp" for the local time given as seconds since the epoch plus
// the UTC offset; every '\\' of the result becomes '/'.
std::string CrashDumpPath(const std::string& folder, int64_t localSeconds);

// Installs the handlers (again: the folder is replaced). False when a handler or the alternate
// stack could not be set up.
bool InstallCrashHandler(const std::string& folder);

} // namespace os
