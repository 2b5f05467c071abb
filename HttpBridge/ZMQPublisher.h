#pragma once
// The bus publisher: one ZeroMQ PUB socket on the first free loopback port from 9600 to 9700. The
// shell subscribes to it; nothing is ever received.

#include "F2PLogSource/F2PLogSource.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zmq
{
class context_t;
class socket_t;
} // namespace zmq

class ZMQPublisher : public F2PLogSource
{
public:
    static constexpr int kFirstPort = 9600;
    static constexpr int kLastPort = 9700;

    // The process's publisher, created on first use.
    static ZMQPublisher& Instance();

    ZMQPublisher();
    ~ZMQPublisher() override; // stops the publisher

    // Binds the first free port. False when already started, or when no port was free (the socket
    // is then kept, so publishing still succeeds locally and reaches nobody).
    bool Start();
    bool Stop();
    // Sends the bytes as one message without waiting; with no subscriber the message is dropped.
    bool PublishMessage(const char* data, size_t length);

    // The bound port, or -1 until a bind succeeded.
    int Port() const { return m_Port; }
    // The socket's ZMQ_LAST_ENDPOINT, "" without a socket.
    std::string LastEndpoint() const;

private:
    std::unique_ptr<zmq::context_t> m_Context;
    std::unique_ptr<zmq::socket_t> m_Socket;
    int m_Port = -1;
};
