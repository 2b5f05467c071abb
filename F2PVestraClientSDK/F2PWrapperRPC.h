#pragma once
// The client of the shell's JSON-RPC bus: one REQ connection to the shell on the loopback port that
// the shell writes into "VestraSDKData.bin", one exchange at a time under the client lock, and a
// polling thread that fetches purchase updates.
//
// Wire form: a request is the classic styled layout (StyledJson/StyledJsonWriter.h) of
// {"class", "method", "params"} followed by one zero byte; of a reply of n bytes the first n - 2 are
// JSON (the shell ends its texts with two bytes of its own).
//
// Every exchange is bounded by the client's time-out, so a shell that never answers fails the call
// instead of stalling its caller; after a failed exchange the socket is replaced, so a late reply
// never answers a later request. A reply larger than kMaxBusMessageBytes ends the connection when
// its frame header arrives, before anything is allocated for it, and fails the call.

#include <json/value.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace vestra
{

// The largest message either end of the bus takes. A saved game travels as hex inside one message;
// this is far above any the game writes.
inline constexpr int64_t kMaxBusMessageBytes = int64_t{256} << 20;

// One request/reply exchange.
class F2PWrapperRPC
{
public:
    virtual ~F2PWrapperRPC() = default;
    // true when a reply was received; reply then holds its bytes.
    virtual bool SendAndReceive(const char* request, int length, std::string& reply) = 0;

    // Held for exactly one SendAndReceive.
    std::mutex& Lock() { return m_Lock; }

private:
    std::mutex m_Lock;
};

class F2PWrapperRPCZeroMQ final : public F2PWrapperRPC
{
public:
    // Connects to tcp://127.0.0.1:port; Valid() is false when that failed.
    F2PWrapperRPCZeroMQ(int port, std::chrono::milliseconds timeout);
    ~F2PWrapperRPCZeroMQ() override;

    bool Valid() const;
    bool SendAndReceive(const char* request, int length, std::string& reply) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

struct ClientOptions
{
    // Where "VestraSDKData.bin" is read; empty: the program's folder.
    std::string folder;
    // Bound of one send and of one receive.
    std::chrono::milliseconds timeout{5000};
    // The polling thread's "Update" calls; off in tests that script every exchange.
    bool pollPurchases = true;
    std::chrono::milliseconds pollInterval{200};
};

// The port in "VestraSDKData.bin" of folder: its "%d" number when that is a valid port, else 5555.
int ReadShellPort(const std::string& folder);

// Makes sure the client exists; the first call reads the port file and starts the polling thread.
// Thread-safe; later calls (with or without options) do nothing until ShutdownClientSDK.
void InitClientSDK();
void InitClientSDK(const ClientOptions& options);
// Whether a client exists (its creation may have failed).
bool HasClient();
// One exchange; false when there is no client, the exchange failed or the reply does not parse.
bool CallWrapperMethod(const std::string& className, const std::string& method, const Json::Value& params,
                       Json::Value& reply);
// Stops the polling thread (waking its sleep) and deletes the client; runs at process exit unless
// called before. A later InitClientSDK creates a new client.
void ShutdownClientSDK();

// The request text as it goes on the wire, zero byte included.
std::string BuildRequest(const std::string& className, const std::string& method, const Json::Value& params);
// Parses a reply's bytes; false for 2 bytes or fewer or text that is not JSON or nests too deep.
bool ParseReply(const std::string& reply, Json::Value& out);

} // namespace vestra
