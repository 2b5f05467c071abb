#pragma once
// ob::core::CSystemIntegration: the engine's platform shell, the interface through which the engine
// makes and changes its one window, runs the message loop, converts coordinates, moves and shows
// the cursor and checks for a second instance. CStandaloneApplicationWindows implements it over the
// window layer of os/window.h.
//
// Messages are os::Message records in the Windows numbering; the window procedure keeps one
// MessageRecord per message being handled (the innermost is the current one).

#include "engine/ObString.h"
#include "os/window.h"

#include <cstdint>

namespace ob::core
{

// One window message being handled: the application's message handler reads it and sets its result.
struct MessageRecord
{
    void* window = nullptr;
    uint32_t message = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
    int64_t result = 0;
    bool inProgress = false;
};

// The system cursor to show: a standard cursor id, or a named one when the name is not empty.
struct SystemCursor
{
    int32_t m_Id = os::kCursorArrow;
    String<WChar, 28> m_Name;
};

using WinRect = os::Rect;
using WinPoint = os::Point;

// What the shell calls on the application (the engine's application object implements it).
class IShellApplication
{
public:
    virtual ~IShellApplication() = default;
    // One frame's logic and drawing; RenderFrame also answers WM_PAINT.
    virtual void UpdateFrame() = 0;
    virtual void RenderFrame() = 0;
    // The message the shell is dispatching (read through GetCurrentMessage).
    virtual void OnMessage() = 0;
    // The window title.
    virtual WString GetTitle() const { return WString(); }

    // The renderer's screen mode, as the window procedure compares it.
    struct ScreenMode
    {
        bool fullscreen = false;
        bool is32BitColor = true;
        int32_t width = 0;
        int32_t height = 0;
    };
    virtual ScreenMode GetRendererMode() const = 0;
    // Sets the renderer's pending screen-mode change with that colour flag (applied by the frame draw).
    virtual void SetPendingScreenModeChange(bool is32BitColor) = 0;
};

class CSystemIntegration
{
public:
    virtual ~CSystemIntegration() = default;

    virtual bool Init() = 0;
    virtual void Run() = 0;
    virtual void Quit() = 0;
    virtual void Destroy() = 0;
    virtual bool CheckSingleInstance() = 0;
    virtual void Run2() { Run(); }
    virtual void LeaveLoop() = 0;
    virtual bool CreateMainWindow(bool fullscreen, bool is32BitColor, int width, int height) = 0;
    virtual bool GetDesktopSize(int& width, int& height) = 0;
    virtual MessageRecord* GetCurrentMessage() = 0;
    virtual void DefaultProcessing() = 0;
    virtual void GetClientRect(WinRect& rect) = 0;
    virtual void WindowSizeForClient(WinRect& rect) = 0;
    virtual void GetWorkArea(WinRect& rect) = 0;
    virtual void ScreenToClient(WinPoint& point) = 0;
    virtual void ClientToScreen(WinPoint& point) = 0;
    virtual void ConfigureGesture(int gestureKind, bool flag) = 0;
    virtual void SetCursorPos(const WinPoint& point) = 0;
    virtual void GetCursorPos(WinPoint& point) = 0;
    virtual void SetSystemCursor(const SystemCursor& cursor, bool showNow) = 0;
    virtual const SystemCursor& GetSystemCursor() const = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool IsSystemCursorShown() const = 0;

    // What the Win32 form reached through global calls (SetCapture, GetAsyncKeyState, the message
    // time), here through the shell so that the input manager and the cursors have one seam.
    virtual void SetCapture(bool capture) = 0;
    virtual bool IsKeyDown(int32_t virtualKey) const = 0;
    virtual uint32_t GetLastMessageTime() const = 0;
    // Screen dots per inch of the window's screen (96 when unknown).
    virtual void GetDpi(float& x, float& y) const = 0;
    // Queues a message for the window (PostMessage).
    virtual void PostMessage(uint32_t message, uint64_t wparam, int64_t lparam) = 0;
    // The platform window handed to the render device (null without a window).
    virtual void* NativeWindow() const = 0;
};

} // namespace ob::core
