#pragma once
// Window message records: what the window layer (os/window.h) turns each platform event into, with
// the Windows numbering of message ids, virtual-key codes and parameter layouts, so that the
// engine's message logic (activation, size, keys, wheel in steps of 120, double clicks, capture)
// and input replay read them as written for Windows.

#include <cstdint>
#include <string>

namespace os
{

struct Message
{
    uint32_t id = 0;
    uint64_t wparam = 0;
    int64_t lparam = 0;
    uint32_t time = 0; // milliseconds of the message clock (os::MonotonicMs, truncated)
};

enum MessageId : uint32_t
{
    kWmNull = 0x0000,
    kWmSize = 0x0005,
    kWmPaint = 0x000F,
    kWmClose = 0x0010,
    kWmQuit = 0x0012,
    kWmEraseBkgnd = 0x0014,
    kWmEndSession = 0x0016,
    kWmSettingChange = 0x001A,
    kWmActivateApp = 0x001C,
    kWmSetCursor = 0x0020,
    kWmGetMinMaxInfo = 0x0024,
    kWmDisplayChange = 0x007E,
    kWmKeyDown = 0x0100,
    kWmKeyUp = 0x0101,
    kWmChar = 0x0102,
    kWmSysKeyDown = 0x0104,
    kWmSysKeyUp = 0x0105,
    kWmSysCommand = 0x0112,
    kWmMouseMove = 0x0200,
    kWmLButtonDown = 0x0201,
    kWmLButtonUp = 0x0202,
    kWmLButtonDblClk = 0x0203,
    kWmRButtonDown = 0x0204,
    kWmRButtonUp = 0x0205,
    kWmRButtonDblClk = 0x0206,
    kWmMButtonDown = 0x0207,
    kWmMButtonUp = 0x0208,
    kWmMButtonDblClk = 0x0209,
    kWmMouseWheel = 0x020A,
    kWmWtsSessionChange = 0x02B1,
    kWmDwmNcRenderingChanged = 0x031F,
    kWmDwmSendIconicThumbnail = 0x0323,
    kWmUser = 0x0400,
    kWmFirstRegistered = 0xC000, // ids of RegisterMessage start here
};

// WM_SIZE first parameter.
enum : uint32_t
{
    kSizeRestored = 0,
    kSizeMinimized = 1,
    kSizeMaximized = 2,
};

// WM_SYSCOMMAND first parameter (the low four bits are the system's own).
enum : uint32_t
{
    kScMinimize = 0xF020,
    kScMaximize = 0xF030,
    kScKeyMenu = 0xF100,
    kScRestore = 0xF120,
};

// Mouse key-state bits of the mouse messages' first parameter.
enum : uint32_t
{
    kMkLButton = 0x0001,
    kMkRButton = 0x0002,
    kMkShift = 0x0004,
    kMkControl = 0x0008,
    kMkMButton = 0x0010,
};

// Key-message second parameter: repeat count in bits 0-15, scan code in 16-23, Alt held in 29,
// the key was down before in 30, released in 31.
enum : uint32_t
{
    kKeyContextAlt = 1u << 29,
    kKeyPreviousDown = 1u << 30,
    kKeyReleased = 1u << 31,
};

// Virtual-key codes (Windows numbering). Letters and digits are their upper-case characters.
enum VirtualKey : int32_t
{
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12, // Alt
    kVkPause = 0x13,
    kVkCapital = 0x14,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21, // page up
    kVkNext = 0x22,  // page down
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkSnapshot = 0x2C,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkNumpad0 = 0x60, // to 0x69
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70, // to F12 = 0x7B
    kVkF12 = 0x7B,
    kVkNumLock = 0x90,
    kVkScroll = 0x91,
    kVkOem1 = 0xBA,    // ;:
    kVkOemPlus = 0xBB, // =+
    kVkOemComma = 0xBC,
    kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE,
    kVkOem2 = 0xBF, // /?
    kVkOem3 = 0xC0, // `~
    kVkOem4 = 0xDB, // [{
    kVkOem5 = 0xDC, // backslash
    kVkOem6 = 0xDD, // ]}
    kVkOem7 = 0xDE, // '"
};

// Standard cursor ids of the system cursors.
enum : int32_t
{
    kCursorArrow = 32512,
    kCursorIBeam = 32513,
    kCursorWait = 32514,
    kCursorHand = 32649,
};

constexpr uint16_t LoWord(int64_t v)
{
    return static_cast<uint16_t>(v & 0xFFFF);
}
constexpr uint16_t HiWord(int64_t v)
{
    return static_cast<uint16_t>((v >> 16) & 0xFFFF);
}
// The signed words of a packed point (GET_X_LPARAM / GET_Y_LPARAM).
constexpr int32_t SignedLoWord(int64_t v)
{
    return static_cast<int16_t>(LoWord(v));
}
constexpr int32_t SignedHiWord(int64_t v)
{
    return static_cast<int16_t>(HiWord(v));
}
constexpr int64_t MakePointParam(int32_t x, int32_t y)
{
    return static_cast<int64_t>((static_cast<uint32_t>(x) & 0xFFFF) |
                                ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

// The id of a message registered by name: the same name gives the same id within the process, and
// ids never collide with the fixed ones. Names are compared exactly.
uint32_t RegisterMessage(const std::string& name);

} // namespace os
