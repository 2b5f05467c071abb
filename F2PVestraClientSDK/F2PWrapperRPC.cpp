/*
 * Keeps one process-wide client for exchanges with the shell, and a thread that polls for
 * purchases. InitClientSDK creates both; CallWrapperMethod builds the request, runs the exchange
 * under the client's lock and parses the answer; ShutdownClientSDK stops the thread first and then
 * lets go of the client. A call holds its own shared_ptr, so a shutdown on another thread cannot
 * delete the client under it. One mutex covers the client pointer and the creation flags, a second
 * one with a condition variable controls the polling thread's sleep.
 */
#include "F2PVestraClientSDK/F2PWrapperRPC.h"

#include "BoundedJson/BoundedJson.h"
#include "F2PVestraClientSDK/ShellServices.h"
#include "StyledJson/StyledJsonWriter.h"
#include "os/known_folders.h"

#include <zmq.hpp>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vestra
{

struct F2PWrapperRPCZeroMQ::Impl
{
    zmq::context_t context{1};
    std::unique_ptr<zmq::socket_t> socket;
    std::string endpoint;
    std::chrono::milliseconds timeout;

    // Options are set before connect because ZeroMQ applies them to later connections only. The
    // old socket is replaced once every step has worked; on an error the pointer becomes null,
    // which Valid reports and the next SendAndReceive answers with a new attempt.
    bool Connect()
    {
        try
        {
            auto fresh = std::make_unique<zmq::socket_t>(context, zmq::socket_type::req);
            // Unsent messages are dropped on close, so closing the context does not wait for a
            // shell that is gone.
            fresh->set(zmq::sockopt::linger, 0);
            fresh->set(zmq::sockopt::sndtimeo, static_cast<int>(timeout.count()));
            fresh->set(zmq::sockopt::rcvtimeo, static_cast<int>(timeout.count()));
            fresh->set(zmq::sockopt::maxmsgsize, kMaxBusMessageBytes);
            fresh->connect(endpoint);
            socket = std::move(fresh);
            return true;
        }
        catch (const zmq::error_t&)
        {
            socket.reset();
            return false;
        }
    }
};

F2PWrapperRPCZeroMQ::F2PWrapperRPCZeroMQ(int port, std::chrono::milliseconds timeout) : m_Impl(new Impl)
{
    m_Impl->endpoint = "tcp://127.0.0.1:" + std::to_string(port);
    m_Impl->timeout = timeout;
    m_Impl->Connect();
}

F2PWrapperRPCZeroMQ::~F2PWrapperRPCZeroMQ()
{
    // Waits for a running exchange. The socket must go before the context, whose close blocks
    // while a socket is open.
    std::lock_guard lock(Lock());
    m_Impl->socket.reset();
    m_Impl->context.close();
}

bool F2PWrapperRPCZeroMQ::Valid() const
{
    return m_Impl->socket != nullptr;
}

bool F2PWrapperRPCZeroMQ::SendAndReceive(const char* request, int length, std::string& reply)
{
    // A REQ socket that missed its reply cannot send again, and a late reply must not answer the next
    // request: every failure replaces the socket.
    if (!m_Impl->socket && !m_Impl->Connect())
        return false;
    try
    {
        zmq::message_t message(request, static_cast<size_t>(length));
        // A time-out gives an empty result and other errors throw; both paths reach the reconnect
        // at the end.
        if (m_Impl->socket->send(message, zmq::send_flags::none))
        {
            zmq::message_t answer;
            if (m_Impl->socket->recv(answer, zmq::recv_flags::none))
            {
                reply.assign(static_cast<const char*>(answer.data()), answer.size());
                return true;
            }
        }
    }
    catch (const zmq::error_t&)
    {
    }
    m_Impl->Connect();
    return false;
}

int ReadShellPort(const std::string& folder)
{
    constexpr int kDefaultPort = 5555;
    const std::string path = (folder.empty() ? os::ExecutableFolder() : folder) + "/VestraSDKData.bin";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return kDefaultPort;
    int port = -1;
    const int read = std::fscanf(file, "%d\n", &port);
    std::fclose(file);
    // A file with "6000" gives 6000; "0", "70000" or text that is not a number gives 5555.
    return read == 1 && port >= 1 && port <= 65535 ? port : kDefaultPort;
}

namespace
{

struct ClientState
{
    std::mutex mutex; // guards the members, never held across an exchange
    bool atExitRegistered = false;
    std::shared_ptr<F2PWrapperRPCZeroMQ> client;
    bool created = false;

    std::mutex pollMutex;
    std::condition_variable pollWake;
    bool pollStop = false;
    std::thread pollThread;
};

ClientState& State()
{
    static ClientState* state = new ClientState; // outlives every static destructor and atexit handler
    return *state;
}

std::shared_ptr<F2PWrapperRPCZeroMQ> CurrentClient()
{
    ClientState& state = State();
    std::lock_guard lock(state.mutex);
    return state.client;
}

// Releases pollMutex during the update, which can last as long as an exchange; HasClient also
// takes the state mutex, which ShutdownClientSDK locks before pollMutex, so holding pollMutex here
// could deadlock. The wait checks pollStop first, so a stop requested during an update ends the
// loop without another sleep.
void PollThread(std::chrono::milliseconds interval)
{
    ClientState& state = State();
    std::unique_lock lock(state.pollMutex);
    while (!state.pollStop)
    {
        lock.unlock();
        if (HasClient())
            F2PClientSDKInAppBilling::Update();
        lock.lock();
        state.pollWake.wait_for(lock, interval, [&] { return state.pollStop; });
    }
}

// Runs with state.mutex held by InitClientSDK. If the connection cannot be set up, client stays
// null while created is already true: HasClient then reports false until a shutdown and a new
// init. The polling thread starts in either case.
void CreateClient(const ClientOptions& options)
{
    ClientState& state = State();
    auto client = std::make_shared<F2PWrapperRPCZeroMQ>(ReadShellPort(options.folder), options.timeout);
    if (client->Valid())
        state.client = std::move(client);
    if (options.pollPurchases)
    {
        state.pollStop = false;
        state.pollThread = std::thread(PollThread, options.pollInterval);
    }
}

} // namespace

void InitClientSDK()
{
    InitClientSDK(ClientOptions{});
}

void InitClientSDK(const ClientOptions& options)
{
    ClientState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.created)
        return;
    state.created = true;
    if (!state.atExitRegistered)
    {
        // Stays true across shutdowns, so repeated init cycles register the handler once. The
        // handler returns at once when nothing is created.
        state.atExitRegistered = true;
        std::atexit(ShutdownClientSDK);
    }
    CreateClient(options);
}

bool HasClient()
{
    return CurrentClient() != nullptr;
}

std::string BuildRequest(const std::string& className, const std::string& method, const Json::Value& params)
{
    Json::Value request(Json::objectValue);
    request["class"] = className;
    request["method"] = method;
    request["params"] = params;
    std::string text = WriteStyledJson(request);
    // The string's size counts this byte, so CallWrapperMethod sends it along.
    text += '\0';
    return text;
}

bool ParseReply(const std::string& reply, Json::Value& out)
{
    if (reply.size() <= 2)
        return false;
    Json::Value parsed;
    // A reply of "{}" plus the two closing bytes has size 4, and 2 bytes are parsed. out changes
    // only on success.
    if (!bounded_json::ReadJson(reply.data(), reply.data() + reply.size() - 2, parsed))
        return false;
    out = std::move(parsed);
    return true;
}

bool CallWrapperMethod(const std::string& className, const std::string& method, const Json::Value& params,
                       Json::Value& reply)
{
    const std::shared_ptr<F2PWrapperRPCZeroMQ> client = CurrentClient();
    if (!client)
        return false;
    const std::string request = BuildRequest(className, method, params);
    std::string answer;
    bool received = false;
    {
        // Covers the exchange alone, since a REQ socket must alternate send and receive; building
        // and parsing need no lock.
        std::lock_guard lock(client->Lock());
        received = client->SendAndReceive(request.data(), static_cast<int>(request.size()), answer);
    }
    return received && ParseReply(answer, reply);
}

void ShutdownClientSDK()
{
    ClientState& state = State();
    std::thread poll;
    {
        std::lock_guard lock(state.mutex);
        if (!state.created)
            return;
        std::lock_guard pollLock(state.pollMutex);
        state.pollStop = true;
        // Moved out under the locks, so of two simultaneous shutdowns only one gets a thread to
        // join.
        poll = std::move(state.pollThread);
    }
    state.pollWake.notify_all();
    // Joined without the state lock: an exchange in progress on the polling thread ends within the
    // time-out.
    if (poll.joinable())
        poll.join();
    std::shared_ptr<F2PWrapperRPCZeroMQ> client;
    {
        std::lock_guard lock(state.mutex);
        client = std::move(state.client);
        state.created = false;
    }
    F2PClientSDKInAppBilling::ForgetPurchaseListeners();
    // Deleted here, or by the last call still holding it.
    client.reset();
}

} // namespace vestra
