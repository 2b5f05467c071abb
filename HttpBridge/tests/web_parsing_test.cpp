#include "HttpBridge/WebServer.h"

#include <gtest/gtest.h>

namespace
{

using Params = std::map<std::string, std::string>;

TEST(WebRequestParsing, RequestLines)
{
    struct Case
    {
        std::string line, method, path;
        Params params;
    };
    const Case cases[] = {
        {"GET /wcall/Open?x=1 HTTP/1.1\r\n", "GET", "/wcall/Open", {{"x", "1"}}},
        {"GET /q?b=c+d%41 HTTP/1.1\r\n", "GET", "/q", {{"b", "c dA"}}},
        {"GET /q?x=1&x=2 HTTP/1.1\r\n", "GET", "/q", {{"x", "1"}}},
        {"GET /q?k&&m=1 HTTP/1.1\r\n", "GET", "/q", {{"", ""}, {"k", "k"}, {"m", "1"}}},
        {"GET /q?v=a%20b HTTP/1.1\r\n", "GET", "/q", {{"v", "a b"}}},
        {"GET /p%20q HTTP/1.1\r\n", "GET", "/p%20q", {}},
        {"POST /wcall/Open?x=1 HTTP/1.1\r\n", "POST", "/wcall/Open", {{"x", "1"}}},
        {"GET /wcall/Open?x=1\r\n", "GET", "/wcall/Open", {{"x", "1"}}}, // no protocol word
        {"GET /a?x=1 HTTP/2.0\r\n", "GET", "/a", {{"x", "1 HTTP/2.0"}}}, // only "HTTP/1." is cut
        {"GETX /a HTTP/1.1\r\n", "GET", "X /a", {}},                     // the method's start counts
        {"PUT /a HTTP/1.1\r\n", "", "/a", {}},                           // unknown method, from the 4th
        {"GET     /spaces HTTP/1.1\n", "GET", "/spaces", {}},
        {"GET /a?%4 HTTP/1.1\r\n", "GET", "/a", {{"%4", "%4"}}}, // a lone "%" stays
        {"GET /a?v=%zz%2 HTTP/1.1\r\n", "GET", "/a", {{"v", "%zz%2"}}},
        {"GET /a?v=%2541 HTTP/1.1\r\n", "GET", "/a", {{"v", "%41"}}}, // a decoded "%" stays
        {"GET /a?k%20=%00 HTTP/1.1\r\n", "GET", "/a", {{"k%20", std::string(1, '\0')}}},
        {"GET /a?=v&x= HTTP/1.1\r\n", "GET", "/a", {{"", "v"}, {"x", ""}}},
        {"GE\r\n", "", "", {}},
        {"G\n", "", "", {}},
        {"GET HTTP/1.1\r\n", "GET", "", {}},
        {"GET\r\n", "GET", "", {}},
    };
    for (const Case& c : cases)
    {
        WebRequest request;
        ParseRequestLine(c.line, request);
        EXPECT_EQ(request.m_Method, c.method) << c.line;
        EXPECT_EQ(request.m_Path, c.path) << c.line;
        EXPECT_EQ(request.m_Params, c.params) << c.line;
    }
}

TEST(WebRequestParsing, HeaderLines)
{
    WebRequest request;
    for (const char* line :
         {"Accept: text/html", "Accept-Language: de", "Accept-Encoding: gzip", "User-Agent: curl/7.88",
          "accept: lower case is ignored", "X-Other: 1", "Authorization: Basic dXNlcjpwYTpzcw=="})
        ParseHeaderLine(line, request);
    EXPECT_EQ(request.m_Accept, "text/html");
    EXPECT_EQ(request.m_AcceptLanguage, "de");
    EXPECT_EQ(request.m_AcceptEncoding, "gzip");
    EXPECT_EQ(request.m_UserAgent, "curl/7.88");
    EXPECT_TRUE(request.m_AuthGiven);
    EXPECT_EQ(request.m_Username, "user");
    EXPECT_EQ(request.m_Password, "pa:ss");

    WebRequest noColon;
    ParseHeaderLine("Authorization: Basic bm9jb2xvbg==", noColon);
    EXPECT_EQ(noColon.m_Username, "nocolon");
    EXPECT_EQ(noColon.m_Password, "nocolon");
}

TEST(WebRequestParsing, Base64StopsAtPaddingOrABadCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},    {"TWFu", "Man"}, {"TWE=", "Ma"},       {"TWE", "Ma"},  {"TQ==", "M"},
        {"TQ", "M"}, {"T", ""},       {"TWFu!TWFu", "Man"}, {"TW=Fu", "M"}, {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
}

std::string Join(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& p : pieces)
        all += p;
    return all;
}

TEST(WebReply, HasLfLinesAnAsctimeDateAndALengthWithoutTheLastLineFeed)
{
    WebRequest request;
    request.m_Answer = "0123456789";
    const auto pieces = BuildReply(request, 1700000000); // 2023-11-14 22:13:20 UTC, a Tuesday
    EXPECT_EQ(Join(pieces), "HTTP/1.1 202 OK\n"
                            "Date: Tue Nov 14 22:13:20 2023 GMT\n"
                            "Server: BriskWebserver (Windows)\n"
                            "Connection: close\n"
                            "Content-Type: text/html; charset=ISO-8859-1\n"
                            "Content-Length: 10\n"
                            "\n"
                            "0123456789\n");
    EXPECT_EQ(pieces.front(), "HTTP/1.1 ");
    EXPECT_EQ(pieces.back(), "0123456789\n");

    request.m_Realm = "bridge";
    request.m_Answer.clear();
    const std::string withRealm = Join(BuildReply(request, 946684800 + 5 * 86400)); // 2000-01-06
    EXPECT_EQ(withRealm.substr(0, withRealm.find("Server")), "HTTP/1.1 401 Unauthorized\n"
                                                             "WWW-Authenticate: Basic Realm=\"bridge\"\n"
                                                             "Date: Thu Jan  6 00:00:00 2000 GMT\n");
    EXPECT_NE(withRealm.find("Content-Length: 0\n\n\n"), std::string::npos);
}

} // namespace
