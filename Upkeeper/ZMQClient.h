#pragma once
// The updater's bus client: a REQ socket to the shell's reply socket on the local host, carrying
// short text notices ("progress ...", "DownloadFinish", "completed"). No notice is required to
// arrive: every failure is a false result and the update goes on.

#include <zmq.hpp>

#include <cstddef>
#include <string>

class ZMQClient
{
public:
    // Context with two I/O threads; REQ socket connected to "tcp://localhost:<port>".
    explicit ZMQClient(int port);
    virtual ~ZMQClient();
    ZMQClient(const ZMQClient&) = delete;
    ZMQClient& operator=(const ZMQClient&) = delete;

    // Sends length bytes of text (its NUL included) as one message and waits for one reply within
    // the receive time-out. True when a non-empty reply arrived. After a missed reply the REQ
    // socket still owes that reply: the next hand-over is refused, and its wait takes the late reply.
    bool Send(const char* text, size_t length);
    // Send(text with its terminating NUL).
    bool SendNotice(const std::string& text) { return Send(text.c_str(), text.size() + 1); }

    // ZMQ_SNDTIMEO and ZMQ_RCVTIMEO in milliseconds. False when the socket refuses them.
    bool SetTimeouts(int sendMs, int receiveMs);
    // False when the socket could not be created or connected.
    bool IsConnected() const { return m_Socket.handle() != nullptr; }

    static constexpr size_t kReplyBufferSize = 10240;

private:
    zmq::context_t m_Context;
    zmq::socket_t m_Socket;
};
