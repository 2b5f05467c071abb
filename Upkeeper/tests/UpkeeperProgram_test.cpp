// The Upkeeper program end to end: the test server plays the update service, a REP socket plays the
// shell's bus, and the program runs in an application folder whose path holds a space and a ";".
#include "testing/SigningFixture.h"
#include "testing/ZipFixture.h"

#include "os/clock.h"
#include "os/file.h"
#include "os/file_ops.h"
#include "os/folders.h"
#include "os/process.h"
#include "testing/ChildProcess.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zmq.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <signal.h>

namespace
{

using testing_support::EnvOverride;
using testing_support::HttpLoggedRequest;
using testing_support::HttpReply;
using testing_support::ManifestFor;
using testing_support::TempDir;
using testing_support::TestHttpServer;
using testing_support::TestSigner;
using testing_support::WriteZip;
using testing_support::ZipEntry;

constexpr int kRunTimeoutMs = 120000;

// The shell's side of the bus: answers every notice at once and keeps them in order.
class ShellBus
{
public:
    ShellBus() : m_Socket(m_Context, zmq::socket_type::rep)
    {
        m_Socket.set(zmq::sockopt::linger, 0);
        m_Socket.set(zmq::sockopt::rcvtimeo, 50);
        m_Socket.bind("tcp://127.0.0.1:*");
        const std::string endpoint = m_Socket.get(zmq::sockopt::last_endpoint);
        m_Port = std::stoi(endpoint.substr(endpoint.rfind(':') + 1));
        m_Thread = std::thread(
            [this]
            {
                while (!m_Stop)
                {
                    zmq::message_t message;
                    if (!m_Socket.recv(message))
                        continue;
                    std::string text = message.to_string();
                    if (!text.empty() && text.back() == '\0')
                        text.pop_back();
                    else
                        text += "<no NUL>";
                    {
                        std::lock_guard<std::mutex> lock(m_Mutex);
                        m_Notices.push_back(text);
                    }
                    m_Socket.send(zmq::str_buffer("ok"), zmq::send_flags::none);
                }
            });
    }
    ~ShellBus()
    {
        m_Stop = true;
        m_Thread.join();
    }

    int Port() const { return m_Port; }
    std::vector<std::string> Notices() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Notices;
    }
    // The notices other than progress ones, after checking that those are well formed.
    std::vector<std::string> FixedNotices() const
    {
        static const std::regex progress(R"(progress \d[0-9.e+]* \d[0-9.e+]*)");
        std::vector<std::string> fixed;
        for (const std::string& notice : Notices())
        {
            if (notice.rfind("progress ", 0) == 0)
                EXPECT_TRUE(std::regex_match(notice, progress)) << notice;
            else
                fixed.push_back(notice);
        }
        return fixed;
    }

private:
    zmq::context_t m_Context;
    zmq::socket_t m_Socket;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Notices;
    std::thread m_Thread;
};

std::string ReadFile(const std::string& path)
{
    std::string text;
    os::ReadWholeFile(path, text);
    return text;
}

std::string ConfigText(const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<root>\r\n\t<C_K>\r\n\t\t" +
           version + "\r\n\t</C_K>\r\n</root>\r\n";
}

std::vector<std::string> FileNames(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files)
        names.push_back(name + " (" + std::to_string(bytes.size()) + " bytes)");
    return names;
}

std::string MakeZip(const TempDir& dir, const std::string& name, const std::vector<ZipEntry>& entries)
{
    const std::string path = dir / name;
    EXPECT_TRUE(WriteZip(path, entries));
    return ReadFile(path);
}

// The program runs with the fixture's own per-user folders (XDG_DATA_HOME, XDG_RUNTIME_DIR, TMPDIR),
// never the caller's.
class UpkeeperProgram : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_App = m_Dir.MakeFolder("app dir;touch injected");
        m_Dir.Write("keys/publisher.pem", m_Publisher.PublicPem());
        m_Settings = m_Dir.Write("upkeeper.conf", "update_service = " + m_Server.Url("") +
                                                      "\npublic_key = keys/publisher.pem\n");
        m_Env.Set("OB_UPKEEPER_SETTINGS", m_Settings);
        m_Server.Route("/C/K/next_update/",
                       [this](const HttpLoggedRequest& request)
                       {
                           std::lock_guard<std::mutex> lock(m_ChainMutex);
                           const std::string version = request.query.substr(0, request.query.find('&'));
                           const auto next = m_Chain.find(version.substr(version.find('=') + 1));
                           if (next == m_Chain.end())
                               return HttpReply(200, "{}");
                           return HttpReply(200, "{\"update\": {\"version\": \"" + next->second.first +
                                                     "\", \"link\": \"" + m_Server.Url(next->second.second) +
                                                     "\"}}");
                       });
    }

    // The service answers version `from` with `to` and the package at path.
    void Offer(const std::string& from, const std::string& to, const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_ChainMutex);
        m_Chain[from] = {to, path};
    }
    // Serves the manifest of a package at path and, unless signature is empty, its ".sig".
    void ServeManifest(const std::string& path, const std::string& manifest, const std::string& signature)
    {
        m_Server.Route(path + ".manifest", HttpReply(200, manifest));
        if (!signature.empty())
            m_Server.Route(path + ".manifest.sig", HttpReply(200, signature));
    }
    // A package of that version with the manifest its publisher signed.
    void ServeSigned(const std::string& path, const std::string& bytes, const std::string& version)
    {
        m_Server.Route(path, HttpReply(200, bytes));
        const std::string manifest = ManifestFor(bytes, version);
        ServeManifest(path, manifest, m_Publisher.Sign(manifest));
    }
    void WriteConfig(const std::string& version)
    {
        const std::string text = ConfigText(version);
        ASSERT_TRUE(os::WriteWholeFile(App("up_C.bin"), text.data(), text.size()));
    }
    void WriteSettings(const std::string& extra)
    {
        const std::string settings =
            "update_service = " + m_Server.Url("") + "\npublic_key = keys/publisher.pem\n" + extra;
        ASSERT_TRUE(os::WriteWholeFile(m_Settings, settings.data(), settings.size()));
    }
    // Every file of the application folder outside the work folder, with its bytes; the log aside.
    std::map<std::string, std::string> AppFiles() const
    {
        std::map<std::string, std::string> files;
        std::vector<std::string> pending{""};
        while (!pending.empty())
        {
            const std::string relative = pending.back();
            pending.pop_back();
            std::vector<os::FolderEntry> entries;
            os::ListFolder(App(relative), entries);
            for (const os::FolderEntry& e : entries)
            {
                const std::string path = relative.empty() ? e.name : relative + "/" + e.name;
                if (path == "updater" || path == "updater.log")
                    continue;
                if (e.isFolder)
                    pending.push_back(path);
                else
                    files[path] = ReadFile(App(path));
            }
        }
        return files;
    }

    int RunUpkeeper(const std::vector<std::string>& arguments)
    {
        const std::string old = os::CurrentFolder();
        os::SetCurrentFolder(m_App);
        const os::ProcessId id = os::StartProcess(UPKEEPER_PROGRAM, arguments);
        os::SetCurrentFolder(old);
        if (id < 0)
            return -1;
        return os::WaitForProcess(id, kRunTimeoutMs).value_or(-1);
    }
    std::vector<std::string> Standard() { return {"C", "K", std::to_string(m_Bus.Port()), m_App + "/shell"}; }

    std::string App(const std::string& relative) const { return os::JoinPaths(m_App, relative); }
    std::string Log() const { return ReadFile(App("updater.log")); }
    std::vector<std::string> UpdateQueries() const
    {
        std::vector<std::string> queries;
        for (const HttpLoggedRequest& request : m_Server.Requests())
            if (request.path == "/C/K/next_update/")
                queries.push_back(request.query);
        return queries;
    }
    // The files below the storage folder (folders left behind do not count).
    std::vector<std::string> StoredFiles() const
    {
        std::vector<std::string> files;
        std::vector<std::string> pending{App("updater/CK")};
        while (!pending.empty())
        {
            const std::string folder = pending.back();
            pending.pop_back();
            std::vector<os::FolderEntry> entries;
            os::ListFolder(folder, entries);
            for (const os::FolderEntry& e : entries)
                (e.isFolder ? pending : files).push_back(os::JoinPaths(folder, e.name));
        }
        return files;
    }

    ShellBus m_Bus;
    TestSigner m_Publisher;
    std::string m_App, m_Settings;
    std::mutex m_ChainMutex;
    std::map<std::string, std::pair<std::string, std::string>> m_Chain;
    // Last: destroyed first, so that no request thread still reads the members its routes use.
    TestHttpServer m_Server;
};

TEST_F(UpkeeperProgram, FollowsTheChainAndRecordsTheLastVersion)
{
    ServeSigned("/p/1.0.zip",
                MakeZip(m_Dir, "1.0.zip", {{"data/", ""}, {"data/a.txt", "one"}, {"b.txt", "b1"}}), "1.0");
    ServeSigned("/p/1.1.zip", MakeZip(m_Dir, "1.1.zip", {{"data/", ""}, {"data/a.txt", "two"}}), "1.1");
    Offer("0.0.0", "1.0", "/p/1.0.zip");
    Offer("1.0", "1.1", "/p/1.1.zip");

    // "<port>x" still reads as the port.
    EXPECT_EQ(RunUpkeeper({"C", "K", std::to_string(m_Bus.Port()) + "x", m_App + "/shell"}), 0);

    EXPECT_EQ(ReadFile(App("data/a.txt")), "two");
    EXPECT_EQ(ReadFile(App("b.txt")), "b1");
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("1.1"));
    EXPECT_TRUE(StoredFiles().empty()) << testing::PrintToString(StoredFiles());
    const std::vector<std::string> queries = UpdateQueries();
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_THAT(queries[0], testing::MatchesRegex("version=0\\.0\\.0&ts=[0-9]+"));
    EXPECT_THAT(queries[1], testing::MatchesRegex("version=1\\.0&ts=[0-9]+"));
    EXPECT_THAT(queries[2], testing::MatchesRegex("version=1\\.1&ts=[0-9]+"));
    EXPECT_EQ(m_Bus.FixedNotices(),
              (std::vector<std::string>{"DownloadFinish", "DownloadFinish", "completed"}));
    EXPECT_EQ(m_Bus.Notices().front().rfind("progress ", 0), 0u) << "progress comes first";

    const std::string log = Log();
    EXPECT_THAT(log, testing::ContainsRegex(
                         " INFO [0-9:]{8} UnName_0 Upkeeper::RunUpdate Current version is: 0\\.0\\.0\r\n"));
    EXPECT_THAT(log, testing::HasSubstr(" UnName_0 Upkeeper::RunUpdate C_K update key to 1.1\r\n"));
    EXPECT_THAT(log,
                testing::HasSubstr(
                    " UnName_0 Upkeeper::DownloadAndExtract Target ZIP is. updater/.download/CK/CK.zip\r\n"));
    EXPECT_THAT(log, testing::HasSubstr(" UnName_0 Upkeeper::CheckUnprocessedFiles Kill require 0\r\n"));
    EXPECT_THAT(log, testing::HasSubstr(" General progress_cb_func progress "));
    EXPECT_THAT(log, testing::HasSubstr(" WARN "));
    EXPECT_THAT(
        log,
        testing::HasSubstr(
            "Upkeeper::GetUpdateFrom ERROR: Assertion failed: \"jsonRoot.isMember(\\\"update\\\")\" \r\n"));

    // A second run starts from the recorded version and finds nothing newer; what an earlier run
    // could not move is placed now.
    m_Server.ClearRequests();
    ASSERT_TRUE(os::WriteWholeFile(App("updater/CK/data/left.txt"), "left", 4));
    EXPECT_EQ(RunUpkeeper(Standard()), 0);
    ASSERT_EQ(UpdateQueries().size(), 1u);
    EXPECT_THAT(UpdateQueries()[0], testing::StartsWith("version=1.1&ts="));
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("1.1"));
    EXPECT_EQ(ReadFile(App("data/left.txt")), "left");
}

TEST_F(UpkeeperProgram, SignedManifestsBindTheVersion)
{
    ServeSigned("/p/1.1.zip", MakeZip(m_Dir, "1.1.zip", {{"v.txt", "1.1"}}), "1.1");
    Offer("0.9", "1.1", "/p/1.1.zip");
    WriteConfig("0.9");
    EXPECT_EQ(RunUpkeeper(Standard()), 0);
    ASSERT_EQ(ReadFile(App("v.txt")), "1.1");
    ASSERT_EQ(ReadFile(App("up_C.bin")), ConfigText("1.1"));

    // Each offer is correctly signed by the publisher, yet none may be installed over 1.1.
    const std::string older = MakeZip(m_Dir, "1.0.zip", {{"v.txt", "1.0"}});
    struct Case
    {
        const char* what;
        std::string announced, signedVersion, logged;
    };
    const Case cases[] = {
        {"an older package", "1.0", "1.0",
         "refused: its signed version 1.0 is not newer than the installed 1.1"},
        {"the installed version again", "1.1", "1.1",
         "refused: its signed version 1.1 is not newer than the installed 1.1"},
        {"an older package announced as newer", "2.0", "1.0",
         "refused: its signed manifest names version 1.0, the service announced 2.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string link = "/p/offer-" + c.announced + ".zip";
        ServeSigned(link, older, c.signedVersion);
        {
            std::lock_guard<std::mutex> lock(m_ChainMutex);
            m_Chain.clear();
        }
        Offer("1.1", c.announced, link);
        const auto before = AppFiles();
        m_Server.ClearRequests();
        EXPECT_EQ(RunUpkeeper(Standard()), 0);
        EXPECT_TRUE(AppFiles() == before) << "files now: " << testing::PrintToString(FileNames(AppFiles()));
        EXPECT_THAT(Log(), testing::HasSubstr("Upkeeper::DownloadAndExtract Package " + m_Server.Url(link) +
                                              " " + c.logged + "\r\n"));
        for (const HttpLoggedRequest& request : m_Server.Requests())
            EXPECT_FALSE(request.path == link && request.method == "GET")
                << "the package is never downloaded";
        EXPECT_TRUE(StoredFiles().empty()) << testing::PrintToString(StoredFiles());
    }
}

TEST_F(UpkeeperProgram, RepliesWithoutAnUpdate)
{
    struct Case
    {
        HttpReply reply;
        const char* condition;
    };
    const std::string link = "\"link\": \"" + m_Server.Url("/p/x.zip") + "\"";
    const Case cases[] = {
        {HttpReply(404, "<html><head><title>404 Not Found</title></head></html>"),
         R"(jsonReader.parse(resp, jsonRoot))"},
        {HttpReply(200, "not json"), R"(jsonReader.parse(resp, jsonRoot))"},
        {HttpReply(200, std::string(100000, '[') + std::string(100000, ']')),
         R"(jsonReader.parse(resp, jsonRoot))"},
        {HttpReply(200, "[1, 2]"), R"(jsonRoot.isMember(\"update\"))"},
        {HttpReply(200, "{\"update\": 5}"), R"(jsonRoot[\"update\"].isObject())"},
        {HttpReply(200, "{\"update\": {" + link + "}}"), R"(jsonRoot[\"update\"].isMember(\"version\"))"},
        {HttpReply(200, "{\"update\": {\"version\": 2, " + link + "}}"),
         R"(jsonRoot[\"update\"].isMember(\"version\"))"},
        {HttpReply(200, "{\"update\": {\"version\": \"2\"}}"), R"(jsonRoot[\"update\"].isMember(\"link\"))"},
        {HttpReply(200, "{\"update\": {\"version\": \"2\", \"link\": [\"x\"]}}"),
         R"(jsonRoot[\"update\"].isMember(\"link\"))"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reply.body.substr(0, 60));
        ASSERT_TRUE(os::DeleteTree(m_App));
        ASSERT_TRUE(os::CreateFolders(m_App));
        m_Server.Route("/C/K/next_update/", c.reply);
        EXPECT_EQ(RunUpkeeper(Standard()), 0);
        EXPECT_THAT(Log(), testing::HasSubstr(std::string(" WARN ")));
        EXPECT_THAT(Log(), testing::HasSubstr(
                               std::string(" UnName_0 Upkeeper::GetUpdateFrom ERROR: Assertion failed: \"") +
                               c.condition + "\" \r\n"));
        EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("0.0.0"));
        EXPECT_EQ(m_Bus.Notices().back(), "completed");
    }
    EXPECT_THAT(m_Bus.FixedNotices(), testing::Each(testing::Eq("completed")));
}

TEST_F(UpkeeperProgram, StopsReplacesAndRestartsTheShellsProgram)
{
    const std::string stub = ReadFile(UPKEEPER_TEST_SHELL);
    ASSERT_FALSE(stub.empty());
    const std::string newStub = stub + std::string(100, '\0'); // same program, a size of its own
    const std::string shell = App("shell");
    ASSERT_TRUE(os::WriteWholeFile(shell, stub.data(), stub.size()));
    ASSERT_TRUE(os::SetMode(shell, 0755));
    const os::ProcessId running = os::StartProcess(shell);
    ASSERT_GT(running, 0);
    for (int i = 0; i < 1000 && ReadFile(App("shell.started")).empty(); ++i)
        os::SleepMs(10);
    ASSERT_EQ(ReadFile(App("shell.started")),
              std::to_string(running) + " " + std::to_string(stub.size()) + "\n");

    ServeSigned("/p/1.0.zip", MakeZip(m_Dir, "1.0.zip", {{"shell", newStub, 0755}, {"readme.txt", "new"}}),
                "1.0");
    Offer("0.0.0", "1.0", "/p/1.0.zip");
    EXPECT_EQ(RunUpkeeper(Standard()), 0);

    EXPECT_EQ(os::WaitForProcess(running, 10000), 128 + 9); // stopped from outside
    EXPECT_EQ(ReadFile(shell), newStub);
    EXPECT_EQ(ReadFile(App("readme.txt")), "new");
    std::string started;
    for (int i = 0; i < 1000; ++i)
    {
        started = ReadFile(App("shell.started"));
        if (std::count(started.begin(), started.end(), '\n') >= 2)
            break;
        os::SleepMs(10);
    }
    std::istringstream lines(started);
    int firstId = 0, secondId = 0;
    size_t firstSize = 0, secondSize = 0;
    lines >> firstId >> firstSize >> secondId >> secondSize;
    EXPECT_EQ(secondSize, newStub.size()) << "started again from the new file";
    ASSERT_GT(secondId, 0);
    EXPECT_NE(secondId, running);
    os::SleepMs(200);
    started = ReadFile(App("shell.started"));
    EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 2) << started; // exactly that one program
    EXPECT_FALSE(os::PathExists(App("injected")));
    EXPECT_FALSE(os::PathExists(m_Dir / "injected"));

    EXPECT_EQ(m_Bus.FixedNotices(), std::vector<std::string>{"DownloadFinish"}); // no "completed"
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("1.0"));
    EXPECT_THAT(Log(), testing::HasSubstr(" Upkeeper::DownloadAndExtract Kill require 1\r\n"));

    // A package that brings "wrapper.dll" stops the shell's program too, and it is started again.
    ServeSigned("/p/1.1.zip", MakeZip(m_Dir, "1.1.zip", {{"wrapper.dll", "library"}}), "1.1");
    Offer("1.0", "1.1", "/p/1.1.zip");
    EXPECT_EQ(RunUpkeeper(Standard()), 0);
    EXPECT_EQ(ReadFile(App("wrapper.dll")), "library");
    for (int i = 0; i < 1000; ++i)
    {
        started = ReadFile(App("shell.started"));
        if (std::count(started.begin(), started.end(), '\n') >= 3)
            break;
        os::SleepMs(10);
    }
    int thirdId = 0;
    size_t thirdSize = 0;
    lines = std::istringstream(started);
    lines >> firstId >> firstSize >> secondId >> secondSize >> thirdId >> thirdSize;
    ASSERT_GT(thirdId, 0);
    EXPECT_NE(thirdId, secondId);
    EXPECT_TRUE(os::TerminateProcess(thirdId));
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("1.1"));
    EXPECT_EQ(m_Bus.FixedNotices(), (std::vector<std::string>{"DownloadFinish", "DownloadFinish"}));
    const std::string log = Log();
    const std::string relaunch = " Upkeeper::DownloadAndExtract Kill require 1\r\n";
    size_t relaunches = 0;
    for (size_t at = log.find(relaunch); at != std::string::npos; at = log.find(relaunch, at + 1))
        ++relaunches;
    EXPECT_EQ(relaunches, 2u); // one for each run
}

TEST_F(UpkeeperProgram, PackagesThatFailInstallNothing)
{
    const std::string zip =
        MakeZip(m_Dir, "1.0.zip", {{"data/", ""}, {"data/a.txt", "one"}, {"game.exe", "x"}});
    const std::string manifest = ManifestFor(zip, "1.0");
    const std::string good = m_Publisher.Sign(manifest);
    std::string changed = zip;
    changed[changed.size() / 2] ^= 0x20;
    const TestSigner stranger;
    // Signed, but its second entry's data does not match its checksum: it unpacks in part only.
    std::string damaged =
        MakeZip(m_Dir, "damaged.zip", {{"first.txt", "first", 0, true}, {"second.txt", "second", 0, true}});
    damaged[damaged.find("second", damaged.find("second.txt") + 10)] = 'S';
    const std::string damagedManifest = ManifestFor(damaged, "1.0");
    const std::string installer = "#!/bin/sh\necho ran > installer.ran\n";
    const std::string otherManifest = ManifestFor(changed, "1.0");

    struct Case
    {
        const char* what;
        std::string link;
        HttpReply package;
        std::string manifest, signature; // empty: not served
        std::string logged;
        bool downloaded;
        std::string settings;
    };
    HttpReply dropped(200, zip);
    dropped.dropAfter = static_cast<long long>(zip.size() / 2);
    HttpReply stalled(200, zip);
    stalled.stall = true; // the headers, then silence
    const std::vector<Case> cases = {
        {"one byte changed", "/p/a.zip", HttpReply(200, changed), manifest, good,
         "refused: its SHA-256 digest " + testing_support::Sha256Hex(changed) +
             " is not the one its signed manifest names",
         true, ""},
        {"manifest signed by another key", "/p/b.zip", HttpReply(200, zip), manifest, stranger.Sign(manifest),
         "refused: its manifest's signature: the signature does not match", false, ""},
        {"manifest changed after signing", "/p/b2.zip", HttpReply(200, changed), otherManifest, good,
         "refused: its manifest's signature: the signature does not match", false, ""},
        {"no manifest signature", "/p/c.zip", HttpReply(200, zip), manifest, "",
         ".manifest.sig was not fetched: HTTP status 404", false, ""},
        {"no manifest", "/p/c2.zip", HttpReply(200, zip), "", "",
         ".manifest was not fetched: HTTP status 404", false, ""},
        {"unsigned installer", "/p/setup.exe", HttpReply(200, installer), "", "", ".manifest was not fetched",
         false, ""},
        {"transfer dropped half way", "/p/d.zip", dropped, manifest, good, "was not downloaded", true, ""},
        {"error page", "/p/e.zip", HttpReply(500, "<html>oops</html>"), manifest, good,
         "was not downloaded: HTTP status 500", true, ""},
        {"archive that unpacks in part", "/p/f.zip", HttpReply(200, damaged), damagedManifest,
         m_Publisher.Sign(damagedManifest),
         "did not unpack whole; what it left in updater/.unpack/CK is removed", true, ""},
        {"larger than the limit", "/p/g.zip", HttpReply(200, zip), manifest, good,
         "was not downloaded: the package is larger than the limit of 100 bytes", true,
         "max_package_size = 100\n"},
        {"a service that stops sending", "/p/h.zip", stalled, manifest, good,
         "was not downloaded: nothing arrived for 1 seconds", true, "stall_timeout = 1\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(os::DeleteTree(m_App));
        ASSERT_TRUE(os::CreateFolders(m_App));
        WriteSettings(c.settings);
        WriteConfig("0.9");
        m_Server.Route(c.link, c.package);
        if (!c.manifest.empty())
            ServeManifest(c.link, c.manifest, c.signature);
        Offer("0.9", "1.0", c.link);
        const size_t before = m_Bus.Notices().size();

        EXPECT_EQ(RunUpkeeper(Standard()), 0);

        EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("0.9"));
        EXPECT_FALSE(os::PathExists(App("data")));
        EXPECT_FALSE(os::PathExists(App("game.exe")));
        EXPECT_FALSE(os::PathExists(App("first.txt")));
        EXPECT_FALSE(os::PathExists(App("installer.ran")));
        EXPECT_FALSE(os::PathExists(App("updater/.download/CK")));
        EXPECT_FALSE(os::PathExists(App("updater/.unpack/CK")));
        EXPECT_TRUE(StoredFiles().empty()) << testing::PrintToString(StoredFiles());
        const std::vector<std::string> notices = m_Bus.Notices();
        ASSERT_FALSE(notices.empty());
        EXPECT_EQ(notices.back(), "completed");
        EXPECT_EQ(std::count(notices.begin() + static_cast<long>(before), notices.end(), "DownloadFinish"),
                  c.downloaded ? 1 : 0);
        EXPECT_THAT(Log(), testing::HasSubstr(c.logged));
        EXPECT_THAT(Log(), testing::HasSubstr(" ERR "));
    }
    os::SleepMs(300);
    EXPECT_FALSE(os::PathExists(App("installer.ran")));
}

TEST_F(UpkeeperProgram, ServiceRepliesAreBoundedInSizeAndTime)
{
    HttpReply stalled(200, "");
    stalled.stall = true;
    struct Case
    {
        HttpReply reply;
        std::string settings, logged;
    };
    const Case cases[] = {
        {HttpReply(200, "{\"update\": {\"version\": \"1.0\", \"link\": \"" + std::string(2000, 'x') + "\"}}"),
         "max_reply_size = 1000\n",
         "Update service reply abandoned: the reply is larger than the limit of 1000 bytes"},
        {stalled, "stall_timeout = 1\n", "Update service reply abandoned: nothing arrived for 1 seconds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.logged);
        ASSERT_TRUE(os::DeleteTree(m_App));
        ASSERT_TRUE(os::CreateFolders(m_App));
        WriteSettings(c.settings);
        m_Server.Route("/C/K/next_update/", c.reply);
        EXPECT_EQ(RunUpkeeper(Standard()), 0);
        EXPECT_THAT(Log(), testing::HasSubstr(" ERR "));
        EXPECT_THAT(Log(), testing::HasSubstr(" UnName_0 Upkeeper::GetUpdateFrom " + c.logged + "\r\n"));
        EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("0.0.0"));
        EXPECT_EQ(m_Bus.Notices().back(), "completed");
    }
}

TEST_F(UpkeeperProgram, AMissingOrBadKeyEndsTheRunBeforeAnyRequest)
{
    ServeSigned("/p/1.0.zip", MakeZip(m_Dir, "1.0.zip", {{"a.txt", "a"}}), "1.0");
    Offer("0.0.0", "1.0", "/p/1.0.zip");
    for (const std::string& key : {std::string(), std::string("not a key")})
    {
        SCOPED_TRACE(key);
        if (key.empty())
            ASSERT_TRUE(os::RemoveFile(m_Dir / "keys/publisher.pem"));
        else
            m_Dir.Write("keys/publisher.pem", key);
        m_Server.ClearRequests();
        EXPECT_EQ(RunUpkeeper(Standard()), 0);
        EXPECT_EQ(m_Server.RequestCount(), 0u);
        EXPECT_THAT(Log(), testing::HasSubstr(" ERR "));
        EXPECT_THAT(Log(), testing::HasSubstr(" UnName_0 Upkeeper::RunUpdate Publisher key refused: "));
        EXPECT_FALSE(os::PathExists(App("a.txt")));
        EXPECT_FALSE(os::PathExists(App("up_C.bin")));
        EXPECT_EQ(m_Bus.Notices().back(), "completed");
    }
}

// A run killed while it downloads leaves a partial package; the next run, offered nothing, must
// neither place it nor anything else.
TEST_F(UpkeeperProgram, AKilledDownloadIsNeverPlaced)
{
    const std::string zip = MakeZip(m_Dir, "big.zip", {{"big.bin", std::string(400000, 'b'), 0, true}});
    ServeSigned("/p/big.zip", zip, "1.0");
    HttpReply slow(200, zip);
    slow.chunkSize = 4096;
    slow.chunkDelayMs = 50;
    m_Server.Route("/p/big.zip", slow);
    Offer("0.9", "1.0", "/p/big.zip");
    WriteConfig("0.9");
    ASSERT_TRUE(os::WriteWholeFile(App("keep.txt"), "keep", 4));
    const auto before = AppFiles();

    testing_support::ChildProcess child;
    ASSERT_TRUE(child.Start(UPKEEPER_PROGRAM, Standard(), m_App, m_Dir / "child.out"));
    bool partial = false;
    for (int i = 0; i < 2000 && !partial; ++i)
    {
        std::string bytes;
        for (const char* path : {"updater/.download/CK/CK.zip", "updater/CK/CK.zip"})
            if (os::ReadWholeFile(App(path), bytes) && bytes.size() > 8192)
                partial = true;
        if (!partial)
            os::SleepMs(10);
    }
    ASSERT_TRUE(partial) << "the download never got going";
    ASSERT_EQ(::kill(child.Pid(), SIGKILL), 0);
    int code = 0;
    ASSERT_TRUE(child.Wait(10000, code));
    EXPECT_EQ(code, 128 + SIGKILL);

    {
        std::lock_guard<std::mutex> lock(m_ChainMutex);
        m_Chain.clear();
    }
    EXPECT_EQ(RunUpkeeper(Standard()), 0);
    EXPECT_TRUE(AppFiles() == before) << "files now: " << testing::PrintToString(FileNames(AppFiles()));
    EXPECT_FALSE(os::PathExists(App("updater/.download/CK")));
    EXPECT_TRUE(StoredFiles().empty()) << testing::PrintToString(StoredFiles());
    EXPECT_THAT(Log(), testing::HasSubstr("Removing what an interrupted run left in updater/.download/CK"));
}

TEST_F(UpkeeperProgram, InstallerLinkIsVerifiedAndStartedWithoutAShell)
{
    ServeSigned("/p/setup.exe", "#!/bin/sh\necho \"$0\" > installer.ran\n", "2.0");
    Offer("0.0.0", "2.0", "/p/setup.exe");
    EXPECT_EQ(RunUpkeeper(Standard()), 1);

    std::string ran;
    for (int i = 0; i < 1000 && (ran = ReadFile(App("installer.ran"))).empty(); ++i)
        os::SleepMs(10);
    EXPECT_EQ(ran, "updater/CK/CK.zip.exe\n");
    EXPECT_TRUE(os::IsFile(App("updater/CK/CK.zip.exe")));
    EXPECT_FALSE(os::PathExists(App("updater/CK/CK.zip")));
    EXPECT_FALSE(os::PathExists(App("up_C.bin"))); // nothing recorded
    EXPECT_EQ(m_Bus.FixedNotices(), std::vector<std::string>{"DownloadFinish"});
    EXPECT_THAT(Log(), testing::HasSubstr(" Upkeeper::GetUpdateFrom Recive termitaning .exe.\r\n"));
}

TEST_F(UpkeeperProgram, UpperCaseExeLinkIsAZipPackage)
{
    ServeSigned("/p/PKG.EXE", MakeZip(m_Dir, "pkg.zip", {{"tool.txt", "zip"}}), "2.0");
    Offer("0.0.0", "2.0", "/p/PKG.EXE");
    EXPECT_EQ(RunUpkeeper(Standard()), 0);
    EXPECT_EQ(ReadFile(App("tool.txt")), "zip");
    EXPECT_FALSE(os::PathExists(App("updater/CK/CK.zip.exe")));
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("2.0"));
    EXPECT_EQ(m_Bus.FixedNotices(), (std::vector<std::string>{"DownloadFinish", "completed"}));
}

TEST_F(UpkeeperProgram, FourTimesThePackageMustFitTheFreeSpace)
{
    const std::string zip = MakeZip(m_Dir, "big.zip", {{"big.txt", "big"}});
    // The size request sees a 100 MB package; the download itself is small.
    m_Server.Route("/p/big.zip",
                   [zip](const HttpLoggedRequest& request)
                   {
                       if (request.method != "HEAD")
                           return HttpReply(200, zip);
                       HttpReply head(200, "");
                       head.Header("Content-Length", "104857600");
                       return head;
                   });
    const std::string manifest = ManifestFor(zip, "3.0");
    ServeManifest("/p/big.zip", manifest, m_Publisher.Sign(manifest));
    Offer("0.0.0", "3.0", "/p/big.zip");

    struct Case
    {
        const char* freeSpace;
        int exitCode;
    };
    for (const Case c : {Case{"367001600", 1}, Case{"419430400", 0}})
    {
        SCOPED_TRACE(c.freeSpace);
        os::WriteWholeFile(m_Settings, nullptr, 0);
        const std::string settings = "update_service = " + m_Server.Url("") +
                                     "\npublic_key = keys/publisher.pem\nfree_space = " + c.freeSpace + "\n";
        ASSERT_TRUE(os::WriteWholeFile(m_Settings, settings.data(), settings.size()));
        const size_t before = m_Bus.Notices().size();
        EXPECT_EQ(RunUpkeeper(Standard()), c.exitCode);
        const std::vector<std::string> notices = m_Bus.Notices();
        if (c.exitCode == 1)
        {
            EXPECT_THAT(Log(), testing::HasSubstr(" ERR "));
            EXPECT_THAT(Log(), testing::HasSubstr(
                                   " UnName_0 Upkeeper::DownloadAndExtract Unsefisecnt free space on disc. "
                                   "Space 3.67002e+008 require 4.1943e+008\r\n"));
            EXPECT_THAT(Log(), testing::HasSubstr(" Upkeeper::GetUpdateFrom Unable update\r\n"));
            EXPECT_EQ(std::vector<std::string>(notices.begin() + static_cast<long>(before), notices.end()),
                      std::vector<std::string>{"completed"});
            EXPECT_FALSE(os::PathExists(App("up_C.bin")));
            EXPECT_FALSE(os::PathExists(App("updater")));
        }
        else
        {
            EXPECT_EQ(ReadFile(App("big.txt")), "big");
            EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("3.0"));
            EXPECT_EQ(notices.back(), "completed");
        }
    }
}

TEST_F(UpkeeperProgram, BadArgumentsAndAMissingBus)
{
    // No number at the start: port 0, so no notices at all, and the run still completes.
    EXPECT_EQ(RunUpkeeper({"C", "K", "x" + std::to_string(m_Bus.Port()), m_App + "/shell"}), 0);
    EXPECT_EQ(ReadFile(App("up_C.bin")), ConfigText("0.0.0"));
    EXPECT_THAT(Log(), testing::HasSubstr(" WARN "));
    EXPECT_THAT(Log(),
                testing::HasSubstr(
                    " Upkeeper::Run No bus to the shell on port 0; the update goes on without notices\r\n"));

    struct Case
    {
        std::vector<std::string> arguments;
        const char* logged;
    };
    const Case refused[] = {
        {{"../C", "K", "1", "shell"}, "Application class \"../C\" or code \"K\" refused"},
        {{"C", "K\\..", "1", "shell"}, "Application class \"C\" or code \"K\\..\" refused"},
        {{".", ".", "1", "shell"}, "Application class \".\" or code \".\" refused"},
        {{"C", "K", "1"}, "Usage: Upkeeper <application class> <application code> <bus port> <program path>"},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.logged);
        ASSERT_TRUE(os::DeleteTree(m_App));
        ASSERT_TRUE(os::CreateFolders(m_App));
        m_Server.ClearRequests();
        EXPECT_EQ(RunUpkeeper(c.arguments), 1);
        EXPECT_THAT(Log(), testing::HasSubstr(" ERR "));
        EXPECT_THAT(Log(), testing::HasSubstr(std::string(" UnName_0 main ") + c.logged));
        std::vector<os::FolderEntry> entries;
        ASSERT_TRUE(os::ListFolder(m_App, entries));
        EXPECT_EQ(entries.size(), 1u) << "only the log";
        EXPECT_EQ(m_Server.RequestCount(), 0u);
    }
    EXPECT_TRUE(m_Bus.Notices().empty());
}

} // namespace
