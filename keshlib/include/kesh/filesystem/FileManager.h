#pragma once
// The platform library's file-system service. Paths may begin with a mount-point name (":appdata",
// ":tmp") that every operation resolves first, through the mount table, to a real folder.
//
// FileManagerGeneric is the portable base: it owns the mount table and the operations that need only
// file streams; every operation that needs the operating system logs the failed check
// "Not implemented" and fails. FileManager<1> (detail/FileManagerPosix.h) fills the table and
// implements those through os/.
//
// Failures come back as false, 0, an empty path, list or pointer, with a log record; nothing throws.
// The table is written only by the constructor, so one instance may serve several threads.

#include "kesh/filesystem/File.h"
#include "kesh/filesystem/Path.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kesh::filesystem
{

struct DirEntry
{
    enum Type : int
    {
        kNone = 0, // nothing at the path
        kDirectory = 1,
        kFile = 2,
    };

    Path path; // the folder searched joined with the entry's name
    Type type = kNone;
};

class FileManagerGeneric
{
public:
    // The resolution of one path for one operation.
    struct UnmappedPath
    {
        UnmappedPath(const Path& given, Path resolved, bool failed)
            : m_Given(given), m_Resolved(std::move(resolved)), m_Failed(failed)
        {
        }
        // The resolved path when something was resolved, the given one otherwise.
        const Path& Get() const { return m_Resolved.IsEmpty() ? m_Given : m_Resolved; }
        // A mount name that is in no table entry: the operation fails instead of reaching the
        // system with a ":name" path.
        bool Failed() const { return m_Failed; }

    private:
        const Path& m_Given;
        Path m_Resolved;
        bool m_Failed;
    };

    FileManagerGeneric() = default;
    virtual ~FileManagerGeneric() = default;
    FileManagerGeneric(const FileManagerGeneric&) = delete;
    FileManagerGeneric& operator=(const FileManagerGeneric&) = delete;

    virtual std::shared_ptr<File> Open(const Path& path, int mode);
    // The whole file; empty when missing, empty or unreadable.
    virtual std::vector<uint8_t> ReadWholeFile(const Path& path);
    // Creates or empties the file and gives it `size` zero bytes.
    virtual bool AllocateFile(const Path& path, uint64_t size);
    // 0 when missing (and for a folder).
    virtual uint64_t GetFileSize(const Path& path);
    virtual uint64_t GetDiskFreeSpace(const Path& path);
    // Depth-first, unsorted: a folder's matches come before those of its subfolders. Hidden entries
    // (names beginning with "."), "." and ".." are skipped; a symbolic link is listed as a file and
    // never entered.
    virtual std::vector<DirEntry> Search(const Path& path, const Path& mask, bool recursive, bool filesOnly);
    virtual bool Exists(const Path& path);
    // True when a search of "*.*" finds nothing (hidden entries are not counted).
    virtual bool IsDirEmpty(const Path& path);
    virtual DirEntry::Type GetPathType(const Path& path);
    virtual bool CreateDir(const Path& path);
    // Every missing folder of the path; a file in the way fails the call unless replaceFiles.
    virtual bool CreateDirRecursively(const Path& path, bool replaceFiles);
    virtual bool DeleteDir(const Path& path);
    virtual bool DeleteFile(const Path& path);
    // Files, then folders longest path first, then the folder. Links are removed, never followed.
    virtual bool DeleteDirRecursively(const Path& path);
    virtual bool CopyFile(const Path& source, const Path& destination);
    virtual bool MoveFile(const Path& source, const Path& destination);
    virtual Path GetCurrentDir();
    virtual bool SetCurrentDir(const Path& path);

    // The path with its mount name resolved (the given path when it has none or it is unknown).
    Path GetUnmappedPath(const Path& path) const;

    // The POSIX form of an internal path: '\' becomes '/' ("\home\u" is "/home/u").
    static std::string ToSystemPath(const Path& path);

protected:
    UnmappedPath Unmap(const Path& path) const;
    // Keys and targets in backslash form; targets may be mount names themselves.
    std::map<Path, Path> m_MountPoints;

private:
    // The resolved text, or false when no key matches.
    bool Resolve(const Path& path, Path& resolved, int depth) const;
};

template <int Platform> class FileManager;

} // namespace kesh::filesystem
