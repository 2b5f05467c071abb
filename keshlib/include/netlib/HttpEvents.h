#pragma once
// Delivery of finished operations to registered receivers. Registration is two-sided: a handler knows
// every manager it joined and a manager knows its handlers, so whichever goes first ends the pairing.

#include "netlib/IHttpSession.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace netlib
{

namespace helpers
{

// The handler side of the registration: manager address -> "remove me from that manager".
class EventHandlerRegistry
{
public:
    EventHandlerRegistry() = default;
    EventHandlerRegistry(const EventHandlerRegistry&) = delete;
    EventHandlerRegistry& operator=(const EventHandlerRegistry&) = delete;
    // Leaves every manager still holding this handler.
    virtual ~EventHandlerRegistry();

    std::map<const void*, std::function<void()>> m_Registry;
    std::mutex m_RegistryMutex; // managers on other threads add and erase entries
};

// Handler: derives from EventHandlerRegistry. Owner: derives from this manager and has
// `Result RedirectEventToHandlers(Event*, const std::list<Handler*>&)`. Event: owned, deleted here.
template <class Handler, class Owner, class Result, class Event> class EventManager
{
public:
    explicit EventManager(Owner* owner) : m_Owner(owner) {}
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    ~EventManager()
    {
        std::lock_guard lock(m_Mutex);
        for (auto* list : {&m_Immediate, &m_Queued})
            for (Handler* h : *list)
            {
                std::lock_guard registryLock(h->m_RegistryMutex);
                h->m_Registry.erase(this);
            }
        m_Immediate.clear();
        m_Queued.clear();
        for (Event* e : m_Events)
            delete e;
        m_Events.clear();
    }

    // queued = false: the handler is called on the thread that raises the event.
    void AddHandler(Handler* handler, bool queued)
    {
        std::lock_guard lock(m_Mutex);
        (queued ? m_Queued : m_Immediate).push_back(handler);
        std::lock_guard registryLock(handler->m_RegistryMutex);
        handler->m_Registry[this] = [this, handler] { RemoveHandler(handler); };
    }

    // Once it returns the handler is not called again: a delivery running on another thread is waited
    // for (one on this thread, from inside a handler, is not).
    void RemoveHandler(Handler* handler)
    {
        std::unique_lock lock(m_Mutex);
        for (auto* list : {&m_Queued, &m_Immediate})
            for (auto it = list->begin(); it != list->end(); ++it)
                if (*it == handler)
                {
                    {
                        std::lock_guard registryLock(handler->m_RegistryMutex);
                        handler->m_Registry.erase(this);
                    }
                    list->erase(it);
                    m_Delivered.wait(lock, [&] { return !DeliveringElsewhere(); });
                    return;
                }
    }

    // Takes ownership of the event. Handlers are called with no lock held, so that they may take their
    // own locks (and add or remove handlers); one removed meanwhile is skipped.
    void RaiseEvent(Event* event)
    {
        std::list<Handler*> handlers;
        {
            std::lock_guard lock(m_Mutex);
            handlers = m_Immediate;
            m_Deliveries.push_back(std::this_thread::get_id());
        }
        for (Handler* handler : handlers)
        {
            {
                std::lock_guard lock(m_Mutex);
                if (std::find(m_Immediate.begin(), m_Immediate.end(), handler) == m_Immediate.end())
                    continue;
            }
            m_Owner->RedirectEventToHandlers(event, std::list<Handler*>{handler});
        }
        bool keep = false;
        {
            std::lock_guard lock(m_Mutex);
            m_Deliveries.erase(
                std::find(m_Deliveries.begin(), m_Deliveries.end(), std::this_thread::get_id()));
            if (!m_Queued.empty())
            {
                m_Events.push_back(event);
                keep = true;
            }
        }
        m_Delivered.notify_all();
        if (!keep)
            delete event;
    }

protected:
    // Under m_Mutex.
    bool DeliveringElsewhere() const
    {
        for (const std::thread::id& id : m_Deliveries)
            if (id != std::this_thread::get_id())
                return true;
        return false;
    }

    std::list<Handler*> m_Immediate;
    std::list<Handler*> m_Queued;
    std::deque<Event*> m_Events;
    std::mutex m_Mutex;
    std::condition_variable m_Delivered;
    std::vector<std::thread::id> m_Deliveries; // threads inside RaiseEvent, under m_Mutex
    Owner* m_Owner;
};

} // namespace helpers

class IHttpEventsHandler : public helpers::EventHandlerRegistry
{
public:
    ~IHttpEventsHandler() override = default;
    // On the pool's worker, for succeeded and failed operations (never for cancelled ones).
    virtual void OnRequestCompleted(const std::shared_ptr<IHttpOperation>& operation,
                                    IHttpSession* session) = 0;
};

class HttpSessionEvent
{
public:
    explicit HttpSessionEvent(int32_t type) : m_Type(type) {}
    virtual ~HttpSessionEvent() = default;
    int32_t m_Type;
};

class HttpSessionRequestCompletedEvent : public HttpSessionEvent
{
public:
    explicit HttpSessionRequestCompletedEvent(std::shared_ptr<IHttpOperation> operation)
        : HttpSessionEvent(0), m_Operation(std::move(operation))
    {
    }
    std::shared_ptr<IHttpOperation> m_Operation;
};

// Reports the finished operations of one session to its handlers.
class HttpSessionEventWrapper : public helpers::EventManager<IHttpEventsHandler, HttpSessionEventWrapper,
                                                             std::nullptr_t, HttpSessionEvent>
{
public:
    explicit HttpSessionEventWrapper(std::shared_ptr<IHttpSession> session);
    // Cancels the operations it started and waits until none of their completions is still inside its
    // callback, so handlers are never called on a destroyed wrapper. Not to be called from a handler.
    ~HttpSessionEventWrapper();

    std::shared_ptr<IHttpOperation> Execute(HttpRequest request);
    std::nullptr_t RedirectEventToHandlers(HttpSessionEvent* event,
                                           const std::list<IHttpEventsHandler*>& handlers);
    const std::shared_ptr<IHttpSession>& GetSession() const { return m_Session; }

private:
    // Shared with the state callbacks, which may outlive the wrapper.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable idle;
        HttpSessionEventWrapper* owner = nullptr; // null once the wrapper is going
        int inside = 0;
    };
    std::shared_ptr<Gate> m_Gate;
    std::shared_ptr<IHttpSession> m_Session;
    std::mutex m_OpsMutex;
    std::vector<std::weak_ptr<IHttpOperation>> m_Operations;
};

} // namespace netlib
