#pragma once
// Helpers of the tests that use the bridge's own ports; CTest runs them one at a time.

#include "os/socket.h"

#include <zmq.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bridge_test
{

// True when every port can be listened on now.
inline bool PortsFree(const std::vector<int>& ports)
{
    for (int port : ports)
    {
        const os::SocketHandle s = os::ListenTcp("127.0.0.1", port, 1);
        if (s == os::kInvalidSocket)
            return false;
        os::CloseSocket(s);
    }
    return true;
}

// Holds a port taken for the length of a test.
class TakenPort
{
public:
    explicit TakenPort(int port) : m_Handle(os::ListenTcp("127.0.0.1", port, 1)) {}
    ~TakenPort() { os::CloseSocket(m_Handle); }
    bool Taken() const { return m_Handle != os::kInvalidSocket; }

private:
    os::SocketHandle m_Handle;
};

// The shell's side of the bus: a SUB socket for every message.
class Subscriber
{
public:
    explicit Subscriber(int port)
    {
        m_Socket.set(zmq::sockopt::subscribe, "");
        zmq_socket_monitor(m_Socket.handle(), "inproc://subscriber-monitor", ZMQ_EVENT_HANDSHAKE_SUCCEEDED);
        m_Monitor.connect("inproc://subscriber-monitor");
        m_Socket.connect("tcp://127.0.0.1:" + std::to_string(port));
    }
    // Waits for the handshake with the publisher, then a little for the subscription to reach it:
    // a PUB socket drops what it sends before it knows of a subscriber.
    bool WaitSubscribed(int timeoutMs)
    {
        m_Monitor.set(zmq::sockopt::rcvtimeo, timeoutMs);
        zmq::message_t event;
        if (!m_Monitor.recv(event))
            return false;
        zmq::message_t address;
        (void)m_Monitor.recv(address);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return true;
    }
    std::optional<std::string> Receive(int timeoutMs)
    {
        m_Socket.set(zmq::sockopt::rcvtimeo, timeoutMs);
        zmq::message_t message;
        if (!m_Socket.recv(message))
            return std::nullopt;
        return message.to_string();
    }

private:
    zmq::context_t m_Context{1};
    zmq::socket_t m_Socket{m_Context, zmq::socket_type::sub};
    zmq::socket_t m_Monitor{m_Context, zmq::socket_type::pair};
};

} // namespace bridge_test
