#pragma once
// The sample's particle effects: one "particle" element of the XML the particles factory reads
// (docs/engine-particles.md), written from the few values an effect sets; everything else keeps the
// engine's default, except the colour variations, which default to white and would wash out every
// colour.

#include <cstdint>
#include <string>

namespace contentgen
{

struct ParticleEffect
{
    std::string texture;                   // an image asset of the package
    float emission = 0;                    // births per second
    float lifeMin = 0, lifeMax = 0;        // ms
    float speedMin = 0, speedMax = 0;      // scene units per second
    float direction = 0, spread = 6.2832f; // radians
    float gravity = 0;
    float sizeStart = 0, sizeMid = 0, sizeEnd = 0;
    float spin = 0; // radians turned by the end of a particle's life
    uint32_t startColour = 0xFFFFFFFF, midColour = 0xFFFFFFFF, endColour = 0x00FFFFFF; // 0xAARRGGBB
    float emitterW = 8, emitterH = 8;
    bool additive = false;
    bool endless = true; // emits until its owner stops it, however long that is
};

// The effect's XML document. Its live cap holds every particle its emission keeps alive.
std::string ParticleXml(const ParticleEffect& effect);

} // namespace contentgen
