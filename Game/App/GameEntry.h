#pragma once
// The game program's entry: "--version" shows the version box and nothing else runs; otherwise the
// crash handler, the program's folder as the working folder, the platform entry with every service
// factory, the quest engine's hooks, the start before the application, the application with its
// Init, the loop, Shutdown, and the platform entry's release.

#include <string>
#include <vector>

namespace ob::core
{
class CSystemIntegration;
}

namespace game
{

// The text of the "Version" box.
extern const char* const kVersionLine;

// args: the command line, the program's name first. shell: the platform shell the application
// runs on (null: the window layer's own). The program's own options are in GameOptions.h. 0 after a
// normal run and after "--version"; 1 when an option is wrong, when the application could not start
// (engine start, a second instance, the data-file check), or when a headless run's screenshot was
// not written.
int RunGame(const std::vector<std::string>& args, ob::core::CSystemIntegration* shell = nullptr);

} // namespace game
