#pragma once
// Text conversions at the engine's edges (file names, XML values, display text). The ANSI code page
// is UTF-8 on this platform. Conversions never fail: invalid UTF-8 and unpaired surrogates become
// U+FFFD, as the platform's converters substitute without the strict flag. Like them, each reads its
// input up to the first zero; an empty input gives an empty result.

#include "engine/WChar.h"

#include <string>
#include <string_view>

namespace ob
{

WString AnsiToWide(std::string_view text);
std::string WideToAnsi(WStringView text);
WString Utf8ToWide(std::string_view text);
std::string WideToUtf8(WStringView text);
// UTF-8 to ANSI goes through wide text, so bad sequences come out as U+FFFD.
std::string Utf8ToAnsi(std::string_view text);
void AssignFromAnsi(WString& target, std::string_view text);

// Decodes zero-terminated UTF-8 into code points and a terminating 0. The buffer must hold at least
// (number of input bytes + 1) units. Decoding is deliberately lax (continuation bytes are not
// checked; overlong forms and surrogates pass through) because stored string tables rely on it; a
// stray or invalid lead byte stands for itself. A sequence cut short by the terminator gives its
// lead byte's value and ends the text, so nothing past the terminator is read.
void Utf8ToUtf32(char32_t* buffer, const char* utf8);

} // namespace ob
