#pragma once
// One running instance per product, in place of a named mutex and a broadcast window message: the
// first instance holds an flock'ed lock file "<product>MutexOB" in the user's runtime folder and
// listens on a local socket beside it; a later instance finds the lock taken, sends "Notify" and
// the product over the socket, and gives up. The first instance polls the socket each pass.
//
// The folder is $XDG_RUNTIME_DIR (the user's own); without it, a folder "ob-runtime-<uid>" of mode
// 0700 in the temporary folder, refused when it is not a folder of ours.

#include <string>

namespace os
{

class SingleInstanceLock
{
public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock() { Release(); }
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process is now the only instance of product; false when another one holds the
    // lock (it has been notified) or the lock file cannot be made (error() says why).
    bool Acquire(const std::string& product);
    // Whether another instance asked us to come to the front since the last call. Never blocks.
    bool PollNotify();
    // Gives up the lock and the socket.
    void Release();
    bool Held() const { return m_LockFd >= 0; }
    // After a failed Acquire: whether it failed because another instance holds the lock.
    bool AnotherInstanceRuns() const { return m_Other; }
    const std::string& Error() const { return m_Error; }

    // The folder of lock files and sockets ("" when no safe one exists).
    static std::string Folder();

private:
    int m_LockFd = -1;
    int m_ListenFd = -1;
    std::string m_SocketPath;
    std::string m_Product;
    std::string m_Error;
    bool m_Other = false;
};

} // namespace os
