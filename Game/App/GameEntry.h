#pragma once
// The game program's entry: "--version" shows the version box and nothing else runs; otherwise the
// crash handler, the program's folder as the working folder, the platform entry with every service
// factory, the quest engine's hooks, the start before the application, the application with its
// Init, the loop, Shutdown, and the platform entry's release.

#include <cstdint>
#include <string>
#include <vector>

namespace ob::core
{
class CSystemIntegration;
}

namespace game
{

// The start of a replay run's wall clock: 2026-01-01 00:00:00 UTC.
constexpr int64_t kReplayStartMs = 1767225600000;

// A replay run's clock and random source: the fixed start moved on by the replay, and the seed.
void InstallReplaySources(uint32_t seed);

// The game program's report of a missing connection: an interface asked for with nothing installed
// logs one error line naming it ("services") before the program stops. Off again with the registry's
// SetDoubleReporter(null).
void ReportDoubleAnswers();

// The start-up check, once the subsystems' services are installed: one error line ("services") for
// each interface the game's code can ask for that has no implementation; answers their names.
std::vector<std::string> ReportUninstalledServices();

// The text of the "Version" box.
extern const char* const kVersionLine;

// args: the command line, the program's name first. shell: the platform shell the application
// runs on (null: the window layer's own). The program's own options are in GameOptions.h. 0 after a
// normal run and after "--version"; 1 when an option is wrong, when the application could not start
// (engine start, a second instance, the data-file check), or when a headless run's screenshot was
// not written, or when "--replay FILE" names a file that does not read or is damaged.
int RunGame(const std::vector<std::string>& args, ob::core::CSystemIntegration* shell = nullptr);

} // namespace game
