#include "F2PLogSource/tests/CaptureListener.h"
#include "HttpBridge/HttpRequestHandler.h"
#include "StyledJson/StyledJsonWriter.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <mutex>
#include <sstream>
#include <thread>

namespace
{

// The example message of '/wcall/Open?x=1&y=two' with the counter at 1, NUL included.
const std::string kOpenMessage = std::string("\n"
                                             "{\n"
                                             "\t\"args\" : \n"
                                             "\t{\n"
                                             "\t\t\"x\" : \"1\",\n"
                                             "\t\t\"y\" : \"two\"\n"
                                             "\t},\n"
                                             "\t\"opId\" : 1,\n"
                                             "\t\"operation\" : \"Open\"\n"
                                             "}\n") +
                                 std::string(1, '\0');

Json::Value Parse(const std::string& message)
{
    Json::Value value;
    std::istringstream in(message.substr(0, message.find('\0')));
    in >> value;
    return value;
}

class RequestHandlerTest : public ::testing::Test
{
protected:
    RequestHandlerTest() { F2PLogManager::Instance().AddListener(&m_Log); }

    std::unique_ptr<HttpRequestHandler>
    MakeHandler(const std::string& responsePath = "/nonexistent/response.txt")
    {
        return std::make_unique<HttpRequestHandler>(responsePath,
                                                    [this](const char* data, size_t length)
                                                    {
                                                        std::lock_guard<std::mutex> lock(m_Lock);
                                                        m_Published.emplace_back(data, length);
                                                        return true;
                                                    });
    }

    static WebRequest Request(const std::string& requestLine)
    {
        WebRequest request;
        ParseRequestLine(requestLine, request);
        return request;
    }

    std::vector<std::string> LogLines()
    {
        F2PLogManager::Instance().Flush(5000);
        return m_Log.Lines();
    }

    CaptureListener m_Log{{kF2PFieldLevelName, kF2PFieldFunction, kF2PFieldMessage}, 3, 3};
    std::mutex m_Lock;
    std::vector<std::string> m_Published;
};

TEST_F(RequestHandlerTest, AWcallIsPublishedThreeTimesAsTheExampleBytes)
{
    auto handler = MakeHandler();
    WebRequest request = Request("GET /wcall/Open?x=1&y=two HTTP/1.1\r\n");
    handler->HandleRequest(request);
    EXPECT_EQ(m_Published, std::vector<std::string>(3, kOpenMessage));
    const auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " INFO HttpRequestHandler::HandleRequest Recive request /wcall/Open\n");
}

TEST_F(RequestHandlerTest, PathRules)
{
    struct Case
    {
        std::string target;
        std::string published; // the "operation" published, or "-" for none
        std::string logged;    // the last log line's message
    };
    const Case cases[] = {
        {"/wcall/Open", "Open", "Recive request /wcall/Open"},
        {"/wcall/", "", "Recive request /wcall/"},
        {"/wcall/a/b", "-", "Path should be. OperationClass/Function?arg1=v1&&..."},
        {"/x", "-", "Request len should be at least 4 symbols"},
        {"", "-", "Request len should be at least 4 symbols"},
        {"/noslash", "-", "Path should be. OperationClass/Function?arg1=v1&&..."},
        {"/other/Open", "-", "Unknown operation class: other"},
        {"/WCALL/Open", "-", "Unknown operation class: WCALL"},
        {"xwcall/Open", "Open", "Recive request xwcall/Open"}, // the first character is dropped unseen
    };
    for (const Case& c : cases)
    {
        auto handler = MakeHandler();
        m_Published.clear();
        handler->HandleRequest(Request("GET " + c.target + " HTTP/1.1\r\n"));
        if (c.published == "-")
            EXPECT_TRUE(m_Published.empty()) << c.target;
        else
        {
            ASSERT_EQ(m_Published.size(), 3u) << c.target;
            const Json::Value value = Parse(m_Published[0]);
            EXPECT_EQ(value["operation"].asString(), c.published) << c.target;
            EXPECT_TRUE(value["args"].isNull());
        }
        const auto lines = LogLines();
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_EQ(last.substr(last.find("HandleRequest ") + 14), c.logged + "\n") << c.target;
    }
}

TEST_F(RequestHandlerTest, EveryRequestIsAnsweredWithTheResponseText)
{
    testing_support::TempDir dir;
    struct Case
    {
        const char* content; // nullptr: no file
        std::string response;
    };
    const Case cases[] = {
        {nullptr, HttpRequestHandler::kDefaultResponse},
        {"", ""},
        {"<p>done</p>\r\nline 2\r\nlone\rcr\n", "<p>done</p>\nline 2\nlone\rcr\n"},
    };
    EXPECT_EQ(std::string(HttpRequestHandler::kDefaultResponse).size(), 57u);
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = dir / ("response" + std::to_string(n++) + ".txt");
        if (c.content)
            dir.Write(path.substr(dir.Path().size() + 1), c.content);
        auto handler = MakeHandler(path);
        EXPECT_EQ(handler->ResponseText(), c.response);
    }
}

TEST_F(RequestHandlerTest, OperationIdsCountPublishedOperations)
{
    auto handler = MakeHandler();
    handler->HandleRequest(Request("GET /wcall/A HTTP/1.1\r\n"));
    handler->HandleRequest(Request("GET /other/B HTTP/1.1\r\n"));
    handler->HandleRequest(Request("GET /wcall/C?k=v HTTP/1.1\r\n"));
    handler->HandleRequest(Request("GET /wcall/D HTTP/1.1\r\n"));
    ASSERT_EQ(m_Published.size(), 9u);
    for (int op = 0; op < 3; ++op)
    {
        const Json::Value value = Parse(m_Published[op * 3]);
        EXPECT_EQ(value["opId"].asInt(), op + 1);
        EXPECT_EQ(m_Published[op * 3 + 1], m_Published[op * 3]);
        EXPECT_EQ(m_Published[op * 3 + 2], m_Published[op * 3]);
    }
}

TEST_F(RequestHandlerTest, ConcurrentRequestsGetTheirOwnIdsAndTheirCopiesStayTogether)
{
    auto handler = MakeHandler();
    constexpr int kThreads = 6;
    constexpr int kEach = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&handler, t]
            {
                for (int i = 0; i < kEach; ++i)
                    handler->HandleRequest(Request("GET /wcall/T" + std::to_string(t) + " HTTP/1.1\r\n"));
            });
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(m_Published.size(), size_t(3 * kThreads * kEach));
    for (size_t i = 0; i < m_Published.size(); i += 3)
    {
        EXPECT_EQ(m_Published[i + 1], m_Published[i]);
        EXPECT_EQ(m_Published[i + 2], m_Published[i]);
        const Json::Value value = Parse(m_Published[i]);
        EXPECT_EQ(value["opId"].asInt(), int(i / 3) + 1);
    }
}

TEST_F(RequestHandlerTest, InstanceIsCreatedOnceUnderConcurrentFirstCalls)
{
    std::vector<HttpRequestHandler*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &HttpRequestHandler::Instance(); });
    for (auto& thread : threads)
        thread.join();
    for (HttpRequestHandler* h : seen)
        EXPECT_EQ(h, seen[0]);

    // The process's handler answers through the web server's callback, published or not.
    WebRequest request = Request("GET /other/x HTTP/1.1\r\n");
    HttpRequestHandler::OnRequest(request);
    EXPECT_EQ(request.m_Answer, seen[0]->ResponseText());
}

TEST(BridgeMessage, EscapesLikeTheClassicWriter)
{
    const std::map<std::string, std::string> args = {
        {"q", "say \"hi\"\tnow"},
        {"c", "\x01\x1f\b\f\n\r\\/\x7f"},
        {"u", "gr\xc3\xbc\xc3\x9f \xff"},
        {"z", std::string("cut") + '\0' + "here"},
    };
    EXPECT_EQ(BuildOperationMessage("Op", 5, args), "\n{\n"
                                                    "\t\"args\" : \n"
                                                    "\t{\n"
                                                    "\t\t\"c\" : \"\\u0001\\u001F\\b\\f\\n\\r\\\\/\x7f\",\n"
                                                    "\t\t\"q\" : \"say \\\"hi\\\"\\tnow\",\n"
                                                    "\t\t\"u\" : \"gr\xc3\xbc\xc3\x9f \xff\",\n"
                                                    "\t\t\"z\" : \"cut\"\n"
                                                    "\t},\n"
                                                    "\t\"opId\" : 5,\n"
                                                    "\t\"operation\" : \"Op\"\n"
                                                    "}\n");
    EXPECT_EQ(BuildOperationMessage("", 2, {}),
              "\n{\n\t\"args\" : null,\n\t\"opId\" : 2,\n\t\"operation\" : \"\"\n}\n");
}

TEST(BridgeMessage, MatchesJsoncppsStyledStreamWriterButForTheLeadingLineFeed)
{
    // For plain ASCII text the library's writer agrees with ours on everything else.
    const std::map<std::string, std::string> args = {{"", ""}, {"a", "b c"}, {"k", "v"}};
    const Json::Value value = Parse(BuildOperationMessage("Open", 3, args));
    std::ostringstream theirs;
    Json::StyledStreamWriter("\t").write(theirs, value);
    EXPECT_EQ(BuildOperationMessage("Open", 3, args), "\n" + theirs.str());

    Json::Value nested(Json::objectValue);
    nested["n"]["m"] = true;
    nested["e"] = Json::Value(Json::objectValue);
    nested["i"] = -7;
    std::ostringstream nestedTheirs;
    Json::StyledStreamWriter("\t").write(nestedTheirs, nested);
    EXPECT_EQ(WriteStyledJson(nested), "\n" + nestedTheirs.str());
}

} // namespace
