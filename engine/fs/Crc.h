#pragma once
// The engine's CRC-32: reflected, polynomial 0xEDB88320, starting from 0 and without the final
// inversion. It is not the common CRC-32; stored checksums ("properties/resources.crc") use this one.

#include "engine/WChar.h"

#include <cstddef>
#include <cstdint>

namespace ob::fs
{

uint32_t ComputeCrc32(const void* data, size_t count);
// The CRC of a whole file (mapped); 0xFFFFFFFF when it cannot be mapped (missing, or empty).
uint32_t ComputeFileCrc(const WChar* path);

} // namespace ob::fs
