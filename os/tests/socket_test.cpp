/*
 * Runs the TCP wrappers over loopback within one process: connecting, sending, receiving, closing,
 * refused listen addresses, time-outs and waking a blocked accept. Listeners ask for port 0, so
 * the system picks a free port, and LocalPort then tells the client where to connect.
 */
#include "os/socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{

// Owns the three sockets of one connection and closes them even when an ASSERT leaves the test
// early. Handles that were never opened stay at kInvalidSocket.
struct Pair
{
    os::SocketHandle listener = os::kInvalidSocket, client = os::kInvalidSocket, server = os::kInvalidSocket;
    ~Pair()
    {
        os::CloseSocket(client);
        os::CloseSocket(server);
        os::CloseSocket(listener);
    }
};

// An ASSERT in here returns only from this helper; the calling test carries on.
void Connect(Pair& p)
{
    p.listener = os::ListenTcp("127.0.0.1", 0, 5);
    ASSERT_NE(p.listener, os::kInvalidSocket);
    p.client = os::ConnectTcp("127.0.0.1", os::LocalPort(p.listener));
    ASSERT_NE(p.client, os::kInvalidSocket);
    ASSERT_EQ(os::AcceptTcp(p.listener, p.server), os::AcceptResult::Accepted);
}

TEST(Socket, LoopbackListenerTakesAConnectionAndCarriesBytes)
{
    Pair p;
    Connect(p);
    EXPECT_EQ(os::LocalAddress(p.listener), "127.0.0.1");
    EXPECT_GT(os::LocalPort(p.listener), 0);
    ASSERT_TRUE(os::Send(p.client, std::string("ping\n")));
    char buffer[16] = {};
    EXPECT_EQ(os::Receive(p.server, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer), "ping\n");

    os::CloseSocket(p.client);
    // Forgetting the handle keeps ~Pair from closing the same number a second time.
    p.client = os::kInvalidSocket;
    EXPECT_EQ(os::Receive(p.server, buffer, sizeof buffer), 0);
    // Writing to a vanished peer fails instead of raising SIGPIPE.
    std::string big(1 << 20, 'x');
    bool sent = true;
    // The first writes may still succeed, because the kernel buffers data before it learns that
    // the peer has gone. Up to 8 MiB are offered until one fails.
    for (int i = 0; i < 8 && sent; ++i)
        sent = os::Send(p.server, big);
    EXPECT_FALSE(sent);
}

TEST(Socket, ATakenPortOrABadAddressCannotBeListenedOn)
{
    const os::SocketHandle first = os::ListenTcp("127.0.0.1", 0, 5);
    ASSERT_NE(first, os::kInvalidSocket);
    EXPECT_EQ(os::ListenTcp("127.0.0.1", os::LocalPort(first), 5), os::kInvalidSocket);
    EXPECT_EQ(os::ListenTcp("0.0.0.0", os::LocalPort(first), 5), os::kInvalidSocket);
    EXPECT_EQ(os::ListenTcp("127.0.0.1", 65536, 5), os::kInvalidSocket);
    EXPECT_EQ(os::ListenTcp("not an address", 0, 5), os::kInvalidSocket);
    os::CloseSocket(first);
}

TEST(Socket, ShutdownWakesABlockedAccept)
{
    const os::SocketHandle listener = os::ListenTcp("127.0.0.1", 0, 5);
    ASSERT_NE(listener, os::kInvalidSocket);
    // Starts as Accepted, so the Failed checked below can only come from the waiter.
    os::AcceptResult result = os::AcceptResult::Accepted;
    std::thread waiter(
        [&]
        {
            os::SocketHandle connection = os::kInvalidSocket;
            result = os::AcceptTcp(listener, connection);
        });
    // Gives the waiter time to block in accept before the shutdown.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    os::ShutdownSocket(listener);
    waiter.join();
    EXPECT_EQ(result, os::AcceptResult::Failed);
    os::CloseSocket(listener);
}

TEST(Socket, ReceiveTimeOutReturnsAnError)
{
    Pair p;
    Connect(p);
    ASSERT_TRUE(os::SetReceiveTimeout(p.server, 100));
    char byte;
    // A time-out gives -1, while the orderly end of the peer's stream gives 0 below.
    EXPECT_EQ(os::Receive(p.server, &byte, 1), -1);
    os::ShutdownSend(p.client);
    ASSERT_TRUE(os::SetReceiveTimeout(p.server, 0));
    EXPECT_EQ(os::Receive(p.server, &byte, 1), 0);
}

} // namespace

// A numeric host resolves without asking any name server.
TEST(Socket, NumericHostResolvesAndItsSocketOpensWithoutConnecting)
{
    std::vector<os::StreamAddress> addresses;
    ASSERT_TRUE(os::ResolveStreamHost("127.0.0.1", "8765", addresses));
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_TRUE(os::CanOpenSocket(addresses.front()));
    EXPECT_FALSE(os::CanOpenSocket(os::StreamAddress{-1, -1, -1}));
}
