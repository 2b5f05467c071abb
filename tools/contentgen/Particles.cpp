/*
 * Formats the values of one effect as a single XML element, deriving the particle cap, the flag
 * bits and the size and spin curves on the way. ParticleXml does the work; the two helpers fix how
 * numbers and colours are spelled.
 */
#include "Particles.h"

#include <cmath>
#include <cstdio>

namespace contentgen
{
namespace
{

// "%g" keeps six significant digits and drops trailing zeros, so 8 is written "8" and not
// "8.000000".
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The reader takes a colour as the signed 32-bit number of its 0xAARRGGBB.
std::string Colour(uint32_t argb)
{
    // Opaque white, 0xFFFFFFFF, becomes -1; clear white, 0x00FFFFFF, becomes 16777215.
    return std::to_string(static_cast<int32_t>(argb));
}

} // namespace

// The factor 0.0015 is the 1.5 with lifeMax turned from milliseconds to seconds: 15 births a
// second living 900 ms give 20.25, rounded up to 21, plus one is 22.
std::string ParticleXml(const ParticleEffect& e)
{
    // The engine budgets emission x life x 1.5 particles and lowers that to "max_life_particles".
    const int cap = static_cast<int>(std::ceil(e.emission * e.lifeMax * 0.0015f)) + 1;
    // The bits combine freely and are written in decimal: both set give 0xA00, or 2560.
    int flags = 0;
    if (e.additive)
        flags |= 0x200;
    if (e.endless)
        flags |= 0x800;
    const std::string size = Number(e.sizeStart) + " " + Number(e.sizeMid) + " " + Number(e.sizeEnd) + " 0 0";
    const std::string spin = "0 " + Number(e.spin / 2) + " " + Number(e.spin) + " 0 0";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<particle tex_id=\"" + e.texture + "\" emission=\"" +
           Number(e.emission) + "\" max_life_particles=\"" + std::to_string(cap) + "\" life_time_min=\"" +
           Number(e.lifeMin) + "\" life_time_max=\"" + Number(e.lifeMax) + "\" start_speed_min=\"" +
           Number(e.speedMin) + "\" start_speed_max=\"" + Number(e.speedMax) + "\" direction=\"" +
           Number(e.direction) + "\" spread=\"" + Number(e.spread) + "\" grav_min=\"" + Number(e.gravity) +
           "\" grav_max=\"" + Number(e.gravity) + "\" size=\"" + size + "\" spin=\"" + spin +
           "\" start_color=\"" + Colour(e.startColour) + "\" mid_color=\"" + Colour(e.midColour) +
           "\" end_color=\"" + Colour(e.endColour) +
           "\" var_color=\"0\" base_var_color=\"0\" emiter_size=\"" + Number(e.emitterW) + " " +
           Number(e.emitterH) + "\" flags=\"" + std::to_string(flags) + "\"/>\n";
}

} // namespace contentgen
