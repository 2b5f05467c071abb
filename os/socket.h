#pragma once
// IPv4 TCP sockets, what Winsock gives Windows code. Handles are plain descriptors; nothing here owns
// them. Sends never raise SIGPIPE: a peer that went away is an ordinary send failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os
{

using SocketHandle = int;
constexpr SocketHandle kInvalidSocket = -1;

// A listening socket bound to address:port ("127.0.0.1", or "0.0.0.0" for every interface; port 0
// picks a free one). Addresses are reusable while old connections linger in TIME_WAIT, as on
// Windows, but a port another socket listens on cannot be taken. kInvalidSocket on failure (errno).
SocketHandle ListenTcp(const std::string& address, int port, int backlog);

enum class AcceptResult
{
    Accepted,
    NoConnection, // would block, interrupted, or the pending connection failed before it was taken
    Failed,       // the listening socket itself is unusable (closed, shut down, out of descriptors)
};
AcceptResult AcceptTcp(SocketHandle listener, SocketHandle& connection);

// A connected socket, or kInvalidSocket (errno).
SocketHandle ConnectTcp(const std::string& address, int port);

// Bytes received (>0), 0 when the peer closed its side, -1 on an error or a receive time-out.
int64_t Receive(SocketHandle socket, void* data, size_t size);
// True when every byte was handed to the system.
bool Send(SocketHandle socket, const void* data, size_t size);
bool Send(SocketHandle socket, const std::string& text);

// Receive time-out in milliseconds; 0 waits for ever.
bool SetReceiveTimeout(SocketHandle socket, uint32_t ms);
// Ends both directions; a thread blocked in accept or receive on the socket returns.
void ShutdownSocket(SocketHandle socket);
// Ends the sending direction only; the peer reads the end of the stream.
void ShutdownSend(SocketHandle socket);
void CloseSocket(SocketHandle socket);

// The bound address ("127.0.0.1") and port of a socket; "" and -1 on failure.
std::string LocalAddress(SocketHandle socket);
int LocalPort(SocketHandle socket);

// One result of a name resolution: what a socket for it is made of.
struct StreamAddress
{
    int family = 0;
    int socketType = 0;
    int protocol = 0;
};

// Resolves host and service (a port number or name) for TCP stream sockets of any address family,
// in the resolver's order. False when resolution fails; true with an empty list is possible.
bool ResolveStreamHost(const std::string& host, const std::string& service, std::vector<StreamAddress>& out);
// Creates a socket of the address's kind and closes it at once, never connecting: true when the
// system could make one.
bool CanOpenSocket(const StreamAddress& address);

} // namespace os
