#pragma once
// Save identifiers: a fresh GUID as 32 lower-case hexadecimal digits.

#include <cstdint>

namespace ob::misc
{

// Data1, Data2, Data3 and the eight Data4 bytes, each at full width and without separators, so
// no two GUIDs give the same text. The result lives in one static buffer that each call overwrites.
const char* GenerateGuidString();

// From now on the GUIDs come from a generator with this seed, not the system's entropy, so that a
// replayed run names its saves as the run before did. Main thread only.
void SeedGuids(uint64_t seed);
// Back to the system's entropy.
void UseSystemGuids();

} // namespace ob::misc
