/*
 * Simulates one window in memory, with public fields serving as both the test's controls and its
 * record. Geometry starts from the outer rectangle: client size and origin are derived from it and
 * the frame on each query, so they follow a restyle at once. Messages pass through a first-in,
 * first-out queue, stamped from a clock that moves only when the test sets it. The fail switches
 * make calls return false before they change anything.
 */
#pragma once
// A window layer without a platform, for tests of the shell, the input manager and the cursors: the
// window is a rectangle, messages are what the test posts, and every cursor, capture and pointer
// call is recorded. Its answers (desktop, work area, frame, cursors available, keys held) are set
// by the test.

#include "os/window.h"

#include <deque>
#include <set>
#include <vector>

namespace os
{

class FakeWindowSystem : public IWindowSystem
{
public:
    // Creating again while a window exists reuses it: title, frame and rectangle are replaced, but
    // windowsCreated does not rise. After DestroyWindow the next call counts as a new window.
    bool CreateWindow(const std::string& title, int x, int y, int width, int height, bool fullscreen) override
    {
        if (failCreate)
            return false;
        if (!hasWindow)
            ++windowsCreated;
        hasWindow = true;
        this->title = title;
        framed = !fullscreen;
        SetOuter(x, y, width, height);
        return true;
    }
    bool HasWindow() const override { return hasWindow; }
    bool SetFramed(bool value) override
    {
        if (!hasWindow || failRestyle)
            return false;
        framed = value;
        return true;
    }
    bool SetWindowPos(int x, int y, int width, int height, bool move, bool top) override
    {
        if (!hasWindow || failRestyle)
            return false;
        // Without move, the given position is ignored and the top left corner stays. A window at
        // {100, 50, 900, 650} resized to 1024 by 768 becomes {100, 50, 1124, 818}.
        if (!move)
        {
            x = outer.left;
            y = outer.top;
        }
        moved = move;
        topmost = top;
        SetOuter(x, y, width, height);
        return true;
    }
    void SetTitle(const std::string& value) override { title = value; }
    // Clears just the flag; title, rectangle, queue and recorded calls stay readable for the test.
    void DestroyWindow() override { hasWindow = false; }
    // The fake's own address serves as a handle that is non-null exactly while a window exists.
    void* NativeHandle() const override { return hasWindow ? const_cast<FakeWindowSystem*>(this) : nullptr; }

    bool IsMinimized() const override { return minimized; }
    void Restore() override
    {
        minimized = false;
        ++restores;
    }
    void Minimize() override { minimized = true; }
    void Raise() override { ++raises; }
    void KeepDisplayOn(bool on) override { displayKeptOn = on; }

    bool GetWindowRect(Rect& rect) const override
    {
        // The rectangle is filled in even without a window; the return value tells whether it
        // counts.
        rect = outer;
        return hasWindow;
    }
    bool GetClientSize(int& width, int& height) const override
    {
        // With a frame of {8, 31, 8, 8}, an outer size of 816 by 639 gives a client area of 800 by
        // 600.
        const Rect f = FrameExtents();
        width = outer.right - outer.left - f.left - f.right;
        height = outer.bottom - outer.top - f.top - f.bottom;
        return hasWindow;
    }
    // A frameless window has zero extents, so its client area equals its outer rectangle.
    Rect FrameExtents() const override { return framed ? frame : Rect{}; }
    Point ClientOrigin() const override
    {
        const Rect f = FrameExtents();
        return {outer.left + f.left, outer.top + f.top};
    }

    DesktopMode GetDesktopMode() const override { return desktop; }
    Rect GetWorkArea() const override { return workArea; }
    void GetDpi(float& x, float& y) const override
    {
        x = dpiX;
        y = dpiY;
    }

    bool PeekMessage(Message& message) override
    {
        if (queue.empty())
            return false;
        message = queue.front();
        queue.pop_front();
        return true;
    }
    void PostMessage(const Message& message) override
    {
        queue.push_back(message);
        // A message posted with time 0 takes the current clock; another time is kept, so a test
        // can post with a stamp of its own.
        if (queue.back().time == 0)
            queue.back().time = clock;
    }
    uint32_t MessageTime() const override { return clock; }

    Point GetCursorPos() const override { return cursor; }
    void SetCursorPos(const Point& screen) override
    {
        cursor = screen;
        // Only moves made through this call are recorded; a test that sets cursor directly
        // simulates the user and leaves no entry.
        warps.push_back(screen);
    }
    void SetCapture(bool capture) override { captureCalls.push_back(capture); }
    bool ShowCursor(int32_t standard) override
    {
        // Hiding (0) succeeds even when no cursors are available. A refused cursor is not recorded
        // and leaves shownCursor as it was.
        if (standard != 0 && !cursorsAvailable)
            return false;
        shownCursor = standard;
        cursorCalls.push_back(standard);
        return true;
    }
    bool IsKeyDown(int32_t vk) const override { return keysDown.count(vk) != 0; }

    // Takes a size but stores edges: right and bottom are position plus size.
    void SetOuter(int x, int y, int width, int height) { outer = {x, y, x + width, y + height}; }

    bool hasWindow = false;
    bool failCreate = false;
    bool failRestyle = false;
    int windowsCreated = 0;
    std::string title;
    bool framed = true;
    bool topmost = false;
    bool moved = false;
    bool minimized = false;
    int restores = 0;
    int raises = 0;
    bool displayKeptOn = false;
    Rect outer;
    // Border widths per side, not coordinates.
    Rect frame{0, 0, 0, 0};
    DesktopMode desktop{1920, 1080, 32};
    Rect workArea{0, 0, 1920, 1040};
    float dpiX = 96.0f;
    float dpiY = 96.0f;
    std::deque<Message> queue;
    uint32_t clock = 0;
    Point cursor;
    std::vector<Point> warps;
    std::vector<bool> captureCalls;
    bool cursorsAvailable = true;
    int32_t shownCursor = -1; // -1: never set; 0: hidden
    std::vector<int32_t> cursorCalls;
    // Filled and emptied by the test; posting key messages does not change it.
    std::set<int32_t> keysDown;
};

} // namespace os
