#include "kesh/filesystem/FileManager.h"

#include "kesh/log/Log.h"
#include "os/file_space.h"
#include "os/folders.h"

#include <algorithm>
#include <new>

namespace kesh::filesystem
{

namespace
{

using log::Attribute;

constexpr int kMaxMountDepth = 8;
constexpr uint64_t kAllocatePiece = 16384;

#define KESH_NOT_IMPLEMENTED() KESH_CHECK(false, "Not implemented")

} // namespace

std::string FileManagerGeneric::ToSystemPath(const Path& path)
{
    Path system(path);
    system.SetValidSlash(SymbSlash);
    return system.GetUtf8();
}

bool FileManagerGeneric::Resolve(const Path& path, Path& resolved, int depth) const
{
    const std::string& text = path.GetUtf8();
    size_t foundMappedPathLength = 0;
    const Path* target = nullptr;
    for (const auto& [key, value] : m_MountPoints)
    {
        const std::string& k = key.GetUtf8();
        if (k.size() <= foundMappedPathLength || text.compare(0, k.size(), k) != 0)
            continue;
        // ":tmpfile" is not ":tmp" followed by "file": the key must end at a separator or the end.
        if (text.size() > k.size() && text[k.size()] != SymbBackSlash)
            continue;
        foundMappedPathLength = k.size();
        target = &value;
    }
    KESH_CHECK(foundMappedPathLength, "Not found any appliable mapped path for: " + text);
    if (!target)
        return false;
    Path base(*target);
    if (base.StartsWith(":"))
    {
        Path chained;
        if (depth >= kMaxMountDepth || !Resolve(base, chained, depth + 1))
            return false;
        base = std::move(chained);
    }
    resolved = base + text.substr(foundMappedPathLength);
    return true;
}

FileManagerGeneric::UnmappedPath FileManagerGeneric::Unmap(const Path& path) const
{
    if (!path.StartsWith(":"))
        return UnmappedPath(path, Path(), false);
    Path normal(path);
    normal.SetValidSlash(SymbBackSlash);
    Path resolved;
    const bool ok = Resolve(normal, resolved, 0);
    return UnmappedPath(path, ok ? std::move(resolved) : Path(), !ok);
}

Path FileManagerGeneric::GetUnmappedPath(const Path& path) const
{
    return Unmap(path).Get();
}

std::shared_ptr<File> FileManagerGeneric::Open(const Path& path, int mode)
{
    const UnmappedPath unmapped = Unmap(path);
    const Path& p = unmapped.Get();
    std::unique_ptr<std::fstream> stream;
    if (!unmapped.Failed() && !p.IsEmpty())
    {
        const std::string system = ToSystemPath(p);
        // A folder does not open as a file, as on the platform this API comes from.
        if (os::GetPathKind(system) != os::PathKind::Folder)
        {
            stream = std::make_unique<std::fstream>();
            stream->open(system, ToStreamMode(mode));
        }
    }
    if (!stream || !stream->is_open())
    {
        KESH_LOG(log::kError) << Attribute("path", p) << Attribute("mode", OpenModeToString(mode));
        return nullptr;
    }
    KESH_LOG_AS(log::kError, log::kSuccess)
        << Attribute("path", p) << Attribute("mode", OpenModeToString(mode));
    return std::make_shared<File>(std::move(stream));
}

std::vector<uint8_t> FileManagerGeneric::ReadWholeFile(const Path& path)
{
    std::vector<uint8_t> data;
    const std::shared_ptr<File> file = Open(path, READ);
    if (!file)
        return data;
    const uint64_t size = file->GetSize();
    if (size == 0)
        return data;
    try
    {
        if (size > data.max_size())
            throw std::bad_alloc();
        data.resize(static_cast<size_t>(size));
    }
    catch (const std::bad_alloc&)
    {
        KESH_LOG(log::kError) << "Not enough memory to read the file" << Attribute("path", path)
                              << Attribute("size", size);
        return {};
    }
    data.resize(static_cast<size_t>(file->Read(data.data(), size)));
    return data;
}

bool FileManagerGeneric::AllocateFile(const Path& path, uint64_t size)
{
    KESH_LOG(log::kWarning)
        << "Using generic AllocateFile. May be slower than possible platform-specific implementation";
    const std::shared_ptr<File> file = Open(path, WRITE | CREATE);
    if (!file)
    {
        KESH_LOG(log::kError) << "Can't open file to allocate" << Attribute("path", path);
        return false;
    }
    static const std::vector<uint8_t> zeros(kAllocatePiece, 0);
    uint64_t left = size;
    while (left > 0)
    {
        const uint64_t sizeToWrite = std::min(left, kAllocatePiece);
        const uint64_t written = file->Write(zeros.data(), sizeToWrite);
        if (written != sizeToWrite)
        {
            KESH_LOG(log::kError) << "Can't write null data. Allocate file failed"
                                  << Attribute("written", written) << Attribute("sizeToWrite", sizeToWrite);
            return false;
        }
        left -= sizeToWrite;
    }
    return true;
}

uint64_t FileManagerGeneric::GetFileSize(const Path& path)
{
    if (!Exists(path))
        return 0;
    const std::shared_ptr<File> file = Open(path, READ);
    if (!file)
    {
        KESH_LOG(log::kError) << Attribute("path", path);
        return 0;
    }
    return file->GetSize();
}

uint64_t FileManagerGeneric::GetDiskFreeSpace(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return 0;
}

std::vector<DirEntry> FileManagerGeneric::Search(const Path&, const Path&, bool, bool)
{
    KESH_NOT_IMPLEMENTED();
    return {};
}

bool FileManagerGeneric::Exists(const Path& path)
{
    return GetPathType(path) != DirEntry::kNone;
}

bool FileManagerGeneric::IsDirEmpty(const Path& path)
{
    return Search(path, Path("*.*"), false, false).empty();
}

DirEntry::Type FileManagerGeneric::GetPathType(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return DirEntry::kNone;
}

bool FileManagerGeneric::CreateDir(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

bool FileManagerGeneric::CreateDirRecursively(const Path& path, bool replaceFiles)
{
    if (GetPathType(path) == DirEntry::kDirectory)
        return true;
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const Path& resolved = unmapped.Get();
    Path partial;
    partial.SetValidSlash(resolved.GetValidSlash());
    for (const Path& component : resolved.Split(resolved.GetValidSlash()))
    {
        partial /= component;
        if (GetPathType(partial) == DirEntry::kFile)
        {
            if (!replaceFiles)
            {
                KESH_LOG(log::kError)
                    << "Can't create directory because file exists on path" << Attribute("path", partial);
                return false;
            }
            if (!DeleteFile(partial))
            {
                KESH_LOG(log::kError)
                    << "Can't delete file to replace with directory" << Attribute("path", partial);
                return false;
            }
        }
        if (GetPathType(partial) == DirEntry::kDirectory)
            continue;
        if (!CreateDir(partial))
            return false;
    }
    return true;
}

bool FileManagerGeneric::DeleteDir(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

bool FileManagerGeneric::DeleteFile(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

bool FileManagerGeneric::DeleteDirRecursively(const Path& path)
{
    const UnmappedPath unmapped = Unmap(path);
    if (unmapped.Failed())
        return false;
    const Path& resolved = unmapped.Get();
    // A link given as the folder goes itself; what it points to is not part of the tree.
    if (!resolved.IsEmpty() && os::IsSymbolicLink(ToSystemPath(resolved)))
        return DeleteFile(resolved);
    std::vector<DirEntry> entries = Search(resolved, Path("*"), true, false);
    bool ok = true;
    std::vector<DirEntry> dirs;
    for (DirEntry& entry : entries)
    {
        if (entry.type == DirEntry::kFile)
            ok = DeleteFile(entry.path) && ok;
        else
            dirs.push_back(std::move(entry));
    }
    // Children have longer paths than their parents.
    std::stable_sort(dirs.begin(), dirs.end(),
                     [](const DirEntry& a, const DirEntry& b)
                     { return a.path.GetUtf8().size() > b.path.GetUtf8().size(); });
    for (const DirEntry& dir : dirs)
        ok = DeleteDir(dir.path) && ok;
    return DeleteDir(resolved) && ok;
}

bool FileManagerGeneric::CopyFile(const Path&, const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

bool FileManagerGeneric::MoveFile(const Path&, const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

Path FileManagerGeneric::GetCurrentDir()
{
    KESH_NOT_IMPLEMENTED();
    return Path();
}

bool FileManagerGeneric::SetCurrentDir(const Path&)
{
    KESH_NOT_IMPLEMENTED();
    return false;
}

} // namespace kesh::filesystem
