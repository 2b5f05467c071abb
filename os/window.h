#pragma once
// The window layer: the one main window, its message queue and the system cursor, in place of the
// Win32 calls the engine's shell makes. Two implementations: SDL2 (CreateSdlWindowSystem), whose
// window is an SDL_WINDOW_OPENGL window handed to the render device (os/gl_device.h), and
// FakeWindowSystem (os/fake_window_system.h) for tests of the code above.
//
// The SDL form turns one SDL event per PeekMessage into message records (os/messages.h); an event
// that Windows would report as several messages (a key with its character) queues the rest for the
// next calls. Coordinates: client pixels inside the window, screen pixels of the desktop outside.

#include "os/messages.h"

#include <cstdint>
#include <memory>
#include <string>

namespace os
{

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
};

// Windows' RECT: right and bottom exclusive.
struct Rect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct DesktopMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 32;
};

class IWindowSystem
{
public:
    virtual ~IWindowSystem() = default;

    // Makes the main window, shown, at (x, y) with that outer size; full screen means no frame.
    // False when the platform has no window for us (the reason goes to the log of the caller).
    virtual bool CreateWindow(const std::string& titleUtf8, int x, int y, int width, int height,
                              bool fullscreen) = 0;
    virtual bool HasWindow() const = 0;
    // Restyles the window: a frame and a caption for a window, none for full screen.
    virtual bool SetFramed(bool framed) = 0;
    // Moves (unless move is false) and sizes the window by its outer size; topmost or not.
    virtual bool SetWindowPos(int x, int y, int width, int height, bool move, bool topmost) = 0;
    virtual void SetTitle(const std::string& titleUtf8) = 0;
    virtual void DestroyWindow() = 0;
    // The platform window handed to the render device (an SDL_Window*), null without a window.
    virtual void* NativeHandle() const = 0;

    virtual bool IsMinimized() const = 0;
    virtual void Restore() = 0;
    virtual void Minimize() = 0;
    // Brings the window to the front and gives it the input focus.
    virtual void Raise() = 0;
    // Keeps the display from blanking (full screen) or lets it (windowed).
    virtual void KeepDisplayOn(bool on) = 0;

    // Outer rectangle in screen pixels; false without a window.
    virtual bool GetWindowRect(Rect& rect) const = 0;
    // Client size; false without a window.
    virtual bool GetClientSize(int& width, int& height) const = 0;
    // The frame a framed window adds around its client area (0 when the platform does not tell).
    virtual Rect FrameExtents() const = 0;
    // The client area's top-left corner in screen pixels.
    virtual Point ClientOrigin() const = 0;

    virtual DesktopMode GetDesktopMode() const = 0;
    // The usable part of the desktop (without panels), in screen pixels.
    virtual Rect GetWorkArea() const = 0;
    // Screen dots per inch (96 when unknown).
    virtual void GetDpi(float& x, float& y) const = 0;

    // Takes at most one message; false when none is waiting.
    virtual bool PeekMessage(Message& message) = 0;
    // Queues a message behind those already waiting (a time of 0 takes the current time).
    virtual void PostMessage(const Message& message) = 0;
    // The message clock, in milliseconds.
    virtual uint32_t MessageTime() const = 0;

    // The pointer in screen pixels.
    virtual Point GetCursorPos() const = 0;
    virtual void SetCursorPos(const Point& screen) = 0;
    // Keeps mouse events coming while a button is held outside the window.
    virtual void SetCapture(bool capture) = 0;
    // Shows a standard cursor (kCursorArrow, ...) or, for 0, hides the cursor. False when the
    // platform has no cursors (SDL's offscreen driver): the caller carries on without.
    virtual bool ShowCursor(int32_t standardCursor) = 0;
    // Whether a virtual key (kVkShift, 'A', ...) is held now.
    virtual bool IsKeyDown(int32_t virtualKey) const = 0;
};

// The SDL2 window layer. Starts SDL's video (sharing it with the render device) and, while one
// exists, turns SIGTERM and SIGHUP into WM_ENDSESSION(TRUE); a second signal before the first was
// taken ends the process as the signal would.
std::unique_ptr<IWindowSystem> CreateSdlWindowSystem();

} // namespace os
