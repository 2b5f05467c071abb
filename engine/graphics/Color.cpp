/*
 * Scales, clamps and parses four-channel colours. Modulate multiplies channel by channel and
 * leaves range control to Clamp, which it calls last. The parsers choose by the first character:
 * '#' means a decimal list, and unmarked text goes through FromDecimal as one packed number; only
 * ParseColorAttribute also knows the '$' hexadecimal list. ParseColor starts from a fresh Color,
 * whereas ParseColorAttribute updates the caller's.
 */
#include "engine/graphics/Color.h"

#include <cstdio>
#include <cstdlib>

namespace ob::misc
{

namespace
{

int16_t ModulateChannel(int16_t c, int16_t o)
{
    // The product is taken as an integer, then scaled in single precision and truncated.
    const int32_t product = static_cast<int32_t>(c) * static_cast<int32_t>(o);
    // 255 x 255 is 65025 and scales back to 255; 128 x 128 is 16384, about 64.25, and truncates to
    // 64.
    return static_cast<int16_t>(static_cast<int32_t>(static_cast<float>(product) * 0.003921569f));
}

int16_t ClampChannel(int16_t c)
{
    if (c < 0)
        return 0;
    if (c >= 256)
        return 255;
    return c;
}

// atoi's reading on this platform: strtol, then cut to 32 bits.
uint32_t DecimalValue(const std::string& text)
{
    return static_cast<uint32_t>(static_cast<int32_t>(std::strtoll(text.c_str(), nullptr, 10)));
}

void FromDecimal(const std::string& text, Color& out)
{
    // 16711680 is 0x00FF0000 and gives r 255 with the other channels 0. Text that does not start
    // with a number reads as 0, which zeroes all four.
    const uint32_t v = DecimalValue(text);
    out.r = static_cast<int16_t>((v >> 16) & 0xFF);
    out.g = static_cast<int16_t>((v >> 8) & 0xFF);
    out.b = static_cast<int16_t>(v & 0xFF);
    out.a = static_cast<int16_t>(v >> 24);
}

} // namespace

Color& Color::Modulate(const Color& o)
{
    a = ModulateChannel(a, o.a);
    r = ModulateChannel(r, o.r);
    g = ModulateChannel(g, o.g);
    b = ModulateChannel(b, o.b);
    return Clamp();
}

Color& Color::Clamp()
{
    r = ClampChannel(r);
    g = ClampChannel(g);
    b = ClampChannel(b);
    a = ClampChannel(a);
    return *this;
}

Color ParseColor(const std::string& text)
{
    Color c;
    if (text.empty())
        return Color{0, 0, 0, 0};
    if (text[0] == '#')
    {
        // sscanf stops at the first field it cannot read, so "#128 10" gives a 128 and r 10 while
        // g and b keep the default 255.
        std::sscanf(text.c_str(), "#%hi %hi %hi %hi", &c.a, &c.r, &c.g, &c.b);
        return c;
    }
    FromDecimal(text, c);
    return c;
}

void ParseColorAttribute(const char* text, size_t length, Color& out)
{
    std::string value;
    AttributeToString(text, length, value);
    ParseColorAttribute(value, out);
}

void ParseColorAttribute(const std::string& text, Color& out)
{
    if (!text.empty() && text[0] == '#')
        std::sscanf(text.c_str(), "#%hi %hi %hi %hi", &out.a, &out.r, &out.g, &out.b);
    else if (!text.empty() && text[0] == '$')
    {
        // %hx stores unsigned shorts, so the signed channels pass through this array; seeding it
        // from out lets unread fields write back their old value.
        unsigned short v[4] = {static_cast<unsigned short>(out.a), static_cast<unsigned short>(out.r),
                               static_cast<unsigned short>(out.g), static_cast<unsigned short>(out.b)};
        std::sscanf(text.c_str(), "$%hx %hx %hx %hx", &v[0], &v[1], &v[2], &v[3]);
        out.a = static_cast<int16_t>(v[0]);
        out.r = static_cast<int16_t>(v[1]);
        out.g = static_cast<int16_t>(v[2]);
        out.b = static_cast<int16_t>(v[3]);
    }
    else
        FromDecimal(text, out);
}

void AttributeToString(const char* text, size_t length, std::string& out)
{
    if (text == nullptr)
        out.clear();
    else
        out.assign(text, length);
}

} // namespace ob::misc
