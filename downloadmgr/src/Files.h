#pragma once
// The platform entry's file manager, or a stand-in whose operations fail when there is no entry, so
// that callers never test for a missing one.

#include "kesh/filesystem/FileManager.h"

#include <memory>

namespace downloadmgr
{

std::shared_ptr<kesh::filesystem::FileManagerGeneric> Files();

} // namespace downloadmgr
