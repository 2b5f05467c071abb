#pragma once
// The programs' headless run: "--frames N" ends the run after N frames (through the application's
// own close, so the game saves as on a normal quit) and "--screenshot FILE" writes the last of them
// as a PNG. The application checks the count after each drawn frame (CApplication::SetHeadlessRun).
// "--replay FILE" plays an input replay (InputReplay.h) from the first frame and ends the run the
// same way once its last record played and the settle time of game time passed; with --frames too,
// whichever comes first ends it.

#include "engine/core/app/InputReplay.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ob::graphics
{
class CRenderer;
}

namespace ob::core
{

// The game time a frame of a replay run takes: the frame pacer's 60 a second.
constexpr uint32_t kReplayFrameMs = 16;

struct HeadlessOptions
{
    int frames = 0;          // 0: run until the window closes
    std::string screenshot;  // "": none; else an absolute path
    std::string replay;      // "": none; else an absolute path
    uint32_t replaySeed = 0; // the replay's run seed (LoadHeadlessReplay, RunSeed)
    // Game time after the replay's last record before the run ends, so that what the last input
    // started (a window closing, a save) gets done.
    int replaySettleMs = 1500;
    // Game time a frame of the replay run takes, on a clock of its own, so that the run repeats
    // whatever the machine's load ("--replay" sets it; 0 keeps the engine's clock).
    uint32_t replayFrameMs = 0;
};

enum class HeadlessArg
{
    NotOurs, // args[i] is neither option: the caller's
    Taken,   // the option and its value were taken; i is on the value
    Bad,     // the option's value is missing or wrong; error says why
};

// Looks at args[i]. A relative FILE is made absolute against the working folder now, since the
// programs change into their content folder before they run.
HeadlessArg TakeHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& options,
                               std::string& error);

// Loads options.replay (when named) into the process's InputReplay, before the application starts:
// a replay that is missing, damaged or of another version is the caller's error, not a silent run.
// It sets options.replaySeed (RunSeed) and seeds the engine's GUIDs with it; the application seeds
// the C library's generator with it (SetHeadlessRun), so that the same replay from the same start
// data makes the same run.
bool LoadHeadlessReplay(HeadlessOptions& options, std::string& error);

// FNV-1a of the bytes.
uint32_t ReplaySeed(const std::vector<uint8_t>& bytes);

// The seed of a replay run: the key data of the first seed record (kind 8), which the replay writer
// takes from its plan, so that a tap moved with its button leaves the run's draws as they were;
// without one (a replay written by hand), the hash of the file's bytes.
uint32_t RunSeed(const std::vector<InputReplay::Record>& records, const std::vector<uint8_t>& bytes);

// The renderer's current target as an opaque RGBA PNG (after a flush); width and height of the picture.
bool WriteScreenshot(graphics::CRenderer& renderer, const std::string& path, uint32_t& width,
                     uint32_t& height);

} // namespace ob::core
