#include "F2PLogSource/tests/CaptureListener.h"
#include "FixedPorts.h"
#include "HttpBridge/ZMQPublisher.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using bridge_test::PortsFree;
using bridge_test::Subscriber;
using bridge_test::TakenPort;

class PublisherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PortsFree({9600, 9601}))
            GTEST_SKIP() << "ports 9600 and 9601 are in use on this machine";
        F2PLogManager::Instance().AddListener(&m_Log);
    }
    std::vector<std::string> Messages()
    {
        F2PLogManager::Instance().Flush(5000);
        std::vector<std::string> messages;
        for (const std::string& line : m_Log.Lines())
            messages.push_back(line.substr(0, line.size() - 1));
        return messages;
    }
    size_t Count(const std::string& prefix)
    {
        size_t n = 0;
        for (const std::string& m : Messages())
            n += m.rfind(prefix, 0) == 0;
        return n;
    }

    CaptureListener m_Log{{kF2PFieldLevelName, kF2PFieldFunction, kF2PFieldMessage}, 3, 3};
};

TEST_F(PublisherTest, StartsOnLoopbackPublishesAndStops)
{
    ZMQPublisher publisher;
    EXPECT_EQ(publisher.Port(), -1);
    ASSERT_TRUE(publisher.Start());
    EXPECT_EQ(publisher.Port(), 9600);
    EXPECT_EQ(publisher.LastEndpoint(), "tcp://127.0.0.1:9600");
    EXPECT_FALSE(publisher.Start());

    // A new subscriber misses what was sent before its subscription arrived: probe until one lands.
    Subscriber shell(9600);
    const std::string probe("probe\0", 6);
    bool arrived = false;
    for (int i = 0; i < 100 && !arrived; ++i)
    {
        publisher.PublishMessage(probe.data(), probe.size());
        arrived = shell.Receive(50).has_value();
    }
    ASSERT_TRUE(arrived);
    while (shell.Receive(100))
    {
    }
    const std::string message("{\n\t\"x\" : 1\n}\n\0", 15);
    EXPECT_TRUE(publisher.PublishMessage(message.data(), message.size()));
    EXPECT_EQ(shell.Receive(5000), message);

    EXPECT_TRUE(publisher.Stop());
    EXPECT_FALSE(publisher.Stop());
    EXPECT_FALSE(publisher.PublishMessage(message.data(), message.size()));
    EXPECT_EQ(publisher.Port(), 9600);

    const auto messages = Messages();
    const std::vector<std::string> expectedTail = {
        // The log drops the text's one trailing line feed.
        " INFO ZMQPublisher::PublishMessage Send message {\n\t\"x\" : 1\n}",
        " INFO ZMQPublisher::Stop Stoping...",
        " INFO ZMQPublisher::Stop Stopped.",
        " WARN ZMQPublisher::Stop Try stop alredy stopped",
        " WARN ZMQPublisher::PublishMessage Try publich message by stopped server",
    };
    ASSERT_GE(messages.size(), expectedTail.size());
    EXPECT_EQ(std::vector<std::string>(messages.end() - 5, messages.end()), expectedTail);
    EXPECT_EQ(Count(" INFO ZMQPublisher::Start Started on 9600"), 1u);
    EXPECT_EQ(Count(" WARN ZMQPublisher::Start Try start alredy started"), 1u);
}

TEST_F(PublisherTest, ATakenPortMovesItToTheNextAfterOneError)
{
    TakenPort taken(9600);
    ASSERT_TRUE(taken.Taken());
    ZMQPublisher publisher;
    ASSERT_TRUE(publisher.Start());
    EXPECT_EQ(publisher.Port(), 9601);
    EXPECT_EQ(Count(" ERR ZMQPublisher::Start Error bind soket 0x"), 1u);
    const auto messages = Messages();
    const auto error =
        std::find_if(messages.begin(), messages.end(),
                     [](const std::string& m) { return m.find("Error bind soket") != std::string::npos; });
    ASSERT_NE(error, messages.end());
    EXPECT_NE(error->find(" on port 9600"), std::string::npos);
}

TEST_F(PublisherTest, WithNoFreePortItKeepsItsSocketAndPublishesToNobody)
{
    std::vector<std::unique_ptr<TakenPort>> taken;
    for (int port = ZMQPublisher::kFirstPort; port <= ZMQPublisher::kLastPort; ++port)
    {
        taken.push_back(std::make_unique<TakenPort>(port));
        if (!taken.back()->Taken())
            GTEST_SKIP() << "port " << port << " is in use on this machine";
    }
    ZMQPublisher publisher;
    EXPECT_FALSE(publisher.Start());
    EXPECT_EQ(publisher.Port(), -1);
    EXPECT_EQ(Count(" ERR ZMQPublisher::Start Error bind soket "), 101u);
    EXPECT_EQ(Count(" CRIT ZMQPublisher::Start  Json RPC server unable buind port"), 1u);
    EXPECT_TRUE(publisher.PublishMessage("x", 2));
    EXPECT_FALSE(publisher.Start());
}

} // namespace
