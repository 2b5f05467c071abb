#include "Upkeeper/UpkeeperCommonFunk.h"

#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

using testing_support::HttpReply;
using testing_support::TempDir;
using testing_support::TestHttpServer;

TEST(GetUrlContent, ReturnsBodiesAndEmptyTextOnFailure)
{
    TestHttpServer server;
    const std::string reply = "{\"update\": {\"version\": \"1.1\", \"link\": \"http://127.0.0.1/p.zip\"}}";
    HttpReply pieces(200, reply);
    pieces.chunkSize = reply.size() / 3 + 1;
    pieces.chunkDelayMs = 30;
    server.Route("/C/K/next_update/", pieces);
    server.Route(
        "/missing",
        HttpReply(404, "<html>\r\n<head><title>404 Not Found</title></head>\r\n<body></body></html>"));
    server.Route("/error", HttpReply(500, "oops"));
    HttpReply redirect(302, "moved");
    redirect.Header("Location", "/C/K/next_update/");
    server.Route("/redirect", redirect);
    HttpReply dropped(200, "0123456789abcdef");
    dropped.dropAfter = 5;
    server.Route("/dropped", dropped);

    EXPECT_EQ(GetUrlContent(server.Url("/C/K/next_update/?version=1.0&ts=1400000000")), reply);
    EXPECT_EQ(GetUrlContent(server.Url("/missing")), "");
    EXPECT_EQ(GetUrlContent(server.Url("/error")), "oops");
    EXPECT_EQ(GetUrlContent(server.Url("/redirect")), "moved");
    EXPECT_EQ(GetUrlContent(server.Url("/dropped")), "");
    EXPECT_EQ(GetUrlContent("file:///etc/hostname"), "");
    ASSERT_TRUE(server.WaitForAnswered(5, 5000));
    EXPECT_EQ(server.Requests().front().query, "version=1.0&ts=1400000000");
    EXPECT_EQ(server.ConnectionCount(), 5); // a fresh connection for every request

    const uint16_t port = server.Port();
    server.Stop();
    EXPECT_EQ(GetUrlContent("http://127.0.0.1:" + std::to_string(port) + "/"), "");
}

TEST(GetUrlContent, WriteCallbacksCollectPiecesInOrder)
{
    std::string text;
    char a[] = "abc";
    char b[] = "de\0ignored";
    EXPECT_EQ(WriteToStringCallback(a, 1, 3, &text), 3u);
    EXPECT_EQ(WriteToStringCallback(b, 2, 5, &text), 10u); // the text ends at a NUL
    EXPECT_EQ(WriteToStringCallback(a, 0, 0, &text), 0u);
    EXPECT_EQ(text, "abcde");
    // A piece that cannot be buffered ends the process the way a failed allocation does.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WriteToStringCallback(a, SIZE_MAX / 2, 4, &text), testing::ExitedWithCode(1),
                "malloc\\(\\) failed");

    TempDir dir;
    std::FILE* file = std::fopen((dir / "out.bin").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WriteToFileCallback(a, 1, 3, file), 3u);
    EXPECT_EQ(WriteToFileCallback(b, 5, 2, file), 2u);
    std::fclose(file);
    EXPECT_EQ(dir.Read("out.bin"), std::string("abc") + std::string("de\0ignored", 10));
}

} // namespace
