#pragma once
// Loopback HTTP clients for the bridge's tests.

#include "os/socket.h"

#include <string>

namespace bridge_test
{

// Sends the bytes, then reads until the server closes; "" when the connection fails.
inline std::string Exchange(int port, const std::string& request, bool closeSending = false)
{
    const os::SocketHandle s = os::ConnectTcp("127.0.0.1", port);
    if (s == os::kInvalidSocket)
        return std::string();
    os::SetReceiveTimeout(s, 20000);
    os::Send(s, request);
    if (closeSending)
        os::ShutdownSend(s);
    std::string reply;
    char buffer[4096];
    for (int64_t n; (n = os::Receive(s, buffer, sizeof buffer)) > 0;)
        reply.append(buffer, static_cast<size_t>(n));
    os::CloseSocket(s);
    return reply;
}

// The reply's body: what follows the empty line.
inline std::string Body(const std::string& reply)
{
    const size_t end = reply.find("\n\n");
    return end == std::string::npos ? std::string() : reply.substr(end + 2);
}

} // namespace bridge_test
