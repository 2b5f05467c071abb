#pragma once
// The game program's own options. Any other argument is left as it is (the shell passes its own).
//
//   --frames N, --screenshot FILE,  the engine's headless run (engine/core/app/HeadlessRun.h); a
//   --replay FILE                   replay run also fixes the game's clocks and random sources
//   --servers FILE                  server addresses in place of game.xml's: the attributes of FILE's
//                                   "settings" element among "server_url", "entry_url",
//                                   "resource_url", "version_url", "stat_url" and "download_url"
//   --shell-folder DIR              where the shell's port file "VestraSDKData.bin" is read, in
//                                   place of the program's folder
//
// Relative paths are taken against the working folder at parse time, as the entry changes into the
// program's folder before the game starts.

#include "engine/core/app/HeadlessRun.h"

#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

struct GameOptions
{
    ob::core::HeadlessOptions headless;
    std::string serversFile;
    std::string shellFolder;
};

// False with error on an option of ours whose value is missing or wrong.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& options, std::string& error);

// Copies the server addresses of file into root's "settings" group (made when missing). False with
// error, and root unchanged, when the file does not read, has no "settings" element, or names a key
// that is not a server address: a file meant to move the servers must not change anything else.
bool ApplyServerSettings(const std::string& file, ob::core::CSettingsGroup& root, std::string& error);

} // namespace game
