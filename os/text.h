#pragma once
// UTF-8 <-> UTF-16 conversions. "ANSI" text is UTF-8 on this platform, so these serve both the
// wide/narrow and the ANSI/wide conversions of the code above.

#include <cstdint>
#include <string>
#include <string_view>

namespace os
{

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos], advancing pos. Malformed, overlong, surrogate or
// truncated sequences decode to U+FFFD and advance by one byte, so no input is ever read past its end.
char32_t DecodeUtf8(std::string_view text, size_t& pos);

// Appends the UTF-8 form of cp (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-16 unit or pair at text[pos], advancing pos. An unpaired surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view text, size_t& pos);

// Appends the UTF-16 form of cp (U+FFFD for surrogates and values above U+10FFFF).
void AppendUtf16(std::u16string& out, char32_t cp);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u32string Utf8ToUtf32(std::string_view text);
std::string Utf32ToUtf8(std::u32string_view text);

} // namespace os
