// The ZeroMQ half of the session manager: one shared context, sockets with linger 0, and the registry
// of ZeroMQ sessions by unique name.
#include "netlib/SessionManager.h"

#include "kesh/log/Log.h"
#include "netlib/src/ZmqSession.h"

namespace netlib
{

namespace
{

// Made on the first ZeroMQ socket, with one I/O thread.
bool CreateZmqContext(std::shared_ptr<::zmq::context_t>& context)
{
    if (context)
        return true;
    int major = 0, minor = 0, patch = 0;
    zmq_version(&major, &minor, &patch);
    KESH_LOG(kesh::log::kInfo) << "::zmq::version" << major << minor << patch;
    try
    {
        context = std::make_shared<::zmq::context_t>(1);
    }
    catch (const ::zmq::error_t& e)
    {
        KESH_LOG(kesh::log::kError) << "::zmq::context_t creation failed" << e.what();
        return false;
    }
    KESH_LOG(kesh::log::kInfo) << "::zmq::context_t created";
    return true;
}

// A socket that drops unsent data when closed; a SUB socket already takes the peer's "ping".
// An empty socket on failure.
::zmq::socket_t CreateZmqSocket(const std::shared_ptr<::zmq::context_t>& context, zmq::SocketType type)
{
    if (!context)
    {
        KESH_LOG(kesh::log::kError) << "can't create zmq socket because ::zmq::context not available";
        return {};
    }
    ::zmq::socket_t socket;
    try
    {
        socket = ::zmq::socket_t(*context, static_cast<int>(type));
    }
    catch (const ::zmq::error_t& e)
    {
        KESH_LOG(kesh::log::kError) << "::zmq::socket_t()" << e.what();
        return {};
    }
    if (type == zmq::kSubSocketType && zmq_setsockopt(socket.handle(), ZMQ_SUBSCRIBE, "ping", 4) != 0)
    {
        const int error = zmq_errno();
        KESH_LOG(kesh::log::kError) << "::zmq::socket_t setsockopt ZMQ_SUBSCRIBE" << error
                                    << zmq_strerror(error);
        return {};
    }
    const int linger = 0;
    if (zmq_setsockopt(socket.handle(), ZMQ_LINGER, &linger, sizeof linger) != 0)
    {
        const int error = zmq_errno();
        KESH_LOG(kesh::log::kError) << "::zmq::socket_t setsockopt ZMQ_LINGER" << error
                                    << zmq_strerror(error);
        return {};
    }
    return socket;
}

} // namespace

std::shared_ptr<IZmqSession>
SessionManager::CreateZmqSession(const std::string& name, const std::string& address, zmq::SocketType type)
{
    std::lock_guard lock(m_Mutex);
    if (address.empty())
    {
        KESH_LOG(kesh::log::kError) << "Address is empty";
        return nullptr;
    }
    CreateZmqContext(m_ZmqContext);
    ::zmq::socket_t socket = CreateZmqSocket(m_ZmqContext, type);
    if (!socket)
    {
        KESH_LOG(kesh::log::kError) << "CreateZmqSocket failed";
        return nullptr;
    }
    RemoveExpiredSessions();
    const std::string finalName = UniqueName(name, "_unnamed_zmqsession", m_ZmqNameCounts);
    // The session holds the context too: a session still held when the manager goes must not leave
    // the context's termination waiting for its socket.
    auto session = std::make_shared<ZmqSession>(std::move(socket), finalName, m_ZmqContext);
    session->SetAddress(address);
    m_ZmqSessions[finalName] = session;
    return session;
}

std::shared_ptr<IZmqSession> SessionManager::GetActiveZmqSession(const std::string& name)
{
    std::lock_guard lock(m_Mutex);
    auto sessionIter = m_ZmqSessions.find(name);
    if (sessionIter == m_ZmqSessions.end())
    {
        KESH_CHECK(sessionIter != m_ZmqSessions.end(), "Zmq session not found")
            << kesh::log::Attribute("name", name);
        KESH_LOG(kesh::log::kError) << "ZMQ session with name" << name << "not found. Returning nullptr";
        return nullptr;
    }
    return sessionIter->second.lock();
}

bool SessionManager::ProcessZmqEvents()
{
    // Under the manager's mutex, so that a walk never overlaps a create. Gone sessions leave through
    // the same path as at a create, which keeps the name counts in step.
    std::lock_guard lock(m_Mutex);
    RemoveExpiredSessions();
    bool delivered = false;
    for (auto& [name, weak] : m_ZmqSessions)
        if (auto session = weak.lock())
            delivered = session->GetNextEvent().kind != ZmqEvent::kNoZmqEvent || delivered;
    return delivered;
}

void SessionManager::DisconnectZmqSessions()
{
    for (auto& [name, weak] : m_ZmqSessions)
    {
        auto session = weak.lock();
        if (!session)
            continue;
        KESH_CHECK_LE(session.use_count(), 1,
                      "ZmqSession: '" + name +
                          "' is not released. You must disconnect and release all ZmqSessions before "
                          "destroying netlib");
        session->Disconnect();
    }
}

} // namespace netlib
