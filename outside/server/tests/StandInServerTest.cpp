// The stand-in server's own rules: refusals of bad input, the request log, fault switches, start-up
// errors and the content tree that --make-content builds.

#include "outside/server/StandInServer.h"
#include "outside/server/Tools.h"

#include "netlib/Digests.h"
#include "netlib/NetworkData.h"
#include "testing/HttpQueryForTest.h"
#include "testing/TempDir.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

struct Fetched
{
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string headers, body;
};

// libcurl hands over a block of size * count bytes and treats a smaller return value as an error,
// so the whole block is taken and reported. It serves both the body and the header callback, with
// `out` naming the string to fill.
size_t Append(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// `body` is sent for POST alone. A transfer error is left in `result`, while the status, headers
// and body received up to then are kept, so tests can look at a cut reply.
Fetched Fetch(const std::string& url, const std::string& method = "GET", const std::string& body = {},
              const std::vector<std::string>& headers = {}, long timeoutMs = 10000)
{
    Fetched f;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (const auto& h : headers)
        list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L); // send ".." as it stands
    // The list is null when no headers are given. libcurl keeps the pointer without copying the
    // list, so it is freed after the transfer and not before.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &f.headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    // HEAD goes through NOBODY, since changing just the method word would leave libcurl waiting
    // for a body. With no size set, COPYPOSTFIELDS measures the body up to its first zero byte, so
    // bodies here must be text.
    if (method == "HEAD")
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    else if (method == "POST")
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    else if (method != "GET")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    f.result = curl_easy_perform(curl);
    // Read even after a failure: a dropped transfer may already have a status, and one with no
    // answer gives 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return f;
}

// A query signed as the clients sign it.
std::string Signed(const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& secret)
{
    // The hash covers the values joined in key order, then the secret, while the query keeps the
    // caller's order. For action=update, appid=a, uid=u, version=0 the joined text is "updateau0".
    // Pairs with an equal key are ordered by value. Values are not percent-encoded, so callers
    // pass ones that need no escaping.
    std::vector<std::pair<std::string, std::string>> sorted = pairs;
    std::sort(sorted.begin(), sorted.end());
    std::string text, query;
    for (const auto& [k, v] : sorted)
        text += v;
    for (const auto& [k, v] : pairs)
        query += k + "=" + v + "&";
    return query + "hash=" + testing_support::Md5HexForTest(text + secret);
}

std::string Sha1Hex(const std::string& text)
{
    return netlib::ToHexString(netlib::Sha1::Calculate(text.data(), static_cast<unsigned int>(text.size())));
}

std::vector<std::string> ReadLines(const std::string& path)
{
    // A file that cannot be opened gives an empty list, which lets Lines poll before the log
    // exists.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The log's lines once it has `count` of them (or after 10 s): a line is written after its reply went
// out, so it may trail the client's last read.
std::vector<std::string> Lines(const std::string& path, size_t count)
{
    // The steady clock keeps the limit unaffected by changes to the system time. On timeout the
    // lines read so far are returned, so callers still have to check the count or the content.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<std::string> lines = ReadLines(path);
    while (lines.size() < count && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lines = ReadLines(path);
    }
    return lines;
}

// A server on a fresh folder with one content file, one update package and a sync secret. Members
// are destroyed in reverse order, so the server goes before the folder it works in.
class StandInServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data = m_Dir.MakeFolder("data");
        // Written before the server is built, because the constructor depends on it: a malformed
        // server.conf makes it throw in ClearErrors.
        m_Dir.Write("data/server.conf", "sync_secret = s3cret\n");
        // Lies one level above the data folder as a marker: a path that escaped would return this
        // text, which the bad-input test looks for in the replies.
        m_Dir.Write("secret.txt", "outside the data folder");
        m_Dir.Write("data/content/files/item/a.bin", "0123456789");
        m_Dir.Write("data/updates/C/K/chain.json",
                    R"({"steps":[{"from":"0.0.0","version":"1.0","package":"p.zip"}]})");
        m_Dir.Write("data/updates/C/K/p.zip", "PK");
        outside::ServerConfig config;
        config.dataFolder = m_Data;
        config.logFile = m_Dir / "requests.log";
        m_Server = std::make_unique<outside::StandInServer>(config);
    }
    std::string Url(const std::string& target) const { return m_Server->Url(target); }

    testing_support::TempDir m_Dir;
    std::string m_Data;
    std::unique_ptr<outside::StandInServer> m_Server;
};

TEST_F(StandInServerTest, BadInputGetsAnErrorAndALogLineAndNothingOutsideTheDataFolder)
{
    // Carries a valid signature, so the POST case is refused for its body and not for its query.
    const std::string update =
        Signed({{"action", "update"}, {"appid", "a"}, {"uid", "u"}, {"version", "0"}}, "s3cret");
    struct Case
    {
        const char* method;
        std::string target;
        std::string body;
        long status;
    };
    // The expected status shows which check stops a request: 400 for a malformed path, query or
    // value, 403 for a missing or wrong signature, 404 for a well-formed name it will not serve,
    // 405 for the method. The signed GET cases get past the signature, so "sell", the missing uid
    // and the doubled uid end at 400. chain.json exists beside p.zip, yet /packages answers 404
    // for it.
    const Case cases[] = {
        {"GET", "/content/../secret.txt", "", 400},
        {"GET", "/content/files/../../../secret.txt", "", 400},
        {"GET", "/content/%2e%2e/%2E%2E/secret.txt", "", 400},
        {"GET", "/content/files/item%2F..%2F..%2F..%2Fsecret.txt", "", 400},
        {"GET", "/content//etc/passwd", "", 400},
        {"GET", "/content/files/a%5C..%5Cb", "", 400},
        {"GET", "/content/files/%zz", "", 400},
        {"GET", "/content/", "", 400},
        {"GET", "/content/files/item", "", 404},
        {"DELETE", "/content/files/item/a.bin", "", 405},
        {"GET", "/packages/C/K/..%2F..%2F..%2Fsecret.txt", "", 400},
        {"GET", "/packages/C/K/chain.json", "", 404},
        {"GET", "/C/K/next_update/", "", 400},
        {"GET", "/C/K/next_update/?version=%z", "", 400},
        {"GET", "/..%2F/K/next_update/?version=1", "", 400},
        {"GET", "/../K/next_update/?version=1", "", 400},
        {"GET", "/X/Y/next_update/?version=1", "", 404},
        {"GET", "/entry.php", "", 403},
        {"GET", "/entry.php?action=get_save&appid=a&uid=u&hash=0", "", 403},
        {"GET", "/entry.php?%zz=1", "", 400},
        {"GET", "/entry.php?" + Signed({{"action", "sell"}, {"appid", "a"}, {"uid", "u"}}, "s3cret"), "",
         400},
        {"GET", "/entry.php?" + Signed({{"action", "get_save"}, {"appid", "a"}}, "s3cret"), "", 400},
        {"GET",
         "/entry.php?" +
             Signed({{"action", "get_save"}, {"uid", "u"}, {"uid", "v"}, {"appid", "a"}}, "s3cret"),
         "", 400},
        {"POST", "/entry.php?" + update, "not json", 403}, // the body carries no signature
        {"GET", "/leaderboard.php?" + Signed({{"action", "nope"}, {"appid", "a"}, {"uid", "u"}}, "s3cret"),
         "", 400},
        {"GET",
         "/leaderboard.php?" + Signed({{"action", "get-leaderboard"},
                                       {"appid", "a"},
                                       {"uid", "u"},
                                       {"tournamentType", "w"},
                                       {"limit", "-1"},
                                       {"offset", "0"}},
                                      "s3cret"),
         "", 400},
        {"GET", "/nowhere", "", 404},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        const Fetched f = Fetch(Url(c.target), c.method, c.body);
        EXPECT_EQ(f.result, CURLE_OK);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.body.find("outside the data folder"), std::string::npos);
    }
    // One line per request (in the order the replies finished): method, path without query, status.
    const auto lines = Lines(m_Server->LogFile(), std::size(cases));
    std::vector<std::string> logged, expected;
    for (const std::string& line : lines)
    {
        std::istringstream words(line);
        std::string time, method, path, status;
        words >> time >> method >> path >> status;
        logged.push_back(method + " " + path + " " + status);
    }
    // The logged path is the raw target up to "?", with escapes such as %2e left undecoded;
    // without a "?" find gives npos and substr takes the whole target.
    for (const Case& c : cases)
        expected.push_back(std::string(c.method) + " " + c.target.substr(0, c.target.find('?')) + " " +
                           std::to_string(c.status));
    std::sort(logged.begin(), logged.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(logged, expected);
}

TEST_F(StandInServerTest, SyncBodiesAreCheckedBeforeTheyAreStored)
{
    // The posts below all reuse version 0. The refused bodies must not move the stored version, or
    // the good one would be behind it and would not be given version 1.
    const std::string query =
        Signed({{"action", "update"}, {"appid", "a"}, {"uid", "u"}, {"version", "0"}}, "s3cret");
    auto post = [&](const std::string& body)
    {
        // The body has a signature of its own, the MD5 of the body and the secret, sent in a
        // header, since the query's hash does not cover it.
        const std::string signature = "X-Content-DSA: " + testing_support::Md5HexForTest(body + "s3cret");
        return Fetch(Url("/entry.php?" + query), "POST", body, {signature});
    };
    const std::string deep = std::string(1001, '[') + std::string(1001, ']');
    for (const std::string& bad :
         {std::string("[1]"), std::string("{\"$set\": 1}"), std::string("{\"$set\": {}}"),
          std::string("{\"$set\": {\"p\": 1, \"package_versions\": {\"p\": {\"d\": -1}}}}"),
          std::string("not json"), deep, "{\"$set\": {\"p\": " + deep + "}}"})
    {
        const Fetched f = post(bad);
        EXPECT_EQ(f.status, 400) << bad.substr(0, 60);
        EXPECT_NE(f.body.find("\"status\":400"), std::string::npos) << f.body;
    }
    const Fetched good = post(R"({"$set": {"p": {"x": 1}, "package_versions": {"p": {"d": 1}}}})");
    EXPECT_EQ(good.status, 200);
    EXPECT_NE(good.body.find("\"version\":1"), std::string::npos) << good.body;
    // The same version again is now behind the stored one.
    EXPECT_NE(post(R"({"$set": {"p": 2}})").body.find("\"status\":500"), std::string::npos);
}

TEST_F(StandInServerTest, ConcurrentUploadsOfOnePlayerNeverShareAVersion)
{
    constexpr int kThreads = 6, kUploads = 8;
    std::mutex mutex;
    std::vector<unsigned long long> accepted;
    auto upload = [&](int thread)
    {
        unsigned long long version = 0;
        // `done` advances on acceptance only. A refused upload was behind another thread's: its
        // reply carries the stored version, which the next try sends.
        for (int done = 0; done < kUploads;)
        {
            const std::string query = Signed(
                {{"action", "update"}, {"appid", "a"}, {"uid", "u"}, {"version", std::to_string(version)}},
                "s3cret");
            const std::string body =
                "{\"$set\": {\"p" + std::to_string(thread) + "\": " + std::to_string(done) + "}}";
            const Fetched f = Fetch(Url("/entry.php?" + query), "POST", body,
                                    {"X-Content-DSA: " + testing_support::Md5HexForTest(body + "s3cret")});
            const size_t at = f.body.find("\"version\":");
            ASSERT_NE(at, std::string::npos) << f.body;
            // The searched text "version": is ten characters long with its quotes and colon, so at
            // + 10 is the first digit; stoull stops at the first character that is not one.
            version = std::stoull(f.body.substr(at + 10));
            if (f.body.find("\"status\":0") != std::string::npos)
            {
                std::lock_guard lock(mutex);
                accepted.push_back(version);
                ++done;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(upload, t);
    for (auto& t : threads)
        t.join();
    std::sort(accepted.begin(), accepted.end());
    ASSERT_EQ(accepted.size(), static_cast<size_t>(kThreads * kUploads));
    // Each accepted upload raises the version by one, so 6 * 8 = 48 uploads must yield 1 to 48
    // with no gap; two threads given the same version would show as a repeated number.
    for (size_t i = 0; i < accepted.size(); ++i)
        EXPECT_EQ(accepted[i], i + 1);
    // Every thread's last value is in the document.
    const std::string stored = m_Dir.Read("data/sync/a/u.json");
    // Each thread writes a key of its own, p0 to p5, and ends with the value 7, so an update that
    // replaced the document instead of merging into it would lose some of them.
    for (int t = 0; t < kThreads; ++t)
        EXPECT_NE(stored.find("\"p" + std::to_string(t) + "\":" + std::to_string(kUploads - 1)),
                  std::string::npos)
            << stored;
}

TEST_F(StandInServerTest, ConcurrentEventActionsOfOnePlayerLoseNothing)
{
    // An event whose window is always open, and one run that several threads add score to at once.
    m_Dir.Write("data/events/s1/event.json", R"({"id": "e", "start": 0, "end": 99999999999})");
    m_Dir.Write(
        "data/events/s1/e_standard_event.xml",
        R"(<?xml version="1.0"?><standard_event id="e"><hogs><h id="barn"/></hogs></standard_event>)");
    auto call = [&](const std::string& action)
    {
        const std::string query = Signed({{"guid", "p1"},
                                          {"appid", "fenrik"},
                                          {"action", action},
                                          {"event_id", "s1"},
                                          {"hogs", "0"},
                                          {"boosted", "0"},
                                          {"score", "7"}},
                                         outside::kDefaultRequestSalt);
        return Fetch(Url("/entry.php?" + query));
    };
    // The run has to exist before the threads add to it.
    const Fetched started = call("start-event");
    ASSERT_NE(started.body.find("\"status\":0"), std::string::npos) << started.body;
    constexpr int kThreads = 6, kCalls = 10;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < kCalls; ++i)
                    EXPECT_EQ(call("add-score-cheat").status, 200);
            });
    for (auto& t : threads)
        t.join();
    const Fetched score = call("get-user-score");
    // 7 points * 6 threads * 10 calls = 420; an update lost between two threads would leave less.
    EXPECT_NE(score.body.find("\"score\":" + std::to_string(7 * kThreads * kCalls)), std::string::npos)
        << score.body;
}

TEST_F(StandInServerTest, FaultSwitchesApplyByPrefixAndCount)
{
    m_Dir.Write(
        "data/faults.txt",
        "# tests\n/content/files/ status=503 times=1\n/content/files/item/a.bin drop_after=4 times=1\n");
    // The longer prefix wins; it applies once, then the file is served whole.
    const Fetched dropped = Fetch(Url("/content/files/item/a.bin"));
    // The connection ends after 4 of the 10 bytes, which libcurl reports as an error, though the
    // status 200 had already gone out.
    EXPECT_NE(dropped.result, CURLE_OK);
    EXPECT_EQ(dropped.body, "0123");
    // The second request gets the file, not the 503 of the shorter prefix, whose single use is
    // still open.
    EXPECT_EQ(Fetch(Url("/content/files/item/a.bin")).body, "0123456789");
    m_Dir.Write("data/faults.txt", "/content/files/item/ status=503\n");
    EXPECT_EQ(Fetch(Url("/content/files/item/a.bin")).status, 503);
    m_Dir.Write("data/faults.txt", "/content/files/item/ delay_ms=1 rate=4\n");
    // A byte range includes both ends, so 2-5 gives four bytes, "2345", with status 206; the delay
    // and the rate must not change the content.
    const Fetched slow = Fetch(Url("/content/files/item/a.bin"), "GET", "", {"Range: bytes=2-5"});
    EXPECT_EQ(slow.status, 206);
    EXPECT_EQ(slow.body, "2345");
    std::remove((m_Data + "/faults.txt").c_str());
    const Fetched head = Fetch(Url("/content/files/item/a.bin"), "HEAD");
    EXPECT_NE(head.headers.find("Content-Length: 10"), std::string::npos);
    EXPECT_NE(head.headers.find("Accept-Ranges: bytes"), std::string::npos);
    const auto lines = Lines(m_Server->LogFile(), 5);
    ASSERT_EQ(lines.size(), 5u);
    // Lines come in the order the replies finished.
    std::string log;
    // Cutting at the first space drops the time and keeps the space, so an expected line is
    // matched from its method to its line end.
    for (const std::string& line : lines)
        log += line.substr(line.find(' ')) + "\n";
    // The number after the status counts the body bytes sent: 4 for the dropped reply, 10 for the
    // whole file, 4 for the range and 0 for HEAD.
    for (const char* line :
         {" GET /content/files/item/a.bin 200 4\n", " GET /content/files/item/a.bin 200 10\n",
          " GET /content/files/item/a.bin 503 13\n", " GET /content/files/item/a.bin 206 4 range=bytes=2-5\n",
          " HEAD /content/files/item/a.bin 200 0\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

TEST_F(StandInServerTest, AFaultSwitchNamingAnActionWithholdsOnlyThatActionsReply)
{
    // The three lines share a prefix and the action picks among them: update-user gets the 500,
    // the first get-user-id is held back, and get-messages meets the line without an action.
    m_Dir.Write("data/faults.txt", "/entry.php status=500 action=update-user\n"
                                   "/entry.php silent times=1 action=get-user-id\n/entry.php delay_ms=1\n");
    const std::string query = Signed({{"appid", "fenrik"}, {"action", "get-user-id"}, {"adid", "41"}},
                                     outside::kDefaultRequestSalt);
    // The first get-user-id is served but never answered; the client gives up.
    const Fetched withheld = Fetch(Url("/entry.php?" + query), "GET", "", {}, 300);
    EXPECT_EQ(withheld.result, CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(withheld.status, 0);
    EXPECT_EQ(withheld.headers, "");
    // The next one is answered, and with the guid the first one was given.
    const Fetched answered = Fetch(Url("/entry.php?" + query));
    EXPECT_EQ(answered.status, 200);
    // The guid is computed from the adid, so a client that retries after a lost reply is still the
    // same player.
    EXPECT_NE(answered.body.find("\"guid\":\"" + outside::UnscriptedPlayerGuid("41") + "\""),
              std::string::npos)
        << answered.body;
    // Another action takes its own line, or the line without an action.
    const std::string update =
        Signed({{"appid", "fenrik"}, {"action", "update-user"}, {"guid", "g"}, {"name", "n"}},
               outside::kDefaultRequestSalt);
    EXPECT_EQ(Fetch(Url("/entry.php?" + update)).status, 500);
    const std::string messages =
        Signed({{"appid", "fenrik"}, {"action", "get-messages"}, {"uid", "g"}}, outside::kDefaultRequestSalt);
    EXPECT_EQ(Fetch(Url("/entry.php?" + messages)).status, 200);
    std::remove((m_Data + "/faults.txt").c_str());
    // The log names each action; the withheld reply is logged with nothing sent once the client hung up.
    std::string log;
    for (const std::string& line : Lines(m_Server->LogFile(), 4))
        log += line.substr(line.find(' ')) + "\n";
    // Status 0 with 0 bytes stands for the withheld reply; the retry has a separate line with its
    // full body size.
    EXPECT_NE(log.find(" GET /entry.php 0 0 action=get-user-id\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find(" GET /entry.php 200 " + std::to_string(answered.body.size()) + " action=get-user-id\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find(" GET /entry.php 500 13 action=update-user\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" action=get-messages\n"), std::string::npos) << log;
}

TEST_F(StandInServerTest, AFaultSwitchWithConditionsHoldsOnlyForRequestsOfTheirQuery)
{
    auto call = [&](const char* action, const char* requestClass)
    {
        return Fetch(
            Url("/entry.php?" +
                Signed({{"appid", "fenrik"}, {"action", action}, {"guid", "p"}, {"class", requestClass}},
                       outside::kDefaultRequestSalt)));
    };
    // Before the line of the same prefix with fewer conditions, in whichever order they stand.
    for (const char* faults :
         {"/entry.php status=500\n/entry.php when=action:time when=class:event status=503\n",
          "/entry.php when=action:time when=class:event status=503\n/entry.php status=500\n"})
    {
        m_Dir.Write("data/faults.txt", faults);
        // Both conditions must hold: time with event meets the 503 line, while time with chests
        // and get-user-id with event each miss one and fall to the 500 line.
        EXPECT_EQ(call("time", "event").status, 503) << faults;
        EXPECT_EQ(call("time", "chests").status, 500) << faults;
        EXPECT_EQ(call("get-user-id", "event").status, 500) << faults;
    }
    m_Dir.Write("data/faults.txt", "/entry.php when=action:time delay_ms=300\n");
    EXPECT_EQ(call("get-friends-actions", "event").status, 200);
    const auto before = std::chrono::steady_clock::now();
    const Fetched late = call("time", "event");
    EXPECT_EQ(late.status, 200);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));
    EXPECT_NE(late.body.find_first_of("0123456789"), std::string::npos) << late.body;
}

TEST_F(StandInServerTest, PicturesOfScriptedUsersAndFilesOfTheAvatarFolder)
{
    // f1 has an avatar address and r1 has none, yet both get a picture without a file for it.
    // own.png is a real file, served from the avatars folder.
    m_Dir.Write("data/game/game.json", R"({"friends": [{"guid": "f1", "name": "Fay",
        "avatar": "$(ServerUrl)/avatars/f1.bmp"}], "random_users": [{"guid": "r1", "name": "Rae"}]})");
    m_Dir.Write("data/game/avatars/own.png", "PNGDATA");
    const Fetched friendPicture = Fetch(Url("/avatars/f1.bmp"));
    EXPECT_EQ(friendPicture.status, 200);
    // 54 bytes of BMP headers and 32 * 32 pixels of 3 bytes make 3126; a row is 96 bytes, a
    // multiple of 4, so it needs no padding.
    ASSERT_EQ(friendPicture.body.size(), 54u + 32 * 32 * 3);
    EXPECT_EQ(friendPicture.body.substr(0, 2), "BM");
    // One colour per player, the same at every request.
    EXPECT_EQ(Fetch(Url("/avatars/f1.bmp")).body, friendPicture.body);
    EXPECT_NE(Fetch(Url("/avatars/r1.bmp")).body, friendPicture.body);
    EXPECT_EQ(Fetch(Url("/avatars/own.png")).body, "PNGDATA");
    struct Case
    {
        const char* path;
        long status;
    };
    const Case cases[] = {
        {"/avatars/nobody.bmp", 404},          {"/avatars/f1.png", 404}, {"/avatars/..", 400},
        {"/avatars/%2e%2e%2fsecret.txt", 400}, {"/avatars/", 400},       {"/avatars/a%20b.bmp", 400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fetch(Url(c.path)).status, c.status) << c.path;
    // The script's avatar addresses name this server.
    const Fetched friends = Fetch(
        Url("/entry.php?" +
            Signed({{"appid", "fenrik"}, {"action", "get-friends-actions"}, {"guid", "p"}}, "7c4e1a9d03b5")));
    // The script's $(ServerUrl) has to be replaced by this server's own address, or the client
    // could not fetch the picture.
    EXPECT_NE(friends.body.find(Url("/avatars/f1.bmp")), std::string::npos) << friends.body;
}

TEST_F(StandInServerTest, UpdateServiceWalksTheChain)
{
    // The chain's step from 0.0.0 leads to 1.0, and the link points at /packages on this server. A
    // client already at 1.0 finds no further step and gets an empty object.
    const Fetched next = Fetch(Url("/C/K/next_update/?version=0.0.0&ts=1400000000"));
    EXPECT_EQ(next.body,
              "{\"update\":{\"link\":\"" + Url("/packages/C/K/p.zip") + "\",\"version\":\"1.0\"}}");
    EXPECT_EQ(Fetch(Url("/C/K/next_update/?version=1.0&ts=1")).body, "{}");
    EXPECT_EQ(Fetch(Url("/packages/C/K/p.zip")).body, "PK");
}

TEST(StandInServerStart, ClearErrors)
{
    testing_support::TempDir dir;
    outside::ServerConfig config;
    config.dataFolder = dir / "missing";
    try
    {
        outside::StandInServer server(config);
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("does not exist"), std::string::npos) << e.what();
    }
    config.dataFolder = dir.MakeFolder("data");
    // `first` stays alive to the end of the test and reports the port it got, so `second`, given
    // the same port, meets a taken address.
    outside::StandInServer first(config);
    config.port = first.Port();
    try
    {
        outside::StandInServer second(config);
        ADD_FAILURE();
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_NE(std::string(e.what()).find("Address already in use"), std::string::npos) << e.what();
    }
    // Back to 0, which lets the system pick a free port, so that the throw comes from server.conf,
    // whose line has no "=", and not from the taken port.
    config.port = 0;
    dir.Write("data/server.conf", "sync_secret\n");
    EXPECT_THROW(outside::StandInServer third(config), std::runtime_error);
}

TEST(MakeContent, BuildsListVersionAndFiles)
{
    testing_support::TempDir dir;
    // The folders directly under src become the items, and deeper folders go into rel_path. The
    // name with a space, "&", "<" and ">" tests the escaping.
    dir.Write("src/maps/north.png", "png bytes");
    dir.Write("src/maps/deep/er & <x>.txt", "hello");
    dir.Write("src/empty/.keep", "");
    const std::string data = dir.MakeFolder("data");
    outside::MakeContentOptions options;
    options.sourceFolder = dir / "src";
    options.dataFolder = data;
    options.listId = "prof_ru_1.2.3";
    options.version = "7";
    options.userData = "a\"b";
    std::string error;
    ASSERT_TRUE(outside::MakeContent(options, error)) << error;
    EXPECT_EQ(dir.Read("data/content/XML/MaxContentVersion_prof_ru_1.2.3.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<version value=\"7\"/>\n");
    // Items and files are expected in sorted order: empty before maps, deep/ before north.png.
    // URLs are percent-encoded, while the quote in user_data becomes an XML entity. Sizes are in
    // bytes, 5 for "hello" and 9 for "png bytes", and a zero-byte file is listed too.
    EXPECT_EQ(dir.Read("data/content/XML/ContentUpdate_prof_ru_1.2.3.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<downloadable_content version=\"7\" min_client=\"1.0\" user_data=\"a&quot;b\">\n"
              "  <item id=\"empty\">\n"
              "    <file rel_path=\"\" url=\"$(ContentUrl)/files/empty/.keep\" "
              "hash=\"da39a3ee5e6b4b0d3255bfef95601890afd80709\" size=\"0\"/>\n"
              "  </item>\n"
              "  <item id=\"maps\">\n"
              "    <file rel_path=\"deep\" url=\"$(ContentUrl)/files/maps/deep/er%20%26%20%3Cx%3E.txt\" "
              "hash=\"aaf4c61ddcc5e8a2dabede0f3b482cd9aea9434d\" size=\"5\"/>\n"
              "    <file rel_path=\"\" url=\"$(ContentUrl)/files/maps/north.png\" "
              "hash=\"" +
                  Sha1Hex("png bytes") +
                  "\" size=\"9\"/>\n"
                  "  </item>\n"
                  "</downloadable_content>\n");
    // The copy on disk keeps the plain name; the encoding is for the URL.
    EXPECT_EQ(dir.Read("data/content/files/maps/deep/er & <x>.txt"), "hello");

    // The target folder has to exist already: MakeContent does not create it but returns false
    // with the reason.
    options.dataFolder = dir / "nowhere";
    EXPECT_FALSE(outside::MakeContent(options, error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

} // namespace
