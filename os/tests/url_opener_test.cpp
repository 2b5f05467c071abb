/*
 * Checks which URLs may be opened and that refused ones are stopped before the backend. OpenUrl is
 * run against a recording backend, so no browser starts.
 */
#include "os/url_opener.h"

#include <gtest/gtest.h>

namespace os
{
namespace
{

TEST(UrlOpener, OnlyWebUrlsWithAHostPass)
{
    struct Case
    {
        const char* url;
        bool web;
    };
    const Case kCases[] = {
        {"http://example.com", true},
        {"https://example.com/group?id=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://user@example.com:8080/", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"httpx://example.com", false},
        {"http:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:80/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"-https://example.com", false},
        {"//example.com", false},
        {"http", false},
        {"ftp://example.com", false},
        {" http://example.com", false},
        {"data:image/png", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(IsWebUrl(c.url), c.web) << c.url;
}

TEST(UrlOpener, RefusedUrlsNeverReachTheBackend)
{
    RecordingUrlOpener recorder;
    SetUrlOpenerBackend(&recorder);
    EXPECT_TRUE(OpenUrl("https://example.com/page"));
    EXPECT_FALSE(OpenUrl("file:///tmp/x"));
    EXPECT_FALSE(OpenUrl(""));
    recorder.m_Fail = true;
    EXPECT_FALSE(OpenUrl("http://example.com")) << "a backend that cannot start reports it";
    // The recorder is a local, so it is unregistered before it goes out of scope.
    SetUrlOpenerBackend(nullptr);
    // The failed URL is listed as well: it passed the check and reached the backend, unlike the
    // two refused ones.
    EXPECT_EQ(recorder.m_Urls, (std::vector<std::string>{"https://example.com/page", "http://example.com"}));
}

} // namespace
} // namespace os
