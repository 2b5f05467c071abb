/*
 * Carries out the engine's file work on top of the os layer, turning backslashes into slashes
 * first and logging failures through LogError. Open files and mappings live in records taken from
 * two pools: Open and Close handle the first, while Map and Unmap take a mapping record and also
 * hold a file record for as long as the view exists. Overloads taking a non-const path may rewrite
 * the caller's separators; the const ones work on a copy. Error codes are read before any cleanup
 * or logging, since later calls can overwrite them.
 */
#include "engine/fs/CFileManager.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "os/folders.h"
#include "os/known_folders.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <new>

namespace ob::fs
{

namespace
{

constexpr size_t kFileRecords = 1024;
constexpr size_t kMappingRecords = 256;

// Folds ASCII letters only, so accented letters match just in the case they are written in.
char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

// The platform's wildcard match: '*' any run, '?' one character, letters in either case.
bool MatchMask(WStringView mask, WStringView name)
{
    // "*.*" is handled here because the general matching would demand a dot, and names such as
    // "README" have to match as well.
    if (mask.empty() || mask == u"*" || mask == u"*.*")
        return true;
    // star remembers the latest '*' and resume the name position where its run currently ends. For
    // "*.pak" against "a.b.pak", the first dot matches but 'p' meets 'b', so matching goes back to
    // just after the star with resume moved on, until the second dot leads to a full match.
    size_t m = 0, n = 0, star = WStringView::npos, resume = 0;
    while (n < name.size())
    {
        if (m < mask.size() && (mask[m] == u'?' || Lower(mask[m]) == Lower(name[n])))
        {
            ++m;
            ++n;
        }
        else if (m < mask.size() && mask[m] == u'*')
        {
            star = m++;
            resume = n;
        }
        else if (star != WStringView::npos)
        {
            // Lets the latest star swallow one more character and retries the rest of the mask.
            // Earlier stars need no retry, because what lies between them and this one has already
            // matched.
            m = star + 1;
            n = ++resume;
        }
        else
            return false;
    }
    // Stars left over match an empty run. Anything else left means the name was too short, as with
    // "ab?" against "ab".
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

std::string Utf8Path(const CPath& path)
{
    WString text = path.m_Path;
    NormalizeSeparators(text);
    return WideToUtf8(text);
}

// Tests both separators because CreateDirectories calls it before normalizing the path.
bool IsAbsolute(const WString& path)
{
    return !path.empty() && (path[0] == u'/' || path[0] == u'\\');
}

bool DeleteContents(const std::string& folder)
{
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(folder, entries))
        return false;
    bool ok = true;
    for (const os::FolderEntry& entry : entries)
    {
        if (entry.isHidden)
            continue;
        const std::string path = os::JoinPaths(folder, entry.name);
        // A link to a folder is removed as an entry and not entered, so deletion does not spread
        // outside the tree. Keeping ok last in each condition makes the removal run even after an
        // earlier failure, so as much as possible is deleted.
        if (entry.isFolder && !entry.isLink)
            ok = DeleteContents(path) && os::RemoveEmptyFolder(path) && ok;
        else
            ok = os::RemoveFile(path) && ok;
    }
    return ok;
}

} // namespace

void NormalizeSeparators(WString& path)
{
    std::replace(path.begin(), path.end(), u'\\', u'/');
}

void GrantEveryoneAccess(const WChar*, bool)
{
    // Deliberately empty: widening rights would open a player's logs, saves and crash dumps to every
    // local account. Callers only ever relied on the folders being usable, which they are.
}

CFileManager& CFileManager::Instance()
{
    // Never destroyed, like the log: other static destructors may still use it at exit.
    alignas(CFileManager) static unsigned char storage[sizeof(CFileManager)];
    static CFileManager* manager = new (storage) CFileManager();
    return *manager;
}

CFileManager::CFileManager()
    : m_Files("FileDescription", kFileRecords), m_Mappings("MemMappingDescription", kMappingRecords)
{
}

CFileManager::~CFileManager() = default;

void CFileManager::LogError(const char* format, ...)
{
    // Any value other than 1 silences the manager. Level 3 makes the line an error, so it also
    // reaches standard error and is flushed at once.
    if (m_LogErrors != 1)
        return;
    va_list args;
    va_start(args, format);
    diag::CLog::Instance().WriteV("CFileManager", 3, format, args);
    va_end(args);
}

FileDescription* CFileManager::Open(CPath& path, uint32_t mode)
{
    NormalizeSeparators(path.m_Path);
    os::OpenMode how = os::OpenMode::Read;
    // Create is tested first, so it wins when both bits are set and empties an existing file.
    // Write alone requires the file to exist and keeps its content.
    if (mode & kOpenCreate)
        how = os::OpenMode::ReadWriteTruncate;
    else if (mode & kOpenWrite)
        how = os::OpenMode::ReadWriteExisting;
    FileDescription* file = m_Files.Acquire();
    if (!file->m_File.Open(path.ToUtf8(), how))
    {
        // Read before the record is released and the message is built, as either may change the
        // last error.
        const int error = os::LastError();
        m_Files.Release(file);
        LogError("open \"%s\". GetLastError = %d", path.ToUtf8().c_str(), error);
        return nullptr;
    }
    return file;
}

FileDescription* CFileManager::Open(const CPath& path, uint32_t mode)
{
    CPath copy = path;
    return Open(copy, mode);
}

void CFileManager::Close(FileDescription* file)
{
    if (!file)
        return;
    // The file is closed before its record goes back, because a released record may be handed out
    // again.
    file->m_File.Close();
    m_Files.Release(file);
}

// Returns 0 for a null file, at the end of the file and on failure alike; only the failure leaves
// a line in the log.
uint32_t CFileManager::Read(FileDescription* file, void* buffer, uint32_t count)
{
    if (!file)
        return 0;
    const int64_t n = file->m_File.Read(buffer, count);
    if (n < 0)
    {
        LogError("read. GetLastError = %d", os::LastError());
        return 0;
    }
    return static_cast<uint32_t>(n);
}

uint32_t CFileManager::Write(FileDescription* file, const void* buffer, uint32_t count)
{
    if (!file || !buffer)
        return 0;
    // The result is all or nothing: a write that fails reports 0, even if some bytes may have
    // reached the file.
    if (!file->m_File.Write(buffer, count))
    {
        LogError("write. GetLastError = %d", os::LastError());
        return 0;
    }
    return count;
}

bool CFileManager::Seek(FileDescription* file, int32_t distance, int origin)
{
    if (!file)
        return false;
    const os::SeekFrom from = origin == kSeekCurrent ? os::SeekFrom::Current
                              : origin == kSeekEnd   ? os::SeekFrom::End
                                                     : os::SeekFrom::Begin;
    // An unknown origin was mapped to Begin above, but this test stops it before any seek. Setting
    // errno gives the log line a meaningful code, since no system call has failed.
    if (origin < kSeekBegin || origin > kSeekEnd)
        errno = EINVAL;
    else if (file->m_File.Seek(distance, from) >= 0)
        return true;
    LogError("seek. GetLastError = %d", os::LastError());
    return false;
}

// A result of 0 can mean an empty file as well as one that could not be opened.
uint32_t CFileManager::SizeByPath(const CPath& path)
{
    FileDescription* file = Open(path, kOpenRead);
    if (!file)
        return 0;
    const uint32_t size = Size(file);
    Close(file);
    return size;
}

uint32_t CFileManager::Size(FileDescription* file)
{
    const int64_t size = file ? file->m_File.Size() : -1;
    if (size < 0)
    {
        // A null file never reached the system, so EBADF is supplied in place of a stale last
        // error.
        LogError("getFileSize. GetLastError = %d", file ? os::LastError() : EBADF);
        return 0;
    }
    return static_cast<uint32_t>(size);
}

bool CFileManager::FileExists(CPath& path)
{
    NormalizeSeparators(path.m_Path);
    return os::PathExists(path.ToUtf8());
}

bool CFileManager::FileExists(const CPath& path)
{
    CPath copy = path;
    return FileExists(copy);
}

bool CFileManager::DirectoryExists(CPath& path)
{
    NormalizeSeparators(path.m_Path);
    return os::IsFolder(path.ToUtf8());
}

bool CFileManager::DirectoryExists(const CPath& path)
{
    CPath copy = path;
    return DirectoryExists(copy);
}

// Acquires a mapping record, then an open file, then the view, and gives back what it holds when a
// step fails. The buffer is filled only at the end, so a failed call leaves it untouched.
bool CFileManager::Map(const CPath& path, FileBuffer& buffer)
{
    MemMappingDescription* record = m_Mappings.Acquire();
    record->m_File = Open(path, kOpenRead);
    if (!record->m_File)
    {
        m_Mappings.Release(record);
        return false;
    }
    const int64_t size = record->m_File->m_File.Size();
    const char* failure = nullptr;
    if (size <= 0 || size > static_cast<int64_t>(UINT32_MAX))
    {
        // An empty file cannot be mapped, and a size above UINT32_MAX does not fit the buffer's
        // 32-bit size field; both get a code of their own. A negative size means the query failed,
        // so its errno is kept.
        errno = size == 0 ? EINVAL : size > 0 ? EFBIG : errno;
        failure = "mmap CreateFileMapping. GetLastError = %d";
    }
    else if (!record->m_Mapping.Map(record->m_File->m_File))
        failure = "mmap MapViewOfFile. GetLastError = %d";
    if (failure)
    {
        // Closing the file below could replace the error that is about to be logged.
        const int error = os::LastError();
        Close(record->m_File);
        m_Mappings.Release(record);
        LogError(failure, error);
        return false;
    }
    // Unmap finds this record again by the view's address, so m_View must equal the pointer handed
    // out in the buffer.
    record->m_View = record->m_Mapping.Data();
    buffer.m_Data = record->m_View;
    buffer.m_Size = static_cast<uint32_t>(record->m_Mapping.Size());
    buffer.m_Kind = kFileBufferMapping;
    return true;
}

void CFileManager::Unmap(FileBuffer& buffer)
{
    if (buffer.m_Kind != kFileBufferMapping)
        return;
    const uint8_t* view = buffer.m_Data;
    // The buffer carries no link to its record, so the address is the key. The test for a null
    // view keeps an empty buffer from matching a record whose view is not set yet.
    MemMappingDescription* record =
        m_Mappings.FindInUse([view](const MemMappingDescription& m) { return view && m.m_View == view; });
    if (!record)
        return;
    // The view goes first, then the file beneath it, and the record is released only when it holds
    // neither.
    record->m_Mapping.Close();
    Close(record->m_File);
    m_Mappings.Release(record);
    buffer = FileBuffer{};
}

namespace
{
// A count rather than a flag, so that scopes can nest: an inner scope made with false changes
// nothing, and leaving an inner optional one does not end the outer. Being per thread, it does not
// hide errors of listings on other threads.
thread_local int t_OptionalListings = 0;
} // namespace

CFileManager::OptionalListing::OptionalListing(bool optional) : m_Optional(optional)
{
    if (m_Optional)
        ++t_OptionalListings;
}

CFileManager::OptionalListing::~OptionalListing()
{
    if (m_Optional)
        --t_OptionalListings;
}

bool CFileManager::OptionalListing::Active()
{
    return t_OptionalListings > 0;
}

FileEntryList CFileManager::Enumerate(const CPath& folder, WStringView mask, bool recursive, bool filesOnly)
{
    WString text = folder.m_Path;
    NormalizeSeparators(text);
    if (text.empty())
        text = u"./";
    // EnumerateFolder appends entry names directly to this text, so the slash is required: "data"
    // becomes "data/" and yields "data/a.txt".
    if (text.back() != u'/')
        text.push_back(u'/');
    return EnumerateFolder(WideToUtf8(text), folder.m_AccessPoint, mask, recursive, filesOnly);
}

FileEntryList CFileManager::EnumerateFolder(const std::string& folderText, int32_t accessPoint,
                                            WStringView mask, bool recursive, bool filesOnly)
{
    FileEntryList out;
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(folderText, entries))
    {
        const int error = os::LastError();
        // Only a missing folder is excused; a folder that exists but cannot be read is still
        // logged.
        if (error == ENOENT && OptionalListing::Active())
            return out;
        const std::string shown =
            folderText.size() > 1 ? folderText.substr(0, folderText.size() - 1) : folderText;
        LogError("FindFirstFileW for path and mask \"%s/%s\". GetLastError = %d", shown.c_str(),
                 WideToUtf8(mask).c_str(), error);
        if (recursive)
            LogError("FindFirstFileW for path and mask \"%s/*\". GetLastError = %d", shown.c_str(), error);
        return out;
    }
    // Directory order depends on the file system, so sorting makes listings repeatable. The
    // comparison is by bytes, which puts "B" before "a".
    std::sort(entries.begin(), entries.end(),
              [](const os::FolderEntry& a, const os::FolderEntry& b) { return a.name < b.name; });
    for (const os::FolderEntry& entry : entries)
    {
        if (entry.isHidden || (filesOnly && entry.isFolder))
            continue;
        if (!MatchMask(mask, Utf8ToWide(entry.name)))
            continue;
        out.push_back({CPath(Utf8ToWide(folderText + entry.name), accessPoint),
                       entry.isFolder ? static_cast<uint32_t>(kFileEntryFolder) : 0u});
    }
    if (recursive)
    {
        // A second pass, so that this folder's own matches come before those of its subfolders.
        // The mask does not apply to the folders entered: "*.txt" still finds "sub/b.txt". Links
        // are not followed, which keeps a link to a parent folder from recursing without end.
        for (const os::FolderEntry& entry : entries)
        {
            if (entry.isHidden || !entry.isFolder || entry.isLink)
                continue;
            FileEntryList sub =
                EnumerateFolder(folderText + entry.name + "/", accessPoint, mask, true, filesOnly);
            out.insert(out.end(), std::make_move_iterator(sub.begin()), std::make_move_iterator(sub.end()));
        }
    }
    return out;
}

bool CFileManager::SetCurrentDirectory(CPath& path)
{
    NormalizeSeparators(path.m_Path);
    if (os::SetCurrentFolder(path.ToUtf8()))
        return true;
    const int error = os::LastError();
    // Repeats the flag test of LogError, which takes only narrow formats, because this message
    // prints the wide path directly.
    if (m_LogErrors == 1)
        diag::CLog::Instance().WriteWide("CFileManager", 3,
                                         u"SetCurrentDirectoryW for path \"%s\". GetLastError = %d",
                                         path.m_Path.c_str(), error);
    return false;
}

bool CFileManager::SetCurrentDirectory(const CPath& path)
{
    CPath copy = path;
    return SetCurrentDirectory(copy);
}

CPath CFileManager::GetCurrentDirectory()
{
    return CPath::FromUtf8(os::CurrentFolder());
}

CPath CFileManager::AppDataFolder()
{
    std::string folder = os::AppDataFolder();
    // Removes repeated closing slashes, so "/home/u//" becomes "/home/u", but the length test
    // leaves a lone "/" intact.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return CPath::FromUtf8(folder);
}

CPath CFileManager::CommonAppDataFolder()
{
    std::string folder = os::CommonAppDataFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return CPath::FromUtf8(folder);
}

CPath CFileManager::TempFolder()
{
    std::string folder = os::TempFolder();
    // Unlike the two folders above, this one ends in a slash, so a file name can be appended as it
    // is.
    if (folder.empty() || folder.back() != '/')
        folder.push_back('/');
    return CPath::FromUtf8(folder);
}

bool CFileManager::CreateDirectories(CPath& path)
{
    CPath target;
    // An absolute path is normalized in the caller's object; a relative one is left as given, and
    // a copy is joined to the current folder.
    if (IsAbsolute(path.m_Path))
    {
        NormalizeSeparators(path.m_Path);
        target = path;
    }
    else
    {
        CPath relative = path;
        NormalizeSeparators(relative.m_Path);
        target = JoinPath(GetCurrentDirectory(), relative.m_Path);
    }
    return os::CreateFolders(target.ToUtf8(), 0755);
}

bool CFileManager::CreateDirectories(const CPath& path)
{
    CPath copy = path;
    return CreateDirectories(copy);
}

void CFileManager::GrantAccess(CPath& path, bool inherit)
{
    NormalizeSeparators(path.m_Path);
    // Since GrantEveryoneAccess does nothing, normalizing the caller's path is the one effect of
    // this call.
    GrantEveryoneAccess(path.m_Path.c_str(), inherit);
}

CPath CFileManager::ModuleFolder()
{
    const std::string program = os::ExecutablePath();
    const size_t slash = program.rfind('/');
    // Falls back to the current folder when the program's path is unknown or has no slash. Both
    // results end in a slash: "/opt/game/bin/app" gives "/opt/game/bin/".
    if (program.empty() || slash == std::string::npos)
    {
        CPath cwd = GetCurrentDirectory();
        if (cwd.m_Path.empty() || cwd.m_Path.back() != u'/')
            cwd.m_Path.push_back(u'/');
        return cwd;
    }
    return CPath::FromUtf8(program.substr(0, slash + 1));
}

FileEntryList CFileManager::EnumerateInPackage(const CPath&, WStringView, bool, int)
{
    return {};
}

bool CFileManager::ExistsInPackage(const CPath&, int)
{
    return false;
}

bool CFileManager::LoadFromPackage(const CPath&, FileBuffer&, int)
{
    return false;
}

void CFileManager::ReleasePlatformBuffer(FileBuffer&) {}

bool CFileManager::DeleteDirectoryTree(const CPath& path)
{
    const std::string target = Utf8Path(path);
    if (target.empty())
        return false;
    // The link test comes first so that a link to a folder is removed itself while the folder's
    // contents stay. Plain files take this branch too.
    if (os::IsSymbolicLink(target) || !os::IsFolder(target))
        return os::RemoveFile(target);
    // The result can be ignored: if anything is left inside, removing the folder fails and the
    // caller gets false.
    DeleteContents(target);
    return os::RemoveEmptyFolder(target);
}

} // namespace ob::fs
