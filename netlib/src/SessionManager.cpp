#include "netlib/SessionManager.h"

#include "kesh/log/Log.h"
#include "netlib/src/CurlPool.h"
#include "netlib/src/HttpSession.h"

#include <curl/curl.h>

namespace netlib
{

CurlGlobalContext::CurlGlobalContext()
{
    curl_global_init(CURL_GLOBAL_ALL);
}

CurlGlobalContext::~CurlGlobalContext()
{
    curl_global_cleanup();
}

SessionManager::SessionManager() = default;

SessionManager::~SessionManager()
{
    std::map<PoolKey, std::shared_ptr<CurlPool>> pools;
    {
        std::lock_guard lock(m_Mutex);
        RemoveExpiredSessions();
        pools.swap(m_Pools);
    }
    // Sessions still held elsewhere keep their pool object, so stop each pool here instead of relying
    // on its destruction: later requests of such sessions then fail instead of hanging. Without the
    // manager's lock, so that a handler finishing on a worker may still call the manager.
    for (auto& [key, pool] : pools)
        pool->Shutdown();
    pools.clear();
    std::lock_guard lock(m_Mutex);
    DisconnectZmqSessions();
    for (auto& [name, weak] : m_HttpSessions)
    {
        if (auto session = weak.lock())
        {
            KESH_CHECK_LE(
                session.use_count(), 1,
                "HttpSession: '" + name +
                    "' is not released. You must release all HttpSessions before destroying netlib");
        }
    }
}

const std::shared_ptr<CurlPool>& SessionManager::Pool(PoolKey key)
{
    auto& pool = m_Pools[key];
    if (!pool)
        pool = CurlPool::Create();
    return pool;
}

std::string SessionManager::UniqueName(const std::string& name, const char* defaultName,
                                       std::map<std::string, int>& counts)
{
    const std::string base = name.empty() ? std::string(defaultName) : name;
    const int count = counts[base]++;
    return count == 0 ? base : base + "__n__" + std::to_string(count);
}

template <class Map> void SessionManager::RemoveExpired(Map& sessions, std::map<std::string, int>& counts)
{
    for (auto it = sessions.begin(); it != sessions.end();)
    {
        if (!it->second.expired())
        {
            ++it;
            continue;
        }
        // The base is the name before a "__n__<digits>" we added; a caller's own "__n__" stays in it.
        std::string base = it->first;
        const size_t mark = base.rfind("__n__");
        if (mark != std::string::npos && mark + 5 < base.size() &&
            base.find_first_not_of("0123456789", mark + 5) == std::string::npos &&
            counts.count(base.substr(0, mark)))
            base.resize(mark);
        auto count = counts.find(base);
        if (count != counts.end() && --count->second <= 0)
            counts.erase(count);
        it = sessions.erase(it);
    }
}

void SessionManager::RemoveExpiredSessions()
{
    RemoveExpired(m_ZmqSessions, m_ZmqNameCounts);
    RemoveExpired(m_HttpSessions, m_HttpNameCounts);
}

std::shared_ptr<IHttpSession> SessionManager::CreateHttpSession(const std::string& name, PoolKey key)
{
    std::lock_guard lock(m_Mutex);
    const std::shared_ptr<CurlPool>& pool = Pool(key);
    // Nothing to sweep unless a session went since the last sweep; the names come out the same.
    if (m_HttpSessionGone->exchange(false))
        RemoveExpired(m_HttpSessions, m_HttpNameCounts);
    const std::string finalName = UniqueName(name, "_unnamed_httpsession", m_HttpNameCounts);
    auto session = std::make_shared<HttpSession>(finalName, pool, m_HttpSessionGone);
    m_HttpSessions[finalName] = session;
    return session;
}

std::shared_ptr<IHttpSession> SessionManager::GetActiveHttpSession(const std::string& name)
{
    std::lock_guard lock(m_Mutex);
    auto sessionIter = m_HttpSessions.find(name);
    if (sessionIter == m_HttpSessions.end())
    {
        KESH_CHECK(sessionIter != m_HttpSessions.end(), "Http session not found")
            << kesh::log::Attribute("name", name);
        KESH_LOG(kesh::log::kError) << "HTTP session with name" << name << "not found. Returning nullptr";
        return nullptr;
    }
    return sessionIter->second.lock();
}

kesh::common::ThreadPriority SessionManager::GetWorkerThreadPriority(PoolKey key)
{
    std::lock_guard lock(m_Mutex);
    return kesh::common::GetThreadPriority(Pool(key)->WorkerThread());
}

void SessionManager::SetWorkerThreadPriority(PoolKey key, const kesh::common::ThreadPriority& priority)
{
    std::lock_guard lock(m_Mutex);
    kesh::common::SetThreadPriority(Pool(key)->WorkerThread(), priority);
}

} // namespace netlib
