#include "netlib/HttpEvents.h"

#include "kesh/log/Log.h"

namespace netlib
{

helpers::EventHandlerRegistry::~EventHandlerRegistry()
{
    for (;;)
    {
        const void* manager;
        std::function<void()> leave;
        {
            std::lock_guard lock(m_RegistryMutex);
            if (m_Registry.empty())
                break;
            manager = m_Registry.begin()->first;
            leave = m_Registry.begin()->second;
        }
        leave(); // erases the entry through the manager
        std::lock_guard lock(m_RegistryMutex);
        m_Registry.erase(manager);
    }
}

HttpSessionEventWrapper::HttpSessionEventWrapper(std::shared_ptr<IHttpSession> session)
    : EventManager(this), m_Gate(std::make_shared<Gate>()), m_Session(std::move(session))
{
    m_Gate->owner = this;
}

HttpSessionEventWrapper::~HttpSessionEventWrapper()
{
    {
        std::lock_guard lock(m_Gate->mutex);
        m_Gate->owner = nullptr;
    }
    std::vector<std::weak_ptr<IHttpOperation>> ops;
    {
        std::lock_guard lock(m_OpsMutex);
        ops.swap(m_Operations);
    }
    for (auto& weak : ops)
        if (auto op = weak.lock())
            op->Cancel();
    std::unique_lock lock(m_Gate->mutex);
    m_Gate->idle.wait(lock, [&] { return m_Gate->inside == 0; });
}

std::shared_ptr<IHttpOperation> HttpSessionEventWrapper::Execute(HttpRequest request)
{
    auto op = m_Session->SendRequest(std::move(request),
                                     [gate = m_Gate](const std::shared_ptr<IHttpOperation>& op)
                                     {
                                         if (!op->IsFinished())
                                             return;
                                         HttpSessionEventWrapper* owner;
                                         {
                                             std::lock_guard lock(gate->mutex);
                                             owner = gate->owner;
                                             if (!owner)
                                                 return;
                                             ++gate->inside;
                                         }
                                         owner->RaiseEvent(new HttpSessionRequestCompletedEvent(op));
                                         {
                                             std::lock_guard lock(gate->mutex);
                                             --gate->inside;
                                         }
                                         gate->idle.notify_all();
                                     });
    std::lock_guard lock(m_OpsMutex);
    // Keep the list short: finished operations need no cancel.
    std::erase_if(m_Operations,
                  [](const std::weak_ptr<IHttpOperation>& w)
                  {
                      auto o = w.lock();
                      return !o || o->IsFinished();
                  });
    m_Operations.push_back(op);
    return op;
}

std::nullptr_t
HttpSessionEventWrapper::RedirectEventToHandlers(HttpSessionEvent* event,
                                                 const std::list<IHttpEventsHandler*>& handlers)
{
    if (event->m_Type != 0)
    {
        KESH_CHECK(event->m_Type == 0, "Unknown event type") << event->m_Type;
        return nullptr;
    }
    auto* completed = static_cast<HttpSessionRequestCompletedEvent*>(event);
    for (IHttpEventsHandler* handler : handlers)
        handler->OnRequestCompleted(completed->m_Operation, m_Session.get());
    return nullptr;
}

} // namespace netlib
