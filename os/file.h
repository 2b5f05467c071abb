#pragma once
// Files: a handle with read/write/seek, a read-only mapping of a whole file, and whole-file helpers.
// Paths are UTF-8. Failures return false/-1 and leave errno as the error number callers log.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace os
{

// The last error number of this thread (errno), what Windows code reads from GetLastError.
int LastError();

enum class OpenMode
{
    Read,              // existing file, read only
    Write,             // create or truncate, write only
    ReadWrite,         // create if missing, keep content
    Append,            // create if missing, writes go to the end
    ReadWriteExisting, // existing file, read and write
    ReadWriteTruncate, // create or truncate, read and write
};

enum class SeekFrom
{
    Begin,
    Current,
    End
};

class File
{
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open(const std::string& path, OpenMode mode);
    void Close();
    bool IsOpen() const { return m_Fd >= 0; }

    // Bytes read (0 at the end), or -1 on error. Reads until size bytes or the end.
    int64_t Read(void* data, size_t size);
    // True when every byte was written.
    bool Write(const void* data, size_t size);
    // New position, or -1.
    int64_t Seek(int64_t offset, SeekFrom from);
    int64_t Tell() const;
    // Size in bytes, or -1.
    int64_t Size() const;
    bool Flush();
    bool Truncate(int64_t size);

    int Descriptor() const { return m_Fd; }

private:
    int m_Fd = -1;
};

// A read-only mapping of a whole file. A zero-byte file does not map.
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Open(const std::string& path);
    // Maps the whole of an open file; the mapping stays valid after the file is closed.
    bool Map(const File& file);
    void Close();
    bool IsOpen() const { return m_Data != nullptr; }
    const uint8_t* Data() const { return m_Data; }
    size_t Size() const { return m_Size; }

private:
    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
};

// The whole file, or false (errno set).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool ReadWholeFile(const std::string& path, std::string& out);
bool WriteWholeFile(const std::string& path, const void* data, size_t size);
// Writes a temporary file in the same folder, flushes it to disk and renames it over path, so a
// crash leaves either the old or the new content, never a mix.
// Permissions for WriteFileAtomic: a player's files are readable by the player alone.
constexpr int kPrivateFileMode = 0600;
constexpr int kModeOfExistingFile = -1;
// mode: the new file's permission bits; kModeOfExistingFile keeps those of the file replaced, and a
// new file gets 0644 narrowed by the umask.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, int mode = kModeOfExistingFile);
#ifdef OB_TEST_HOOKS
// Debug builds only: called by WriteFileAtomic once the temporary file holds the whole new content,
// before it is renamed over path, so that a test can stop the program in the middle of a replace.
// Null (the start) for none; any thread may write.
using AtomicWriteHook = void (*)(const std::string& path, const std::string& temp);
void SetAtomicWriteHook(AtomicWriteHook hook);
#endif
// Creates or empties path for writing, mode 0600, never through a symbolic link and only when it is a
// regular file of this user; null (errno set) otherwise.
std::FILE* OpenPrivateFileForWriting(const std::string& path);

// Raises this process's limit of open files to at least wanted (up to the hard limit); true when
// the limit is at least wanted afterwards.
bool RaiseOpenFileLimit(uint64_t wanted);

} // namespace os
