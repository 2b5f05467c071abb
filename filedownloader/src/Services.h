#pragma once
// The platform services the downloader reaches through the platform entry; empty (with an error
// record) when there is no entry.

#include "kesh/filesystem/FileManager.h"
#include "netlib/SessionManager.h"

#include <memory>

namespace filedownloader::detail
{

std::shared_ptr<kesh::filesystem::FileManagerGeneric> FileManager();
std::shared_ptr<netlib::ISessionManager> SessionManager();

// Tests put a file manager of their own (a disk of a chosen size) in place of the entry's; empty
// restores the entry's.
void SetFileManagerForTests(std::shared_ptr<kesh::filesystem::FileManagerGeneric> files);

} // namespace filedownloader::detail
