/*
 * Asks for the entry on every call, so callers get its file manager as soon as there is one.
 */
#include "downloadmgr/src/Files.h"

#include "kesh/Entry.h"

namespace downloadmgr
{

std::shared_ptr<kesh::filesystem::FileManagerGeneric> Files()
{
    if (auto entry = kesh::GetEntry())
        if (auto files = entry->GetFileManager())
            return files;
    static const auto fallback = std::make_shared<kesh::filesystem::FileManagerGeneric>();
    return fallback;
}

} // namespace downloadmgr
