#include "filedownloader/src/Services.h"

#include "kesh/Entry.h"
#include "kesh/log/Log.h"

#include <atomic>

namespace filedownloader::detail
{

namespace
{
std::atomic<std::shared_ptr<kesh::filesystem::FileManagerGeneric>> g_TestFiles;
}

void SetFileManagerForTests(std::shared_ptr<kesh::filesystem::FileManagerGeneric> files)
{
    g_TestFiles.store(std::move(files));
}

std::shared_ptr<kesh::filesystem::FileManagerGeneric> FileManager()
{
    if (auto files = g_TestFiles.load())
        return files;
    auto entry = kesh::GetEntry();
    if (!entry)
    {
        KESH_LOG(kesh::log::kError) << "Platform entry is not created. No file manager";
        return {};
    }
    return entry->GetFileManager();
}

std::shared_ptr<netlib::ISessionManager> SessionManager()
{
    auto entry = kesh::GetEntry();
    if (!entry)
    {
        KESH_LOG(kesh::log::kError) << "Platform entry is not created. No session manager";
        return {};
    }
    return entry->GetSessionManager();
}

} // namespace filedownloader::detail
