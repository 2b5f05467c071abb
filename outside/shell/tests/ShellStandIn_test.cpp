// The stand-in served on a thread of the test, reached through the game's own shell client.

#include "outside/shell/ShellStandIn.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "StyledJson/BusMessage.h"
#include "StyledJson/StyledJsonWriter.h"
#include "os/socket.h"
#include "outside/server/Common.h"
#include "outside/server/StandInServer.h"
#include "testing/RefusedPort.h"
#include "testing/TempDir.h"
#include "testing/ZmtpBytes.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <zmq.hpp>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

using namespace vestra;
using testing_support::TempDir;

class ShellStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Settings.gameFolder = m_Dir.MakeFolder("game");
        m_Settings.storageFolder = m_Dir / "storage";
        m_Settings.logFile = m_Dir / "shell.log";
    }
    void TearDown() override { Stop(); }

    void Start()
    {
        m_Shell = std::make_unique<outside::ShellStandIn>();
        std::string error;
        ASSERT_TRUE(m_Shell->Open(m_Settings, error)) << error;
        m_Stop = false;
        m_Thread = std::thread([this] { m_Shell->Serve(m_Stop, {}); });
        ClientOptions options;
        options.folder = m_Settings.gameFolder;
        options.pollPurchases = false;
        InitClientSDK(options);
    }
    // The shell and the client end, as when the shell is killed and the game restarts.
    void Stop()
    {
        ShutdownClientSDK();
        m_Stop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        m_Shell.reset();
    }
    void Restart()
    {
        Stop();
        Start();
    }

    TempDir m_Dir;
    outside::ShellSettings m_Settings;
    std::unique_ptr<outside::ShellStandIn> m_Shell;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 31);
    return bytes;
}

TEST_F(ShellStandInTest, StorageKeepsBytesAcrossARestart)
{
    Start();
    EXPECT_TRUE(AppStorage::IsAvailable());
    Bytes out;
    EXPECT_EQ(AppStorage::GetLargeData("state.save", out), 1); // missing: the game falls back on GetData
    EXPECT_TRUE(out.empty());

    const Bytes saved = Pattern(300000, 7);
    ASSERT_EQ(AppStorage::SetLargeData("state.save", saved), 0);
    ASSERT_EQ(AppStorage::SetLargeData("empty", {}), 0);
    Restart();
    ASSERT_EQ(AppStorage::GetLargeData("state.save", out), 0);
    EXPECT_EQ(out, saved);
    EXPECT_EQ(AppStorage::GetData("state.save"), saved);
    EXPECT_EQ(AppStorage::GetLargeData("empty", out), 0);
    EXPECT_TRUE(out.empty());
}

TEST_F(ShellStandInTest, UserInfoComesFromTheProfile)
{
    m_Settings.profileFile = m_Dir.Write("profile.txt", "first_name = Ada\nnick_name = ada\nuser_id = 77\n");
    Start();
    EXPECT_TRUE(F2PClientSDKUserInfo::IsAvailable());
    EXPECT_EQ(F2PClientSDKUserInfo::GetFirstName(), "Ada");
    EXPECT_EQ(F2PClientSDKUserInfo::GetLastName(), "Player");
    EXPECT_EQ(F2PClientSDKUserInfo::GetNickName(), "ada");
    EXPECT_EQ(F2PClientSDKUserInfo::GetUserId(), 77u);
    const F2PClientSDKUserInfo::AvatarInfo avatar = F2PClientSDKUserInfo::GetAvatar("180x180");
    EXPECT_EQ(avatar.width, 180u);
    EXPECT_EQ(avatar.height, 180u);
    EXPECT_FALSE(avatar.url.empty());
}

TEST_F(ShellStandInTest, ScriptedPurchaseIsDeliveredOnceAndListedUntilConsumed)
{
    m_Settings.catalogueFile = m_Dir.Write("catalogue.txt", "gems | inapp | 4.99 $ | 100 Gems | A bag\n"
                                                            "chest | inapp | 19.99 $ | 500 Gems | A chest\n"
                                                            "vip | subs | 2.99 $ | VIP | Monthly\n");
    m_Settings.purchasesPerPage = 1;
    Start();
    std::vector<ProductDetails> details;
    ASSERT_EQ(F2PClientSDKInAppBilling::GetProductDetails("inapp", {"gems", "chest", "nothing"}, details), 0);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].price, "4.99 $");
    EXPECT_EQ(details[1].productId, "chest");
    EXPECT_EQ(details[1].price, "19.99 $");
    details.clear();
    EXPECT_EQ(F2PClientSDKInAppBilling::GetProductDetails("inapp", {"nothing"}, details), 4);

    std::mutex mutex;
    std::vector<F2PClientSDKInAppBilling::PurchaseData> received;
    F2PClientSDKInAppBilling::AddPurchaseListener(
        [&](const F2PClientSDKInAppBilling::PurchaseData& p)
        {
            std::lock_guard lock(mutex);
            received.push_back(p);
        });
    const auto start = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems", "payload-1"), 0);
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "chest", "payload-2"), 0);
    EXPECT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "nothing", "x"), 4);
    ASSERT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    ASSERT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    F2PClientSDKInAppBilling::ForgetPurchaseListeners();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].productId, "gems");
    EXPECT_EQ(received[0].purchaseState, 0);
    EXPECT_EQ(received[0].developerPayLoad, "payload-1");
    EXPECT_GE(received[0].purchaseTime, start);
    EXPECT_NE(received[0].orderId, received[1].orderId);
    EXPECT_NE(received[0].purchaseToken, received[1].purchaseToken);

    Restart();
    // Paged one purchase at a time, as the purchase layer walks them.
    std::vector<std::string> products;
    std::vector<F2PClientSDKInAppBilling::PurchaseData> owned;
    std::string token;
    ASSERT_EQ(F2PClientSDKInAppBilling::GetPurchases("inapp", products, owned, token), 0);
    EXPECT_EQ(token, "1");
    ASSERT_EQ(F2PClientSDKInAppBilling::GetPurchases("inapp", products, owned, token), 0);
    EXPECT_EQ(token, "");
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(products, (std::vector<std::string>{"gems", "chest"}));
    EXPECT_EQ(owned[0].purchaseToken, received[0].purchaseToken);
    EXPECT_EQ(owned[1].orderId, received[1].orderId);
    EXPECT_EQ(F2PClientSDKInAppBilling::Update(), 0); // a restart repeats nothing

    EXPECT_EQ(F2PClientSDKInAppBilling::ConsumePurchase(owned[0].purchaseToken), 0);
    EXPECT_EQ(F2PClientSDKInAppBilling::ConsumePurchase(owned[0].purchaseToken), 8);
    products.clear();
    owned.clear();
    ASSERT_EQ(F2PClientSDKInAppBilling::GetPurchases("inapp", products, owned, token), 0);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].productId, "chest");
    token = "99";
    EXPECT_EQ(F2PClientSDKInAppBilling::GetPurchases("inapp", products, owned, token), 5);
}

TEST_F(ShellStandInTest, NextSaleSwitchFailsOrHoldsASale)
{
    Start();
    int delivered = 0;
    F2PClientSDKInAppBilling::AddPurchaseListener([&](const F2PClientSDKInAppBilling::PurchaseData&)
                                                  { ++delivered; });
    m_Dir.Write("storage/next-sale", "fail\n");
    EXPECT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems_small", ""), 6);
    m_Dir.Write("storage/next-sale", "pending\n");
    EXPECT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems_small", ""), 0);
    EXPECT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    EXPECT_EQ(delivered, 0);
    std::vector<std::string> products;
    std::vector<F2PClientSDKInAppBilling::PurchaseData> owned;
    std::string token;
    EXPECT_EQ(F2PClientSDKInAppBilling::GetPurchases("inapp", products, owned, token), 0);
    EXPECT_TRUE(owned.empty());
    // The switch held for one sale only.
    EXPECT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems_small", ""), 0);
    EXPECT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    F2PClientSDKInAppBilling::ForgetPurchaseListeners();
    EXPECT_EQ(delivered, 1);
}

TEST_F(ShellStandInTest, EachCompletedSaleIsToldToTheGameServersOnceAndWaitsWhileTheyAreDown)
{
    // The game servers' data: the event's energy pack and the player's run of an event running now.
    m_Dir.Write("data/events/BankEnergy.xml",
                R"(<EnergyBank><BankOption id="1" purchase_id="energy" quantity="20"/></EnergyBank>)");
    m_Dir.Write("data/events/s1/event.json", R"({"id": "e", "start": 0, "end": 99999999999})");
    const std::string runFile =
        "data/events/s1/players/" + outside::FileNameFor(outside::UnscriptedPlayerGuid("4242")) + ".json";
    m_Dir.Write(runFile, R"({"resources": {"energy": 10}, "premium_energy": 0})");
    m_Settings.profileFile = m_Dir.Write("profile.txt", "user_id = 4242\n");
    m_Settings.catalogueFile = m_Dir.Write(
        "catalogue.txt",
        "energy | inapp | 0.99 $ | 20 Energy | A jug | 20\ngems | inapp | 4.99 $ | 100 Gems | A bag\n" +
            std::string(201, 'x') + " | inapp | 1 $ | Long | An id the servers refuse\n");

    // The servers are down: the sale goes through and its notice waits in the store.
    const testing_support::RefusedPort down;
    m_Settings.salesUrl = down.Url(outside::kSalesPath);
    Start();
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "energy", ""), 0);
    ASSERT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    EXPECT_NE(m_Dir.Read("storage/billing/purchases.json").find("\"order\" : \"order-1\""), std::string::npos)
        << m_Dir.Read("storage/billing/purchases.json");

    // With the servers up after a restart, the next Update tells them; then each sale is told as it is
    // made, a pending one never.
    outside::ServerConfig config;
    config.dataFolder = m_Dir / "data";
    config.logFile = m_Dir / "requests.log";
    outside::StandInServer server(config);
    m_Settings.salesUrl = server.Url(outside::kSalesPath);
    Restart();
    ASSERT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    const auto run = outside::ParseJson(m_Dir.Read(runFile));
    ASSERT_TRUE(run);
    EXPECT_EQ((*run)["premium_energy"].asInt(), 20) << m_Dir.Read(runFile);
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems", ""), 0);
    m_Dir.Write("storage/next-sale", "pending\n");
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "energy", ""), 0);
    // A notice the servers cannot read is dropped and holds up none after it.
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", std::string(201, 'x'), ""), 0);
    ASSERT_EQ(F2PClientSDKInAppBilling::SellProduct("inapp", "gems", ""), 0);
    ASSERT_EQ(F2PClientSDKInAppBilling::Update(), 0);
    const auto sales = outside::ParseJson(m_Dir.Read("data/events/sales.json"));
    ASSERT_TRUE(sales);
    const Json::Value& orders = (*sales)["orders"];
    EXPECT_EQ(orders.getMemberNames(), (std::vector<std::string>{"order-1", "order-2", "order-5"}));
    EXPECT_EQ(orders["order-1"]["amount"].asInt(), 20);
    EXPECT_EQ(orders["order-1"]["user"].asString(), "4242");
    EXPECT_EQ(orders["order-2"]["product"].asString(), "gems");
    EXPECT_EQ(orders["order-2"]["amount"].asInt(), 0);
    EXPECT_EQ(orders["order-2"]["event"].asString(), "");
    EXPECT_EQ(outside::ParseJson(m_Dir.Read(runFile)).value()["premium_energy"].asInt(), 20);
    EXPECT_EQ(m_Dir.Read("storage/billing/purchases.json").find("\"order\" :"), std::string::npos);
    const std::string log = m_Dir.Read("shell.log");
    EXPECT_NE(log.find("sale-notice order-1 0 "), std::string::npos) << log;
    EXPECT_NE(log.find("sale-notice order-1 200"), std::string::npos) << log;
    EXPECT_NE(log.find("sale-notice order-2 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("sale-notice order-3"), std::string::npos) << log;
    EXPECT_NE(log.find("sale-notice order-4 400 dropped"), std::string::npos) << log;
}

TEST_F(ShellStandInTest, ConcurrentCallersEachGetTheirOwnReplies)
{
    Start();
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [t, &wrong]
            {
                const std::string key = "key" + std::to_string(t);
                for (int i = 0; i < 40; ++i)
                {
                    const Bytes bytes = Pattern(100 + i, static_cast<uint8_t>(t * 50 + i));
                    Bytes out;
                    if (AppStorage::SetLargeData(key, bytes) != 0 ||
                        AppStorage::GetLargeData(key, out) != 0 || out != bytes)
                        ++wrong;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}

// Requests the client would never send, answered by the stand-in directly.
TEST_F(ShellStandInTest, BadRequestsGetErrorRepliesAndAreLogged)
{
    std::string error;
    outside::ShellStandIn shell;
    ASSERT_TRUE(shell.Open(m_Settings, error)) << error;
    const auto request = [](const char* className, const char* method, const Json::Value& params)
    {
        Json::Value root;
        root["class"] = className;
        root["method"] = method;
        root["params"] = params;
        return WriteStyledJson(root) + std::string(1, '\0');
    };
    Json::Value key;
    key["_key"] = "../escape";
    Json::Value set = key;
    set["_data"] = "00ff";
    Json::Value oddHex;
    oddHex["_key"] = "k";
    oddHex["_data"] = "abc";
    Json::Value notText;
    notText["_key"] = 5;
    Json::Value dataNotText = oddHex;
    dataNotText["_data"] = Json::Value(Json::arrayValue);
    Json::Value keyInList(Json::arrayValue);
    keyInList.append("k");
    std::string deep = std::string(1001, '[') + std::string(1001, ']');
    const std::string deepParams = "{\"class\": \"AppStorage\", \"method\": \"GetData\", \"params\": " + deep + "}";
    const std::pair<std::string, int> cases[] = {
        {std::string(257, '[') + '\0', -1},
        {deep + '\0', -1},
        {deepParams + '\0', -1},
        {std::string("not json") + '\0', -1},
        {std::string("[1, 2]") + '\0', -1},
        {std::string("{\"method\" : \"GetData\"}") + '\0', -1},
        {std::string("{\"class\" : \"AppStorage\"}") + '\0', -1},
        {request("NoSuchClass", "IsAvailable", {}), -1},
        {request("AppStorage", "NoSuchMethod", {}), -1},
        {request("F2PClientSDKInAppBilling", "Refund", {}), -1},
        {request("AppStorage", "SetLargeData", set), 2},
        {request("AppStorage", "GetLargeData", key), 2},
        {request("AppStorage", "GetData", key), 2},
        {request("AppStorage", "SetLargeData", oddHex), -1},
        {request("AppStorage", "GetLargeData", notText), -1},
        {request("F2PClientSDKInAppBilling", "GetProductDetails", Json::Value("x")), -1},
        // Params of the wrong JSON type, never read as a missing key.
        {request("AppStorage", "GetData", Json::Value("k")), -1},
        {request("AppStorage", "GetLargeData", keyInList), -1},
        {request("AppStorage", "SetLargeData", Json::Value(5)), -1},
        {request("AppStorage", "SetLargeData", dataNotText), -1},
    };
    for (const auto& [bytes, code] : cases)
    {
        const std::string reply = shell.Handle(bytes);
        ASSERT_GE(reply.size(), 2u);
        EXPECT_EQ(reply.substr(reply.size() - 2), std::string("\n") + '\0');
        Json::Value root;
        ASSERT_TRUE(Json::Reader().parse(reply.substr(0, reply.size() - 2), root)) << reply;
        EXPECT_EQ(root["return_value"], code) << bytes;
    }
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "escape"));
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "storage/escape"));
    // The next valid request is served.
    Json::Value root;
    const std::string reply = shell.Handle(request("AppStorage", "IsAvailable", {}));
    ASSERT_TRUE(Json::Reader().parse(reply.substr(0, reply.size() - 2), root));
    EXPECT_EQ(root["return_value"], true);
    const std::string log = m_Dir.Read("shell.log");
    EXPECT_NE(log.find("error not JSON -1"), std::string::npos) << log;
    EXPECT_NE(log.find("AppStorage.NoSuchMethod -1 unknown method"), std::string::npos) << log;
    EXPECT_NE(log.find("AppStorage.GetData -1 bad params"), std::string::npos) << log;
    EXPECT_NE(log.find("AppStorage.SetLargeData 2 key=../escape"), std::string::npos) << log;
    EXPECT_NE(log.find("AppStorage.IsAvailable true"), std::string::npos) << log;
}

namespace
{

// The handshake of a ZeroMQ REQ peer, then the header of a single message frame that declares
// size bytes; nothing of the frame's body follows.
std::string FrameDeclaringSize(uint64_t size)
{
    return testing_support::ZmtpHandshake("REQ") + testing_support::ZmtpLongFrameHeader(size);
}

// What the shell does with a peer that declared a frame of size bytes: true when it ends the
// connection, false when it is still waiting for the body after time-out.
bool DropsPeerDeclaring(int port, uint64_t size)
{
    const os::SocketHandle peer = os::ConnectTcp("127.0.0.1", port);
    if (peer == os::kInvalidSocket)
        return false;
    const std::string bytes = FrameDeclaringSize(size);
    bool dropped = false;
    if (os::Send(peer, bytes) && os::SetReceiveTimeout(peer, 10000))
    {
        char buffer[256];
        int64_t got = 0;
        while ((got = os::Receive(peer, buffer, sizeof buffer)) > 0)
        {
        }
        dropped = got == 0;
    }
    os::CloseSocket(peer);
    return dropped;
}

} // namespace

// Peers on the bus that the game would never be: huge declared frames and texts that nest past the
// reader's bound. Each is refused, and the game's client is served right after.
TEST_F(ShellStandInTest, HostileBusPeersAreRefusedAndTheGameIsServedAfter)
{
    Start();
    ASSERT_TRUE(AppStorage::IsAvailable());
    const int port = m_Shell->Port();
    EXPECT_TRUE(DropsPeerDeclaring(port, uint64_t{1} << 40)) << "a 1 TiB frame";
    EXPECT_TRUE(DropsPeerDeclaring(port, uint64_t{1} << 30)) << "a 1 GiB frame, which memory could hold";

    zmq::context_t context(1);
    zmq::socket_t raw(context, zmq::socket_type::req);
    raw.set(zmq::sockopt::linger, 0);
    raw.set(zmq::sockopt::rcvtimeo, 10000);
    raw.connect("tcp://127.0.0.1:" + std::to_string(port));
    for (const size_t depth : {257u, 1001u})
    {
        const std::string request = std::string(depth, '[') + '\0';
        ASSERT_TRUE(raw.send(zmq::buffer(request), zmq::send_flags::none));
        zmq::message_t reply;
        ASSERT_TRUE(raw.recv(reply, zmq::recv_flags::none)) << depth << " deep: no answer";
        const std::string text = reply.to_string();
        Json::Value root;
        ASSERT_TRUE(Json::Reader().parse(text.substr(0, text.size() - 2), root)) << text;
        EXPECT_EQ(root["return_value"], -1) << depth;
    }

    const Bytes saved = Pattern(1000, 3);
    ASSERT_EQ(AppStorage::SetLargeData("state.save", saved), 0);
    Bytes out;
    ASSERT_EQ(AppStorage::GetLargeData("state.save", out), 0);
    EXPECT_EQ(out, saved);
}

TEST_F(ShellStandInTest, OpenFailsClearly)
{
    std::string error;
    {
        outside::ShellStandIn first;
        ASSERT_TRUE(first.Open(m_Settings, error));
        outside::ShellSettings taken = m_Settings;
        taken.port = first.Port();
        outside::ShellStandIn second;
        EXPECT_FALSE(second.Open(taken, error));
        EXPECT_NE(error.find("cannot listen on port"), std::string::npos) << error;
    }
    outside::ShellSettings bad = m_Settings;
    bad.storageFolder = m_Dir.Write("a-file", "x") + "/storage";
    outside::ShellStandIn shell;
    EXPECT_FALSE(shell.Open(bad, error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    bad = m_Settings;
    bad.catalogueFile = m_Dir.Write("catalogue.txt", "gems | inapp | 1\n");
    EXPECT_FALSE(outside::ShellStandIn().Open(bad, error));
    EXPECT_NE(error.find("catalogue line 1"), std::string::npos) << error;
}

} // namespace
