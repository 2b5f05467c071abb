// The ZeroMQ half of the session manager. Until the ZeroMQ sessions exist, no session can be made and
// the registry stays empty.
#include "netlib/SessionManager.h"

#include "kesh/log/Log.h"

namespace netlib {

std::shared_ptr<IZmqSession> SessionManager::CreateZmqSession(const std::string& name, const std::string& address,
                                                              zmq::SocketType)
{
    std::lock_guard lock(m_Mutex);
    if (address.empty())
    {
        KESH_LOG(kesh::log::kError) << "Address is empty";
        return nullptr;
    }
    KESH_LOG(kesh::log::kError) << "CreateZmqSocket failed" << kesh::log::Attribute("name", name);
    return nullptr;
}

std::shared_ptr<IZmqSession> SessionManager::GetActiveZmqSession(const std::string& name)
{
    std::lock_guard lock(m_Mutex);
    auto sessionIter = m_ZmqSessions.find(name);
    if (sessionIter == m_ZmqSessions.end())
    {
        KESH_CHECK(sessionIter != m_ZmqSessions.end(), "Zmq session not found") << kesh::log::Attribute("name", name);
        KESH_LOG(kesh::log::kError) << "ZMQ session with name" << name << "not found. Returning nullptr";
        return nullptr;
    }
    return sessionIter->second.lock();
}

bool SessionManager::ProcessZmqEvents()
{
    std::lock_guard lock(m_Mutex);
    for (auto it = m_ZmqSessions.begin(); it != m_ZmqSessions.end();)
        it = it->second.expired() ? m_ZmqSessions.erase(it) : std::next(it);
    return false;
}

void SessionManager::DisconnectZmqSessions()
{
}

} // namespace netlib
