/*
 * Moves a file by rename, falling back to copy, rename and delete when the two paths lie on
 * different file systems, and wraps the C calls for resolved paths and free space.
 */
#include "os/file_ops.h"

#include "os/file_space.h"

#include "os/file.h"
#include "os/folders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os
{

static bool CopyBesideAndRename(const std::string& from, const std::string& to)
{
    struct stat st
    {
    };
    if (::lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        // This is still the reason the rename failed: only a regular file can be copied, and lstat
        // may have changed errno.
        errno = EXDEV;
        return false;
    }
    std::string temp = to + ".moveXXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    // mkstemp made the file with mode 0600, so the source's bits are set afterwards.
    bool ok = CopyFile(from, temp) && ::chmod(temp.c_str(), st.st_mode & 07777) == 0;
    if (ok)
    {
        File file;
        ok = file.Open(temp, OpenMode::ReadWrite) && file.Flush();
    }
    if (ok)
        ok = ::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok)
    {
        // unlink may overwrite errno, which must tell why the move failed.
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

bool MoveReplacing(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    return CopyBesideAndRename(from, to);
}

std::string ResolvedPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string result = resolved;
    std::free(resolved);
    return result;
}

double FreeDiskSpace(const std::string& path)
{
    uint64_t bytes = 0;
    return FreeDiskBytes(path, bytes) ? static_cast<double>(bytes) : -1;
}

} // namespace os
