#include "engine/res/GenerateGuidString.h"

#include "engine/diag/CLog.h"
#include "os/random.h"

#include <cstdint>
#include <cstdio>

namespace ob::misc
{

const char* GenerateGuidString()
{
    static char text[33];
    uint8_t bytes[16] = {};
    os::RandomBytes(bytes, sizeof bytes);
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
