#pragma once
// The programs' headless run: "--frames N" ends the run after N frames (through the application's
// own close, so the game saves as on a normal quit) and "--screenshot FILE" writes the last of them
// as a PNG. The application checks the count after each drawn frame (CApplication::SetHeadlessRun).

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

struct HeadlessOptions
{
    int frames = 0;         // 0: run until the window closes
    std::string screenshot; // "": none; else an absolute path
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

// The renderer's current target as an opaque RGBA PNG (after a flush); width and height of the picture.
bool WriteScreenshot(graphics::CRenderer& renderer, const std::string& path, uint32_t& width,
                     uint32_t& height);

} // namespace ob::core
