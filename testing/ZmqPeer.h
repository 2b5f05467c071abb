#pragma once
// A ZeroMQ peer for loopback tests: one socket of the given type bound to an ephemeral port on
// 127.0.0.1, with its own context that the code under test may share. Header-only; the test program
// must link cppzmq.

#include <zmq.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testing_support
{

class ZmqPeer
{
public:
    explicit ZmqPeer(int type) : m_Socket(m_Context, type)
    {
        m_Socket.set(zmq::sockopt::linger, 0);
        m_Socket.bind("tcp://127.0.0.1:*");
        m_Endpoint = m_Socket.get(zmq::sockopt::last_endpoint);
    }

    zmq::context_t& Context() { return m_Context; }
    zmq::socket_t& Socket() { return m_Socket; }
    // "tcp://127.0.0.1:<port>"
    const std::string& Endpoint() const { return m_Endpoint; }

    // One multipart message; false when it cannot be queued within a second.
    bool Send(const std::vector<std::string>& frames)
    {
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const auto flags = i + 1 < frames.size() ? zmq::send_flags::sndmore : zmq::send_flags::none;
            if (!Poll(ZMQ_POLLOUT, std::chrono::seconds(1)) ||
                !m_Socket.send(zmq::buffer(frames[i]), flags | zmq::send_flags::dontwait))
                return false;
        }
        return true;
    }

    // The next whole message, or nothing when none arrives within the time-out.
    std::optional<std::vector<std::string>>
    Receive(std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        if (!Poll(ZMQ_POLLIN, timeout))
            return std::nullopt;
        std::vector<std::string> frames;
        for (;;)
        {
            zmq::message_t frame;
            if (!m_Socket.recv(frame, zmq::recv_flags::none))
                return std::nullopt;
            frames.push_back(frame.to_string());
            if (!frame.more())
                return frames;
        }
    }

private:
    bool Poll(short events, std::chrono::milliseconds timeout)
    {
        zmq::pollitem_t item{m_Socket.handle(), 0, events, 0};
        return zmq::poll(&item, 1, timeout) > 0;
    }

    zmq::context_t m_Context;
    zmq::socket_t m_Socket;
    std::string m_Endpoint;
};

} // namespace testing_support
