/*
 * Converts text between UTF-8, UTF-16 and code points. The string conversions all funnel into
 * Utf8ToWide and WideToUtf8, which cut their input at the first zero and hand the rest to the os
 * layer; the ANSI variants only forward to them. Utf8ToUtf32 stands apart and decodes by hand into
 * the caller's buffer.
 */
#include "engine/TextConv.h"

#include "os/text.h"

#include <cstdint>

namespace ob
{

namespace
{

template <typename C> std::basic_string_view<C> UpToZero(std::basic_string_view<C> text)
{
    const size_t zero = text.find(C(0));
    return zero == std::basic_string_view<C>::npos ? text : text.substr(0, zero);
}

} // namespace

WString Utf8ToWide(std::string_view text)
{
    return os::Utf8ToUtf16(UpToZero(text));
}

std::string WideToUtf8(WStringView text)
{
    return os::Utf16ToUtf8(UpToZero(text));
}

WString AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

std::string WideToAnsi(WStringView text)
{
    return WideToUtf8(text);
}

std::string Utf8ToAnsi(std::string_view text)
{
    return WideToAnsi(Utf8ToWide(text));
}

void AssignFromAnsi(WString& target, std::string_view text)
{
    target = AnsiToWide(text);
}

void Utf8ToUtf32(char32_t* buffer, const char* utf8)
{
    const auto* in = reinterpret_cast<const uint8_t*>(utf8);
    size_t out = 0;
    size_t i = 0;
    // A null input skips the loop, so the buffer receives just the terminator.
    while (in && in[i] != 0)
    {
        const uint8_t b = in[i];
        size_t extra = 0;
        char32_t cp = b;
        if (b >= 0x80)
        {
            if ((b & 0xE0) == 0xC0)
            {
                extra = 1;
                cp = b & 0x1F;
            }
            else if ((b & 0xF0) == 0xE0)
            {
                extra = 2;
                cp = b & 0x0F;
            }
            else if ((b & 0xF8) == 0xF0)
            {
                extra = 3;
                cp = b & 0x07;
            }
        }
        bool cut = false;
        for (size_t k = 1; k <= extra; ++k)
        {
            if (in[i + k] == 0)
            {
                cut = true;
                break;
            }
            // Each continuation byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82 after the
            // second byte and 0x20AC after the third.
            cp = (cp << 6) | (in[i + k] & 0x3F);
        }
        if (cut)
        {
            buffer[out++] = b;
            break;
        }
        buffer[out++] = cp;
        i += extra + 1;
    }
    buffer[out] = 0;
}

} // namespace ob
