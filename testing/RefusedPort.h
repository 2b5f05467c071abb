#pragma once
// A loopback port that refuses connections: bound, never listening, held until the object goes.
// Its address is never handed out to another listener meanwhile, so "refused" does not depend on luck.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testing_support
{

class RefusedPort
{
public:
    RefusedPort()
    {
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t size = sizeof addr;
        ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&addr), &size);
        m_Port = ntohs(addr.sin_port);
    }
    ~RefusedPort() { ::close(m_Socket); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    std::string Url(const std::string& target) const
    {
        return "http://127.0.0.1:" + std::to_string(m_Port) + target;
    }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
};

} // namespace testing_support
