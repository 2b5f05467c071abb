#pragma once
// The engine key codes of OnKeyDown and OnKeyUp, and the translation from the platform's virtual-key
// codes (the Windows numbering the os layer's key records keep). Digits and letters keep their
// character codes 48 to 57 and 65 to 90; every other key the engine knows lies at 10000 and up; any
// key not listed is 0. There is no 10028: the minus key is 10029.

#include <cstdint>

namespace ob::gui {

enum EngineKeyCode : int32_t
{
    kKeyNone = 0,
    kKey0 = 48,  // kKey0 + n is digit n
    kKey9 = 57,
    kKeyA = 65,  // kKeyA + n is the n-th letter
    kKeyZ = 90,
    kKeyLeft = 10000,
    kKeyRight = 10001,
    kKeyUp = 10002,
    kKeyDown = 10003,
    kKeyHome = 10004,
    kKeyEnd = 10005,
    kKeyPageUp = 10006,
    kKeyPageDown = 10007,
    kKeyInsert = 10008,
    kKeyDelete = 10009,
    kKeySpace = 10010,
    kKeyBackspace = 10011,
    kKeyEnter = 10012,
    kKeyTab = 10013,
    kKeyEscape = 10014,
    kKeyF1 = 10015,  // kKeyF1 + n - 1 is Fn, up to F12
    kKeyF12 = 10026,
    kKeySlash = 10027,   // slash and question mark key
    kKeyMinus = 10029,
    kKeyPlus = 10030,    // plus and equals key
};

// Platform virtual-key code -> engine key code (0 for a key the engine does not know).
constexpr int32_t EngineKeyFromVirtualKey(int32_t vk)
{
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90))
        return vk;
    if (vk >= 112 && vk <= 123)
        return kKeyF1 + (vk - 112);
    switch (vk)
    {
    case 37: return kKeyLeft;
    case 39: return kKeyRight;
    case 38: return kKeyUp;
    case 40: return kKeyDown;
    case 36: return kKeyHome;
    case 35: return kKeyEnd;
    case 33: return kKeyPageUp;
    case 34: return kKeyPageDown;
    case 45: return kKeyInsert;
    case 46: return kKeyDelete;
    case 32: return kKeySpace;
    case 8: return kKeyBackspace;
    case 13: return kKeyEnter;
    case 9: return kKeyTab;
    case 27: return kKeyEscape;
    case 191: return kKeySlash;
    case 189: return kKeyMinus;
    case 187: return kKeyPlus;
    default: return kKeyNone;
    }
}

} // namespace ob::gui
