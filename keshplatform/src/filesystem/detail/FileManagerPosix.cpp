#include "kesh/filesystem/detail/FileManagerPosix.h"

#include "kesh/log/Log.h"
#include "os/file.h"
#include "os/file_ops.h"
#include "os/file_space.h"
#include "os/folders.h"
#include "os/known_folders.h"

namespace kesh::filesystem
{

namespace
{

using log::Attribute;

// One record per call where error logging is on: level 0 on success, where no sink takes it.
#define KESH_RESULT_RECORD(ok) KESH_LOG_AS(log::kError, (ok) ? log::kSuccess : log::kError)

// A folder of the system as an internal path ("/tmp/x" is "\tmp\x").
Path FromSystemPath(const std::string& system)
{
    Path path(system);
    path.SetValidSlash(SymbBackSlash);
    return path;
}

bool GlobMatch(const char* name, const char* mask)
{
    // Iterative wildcard match with one back-track point for the last '*'.
    const char* starMask = nullptr;
    const char* starName = nullptr;
    while (*name)
    {
        if (*mask == '*')
        {
            starMask = ++mask;
            starName = name;
        }
        else if (*mask == '?' || *mask == *name)
        {
            ++mask;
            ++name;
        }
        else if (starMask)
        {
            mask = starMask;
            name = ++starName;
        }
        else
            return false;
    }
    while (*mask == '*')
        ++mask;
    return *mask == '\0';
}

} // namespace

FileManager<1>::FileManager()
{
    const std::string appData = os::AppDataFolder();
    if (!appData.empty() && os::CreateFolders(appData, 0700))
        m_MountPoints[Path(":win32/appdata")] = FromSystemPath(appData);
    const std::string temp = os::TempFolder();
    if (!temp.empty())
        m_MountPoints[Path(":win32/tmp")] = FromSystemPath(temp);
    m_MountPoints[Path(":appdata")] = Path(":win32/appdata");
    m_MountPoints[Path(":tmp")] = Path(":win32/tmp");
}

bool FileManager<1>::MatchesMask(const std::string& name, const std::string& mask)
{
    if (mask == "*" || mask == "*.*")
        return true;
    if (GlobMatch(name.c_str(), mask.c_str()))
        return true;
    // "name.*" also matches "name", as a missing extension matches an empty one.
    if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return GlobMatch(name.c_str(), mask.substr(0, mask.size() - 2).c_str());
    return false;
}

bool FileManager<1>::AllocateFile(const Path& path, uint64_t size)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const Path& p = unmapped.Get();
    os::AllocateStep failedStep = os::AllocateStep::None;
    if (os::AllocateFileSpace(ToSystemPath(p), size, &failedStep))
        return true;
    const int error = os::LastError();
    if (failedStep == os::AllocateStep::Resize)
        KESH_LOG(log::kError) << Attribute("path", p) << Attribute("GetLastError()", error)
                              << Attribute("setEndOfFileRet", false);
    else
        KESH_LOG(log::kError) << Attribute("path", p) << Attribute("GetLastError()", error);
    return FileManagerGeneric::AllocateFile(path, size);
}

bool FileManager<1>::CopyFile(const Path& source, const Path& destination)
{
    const UnmappedPath src = Unmap(source);
    const UnmappedPath dst = Unmap(destination);
    if (src.Failed() || dst.Failed() || !Exists(src.Get()))
        return false;
    const std::string from = ToSystemPath(src.Get());
    const std::string to = ToSystemPath(dst.Get());
    // Copying a file onto itself would empty it before reading; a folder is not a file to copy.
    bool copyResult = false;
    if (os::GetPathKind(from) != os::PathKind::Folder && !os::IsSameFile(from, to))
        copyResult = os::CopyFile(from, to);
    const int error = os::LastError();
    KESH_RESULT_RECORD(copyResult) << Attribute("src", src.Get()) << Attribute("dst", dst.Get())
                                   << Attribute("GetLastError()", error)
                                   << Attribute("copyResult", copyResult);
    return copyResult;
}

bool FileManager<1>::MoveFile(const Path& source, const Path& destination)
{
    const UnmappedPath src = Unmap(source);
    const UnmappedPath dst = Unmap(destination);
    if (src.Failed() || dst.Failed() || !Exists(src.Get()))
        return false;
    const bool moveResult = os::MoveReplacing(ToSystemPath(src.Get()), ToSystemPath(dst.Get()));
    const int error = os::LastError();
    KESH_RESULT_RECORD(moveResult) << Attribute("src", src.Get()) << Attribute("dst", dst.Get())
                                   << Attribute("GetLastError()", error)
                                   << Attribute("moveResult", moveResult);
    return moveResult;
}

bool FileManager<1>::CreateDir(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const bool createResult = os::CreateFolder(ToSystemPath(unmapped.Get()));
    const int error = os::LastError();
    KESH_RESULT_RECORD(createResult) << Attribute("path", unmapped.Get())
                                     << Attribute("GetLastError()", error)
                                     << Attribute("createResult", createResult);
    return createResult;
}

bool FileManager<1>::DeleteDir(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const bool deleteResult = os::RemoveEmptyFolder(ToSystemPath(unmapped.Get()));
    const int error = os::LastError();
    KESH_RESULT_RECORD(deleteResult) << Attribute("path", unmapped.Get())
                                     << Attribute("GetLastError()", error)
                                     << Attribute("deleteResult", deleteResult);
    return deleteResult;
}

bool FileManager<1>::DeleteFile(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const bool deleteResult = os::RemoveFile(ToSystemPath(unmapped.Get()));
    const int error = os::LastError();
    KESH_RESULT_RECORD(deleteResult) << Attribute("path", unmapped.Get())
                                     << Attribute("GetLastError()", error)
                                     << Attribute("deleteResult", deleteResult);
    return deleteResult;
}

DirEntry::Type FileManager<1>::GetPathType(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return DirEntry::kNone;
    switch (os::GetPathKind(ToSystemPath(unmapped.Get())))
    {
    case os::PathKind::Folder:
        return DirEntry::kDirectory;
    case os::PathKind::Other:
        return DirEntry::kFile;
    case os::PathKind::None:
        break;
    }
    return DirEntry::kNone;
}

Path FileManager<1>::GetCurrentDir()
{
    const std::string current = os::CurrentFolder();
    const int error = os::LastError();
    KESH_RESULT_RECORD(!current.empty())
        << Attribute("ret", current.size()) << Attribute("GetLastError()", error);
    return current.empty() ? Path() : FromSystemPath(current);
}

bool FileManager<1>::SetCurrentDir(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const bool ret = !unmapped.Get().IsEmpty() && os::SetCurrentFolder(ToSystemPath(unmapped.Get()));
    const int error = os::LastError();
    KESH_RESULT_RECORD(ret) << Attribute("path", unmapped.Get()) << Attribute("GetLastError()", error)
                            << Attribute("ret", ret);
    return ret;
}

uint64_t FileManager<1>::GetDiskFreeSpace(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return 0;
    uint64_t bytes = 0;
    return os::FreeDiskBytes(ToSystemPath(unmapped.Get()), bytes) ? bytes : 0;
}

std::vector<DirEntry> FileManager<1>::Search(const Path& _path, const Path& _mask, bool recursive,
                                             bool filesOnly)
{
    KESH_CHECK(!_path.IsEmpty() && !_mask.IsEmpty(), "Path and mask must be set");
    std::vector<DirEntry> out;
    const UnmappedPath unmapped = Unmap(_path);
    if (unmapped.Failed())
        return out;
    Path base = unmapped.Get();
    if (base.IsEmpty())
        base = Path("./");
    SearchFolder(base, _mask, recursive, filesOnly, out);
    return out;
}

void FileManager<1>::SearchFolder(const Path& base, const Path& mask, bool recursive, bool filesOnly,
                                  std::vector<DirEntry>& out)
{
    // The listing is of "base joined with mask": its folder part is listed, its last part matched.
    const Path pattern = base / mask;
    Path folder = pattern.GetParent();
    if (folder.IsEmpty())
        folder = Path(".");
    const std::string nameMask = pattern.GetFileName().GetUtf8();
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(ToSystemPath(folder), entries))
        return;
    for (const os::FolderEntry& e : entries)
    {
        if (e.isHidden || !MatchesMask(e.name, nameMask))
            continue;
        // A link is listed as what it is, a file, whatever it points to.
        const bool isDirectory = e.isFolder && !e.isLink;
        if (filesOnly && isDirectory)
            continue;
        out.push_back({base / e.name, isDirectory ? DirEntry::kDirectory : DirEntry::kFile});
    }
    if (!recursive)
        return;
    if (!(folder == base))
        entries.clear();
    if (entries.empty() && !os::ListFolder(ToSystemPath(base), entries))
        return;
    for (const os::FolderEntry& e : entries)
    {
        if (e.isHidden || !e.isFolder || e.isLink)
            continue;
        SearchFolder(base / e.name, mask, recursive, filesOnly, out);
    }
}

} // namespace kesh::filesystem
