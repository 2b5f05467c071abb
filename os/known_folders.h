#pragma once
// The folders Windows code asks the shell for, mapped to the XDG base directories.
// Each may be overridden through the environment, which is how tests point them at temporary trees.

#include <string>

namespace os
{

// Per-user application data: $XDG_DATA_HOME, else $HOME/.local/share.
std::string AppDataFolder();
// Data shared by all users of the machine: $OB_SHARED_DATA_DIR, else "shared" beside the executable.
std::string CommonAppDataFolder();
// Temporary files: $TMPDIR, else /tmp.
std::string TempFolder();
// Runtime files (locks, sockets): $XDG_RUNTIME_DIR, else the temporary folder.
std::string RuntimeFolder();
// A folder of this user's alone for files that must not lie in a shared one: $XDG_RUNTIME_DIR, else
// $XDG_CACHE_HOME (else $HOME/.cache), created with mode 0700 when missing. Empty when none is usable.
std::string PrivateRuntimeFolder();
std::string HomeFolder();

// Full path of the running program, and its folder.
std::string ExecutablePath();
std::string ExecutableFolder();

} // namespace os
