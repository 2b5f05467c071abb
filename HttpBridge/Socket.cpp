#include "HttpBridge/Socket.h"

Socket::Socket(os::SocketHandle handle) : m_Shared(new Shared)
{
    m_Shared->m_Handle = handle;
}

Socket::Socket(const Socket& other) : m_Shared(other.m_Shared)
{
    if (m_Shared)
        m_Shared->m_Uses.fetch_add(1);
}

Socket& Socket::operator=(const Socket& other)
{
    if (m_Shared != other.m_Shared)
    {
        if (other.m_Shared)
            other.m_Shared->m_Uses.fetch_add(1);
        Release();
        m_Shared = other.m_Shared;
    }
    return *this;
}

Socket::~Socket()
{
    Release();
}

void Socket::Release()
{
    if (m_Shared && m_Shared->m_Uses.fetch_sub(1) == 1)
    {
        os::CloseSocket(m_Shared->m_Handle.exchange(os::kInvalidSocket));
        delete m_Shared;
    }
    m_Shared = nullptr;
}

bool Socket::IsValid() const
{
    return Handle() != os::kInvalidSocket;
}

os::SocketHandle Socket::Handle() const
{
    return m_Shared ? m_Shared->m_Handle.load() : os::kInvalidSocket;
}

std::string Socket::ReceiveLine(size_t maxLength)
{
    std::string line;
    const os::SocketHandle handle = Handle();
    for (;;)
    {
        char byte;
        if (os::Receive(handle, &byte, 1) != 1)
            return std::string();
        if (line.size() >= maxLength)
            return std::string();
        line += byte;
        if (byte == '\n')
            return line;
    }
}

void Socket::SendLine(const std::string& text)
{
    os::Send(Handle(), text + "\n");
}

void Socket::SendBytes(const std::string& text)
{
    os::Send(Handle(), text);
}

void Socket::Close()
{
    if (m_Shared)
        os::CloseSocket(m_Shared->m_Handle.exchange(os::kInvalidSocket));
}

SocketServer::SocketServer(int port, const std::string& address)
    : Socket(os::ListenTcp(address, port, kBacklog))
{
    if (!IsValid())
        throw "INVALID_SOCKET";
}

Socket SocketServer::Accept()
{
    os::SocketHandle connection = os::kInvalidSocket;
    switch (os::AcceptTcp(Handle(), connection))
    {
    case os::AcceptResult::Accepted:
        return Socket(connection);
    case os::AcceptResult::NoConnection:
        return Socket();
    case os::AcceptResult::Failed:
        break;
    }
    throw "Invalid Socket";
}

int SocketServer::Port() const
{
    return os::LocalPort(Handle());
}

void SocketServer::Shutdown()
{
    os::ShutdownSocket(Handle());
}
