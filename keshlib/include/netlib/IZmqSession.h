#pragma once
// A long-lived connection over one ZeroMQ socket: multipart messages in and out, "ping" keep-alive,
// and status changes reported as events. Sessions come from netlib::SessionManager::CreateZmqSession.

#include "kesh/common/ThreadPriority.h"
#include "netlib/HttpEvents.h"
#include "netlib/NetworkData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace netlib
{

namespace zmq
{
// ZeroMQ's own socket type numbers.
enum SocketType : int32_t
{
    kPairSocketType = 0,
    kPubSocketType = 1,
    kSubSocketType = 2,
    kReqSocketType = 3,
    kRepSocketType = 4,
    kDealerSocketType = 5,
    kRouterSocketType = 6,
    kPullSocketType = 7,
    kPushSocketType = 8,
    kXPubSocketType = 9,
    kXSubSocketType = 10,
    kStreamSocketType = 11,
};
} // namespace zmq

// One multipart message; frames share their bytes with whoever handed them over.
using ZmqMessage = std::vector<NetworkData>;

enum ZmqStatus : int32_t
{
    // The first complete message arrived after Connect or after a keep-alive time-out.
    kConnectedZmqStatus = 0,
    // The keep-alive time-out expired, or a connected session was disconnected.
    kDisconnectedZmqStatus = 1,
};

// What a session raises. The type numbers are the kinds below.
class ZmqSessionEvent
{
public:
    explicit ZmqSessionEvent(int32_t type) : m_Type(type) {}
    virtual ~ZmqSessionEvent() = default;
    int32_t m_Type;
};

class ZmqSessionStatusEvent : public ZmqSessionEvent
{
public:
    explicit ZmqSessionStatusEvent(ZmqStatus status) : ZmqSessionEvent(0), m_Status(status) {}
    ZmqStatus m_Status;
};

// Kind 1 carries one number for OnNotice; the session itself never raises it.
class ZmqSessionValueEvent : public ZmqSessionEvent
{
public:
    explicit ZmqSessionValueEvent(uint32_t value) : ZmqSessionEvent(1), m_Value(value) {}
    uint32_t m_Value;
};

class ZmqSessionDataEvent : public ZmqSessionEvent
{
public:
    explicit ZmqSessionDataEvent(ZmqMessage message) : ZmqSessionEvent(2), m_Message(std::move(message)) {}
    ZmqMessage m_Message;
};

// A delivered event. Only the field of its kind is meaningful.
struct ZmqEvent
{
    enum Kind : int32_t
    {
        kNoZmqEvent = 0,
        kStatusZmqEvent = 1,
        kValueZmqEvent = 2,
        kMessageZmqEvent = 3,
    };
    int32_t kind = kNoZmqEvent;
    ZmqStatus status = kConnectedZmqStatus;
    uint32_t value = 0;
    ZmqMessage message;
};

class IZmqSession;

// Receiver of a session's events. Immediate handlers are called on the session's worker (and on the
// caller of Disconnect for its status event), queued ones inside GetNextEvent; both while the
// session's event lock is held, so a callback must not add or remove handlers of that session.
// Destroying a handler removes it from every session it joined.
class IZmqCallbacksHandler : public helpers::EventHandlerRegistry
{
public:
    ~IZmqCallbacksHandler() override = default;
    virtual void OnStatus(ZmqStatus status, IZmqSession* session) = 0;
    virtual void OnNotice(uint32_t value, IZmqSession* session) = 0;
    virtual void OnMessage(const ZmqMessage& message, IZmqSession* session) = 0;
};

class IZmqSession
{
public:
    virtual ~IZmqSession() = default;

    // Priority of the worker thread; a failed check and false / 0 while no worker runs.
    virtual bool SetWorkerThreadPriority(const kesh::common::ThreadPriority& priority) = 0;
    virtual kesh::common::ThreadPriority GetWorkerThreadPriority() = 0;

    // Socket options; use them before Connect or after Disconnect. False (or "") after an error record.
    virtual bool SetSocketId(const std::string& id) = 0;
    virtual std::string GetSocketId() = 0;
    virtual bool SetSubscribeFilter(const std::string& filter) = 0;
    virtual bool UnsetSubscribeFilter(const std::string& filter) = 0;

    // Connects to the session's address and starts the worker; true while the worker runs. Called again
    // while the worker runs, it changes nothing and returns true.
    virtual bool Connect() = 0;
    // Stops the worker, raises status 1 when the session was connected, disconnects the socket.
    virtual void Disconnect() = 0;

    // Queue a message for the worker (any thread). A message without frames is ignored.
    virtual void Send(const ZmqMessage& message) = 0;
    virtual void Send(const NetworkData& frame) = 0;

    virtual void AddHandler(IZmqCallbacksHandler* handler, bool queued) = 0;
    virtual void RemoveHandler(IZmqCallbacksHandler* handler) = 0;
    // The oldest queued event, after handing it to every queued handler; kind 0 when none waits.
    virtual ZmqEvent GetNextEvent() = 0;

    // Durations in 100-nanosecond ticks. A ping goes out whenever the keep-alive time has passed since
    // the last send; the session counts as gone quiet after keep-alive time plus time-out without input.
    virtual void SetKeepAliveTime(int64_t ticks) = 0;
    virtual int64_t GetKeepAliveTime() = 0;
    virtual void SetKeepAliveTimeout(int64_t ticks) = 0;
    virtual int64_t GetKeepAliveTimeout() = 0;
};

} // namespace netlib
