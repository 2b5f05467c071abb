#include "Upkeeper/UpkeeperCommonFunk.h"
#include "Upkeeper/ZMQClient.h"

#include "F2PLogSource/F2PBaseLogListener.h"
#include "F2PLogSource/F2PLogManager.h"
#include "os/clock.h"

#include <gtest/gtest.h>
#include <zmq.hpp>

#include <mutex>
#include <thread>

namespace
{

// Stands in for the shell: a REP socket on a free loopback port that answers a script of replies.
class ShellPeer
{
public:
    struct Step
    {
        std::string reply;
        int delayMs = 0; // before replying
    };

    ShellPeer() : m_Socket(m_Context, zmq::socket_type::rep)
    {
        m_Socket.set(zmq::sockopt::linger, 0);
        m_Socket.set(zmq::sockopt::rcvtimeo, 10000);
        m_Socket.bind("tcp://127.0.0.1:*");
        const std::string endpoint = m_Socket.get(zmq::sockopt::last_endpoint);
        m_Port = std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
    }
    ~ShellPeer() { Join(); }

    int Port() const { return m_Port; }

    void Serve(std::vector<Step> steps)
    {
        m_Thread = std::thread(
            [this, steps = std::move(steps)]
            {
                for (const Step& step : steps)
                {
                    zmq::message_t message;
                    if (!m_Socket.recv(message))
                        return;
                    m_Received.push_back(message.to_string());
                    os::SleepMs(static_cast<uint32_t>(step.delayMs));
                    m_Socket.send(zmq::buffer(step.reply), zmq::send_flags::none);
                }
            });
    }
    // What arrived, once the script has run.
    const std::vector<std::string>& Received()
    {
        Join();
        return m_Received;
    }

private:
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }

    zmq::context_t m_Context;
    zmq::socket_t m_Socket;
    int m_Port = 0;
    std::thread m_Thread;
    std::vector<std::string> m_Received;
};

class CaptureListener : public F2PBaseLogListener
{
public:
    CaptureListener()
        : F2PBaseLogListener({kF2PFieldSourceFullName, kF2PFieldFunction, kF2PFieldMessage}, 3, 3)
    {
    }
    ~CaptureListener() override { Detach(); }
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lines;
    }

protected:
    void Write(std::string_view line) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.emplace_back(line);
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

std::string WithNul(const std::string& text)
{
    return text + '\0';
}

TEST(ZMQClient, ProgressNoticesReachTheShellAndTheLog)
{
    CaptureListener listener;
    F2PLogManager::Instance().AddListener(&listener);

    ShellPeer shell;
    shell.Serve({{"ok"}, {std::string(20000, 'r')}, {"ok"}});
    ZMQClient client(shell.Port());
    ASSERT_TRUE(client.IsConnected());
    ASSERT_TRUE(client.SetTimeouts(2000, 2000));

    // Nothing while either count is still 0.
    EXPECT_EQ(progress_cb_func(&client, 0, 16384, 0, 0), 0);
    EXPECT_EQ(progress_cb_func(&client, 20971520, 0, 0, 0), 0);
    EXPECT_EQ(progress_cb_func(&client, 20971520, 524288, 0, 0), 0);
    EXPECT_TRUE(client.SendNotice("DownloadFinish")); // a reply over the buffer is cut, not refused
    EXPECT_TRUE(client.SendNotice("completed"));
    EXPECT_EQ(shell.Received(), (std::vector<std::string>{WithNul("progress 524288 2.09715e+007"),
                                                          WithNul("DownloadFinish"), WithNul("completed")}));

    ASSERT_TRUE(F2PLogManager::Instance().Flush(5000));
    F2PLogManager::Instance().RemoveListener(&listener);
    const std::vector<std::string> lines = listener.Lines();
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), " General progress_cb_func progress 524288 2.09715e+007\n"), 1)
        << testing::PrintToString(lines);
}

TEST(ZMQClient, EmptyReplyIsFalse)
{
    ShellPeer shell;
    shell.Serve({{""}, {"ok"}});
    ZMQClient client(shell.Port());
    client.SetTimeouts(2000, 2000);
    EXPECT_FALSE(client.SendNotice("one"));
    EXPECT_TRUE(client.SendNotice("two"));
}

TEST(ZMQClient, SilentShellCostsTheReceiveTimeOut)
{
    // A shell that takes the request and never answers. A port given up by a closed peer would not
    // do: under a parallel test run another program may bind it again and answer.
    ShellPeer silent;
    ZMQClient client(silent.Port());
    ASSERT_TRUE(client.SetTimeouts(2000, 2000));
    const uint64_t start = os::MonotonicMs();
    EXPECT_FALSE(client.SendNotice("progress 1 2"));
    EXPECT_GE(os::MonotonicMs() - start, 1900u);
    // Without a client socket every notice is simply false.
    EXPECT_FALSE(ZMQClient(-1).SendNotice("x"));
}

TEST(ZMQClient, LateReplyIsTakenByTheNextNoticesWait)
{
    ShellPeer shell;
    shell.Serve({{"late", 1500}, {"ok"}});
    ZMQClient client(shell.Port());
    ASSERT_TRUE(client.SetTimeouts(1000, 1000));
    EXPECT_FALSE(client.SendNotice("one"));  // the reply comes after the wait
    EXPECT_TRUE(client.SendNotice("two"));   // refused, but its wait receives the late reply
    EXPECT_TRUE(client.SendNotice("three")); // in step again
    EXPECT_EQ(shell.Received(), (std::vector<std::string>{WithNul("one"), WithNul("three")}));
}

} // namespace
