#include "Upkeeper/ZMQClient.h"

#include <array>

ZMQClient::ZMQClient(int port)
{
    try
    {
        m_Context.set(zmq::ctxopt::io_threads, 2);
        m_Socket = zmq::socket_t(m_Context, zmq::socket_type::req);
        // Unanswered notices are dropped when the client goes, so closing never waits on the shell.
        m_Socket.set(zmq::sockopt::linger, 0);
        m_Socket.connect("tcp://localhost:" + std::to_string(port));
    }
    catch (const zmq::error_t&)
    {
        m_Socket.close();
    }
}

ZMQClient::~ZMQClient()
{
    m_Socket.close();
}

bool ZMQClient::SetTimeouts(int sendMs, int receiveMs)
{
    if (!IsConnected())
        return false;
    try
    {
        m_Socket.set(zmq::sockopt::sndtimeo, sendMs);
        m_Socket.set(zmq::sockopt::rcvtimeo, receiveMs);
        return true;
    }
    catch (const zmq::error_t&)
    {
        return false;
    }
}

bool ZMQClient::Send(const char* text, size_t length)
{
    if (!IsConnected())
        return false;
    try
    {
        const zmq::send_result_t sent = m_Socket.send(zmq::const_buffer(text, length), zmq::send_flags::none);
        if (sent && *sent == 0)
            return false;
    }
    catch (const zmq::error_t&)
    {
        // Refused: the socket still waits for an earlier reply, which the wait below may take.
    }

    static std::array<char, kReplyBufferSize> buffer;
    try
    {
        const zmq::recv_buffer_result_t reply =
            m_Socket.recv(zmq::mutable_buffer(buffer.data(), buffer.size()));
        if (!reply)
            return false;
        // Further parts of a multi-part reply would keep the socket from sending again.
        while (m_Socket.get(zmq::sockopt::rcvmore))
        {
            zmq::message_t rest;
            if (!m_Socket.recv(rest))
                break;
        }
        return reply->size >= 1;
    }
    catch (const zmq::error_t&)
    {
        return false;
    }
}
