/*
 * Checks the texts that the request layer hands to libcurl and the way it takes reply header lines
 * apart, without any network traffic. CurlRequest is asked for its strings directly, and
 * HttpOperationContext is fed header lines by hand.
 */
#include "netlib/src/CurlRequest.h"
#include "netlib/src/HttpOperationContext.h"

#include <gtest/gtest.h>

namespace
{

using namespace netlib;

TEST(CurlRequest, UserAgentIsTheBannerWithoutSeparators)
{
    EXPECT_EQ(CurlRequest::UserAgent(),
              "VestraPlatformLibs v2.3.4.37 fernwick  34f0d2e. Built on 2014-12-22 113930");
}

TEST(CurlRequest, RangeTexts)
{
    struct Case
    {
        int64_t from, to;
        const char* text;
    };
    // A negative bound means "not given": without an end the range runs on from the start, without
    // a start it names the last bytes, and without either the text is empty.
    const Case cases[] = {
        {0, 99, "0-99"}, {100, -1, "100-"}, {-1, 500, "-500"}, {-1, -1, ""}, {100, 199, "100-199"}};
    for (const Case& c : cases)
        EXPECT_EQ(CurlRequest::RangeText(c.from, c.to), c.text) << c.from << " " << c.to;
}

TEST(CurlRequest, HeaderLinesAndPostExpectSuppression)
{
    CurlRequest request;
    ASSERT_TRUE(request.Init());
    request.AddHeader("X-A", "1");
    // "Expect:" with nothing after the colon is libcurl's form for leaving a header out. SetPost
    // adds the same line itself, which is why it appears twice below.
    request.AddHeader("Expect", "");
    request.SetPost(3);
    std::vector<std::string> lines;
    for (const curl_slist* l = request.GetHeaderList(); l; l = l->next)
        lines.emplace_back(l->data);
    EXPECT_EQ(lines, (std::vector<std::string>{"X-A: 1", "Expect:", "Expect:"}));
}

TEST(HttpOperationContext, HeaderLinesAreSplitAtTheColon)
{
    auto op = std::make_shared<HttpOperation>();
    HttpOperationContext context(op);
    ASSERT_TRUE(context.PrepareOperation());
    struct Case
    {
        const char* line;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"X-A: 1\r\n", "X-A", "1"},
        {"X-B:23\r\n", "X-B", "23"},
        {"X-C:   spaced out \r\n", "X-C", "spaced out "},
        {"X-D: bare lf\n", "X-D", "bare lf"},
        {"X-E:\r\n", "X-E", ""},
        {"x-a: again\r\n", "X-A", "again"}, // a later line of the same name (any case) replaces it
    };
    for (const Case& c : cases)
        EXPECT_TRUE(context.OnHeader(c.line));
    // Lines without a colon, and the blank line that ends the headers, are accepted but add no
    // entry.
    EXPECT_TRUE(context.OnHeader("no colon here\r\n"));
    EXPECT_TRUE(context.OnHeader("\r\n"));
    const HttpResponse response = op->GetResponse();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(response.headers.count(c.name)) << c.name;
        // The first X-A row was replaced by the last one, so its value is checked separately.
        if (std::string(c.name) != "X-A")
        {
            EXPECT_EQ(response.headers.at(c.name), c.value) << c.line;
        }
    }
    EXPECT_EQ(response.headers.at("X-A"), "again");
    EXPECT_EQ(response.headers.size(), 5u);

    // Once the operation is cancelled, the next header line is refused.
    context.Cancel();
    EXPECT_FALSE(context.OnHeader("X-F: 1\r\n"));
}

} // namespace
