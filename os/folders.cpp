/*
 * Thin wrappers over POSIX calls for listing, testing, creating, copying and deleting paths, plus
 * helpers that work on path text alone. CreateFolders climbs to the first existing parent through
 * ParentFolder and makes the folders on the way back, while DeleteTree hands over to the recursive
 * DeleteAt, which empties a folder before removing it. The state shared between calls is the
 * process's working folder, on which relative paths depend.
 */
#include "os/folders.h"

#include "os/file.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace os
{

bool ListFolder(const std::string& folder, std::vector<FolderEntry>& out)
{
    out.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return false;
    const int dirFd = ::dirfd(dir.get());
    while (dirent* e = ::readdir(dir.get()))
    {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        FolderEntry entry;
        entry.name = name;
        entry.isHidden = name[0] == '.';
        struct stat st
        {
        };
        // An entry that cannot be examined, say because it was deleted meanwhile, is still listed
        // with the default fields.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
        {
            entry.isLink = S_ISLNK(st.st_mode);
            if (entry.isLink)
            {
                struct stat target
                {
                };
                // A link is described by what it points to. A dangling one keeps the link's own
                // data, so it counts as no folder and has size 0.
                if (::fstatat(dirFd, e->d_name, &target, 0) == 0)
                    st = target;
            }
            entry.isFolder = S_ISDIR(st.st_mode);
            entry.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
            entry.modifiedSeconds = st.st_mtim.tv_sec;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

bool PathExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat st
    {
    };
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int64_t FileSize(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return st.st_size;
}

bool CreateFolders(const std::string& path, unsigned mode)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    if (IsFolder(path))
        return true;
    const std::string parent = ParentFolder(path);
    // The parent of "/" is "/" itself, so the comparison ends the recursion; a relative name such
    // as "a" has an empty parent.
    if (!parent.empty() && parent != path && !CreateFolders(parent, mode))
        return false;
    if (::mkdir(path.c_str(), mode) == 0)
        return true;
    // Another process may have made the folder since the test above, which is a success as long as
    // it is a folder.
    return errno == EEXIST && IsFolder(path);
}

bool SetMode(const std::string& path, unsigned mode)
{
    return ::chmod(path.c_str(), mode) == 0;
}

unsigned GetMode(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

bool CreateSymbolicLink(const std::string& target, const std::string& linkPath)
{
    return ::symlink(target.c_str(), linkPath.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::string& path)
{
    return ::rmdir(path.c_str()) == 0;
}

// Works relative to an open folder descriptor so that a link swapped in during the walk is not followed.
static bool DeleteAt(int parentFd, const char* name)
{
    struct stat st
    {
    };
    // A name that is already gone counts as deleted.
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The stream takes over fd, so closedir closes it and only a failure here needs close.
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* e = ::readdir(dir))
    {
        const std::string child = e->d_name;
        if (child == "." || child == "..")
            continue;
        // DeleteAt stands first so that one failure does not stop the other children from being
        // deleted.
        ok = DeleteAt(fd, e->d_name) && ok;
    }
    ::closedir(dir);
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 && ok;
}

bool DeleteTree(const std::string& path)
{
    if (path.empty())
    {
        errno = ENOENT;
        return false;
    }
    return DeleteAt(AT_FDCWD, path.c_str());
}

bool RenamePath(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CopyFile(const std::string& from, const std::string& to)
{
    File in;
    File out;
    if (!in.Open(from, OpenMode::Read) || !out.Open(to, OpenMode::Write))
        return false;
    char buffer[64 * 1024];
    for (;;)
    {
        const int64_t n = in.Read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!out.Write(buffer, static_cast<size_t>(n)))
            return false;
    }
}

std::string CurrentFolder()
{
    std::string buffer(4096, '\0');
    // A working folder whose path does not fit into 4096 bytes with its terminator gives an empty
    // result.
    if (!::getcwd(buffer.data(), buffer.size()))
        return {};
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

bool SetCurrentFolder(const std::string& path)
{
    return ::chdir(path.c_str()) == 0;
}

std::string AbsolutePath(const std::string& path)
{
    if (!path.empty() && path.front() == '/')
        return path;
    const std::string folder = CurrentFolder();
    return folder.empty() ? std::string() : folder + "/" + path;
}

std::string JoinPaths(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    if (b.front() == '/')
        return b;
    if (a.back() == '/')
        return a + b;
    return a + '/' + b;
}

std::string ParentFolder(const std::string& path)
{
    size_t end = path.size();
    // Trailing slashes do not count: for "/a/b/" end drops from 5 to 4, the slash is found at 2
    // and the result is "/a".
    while (end > 1 && path[end - 1] == '/')
        --end;
    // For an empty path end - 1 wraps to the largest size_t, which rfind takes as the whole text,
    // and nothing is found.
    const size_t slash = path.rfind('/', end - 1);
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // A path ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace os
