#include "../BridgeTestHelpers.h"
#include "FixedPorts.h"
#include "os/clock.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <regex>

namespace
{

using bridge_test::Body;
using bridge_test::Exchange;
using bridge_test::PortsFree;
using bridge_test::Subscriber;
using bridge_test::TakenPort;

const std::string kOpenMessage =
    std::string("\n{\n\t\"args\" : \n\t{\n\t\t\"x\" : \"1\",\n\t\t\"y\" : \"two\"\n\t},\n"
                "\t\"opId\" : 1,\n\t\"operation\" : \"Open\"\n}\n") +
    std::string(1, '\0');
const char kScript[] = "<script type=\"text/javascript\"> window.close(); </script>";
const std::string kTime = "\\d\\d:\\d\\d:\\d\\d";

// The program itself, started in a fresh folder of its own.
class BridgeProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!PortsFree({10600, 10601, 9600, 9601}))
            GTEST_SKIP() << "the bridge's ports 10600, 10601, 9600 or 9601 are in use on this machine";
    }
    void StartBridge()
    {
        ASSERT_TRUE(m_Bridge.Start(HTTPBRIDGE_PROGRAM, {}, m_Dir.Path(), m_Dir / "output.txt"));
    }
    // Waits until the file holds the text; returns what it last held.
    std::string WaitForFile(const std::string& name, const std::string& text, int timeoutMs = 20000)
    {
        const uint64_t deadline = os::MonotonicMs() + static_cast<uint64_t>(timeoutMs);
        std::string content;
        while ((content = m_Dir.Read(name)) != text && os::MonotonicMs() < deadline)
            os::SleepMs(20);
        return content;
    }
    // Waits until the log has a line matching the pattern.
    bool WaitForLog(const std::string& pattern, int timeoutMs = 20000)
    {
        const std::regex re(pattern);
        const uint64_t deadline = os::MonotonicMs() + static_cast<uint64_t>(timeoutMs);
        do
        {
            if (std::regex_search(m_Dir.Read("wrapper.log"), re))
                return true;
            os::SleepMs(20);
        } while (os::MonotonicMs() < deadline);
        return false;
    }
    size_t CountInLog(const std::string& pattern)
    {
        const std::string log = m_Dir.Read("wrapper.log");
        const std::regex re(pattern);
        return static_cast<size_t>(
            std::distance(std::sregex_iterator(log.begin(), log.end(), re), std::sregex_iterator()));
    }

    // The count once it reached the expected one, or what it is at the time-out.
    size_t WaitForCount(const std::string& pattern, size_t expected, int timeoutMs = 20000)
    {
        const uint64_t deadline = os::MonotonicMs() + static_cast<uint64_t>(timeoutMs);
        size_t n;
        while ((n = CountInLog(pattern)) < expected && os::MonotonicMs() < deadline)
            os::SleepMs(20);
        return n;
    }

    testing_support::TempDir m_Dir;
    testing_support::ChildProcess m_Bridge;
};

size_t CollectBody(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A request through libcurl, as a browser or the shell would send it.
long CurlGet(const std::string& url, std::string& body)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    long code = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);
    return code;
}

TEST_F(BridgeProgramTest, FromAnEmptyFolderItServesAndPublishesEveryRequest)
{
    StartBridge();
    ASSERT_EQ(WaitForFile("Portmark.bin", "10600 9600\r\n"), "10600 9600\r\n");
    ASSERT_TRUE(WaitForLog("Try Start HTTP server on 10600"));
    Subscriber shell(9600);
    ASSERT_TRUE(shell.WaitSubscribed(10000));

    const std::string reply =
        Exchange(10600, "GET /wcall/Open?x=1&y=two HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::regex head("HTTP/1\\.1 202 OK\n"
                          "Date: (Sun|Mon|Tue|Wed|Thu|Fri|Sat) [A-Z][a-z][a-z] [ 1-3]\\d " +
                          kTime +
                          " \\d{4} GMT\n"
                          "Server: BriskWebserver \\(Windows\\)\n"
                          "Connection: close\n"
                          "Content-Type: text/html; charset=ISO-8859-1\n"
                          "Content-Length: 57\n"
                          "\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(reply, match, head, std::regex_constants::match_continuous)) << reply;
    EXPECT_EQ(Body(reply), std::string(kScript) + "\n");
    for (int copy = 0; copy < 3; ++copy)
        EXPECT_EQ(shell.Receive(5000), kOpenMessage) << copy;

    for (int op = 2; op <= 3; ++op)
    {
        std::string body;
        EXPECT_EQ(CurlGet("http://127.0.0.1:10600/wcall/Open?x=1&y=two", body), 202);
        EXPECT_EQ(body, kScript);
        std::string expected = kOpenMessage;
        expected.replace(expected.find("\"opId\" : 1"), 10, "\"opId\" : " + std::to_string(op));
        for (int copy = 0; copy < 3; ++copy)
            EXPECT_EQ(shell.Receive(5000), expected) << op << " " << copy;
    }
    EXPECT_FALSE(shell.Receive(300).has_value());

    EXPECT_TRUE(WaitForLog(" INFO " + kTime +
                           " General->UnName_1 HttpRequestHandler::HandleRequest "
                           "Recive request /wcall/Open\r\n\r\n"));
    EXPECT_TRUE(
        WaitForLog(" INFO " + kTime + " General->UnName_0 ZMQPublisher::Start Started on 9600\r\n\r\n"));
    EXPECT_TRUE(
        WaitForLog(" INFO " + kTime + " General F2PLogSource::AddLogger Add inner logger UnName_1\r\n"));
    EXPECT_EQ(WaitForCount("ZMQPublisher::PublishMessage Send message \r\n\\{", 9), 9u);
    EXPECT_TRUE(m_Bridge.Running());
    EXPECT_NE(m_Dir.Read("output.txt").find(" General main Try Start HTTP server on 10600\n"),
              std::string::npos);
}

TEST_F(BridgeProgramTest, ATakenHttpPortMovesItToTheNextAndRewritesThePortFile)
{
    TakenPort taken(10600);
    ASSERT_TRUE(taken.Taken());
    m_Dir.Write("response.txt", "<b>ok</b>\r\n");
    m_Dir.Write("wrapper.log", "from an earlier run\r\n");
    StartBridge();
    ASSERT_EQ(WaitForFile("Portmark.bin", "10601 9600\r\n"), "10601 9600\r\n");
    ASSERT_TRUE(WaitForLog(" WARN " + kTime + " General main Unable start at 10601\r\n"));
    ASSERT_TRUE(WaitForLog("Try Start HTTP server on 10601\r\n"));
    EXPECT_EQ(CountInLog("Try Start HTTP server on 1060[01]\r\n"), 2u);
    const std::string reply = Exchange(10601, "GET /other/x HTTP/1.1\r\n\r\n");
    EXPECT_NE(reply.find("\nContent-Length: 10\n\n"), std::string::npos);
    EXPECT_EQ(Body(reply), "<b>ok</b>\n\n");
    EXPECT_TRUE(WaitForLog(" ERR " + kTime +
                           " General->UnName_1 HttpRequestHandler::HandleRequest "
                           "Unknown operation class: other\r\n"));
    EXPECT_EQ(m_Dir.Read("wrapper.log").find("earlier run"), std::string::npos);
}

TEST_F(BridgeProgramTest, ATakenBusPortMovesThePublisherToTheNext)
{
    TakenPort taken(9600);
    ASSERT_TRUE(taken.Taken());
    StartBridge();
    ASSERT_EQ(WaitForFile("Portmark.bin", "10600 9601\r\n"), "10600 9601\r\n");
    ASSERT_TRUE(WaitForLog("Started on 9601"));
    EXPECT_EQ(
        CountInLog(" ERR " + kTime +
                   " General->UnName_0 ZMQPublisher::Start Error bind soket 0x[0-9a-f]+ on port 9600\r\n"),
        1u);
    EXPECT_EQ(CountInLog("Error bind soket"), 1u);
}

TEST_F(BridgeProgramTest, AnUnwritablePortFileEndsItWithExitCodeOne)
{
    m_Dir.MakeFolder("Portmark.bin");
    const uint64_t started = os::MonotonicMs();
    StartBridge();
    int code = -1;
    ASSERT_TRUE(m_Bridge.Wait(20000, code));
    const uint64_t elapsed = os::MonotonicMs() - started;
    EXPECT_EQ(code, 1);
    EXPECT_GE(elapsed, 2000u);
    EXPECT_LT(elapsed, 10000u);
    EXPECT_EQ(CountInLog(" WARN " + kTime + " General main Unable open Portmark.bin for writing\r\n\r\n"),
              21u);
    EXPECT_EQ(CountInLog(" CRIT " + kTime + " General main Write to Portmark.bin failed\r\n\r\n"), 1u);
    EXPECT_EQ(CountInLog("Try Start HTTP server"), 0u);
}

} // namespace
