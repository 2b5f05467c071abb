/*
 * Converts zero-terminated text between UTF-8 and UTF-16. The Ansi functions run the same helpers
 * as the Utf8 ones, so Ansi text is read and written as UTF-8. A helper returns 0 for null text,
 * which the public functions turn into a failed check.
 */
#include "kesh/unicode/Converters.h"

#include "kesh/log/Log.h"
#include "os/text.h"

#include <cstring>

namespace kesh::unicode
{

namespace
{

// Both directions run in two passes, length then data, so no text is too long to convert.
// The result counts the terminating zero, as the system calls these stand in for do; 0 is failure.
int MultiByteToWide(const char* text, std::u16string& out)
{
    // Cleared before the null test, so a failed call leaves no old text; text must not point into
    // out.
    out.clear();
    if (text == nullptr)
        return 0;
    const std::string_view in(text, std::strlen(text));
    size_t units = 0;
    // Decoding advances pos. Code points above 0xFFFF take a surrogate pair, so U+1F600 counts 2.
    for (size_t pos = 0; pos < in.size();)
        units += os::DecodeUtf8(in, pos) > 0xFFFF ? 2 : 1;
    out.reserve(units);
    for (size_t pos = 0; pos < in.size();)
        os::AppendUtf16(out, os::DecodeUtf8(in, pos));
    // "abc" gives 4 and "" gives 1, which keeps empty text apart from failure.
    return static_cast<int>(units + 1);
}

int WideToMultiByte(const char16_t* text, std::string& out)
{
    out.clear();
    if (text == nullptr)
        return 0;
    const std::u16string_view in(text);
    size_t bytes = 0;
    for (size_t pos = 0; pos < in.size();)
    {
        const char32_t cp = os::DecodeUtf16(in, pos);
        // UTF-8 lengths: U+00E9 takes 2 bytes, U+FFFD 3 and U+1F600 4.
        bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    }
    out.reserve(bytes);
    for (size_t pos = 0; pos < in.size();)
        os::AppendUtf8(out, os::DecodeUtf16(in, pos));
    return static_cast<int>(bytes + 1);
}

} // namespace

void AnsiToWString(const char* text, std::u16string& out)
{
    const int res = MultiByteToWide(text, out);
    KESH_CHECK_GT(res, 0, "MultiByteToWideChar return must be greater than 0");
}

void Utf8ToWString(const char* text, std::u16string& out)
{
    const int res = MultiByteToWide(text, out);
    KESH_CHECK_GT(res, 0, "MultiByteToWideChar return must be greater than 0");
}

void WStringToAnsi(const char16_t* text, std::string& out)
{
    const int res = WideToMultiByte(text, out);
    KESH_CHECK_GT(res, 0, "WideCharToMultiByte return must be greater than 0");
}

void WStringToUtf8(const char16_t* text, std::string& out)
{
    const int res = WideToMultiByte(text, out);
    KESH_CHECK_GT(res, 0, "WideCharToMultiByte return must be greater than 0");
}

void AnsiToUtf8(const char* text, std::string& out)
{
    // Goes by way of UTF-16. Null text fails only the first check: wide stays empty and the second
    // step succeeds with an empty result.
    std::u16string wide;
    AnsiToWString(text, wide);
    WStringToUtf8(wide.c_str(), out);
}

void Utf8ToAnsi(const char* text, std::string& out)
{
    std::u16string wide;
    Utf8ToWString(text, wide);
    WStringToAnsi(wide.c_str(), out);
}

std::string WStringToUtf8String(const char16_t* text)
{
    std::string out;
    WStringToUtf8(text, out);
    return out;
}

std::string AnsiToUtf8String(const char* text)
{
    std::string out;
    AnsiToUtf8(text, out);
    return out;
}

std::string AnsiToUtf8String(const std::string& text)
{
    return AnsiToUtf8String(text.c_str());
}

} // namespace kesh::unicode
