#pragma once
// ob::fs::FileBuffer: a loaded file {data, size, kind}; the kind says how the data is released
// (ob::fs::CFileAccessPoints::ReleaseBuffer).

#include <cstdint>

namespace ob::fs
{

enum FileBufferKind : uint32_t
{
    kFileBufferNone = 0,       // no data
    kFileBufferHeapObject = 1, // one object from the heap
    kFileBufferMapping = 2,    // a read-only mapping made by CFileManager::Map
    kFileBufferLent = 3,       // lent from inside a loaded game pack; nothing is freed
    kFileBufferHeapArray = 4,  // an array from the heap
    kFileBufferPlatform = 5,   // a platform buffer, released by CFileManager::ReleasePlatformBuffer
};

struct FileBuffer
{
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Kind = kFileBufferNone;
};

} // namespace ob::fs
