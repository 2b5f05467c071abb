/*
 * Runs one SDL window behind an interface of Windows-style messages. PeekMessage is the pump: it
 * takes from m_Queue, and only when that is empty polls SDL, whose events Translate turns into
 * zero or more queued messages. Termination signals set a flag that PeekMessage turns into
 * kWmEndSession, and desktop mode changes are found by comparison with the last known mode.
 * Positions and sizes cross the interface as outer window rectangles, while SDL works with the
 * client area, so FrameExtents links the two. Signal handlers are shared by all live window
 * systems and put back when the last one goes.
 */
#include "os/window.h"

#include "os/clock.h"
#include "os/text.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>

namespace os
{

// Gives the same id for the same name for the life of the process. Entries are never removed, so
// the map's size is always the next free offset: the first name gets kWmFirstRegistered, the
// second that plus 1. The lock lets any thread call it.
uint32_t RegisterMessage(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, uint32_t> ids;
    std::lock_guard<std::mutex> guard(lock);
    auto it = ids.find(name);
    if (it != ids.end())
        return it->second;
    const uint32_t id = kWmFirstRegistered + static_cast<uint32_t>(ids.size());
    ids.emplace(name, id);
    return id;
}

namespace
{

// Set in the signal handler and cleared by PeekMessage, so the handler itself does no queue work.
std::atomic<bool> g_EndSession{false};
int g_LiveSystems = 0; // window systems that listen for the signals (main thread only)
// The actions found before ours, put back when the last window system is destroyed.
struct sigaction g_OldTerm = {};
struct sigaction g_OldHup = {};

void OnEndSessionSignal(int signal)
{
    // A second signal before the first was handled means the program does not answer: die.
    if (g_EndSession.exchange(true))
    {
        ::signal(signal, SIG_DFL);
        // The signal is blocked while its own handler runs, so the default action strikes as soon
        // as this handler returns.
        raise(signal);
    }
}

// SDL key -> virtual key; 0 for keys Windows code would not know.
int32_t VirtualKeyOf(SDL_Keycode key)
{
    // SDL letter keycodes are lower-case ASCII while virtual keys use upper case: SDLK_c gives 'A'
    // + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return kVkF1 + (key - SDLK_F1);
    // SDL numbers keypad 1 to 9 in a row and puts 0 after 9, so the range starts at 1 and
    // SDLK_KP_0 has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return kVkNumpad0 + 1 + (key - SDLK_KP_1);
    switch (key)
    {
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_PAGEUP:
        return kVkPrior;
    case SDLK_PAGEDOWN:
        return kVkNext;
    case SDLK_END:
        return kVkEnd;
    case SDLK_HOME:
        return kVkHome;
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return kVkRight;
    case SDLK_DOWN:
        return kVkDown;
    case SDLK_INSERT:
        return kVkInsert;
    case SDLK_DELETE:
        return kVkDelete;
    case SDLK_PAUSE:
        return kVkPause;
    case SDLK_CAPSLOCK:
        return kVkCapital;
    case SDLK_PRINTSCREEN:
        return kVkSnapshot;
    case SDLK_NUMLOCKCLEAR:
        return kVkNumLock;
    case SDLK_SCROLLLOCK:
        return kVkScroll;
    // Left and right modifiers share one virtual key, so a message does not tell by its wparam
    // which side was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return kVkMenu;
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return kVkOemPlus;
    case SDLK_MINUS:
        return kVkOemMinus;
    case SDLK_SLASH:
    case SDLK_QUESTION:
        return kVkOem2;
    case SDLK_COMMA:
        return kVkOemComma;
    case SDLK_PERIOD:
        return kVkOemPeriod;
    case SDLK_SEMICOLON:
        return kVkOem1;
    case SDLK_BACKQUOTE:
        return kVkOem3;
    case SDLK_LEFTBRACKET:
        return kVkOem4;
    case SDLK_BACKSLASH:
        return kVkOem5;
    case SDLK_RIGHTBRACKET:
        return kVkOem6;
    case SDLK_QUOTE:
        return kVkOem7;
    case SDLK_KP_0:
        return kVkNumpad0;
    case SDLK_KP_MULTIPLY:
        return kVkMultiply;
    case SDLK_KP_PLUS:
        return kVkAdd;
    case SDLK_KP_MINUS:
        return kVkSubtract;
    case SDLK_KP_PERIOD:
        return kVkDecimal;
    case SDLK_KP_DIVIDE:
        return kVkDivide;
    default:
        return 0;
    }
}

// Keys whose character Windows sends as WM_CHAR but SDL never sends as text.
uint16_t ControlCharacterOf(int32_t vk)
{
    switch (vk)
    {
    case kVkBack:
        return 8;
    case kVkTab:
        return 9;
    case kVkReturn:
        return 13;
    case kVkEscape:
        return 27;
    default:
        return 0;
    }
}

// Any id without a case shows the arrow. Id 0 does not get here, because ShowCursor treats it as a
// request to hide.
SDL_SystemCursor SdlCursorOf(int32_t standard)
{
    switch (standard)
    {
    case kCursorHand:
        return SDL_SYSTEM_CURSOR_HAND;
    case kCursorIBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case kCursorWait:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

// Owns the window, the message queue and the system cursors it has created. The queue has no lock,
// so posting and peeking must happen on the same thread.
class SdlWindowSystem : public IWindowSystem
{
public:
    SdlWindowSystem()
    {
        // SDL would turn SIGTERM into SDL_QUIT; the shell wants WM_ENDSESSION instead.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A failure is only remembered. The object can still pass on posted messages and the
        // end-of-session request, but CreateWindow refuses.
        m_VideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // A hold on the GL library that is never given back (as the render device keeps one):
        // destroying the last GL window would unload the driver while the process still runs.
        static const bool loaded = m_VideoStarted && SDL_GL_LoadLibrary(nullptr) == 0;
        (void)loaded;
        // Only the first live system installs the handlers. A second install would save our own
        // handler as the old one, and the destructor would then restore that instead of the
        // original.
        if (g_LiveSystems++ == 0)
        {
            struct sigaction action = {};
            action.sa_handler = OnEndSessionSignal;
            sigemptyset(&action.sa_mask);
            sigaction(SIGTERM, &action, &g_OldTerm);
            sigaction(SIGHUP, &action, &g_OldHup);
        }
        // The baseline for CheckDesktopMode. Left at zero, the first idle PeekMessage would report
        // a mode change that did not happen.
        if (m_VideoStarted)
            SDL_GetDesktopDisplayMode(0, &m_LastDesktop);
    }

    ~SdlWindowSystem() override
    {
        DestroyWindow();
        for (auto& [id, cursor] : m_Cursors)
            SDL_FreeCursor(cursor);
        if (--g_LiveSystems == 0)
        {
            // The old handlers return before the flag is cleared, so a late signal cannot set it
            // for the next window system. A request not yet read is dropped.
            sigaction(SIGTERM, &g_OldTerm, nullptr);
            sigaction(SIGHUP, &g_OldHup, nullptr);
            g_EndSession.store(false);
        }
        // The video subsystem stays up: the render device shares it.
    }

    // A second call while a window exists succeeds without applying its arguments. Fullscreen here
    // means a borderless window at the given place and size, with no change of display mode.
    bool CreateWindow(const std::string& title, int x, int y, int width, int height, bool fullscreen) override
    {
        if (!m_VideoStarted)
            return false;
        if (m_Window != nullptr)
            return true;
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
        if (fullscreen)
            flags |= SDL_WINDOW_BORDERLESS;
        m_Window = SDL_CreateWindow(title.c_str(), x, y, std::max(width, 1), std::max(height, 1), flags);
        if (m_Window == nullptr)
            return false;
        m_WindowId = SDL_GetWindowID(m_Window);
        // SDL sends SDL_TEXTINPUT only while text input is on, and Translate makes kWmChar for
        // printable keys from those events.
        SDL_StartTextInput();
        return true;
    }

    bool HasWindow() const override { return m_Window != nullptr; }

    bool SetFramed(bool framed) override
    {
        if (m_Window == nullptr)
            return false;
        SDL_SetWindowBordered(m_Window, framed ? SDL_TRUE : SDL_FALSE);
        return true;
    }

    bool SetWindowPos(int x, int y, int width, int height, bool move, bool topmost) override
    {
        if (m_Window == nullptr)
            return false;
        // The arguments describe the outer window but SDL sizes and places the client area. With
        // borders of 4 left, right and bottom and 30 on top, an outer 800x600 at (100, 100)
        // becomes a client of 792x566 at (104, 130).
        const Rect frame = FrameExtents();
        SDL_SetWindowSize(m_Window, std::max(width - frame.left - frame.right, 1),
                          std::max(height - frame.top - frame.bottom, 1));
        if (move)
            SDL_SetWindowPosition(m_Window, x + frame.left, y + frame.top);
        // Applied on every call, even when move is false.
        SDL_SetWindowAlwaysOnTop(m_Window, topmost ? SDL_TRUE : SDL_FALSE);
        return true;
    }

    void SetTitle(const std::string& title) override
    {
        if (m_Window != nullptr)
            SDL_SetWindowTitle(m_Window, title.c_str());
    }

    void DestroyWindow() override
    {
        if (m_Window == nullptr)
            return;
        SDL_StopTextInput();
        SDL_DestroyWindow(m_Window);
        // With the pointer null, OurWindow rejects events still waiting in SDL for the old window.
        // Messages already in m_Queue stay there.
        m_Window = nullptr;
        m_WindowId = 0;
    }

    void* NativeHandle() const override { return m_Window; }

    bool IsMinimized() const override
    {
        return m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MINIMIZED) != 0;
    }
    void Restore() override
    {
        if (m_Window != nullptr)
            SDL_RestoreWindow(m_Window);
    }
    void Minimize() override
    {
        if (m_Window != nullptr)
            SDL_MinimizeWindow(m_Window);
    }
    void Raise() override
    {
        if (m_Window != nullptr)
            SDL_RaiseWindow(m_Window);
    }
    void KeepDisplayOn(bool on) override
    {
        if (on)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    bool GetWindowRect(Rect& rect) const override
    {
        if (m_Window == nullptr)
            return false;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(m_Window, &x, &y);
        SDL_GetWindowSize(m_Window, &w, &h);
        const Rect frame = FrameExtents();
        // The reverse of SetWindowPos: a client of 792x566 at (104, 130) with borders 4, 30, 4, 4
        // gives {100, 100, 900, 700}.
        rect = {x - frame.left, y - frame.top, x + w + frame.right, y + h + frame.bottom};
        return true;
    }

    // When there is no window the outputs are left untouched.
    bool GetClientSize(int& width, int& height) const override
    {
        if (m_Window == nullptr)
            return false;
        SDL_GetWindowSize(m_Window, &width, &height);
        return true;
    }

    Rect FrameExtents() const override
    {
        Rect frame;
        // A borderless window, no window, or a system that cannot report its borders gives a
        // default-constructed Rect.
        if (m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_BORDERLESS) == 0)
        {
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(m_Window, &top, &left, &bottom, &right) == 0)
                frame = {left, top, right, bottom};
        }
        return frame;
    }

    Point ClientOrigin() const override
    {
        Point p;
        if (m_Window != nullptr)
            SDL_GetWindowPosition(m_Window, &p.x, &p.y);
        return p;
    }

    DesktopMode GetDesktopMode() const override
    {
        SDL_DisplayMode mode = {};
        DesktopMode out;
        if (m_VideoStarted && SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) == 0)
        {
            out.width = mode.w;
            out.height = mode.h;
            // SDL counts only the used bits, so a common 24-bit format is reported as 32, as
            // Windows does. A 16-bit format stays 16.
            out.bitsPerPixel = SDL_BITSPERPIXEL(mode.format) >= 24
                                   ? 32
                                   : static_cast<int32_t>(SDL_BITSPERPIXEL(mode.format));
        }
        return out;
    }

    Rect GetWorkArea() const override
    {
        SDL_Rect r = {};
        if (!m_VideoStarted || SDL_GetDisplayUsableBounds(DisplayIndex(), &r) != 0)
        {
            // Without usable bounds the whole desktop counts as work area, placed at the origin.
            const DesktopMode mode = GetDesktopMode();
            return {0, 0, mode.width, mode.height};
        }
        // Rect holds edges, not a size: x 0, y 30, w 1920, h 1050 gives {0, 30, 1920, 1080}.
        return {r.x, r.y, r.x + r.w, r.y + r.h};
    }

    void GetDpi(float& x, float& y) const override
    {
        float diagonal = 0.0f;
        // Set first so that there is an answer even without video. A failed call or a non-positive
        // value on either axis puts both back to 96.
        x = y = 96.0f;
        if (m_VideoStarted && SDL_GetDisplayDPI(DisplayIndex(), &diagonal, &x, &y) != 0)
            x = y = 96.0f;
        if (x <= 0.0f || y <= 0.0f)
            x = y = 96.0f;
    }

    bool PeekMessage(Message& message) override
    {
        // Read and cleared in one step, so a signal that comes later counts as a new first one.
        // The message joins the back of the queue, behind those already waiting.
        if (g_EndSession.exchange(false))
            Queue(kWmEndSession, 1, 0);
        // SDL is polled only once the queue has run dry, which keeps messages in the order they
        // were queued.
        if (m_Queue.empty() && m_VideoStarted)
        {
            SDL_Event event;
            // One SDL event per pass; events of other windows (the device's own) are dropped.
            while (m_Queue.empty() && SDL_PollEvent(&event))
                Translate(event);
            // Reached only when SDL has nothing for us, so mode changes that come without an event
            // are still noticed on idle passes.
            if (m_Queue.empty())
                CheckDesktopMode();
        }
        if (m_Queue.empty())
            return false;
        message = m_Queue.front();
        m_Queue.pop_front();
        return true;
    }

    void PostMessage(const Message& message) override
    {
        m_Queue.push_back(message);
        // A time of 0 means not stamped, so the sender may leave it out.
        if (m_Queue.back().time == 0)
            m_Queue.back().time = MessageTime();
    }

    // Only the low 32 bits are kept, so the value wraps. Compare two times by unsigned 32-bit
    // subtraction.
    uint32_t MessageTime() const override { return static_cast<uint32_t>(MonotonicMs()); }

    Point GetCursorPos() const override
    {
        Point p;
        SDL_GetGlobalMouseState(&p.x, &p.y);
        return p;
    }

    void SetCursorPos(const Point& screen) override
    {
        // Some systems refuse to move the pointer globally. The fallback works in client
        // coordinates: screen (500, 400) with the client at (104, 130) becomes (396, 270).
        if (SDL_WarpMouseGlobal(screen.x, screen.y) != 0 && m_Window != nullptr)
        {
            const Point origin = ClientOrigin();
            SDL_WarpMouseInWindow(m_Window, screen.x - origin.x, screen.y - origin.y);
        }
    }

    void SetCapture(bool capture) override { SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE); }

    bool ShowCursor(int32_t standard) override
    {
        if (standard == 0)
        {
            SDL_ShowCursor(SDL_DISABLE);
            return true;
        }
        // Each system cursor is created once and kept, because SDL needs the current one to stay
        // alive. The destructor frees them.
        auto it = m_Cursors.find(standard);
        if (it == m_Cursors.end())
        {
            SDL_Cursor* cursor = SDL_CreateSystemCursor(SdlCursorOf(standard));
            if (cursor == nullptr)
                return false;
            it = m_Cursors.emplace(standard, cursor).first;
        }
        SDL_SetCursor(it->second);
        SDL_ShowCursor(SDL_ENABLE);
        return true;
    }

    bool IsKeyDown(int32_t vk) const override
    {
        // The modifier state covers both the left and the right key in one test.
        const SDL_Keymod mod = SDL_GetModState();
        switch (vk)
        {
        case kVkShift:
            return (mod & KMOD_SHIFT) != 0;
        case kVkControl:
            return (mod & KMOD_CTRL) != 0;
        case kVkMenu:
            return (mod & KMOD_ALT) != 0;
        default:
            break;
        }
        // Several physical keys can share one virtual key, such as Return and keypad Enter, so
        // every pressed scancode is translated through the current layout. SDL refreshes this
        // state as events are pumped, so it is only as recent as the last poll.
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        for (int scancode = 0; scancode < count; ++scancode)
            if (state[scancode] != 0 &&
                VirtualKeyOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode))) == vk)
                return true;
        return false;
    }

private:
    int DisplayIndex() const
    {
        const int index = m_Window != nullptr ? SDL_GetWindowDisplayIndex(m_Window) : 0;
        // SDL gives a negative index on failure; display 0 then stands in.
        return index < 0 ? 0 : index;
    }

    void Queue(uint32_t id, uint64_t wparam, int64_t lparam, uint32_t time = 0)
    {
        m_Queue.push_back({id, wparam, lparam, time != 0 ? time : MessageTime()});
    }

    uint64_t MouseKeys(SDL_Keymod mod) const
    {
        // Buttons come from the events translated so far, modifiers from the caller's mod state.
        uint64_t keys = m_Buttons;
        if (mod & KMOD_SHIFT)
            keys |= kMkShift;
        if (mod & KMOD_CTRL)
            keys |= kMkControl;
        return keys;
    }

    bool OurWindow(Uint32 windowId) const { return m_Window != nullptr && windowId == m_WindowId; }

    void CheckDesktopMode()
    {
        SDL_DisplayMode mode = {};
        if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0)
            return;
        if (mode.w != m_LastDesktop.w || mode.h != m_LastDesktop.h || mode.format != m_LastDesktop.format)
        {
            // Stored before queuing so that each change is reported once. The refresh rate is not
            // compared.
            m_LastDesktop = mode;
            const uint64_t bpp = SDL_BITSPERPIXEL(mode.format) >= 24 ? 32 : SDL_BITSPERPIXEL(mode.format);
            Queue(kWmDisplayChange, bpp, MakePointParam(mode.w, mode.h));
        }
    }

    void Translate(const SDL_Event& event)
    {
        // Taken once, so all messages made from one event carry the same time.
        const uint32_t time = MessageTime();
        switch (event.type)
        {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        {
            if (!OurWindow(event.key.windowID))
                return;
            const bool down = event.type == SDL_KEYDOWN;
            const int32_t vk = VirtualKeyOf(event.key.keysym.sym);
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Alt held makes the SYS forms, as F10 and Alt combinations do on Windows.
            const uint32_t id = alt ? (down ? kWmSysKeyDown : kWmSysKeyUp) : (down ? kWmKeyDown : kWmKeyUp);
            // The low word is a repeat count of 1 and bits 16 to 23 hold SDL's scancode, not a
            // Windows one: the A key, scancode 4, gives 0x00040001.
            uint32_t lparam = 1 | ((static_cast<uint32_t>(event.key.keysym.scancode) & 0xFF) << 16);
            if (alt)
                lparam |= kKeyContextAlt;
            // A release always follows a pressed state, so it carries both flags. A press has the
            // previous-down flag only when it is an auto-repeat.
            if (!down)
                lparam |= kKeyPreviousDown | kKeyReleased;
            else if (event.key.repeat != 0)
                lparam |= kKeyPreviousDown;
            Queue(id, static_cast<uint64_t>(vk), lparam, time);
            // The character follows its key-down message directly, and Alt suppresses it.
            if (down && !alt)
                if (const uint16_t ch = ControlCharacterOf(vk))
                    Queue(kWmChar, ch, lparam, time);
            return;
        }
        case SDL_TEXTINPUT:
        {
            if (!OurWindow(event.text.windowID))
                return;
            // A code point above U+FFFF arrives as two messages, high surrogate first.
            for (char16_t unit : Utf8ToUtf16(event.text.text))
                Queue(kWmChar, unit, 1, time);
            return;
        }
        case SDL_MOUSEMOTION:
            if (!OurWindow(event.motion.windowID))
                return;
            m_Pointer = {event.motion.x, event.motion.y};
            Queue(kWmMouseMove, MouseKeys(SDL_GetModState()), MakePointParam(event.motion.x, event.motion.y),
                  time);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        {
            if (!OurWindow(event.button.windowID))
                return;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The id is found by arithmetic below, which relies on the constants running down, up,
            // double click for each button.
            uint32_t base = 0;
            uint64_t bit = 0;
            switch (event.button.button)
            {
            case SDL_BUTTON_LEFT:
                base = kWmLButtonDown;
                bit = kMkLButton;
                break;
            case SDL_BUTTON_RIGHT:
                base = kWmRButtonDown;
                bit = kMkRButton;
                break;
            case SDL_BUTTON_MIDDLE:
                base = kWmMButtonDown;
                bit = kMkMButton;
                break;
            default:
                return;
            }
            // Updated before MouseKeys is called, so a press includes its own button in wparam and
            // a release no longer does.
            if (down)
                m_Buttons |= bit;
            else
                m_Buttons &= ~bit;
            m_Pointer = {event.button.x, event.button.y};
            // Every second click of a run is a double click, as a class with CS_DBLCLKS sees it.
            const uint32_t id = down ? (event.button.clicks % 2 == 0 ? base + 2 : base) : base + 1;
            Queue(id, MouseKeys(SDL_GetModState()), MakePointParam(event.button.x, event.button.y), time);
            return;
        }
        case SDL_MOUSEWHEEL:
        {
            // Purely horizontal scrolling is dropped.
            if (!OurWindow(event.wheel.windowID) || event.wheel.y == 0)
                return;
            int32_t notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            // Windows counts 120 per notch. One notch down gives -120, which is 0xFF88 in 16 bits,
            // so the upper half of wparam reads back as a signed value.
            const int32_t delta = notches * 120;
            // Wheel messages carry screen coordinates, unlike the other mouse messages, so the
            // last client position is shifted by the client origin.
            const Point origin = ClientOrigin();
            const uint64_t wparam =
                (MouseKeys(SDL_GetModState()) & 0xFFFF) | ((static_cast<uint64_t>(delta) & 0xFFFF) << 16);
            Queue(kWmMouseWheel, wparam, MakePointParam(origin.x + m_Pointer.x, origin.y + m_Pointer.y),
                  time);
            return;
        }
        case SDL_WINDOWEVENT:
        {
            if (!OurWindow(event.window.windowID))
                return;
            int w = 0, h = 0;
            SDL_GetWindowSize(m_Window, &w, &h);
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Queue(kWmActivateApp, 1, 0, time);
                return;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // A button released while another window has the focus may not be reported here,
                // and its bit would stay set.
                m_Buttons = 0;
                Queue(kWmActivateApp, 0, 0, time);
                return;
            case SDL_WINDOWEVENT_MINIMIZED:
                Queue(kWmSize, kSizeMinimized, 0, time);
                return;
            case SDL_WINDOWEVENT_MAXIMIZED:
                Queue(kWmSize, kSizeMaximized, MakePointParam(w, h), time);
                return;
            case SDL_WINDOWEVENT_RESTORED:
                Queue(kWmSize, kSizeRestored, MakePointParam(w, h), time);
                return;
            case SDL_WINDOWEVENT_CLOSE:
                // Only a request: the window stays until DestroyWindow is called.
                Queue(kWmClose, 0, 0, time);
                return;
            case SDL_WINDOWEVENT_EXPOSED:
                Queue(kWmPaint, 0, 0, time);
                return;
            default:
                return;
            }
        }
        case SDL_DISPLAYEVENT:
            // The event merely prompts the comparison, so display events without a mode change
            // queue nothing.
            CheckDesktopMode();
            return;
        default:
            return;
        }
    }

    bool m_VideoStarted = false;
    SDL_Window* m_Window = nullptr;
    Uint32 m_WindowId = 0;
    std::deque<Message> m_Queue;
    uint64_t m_Buttons = 0;
    // Last pointer position in client coordinates, kept for wheel messages.
    Point m_Pointer;
    SDL_DisplayMode m_LastDesktop = {};
    std::map<int32_t, SDL_Cursor*> m_Cursors;
};

} // namespace

// The caller owns the result; its destructor closes the window and may restore the signal
// handlers.
std::unique_ptr<IWindowSystem> CreateSdlWindowSystem()
{
    return std::make_unique<SdlWindowSystem>();
}

} // namespace os
