/*
 * Converts text between UTF-8, UTF-16 and UTF-32 one code point at a time. The whole-string
 * functions loop over a decoder that moves pos forward and hand each code point to an appender or
 * straight to the output. Bad input never stops a conversion: it becomes kReplacementChar and the
 * loop goes on, since a decoder moves pos by at least one unit per call.
 */
#include "os/text.h"

namespace os
{

// The caller must keep pos below text.size(), as the lead byte is read unchecked.
char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = lead & 0x1F;
        min = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = lead & 0x0F;
        min = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = lead & 0x07;
        min = 0x10000;
    }
    else
    {
        ++pos;
        return kReplacementChar;
    }
    // Checked before the loop reads on: E2 82 alone has extra 2 and size 2, so 0 + 2 >= 2 rejects
    // it.
    if (pos + extra >= text.size())
    {
        ++pos;
        return kReplacementChar;
    }
    for (size_t i = 1; i <= extra; ++i)
    {
        const uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
        {
            ++pos;
            return kReplacementChar;
        }
        // E2 82 AC goes 0x02, 0x82, 0x20AC, six bits per byte.
        cp = (cp << 6) | (b & 0x3F);
    }
    // min catches overlong forms: C0 80 gives cp 0, below 0x80. Only the lead is skipped, so the
    // 80 then yields a second U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return kReplacementChar;
    }
    pos += extra + 1;
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementChar;
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        // U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t DecodeUtf16(std::u16string_view text, size_t& pos)
{
    const char16_t u = text[pos++];
    if (u < 0xD800 || u > 0xDFFF)
        return u;
    if (u <= 0xDBFF && pos < text.size())
    {
        const char16_t low = text[pos];
        if (low >= 0xDC00 && low <= 0xDFFF)
        {
            ++pos;
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return kReplacementChar;
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacementChar;
    if (cp < 0x10000)
    {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        AppendUtf16(out, DecodeUtf8(text, pos));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a lower bound: one unit can need three bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        AppendUtf8(out, DecodeUtf16(text, pos));
    return out;
}

std::u32string Utf8ToUtf32(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();)
        out.push_back(DecodeUtf8(text, pos));
    return out;
}

std::string Utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    for (char32_t cp : text)
        AppendUtf8(out, cp);
    return out;
}

} // namespace os
