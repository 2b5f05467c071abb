/*
 * Runs the typed shell calls against a scripted peer and checks both what the caller gets back and
 * the exact requests the peer recorded. A call travels from the client over a local socket to the
 * test's handler, whose JSON text comes back and is read into the typed result. The client is one
 * per process, made by InitClientSDK and ended by ShutdownClientSDK, so each test that makes one
 * must also end it before the next test starts. The tests on port files, hex text and the
 * no-client results need no peer, and the one on oversized frames plays the shell itself on a raw
 * socket.
 */
#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "testing/ShellPeer.h"
#include "os/socket.h"
#include "testing/TempDir.h"
#include "testing/ZmtpBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using testing_support::ShellPeer;
namespace billing = vestra::F2PClientSDKInAppBilling;
namespace user = vestra::F2PClientSDKUserInfo;

// Gives each test its own folder and peer, while the client behind the calls stays process-wide. A
// test starts the client with Start, after it has set up whatever the handler or a listener
// captures.
class ShellClient : public ::testing::Test
{
protected:
    // The order matters: the client is told only the folder, so the port file must lie there and
    // the peer must serve before the client is made. The first 200ms is the time a call waits for
    // its reply; the interval counts only when poll is true.
    void Start(ShellPeer::Handler handler, bool poll = false, std::chrono::milliseconds interval = 200ms)
    {
        peer.WritePortFile(dir);
        peer.Serve(std::move(handler));
        vestra::InitClientSDK({dir.Path(), 200ms, poll, interval});
        ASSERT_TRUE(vestra::HasClient());
    }
    // Every request answered with one text.
    void StartAnswering(const std::string& json)
    {
        Start([json](const ShellPeer::Request&) { return ShellPeer::Answer{json}; });
    }
    // Ends the client before its peer, and also runs after tests that have already shut the client
    // down, so a second shutdown must do no harm. The shutdown also forgets the purchase
    // listeners, which here capture locals of the finished test by reference.
    void TearDown() override
    {
        vestra::ShutdownClientSDK();
        peer.Stop();
    }

    testing_support::TempDir dir;
    ShellPeer peer;
};

TEST(ShellPort, ReadFromThePortFile)
{
    // 5555 is the fallback. "70000" is a number but lies past 65535, the last TCP port, and "0" is
    // no port to connect to, so both fall back like the unreadable texts. "6002" shows that the
    // line end is optional.
    const struct
    {
        const char* content; // nullptr: no file
        int port;
    } cases[] = {{"6001\n", 6001}, {"6002", 6002},  {"letters", 5555}, {"-1", 5555},
                 {"", 5555},       {"70000", 5555}, {"0", 5555},       {nullptr, 5555}};
    for (const auto& c : cases)
    {
        // A new folder for each case, so the case without a file cannot find the one written by
        // the case before it.
        testing_support::TempDir dir;
        if (c.content)
            dir.Write("VestraSDKData.bin", c.content);
        EXPECT_EQ(vestra::ReadShellPort(dir.Path()), c.port) << (c.content ? c.content : "(no file)");
    }
}

TEST(ShellHex, EncodeAndDecode)
{
    // 0x00 and 0x0a keep their leading zero; without it the pairs after them would shift.
    EXPECT_EQ(vestra::EncodeHex({0x00, 0x0a, 0xff, 0x1b}), "000aff1b");
    EXPECT_EQ(vestra::EncodeHex({}), "");
    const struct
    {
        // "abc" gives 0xab and drops the single c. In "zz1g" both z count as 0, giving 0x00, and
        // the pair 1g gives 0x10: a bad character costs its digit, not the rest of the text.
        const char* text;
        vestra::Bytes bytes;
    } cases[] = {{"0A1b", {0x0a, 0x1b}}, {"abc", {0xab}}, {"", {}}, {"zz1g", {0x00, 0x10}}};
    for (const auto& c : cases)
        EXPECT_EQ(vestra::DecodeHex(c.text), c.bytes) << c.text;
}

// Needs a process state without a client, so it uses no fixture and relies on earlier tests having
// shut theirs down.
TEST(ShellWithoutClient, EveryCallGivesItsNoClientResult)
{
    vestra::Bytes bytes;
    std::vector<vestra::ProductDetails> details;
    std::vector<std::string> ids;
    std::vector<billing::PurchaseData> purchases;
    std::string token = "t";
    // Starts as Done so that the check below proves the call wrote it.
    vestra::CallStatus status = vestra::CallStatus::Done;
    EXPECT_FALSE(vestra::AppStorage::IsAvailable(&status));
    EXPECT_EQ(status, vestra::CallStatus::NoClient);
    EXPECT_TRUE(vestra::AppStorage::GetData("k").empty());
    EXPECT_EQ(vestra::AppStorage::GetLargeData("k", bytes), 1001);
    EXPECT_EQ(vestra::AppStorage::SetLargeData("k", {1}), 1001);
    EXPECT_FALSE(user::IsAvailable());
    EXPECT_EQ(user::GetFirstName(), "ERROR pF2PWrapperRPC == NULL");
    EXPECT_EQ(user::GetLastName(), "ERROR pF2PWrapperRPC == NULL");
    EXPECT_EQ(user::GetNickName(), "ERROR pF2PWrapperRPC == NULL");
    EXPECT_EQ(user::GetUserId(), 0u);
    EXPECT_EQ(user::GetAvatar("180x180").url, "");
    EXPECT_EQ(billing::GetProductDetails("inapp", {"a"}, details), 9);
    EXPECT_EQ(billing::GetPurchases("inapp", ids, purchases, token), 9);
    EXPECT_EQ(billing::SellProduct("inapp", "a", "p"), 9);
    EXPECT_EQ(billing::ConsumePurchase("t"), 9);
    EXPECT_EQ(billing::Update(), 9);
}

TEST_F(ShellClient, RequestsHaveTheStyledLayoutAndAZeroByte)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            // IsAvailable reads a JSON bool and the other calls here a whole number, so one common
            // reply would make some of them fail on the type.
            return ShellPeer::Answer{r.method == "IsAvailable" ? R"({"return_value": true})"
                                                               : R"({"return_value": 0})"};
        });
    EXPECT_TRUE(vestra::AppStorage::IsAvailable());
    vestra::Bytes bytes;
    EXPECT_EQ(vestra::AppStorage::GetLargeData("state.save", bytes), 0);
    std::vector<vestra::ProductDetails> details;
    billing::GetProductDetails("inapp", {"gems_10", "gems_50"}, details);

    const auto requests = peer.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The zero byte is added as a separate character because a std::string made from a literal
    // ends at the first zero and would lose it. The members come in alphabetical order, the order
    // in which Json::Value keeps object members, not in the order the caller set them.
    EXPECT_EQ(requests[0].bytes,
              std::string("\n{\n\t\"class\" : \"AppStorage\",\n\t\"method\" : \"IsAvailable\",\n"
                          "\t\"params\" : {}\n}\n") +
                  '\0');
    EXPECT_EQ(requests[1].bytes,
              std::string("\n{\n\t\"class\" : \"AppStorage\",\n\t\"method\" : \"GetLargeData\",\n"
                          "\t\"params\" : \n\t{\n\t\t\"_key\" : \"state.save\"\n\t}\n}\n") +
                  '\0');
    // The list of ids stays on one line while the object around it is broken over several, and
    // "products" comes before "type" by the same alphabetical order.
    EXPECT_EQ(requests[2].bytes,
              std::string(
                  "\n{\n\t\"class\" : \"F2PClientSDKInAppBilling\",\n\t\"method\" : \"GetProductDetails\",\n"
                  "\t\"params\" : \n\t{\n\t\t\"products\" : [ \"gems_10\", \"gems_50\" ],\n"
                  "\t\t\"type\" : \"inapp\"\n\t}\n}\n") +
                  '\0');
}

TEST_F(ShellClient, StorageCallsCarryKeyAndHexData)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            // The two reads take their hex from different members: GetLargeData from "_data" next
            // to a numeric code, GetData from "return_value" itself.
            if (r.method == "GetLargeData")
                return ShellPeer::Answer{R"({"return_value": 1, "_data": "0A1b"})"};
            if (r.method == "GetData")
                return ShellPeer::Answer{R"({"return_value": "abc"})"};
            return ShellPeer::Answer{R"({"return_value": 7})"};
        });
    vestra::Bytes bytes;
    // The shell's 1 comes back unchanged: a non-zero code is not a failed exchange, and the bytes
    // are filled all the same.
    EXPECT_EQ(vestra::AppStorage::GetLargeData("state.save", bytes), 1);
    EXPECT_EQ(bytes, (vestra::Bytes{0x0a, 0x1b}));
    // Three digits make one byte: ab is decoded and the c is left over.
    EXPECT_EQ(vestra::AppStorage::GetData("state.save"), (vestra::Bytes{0xab}));
    EXPECT_EQ(vestra::AppStorage::SetLargeData("state.save", {}), 7);
    EXPECT_EQ(vestra::AppStorage::SetLargeData("state.save", {0xde, 0xad}), 7);

    const auto sets = peer.Requests("AppStorage", "SetLargeData");
    ASSERT_EQ(sets.size(), 2u);
    // Empty data is still sent as an empty text. A missing "_data" would read as null, which does
    // not compare equal to "".
    EXPECT_EQ(sets[0].params["_data"], "");
    EXPECT_EQ(sets[0].params["_key"], "state.save");
    EXPECT_EQ(sets[1].params["_data"], "dead");
    EXPECT_EQ(peer.Requests("AppStorage", "GetData").at(0).params["_key"], "state.save");
}

TEST_F(ShellClient, RepliesOfTheWrongShapeGiveTheFailureResult)
{
    // Each reply is answered to every call; the calls' failure results are checked.
    const std::string deep = "{\"return_value\": " + std::string(1001, '[') + std::string(1001, ']') + "}";
    // Each entry breaks another step: a root that is an array, text that is not JSON, members of
    // the wrong type (5.5 is neither a bool, a text nor a whole number), an empty reply, and
    // nesting. The 1001 arrays inside the object make 1002 levels.
    const struct
    {
        const char* reply;
    } cases[] = {
        {"[1]"},
        {"x"},
        {R"({"return_value": 5.5, "_data": 5, "return_params": 3})"},
        {""},
        {deep.c_str()}, // nested past the reader's bound: a failed call, not an exception
    };
    // Atomic because the handler reads it on the peer's side while the test advances it. It
    // changes only between calls, when no exchange is running.
    std::atomic<int> index{0};
    Start([&](const ShellPeer::Request&) { return ShellPeer::Answer{cases[index].reply}; });
    for (; index < static_cast<int>(std::size(cases)); ++index)
    {
        SCOPED_TRACE(cases[index].reply);
        vestra::Bytes bytes;
        // Preset so that the check below can tell a token left alone from one that was emptied.
        std::string token = "t";
        std::vector<std::string> ids;
        std::vector<billing::PurchaseData> purchases;
        vestra::CallStatus status = vestra::CallStatus::Done;
        EXPECT_FALSE(vestra::AppStorage::IsAvailable(&status));
        EXPECT_EQ(status, vestra::CallStatus::Failed);
        EXPECT_EQ(vestra::AppStorage::GetLargeData("k", bytes), 1002);
        EXPECT_EQ(vestra::AppStorage::SetLargeData("k", {}), 1002);
        EXPECT_EQ(user::GetFirstName(), "");
        EXPECT_EQ(user::GetUserId(), 0u);
        EXPECT_EQ(billing::GetPurchases("inapp", ids, purchases, token), 9);
        // A failed call leaves the token as it was, so a paged restore can ask for the same page
        // again. Only a good reply without a token empties it.
        EXPECT_EQ(token, "t");
        EXPECT_EQ(billing::Update(), 9);
    }
}

TEST_F(ShellClient, IdentityValuesAreRangeChecked)
{
    // Replies are handed out one per exchange, so the calls below must stay in the order of this
    // list, and one call more would read past its end.
    std::atomic<int> step{0};
    const char* replies[] = {
        R"({"return_value": 4294967295})",
        R"({"return_value": -1})",
        R"({"return_value": {"width": 180, "height": 180, "url": "http://a/b.png"}})",
        R"({"return_value": {"width": -5, "url": "http://a/b.png"}})",
        R"({"return_value": "Ann"})",
    };
    Start([&](const ShellPeer::Request&) { return ShellPeer::Answer{replies[step++]}; });
    // 4294967295 is the largest uint32_t and passes; the next reply's -1 does not fit and gives
    // the failure result 0.
    EXPECT_EQ(user::GetUserId(), 4294967295u);
    EXPECT_EQ(user::GetUserId(), 0u);
    const user::AvatarInfo avatar = user::GetAvatar("180x180");
    EXPECT_EQ(avatar.width, 180u);
    EXPECT_EQ(avatar.height, 180u);
    EXPECT_EQ(avatar.url, "http://a/b.png");
    // The url in this reply is well formed, but the width of -5 fails the whole avatar, so nothing
    // of it is handed out.
    EXPECT_EQ(user::GetAvatar("180x180").url, "");
    EXPECT_EQ(user::GetNickName(), "Ann");
    EXPECT_EQ(peer.Requests("F2PClientSDKUserInfo", "GetAvatar").at(0).params["size"], "180x180");
}

TEST_F(ShellClient, BillingRecords)
{
    Start(
        [](const ShellPeer::Request& r)
        {
            // The number of ids asked for selects the reply: one id gets a bare code, two get the
            // list.
            if (r.method == "GetProductDetails" && r.params["products"].size() == 1)
                return ShellPeer::Answer{R"({"return_value": 3})"};
            if (r.method == "GetProductDetails")
                return ShellPeer::Answer{R"({"return_value": 0, "return_params": {"productsDetails": [
                {"productId": "a", "type": "inapp", "price": "0.99 EUR", "title": "A", "description": "d"},
                {"productId": "b"}]}})"};
            // An empty token asks for the first page, which answers "next". The second call sends
            // "next" back, misses this branch and gets the plain reply without a token.
            if (r.method == "GetPurchases" && r.params["continuationToken"] == "")
                return ShellPeer::Answer{R"({"return_value": 0, "return_params": {"products": ["a"],
                "purchaseData": [{"orderId": "o1", "productId": "a", "purchaseTime": 4000000000,
                "purchaseState": -2, "developerPayLoad": "p", "purchaseToken": "t1"}],
                "continuationToken": "next"}})"};
            return ShellPeer::Answer{R"({"return_value": 0})"};
        });
    std::vector<vestra::ProductDetails> details;
    EXPECT_EQ(billing::GetProductDetails("inapp", {"a", "b"}, details), 0);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].price, "0.99 EUR");
    EXPECT_EQ(details[0].description, "d");
    EXPECT_EQ(details[1].productId, "b");
    // The second record holds only its id; members it lacks read as empty text and do not fail the
    // list.
    EXPECT_EQ(details[1].title, "");
    // No "productsDetails": the list stays, the code comes back.
    EXPECT_EQ(billing::GetProductDetails("inapp", {"c"}, details), 3);
    EXPECT_EQ(details.size(), 2u);

    std::vector<std::string> ids;
    std::vector<billing::PurchaseData> purchases;
    std::string token;
    EXPECT_EQ(billing::GetPurchases("inapp", ids, purchases, token), 0);
    EXPECT_EQ(ids, std::vector<std::string>{"a"});
    ASSERT_EQ(purchases.size(), 1u);
    // 4000000000 is above 2147483647, the largest int32_t, so it arrives whole only when read as
    // unsigned. The state below is signed and keeps its -2.
    EXPECT_EQ(purchases[0].purchaseTime, 4000000000u);
    EXPECT_EQ(purchases[0].purchaseState, -2);
    EXPECT_EQ(purchases[0].purchaseToken, "t1");
    EXPECT_EQ(token, "next");
    // Without "return_params" the token empties, which ends a paged restore.
    EXPECT_EQ(billing::GetPurchases("inapp", ids, purchases, token), 0);
    EXPECT_EQ(token, "");
    // Still one: a reply without records leaves the caller's list as the first page filled it.
    EXPECT_EQ(purchases.size(), 1u);

    EXPECT_EQ(billing::SellProduct("inapp", "a", "payload"), 0);
    const auto sell = peer.Requests("F2PClientSDKInAppBilling", "SellProduct").at(0).params;
    // The single product goes under "product", unlike the "products" list of GetProductDetails.
    EXPECT_EQ(sell["developerPayLoad"], "payload");
    EXPECT_EQ(sell["product"], "a");
    EXPECT_EQ(sell["type"], "inapp");
    EXPECT_EQ(billing::ConsumePurchase("t1"), 0);
    EXPECT_EQ(peer.Requests("F2PClientSDKInAppBilling", "ConsumePurchase").at(0).params["purchaseToken"],
              "t1");
}

// Covers the order of delivery and the rule that a reply is read whole before the first listener
// is called.
TEST_F(ShellClient, UpdateDeliversEveryPurchaseToEveryListenerInOrder)
{
    std::atomic<int> step{0};
    // In the second reply order 3 is good and order 4 has a text as its time. That one member
    // fails the reply, so order 3 is not delivered either.
    const char* replies[] = {
        R"({"return_params": {"purchaseData": [{"orderId": "1"}, {"orderId": "2"}]}})",
        R"({"return_params": {"purchaseData": [{"orderId": "3"}, {"orderId": "4", "purchaseTime": "x"}]}})",
    };
    Start(
        [&](const ShellPeer::Request& r)
        {
            EXPECT_TRUE(r.params.isNull());
            return ShellPeer::Answer{replies[step++]};
        });
    std::vector<std::string> calls;
    billing::AddPurchaseListener([&](const billing::PurchaseData& p) { calls.push_back("A" + p.orderId); });
    billing::AddPurchaseListener([&](const billing::PurchaseData& p) { calls.push_back("B" + p.orderId); });
    EXPECT_EQ(billing::Update(), 0);
    // The purchases form the outer loop: both listeners get order 1 before either gets order 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "A2", "B2"}));
    calls.clear();
    EXPECT_EQ(billing::Update(), 9);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShellClient, ThePollingThreadDeliversAndStopsAtOnce)
{
    // These are declared before the client starts because the listener uses them from the polling
    // thread.
    std::mutex mutex;
    std::condition_variable delivered;
    std::string order;
    std::thread::id deliveredOn;
    // Added before Start, since the thread may deliver its first purchase as soon as the client
    // exists, and the next poll is an hour away.
    billing::AddPurchaseListener(
        [&](const billing::PurchaseData& p)
        {
            std::lock_guard lock(mutex);
            order = p.orderId;
            deliveredOn = std::this_thread::get_id();
            delivered.notify_all();
        });
    // An hour between polls: shutting down must wake the sleep rather than wait for it.
    Start([&](const ShellPeer::Request&)
          { return ShellPeer::Answer{R"({"return_params": {"purchaseData": [{"orderId": "9"}]}})"}; },
          true, std::chrono::hours(1));
    {
        // The lock ends with this block. The listener needs the same mutex on the polling thread,
        // so it must not be held across the shutdown below.
        std::unique_lock lock(mutex);
        // Also proves that the first poll comes at once: a thread that slept first would deliver
        // after an hour, far beyond these 10 seconds.
        ASSERT_TRUE(delivered.wait_for(lock, 10s, [&] { return !order.empty(); }));
        EXPECT_EQ(order, "9");
        EXPECT_NE(deliveredOn, std::this_thread::get_id());
    }
    const auto before = std::chrono::steady_clock::now();
    vestra::ShutdownClientSDK();
    // A wide bound for slow machines, yet far below the hour the thread would otherwise sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_FALSE(vestra::HasClient());
    // One request in all: the woken thread leaves without polling again.
    EXPECT_EQ(peer.Requests("F2PClientSDKInAppBilling", "Update").size(), 1u);
}

// The client waits 200ms and the first answer takes 600ms, so the call fails while its reply is
// still to come.
TEST_F(ShellClient, ASilentShellFailsTheCallAndALateReplyAnswersNothing)
{
    std::atomic<int> step{0};
    Start(
        [&](const ShellPeer::Request& r)
        {
            // The first request is answered long after the client gave up.
            if (step++ == 0)
                return ShellPeer::Answer{R"({"return_value": true})", 600ms};
            // Each reply names its method, so a reply handed to the wrong call shows up as the
            // wrong text.
            return ShellPeer::Answer{R"({"return_value": ")" + r.method + R"("})"};
        });
    vestra::CallStatus status = vestra::CallStatus::Done;
    EXPECT_FALSE(vestra::AppStorage::IsAvailable(&status));
    EXPECT_EQ(status, vestra::CallStatus::Failed);
    // Waits until the late reply has been sent, so that it can really reach the client before the
    // next calls are made.
    while (peer.Answered() == 0)
        std::this_thread::sleep_for(10ms);
    // The shell answers again: each call gets its own reply, never the stale one.
    EXPECT_EQ(user::GetFirstName(), "GetFirstName");
    EXPECT_EQ(user::GetLastName(), "GetLastName");
}

// A shell that answers a call with the header of a frame declaring more than the bus takes, and
// nothing after it: the client ends the connection at once, while the call still waits for its
// reply (without the bound it would allocate the frame, or wait for its body until the time-out),
// and the call fails.
TEST(ShellClientBound, AReplyDeclaringMoreThanTheBusTakesEndsTheConnectionAndFailsTheCall)
{
    // One size is far beyond the bound (2 to the 40th) and the other is a single byte above it,
    // which pins the bound itself.
    for (const uint64_t size : {uint64_t{1} << 40, uint64_t(vestra::kMaxBusMessageBytes) + 1})
    {
        SCOPED_TRACE(size);
        testing_support::TempDir dir;
        // Port 0 lets the system choose a free port, which the file below passes on to the client.
        const os::SocketHandle listener = os::ListenTcp("127.0.0.1", 0, 4);
        ASSERT_NE(listener, os::kInvalidSocket);
        dir.Write("VestraSDKData.bin", std::to_string(os::LocalPort(listener)) + "\n");
        // A long 3000ms time-out, so that an early end of the connection can be told from a call
        // giving up. Polling is off to keep IsAvailable the only request.
        vestra::InitClientSDK({dir.Path(), 3000ms, false});
        std::atomic<bool> returned{false};
        vestra::CallStatus status = vestra::CallStatus::Done;
        // The call blocks until it ends, so it gets a thread of its own while this one plays the
        // shell.
        std::thread call(
            [&]
            {
                vestra::AppStorage::IsAvailable(&status);
                returned = true;
            });

        os::SocketHandle shell = os::kInvalidSocket;
        ASSERT_EQ(os::AcceptTcp(listener, shell), os::AcceptResult::Accepted);
        // If the client never closes the connection, the receive below gives up after 20 seconds
        // and the test fails rather than hangs.
        ASSERT_TRUE(os::SetReceiveTimeout(shell, 20000));
        // The request arrives only after the ZeroMQ handshake, in which this end presents itself
        // as REP, the replying socket type.
        ASSERT_TRUE(os::Send(shell, testing_support::ZmtpHandshake("REP")));
        std::string received;
        char buffer[4096];
        int64_t got = 0;
        // TCP may deliver the request in pieces, so they are gathered until the method's name is
        // complete.
        while (received.find("IsAvailable") == std::string::npos &&
               (got = os::Receive(shell, buffer, sizeof buffer)) > 0)
            received.append(buffer, size_t(got));
        ASSERT_NE(received.find("IsAvailable"), std::string::npos) << "the request never came";
        ASSERT_TRUE(os::Send(shell, testing_support::ZmtpLongFrameHeader(size)));
        // Drains whatever still arrives. The loop ends on 0, when the client has closed the
        // connection, or on a negative result, which the check below rejects.
        while ((got = os::Receive(shell, buffer, sizeof buffer)) > 0)
        {
        }
        EXPECT_EQ(got, 0) << "the connection stays open";
        // Read before the join: the call must still be waiting at this moment.
        EXPECT_FALSE(returned) << "the connection ended only when the call gave up";

        // The join comes before status is read, as the other thread writes that plain variable.
        call.join();
        EXPECT_EQ(status, vestra::CallStatus::Failed);
        vestra::ShutdownClientSDK();
        os::CloseSocket(shell);
        os::CloseSocket(listener);
    }
}

TEST_F(ShellClient, ConcurrentCallsAreWholeExchanges)
{
    Start([](const ShellPeer::Request& r)
          { return ShellPeer::Answer{R"({"return_value": ")" + r.method + R"("})"}; });
    std::atomic<int> wrong{0};
    // The peer answers with the method's name, so a reply swapped between the two threads counts
    // as wrong.
    auto caller = [&](std::string (*call)(), const char* expected)
    {
        for (int i = 0; i < 100; ++i)
            if (call() != expected)
                ++wrong;
    };
    std::thread first(caller, &user::GetFirstName, "GetFirstName");
    std::thread second(caller, &user::GetLastName, "GetLastName");
    first.join();
    second.join();
    EXPECT_EQ(wrong, 0);
    const auto requests = peer.Requests();
    // Two threads times 100 calls: no request was lost or sent twice.
    ASSERT_EQ(requests.size(), 200u);
    for (const auto& r : requests)
        EXPECT_THAT(r.method, ::testing::AnyOf("GetFirstName", "GetLastName"));
}

TEST_F(ShellClient, ANewClientMayFollowAShutdown)
{
    StartAnswering(R"({"return_value": true})");
    EXPECT_TRUE(vestra::AppStorage::IsAvailable());
    vestra::ShutdownClientSDK();
    EXPECT_FALSE(vestra::AppStorage::IsAvailable());
    // The peer and its port file are still there, so the same folder is enough for a second
    // client.
    vestra::InitClientSDK({dir.Path(), 200ms, false});
    EXPECT_TRUE(vestra::AppStorage::IsAvailable());
}

} // namespace
