#pragma once
// ob::fs::CFileManager: the engine's one door to the file system. Files by handle, read-only
// mappings of whole files (how data files are read, so parsers work in place), folder listings, the
// working folder, the known folders, folder chains and tree deletion. Its operations are virtual so
// that another platform can supply its own; the application-package slots do nothing here.
//
// Open-file and mapping records come from pools sized for 1024 open files and 256 mappings; past
// those a record is made on the spot with a warning. Failures answer null, 0 or false and, while
// m_LogErrors is 1, are logged on channel "CFileManager" at level 3 with errno as the number.
//
// Operations that take a path by (non-const) reference first turn each '\' of the caller's path
// into '/'; the caller's object is changed. Overloads taking a const path work on a copy.

#include "engine/WChar.h"
#include "engine/fs/CPath.h"
#include "engine/fs/FileBuffer.h"
#include "engine/fs/StaticElementContainer.h"
#include "os/file.h"

#include <cstdint>
#include <vector>

namespace ob::fs
{

// Bits of the open mode. Read is always granted; write opens for reading and writing; create makes
// a new file or empties an existing one (without it the file must exist).
enum FileOpenMode : uint32_t
{
    kOpenRead = 1,
    kOpenWrite = 2,
    kOpenCreate = 4,
};

enum SeekOrigin : int
{
    kSeekBegin = 0,
    kSeekCurrent = 1,
    kSeekEnd = 2,
};

// One open file; the operations take and return pointers to these (null: no file).
struct FileDescription
{
    os::File m_File;
};

struct MemMappingDescription
{
    const uint8_t* m_View = nullptr;
    FileDescription* m_File = nullptr;
    os::MappedFile m_Mapping;
};

enum FileEntryFlags : uint32_t
{
    kFileEntryFolder = 1,
};

// One result of a listing: the listed folder joined with the entry's name (with the folder's access
// point), bit 0 of the flags set for a folder.
struct FileEntry
{
    CPath m_Path;
    uint32_t m_Flags = 0;
    bool IsFolder() const { return (m_Flags & kFileEntryFolder) != 0; }
};

using FileEntryList = std::vector<FileEntry>;

class CFileManager
{
public:
    // While one lives on this thread, listing a folder that does not exist gives nothing without an
    // error (the access points pass optional listings down the proxies' interface this way).
    class OptionalListing
    {
    public:
        explicit OptionalListing(bool optional);
        ~OptionalListing();
        OptionalListing(const OptionalListing&) = delete;
        OptionalListing& operator=(const OptionalListing&) = delete;
        static bool Active();

    private:
        bool m_Optional;
    };

    // The process-wide manager, made on first use.
    static CFileManager& Instance();

    CFileManager();
    virtual ~CFileManager();
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;

    virtual FileDescription* Open(CPath& path, uint32_t mode);
    virtual void Close(FileDescription* file);
    virtual uint32_t Read(FileDescription* file, void* buffer, uint32_t count);
    virtual uint32_t Write(FileDescription* file, const void* buffer, uint32_t count);
    virtual bool Seek(FileDescription* file, int32_t distance, int origin);
    virtual uint32_t SizeByPath(const CPath& path);
    virtual uint32_t Size(FileDescription* file);
    // True for any existing path, file or folder.
    virtual bool FileExists(CPath& path);
    virtual bool DirectoryExists(CPath& path);
    // Maps the whole file read-only into {view, size, kFileBufferMapping}. A file of 0 bytes (or one
    // too large for a 32-bit size) does not map.
    virtual bool Map(const CPath& path, FileBuffer& buffer);
    // Releases a mapping made by Map and clears the buffer; any other buffer is left alone.
    virtual void Unmap(FileBuffer& buffer);
    // Entries of folder matching mask ('*' and '?', letters in either case; "*.*" matches every
    // name), hidden ones (dot-files) left out, sorted by name; when recursive, then those of each
    // subfolder in turn. Symbolic links are listed but never descended into, so a link cannot make
    // a listing loop or leave the tree. An empty folder lists the working folder.
    virtual FileEntryList Enumerate(const CPath& folder, WStringView mask, bool recursive, bool filesOnly);
    virtual bool SetCurrentDirectory(CPath& path);
    virtual CPath GetCurrentDirectory();
    // $XDG_DATA_HOME and the shared data folder, without a trailing separator.
    virtual CPath AppDataFolder();
    virtual CPath CommonAppDataFolder();
    // $TMPDIR, ending in a separator.
    virtual CPath TempFolder();
    // Creates the folder and all missing parents, without rights for others to write; true when
    // the folder exists afterwards. A relative path is taken from the working folder.
    virtual bool CreateDirectories(CPath& path);
    // Kept for callers that ask every user to get full access to a folder: it gives none. Folders
    // keep the rights they were created with, so one player's data is not opened to other accounts.
    virtual void GrantAccess(CPath& path, bool inherit);
    // The program's folder, ending in a separator; the working folder when the program's path is
    // not known.
    virtual CPath ModuleFolder();
    // Application packages of other platforms: nothing here.
    virtual FileEntryList EnumerateInPackage(const CPath& folder, WStringView mask, bool recursive,
                                             int package);
    virtual bool ExistsInPackage(const CPath& path, int package);
    virtual bool LoadFromPackage(const CPath& path, FileBuffer& buffer, int package);
    virtual void ReleasePlatformBuffer(FileBuffer& buffer);

    // Copies for callers that hold a temporary or a const path.
    FileDescription* Open(const CPath& path, uint32_t mode);
    bool FileExists(const CPath& path);
    bool DirectoryExists(const CPath& path);
    bool SetCurrentDirectory(const CPath& path);
    bool CreateDirectories(const CPath& path);

    // Deletes a file, or a folder with everything in it except hidden entries; true when the path
    // is gone. Symbolic links are removed themselves, never followed. A folder that still holds
    // hidden entries stays, and the answer is false.
    bool DeleteDirectoryTree(const CPath& path);

    size_t FreeFileRecords() const { return m_Files.FreeCount(); }
    size_t FreeMappingRecords() const { return m_Mappings.FreeCount(); }

    int32_t m_LogErrors = 1;

protected:
    void LogError(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    FileEntryList EnumerateFolder(const std::string& folderText, int32_t accessPoint, WStringView mask,
                                  bool recursive, bool filesOnly);

    StaticElementContainer<FileDescription> m_Files;
    StaticElementContainer<MemMappingDescription> m_Mappings;
};

// Replaces each '\' with '/'.
void NormalizeSeparators(WString& path);

// Kept for callers that grant every user full access to a path: on this platform it changes no
// rights (see CFileManager::GrantAccess).
void GrantEveryoneAccess(const WChar* path, bool inherit);

} // namespace ob::fs
