/*
 * Runs the sync client against a scripted local HTTP server and checks both what it sends and what
 * its handler is told. The fixture sets up a platform entry, and a helper builds a client with
 * fixed app id, user id and secret. Most tests script replies, queue commands, pump updates until
 * the handler has events, then look at events, recorded requests and the version file. In the
 * handler events type 0 is an upload, type 1 a restore, and error -1 stands for none.
 */
#include "SyncTestSupport.h"

#include "kesh/Entry.h"
#include "kesh/log/Level.h"
#include "netlib/GZip.h"
#include "testing/KeshEntryForTest.h"
#include "testing/KeshLogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <json/writer.h>

#include <fstream>
#include <sstream>

namespace
{

using namespace sync_test;
using profilelib::SyncServerClient;
using testing_support::HttpReply;

// Given to the client and also used to work out the expected hashes, so both sides of a comparison
// rest on the same value.
constexpr const char* kSecret = "s3cret-salt";
// Timeouts count in units of 100 ns: 100,000,000 of them make ten seconds.
constexpr int64_t kTenSeconds = 100000000;

class SyncClient : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        kesh::ServiceFactories factories;
        // The entry creates sync clients through this factory, so the tests get the real client
        // through the same call as other users of the entry.
        factories.syncServerClient = profilelib::CreateSyncServerClient;
        m_Entry = std::make_unique<testing_support::KeshEntryForTest>(factories);
    }
    void TearDown() override
    {
        // The client goes before the entry, because its session came from the entry's session
        // manager.
        m_Client.reset();
        m_Entry.reset();
    }

    // A client as the game's cloud-save code sets it up.
    SyncServerClient& Client(const std::string& url, const std::string& config = "")
    {
        auto client = kesh::GetEntry()->GetSyncServerClient(false);
        m_Client = std::dynamic_pointer_cast<SyncServerClient>(client);
        // An empty config path is accepted and means that no version file is read or written.
        EXPECT_TRUE(m_Client->Init(url, kesh::filesystem::Path(config)));
        // Each of these two setters reloads the version file, so the state for fenrik and u1 is in
        // place when the helper returns.
        m_Client->SetAppId("fenrik");
        m_Client->SetUserId("u1");
        m_Client->SetSecret(kSecret);
        return *m_Client;
    }
    // Needs a client, so Client() has to be called before Device() or before Versions() with that
    // device.
    std::string Device() const { return m_Client->GetPackageVersions().GetDeviceId(); }
    // A "package_versions" object with one device entry for "save".
    std::string Versions(const std::string& device, int version) const
    {
        Json::Value v;
        v["save"][device] = version;
        // FastWriter ends its text with a newline, which is harmless where the result is pasted
        // into a larger JSON text.
        return Json::FastWriter().write(v);
    }
    // A file that does not exist reads as an empty string, which one test uses to show that
    // nothing was written.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Without platform and device the package id is plain "save", the key used in the scripted
    // replies.
    const PackageInfo m_Package{"save", "", ""};
    std::unique_ptr<testing_support::KeshEntryForTest> m_Entry;
    // Client() returns a reference to this object and replaces it on the next call, so a reference
    // from an earlier call must not be used after that.
    std::shared_ptr<SyncServerClient> m_Client;
};

// Covers the four combinations of the two optional parts; platform comes before device when both
// are set.
TEST(ProfilePackageInfo, IdJoinsTheFilledParts)
{
    EXPECT_EQ((PackageInfo{"save", "", ""}.GetId()), "save");
    EXPECT_EQ((PackageInfo{"save", "pc", ""}.GetId()), "save_platform_pc");
    EXPECT_EQ((PackageInfo{"save", "", "d1"}.GetId()), "save_device_d1");
    EXPECT_EQ((PackageInfo{"save", "pc", "d1"}.GetId()), "save_platform_pc_device_d1");
}

// With false each call gives a client of its own; with true repeated calls give the same one,
// which is distinct from the private ones.
TEST_F(SyncClient, EntryHandsOutPrivateAndSharedClients)
{
    auto entry = kesh::GetEntry();
    auto a = entry->GetSyncServerClient(false);
    auto b = entry->GetSyncServerClient(false);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(entry->GetSyncServerClient(true), entry->GetSyncServerClient(true));
    EXPECT_NE(entry->GetSyncServerClient(true), a);
}

TEST_F(SyncClient, TwoSynchronizeCallsSendSignedUpdatesInTurn)
{
    testing_support::KeshLogCapture log;
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":0,"version_info":{"version":7}}})");
    server.Reply(R"({"Response":{"status":0,"version_info":{"version":8}}})");
    SyncServerClient& client = Client(server.Url());
    // Characters that have a meaning in a query string show that the hash is taken over raw values
    // while the URL carries them encoded.
    client.SetUserId("a&b=c");
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    client.Synchronize(m_Package, &handler, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return handler.events.size() == 2; }));

    ASSERT_EQ(handler.events[0].kind, "synchronized");
    EXPECT_EQ(handler.events[0].type, 0);
    EXPECT_EQ(handler.events[0].version, 1u);
    EXPECT_EQ(handler.events[1].version, 2u);
    // The handler was asked for data once per upload, with the number already counted up for it.
    EXPECT_EQ(handler.localDataVersions, (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(handler.started, 2);
    EXPECT_EQ(client.GetServerVersion(), 8u);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_GE(requests[1].startMs, requests[0].endMs) << "the second is sent after the first reply";
    // The first upload knows no server version and sends 0; the second sends the 7 that came with
    // the first reply.
    const char* kVersions[] = {"0", "7"};
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const auto& request = requests[i];
        EXPECT_EQ(request.method, "POST");
        const auto query = ParseQuery(request.query);
        ASSERT_EQ(query.size(), 5u);
        // The order in the URL is the order of insertion, with the hash appended last. The hash
        // itself is computed in sorted key order, where "hash" would come before "uid".
        const char* kKeys[] = {"action", "appid", "uid", "version", "hash"};
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(query[k].first, kKeys[k]);
        EXPECT_EQ(query[0].second, "update");
        EXPECT_EQ(query[1].second, "fenrik");
        EXPECT_EQ(query[2].second, "a&b=c");
        EXPECT_NE(request.query.find("uid=a%26b%3Dc&"), std::string::npos) << request.query;
        EXPECT_EQ(query[3].second, kVersions[i]);
        // Keys in byte order: action, appid, uid, version; raw values, then the secret.
        EXPECT_EQ(query[4].second,
                  Md5Hex(std::string("update") + "fenrik" + "a&b=c" + kVersions[i] + kSecret));
        // The signature covers the whole body, including the newline at its end.
        EXPECT_EQ(request.Header("X-Content-DSA"), Md5Hex(request.body + kSecret));

        const JsonObject body = ParseJson(request.body);
        ASSERT_TRUE(body.ParseSucceeded());
        // The sole newline is the last character; a styled document would have more of them.
        EXPECT_EQ(request.body.find('\n'), request.body.size() - 1) << "compact text";
        const JsonObject set = body.GetValue<JsonObject>("$set");
        EXPECT_EQ(set.GetMemberNames(), (std::vector<std::string>{"package_versions", "save"}));
        EXPECT_EQ(set.GetValue<JsonObject>("save"), handler.localData);
        // The map counts 1 in the first body and 2 in the second, the same numbers the handler was
        // given.
        EXPECT_EQ(set.GetValue<JsonObject>("package_versions"),
                  ParseJson(Versions(Device(), static_cast<int>(i) + 1)));
    }

    // The secret must not show up in the log, neither in message texts nor in attribute values.
    for (const auto& record : log.Records())
    {
        EXPECT_EQ(record.text.find(kSecret), std::string::npos) << record.text;
        for (const auto& attribute : record.attributes)
            EXPECT_EQ(attribute.second.find(kSecret), std::string::npos) << attribute.first;
    }
}

// Undoes the packing step by step and compares the result with the handler's data, so a change in
// the order of gzip and Base64 would be noticed.
TEST_F(SyncClient, GzipDataTravelsAsBase64OfGzippedStyledJson)
{
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":0}})");
    SyncServerClient& client = Client(server.Url());
    client.SetGzipData(true);
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    ASSERT_EQ(handler.events[0].kind, "synchronized");

    // The outer body stays plain JSON; just the value under "save" is packed.
    const JsonObject body = ParseJson(server.Requests().at(0).body);
    const JsonObject packed = body.GetValue<JsonObject>("$set").GetValue<JsonObject>("save");
    EXPECT_EQ(packed.GetMemberNames(), std::vector<std::string>{"gzip"});
    const Json::Value& array = packed.GetJsonValue()["gzip"];
    ASSERT_TRUE(array.isArray());
    ASSERT_TRUE(array[0].isString());
    const netlib::NetworkData gz = netlib::Base64Decode(netlib::NetworkData(array[0].asString()));
    const auto text = netlib::gzip::Decompress(gz);
    ASSERT_TRUE(text.success);
    // Compared with ToString, the text the client compresses, and not with the compact form used
    // for request bodies.
    EXPECT_EQ(netlib::ToString(text.data), handler.localData.ToString());
}

// The reply lists a device "phone" that the local map lacks, so the handler gets both copies to
// choose from. The command ends there: a single request is sent and the queue is empty.
TEST_F(SyncClient, ConflictWithAnotherDevicesUploadDeliversTheServerCopy)
{
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":500,"version_info":{"version":5},"data":{"save":{"coins":9},)"
                 R"("package_versions":{"save":{"phone":3}}}}})");
    SyncServerClient& client = Client(server.Url());
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    ASSERT_EQ(handler.events[0].kind, "data");
    // The local copy is the data collected for the upload, handed back from the command.
    EXPECT_EQ(handler.events[0].local, handler.localData);
    EXPECT_EQ(handler.events[0].server, ParseJson(R"({"coins":9})"));
    EXPECT_EQ(client.GetServerVersion(), 5u);
    EXPECT_EQ(client.GetQueuedCommandCount(), 0u);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SyncClient, ConflictWithoutNewsResendsTheSameDataWithTheNewVersion)
{
    ScriptedServer server;
    // Created before the replies are scripted, because Device() asks the client for its id.
    SyncServerClient& client = Client(server.Url());
    // This device at 1 matches the number the upload has just counted up, so the conflict brings
    // no news and leads to a retry.
    server.Reply(R"({"Response":{"status":500,"version_info":{"version":5},"data":{"package_versions":)" +
                 Versions(Device(), 1) + "}}}");
    server.Reply(R"({"Response":{"status":500,"version_info":{"version":6},"data":{"package_versions":)" +
                 Versions(Device(), 1) + "}}}");
    server.Reply(R"({"Response":{"status":0}})");
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    // ProcessCommands keeps going while the front command is to be retried.
    const int64_t timeout = kTenSeconds;
    // One call covers all three rounds: two conflicts and the final success. False means that the
    // queue is empty.
    EXPECT_FALSE(client.ProcessCommands(timeout));
    ASSERT_EQ(handler.events.size(), 1u);
    EXPECT_EQ(handler.events[0].kind, "synchronized");
    // A retry neither announces a new start nor asks for the data again.
    EXPECT_EQ(handler.started, 1);
    EXPECT_EQ(handler.localDataVersions.size(), 1u);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // Every retry carries the version from the reply before it: 0, then 5, then 6.
    EXPECT_EQ(QueryValue(requests[0].query, "version"), "0");
    EXPECT_EQ(QueryValue(requests[1].query, "version"), "5");
    EXPECT_EQ(QueryValue(requests[2].query, "version"), "6");
    // The sets are equal including package_versions, so the package version was counted up once
    // and not once per attempt.
    const JsonObject first = ParseJson(requests[0].body).GetValue<JsonObject>("$set");
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(ParseJson(requests[i].body).GetValue<JsonObject>("$set"), first);
}

TEST_F(SyncClient, RestoreResults)
{
    const std::string gz = netlib::ToString(
        netlib::Base64Encode(netlib::NetworkData(testing_support::GzipForTest(R"({"coins":3})"))));
    // One reply with the single event it should cause; an empty server text means that no data is
    // expected.
    struct Case
    {
        const char* name;
        std::string response;
        bool force;
        const char* kind;
        int error;
        std::string message;
        std::string server;
    };
    const std::string newer = R"("package_versions":{"save":{"phone":1}})";
    // None of these replies has version_info, so those with a usable package deliver data although
    // force is false. A missing status reads as 0. A package that is broken at some layer of
    // packing gives the same error whether the array, the Base64 or the gzip is at fault.
    const std::vector<Case> kCases = {
        {"501", R"({"status":501})", false, "error", 5, "Package not found: save", ""},
        {"status 0 without the package", R"({"status":0,"data":{}})", false, "error", 5,
         "Package not found: save", ""},
        {"other status", R"({"status":7})", false, "error", 2, "7", ""},
        {"no version_info", R"({"status":0,"data":{"save":{"coins":1}}})", false, "data", -1, "",
         R"({"coins":1})"},
        {"no status reads as 0", R"({"data":{"save":{"coins":2}}})", false, "data", -1, "", R"({"coins":2})"},
        {"gzip data", R"({"data":{"save":{"gzip":[")" + gz + R"("]}}})", false, "data", -1, "",
         R"({"coins":3})"},
        {"gzip not an array", R"({"data":{"save":{"gzip":"x"}}})", false, "error", 1,
         "Incoming gzipped data is invalid.", ""},
        {"gzip not Base64", R"({"data":{"save":{"gzip":["***"]}}})", false, "error", 1,
         "Incoming gzipped data is invalid.", ""},
        {"gzip not gzip", R"({"data":{"save":{"gzip":["aGVsbG8="]}}})", false, "error", 1,
         "Incoming gzipped data is invalid.", ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.Reply(R"({"Response":)" + c.response + "}");
        SyncServerClient& client = Client(server.Url());
        RecordingHandler handler;
        client.Restore(m_Package, &handler, c.force, kTenSeconds);
        ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
        ASSERT_EQ(handler.events.size(), 1u);
        EXPECT_EQ(handler.events[0].kind, c.kind);
        EXPECT_EQ(handler.events[0].error, c.error);
        EXPECT_EQ(handler.events[0].message, c.message);
        if (!c.server.empty())
        {
            EXPECT_EQ(handler.events[0].server, ParseJson(c.server));
            // A restore has no local copy to offer, so the handler sees an empty object.
            EXPECT_TRUE(handler.events[0].local.IsEmpty());
        }
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        const auto query = ParseQuery(requests[0].query);
        // A restore sends no version, so there are three parameters and the hash.
        ASSERT_EQ(query.size(), 4u);
        EXPECT_EQ(query[0], (std::pair<std::string, std::string>{"action", "get_save"}));
        EXPECT_EQ(query[3].second, Md5Hex(std::string("get_save") + "fenrik" + "u1" + kSecret));
        // A reply ends the command whether it brought data or an error.
        EXPECT_EQ(client.GetQueuedCommandCount(), 0u);
    }
}

// The same reply is used with and without force: the device versions match, so force alone decides
// whether data is delivered. The new server version is stored in both rounds.
TEST_F(SyncClient, RestoreWithoutChangeNeedsForceAndSavesTheVersionFile)
{
    const std::string config = m_Dir / "cfg/versions.json";
    for (const bool force : {false, true})
    {
        SCOPED_TRACE(force);
        ScriptedServer server;
        // Has to come before the file is written, because Init creates the folder "cfg".
        SyncServerClient& client = Client(server.Url(), config);
        // What an earlier run saved for this user: this device at version 2.
        {
            // Truncated in each round, since the round before has left version 4 in the file. The
            // inner block closes the stream, so the text is on disk before the client reads it.
            std::ofstream out(config, std::ios::binary | std::ios::trunc);
            out << R"({"version_fenrik_u1":3,"package_versions_fenrik_u1":)" << Versions(Device(), 2) << "}";
        }
        // Setting the same user again makes the client read the file that was just written.
        client.SetUserId("u1");
        ASSERT_EQ(client.GetServerVersion(), 3u);
        server.Reply(R"({"Response":{"status":0,"version_info":{"version":4},"data":{"save":{"coins":8},)"
                     R"("package_versions":)" +
                     Versions(Device(), 2) + "}}}");
        RecordingHandler handler;
        client.Restore(m_Package, &handler, force, kTenSeconds);
        ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
        EXPECT_EQ(handler.events[0].kind, force ? "data" : "synchronized");
        // The local entry for this device stays at 2, as the server lists the same number.
        EXPECT_EQ(handler.events[0].version, 2u);
        if (!force)
        {
            EXPECT_EQ(handler.events[0].type, 1);
        }
        // The file is written in the same Update that calls the handler, after the callback, so it
        // is complete once that Update has returned.
        const JsonObject saved = ParseJson(ReadFile(config));
        EXPECT_EQ(saved.GetValue<uint64_t>("version_fenrik_u1"), 4u);
    }
}

// The data is delivered, but with no server version to remember the client leaves the disk alone.
// Reading the missing file gives an empty string.
TEST_F(SyncClient, RestoreWithoutVersionInfoWritesNoVersionFile)
{
    const std::string config = m_Dir / "cfg/versions.json";
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":0,"data":{"save":{"coins":1}}}})");
    SyncServerClient& client = Client(server.Url(), config);
    RecordingHandler handler;
    client.Restore(m_Package, &handler, false, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    EXPECT_EQ(handler.events[0].kind, "data");
    EXPECT_TRUE(ReadFile(config).empty());
}

TEST_F(SyncClient, SavingKeepsOtherUsersAndUnknownUsersStartEmpty)
{
    const std::string config = m_Dir / "cfg/versions.json";
    // Written before the client exists, so the entries belong to an earlier user as far as the
    // client is concerned.
    m_Dir.Write("cfg/versions.json",
                R"({"version_fenrik_other":11,"package_versions_fenrik_other":{"save":{"x":4}}})");
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":0,"version_info":{"version":2}}})");
    SyncServerClient& client = Client(server.Url(), config);
    client.SetUserId("other");
    // Switching to this user loads 11; switching to one without entries must go back to 0 and an
    // empty map instead of keeping 11.
    EXPECT_EQ(client.GetServerVersion(), 11u);
    client.SetUserId("u1");
    EXPECT_EQ(client.GetServerVersion(), 0u);
    EXPECT_TRUE(client.GetPackageVersions().ToJson().IsEmpty());

    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    const JsonObject saved = ParseJson(ReadFile(config));
    ASSERT_TRUE(saved.ParseSucceeded());
    // Saving for u1 has to carry over the entries of the other user unchanged, since they share
    // one document.
    EXPECT_EQ(saved.GetValue<uint64_t>("version_fenrik_other"), 11u);
    EXPECT_EQ(saved.GetValue<JsonObject>("package_versions_fenrik_other"), ParseJson(R"({"save":{"x":4}})"));
    // The 2 comes from the server's reply, the 1 below from counting up this device's first
    // upload.
    EXPECT_EQ(saved.GetValue<uint64_t>("version_fenrik_u1"), 2u);
    EXPECT_EQ(saved.GetValue<JsonObject>("package_versions_fenrik_u1"), ParseJson(Versions(Device(), 1)));

    // A new client on the same file picks the state up again.
    SyncServerClient& again = Client(server.Url(), config);
    EXPECT_EQ(again.GetServerVersion(), 2u);
    EXPECT_EQ(again.GetPackageVersions().GetVersion("save"), 1u);
}

// Each way an exchange can fail must give exactly one event with the right code and text, and must
// leave no command behind. The last row is a success and shows that a valid signature passes the
// check.
TEST_F(SyncClient, FailuresReachTheHandlerOnce)
{
    struct Case
    {
        const char* name;
        HttpReply reply;
        bool signatureCheck;
        int error;
        std::string message; // exact, or the ending when `suffix`
        bool suffix = false;
    };
    HttpReply stalled(200, "");
    // The server holds this reply back, so the client's own timeout has to end the request.
    stalled.stall = true;
    const std::string goodBody = R"({"Response":{"status":0}})";
    HttpReply signedReply(200, goodBody);
    // The same formula the client uses for its uploads: MD5 over the body followed by the secret.
    signedReply.Header("X-Content-DSA", Md5Hex(goodBody + kSecret));
    HttpReply badSignature(200, goodBody);
    // Correct in form but made with another secret, so the header is found and the comparison
    // itself fails.
    badSignature.Header("X-Content-DSA", Md5Hex(goodBody + "other"));
    // Codes here are 0 for timeout, 1 for an invalid reply and 2 for a server status other than
    // success. Truncated JSON counts as invalid even though it begins like a good reply.
    const std::vector<Case> kCases = {
        {"stalled server", stalled, false, 0, "Request timeout. Check connection."},
        {"404 with HTML", HttpReply(404, "<html>nope</html>"), false, 1,
         "Response error code: 0. HTTP response code is >= 400. It is: 404. Content: <html>nope</html>"},
        {"500 not JSON", HttpReply(500, "oops"), false, 1, "It is: 500. Content: oops", true},
        {"200 not JSON", HttpReply(200, "hello"), false, 1, "'Response' element not found"},
        {"truncated JSON", HttpReply(200, R"({"Response":{"status":0,"data":{"save":{"coi)"), false, 1,
         "'Response' element not found"},
        {"empty Response", HttpReply(200, R"({"Response":{}})"), false, 1, "'Response' element not found"},
        {"Response not an object", HttpReply(200, R"({"Response":3})"), false, 1,
         "'Response' element not found"},
        {"no signature", HttpReply(200, goodBody), true, 1, "'X-Content-DSA' field not found"},
        {"wrong signature", badSignature, true, 1, "Response has invalid signature."},
        {"other status", HttpReply(200, R"({"Response":{"status":3}})"), false, 2, "3"},
        {"signed", signedReply, true, -1, ""},
    };
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ScriptedServer server;
        server.Reply(c.reply);
        SyncServerClient& client = Client(server.Url());
        // Set in every round, as each row has a new client and only the signature rows want the
        // check.
        client.EnableSignatureCheck(c.signatureCheck);
        RecordingHandler handler;
        // A twentieth of ten seconds is half a second, which keeps the stalled row short.
        client.Synchronize(m_Package, &handler, kTenSeconds / 20);
        ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
        // One event, not at least one: a failure must not be reported by two stages.
        ASSERT_EQ(handler.events.size(), 1u);
        EXPECT_EQ(handler.events[0].error, c.error);
        if (c.suffix)
            EXPECT_TRUE(handler.events[0].message.ends_with(c.message)) << handler.events[0].message;
        else
            EXPECT_EQ(handler.events[0].message, c.message);
        EXPECT_EQ(client.GetQueuedCommandCount(), 0u);
        server.Server().Stop();
    }
}

TEST_F(SyncClient, ClosedPortIsANetworkError)
{
    std::string url;
    {
        // The server is destroyed at the end of the block, which leaves an address where nothing
        // is listening.
        testing_support::TestHttpServer closed;
        url = closed.Url("/sync");
    }
    SyncServerClient& client = Client(url);
    RecordingHandler handler;
    client.Restore(m_Package, &handler, false, kTenSeconds);
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    // Code 3 is the network error; it is kept apart from the timeout, which has code 0.
    EXPECT_EQ(handler.events[0].error, 3);
    EXPECT_EQ(handler.events[0].message, "Network connection problem.");
}

// Two parts: removing everything while a request is in flight, then removing by user from a queue
// that holds two users' commands.
TEST_F(SyncClient, RemoveHandlerDropsCommandsAndIgnoresLateReplies)
{
    ScriptedServer server;
    HttpReply slow(200, R"({"Response":{"status":0}})");
    // The delay keeps the reply outstanding while the command is being removed.
    slow.headerDelayMs = 200;
    server.Reply(slow);
    SyncServerClient& client = Client(server.Url());
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    client.Update(); // sends it
    EXPECT_EQ(handler.started, 1);
    client.RemoveHandler("");
    EXPECT_EQ(client.GetQueuedCommandCount(), 0u);
    ASSERT_TRUE(server.Server().WaitForAnswered(1, 5000));
    // Twenty rounds of 5 ms give the late reply about 100 ms to cause an event, which it must not
    // do.
    for (int i = 0; i < 20; ++i)
    {
        client.Update();
        os::SleepMs(5);
    }
    EXPECT_TRUE(handler.events.empty());
    EXPECT_EQ(server.Requests().size(), 1u);

    // By user: only the commands queued for that user go; the others keep their order.
    client.SetUserId("a");
    client.Restore({"first", "", ""}, &handler, false, kTenSeconds);
    client.SetUserId("b");
    client.Restore({"second", "", ""}, &handler, false, kTenSeconds);
    client.SetUserId("a");
    client.Restore({"third", "", ""}, &handler, false, kTenSeconds);
    client.RemoveHandler("a");
    // The commands before and after "second" are gone, so removal is not limited to the front of
    // the queue.
    EXPECT_EQ(client.GetQueuedCommandCount(), 1u);
    server.Reply(HttpReply(200, R"({"Response":{"status":501}})"));
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    EXPECT_EQ(handler.events[0].message, "Package not found: second");
    // The request carries the uid stored in the command, although the client's current user is "a"
    // by now.
    EXPECT_EQ(QueryValue(server.Requests().back().query, "uid"), "b");
}

// The command's own timeout of ten seconds is far longer than the 200 ms wait, so it is the
// cancellation that ends the request.
TEST_F(SyncClient, ProcessCommandsCancelsAfterItsWait)
{
    ScriptedServer server;
    HttpReply stalled(200, "");
    stalled.stall = true;
    server.Reply(stalled);
    SyncServerClient& client = Client(server.Url());
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    const int64_t wait = 2000000; // 200 ms
    client.ProcessCommands(wait);
    // The cancelled operation may not be finished when ProcessCommands returns, so further updates
    // are pumped until the event arrives.
    ASSERT_TRUE(Pump(client, [&] { return !handler.events.empty(); }));
    // A cancelled request is reported as session error 4 and not as timeout 0.
    EXPECT_EQ(handler.events[0].error, 4);
    EXPECT_EQ(handler.events[0].message, "Internal session error.");
    // With an empty queue the call returns false at once, without waiting.
    EXPECT_FALSE(client.ProcessCommands(wait));
    server.Server().Stop();
}

TEST_F(SyncClient, ProcessCommandsSendsTheNextCommandBeforeWaiting)
{
    ScriptedServer server;
    server.Reply(R"({"Response":{"status":0}})");
    SyncServerClient& client = Client(server.Url());
    RecordingHandler handler;
    client.Synchronize(m_Package, &handler, kTenSeconds);
    client.Synchronize(m_Package, &handler, kTenSeconds);
    // Sent by hand, so that ProcessCommands starts with a front command that already has an
    // operation.
    client.Update(); // the first is in flight
    ASSERT_TRUE(server.Server().WaitForAnswered(1, 5000));
    os::SleepMs(300); // lets the transfer worker finish the operation
    // The first Update of the round ends the first command; the second is sent, waited for and ended.
    const int64_t timeout = kTenSeconds;
    // No retry is involved, so both commands have to be dealt with in one round. Without the extra
    // Update before the wait, the second command would be sent but still be in the queue, and the
    // result would be true.
    EXPECT_FALSE(client.ProcessCommands(timeout));
    ASSERT_EQ(handler.events.size(), 2u);
    EXPECT_EQ(handler.events[1].kind, "synchronized");
    EXPECT_EQ(handler.events[1].version, 2u);
}

TEST_F(SyncClient, WithoutInitCommandsEndWithASessionError)
{
    // A plain file where the config path needs a folder, so the folder cannot be created and Init
    // fails before it makes a session.
    m_Dir.Write("file", "x");
    auto client = std::dynamic_pointer_cast<SyncServerClient>(kesh::GetEntry()->GetSyncServerClient(false));
    EXPECT_FALSE(client->Init("http://127.0.0.1:1/", kesh::filesystem::Path(m_Dir / "file/sub/cfg.json")));
    RecordingHandler handler;
    client->Synchronize(m_Package, &handler, kTenSeconds);
    client->Restore(m_Package, &handler, true, kTenSeconds);
    // A single Update ends both commands, in the order in which they were queued.
    client->Update();
    ASSERT_EQ(handler.events.size(), 2u);
    EXPECT_EQ(handler.events[0].type, 0);
    EXPECT_EQ(handler.events[1].type, 1);
    EXPECT_EQ(handler.events[1].error, 4);
    // The start is not announced, because without a session the commands never get as far as being
    // sent.
    EXPECT_EQ(handler.started, 0);
    EXPECT_EQ(client->GetQueuedCommandCount(), 0u);
}

} // namespace
