#pragma once
// An open file of the platform file manager: a binary byte stream that the file manager opened.
// One thread at a time.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace kesh::filesystem
{

// Open modes: the standard stream modes under the platform's names and values.
enum OpenMode : int
{
    READ = 1,    // in
    WRITE = 2,   // out
    APPEND = 8,  // app: every write goes to the end
    CREATE = 16, // trunc: create the file, or empty an existing one
};
inline constexpr int kBinaryModeBit = 0x20;

// "READ | WRITE | CREATE | APPEND" for the set bits, in that order.
std::string OpenModeToString(int mode);
// The standard stream mode for these bits, binary added.
std::ios_base::openmode ToStreamMode(int mode);

class File
{
public:
    explicit File(std::unique_ptr<std::fstream> stream);
    // Flushes and closes.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    void Close();
    void Flush();
    // The size, leaving the position where it was; 0 when it cannot be found.
    uint64_t GetSize();
    // Up to count bytes; a short read (the end) leaves the stream usable for later reads and seeks.
    uint64_t Read(void* buffer, uint64_t count);
    // Origin 0 begin, 1 current, 2 end; moves the read and the write position; true if either moved.
    bool Seek(int64_t offset, int origin = 0);
    // Bytes written at the write position (the end in APPEND mode).
    uint64_t Write(const void* buffer, uint64_t count);

private:
    std::unique_ptr<std::fstream> m_Stream;
};

} // namespace kesh::filesystem
