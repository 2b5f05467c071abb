#pragma once
// The shell's end of the bus for tests: a REP socket on an ephemeral loopback port served by a thread
// of its own, which records every request (its zero byte included) and answers each with what the
// test's handler returns. Header-only; the test program must link cppzmq and styled_json.

#include "testing/TempDir.h"
#include "testing/ZmqPeer.h"

#include "StyledJson/BusMessage.h"

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support
{

class ShellPeer
{
public:
    struct Answer
    {
        std::string json;                   // sent followed by the two bytes the client skips
        std::chrono::milliseconds delay{0}; // before answering
    };
    // The request's class, method and params, parsed.
    struct Request
    {
        std::string bytes;
        std::string className;
        std::string method;
        Json::Value params;
    };
    using Handler = std::function<Answer(const Request&)>;

    ShellPeer() : m_Peer(ZMQ_REP) {}
    ~ShellPeer() { Stop(); }

    int Port() const { return std::stoi(m_Peer.Endpoint().substr(m_Peer.Endpoint().rfind(':') + 1)); }
    // Writes "VestraSDKData.bin" with the port into folder.
    void WritePortFile(const TempDir& folder) const
    {
        folder.Write("VestraSDKData.bin", std::to_string(Port()) + "\n");
    }

    // Starts serving; every request gets handler's answer.
    void Serve(Handler handler)
    {
        m_Handler = std::move(handler);
        m_Thread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }

    std::vector<Request> Requests()
    {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }
    // The requests of one class and method.
    std::vector<Request> Requests(const std::string& className, const std::string& method)
    {
        std::vector<Request> found;
        for (Request& r : Requests())
            if (r.className == className && r.method == method)
                found.push_back(std::move(r));
        return found;
    }

    // Requests answered so far (a reply to a client that gave up counts too).
    int Answered() const { return m_Answered; }

private:
    void Run()
    {
        while (!m_Stop)
        {
            auto message = m_Peer.Receive(std::chrono::milliseconds(20));
            if (!message)
                continue;
            Request request;
            request.bytes = message->front();
            BusRequest parsed;
            std::string error;
            if (ReadBusRequest(request.bytes, parsed, error))
            {
                request.className = parsed.className;
                request.method = parsed.method;
                request.params = parsed.params;
            }
            {
                std::lock_guard lock(m_Mutex);
                m_Requests.push_back(request);
            }
            const Answer answer = m_Handler(request);
            const auto until = std::chrono::steady_clock::now() + answer.delay;
            while (!m_Stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_Peer.Send({FrameBusReply(answer.json)});
            ++m_Answered;
        }
    }

    ZmqPeer m_Peer;
    Handler m_Handler;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Answered{0};
    std::mutex m_Mutex;
    std::vector<Request> m_Requests;
};

} // namespace testing_support
