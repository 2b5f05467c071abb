#pragma once
// Factory and registry of network sessions: one transfer pool (one worker thread) per pool key, and a
// unique name for every live session.

#include "kesh/common/ThreadPriority.h"
#include "netlib/IHttpSession.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zmq
{
class context_t;
}

namespace netlib
{

class CurlPool;
class HttpSession;
class IZmqSession;
namespace zmq
{
enum SocketType : int32_t; // completed with the ZeroMQ sessions
}

using PoolKey = intptr_t;

// curl_global_init(CURL_GLOBAL_ALL) for the life of the object; made before any session manager.
class CurlGlobalContext
{
public:
    CurlGlobalContext();
    ~CurlGlobalContext();
    CurlGlobalContext(const CurlGlobalContext&) = delete;
    CurlGlobalContext& operator=(const CurlGlobalContext&) = delete;
};

class ISessionManager
{
public:
    virtual ~ISessionManager() = default;
    virtual std::shared_ptr<IHttpSession> CreateHttpSession(const std::string& name, PoolKey key) = 0;
    virtual std::shared_ptr<IZmqSession> CreateZmqSession(const std::string& name, const std::string& address,
                                                          zmq::SocketType type) = 0;
    virtual std::shared_ptr<IHttpSession> GetActiveHttpSession(const std::string& name) = 0;
    virtual std::shared_ptr<IZmqSession> GetActiveZmqSession(const std::string& name) = 0;
    virtual kesh::common::ThreadPriority GetWorkerThreadPriority(PoolKey key) = 0;
    virtual void SetWorkerThreadPriority(PoolKey key, const kesh::common::ThreadPriority& priority) = 0;
    virtual bool ProcessZmqEvents() = 0;
};

class SessionManager : public ISessionManager
{
public:
    SessionManager();
    // Stops every pool (their waiting operations end cancelled, running ones fail or end cancelled);
    // sessions still held elsewhere are reported and fail their later requests.
    ~SessionManager() override;
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    std::shared_ptr<IHttpSession> CreateHttpSession(const std::string& name, PoolKey key) override;
    std::shared_ptr<IZmqSession> CreateZmqSession(const std::string& name, const std::string& address,
                                                  zmq::SocketType type) override;
    std::shared_ptr<IHttpSession> GetActiveHttpSession(const std::string& name) override;
    std::shared_ptr<IZmqSession> GetActiveZmqSession(const std::string& name) override;
    kesh::common::ThreadPriority GetWorkerThreadPriority(PoolKey key) override;
    void SetWorkerThreadPriority(PoolKey key, const kesh::common::ThreadPriority& priority) override;
    bool ProcessZmqEvents() override;

private:
    const std::shared_ptr<CurlPool>& Pool(PoolKey key);
    void RemoveExpiredSessions();
    // Reports and disconnects ZeroMQ sessions still held elsewhere (the destructor calls it).
    void DisconnectZmqSessions();
    // "X", then "X__n__1", "X__n__2", ... while earlier ones are registered.
    static std::string UniqueName(const std::string& name, const char* defaultName,
                                  std::map<std::string, int>& counts);
    template <class Map> static void RemoveExpired(Map& sessions, std::map<std::string, int>& counts);

    std::shared_ptr<::zmq::context_t> m_ZmqContext;
    std::map<PoolKey, std::shared_ptr<CurlPool>> m_Pools;
    std::map<std::string, std::weak_ptr<HttpSession>> m_HttpSessions;
    std::map<std::string, std::weak_ptr<IZmqSession>> m_ZmqSessions;
    std::map<std::string, int> m_HttpNameCounts;
    std::map<std::string, int> m_ZmqNameCounts;
    // Set by every HTTP session that goes: the registry is swept only then, so creating many sessions
    // (a download in 512 blocks) does not walk all of them each time.
    std::shared_ptr<std::atomic<bool>> m_HttpSessionGone = std::make_shared<std::atomic<bool>>(false);
    std::recursive_mutex m_Mutex;
};

} // namespace netlib
