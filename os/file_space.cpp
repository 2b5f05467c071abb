/*
 * Answers questions about paths through stat and statvfs, makes single folders and reserves space
 * for a file. The functions share no state.
 */
#include "os/file_space.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace os
{

PathKind GetPathKind(const std::string& path)
{
    struct stat st
    {
    };
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return PathKind::None;
    return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

bool CreateFolder(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool AllocateFileSpace(const std::string& path, uint64_t size, AllocateStep* failedStep)
{
    auto fail = [&](AllocateStep step)
    {
        if (failedStep)
            *failedStep = step;
        return false;
    };
    if (failedStep)
        *failedStep = AllocateStep::None;
    // off_t is signed, so a larger size would turn negative in the casts below.
    if (size > static_cast<uint64_t>(INT64_MAX))
    {
        errno = EFBIG;
        return fail(AllocateStep::Open);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail(AllocateStep::Open);
    bool ok = true;
    if (size > 0)
    {
        // posix_fallocate returns its error number instead of setting errno, hence the copy into
        // errno below.
        const int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
        if (rc != 0)
        {
            // Some file systems cannot reserve blocks; a sparse file of the right size still serves.
            if (rc == EOPNOTSUPP || rc == EINVAL)
                ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
            else
            {
                ok = false;
                errno = rc;
            }
        }
    }
    // close may change errno, and the caller needs the reason from the resize.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok ? true : fail(AllocateStep::Resize);
}

bool FreeDiskBytes(const std::string& path, uint64_t& bytes)
{
    struct statvfs st
    {
    };
    bytes = 0;
    if (path.empty() || ::statvfs(path.c_str(), &st) != 0)
        return false;
    // f_bavail counts units of f_frsize: 1000 units of 4096 bytes are 4096000 bytes. Both factors
    // are widened first so that the product is taken in 64 bits.
    bytes = static_cast<uint64_t>(st.f_bavail) * static_cast<uint64_t>(st.f_frsize);
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // Inode numbers are unique only within one device, so both must match.
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

} // namespace os
