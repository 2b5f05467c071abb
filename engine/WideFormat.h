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

namespace ob
{

// Writes at most size - 1 characters and always a terminator (nothing at all when size is 0).
// Returns buffer.
WChar* WideFormat(WChar* buffer, size_t size, const WChar* format, va_list args);

// Clears the buffer, formats into it and returns the length of the result.
int WideSprintf(WChar* buffer, size_t size, const WChar* format, ...);

} // namespace ob
