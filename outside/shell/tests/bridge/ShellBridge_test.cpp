// The bridge program and the stand-in subscribed to it: a call of the bridge's web server is printed
// by the shell as the bridge published it. The bridge takes its own ports, so these tests take turns
// with the bridge's.

#include "testing/ChildProcess.h"
#include "testing/TempDir.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace
{

using testing_support::ChildProcess;
using testing_support::TempDir;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Get(const std::string& url)
{
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return code == CURLE_OK;
}

TEST(ShellBridgeSubscriber, PrintsEachPublishedCallOnce)
{
    TempDir dir;
    ChildProcess bridge;
    ASSERT_TRUE(bridge.Start(HTTPBRIDGE_PROGRAM, {}, dir.Path(), dir / "bridge.out"));
    const std::regex portmark(R"(^(\d+) (\d+)\r?\n)");
    std::smatch ports;
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::regex_search(text = ReadAll(dir / "Portmark.bin"), ports, portmark) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_FALSE(ports.empty()) << ReadAll(dir / "bridge.out");

    ChildProcess shell;
    ASSERT_TRUE(shell.Start(OUTSIDE_SHELL_PROGRAM,
                            {"--game", dir.MakeFolder("game"), "--storage", dir / "storage", "--bridge",
                             dir.Path(), "--log", dir / "shell.log"},
                            dir.Path(), dir / "shell.out"));
    // A publisher drops what it sends before the subscription reaches it: call until one arrives.
    const std::regex printed("\"opId\" : (\\d+),\n\t\"operation\" : \"Open\"");
    std::smatch op;
    std::string output;
    while (!std::regex_search(output = ReadAll(dir / "shell.out"), op, printed) &&
           std::chrono::steady_clock::now() < end + std::chrono::seconds(10))
    {
        std::regex_search(text = ReadAll(dir / "Portmark.bin"), ports, portmark);
        Get("http://127.0.0.1:" + ports[1].str() + "/wcall/Open?x=1&y=two");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(op.empty()) << output;
    const std::string opId = op[1].str();
    const std::string expected =
        "\n{\n\t\"args\" : \n\t{\n\t\t\"x\" : \"1\",\n\t\t\"y\" : \"two\"\n\t},\n\t\"opId\" : " + opId +
        ",\n\t\"operation\" : \"Open\"\n}\n\n";
    EXPECT_NE(output.find(expected), std::string::npos) << output;
    // The bridge sends every message three times; the shell prints it once.
    const std::string once = "\"opId\" : " + opId + ",";
    EXPECT_EQ(output.find(once), output.rfind(once)) << output;
    EXPECT_NE(ReadAll(dir / "shell.log").find(" published %0A{%0A%09\"args\""), std::string::npos);
    shell.Stop();
    bridge.Stop();
}

} // namespace
