#pragma once
// The engine key codes of OnKeyDown and OnKeyUp, and the translation from the platform's virtual-key
// codes (the Windows numbering the os layer's key records keep). Digits and letters keep their
// character codes 48 to 57 and 65 to 90; every other key the engine knows lies at 10000 and up; any
// key not listed is 0. There is no 10028: the minus key is 10029.

#include <cstdint>

namespace ob::gui
{

enum EngineKeyCode : int32_t
{
    kKeyNone = 0,
    kKey0 = 48, // kKey0 + n is digit n
    kKey9 = 57,
    kKeyA = 65, // kKeyA + n is the n-th letter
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
    kKeyF1 = 10015, // kKeyF1 + n - 1 is Fn, up to F12
    kKeyF12 = 10026,
    kKeySlash = 10027, // slash and question mark key
    kKeyMinus = 10029,
    kKeyPlus = 10030, // plus and equals key
};

struct VirtualKeyMapping
{
    int32_t virtualKey;
    int32_t engineKey;
};

// The named keys; digits, letters and F1 to F12 are ranges (below).
inline constexpr VirtualKeyMapping kVirtualKeyTable[] = {
    {37, kKeyLeft},   {39, kKeyRight},    {38, kKeyUp},       {40, kKeyDown},   {36, kKeyHome},
    {35, kKeyEnd},    {33, kKeyPageUp},   {34, kKeyPageDown}, {45, kKeyInsert}, {46, kKeyDelete},
    {32, kKeySpace},  {8, kKeyBackspace}, {13, kKeyEnter},    {9, kKeyTab},     {27, kKeyEscape},
    {191, kKeySlash}, {189, kKeyMinus},   {187, kKeyPlus},
};

// Platform virtual-key code -> engine key code (0 for a key the engine does not know).
constexpr int32_t EngineKeyFromVirtualKey(int32_t vk)
{
    if ((vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90))
        return vk;
    if (vk >= 112 && vk <= 123)
        return kKeyF1 + (vk - 112);
    for (const VirtualKeyMapping& m : kVirtualKeyTable)
        if (m.virtualKey == vk)
            return m.engineKey;
    return kKeyNone;
}

static_assert(EngineKeyFromVirtualKey(189) == 10029 && EngineKeyFromVirtualKey(123) == 10026);

} // namespace ob::gui
