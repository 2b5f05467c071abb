#pragma once
// File-system calls of the platform library's file manager that the rest of os does not offer:
// what a path is (links followed), one-folder creation, space reservation, free bytes, same-file test.
// Paths are UTF-8 POSIX paths; failures return false and leave errno set.

#include <cstdint>
#include <string>

namespace os
{

enum class PathKind
{
    None,   // nothing there, or a dangling link
    Folder, // a folder, or a link to one
    Other,  // a file or anything else that is not a folder
};

// Follows symbolic links, as a Windows attribute query sees a link by what it points to.
PathKind GetPathKind(const std::string& path);

// One folder (mode 0755 less the umask); false when it exists already or its parent is missing.
bool CreateFolder(const std::string& path);

// Which step of AllocateFileSpace failed.
enum class AllocateStep
{
    None,
    Open,   // the file could not be created
    Resize, // neither posix_fallocate nor ftruncate gave it the size
};

// Creates the file (or empties an existing one) and gives it `size` zero bytes: posix_fallocate,
// which reserves the blocks, else ftruncate where the file system cannot reserve.
bool AllocateFileSpace(const std::string& path, uint64_t size, AllocateStep* failedStep = nullptr);

// Bytes available to this user on the file system that holds path (f_bavail * f_frsize).
bool FreeDiskBytes(const std::string& path, uint64_t& bytes);

// True when both paths exist and name the same file (device and inode, links followed).
bool IsSameFile(const std::string& a, const std::string& b);

} // namespace os
