#include "os/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace os
{

namespace
{

bool MakeAddress(const std::string& address, int port, sockaddr_in& out)
{
    if (port < 0 || port > 65535)
    {
        errno = EINVAL;
        return false;
    }
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, address.c_str(), &out.sin_addr) != 1)
    {
        errno = EINVAL;
        return false;
    }
    return true;
}

void CloseKeepingErrno(SocketHandle socket)
{
    const int saved = errno;
    ::close(socket);
    errno = saved;
}

bool LocalName(SocketHandle socket, sockaddr_in& out)
{
    socklen_t length = sizeof out;
    return ::getsockname(socket, reinterpret_cast<sockaddr*>(&out), &length) == 0 &&
           out.sin_family == AF_INET;
}

} // namespace

SocketHandle ListenTcp(const std::string& address, int port, int backlog)
{
    sockaddr_in where{};
    if (!MakeAddress(address, port, where))
        return kInvalidSocket;
    const SocketHandle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return kInvalidSocket;
    const int on = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 || ::listen(s, backlog) != 0)
    {
        CloseKeepingErrno(s);
        return kInvalidSocket;
    }
    return s;
}

AcceptResult AcceptTcp(SocketHandle listener, SocketHandle& connection)
{
    connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0)
        return AcceptResult::Accepted;
    connection = kInvalidSocket;
    switch (errno)
    {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINTR:
    // Linux reports errors of the pending connection through accept; the listener is fine.
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
        return AcceptResult::NoConnection;
    default:
        return AcceptResult::Failed;
    }
}

SocketHandle ConnectTcp(const std::string& address, int port)
{
    sockaddr_in where{};
    if (!MakeAddress(address, port, where))
        return kInvalidSocket;
    const SocketHandle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return kInvalidSocket;
    int rc;
    do
    {
        rc = ::connect(s, reinterpret_cast<const sockaddr*>(&where), sizeof where);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
    {
        CloseKeepingErrno(s);
        return kInvalidSocket;
    }
    return s;
}

int64_t Receive(SocketHandle socket, void* data, size_t size)
{
    ssize_t n;
    do
    {
        n = ::recv(socket, data, size, 0);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int64_t>(n);
}

bool Send(SocketHandle socket, const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::send(socket, bytes, size, MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Send(SocketHandle socket, const std::string& text)
{
    return Send(socket, text.data(), text.size());
}

bool SetReceiveTimeout(SocketHandle socket, uint32_t ms)
{
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(ms / 1000);
    tv.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    return ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

void ShutdownSocket(SocketHandle socket)
{
    ::shutdown(socket, SHUT_RDWR);
}

void ShutdownSend(SocketHandle socket)
{
    ::shutdown(socket, SHUT_WR);
}

void CloseSocket(SocketHandle socket)
{
    if (socket >= 0)
        ::close(socket);
}

std::string LocalAddress(SocketHandle socket)
{
    sockaddr_in where{};
    char text[INET_ADDRSTRLEN] = {};
    if (!LocalName(socket, where) || !::inet_ntop(AF_INET, &where.sin_addr, text, sizeof text))
        return std::string();
    return text;
}

int LocalPort(SocketHandle socket)
{
    sockaddr_in where{};
    if (!LocalName(socket, where))
        return -1;
    return ntohs(where.sin_port);
}

bool ResolveStreamHost(const std::string& host, const std::string& service, std::vector<StreamAddress>& out)
{
    out.clear();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &results) != 0)
        return false;
    for (const addrinfo* entry = results; entry != nullptr; entry = entry->ai_next)
        out.push_back({entry->ai_family, entry->ai_socktype, entry->ai_protocol});
    ::freeaddrinfo(results);
    return true;
}

bool CanOpenSocket(const StreamAddress& address)
{
    const int handle = ::socket(address.family, address.socketType | SOCK_CLOEXEC, address.protocol);
    if (handle < 0)
        return false;
    ::close(handle);
    return true;
}

} // namespace os
