/*
 * Takes the headless options off the command line one at a time, loads the replay they name, and
 * reads a render target back into a PNG. The options have to be taken before LoadHeadlessReplay
 * runs, since it reads the path they left in HeadlessOptions and adds the seed there. A bad option
 * or replay comes back as a return value with a text in error, so reporting it is up to the
 * caller.
 */
#include "engine/core/app/HeadlessRun.h"

#include "engine/core/app/InputReplay.h"
#include "engine/graphics/CRenderer.h"
#include "engine/misc/imagelib/PngWriter.h"
#include "engine/res/GenerateGuidString.h"
#include "os/file.h"
#include "os/folders.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ob::core
{

HeadlessArg TakeHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& options,
                               std::string& error)
{
    const std::string& arg = args[i];
    if (arg != "--frames" && arg != "--screenshot" && arg != "--replay")
        return HeadlessArg::NotOurs;
    // An empty value counts as missing; i still stands on the option then, as it moves only once a
    // value is there.
    if (i + 1 >= args.size() || args[i + 1].empty())
    {
        error = arg + " needs a value";
        return HeadlessArg::Bad;
    }
    const std::string& value = args[++i];
    if (arg == "--frames")
    {
        char* end = nullptr;
        // strtol signals an overflow through errno and does not clear it on success, so an old
        // error would refuse a good number.
        errno = 0;
        const long frames = std::strtol(value.c_str(), &end, 10);
        // Trailing text as in "12x", an overflow and 0 all fail here; the upper bound keeps the
        // cast to int lossless.
        if (*end != '\0' || errno != 0 || frames < 1 || frames > 1000000000)
        {
            error = "--frames needs a number of frames from 1, not '" + value + "'";
            return HeadlessArg::Bad;
        }
        options.frames = static_cast<int>(frames);
        return HeadlessArg::Taken;
    }
    if (arg == "--replay")
        options.replayFrameMs = kReplayFrameMs;
    std::string& path = arg == "--replay" ? options.replay : options.screenshot;
    path = os::AbsolutePath(value);
    if (path.empty())
    {
        error = "no working folder to find " + value + " in";
        return HeadlessArg::Bad;
    }
    return HeadlessArg::Taken;
}

uint32_t ReplaySeed(const std::vector<uint8_t>& bytes)
{
    uint32_t hash = 2166136261u;
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

uint32_t RunSeed(const std::vector<InputReplay::Record>& records, const std::vector<uint8_t>& bytes)
{
    // A seed record counts wherever it stands in the list; a second one has no effect.
    for (const InputReplay::Record& record : records)
        if (record.kind == InputReplay::kSeedKind)
            return record.keyData;
    return ReplaySeed(bytes);
}

bool LoadHeadlessReplay(HeadlessOptions& options, std::string& error)
{
    if (options.replay.empty())
        return true;
    std::vector<uint8_t> bytes;
    if (!os::ReadWholeFile(options.replay, bytes))
    {
        error = "the replay " + options.replay + " does not read";
        return false;
    }
    if (!InputReplay::Instance().Load(bytes))
    {
        error = "the replay " + options.replay + " is damaged or of another version";
        return false;
    }
    options.replaySeed = RunSeed(InputReplay::Instance().Records(), bytes);
    misc::SeedGuids(options.replaySeed);
    return true;
}

bool WriteScreenshot(graphics::CRenderer& renderer, const std::string& path, uint32_t& width,
                     uint32_t& height)
{
    renderer.Device().Flush();
    std::vector<uint8_t> bgra;
    width = height = 0;
    // Each step needs the one before it: without a device or after a failed read no file is
    // written.
    return renderer.Context().m_Device && renderer.Context().m_Device->ReadTarget(0, bgra, width, height) &&
           misc::imagelib::WritePngFile(path, bgra.data(), bgra.size(), width, height,
                                        misc::imagelib::PixelOrder::Bgra, true);
}

} // namespace ob::core
