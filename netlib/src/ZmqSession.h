#pragma once
// The ZeroMQ session: one socket, one worker thread that receives, sends the queue and keeps the link
// alive, and an event manager through which status changes and messages reach the handlers.

#include "netlib/IZmqSession.h"
#include "netlib/TickClock.h"

#include <zmq.hpp>

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace netlib
{

class ZmqSession;

namespace detail
{

// The event manager of a session, with the queued delivery that GetNextEvent needs.
class ZmqEventManager
    : public helpers::EventManager<IZmqCallbacksHandler, ZmqSession, ZmqEvent, ZmqSessionEvent>
{
public:
    using EventManager::EventManager;
    // Under the manager's mutex: the oldest queued event handed to every queued handler, or kind 0.
    ZmqEvent DeliverNextQueued();
};

} // namespace detail

class ZmqSession final : public IZmqSession, public IZmqCallbacksHandler
{
public:
    // `socket` is ready to connect (linger 0 and, for SUB, the "ping" subscription are set by the
    // maker). `context` is the socket's context, held so that it outlives the socket; null when the
    // caller keeps it alive. A null clock is the monotonic clock.
    ZmqSession(::zmq::socket_t socket, std::string name, std::shared_ptr<::zmq::context_t> context = nullptr,
               std::shared_ptr<ITickClock> clock = nullptr);
    // Stops the worker, drops queued events and messages and closes the socket without disconnecting:
    // no status event is raised.
    ~ZmqSession() override;
    ZmqSession(const ZmqSession&) = delete;
    ZmqSession& operator=(const ZmqSession&) = delete;

    bool SetWorkerThreadPriority(const kesh::common::ThreadPriority& priority) override;
    kesh::common::ThreadPriority GetWorkerThreadPriority() override;
    bool SetSocketId(const std::string& id) override;
    std::string GetSocketId() override;
    bool SetSubscribeFilter(const std::string& filter) override;
    bool UnsetSubscribeFilter(const std::string& filter) override;
    bool Connect() override;
    void Disconnect() override;
    void Send(const ZmqMessage& message) override;
    void Send(const NetworkData& frame) override;
    void AddHandler(IZmqCallbacksHandler* handler, bool queued) override;
    void RemoveHandler(IZmqCallbacksHandler* handler) override;
    ZmqEvent GetNextEvent() override;
    void SetKeepAliveTime(int64_t ticks) override;
    int64_t GetKeepAliveTime() override;
    void SetKeepAliveTimeout(int64_t ticks) override;
    int64_t GetKeepAliveTimeout() override;

    // Set by the manager right after construction, before Connect.
    void SetAddress(const std::string& address) { m_Address = address; }
    const std::string& GetAddress() const { return m_Address; }
    const std::string& GetName() const { return m_Name; }

    // Calls the handlers' callback of the event's kind in list order and returns the delivered event;
    // an unknown kind is an error record and kind 0. Called by the event manager under its mutex.
    ZmqEvent RedirectEventToHandlers(ZmqSessionEvent* event,
                                     const std::list<IZmqCallbacksHandler*>& handlers);
    // False for SUB and PULL sockets, which cannot send, and when the type cannot be read.
    bool IsSocketCanSend();

    // The session's own registration as a queued handler keeps every event for GetNextEvent.
    void OnStatus(ZmqStatus, IZmqSession*) override {}
    void OnNotice(uint32_t, IZmqSession*) override {}
    void OnMessage(const ZmqMessage&, IZmqSession*) override {}

private:
    void WorkerThread();
    // One frame per call at most; raises the events of a completed message.
    void ReceiveFrame(ZmqMessage& partial);
    void SendQueuedMessages();
    ZmqSessionEvent* CreateZmqStatusEvent(ZmqStatus status);
    void RaiseEvent(ZmqSessionEvent* event) { m_EventManager.RaiseEvent(event); }
    // Never 0, which the receive time uses for "not connected".
    int64_t Now();
    bool StopWorker();

    // Declared first so that the socket closes before the context can go.
    std::shared_ptr<::zmq::context_t> m_Context;
    ::zmq::socket_t m_Socket;
    std::string m_Name;
    std::string m_Address;
    std::atomic<int64_t> m_KeepAliveTime{0};
    std::atomic<int64_t> m_KeepAliveTimeout{0};
    std::atomic<int64_t> m_LastReceiveTime{0};
    std::atomic<int64_t> m_LastSendTime{0};
    std::deque<ZmqMessage> m_OutgoingQueue;
    // Frames of the first queued message already handed to ZeroMQ; a held-back message goes on from
    // there, so no frame is lost or sent twice.
    size_t m_FramesSent = 0;
    // The first queued message was refused in the last pass; no ping is added meanwhile.
    bool m_SendHeldBack = false;
    std::mutex m_QueueMutex;
    std::shared_ptr<ITickClock> m_Clock;
    detail::ZmqEventManager m_EventManager;
    std::thread m_Worker;
    std::atomic<bool> m_Stop{false};
};

} // namespace netlib
