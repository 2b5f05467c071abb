#include "engine/res/ResFiles.h"

#include "engine/fs/CFileAccessPoints.h"

namespace ob::res
{

bool LoadResourceFile(const ob::fs::CPath& path, ob::fs::FileBuffer& buffer)
{
    return ob::fs::CFileAccessPoints::Instance().LoadFile(path, buffer, -1);
}

ob::fs::FileEntryList EnumerateResourceFiles(const ob::fs::CPath& folder, ob::WStringView mask)
{
    // Resource folders are optional content: one that is missing holds nothing.
    return ob::fs::CFileAccessPoints::Instance().Enumerate(folder, mask, true, -1, true);
}

void ReleaseResourceBuffer(ob::fs::FileBuffer& buffer)
{
    ob::fs::CFileAccessPoints::ReleaseBuffer(&buffer);
    buffer = {}; // a kind-0 record holding data is refused there; it is not ours to keep either
}

} // namespace ob::res
