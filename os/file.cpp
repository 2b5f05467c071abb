/*
 * Wraps POSIX descriptors and mappings in move-only owners and builds whole-file operations on
 * them. Failures come back as false, -1 or null with the cause in errno, so cleanup paths save and
 * restore errno around their own calls. File is the base: mapping, whole-file reads and writes,
 * and the atomic write open through it, and its destructor closes the descriptor on early returns.
 * WriteFileAtomic prepares a complete temporary file and renames it over the target, while
 * WriteWholeFile rewrites the target in place.
 */
#include "os/file.h"

#include "os/random.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#ifdef OB_TEST_HOOKS
#include <atomic>
#endif

namespace os
{

// Read it straight after the failed call; a later library call may overwrite errno.
int LastError()
{
    return errno;
}

File::~File()
{
    Close();
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
File::File(File&& other) noexcept : m_Fd(std::exchange(other.m_Fd, -1)) {}

File& File::operator=(File&& other) noexcept
{
    // Without this check, self-assignment would close the descriptor it is meant to keep.
    if (this != &other)
    {
        Close();
        m_Fd = std::exchange(other.m_Fd, -1);
    }
    return *this;
}

bool File::Open(const std::string& path, OpenMode mode)
{
    Close();
    int flags = O_CLOEXEC;
    switch (mode)
    {
    case OpenMode::Read:
        flags |= O_RDONLY;
        break;
    case OpenMode::Write:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case OpenMode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::Append:
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        break;
    case OpenMode::ReadWriteExisting:
        flags |= O_RDWR;
        break;
    case OpenMode::ReadWriteTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    do
    {
        m_Fd = ::open(path.c_str(), flags, 0644);
    } while (m_Fd < 0 && errno == EINTR);
    if (m_Fd < 0)
        return false;
    struct stat st
    {
    };
    // Linux lets a directory be opened read-only and fails only at the first read; refusing it
    // here reports the error at open.
    if (::fstat(m_Fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        Close();
        errno = EISDIR;
        return false;
    }
    return true;
}

void File::Close()
{
    if (m_Fd >= 0)
    {
        // Open closes before it returns a failure, and callers then read LastError, so the close
        // must not disturb errno.
        const int saved = errno;
        ::close(m_Fd);
        m_Fd = -1;
        errno = saved;
    }
}

// Keeps reading until size bytes have arrived or the end is reached, so a count below size means
// end of file. An error gives -1 even when some bytes were already read.
int64_t File::Read(void* data, size_t size)
{
    auto* out = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::read(m_Fd, out + done, size - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

// write may accept fewer bytes than asked, so the loop sends the rest. On false, part of the data
// may already be in the file.
bool File::Write(const void* data, size_t size)
{
    const auto* in = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(m_Fd, in + done, size - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int64_t File::Seek(int64_t offset, SeekFrom from)
{
    const int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    return ::lseek(m_Fd, offset, whence);
}

int64_t File::Tell() const
{
    return ::lseek(m_Fd, 0, SEEK_CUR);
}

int64_t File::Size() const
{
    struct stat st
    {
    };
    if (::fstat(m_Fd, &st) != 0)
        return -1;
    return st.st_size;
}

bool File::Flush()
{
    return ::fsync(m_Fd) == 0;
}

bool File::Truncate(int64_t size)
{
    return ::ftruncate(m_Fd, size) == 0;
}

MappedFile::~MappedFile()
{
    Close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_Data(std::exchange(other.m_Data, nullptr)), m_Size(std::exchange(other.m_Size, 0))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
}

bool MappedFile::Open(const std::string& path)
{
    Close();
    File file;
    if (!file.Open(path, OpenMode::Read))
        return false;
    // The mapping outlives the descriptor, so file may close on return.
    return Map(file);
}

bool MappedFile::Map(const File& file)
{
    Close();
    const int64_t size = file.Size();
    if (size <= 0)
    {
        // mmap rejects a length of zero, so an empty file is reported as EINVAL; for a negative
        // size, the errno from fstat stands.
        errno = size == 0 ? EINVAL : errno;
        return false;
    }
    void* data = ::mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
    if (data == MAP_FAILED)
        return false;
    m_Data = static_cast<const uint8_t*>(data);
    m_Size = static_cast<size_t>(size);
    return true;
}

void MappedFile::Close()
{
    // munmap needs the length that was mapped, so m_Data and m_Size are set and cleared together.
    if (m_Data)
    {
        ::munmap(const_cast<uint8_t*>(m_Data), m_Size);
        m_Data = nullptr;
        m_Size = 0;
    }
}

template <typename Container> static bool ReadAll(const std::string& path, Container& out)
{
    File file;
    if (!file.Open(path, OpenMode::Read))
        return false;
    const int64_t size = file.Size();
    if (size < 0)
        return false;
    // The stated size is only a first guess: /proc files and pipes state none, and a file may grow.
    size_t have = 0;
    // The spare byte lets a file of the stated size reach its end without growing the buffer: 10
    // bytes go into 11, and the next read returns 0. A /proc file stating 0 starts with 1 byte,
    // then grows to 4098.
    out.resize(static_cast<size_t>(size) + 1);
    for (;;)
    {
        if (have == out.size())
            out.resize(out.size() * 2 + 4096);
        const int64_t n = file.Read(out.data() + have, out.size() - have);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    // Drops the spare room, leaving exactly the bytes read.
    out.resize(have);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    return ReadAll(path, out);
}

bool ReadWholeFile(const std::string& path, std::string& out)
{
    return ReadAll(path, out);
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size)
{
    File file;
    return file.Open(path, OpenMode::Write) && file.Write(data, size);
}

#ifdef OB_TEST_HOOKS
namespace
{
// Atomic because the hook may be set on one thread while another is writing a file.
std::atomic<AtomicWriteHook> g_AtomicWriteHook{nullptr};
} // namespace

void SetAtomicWriteHook(AtomicWriteHook hook)
{
    g_AtomicWriteHook.store(hook);
}
#endif

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, int mode)
{
    // The new file's permissions: the caller's, else those of the file it replaces, else the usual
    // 0644 that the umask narrows (the kernel applies it to the create below).
    bool setMode = mode >= 0;
    if (!setMode)
    {
        struct stat existing
        {
        };
        if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        {
            mode = static_cast<int>(existing.st_mode & 07777);
            setMode = true;
        }
    }
    // The temporary name is the path, ".tmp" and six of these characters. Staying in the target's
    // directory keeps both names on one file system, which rename requires. The modulus leaves out
    // the string's terminator.
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        unsigned char random[6];
        if (!RandomBytes(random, sizeof random))
            return false;
        temp = path + ".tmp";
        for (const unsigned char r : random)
            temp += kLetters[r % (sizeof kLetters - 1)];
        // O_EXCL makes the create fail if the name exists, and the loop then draws another, up to
        // 100 times. When a mode is to be set, the file starts as 0600 so that it is never wider
        // than intended before the chmod.
        fd =
            ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, setMode ? 0600 : 0644);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    File file;
    ::close(fd);
    // chmod is not narrowed by the umask, so the mode is applied exactly. Flush comes before the
    // rename so that the new name does not reach the disk ahead of the contents.
    bool ok = (!setMode || ::chmod(temp.c_str(), static_cast<mode_t>(mode)) == 0) &&
              file.Open(temp, OpenMode::Write) && file.Write(data, size) && file.Flush();
    file.Close();
#ifdef OB_TEST_HOOKS
    // Runs when the temporary file is complete and the target is still untouched.
    if (const AtomicWriteHook hook = g_AtomicWriteHook.load(); ok && hook != nullptr)
        hook(path, temp);
#endif
    // rename replaces the target in one step: a reader opening the path gets the old contents or
    // the new, not a mixture.
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    // The target keeps its old contents; just the temporary file is removed.
    if (!ok)
    {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
    }
    return ok;
}

// Opens without O_TRUNC on purpose: nothing is emptied until the descriptor has passed the type
// and owner checks. Non-blocking mode is switched off again before the stream is handed out.
std::FILE* OpenPrivateFileForWriting(const std::string& path)
{
    // Non-blocking, so that a FIFO planted under the name cannot hold the open up.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info
    {
    };
    // Only a regular file of this user's is emptied and written; a FIFO or another's file is refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::fchmod(fd, 0600) != 0 || ::ftruncate(fd, 0) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    {
        const int saved = errno;
        ::close(fd);
        // Wrong type or owner is not a failed system call, so a zero errno is replaced by EPERM.
        errno = saved == 0 ? EPERM : saved;
        return nullptr;
    }
    // On success the stream owns the descriptor, and the caller's fclose closes both; on failure
    // it must be closed here.
    std::FILE* file = ::fdopen(fd, "w");
    if (!file)
        ::close(fd);
    return file;
}

// Raises the soft limit as far as the hard limit allows and never lowers it. Wanting 8192 with
// soft 1024 and hard 4096 sets 4096 and returns false: the limit was improved, but the wish was
// not met.
bool RaiseOpenFileLimit(uint64_t wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted)
    {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return false;
    }
    return limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted;
}

} // namespace os
