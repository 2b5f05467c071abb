#include "engine/res/ResFiles.h"

namespace ob::res {

bool LoadResourceFile(const ob::fs::CPath& path, ob::fs::FileBuffer& buffer)
{
    return ob::fs::CFileManager::Instance().Map(path, buffer);
}

ob::fs::FileEntryList EnumerateResourceFiles(const ob::fs::CPath& folder, ob::WStringView mask)
{
    return ob::fs::CFileManager::Instance().Enumerate(folder, mask, true, true);
}

void ReleaseResourceBuffer(ob::fs::FileBuffer& buffer)
{
    switch (buffer.m_Kind)
    {
    case ob::fs::kFileBufferHeapObject:
        delete buffer.m_Data;
        break;
    case ob::fs::kFileBufferMapping:
        ob::fs::CFileManager::Instance().Unmap(buffer);
        break;
    case ob::fs::kFileBufferHeapArray:
        delete[] buffer.m_Data;
        break;
    case ob::fs::kFileBufferPlatform:
        ob::fs::CFileManager::Instance().ReleasePlatformBuffer(buffer);
        break;
    default: // none, or lent from a game pack: nothing to free
        break;
    }
    buffer = {};
}

} // namespace ob::res
