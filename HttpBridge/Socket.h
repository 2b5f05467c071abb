#pragma once
// The web server's sockets. A Socket is a TCP handle that copies share: the last copy to go away
// closes it. SocketServer is the listening socket. Failures are thrown as plain texts.

#include "os/socket.h"

#include <atomic>
#include <cstddef>
#include <string>

class Socket
{
public:
    // The longest line ReceiveLine accepts, line feed included.
    static constexpr size_t kMaxLineLength = 16 * 1024;

    Socket() = default; // no connection
    explicit Socket(os::SocketHandle handle);
    Socket(const Socket& other);
    Socket& operator=(const Socket& other);
    virtual ~Socket();

    bool IsValid() const;
    os::SocketHandle Handle() const;

    // Reads one byte at a time up to and including a line feed. Returns "" (dropping what was read)
    // when the peer closes first, a receive fails or times out, or the line grows past maxLength.
    std::string ReceiveLine(size_t maxLength = kMaxLineLength);
    // The text and one line feed, in one send.
    void SendLine(const std::string& text);
    void SendBytes(const std::string& text);
    // Closes the handle for every copy.
    void Close();

private:
    struct Shared
    {
        std::atomic<int> m_Uses{1};
        std::atomic<os::SocketHandle> m_Handle{os::kInvalidSocket};
    };
    void Release();

    Shared* m_Shared = nullptr;
};

class SocketServer : public Socket
{
public:
    static constexpr int kBacklog = 5;

    // Listens on 127.0.0.1:port (0 picks a free port). Throws "INVALID_SOCKET" when the socket cannot
    // be created or bound.
    explicit SocketServer(int port, const std::string& address = "127.0.0.1");

    // A new connection, or an invalid Socket when none was ready. Throws "Invalid Socket" when the
    // listening socket has failed.
    Socket Accept();
    int Port() const;
    // Makes a blocked Accept fail, which ends the server's loop.
    void Shutdown();
};
