#pragma once
// How the resource system reaches files: through the file access points, so that a package in the
// shared data folder takes the place of the shipped one. Kept in one place for the package code.

#include "engine/fs/CFileManager.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"

namespace ob::res
{

// Loads a file (any access point) into a buffer record.
bool LoadResourceFile(const ob::fs::CPath& path, ob::fs::FileBuffer& buffer);
// Lists the files matching mask below folder, through every access point in order, recursively.
ob::fs::FileEntryList EnumerateResourceFiles(const ob::fs::CPath& folder, ob::WStringView mask);
// Releases a buffer by its kind and clears the record.
void ReleaseResourceBuffer(ob::fs::FileBuffer& buffer);

} // namespace ob::res
