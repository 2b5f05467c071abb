/*
 * Formats a second count as local time and converts text to and from percent-encoding. The encoder
 * and decoder work on single bytes and keep no state, so decoding an encoded text gives back its
 * exact bytes.
 */
#include "Game/State/TextHelpers.h"

#include "os/calendar.h"

#include <ctime>

namespace game
{
namespace
{

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsAsciiAlnum(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string FormatLocalTime(int64_t unixSeconds)
{
    std::tm local{};
    if (!os::LocalCalendarTime(unixSeconds, local))
        return {};
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buffer, n);
}

std::string UrlEncode(const std::string& text)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text)
    {
        // A plain char may be negative, and its shift would then index before the digit table; as
        // unsigned, byte 0xC3 gives 12 and 3, so "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsAsciiAlnum(c))
        {
            out.push_back(ch);
            continue;
        }
        out.push_back('%');
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

std::string UrlDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        // Only a position with two more characters after it can start an escape.
        if (text[i] == '%' && i + 2 < text.size())
        {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        // Also reached by a "%" without two digits after it. Only that one character is consumed,
        // so an escape right behind it still counts: "%%41" gives "%A".
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

} // namespace game
