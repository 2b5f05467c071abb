#include "engine/fs/Crc.h"

#include "engine/fs/CFileManager.h"

#include <array>

namespace ob::fs
{

namespace
{

constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

} // namespace

uint32_t ComputeCrc32(const void* data, size_t count)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t crc = 0;
    for (size_t i = 0; i < count; ++i)
        crc = (crc >> 8) ^ kTable[(crc ^ p[i]) & 0xFF];
    return crc;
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
