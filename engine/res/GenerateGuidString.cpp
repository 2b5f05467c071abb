/*
 * Makes identifier text from sixteen random bytes, drawn from a seeded generator when one is set
 * and from the operating system otherwise. Seeding and resetting swap the shared generator, which
 * decides the source of the next call.
 */
#include "engine/res/GenerateGuidString.h"

#include "engine/diag/CLog.h"
#include "os/random.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

namespace ob::misc
{

namespace
{
std::unique_ptr<std::mt19937_64>& Seeded()
{
    static std::unique_ptr<std::mt19937_64> generator;
    return generator;
}
} // namespace

void SeedGuids(uint64_t seed)
{
    Seeded() = std::make_unique<std::mt19937_64>(seed);
}

void UseSystemGuids()
{
    Seeded().reset();
}

const char* GenerateGuidString()
{
    static char text[33];
    uint8_t bytes[16] = {};
    if (Seeded())
        for (size_t i = 0; i < sizeof bytes; i += 8)
        {
            const uint64_t word = (*Seeded())();
            // Splitting the word low byte first by shifts makes a seeded run give the same bytes
            // on any host.
            for (size_t k = 0; k < 8; ++k)
                bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
        }
    else
        os::RandomBytes(bytes, sizeof bytes);
    // The first byte is the lowest, so bytes 01 02 03 04 print as 04030201.
    const uint32_t data1 = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
    const unsigned data2 = bytes[4] | (bytes[5] << 8);
    const unsigned data3 = bytes[6] | (bytes[7] << 8);
    int at = std::snprintf(text, sizeof text, "%08x%04x%04x", static_cast<unsigned>(data1), data2, data3);
    for (int i = 8; i < 16 && at > 0; ++i)
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%02x", bytes[i]);
    ob::diag::CLog::Instance().Write("GUID", 1, "Generating GUID: %s", text);
    return text;
}

} // namespace ob::misc
