#pragma once
// The engine's colour: four signed 16-bit channels, red, green, blue, alpha, nominally 0 to 255, and
// the text forms colours take in XML data.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ob::misc
{

struct Color
{
    int16_t r = 255;
    int16_t g = 255;
    int16_t b = 255;
    int16_t a = 255;

    // Each channel becomes trunc(c x o.c x (1/255)), alpha first, then clamped.
    Color& Modulate(const Color& o);
    // Below 0 becomes 0; 256 and above becomes 255.
    Color& Clamp();

    bool operator==(const Color&) const = default;
};

static_assert(sizeof(Color) == 8);

// Widget templates, render effects and quest data: "" is (0,0,0,0); "#a r g b" in decimal with
// missing channels 255; anything else a decimal 0xAARRGGBB (alpha 0 below 16777216).
Color ParseColor(const std::string& text);
// The font description's "color": '#' decimal or '$' hexadecimal "a r g b", otherwise a decimal
// 0xAARRGGBB. Channels the text does not give keep their value in out.
void ParseColorAttribute(const char* text, size_t length, Color& out);
void ParseColorAttribute(const std::string& text, Color& out);
// Copies an attribute value (pointer and length) into out.
void AttributeToString(const char* text, size_t length, std::string& out);

} // namespace ob::misc

namespace ob::graphics
{

inline misc::Color& ColorFromArgb(misc::Color& out, uint32_t argb)
{
    out.a = static_cast<int16_t>((argb >> 24) & 0xFF);
    out.r = static_cast<int16_t>((argb >> 16) & 0xFF);
    out.g = static_cast<int16_t>((argb >> 8) & 0xFF);
    out.b = static_cast<int16_t>(argb & 0xFF);
    return out;
}

// For channels in 0 to 255: (a << 24) | (r << 16) | (g << 8) | b.
inline uint32_t ColorToArgb(const misc::Color& c)
{
    return (static_cast<uint32_t>(c.a & 0xFF) << 24) | (static_cast<uint32_t>(c.r & 0xFF) << 16) |
           (static_cast<uint32_t>(c.g & 0xFF) << 8) | static_cast<uint32_t>(c.b & 0xFF);
}

} // namespace ob::graphics
