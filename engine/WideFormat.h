#pragma once
// printf-style formatting of 16-bit wide text. The C library's wide printf cannot serve: wchar_t is
// 32-bit here and glibc's "%s" takes a narrow string. Here "%s" takes a wide (16-bit) string.
//
// Directives: % [flags -+ 0#] [width|*] [.precision|*] [h l L] conversion, with d i u o x X p c s f
// n % as in C; e E g G take a double and print nothing. "h" narrows integers to 16 bits; "l" and
// "L" are accepted and change nothing (arguments of d i u o x X are ints). "f" has precision 6 by
// default and at most 9, and rounds its fraction half up. Any other conversion character ends the
// directive silently and takes no argument.

#include "engine/WChar.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace ob
{

// Writes at most size - 1 characters and always a terminator (nothing at all when size is 0).
// Returns buffer.
WChar* WideFormat(WChar* buffer, size_t size, const WChar* format, va_list args);

// One typed argument of the formatting below.
struct WideFormatArg
{
    enum class Kind : uint8_t
    {
        Int,     // every integer, bool, character and enumeration, taken as 32 bits as printf would
        Double,  // float and double
        Text,    // a 16-bit wide text (also accepted by 'p')
        Narrow,  // a narrow UTF-8 text, widened for 's' (also accepted by 'p')
        Pointer, // any other pointer: only 'p' takes it
        Count32, // a pointer to a 32-bit integer: 'n', and 'p'
        Count16, // a pointer to a 16-bit integer: 'hn', and 'p'
        Null,    // nullptr: "<NULL>" for 's', 0 for 'p'
    };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0.0;
    const void* pointer = nullptr;

    WideFormatArg(std::nullptr_t) {}
    template <typename T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) WideFormatArg(T v)
        : kind(Kind::Int), integer(static_cast<int64_t>(v))
    {
    }
    template <typename T>
    requires std::is_floating_point_v<T> WideFormatArg(T v) : kind(Kind::Double), real(static_cast<double>(v))
    {
    }
    WideFormatArg(const WChar* text) : kind(Kind::Text), pointer(text) {}
    WideFormatArg(const WString& text) : kind(Kind::Text), pointer(text.c_str()) {}
    WideFormatArg(const char* text) : kind(Kind::Narrow), pointer(text) {}
    WideFormatArg(const std::string& text) : kind(Kind::Narrow), pointer(text.c_str()) {}
    WideFormatArg(int32_t* count) : kind(Kind::Count32), pointer(count) {}
    WideFormatArg(uint32_t* count) : kind(Kind::Count32), pointer(count) {}
    WideFormatArg(int16_t* count) : kind(Kind::Count16), pointer(count) {}
    WideFormatArg(uint16_t* count) : kind(Kind::Count16), pointer(count) {}
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, WChar> && !std::is_same_v<std::remove_cv_t<T>, char>)
        WideFormatArg(T* p)
        : kind(Kind::Pointer), pointer(p)
    {
    }
};

// The same formatting over typed arguments. Each directive takes the next argument; one that is
// missing or of a kind the directive does not take writes nothing (the argument is used up), so a
// format that does not fit its arguments, such as a localised text from a package, can neither read
// nor write memory it was not given. 'n' stores only through a pointer of the width it names.
WChar* WideFormatArgs(WChar* buffer, size_t size, const WChar* format, const WideFormatArg* args,
                      size_t count);
// The formatter for texts that come from outside the program (localised strings, downloaded texts)
// used as formats: as WideFormatArgs, but "%n" stores nothing (it only uses up its argument), and the
// result is cut to at most limit characters.
WString FormatPlaceholders(const WChar* format, const WideFormatArg* args, size_t count, size_t limit);
template <typename... Args> WString FormatPlaceholders(size_t limit, const WChar* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
        return FormatPlaceholders(format, nullptr, 0, limit);
    else
    {
        const WideFormatArg typed[] = {WideFormatArg(args)...};
        return FormatPlaceholders(format, typed, sizeof...(Args), limit);
    }
}

// Clears the buffer, formats into it and returns the length of the result (0 when size is 0).
int WideSprintfArgs(WChar* buffer, size_t size, const WChar* format, const WideFormatArg* args, size_t count);

// WideSprintf (buffer, capacity in characters, format, arguments...): the type-checked form of
// printf into a caller's buffer; the result is the length of the text left there.
template <typename... Args>
int WideSprintf(WChar* buffer, size_t size, const WChar* format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0)
        return WideSprintfArgs(buffer, size, format, nullptr, 0);
    else
    {
        const WideFormatArg typed[] = {WideFormatArg(args)...};
        return WideSprintfArgs(buffer, size, format, typed, sizeof...(Args));
    }
}

} // namespace ob
