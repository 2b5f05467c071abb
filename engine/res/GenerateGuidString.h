#pragma once
// Save identifiers: a fresh GUID as 32 lower-case hexadecimal digits.

namespace ob::misc
{

// Data1, Data2, Data3 and the eight Data4 bytes, each at full width and without separators, so
// no two GUIDs give the same text. The result lives in one static buffer that each call overwrites.
const char* GenerateGuidString();

} // namespace ob::misc
