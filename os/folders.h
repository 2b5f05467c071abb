#pragma once
// Folders and paths on disk. Paths are UTF-8; failures return false and leave errno set.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace os
{

struct FolderEntry
{
    std::string name; // the entry's name, without its folder
    bool isFolder = false;
    bool isHidden = false; // dot-files count as hidden
    bool isLink = false;
    uint64_t size = 0;
    int64_t modifiedSeconds = 0; // seconds since 1970
};

// The entries of a folder, without "." and "..", in no particular order.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out);

bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
bool IsFile(const std::string& path);
// True for a symbolic link itself, whatever it points to.
bool IsSymbolicLink(const std::string& path);
// Size of a regular file, or -1.
int64_t FileSize(const std::string& path);

// Creates a folder and every missing parent with the given mode (less the umask). True when the
// folder exists afterwards.
bool CreateFolders(const std::string& path, unsigned mode = 0755);
// Sets the permission bits of an existing path.
bool SetMode(const std::string& path, unsigned mode);
unsigned GetMode(const std::string& path);

// Makes linkPath a symbolic link to target.
bool CreateSymbolicLink(const std::string& target, const std::string& linkPath);
bool RemoveFile(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);
// Deletes a file or a folder with everything in it. Symbolic links are removed, never followed, so
// nothing outside the tree is touched.
bool DeleteTree(const std::string& path);
bool RenamePath(const std::string& from, const std::string& to);
bool CopyFile(const std::string& from, const std::string& to);

std::string CurrentFolder();
bool SetCurrentFolder(const std::string& path);
// The path itself when it is absolute, else the working folder joined with it; empty when the
// working folder cannot be read.
std::string AbsolutePath(const std::string& path);

// Path text helpers; '/' separates on this platform.
std::string JoinPaths(const std::string& a, const std::string& b);
std::string ParentFolder(const std::string& path);
std::string FileNameOf(const std::string& path);

} // namespace os
