#pragma once
// The file manager of this platform: the mount table from the user's folders and the operating
// system operations through os/. Paths keep '\' inside and become POSIX paths at the os edge
// ("\home\u" is "/home/u").

#include "kesh/filesystem/FileManager.h"

#include <string>

namespace kesh::filesystem
{

template <> class FileManager<1> : public FileManagerGeneric
{
public:
    // ":win32/appdata" = $XDG_DATA_HOME (made when missing), ":win32/tmp" = $TMPDIR,
    // ":appdata" = ":win32/appdata", ":tmp" = ":win32/tmp".
    FileManager();

    bool AllocateFile(const Path& path, uint64_t size) override;
    bool CopyFile(const Path& source, const Path& destination) override;
    bool MoveFile(const Path& source, const Path& destination) override;
    bool CreateDir(const Path& path) override;
    bool DeleteDir(const Path& path) override;
    bool DeleteFile(const Path& path) override;
    DirEntry::Type GetPathType(const Path& path) override;
    Path GetCurrentDir() override;
    bool SetCurrentDir(const Path& path) override;
    uint64_t GetDiskFreeSpace(const Path& path) override;
    std::vector<DirEntry> Search(const Path& path, const Path& mask, bool recursive, bool filesOnly) override;

    // Windows' mask meaning: "*" and "*.*" match every name (dotless ones too); otherwise '*' is
    // any run and '?' any one character, and a trailing ".*" also matches a name without extension.
    static bool MatchesMask(const std::string& name, const std::string& mask);

private:
    void SearchFolder(const Path& base, const Path& mask, bool recursive, bool filesOnly,
                      std::vector<DirEntry>& out);
};

} // namespace kesh::filesystem
