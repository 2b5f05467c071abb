/*
 * Runs one ZeroMQ socket on a worker thread and turns what it receives into events for handlers.
 * Connect starts the worker; each pass reads at most one frame, sends the outgoing queue, adds a
 * ping when one is due and checks how long the peer has been silent. Send only appends to that
 * queue under its mutex, so the worker does the sending. Events go to the event manager, and
 * GetNextEvent delivers the oldest queued one on the caller's thread. Disconnect and the
 * destructor join the worker before they go on with the socket.
 */
#include "netlib/src/ZmqSession.h"

#include "kesh/log/Log.h"
#include "os/clock.h"
#include "os/thread.h"

#include <chrono>
#include <cstring>

namespace netlib
{

namespace
{

// The worker's input poll; also the longest a pass waits when nothing happens.
constexpr std::chrono::milliseconds kPollTimeout{10};
// Single characters instead of a string literal, so sizeof gives 4 and no NUL is sent; the length
// matches the "ping" subscription of a SUB socket.
constexpr char kPing[] = {'p', 'i', 'n', 'g'};

class MonotonicClock : public ITickClock
{
public:
    // Ten ticks to the microsecond: 1,500 us become 15,000 ticks.
    int64_t Now() override { return static_cast<int64_t>(os::MonotonicUs()) * 10; }
};

// A ping is exactly one frame of four bytes. "ping" followed by a second frame is delivered as
// data. The size is compared first, so memcmp never reads past a shorter frame.
bool IsPing(const ZmqMessage& message)
{
    return message.size() == 1 && message[0].GetSize() == sizeof kPing &&
           std::memcmp(message[0].GetData(), kPing, sizeof kPing) == 0;
}

// Later calls on the same thread may overwrite the error number, so callers fetch the text before
// they begin a log record.
const char* LastErrorText()
{
    return zmq_strerror(zmq_errno());
}

} // namespace

// Sessions made without a clock share this one, created at the first call; initialisation of a
// local static is thread-safe.
std::shared_ptr<ITickClock> MonotonicTickClock()
{
    static const std::shared_ptr<ITickClock> clock = std::make_shared<MonotonicClock>();
    return clock;
}

ZmqEvent detail::ZmqEventManager::DeliverNextQueued()
{
    std::lock_guard lock(m_Mutex);
    // Without a queued handler nothing is popped, so waiting events stay in the list.
    if (m_Events.empty() || m_Queued.empty())
        return {};
    // Takes over the raw pointer, so the event is deleted once the handlers have run, also when
    // one of them throws.
    std::unique_ptr<ZmqSessionEvent> event(m_Events.front());
    m_Events.pop_front();
    const std::list<IZmqCallbacksHandler*> handlers = m_Queued;
    return m_Owner->RedirectEventToHandlers(event.get(), handlers);
}

ZmqSession::ZmqSession(::zmq::socket_t socket, std::string name, std::shared_ptr<::zmq::context_t> context,
                       std::shared_ptr<ITickClock> clock)
    : m_Context(std::move(context)), m_Socket(std::move(socket)), m_Name(std::move(name)),
      m_Clock(clock ? std::move(clock) : MonotonicTickClock()), m_EventManager(this)
{
    m_EventManager.AddHandler(this, true);
}

ZmqSession::~ZmqSession()
{
    // Has to come first: the worker uses the socket, the queue and the event manager, and a
    // std::thread destroyed while still joinable ends the program.
    StopWorker();
    m_EventManager.RemoveHandler(this);
    // The event manager then leaves every handler still registered and deletes the queued events;
    // the socket closes with linger 0, dropping what was not sent.
}

// The flag is read only between passes, so the join waits for the current pass, including its poll
// of up to 10 ms. Afterwards the thread is no longer joinable, which makes a second call a no-op
// and lets Connect start a new worker.
bool ZmqSession::StopWorker()
{
    if (!m_Worker.joinable())
        return false;
    m_Stop = true;
    m_Worker.join();
    return true;
}

int64_t ZmqSession::Now()
{
    const int64_t now = m_Clock->Now();
    // A message received at tick 0 would otherwise leave the session looking unconnected; the
    // price is an error of one tick.
    return now == 0 ? 1 : now;
}

// Applied to the present worker thread and not stored, so a later Connect does not apply it to the
// new worker.
bool ZmqSession::SetWorkerThreadPriority(const kesh::common::ThreadPriority& priority)
{
    return kesh::common::SetThreadPriority(m_Worker, priority);
}

kesh::common::ThreadPriority ZmqSession::GetWorkerThreadPriority()
{
    return kesh::common::GetThreadPriority(m_Worker);
}

bool ZmqSession::SetSocketId(const std::string& id)
{
    if (zmq_setsockopt(m_Socket.handle(), ZMQ_IDENTITY, id.data(), id.size()) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "::zmq::socket_t setsockopt ZMQ_IDENTITY" << id
                                    << reason;
        return false;
    }
    return true;
}

std::string ZmqSession::GetSocketId()
{
    char buffer[256];
    size_t size = sizeof buffer;
    if (zmq_getsockopt(m_Socket.handle(), ZMQ_IDENTITY, buffer, &size) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "::zmq::socket_t::getsockopt ZMQ_IDENTITY"
                                    << reason;
        return {};
    }
    // Built with the returned length, because an identity is binary and may contain NUL bytes.
    return std::string(buffer, size);
}

// Filters add up, and each matches the start of a message's first frame: "ab" lets "abc" through,
// and an empty filter lets everything through.
bool ZmqSession::SetSubscribeFilter(const std::string& filter)
{
    if (zmq_setsockopt(m_Socket.handle(), ZMQ_SUBSCRIBE, filter.data(), filter.size()) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "ZMQ_SUBSCRIBE" << reason;
        return false;
    }
    return true;
}

bool ZmqSession::UnsetSubscribeFilter(const std::string& filter)
{
    if (zmq_setsockopt(m_Socket.handle(), ZMQ_UNSUBSCRIBE, filter.data(), filter.size()) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "ZMQ_UNSUBSCRIBE" << reason;
        return false;
    }
    return true;
}

bool ZmqSession::Connect()
{
    // The socket belongs to the running worker: connecting it again from here would race it, and a
    // second worker would split the messages between two partial buffers.
    if (m_Worker.joinable())
    {
        KESH_LOG(kesh::log::kWarning)
            << "ZMQ" << m_Name << "Connect while the worker runs; kept the running worker";
        return true;
    }
    // Success does not mean that the peer has been reached, since ZeroMQ connects in the
    // background. The connected status is raised later, with the first complete message.
    if (zmq_connect(m_Socket.handle(), m_Address.c_str()) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "::zmq::socket_t::connect" << m_Address << reason;
        return false;
    }
    // Reset before the thread exists, so the worker starts from known values. A receive time of 0
    // makes the first message raise the connected status, and m_Stop is still true after an
    // earlier StopWorker and would end the new worker at once.
    m_LastReceiveTime = 0;
    m_LastSendTime = 0;
    m_Stop = false;
    try
    {
        m_Worker = std::thread(&ZmqSession::WorkerThread, this);
    }
    catch (const std::system_error& e)
    {
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "worker thread not started" << e.what();
    }
    return m_Worker.joinable();
}

void ZmqSession::Disconnect()
{
    StopWorker();
    // Nonzero means that a connected status was raised and not yet followed by a disconnected one,
    // so the two stay paired. If the worker already reported the silence, nothing is raised here.
    if (m_LastReceiveTime != 0)
        RaiseEvent(CreateZmqStatusEvent(kDisconnectedZmqStatus));
    m_LastReceiveTime = 0;
    m_LastSendTime = 0;
    if (zmq_disconnect(m_Socket.handle(), m_Address.c_str()) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "::zmq::disconnect" << reason;
    }
}

void ZmqSession::Send(const ZmqMessage& message)
{
    // SendQueuedMessages would pop such a message without sending anything, yet count it as a send
    // and so put off the next ping.
    if (message.empty())
    {
        KESH_LOG(kesh::log::kWarning) << "ZMQ" << m_Name << "message without frames not sent";
        return;
    }
    std::lock_guard lock(m_QueueMutex);
    m_OutgoingQueue.push_back(message);
}

void ZmqSession::Send(const NetworkData& frame)
{
    Send(ZmqMessage{frame});
}

void ZmqSession::AddHandler(IZmqCallbacksHandler* handler, bool queued)
{
    m_EventManager.AddHandler(handler, queued);
}

void ZmqSession::RemoveHandler(IZmqCallbacksHandler* handler)
{
    m_EventManager.RemoveHandler(handler);
}

ZmqEvent ZmqSession::GetNextEvent()
{
    return m_EventManager.DeliverNextQueued();
}

// The worker reads the value afresh in each pass, so a change also works while connected. It is
// the least time between the last send and the next ping.
void ZmqSession::SetKeepAliveTime(int64_t ticks)
{
    m_KeepAliveTime = ticks;
    KESH_LOG(kesh::log::kInfo) << "ZMQ" << m_Name << "setting keep alive to" << ticks / kTicksPerMillisecond
                               << "ms";
}

int64_t ZmqSession::GetKeepAliveTime()
{
    return m_KeepAliveTime;
}

// Counts on top of the keep-alive time: with 5 s and a timeout of 2 s, the peer is reported as
// disconnected after more than 7 s of silence.
void ZmqSession::SetKeepAliveTimeout(int64_t ticks)
{
    m_KeepAliveTimeout = ticks;
    KESH_LOG(kesh::log::kInfo) << "ZMQ" << m_Name << "setting keep alive timeout to"
                               << ticks / kTicksPerMillisecond << "ms";
}

int64_t ZmqSession::GetKeepAliveTimeout()
{
    return m_KeepAliveTimeout;
}

ZmqEvent ZmqSession::RedirectEventToHandlers(ZmqSessionEvent* event,
                                             const std::list<IZmqCallbacksHandler*>& handlers)
{
    IZmqSession* session = this;
    ZmqEvent result;
    // The type number and the class must agree; an event whose number does not fit its class falls
    // through to the error branch. The result holds its own copy of the content, since the caller
    // deletes the event.
    if (auto* status = event->m_Type == 0 ? dynamic_cast<ZmqSessionStatusEvent*>(event) : nullptr)
    {
        for (IZmqCallbacksHandler* h : handlers)
            h->OnStatus(status->m_Status, session);
        result.kind = ZmqEvent::kStatusZmqEvent;
        result.status = status->m_Status;
    }
    else if (auto* value = event->m_Type == 1 ? dynamic_cast<ZmqSessionValueEvent*>(event) : nullptr)
    {
        for (IZmqCallbacksHandler* h : handlers)
            h->OnNotice(value->m_Value, session);
        result.kind = ZmqEvent::kValueZmqEvent;
        result.value = value->m_Value;
    }
    else if (auto* data = event->m_Type == 2 ? dynamic_cast<ZmqSessionDataEvent*>(event) : nullptr)
    {
        for (IZmqCallbacksHandler* h : handlers)
            h->OnMessage(data->m_Message, session);
        result.kind = ZmqEvent::kMessageZmqEvent;
        result.message = data->m_Message;
    }
    else
    {
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "unknown _event type" << event->m_Type;
    }
    return result;
}

bool ZmqSession::IsSocketCanSend()
{
    int type = 0;
    size_t size = sizeof type;
    if (zmq_getsockopt(m_Socket.handle(), ZMQ_TYPE, &type, &size) != 0)
    {
        const char* reason = LastErrorText();
        KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "::zmq::socket_t::send" << reason;
        return false;
    }
    // Sending fails on these types, so a queued ping would stay at the front and be retried in
    // each pass.
    return type != ZMQ_SUB && type != ZMQ_PULL;
}

// The caller passes the pointer on to RaiseEvent; a queued event is deleted by DeliverNextQueued.
ZmqSessionEvent* ZmqSession::CreateZmqStatusEvent(ZmqStatus status)
{
    KESH_LOG(kesh::log::kInfo) << "ZMQ" << m_Name << "status event" << static_cast<int>(status);
    return new ZmqSessionStatusEvent(status);
}

void ZmqSession::ReceiveFrame(ZmqMessage& partial)
{
    // While a message is held back, wake as soon as the socket can take it again instead of waiting
    // out the poll.
    ::zmq::pollitem_t item{m_Socket.handle(), 0,
                           static_cast<short>(ZMQ_POLLIN | (m_SendHeldBack ? ZMQ_POLLOUT : 0)), 0};
    // A wake-up for ZMQ_POLLOUT alone also returns here, and the pass goes straight on to sending.
    if (::zmq::poll(&item, 1, kPollTimeout) <= 0 || !(item.revents & ZMQ_POLLIN))
        return;
    ::zmq::message_t frame;
    if (!m_Socket.recv(frame, ::zmq::recv_flags::dontwait))
        return;
    partial.emplace_back(frame.data(), static_cast<unsigned int>(frame.size()));
    // More frames follow, so partial keeps what it has until the next pass; a message of three
    // frames takes three calls.
    if (m_Socket.get(::zmq::sockopt::rcvmore) == 1)
        return;
    // Raised before the data event, so that handlers learn of the connection before its first
    // message. A ping counts too, although it is not delivered.
    if (m_LastReceiveTime == 0)
        RaiseEvent(CreateZmqStatusEvent(kConnectedZmqStatus));
    m_LastReceiveTime = Now();
    if (!IsPing(partial))
        RaiseEvent(new ZmqSessionDataEvent(std::move(partial)));
    // Needed after a ping, which was not moved away, and after a move, which leaves the vector in
    // an unspecified state.
    partial.clear();
}

void ZmqSession::WorkerThread()
{
    os::SetCurrentThreadName("ZmqSession");
    ZmqMessage partial;
    while (!m_Stop)
    {
        // Inside the loop, so a ZeroMQ error ends this pass and not the thread.
        try
        {
            ReceiveFrame(partial);
            SendQueuedMessages();
            const int64_t now = Now();
            // The ping is only queued here and goes out in the next pass, which then updates
            // m_LastSendTime. While a message is held back that time stands still, and without the
            // first test each pass would add another ping.
            if (!m_SendHeldBack && IsSocketCanSend() && now - m_LastSendTime >= m_KeepAliveTime)
                Send(NetworkData(kPing, sizeof kPing));
            const int64_t lastReceive = m_LastReceiveTime;
            int64_t quiet = 0;
            // With a last receive at 1,000, a keep-alive time of 100 and a timeout of 50, tick
            // 1,150 is still in time and 1,151 is not. If the sum overflows, no silence is too
            // long.
            if (lastReceive != 0 &&
                !__builtin_add_overflow(m_KeepAliveTime.load(), m_KeepAliveTimeout.load(), &quiet) &&
                now - lastReceive > quiet)
            {
                // Cleared so that the silence is reported once. The socket stays connected, and
                // the next message raises the connected status again.
                m_LastReceiveTime = 0;
                RaiseEvent(CreateZmqStatusEvent(kDisconnectedZmqStatus));
            }
        }
        catch (const ::zmq::error_t& e)
        {
            KESH_LOG(kesh::log::kError) << "ZMQ" << m_Name << "zmq error inside worker thread" << e.what();
        }
    }
}

void ZmqSession::SendQueuedMessages()
{
    std::lock_guard lock(m_QueueMutex);
    // Read before sending: a clock read after the peer may already have the message would date the
    // send later than it was, and delay the next keep-alive ping by that much.
    const int64_t passTime = Now();
    while (!m_OutgoingQueue.empty())
    {
        const ZmqMessage& message = m_OutgoingQueue.front();
        while (m_FramesSent < message.size())
        {
            const NetworkData& frame = message[m_FramesSent];
            const bool last = m_FramesSent + 1 == message.size();
            // ZMQ_SNDMORE on all frames but the last joins them into one message. ZMQ_DONTWAIT
            // keeps a slow peer from blocking the worker while it holds the queue mutex that Send
            // needs.
            const int flags = ZMQ_DONTWAIT | (last ? 0 : ZMQ_SNDMORE);
            if (zmq_send(m_Socket.handle(), frame.GetData(), frame.GetSize(), flags) < 0)
            {
                // Refused or failed: the message stays first and the next pass goes on from this frame.
                const int error = zmq_errno();
                // EAGAIN is the ordinary case of a full send buffer or no peer yet, and would
                // otherwise fill the log pass after pass.
                if (error != EAGAIN)
                    KESH_LOG(kesh::log::kError)
                        << "ZMQ" << m_Name << "::zmq::socket_t::send" << zmq_strerror(error);
                m_SendHeldBack = true;
                return;
            }
            ++m_FramesSent;
        }
        m_OutgoingQueue.pop_front();
        // The count belongs to the front message. Left at 3, it would make a following message of
        // two frames look already sent.
        m_FramesSent = 0;
        m_LastSendTime = passTime;
    }
    m_SendHeldBack = false;
}

} // namespace netlib
