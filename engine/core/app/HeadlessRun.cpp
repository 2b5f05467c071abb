#include "engine/core/app/HeadlessRun.h"

#include "engine/graphics/CRenderer.h"
#include "engine/misc/imagelib/PngWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace ob::core
{

HeadlessArg TakeHeadlessOption(const std::vector<std::string>& args, size_t& i, HeadlessOptions& options,
                               std::string& error)
{
    const std::string& arg = args[i];
    if (arg != "--frames" && arg != "--screenshot")
        return HeadlessArg::NotOurs;
    if (i + 1 >= args.size() || args[i + 1].empty())
    {
        error = arg + " needs a value";
        return HeadlessArg::Bad;
    }
    const std::string& value = args[++i];
    if (arg == "--frames")
    {
        char* end = nullptr;
        errno = 0;
        const long frames = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || errno != 0 || frames < 1 || frames > 1000000000)
        {
            error = "--frames needs a number of frames from 1, not '" + value + "'";
            return HeadlessArg::Bad;
        }
        options.frames = static_cast<int>(frames);
        return HeadlessArg::Taken;
    }
    options.screenshot = value;
    if (value.front() != '/')
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) == nullptr)
        {
            error = "no working folder to place the screenshot " + value + " in";
            return HeadlessArg::Bad;
        }
        options.screenshot = std::string(cwd) + "/" + value;
    }
    return HeadlessArg::Taken;
}

bool WriteScreenshot(graphics::CRenderer& renderer, const std::string& path, uint32_t& width,
                     uint32_t& height)
{
    renderer.Device().Flush();
    std::vector<uint8_t> bgra;
    width = height = 0;
    return renderer.Context().m_Device && renderer.Context().m_Device->ReadTarget(0, bgra, width, height) &&
           misc::imagelib::WritePngFile(path, bgra.data(), bgra.size(), width, height,
                                        misc::imagelib::PixelOrder::Bgra, true);
}

} // namespace ob::core
