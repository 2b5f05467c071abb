#include "HttpBridge/ZMQPublisher.h"

#include "F2PLogSource/F2PLogManager.h"

#include <zmq.hpp>

#include <cstdio>
#include <cstring>

ZMQPublisher& ZMQPublisher::Instance()
{
    static ZMQPublisher publisher;
    return publisher;
}

ZMQPublisher::ZMQPublisher()
{
    F2PLogSource::AddLogger(F2PLogManager::Instance(), *this);
}

ZMQPublisher::~ZMQPublisher()
{
    Stop();
}

bool ZMQPublisher::Start()
{
    if (m_Context || m_Socket)
    {
        F2P_LOG(*this, kF2PLogWarn, 1, "ZMQPublisher::Start", "Try start alredy started");
        return false;
    }
    m_Context = std::make_unique<zmq::context_t>(1);
    m_Socket = std::make_unique<zmq::socket_t>(*m_Context, zmq::socket_type::pub);
    for (int port = kFirstPort;;)
    {
        char endpoint[64];
        // Loopback only: whoever can reach this port can make the shell act.
        std::snprintf(endpoint, sizeof endpoint, "tcp://127.0.0.1:%d", port);
        try
        {
            m_Socket->bind(endpoint);
            F2P_LOG(*this, kF2PLogInfo, 1, "ZMQPublisher::Start", "Started on " + std::to_string(port));
            m_Port = port;
            return true;
        }
        catch (const zmq::error_t&)
        {
        }
        char handle[32];
        std::snprintf(handle, sizeof handle, "%p", m_Socket->handle());
        F2P_LOG(*this, kF2PLogErr, 0, "ZMQPublisher::Start",
                std::string("Error bind soket ") + handle + " on port " + std::to_string(port));
        if (++port > kLastPort)
        {
            F2P_LOG(*this, kF2PLogCrit, 0, "ZMQPublisher::Start", " Json RPC server unable buind port");
            return false;
        }
    }
}

bool ZMQPublisher::Stop()
{
    if (m_Socket && m_Context)
    {
        F2P_LOG(*this, kF2PLogInfo, 1, "ZMQPublisher::Stop", "Stoping...");
        m_Socket->close();
        m_Socket.reset();
        m_Context->close();
        m_Context.reset();
        F2P_LOG(*this, kF2PLogInfo, 1, "ZMQPublisher::Stop", "Stopped.");
        return true;
    }
    F2P_LOG(*this, kF2PLogWarn, 1, "ZMQPublisher::Stop", "Try stop alredy stopped");
    return false;
}

bool ZMQPublisher::PublishMessage(const char* data, size_t length)
{
    if (m_Socket && m_Context)
    {
        try
        {
            m_Socket->send(zmq::const_buffer(data, length), zmq::send_flags::dontwait);
        }
        catch (const zmq::error_t&)
        {
        }
        F2P_LOG(*this, kF2PLogInfo, 0, "ZMQPublisher::PublishMessage",
                "Send message " + std::string(data, strnlen(data, length)));
        return true;
    }
    F2P_LOG(*this, kF2PLogWarn, 0, "ZMQPublisher::PublishMessage", "Try publich message by stopped server");
    return false;
}

std::string ZMQPublisher::LastEndpoint() const
{
    if (!m_Socket)
        return std::string();
    return m_Socket->get(zmq::sockopt::last_endpoint);
}
