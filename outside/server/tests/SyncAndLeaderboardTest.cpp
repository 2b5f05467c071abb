// The real sync and leaderboard clients against the stand-in server.

#include "outside/server/StandInServer.h"

#include "kesh/EnvInfo.h"
#include "leaderboard/Service.h"
#include "netlib/NetworkData.h"
#include "netlib/converters/JsonObject.h"
#include "os/clock.h"
#include "profilelib/SyncServerClient.h"
#include "testing/KeshEntryForTest.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using netlib::converters::JsonObject;
using profilelib::PackageInfo;

constexpr const char* kSecret = "0123456789ab";

// Environment facts whose device id a test changes between two clients' Init.
class SettableEnvInfo : public kesh::EnvInfoGeneric
{
public:
    void SetMac(const std::string& mac) { m_Values[kesh::kEnvMacAddress] = mac; }
};

struct SyncEvent
{
    std::string kind; // "data", "synchronized", "error"
    std::string server;
    std::string message;
    int error = -1;
};

class RecordingSyncHandler : public profilelib::ISyncEventsHandler
{
public:
    std::string upload;
    std::vector<SyncEvent> events;

    void OnSyncStarted(const PackageInfo&, int) override {}
    JsonObject GetLocalData(const PackageInfo&, uint64_t) override
    {
        return JsonObject(netlib::NetworkData(upload));
    }
    void OnDataReceived(const PackageInfo&, const JsonObject&, const JsonObject& server, uint64_t) override
    {
        events.push_back({"data", server.ToString(), "", -1});
    }
    void OnSynchronized(const PackageInfo&, int, uint64_t) override
    {
        events.push_back({"synchronized", "", "", -1});
    }
    void OnError(const PackageInfo&, int, profilelib::Error error, const std::string& message) override
    {
        events.push_back({"error", "", message, static_cast<int>(error)});
    }
};

bool PumpUntil(const std::function<void()>& update, const std::function<bool()>& done)
{
    const uint64_t deadline = os::MonotonicMs() + 10000;
    while (!done())
    {
        if (os::MonotonicMs() > deadline)
            return false;
        update();
        os::SleepMs(2);
    }
    return true;
}

class StandInClientsTest : public testing_support::TempTreeTest
{
protected:
    void SetUp() override
    {
        TempTreeTest::SetUp();
        m_Data = m_Dir.MakeFolder("data");
        m_Dir.Write("data/server.conf", std::string("sync_secret = ") + kSecret + "\n");
        outside::ServerConfig config;
        config.dataFolder = m_Data;
        m_Server = std::make_unique<outside::StandInServer>(config);
        kesh::ServiceFactories factories;
        factories.envInfo = [this] { return m_Env; };
        m_Entry = std::make_unique<testing_support::KeshEntryForTest>(factories);
    }
    void TearDown() override
    {
        m_Entry.reset();
        m_Server.reset();
    }

    std::shared_ptr<profilelib::SyncServerClient> SyncClient(const std::string& mac)
    {
        m_Env->SetMac(mac);
        auto client = std::make_shared<profilelib::SyncServerClient>();
        EXPECT_TRUE(client->Init(m_Server->Url("/entry.php"), kesh::filesystem::Path()));
        client->SetAppId("fenrik");
        client->SetUserId("player 1");
        client->SetSecret(kSecret);
        client->EnableSignatureCheck(true);
        client->SetGzipData(true);
        return client;
    }

    std::string m_Data;
    std::shared_ptr<SettableEnvInfo> m_Env = std::make_shared<SettableEnvInfo>();
    std::unique_ptr<outside::StandInServer> m_Server;
    std::unique_ptr<testing_support::KeshEntryForTest> m_Entry;
};

TEST_F(StandInClientsTest, TwoDevicesShareSavesAndAStaleUploadGetsTheConflict)
{
    const PackageInfo package{"progress_data", "", ""};
    const int64_t timeout = 100000000;
    auto first = SyncClient("AA:AA:AA:AA:AA:01");
    auto second = SyncClient("BB:BB:BB:BB:BB:02");
    ASSERT_EQ(first->GetPackageVersions().GetDeviceId(), "AA:AA:AA:AA:AA:01");
    ASSERT_EQ(second->GetPackageVersions().GetDeviceId(), "BB:BB:BB:BB:BB:02");
    RecordingSyncHandler one, two;

    // Nothing stored yet: the restore finds no package.
    two.events.clear();
    second->Restore(package, &two, false, timeout);
    ASSERT_TRUE(PumpUntil([&] { second->Update(); }, [&] { return !two.events.empty(); }));
    EXPECT_EQ(two.events[0].error, static_cast<int>(profilelib::kPackageNotFoundError));

    one.upload = R"({"coins":7,"name":"a&b"})";
    first->Synchronize(package, &one, timeout);
    ASSERT_TRUE(PumpUntil([&] { first->Update(); }, [&] { return !one.events.empty(); }));
    ASSERT_EQ(one.events[0].kind, "synchronized") << one.events[0].message;

    // The second device sees the first's upload.
    two.events.clear();
    second->Restore(package, &two, false, timeout);
    ASSERT_TRUE(PumpUntil([&] { second->Update(); }, [&] { return !two.events.empty(); }));
    ASSERT_EQ(two.events[0].kind, "data") << two.events[0].message;
    EXPECT_NE(two.events[0].server.find("\"coins\" : 7"), std::string::npos) << two.events[0].server;

    // The first device, still at the version of its own upload, is now behind a new upload of the
    // second: its upload gets the conflict, with the second's data for it to take.
    two.events.clear();
    two.upload = R"({"coins":9})";
    second->Synchronize(package, &two, timeout);
    ASSERT_TRUE(PumpUntil([&] { second->Update(); }, [&] { return !two.events.empty(); }));
    ASSERT_EQ(two.events[0].kind, "synchronized") << two.events[0].message;

    one.events.clear();
    one.upload = R"({"coins":8})";
    first->Synchronize(package, &one, timeout);
    ASSERT_TRUE(PumpUntil([&] { first->Update(); }, [&] { return !one.events.empty(); }));
    ASSERT_EQ(one.events[0].kind, "data") << one.events[0].message;
    EXPECT_NE(one.events[0].server.find("\"coins\" : 9"), std::string::npos) << one.events[0].server;
}

TEST_F(StandInClientsTest, AWrongSecretIsRefused)
{
    auto client = SyncClient("AA:AA:AA:AA:AA:01");
    client->SetSecret("another-secret");
    RecordingSyncHandler handler;
    client->Restore({"progress_data", "", ""}, &handler, false, 100000000);
    ASSERT_TRUE(PumpUntil([&] { client->Update(); }, [&] { return !handler.events.empty(); }));
    // The reply is signed with the server's secret, which this client does not share.
    EXPECT_EQ(handler.events[0].error, static_cast<int>(profilelib::kInvalidResponseError));
}

class RecordingBoardHandler : public leaderboard::ILeaderboardEventsHandler
{
public:
    std::vector<int> completed;
    std::deque<leaderboard::LeaderboardEntry> entries;
    double score = -1;
    uint64_t position = 0;
    std::vector<std::string> errors;
    int replies = 0;

    void OnRequestCompleted(int kind) override
    {
        completed.push_back(kind);
        ++replies;
    }
    void OnUserScore(double& s, uint64_t p) override
    {
        score = s;
        position = p;
        ++replies;
    }
    void OnLeaderboard(const std::deque<leaderboard::LeaderboardEntry>& e) override
    {
        entries = e;
        ++replies;
    }
    void OnPlayingFriends(const std::deque<std::string>&) override { ++replies; }
    void OnUserRewards(const std::deque<leaderboard::Reward>&) override { ++replies; }
    void OnRewardsInfo(const std::deque<leaderboard::Reward>&) override { ++replies; }
    void OnLeaderboardId(const std::string&) override { ++replies; }
    void OnError(int, const std::string& message) override
    {
        errors.push_back(message);
        ++replies;
    }
};

TEST_F(StandInClientsTest, LeaderboardRoundTrip)
{
    auto handler = std::make_shared<RecordingBoardHandler>();
    auto post = [&](const std::string& uid, const std::string& name, double score)
    {
        auto client = std::make_shared<leaderboard::Service>();
        client->Init("fenrik", kSecret, uid, m_Server->Url("/leaderboard.php"));
        client->SetEventsHandler(handler);
        leaderboard::UserInfo user;
        user.name = name;
        user.gender = leaderboard::UserInfo::kFemaleGender;
        client->UpdateUser(user, {}, {});
        client->UpdateUserScore("weekly", score, "");
        const int expected = handler->replies + 2;
        EXPECT_TRUE(
            PumpUntil([&] { client->ProcessResponses(); }, [&] { return handler->replies >= expected; }));
        return client;
    };
    post("u1", "Ann", 150);
    post("u2", "Bob", 1234567);
    auto third = post("u3", "Cy", 980.5);
    EXPECT_EQ(handler->completed, (std::vector<int>{0, 1, 0, 1, 0, 1}));
    EXPECT_TRUE(handler->errors.empty()) << handler->errors[0];

    third->GetLeaderboard("weekly", 0, false, 2, 0, {}, "");
    third->GetUserScore("weekly", 0, false, "");
    const int expected = handler->replies + 2;
    ASSERT_TRUE(PumpUntil([&] { third->ProcessResponses(); }, [&] { return handler->replies >= expected; }));
    ASSERT_EQ(handler->entries.size(), 2u);
    EXPECT_EQ(handler->entries[0].user.id, "u2");
    EXPECT_EQ(handler->entries[0].user.name, "Bob");
    EXPECT_EQ(handler->entries[0].user.gender, leaderboard::UserInfo::kFemaleGender);
    EXPECT_NEAR(handler->entries[0].score, 1234567, 10);
    EXPECT_EQ(handler->entries[0].position, 1u);
    EXPECT_EQ(handler->entries[1].user.id, "u3");
    EXPECT_EQ(handler->entries[1].position, 2u);
    EXPECT_DOUBLE_EQ(handler->score, 980.5);
    EXPECT_EQ(handler->position, 2u);

    // The next page holds the rest.
    third->GetLeaderboard("weekly", 0, false, 2, 2, {}, "");
    const int more = handler->replies + 1;
    ASSERT_TRUE(PumpUntil([&] { third->ProcessResponses(); }, [&] { return handler->replies >= more; }));
    ASSERT_EQ(handler->entries.size(), 1u);
    EXPECT_EQ(handler->entries[0].user.id, "u1");
    EXPECT_EQ(handler->entries[0].position, 3u);
}

} // namespace
