#include "os/single_instance.h"

#include "os/known_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace os
{

namespace
{

std::string NotifyText(const std::string& product)
{
    return "Notify" + product;
}

bool MakeAddress(const std::string& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string SingleInstanceLock::Folder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0')
        return runtime;
    const std::string folder = TempFolder() + "/ob-runtime-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat info = {};
    // Someone else's folder, or a link planted in the shared temporary folder, is not used.
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0)
        return std::string();
    return folder;
}

bool SingleInstanceLock::Acquire(const std::string& product)
{
    Release();
    m_Error.clear();
    m_Other = false;
    const std::string folder = Folder();
    if (folder.empty())
    {
        m_Error = "no private runtime folder";
        return false;
    }
    if (product.find('/') != std::string::npos)
    {
        m_Error = "product name holds a '/'";
        return false;
    }
    m_Product = product;
    const std::string lockPath = folder + "/" + product + "MutexOB";
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        m_Error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return false;
    }
    m_SocketPath = lockPath + ".sock";
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        close(fd);
        if (error != EWOULDBLOCK)
        {
            m_Error = "cannot lock " + lockPath + ": " + std::strerror(error);
            return false;
        }
        // Another instance runs: ask it to come to the front.
        sockaddr_un address;
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s >= 0 && MakeAddress(m_SocketPath, address) &&
            connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        {
            const std::string text = NotifyText(product);
            (void)!send(s, text.data(), text.size(), MSG_NOSIGNAL);
        }
        if (s >= 0)
            close(s);
        m_SocketPath.clear();
        m_Other = true;
        m_Error = "another instance holds " + lockPath;
        return false;
    }
    m_LockFd = fd;
    // The lock is ours, so any socket file left there is stale.
    unlink(m_SocketPath.c_str());
    sockaddr_un address;
    const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s >= 0 && MakeAddress(m_SocketPath, address) &&
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && listen(s, 4) == 0)
    {
        chmod(m_SocketPath.c_str(), 0600);
        m_ListenFd = s;
    }
    else if (s >= 0)
    {
        close(s);
    }
    return true;
}

bool SingleInstanceLock::PollNotify()
{
    if (m_ListenFd < 0)
        return false;
    bool notified = false;
    for (;;)
    {
        const int c = accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            break;
        // The sender writes its few bytes and closes; wait briefly for them.
        timeval timeout{0, 200000};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        const std::string expected = NotifyText(m_Product);
        std::string got;
        char buffer[256];
        while (got.size() <= expected.size())
        {
            const ssize_t n = recv(c, buffer, sizeof(buffer), 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        close(c);
        if (got == expected)
            notified = true;
    }
    return notified;
}

void SingleInstanceLock::Release()
{
    if (m_ListenFd >= 0)
    {
        close(m_ListenFd);
        m_ListenFd = -1;
        unlink(m_SocketPath.c_str());
    }
    if (m_LockFd >= 0)
    {
        close(m_LockFd);
        m_LockFd = -1;
    }
    m_SocketPath.clear();
}

} // namespace os
