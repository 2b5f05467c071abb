#include "engine/fs/Crc.h"

#include "engine/fs/CFileManager.h"

#include <zlib.h>

namespace ob::fs
{

// zlib's CRC is the same reflected 0xEDB88320 one with the register inverted on the way in and out:
// starting it from ~0 and inverting its result gives the engine's start of 0 without the final
// inversion.
uint32_t ComputeCrc32(const void* data, size_t count)
{
    if (count == 0)
        return 0;
    const uLong crc = crc32_z(0xFFFFFFFFul, static_cast<const Bytef*>(data), count);
    return static_cast<uint32_t>(~crc);
}

uint32_t ComputeFileCrc(const WChar* path)
{
    CFileManager& files = CFileManager::Instance();
    FileBuffer buffer;
    if (!files.Map(CPath(path), buffer))
        return 0xFFFFFFFFu;
    const uint32_t crc = ComputeCrc32(buffer.m_Data, buffer.m_Size);
    files.Unmap(buffer);
    return crc;
}

} // namespace ob::fs
