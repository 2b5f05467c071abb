/*
 * Passes each message to the current backend, held in one atomic pointer that starts at the
 * built-in default. The default tries an SDL box and falls back to standard error.
 */
#include "os/message_box.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os
{

namespace
{

// SDL message boxes need a real video driver; offscreen and dummy have none.
bool HasDisplay()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

class DefaultBackend final : public IMessageBoxBackend
{
public:
    void Show(const std::string& caption, const std::string& text, MessageBoxKind kind) override
    {
        if (HasDisplay())
        {
            const Uint32 flags = kind == MessageBoxKind::Error     ? SDL_MESSAGEBOX_ERROR
                                 : kind == MessageBoxKind::Warning ? SDL_MESSAGEBOX_WARNING
                                                                   : SDL_MESSAGEBOX_INFORMATION;
            // 0 means the box was shown; a failure goes on to the print below, so the text is not
            // lost.
            if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0)
                return;
        }
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
    }
};

DefaultBackend g_Default;
// Never null, as SetMessageBoxBackend turns null into the default. The pointer is not owned: a
// backend must outlive its installation and any Show still running on another thread.
std::atomic<IMessageBoxBackend*> g_Backend{&g_Default};

} // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind)
{
    g_Backend.load()->Show(caption, text, kind);
}

IMessageBoxBackend* SetMessageBoxBackend(IMessageBoxBackend* backend)
{
    return g_Backend.exchange(backend ? backend : &g_Default);
}

} // namespace os
