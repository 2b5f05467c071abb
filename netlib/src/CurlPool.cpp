#include "netlib/src/CurlPool.h"

#include "kesh/log/Log.h"
#include "netlib/HttpSettings.h"
#include "netlib/src/HttpOperationContext.h"
#include "netlib/src/HttpSession.h"
#include "os/thread.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace netlib
{

namespace
{
// The pool whose worker this thread is.
thread_local CurlPool* t_PerformingPool = nullptr;
constexpr size_t kMaxIdleContexts = 16;
constexpr long kMaxCachedConnections = 32;
constexpr size_t kMaxSpareNodes = 64;
} // namespace

std::shared_ptr<CurlPool> CurlPool::Create()
{
    std::shared_ptr<CurlPool> pool(new CurlPool);
    // The worker owns the pool while it runs: a completion handler may drop every other reference
    // (destroy the session manager) while the worker is still inside the completion step.
    pool->m_Thread = std::thread([self = pool]() mutable { self->Run(); });
    return pool;
}

CurlPool::CurlPool() = default;

CurlPool::~CurlPool()
{
    // Only reached once the worker has let go of the pool; on the worker itself when it held the last
    // reference, so it cannot join itself.
    if (!m_Thread.joinable())
        return;
    if (m_Thread.get_id() == std::this_thread::get_id())
        m_Thread.detach();
    else
        m_Thread.join();
}

void CurlPool::Shutdown()
{
    {
        std::lock_guard lock(m_QueueLock);
        m_Stop = true;
    }
    Wake();
    // From a completion handler the worker winds up once the handler has returned.
    if (m_WorkerId == std::this_thread::get_id())
        return;
    std::lock_guard shutdownLock(m_ShutdownMutex);
    if (m_Thread.joinable())
        m_Thread.join();
}

void CurlPool::WindUp()
{
    CompleteAll(CURLM_INTERNAL_ERROR);
    m_Stopped = true;
    // Operations that never started end cancelled, so their waiters wake.
    std::map<const HttpSession*, Queue> queues;
    {
        std::lock_guard lock(m_QueueLock);
        queues.swap(m_Queues);
    }
    for (auto& [session, queue] : queues)
        for (auto& op : queue.ops)
            op->SetState(kCancelledHttpState);
    {
        std::lock_guard lock(m_ActiveLock);
        m_ActiveOps.clear();
        m_SpareActiveNodes.clear();
    }
    m_IdleContexts.clear(); // with their easy handles
    // Under the queue lock: a late Cancel on another thread may be waking the multi handle.
    std::lock_guard lock(m_QueueLock);
    if (m_MultiHandle)
        curl_multi_cleanup(m_MultiHandle);
    m_MultiHandle = nullptr;
}

bool CurlPool::Init()
{
    KESH_CHECK(m_MultiHandle == nullptr, "Init already called");
    m_MultiHandle = curl_multi_init();
    if (!m_MultiHandle)
    {
        KESH_LOG(kesh::log::kError) << "curl_multi_init() failed";
        return false;
    }
    // libcurl sizes its connection cache by the transfers running at the moment, so the end of a burst
    // would close connections that the next burst then opens again.
    m_CacheSize = kMaxCachedConnections;
    curl_multi_setopt(m_MultiHandle, CURLMOPT_MAXCONNECTS, m_CacheSize.load());
    return true;
}

void CurlPool::Wake()
{
    m_Condition.notify_one();
    std::lock_guard lock(m_QueueLock);
    if (m_MultiHandle)
        curl_multi_wakeup(m_MultiHandle);
}

void CurlPool::AddOperation(std::weak_ptr<HttpSession> session, std::shared_ptr<HttpOperation> op)
{
    // The queue's node is made before the lock is taken, so the worker never waits on an allocation.
    std::list<std::shared_ptr<HttpOperation>> node;
    node.push_back(std::move(op));
    bool waiting;
    {
        std::unique_lock lock(m_QueueLock);
        if (m_Stop)
        {
            lock.unlock(); // the failure runs the state callback
            node.front()->SetError(kInternalHttpError);
            return;
        }
        if (!m_MultiHandle)
            Init();
        RemoveGoneSessions();
        const HttpSession* key = session.lock().get();
        Queue& queue = m_Queues[key];
        if (queue.ops.empty() && queue.session.expired())
            queue.session = std::move(session);
        const bool first = queue.ops.empty();
        queue.ops.splice(queue.ops.end(), node);
        if (!key)
            m_SessionGone = true; // gone before its operation came: dropped at the next pass
        m_StartNeeded = true;
        // Queued by a callback of the worker's perform: the perform is cut short so it starts now.
        if (t_PerformingPool == this && m_Performing) // only the worker reads its own flag
            m_PassBreak = true;
        waiting = m_WorkerWaiting;
        // A busy worker is told through the multi handle to cut its socket wait short, unless an
        // operation of the same session waits already: this one cannot start sooner than that one.
        // The worker queueing one itself just skips its next wait, without a system call.
        if (t_PerformingPool == this)
            m_PerformNext = true;
        else if (!waiting && first && m_MultiHandle)
            curl_multi_wakeup(m_MultiHandle);
    }
    // Only a worker waiting for work needs the condition.
    if (waiting)
        m_Condition.notify_one();
}

void CurlPool::Cancel(const std::shared_ptr<IHttpOperation>& operation)
{
    // A context's Cancel only sets its flag, so it is called under the lock: a context is thus never
    // held outside the worker, which passes a finished one on to the next operation.
    bool running = false;
    {
        std::lock_guard lock(m_ActiveLock);
        for (auto& [session, entry] : m_ActiveOps)
            if (entry.context->GetOperation() == operation)
            {
                entry.context->Cancel();
                m_CancelNeeded = true;
                running = true;
                break;
            }
    }
    if (running)
    {
        Wake();
        return;
    }
    if (auto op = std::dynamic_pointer_cast<HttpOperation>(operation))
        op->SetState(kCancelledHttpState);
}

void CurlPool::RemoveSession(const HttpSession* session)
{
    {
        std::lock_guard lock(m_ActiveLock);
        auto it = m_ActiveOps.find(session);
        if (it != m_ActiveOps.end())
        {
            it->second.context->Cancel();
            m_CancelNeeded = true;
        }
    }
    // Its queued operations end cancelled at the next pass.
    m_SessionGone = true;
    m_StartNeeded = true;
    Wake();
}

bool CurlPool::HasQueued() const
{
    for (const auto& [session, queue] : m_Queues)
        if (!queue.ops.empty())
            return true;
    return false;
}

void CurlPool::RemoveGoneSessions()
{
    // A session tells the pool when it goes, so the queues are walked only then.
    if (!m_SessionGone.exchange(false))
        return;
    for (auto it = m_Queues.begin(); it != m_Queues.end();)
    {
        if (it->second.session.expired())
        {
            for (auto& op : it->second.ops)
                op->SetState(kCancelledHttpState);
            it = m_Queues.erase(it);
        }
        else
            ++it;
    }
}

void CurlPool::Run()
{
    m_WorkerId = std::this_thread::get_id();
    t_PerformingPool = this;
    os::SetCurrentThreadName("CurlPool");
    for (;;)
    {
        {
            std::unique_lock lock(m_QueueLock);
            while (!m_Stop && !HasQueued())
            {
                m_WorkerWaiting = true;
                m_Condition.wait(lock);
                m_WorkerWaiting = false;
            }
            if (m_Stop)
                break;
        }
        while (!m_Stop)
        {
            if (!StartPass())
                break;
            // Transfers just added are due at once: waiting on sockets first would only cost a call.
            int events = 0;
            CURLMcode rc = m_StartedInPass || std::exchange(m_PerformNext, false)
                               ? CURLM_OK
                               : curl_multi_poll(m_MultiHandle, nullptr, 0, 10, &events);
            if (rc != CURLM_OK)
            {
                KESH_LOG(kesh::log::kError)
                    << "curl_multi_wait() failed:" << curl_multi_strerror(rc)
                    << kesh::log::Attribute("m_MultiHandle", reinterpret_cast<uintptr_t>(m_MultiHandle));
                CompleteAll(rc);
                break;
            }
            int running = 0;
            m_Performing = true;
            rc = curl_multi_perform(m_MultiHandle, &running);
            m_Performing = false;
            m_PassBreak = false;
            // Before anything can end a paused transfer, what its callback queued starts.
            if (!m_PausedForBreak.empty())
                ResumeAfterPassBreak();
            if (rc != CURLM_OK)
            {
                KESH_LOG(kesh::log::kError)
                    << "curl_multi_perform() failed:" << curl_multi_strerror(rc)
                    << kesh::log::Attribute("m_MultiHandle", reinterpret_cast<uintptr_t>(m_MultiHandle));
                CompleteAll(rc);
                break;
            }
            CollectFinished();
            if (m_CancelNeeded.exchange(false))
                CompleteCancelled();
        }
    }
    WindUp();
}

bool CurlPool::PauseForPassBreak(HttpOperationContext& context)
{
    CurlPool* pool = t_PerformingPool;
    if (pool == nullptr || !pool->m_Performing || !(pool->m_PassBreak || pool->m_HoldingForRequests))
        return false;
    pool->m_PausedForBreak.push_back(context.shared_from_this());
    return true;
}

void CurlPool::ResumeAfterPassBreak()
{
    std::vector<std::shared_ptr<HttpOperationContext>> paused;
    while (!m_PausedForBreak.empty())
    {
        StartPass();
        // The transfers just added take their first step (a request goes out on a kept connection)
        // while the paused ones still wait: resumed first, they would read on before it. One whose
        // reply is already there pauses at its first write too.
        const CURLMcode rc = PerformHolding();
        if (std::exchange(m_PassBreak, false) && rc == CURLM_OK)
            continue; // that step queued more: it starts first too
        if (rc == CURLM_OK)
            HoldUntilRequestsSent();
        // Resuming hands the kept bytes over at once, and their callback may queue and pause again.
        paused.swap(m_PausedForBreak);
        for (const auto& context : paused)
        {
            m_Performing = true;
            curl_easy_pause(context->GetHandle(), CURLPAUSE_CONT);
            m_Performing = false;
        }
        m_PassBreak = false;
        paused.clear();
    }
    m_StartedInBreak.clear();
    // What was added or resumed is due: the next pass performs before it waits.
    m_PerformNext = true;
}

CURLMcode CurlPool::PerformHolding()
{
    int running = 0;
    m_Performing = true;
    m_HoldingForRequests = true;
    const CURLMcode rc = curl_multi_perform(m_MultiHandle, &running);
    m_HoldingForRequests = false;
    m_Performing = false;
    return rc;
}

void CurlPool::HoldUntilRequestsSent()
{
    // A transfer on a new connection sends its request only in a perform after its connect, and in
    // that perform every running transfer first reads what its socket holds (up to 100 reads
    // each): with many blocks running, the last ranges would go out tens of milliseconds late. So
    // until every transfer the break started has sent its request, the others' replies wait in
    // their sockets, for a few milliseconds at most: a far server's connect is not worth holding
    // the others for (GetRequestHoldLimit).
    const auto until = std::chrono::steady_clock::now() + GetRequestHoldLimit();
    const auto sentRequest = [](const std::shared_ptr<HttpOperationContext>& context)
    {
        long sent = 0;
        return curl_easy_getinfo(context->GetHandle(), CURLINFO_REQUEST_SIZE, &sent) != CURLE_OK || sent > 0;
    };
    std::erase_if(m_StartedInBreak, sentRequest);
    if (m_StartedInBreak.empty())
        return;
    std::vector<const HttpOperationContext*> skip;
    for (const auto& context : m_StartedInBreak)
        skip.push_back(context.get());
    for (const auto& context : m_PausedForBreak)
        skip.push_back(context.get());
    std::sort(skip.begin(), skip.end());
    for (const auto& [key, entry] : m_ActiveOps)
        if (!std::binary_search(skip.begin(), skip.end(), entry.context.get()) &&
            curl_easy_pause(entry.context->GetHandle(), CURLPAUSE_RECV) == CURLE_OK)
            m_PausedForBreak.push_back(entry.context);
    for (;;)
    {
        std::erase_if(m_StartedInBreak, sentRequest);
        if (m_StartedInBreak.empty() || std::chrono::steady_clock::now() >= until)
            break;
        if (curl_multi_poll(m_MultiHandle, nullptr, 0, 1, nullptr) != CURLM_OK || PerformHolding() != CURLM_OK)
            break;
        if (std::exchange(m_PassBreak, false))
            StartPass(); // queued by a callback of the hold: held for too
    }
    m_StartedInBreak.clear();
}

bool CurlPool::StartPass()
{
    if (!m_StartNeeded.exchange(false))
    {
        m_StartedInPass = false;
        // Only this thread changes the running set (the others only read it), so it reads it unlocked.
        return !m_ActiveOps.empty();
    }
    for (;;)
    {
        // The lists keep their storage from pass to pass; only this thread runs passes.
        std::vector<FailedStart> failed;
        std::vector<std::shared_ptr<HttpOperationContext>> started;
        failed.swap(m_FailedScratch);
        started.swap(m_StartedScratch);
        bool active;
        {
            std::unique_lock queueLock(m_QueueLock, std::defer_lock);
            std::unique_lock activeLock(m_ActiveLock, std::defer_lock);
            std::lock(queueLock, activeLock);
            StartPassLocked(queueLock, failed, started);
            active = !m_ActiveOps.empty();
        }
        // Failing an operation or announcing its connection runs its state callback, so both happen
        // with no pool lock held: the callback may queue new operations or cancel others.
        for (FailedStart& f : failed)
        {
            if (f.context)
                f.context->FinishOperation(f.multiResult, CURLE_OK);
            else
                f.op->SetError(kInternalHttpError);
        }
        bool connected = false, dropped = false;
        for (auto& context : started)
        {
            if (context->SetConnectingState())
            {
                connected = true;
                if (!m_PausedForBreak.empty())
                    m_StartedInBreak.push_back(context);
                continue;
            }
            std::scoped_lock both(m_QueueLock, m_ActiveLock);
            curl_multi_remove_handle(m_MultiHandle, context->GetHandle());
            for (auto it = m_ActiveOps.begin(); it != m_ActiveOps.end(); ++it)
                if (it->second.context == context)
                {
                    m_ActiveOps.erase(it);
                    break;
                }
            m_StartNeeded = true;
            dropped = true;
        }
        if (!failed.empty())
            m_StartNeeded = true; // the sessions of failed starts may hold more
        m_StartedInPass = connected;
        const bool changed = !failed.empty() || !started.empty();
        failed.clear();
        started.clear();
        failed.swap(m_FailedScratch);
        started.swap(m_StartedScratch);
        // Only this thread takes entries out of the running set, so what the locked pass saw still
        // holds unless a cancel at connecting took one out.
        if (dropped)
        {
            std::lock_guard lock(m_ActiveLock);
            active = !m_ActiveOps.empty();
        }
        if (active || !changed)
            return active;
        // Nothing runs yet, but this pass changed something and more may wait: the next pass takes it.
        std::lock_guard lock(m_QueueLock);
        if (!HasQueued())
            return false;
    }
}

std::shared_ptr<HttpOperation> CurlPool::TakeLive(Queue& queue)
{
    while (!queue.ops.empty())
    {
        std::shared_ptr<HttpOperation> op = std::move(queue.ops.front());
        queue.ops.pop_front();
        if (op->GetState() != kCancelledHttpState)
            return op;
    }
    return nullptr;
}

void CurlPool::StartPassLocked(std::unique_lock<std::recursive_mutex>& queueLock,
                               std::vector<FailedStart>& failed,
                               std::vector<std::shared_ptr<HttpOperationContext>>& started)
{
    RemoveGoneSessions();
    // The first operation of every session that runs nothing. Both maps are ordered by session, so
    // one walk over the running set finds the sessions that run.
    std::vector<Taken>& taken = m_Taken;
    taken.clear();
    auto running = m_ActiveOps.begin();
    const auto before = m_ActiveOps.key_comp();
    for (auto& [key, queue] : m_Queues)
    {
        if (queue.ops.empty())
            continue;
        while (running != m_ActiveOps.end() && before(running->first, key))
            ++running;
        if (running != m_ActiveOps.end() && running->first == key)
            continue;
        // Gone, but its destructor has not told the pool yet: it will, and its queue goes then.
        if (queue.session.expired())
            continue;
        if (std::shared_ptr<HttpOperation> op = TakeLive(queue))
            taken.push_back({key, queue.session, std::move(op)});
    }
    CURLM* const multi = m_MultiHandle;
    // The rest needs only the running set: the callers' threads queue meanwhile. A cancel or a session
    // that goes waits for the running set's lock, so it finds the operation started.
    queueLock.unlock();

    std::vector<std::pair<const HttpSession*, ActiveOperation>>& prepared = m_Prepared;
    prepared.clear();
    for (Taken& t : taken)
    {
        std::shared_ptr<HttpOperation> op = std::move(t.op);
        while (op)
        {
            std::shared_ptr<HttpOperationContext> context;
            if (!m_IdleContexts.empty())
            {
                context = std::move(m_IdleContexts.back());
                m_IdleContexts.pop_back();
                context->Reuse(std::move(op));
            }
            else
                context = std::make_shared<HttpOperationContext>(std::move(op));
            if (context->PrepareOperation())
            {
                prepared.emplace_back(t.key, ActiveOperation{std::move(t.session), std::move(context)});
                break;
            }
            // Failed: the session's next operation is tried in its place.
            failed.push_back({context->GetOperation(), nullptr, CURLM_OK});
            std::lock_guard relock(m_QueueLock);
            auto queue = m_Queues.find(t.key);
            op = queue != m_Queues.end() ? TakeLive(queue->second) : nullptr;
        }
    }
    taken.clear();
    for (auto& [key, entry] : prepared)
    {
        const CURLMcode rc = curl_multi_add_handle(multi, entry.context->GetHandle());
        if (rc != CURLM_OK)
        {
            KESH_LOG(kesh::log::kError)
                << "curl_multi_add_handle() failed:" << curl_multi_strerror(rc)
                << kesh::log::Attribute("m_MultiHandle", reinterpret_cast<uintptr_t>(multi));
            failed.push_back({nullptr, std::move(entry.context), rc});
            continue;
        }
        started.push_back(entry.context);
        // A session that goes meanwhile blocks in RemoveSession until this pass ends, then cancels it.
        if (m_SpareActiveNodes.empty())
            m_ActiveOps[key] = std::move(entry);
        else
        {
            auto node = std::move(m_SpareActiveNodes.back());
            m_SpareActiveNodes.pop_back();
            node.key() = key;
            node.mapped() = std::move(entry);
            m_ActiveOps.insert(std::move(node)); // the pass skipped sessions that run already
        }
        // The cache holds at least a connection per running transfer, so a session whose transfer
        // ends finds its connection again for the next one (a downloader's split block does).
        const long transfers = static_cast<long>(m_ActiveOps.size());
        if (transfers > m_CacheSize)
        {
            m_CacheSize = transfers;
            curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, transfers);
        }
    }
    prepared.clear();
}

void CurlPool::CollectFinished()
{
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_MultiHandle, &left))
    {
        if (msg->msg == CURLMSG_DONE)
            Complete(msg->easy_handle, CURLM_OK, msg->data.result);
        else
            KESH_CHECK(msg->msg == CURLMSG_DONE, "Unknown CURLMSG:") << static_cast<int>(msg->msg);
    }
}

void CurlPool::Complete(CURL* handle, CURLMcode multiResult, CURLcode transferResult)
{
    // Only this thread changes the running set (the others only read it), so it looks it up
    // unlocked, and the context found stays in it (and alive) until the erase below.
    HttpOperationContext* context = nullptr;
    const HttpSession* key = nullptr;
    for (auto& [k, entry] : m_ActiveOps)
        if (entry.context->GetHandle() == handle)
        {
            context = entry.context.get();
            key = k;
            break;
        }
    const CURLMcode rc = curl_multi_remove_handle(m_MultiHandle, handle);
    if (rc != CURLM_OK)
        KESH_LOG(kesh::log::kError) << "curl_multi_remove_handle() failed:" << curl_multi_strerror(rc)
                                    << kesh::log::Attribute("curl", reinterpret_cast<uintptr_t>(handle))
                                    << kesh::log::Attribute("m_MultiHandle",
                                                            reinterpret_cast<uintptr_t>(m_MultiHandle));
    KESH_CHECK(context != nullptr, "Not found active operation to complete");
    if (!context)
        return;
    // No pool lock here: handlers may queue new operations, cancel others or let go of the pool (the
    // worker's own reference keeps it alive until it leaves).
    context->FinishOperation(multiResult, transferResult);
    std::shared_ptr<HttpOperationContext> finished;
    {
        std::lock_guard lock(m_ActiveLock);
        auto it = m_ActiveOps.find(key);
        if (it != m_ActiveOps.end() && it->second.context.get() == context)
        {
            auto node = m_ActiveOps.extract(it);
            finished = std::move(node.mapped().context);
            node.mapped() = {};
            if (m_SpareActiveNodes.size() < kMaxSpareNodes)
                m_SpareActiveNodes.push_back(std::move(node));
        }
        m_StartNeeded = true; // the session's next operation may start
    }
    // Out of the running set the worker holds the only reference: the context, its easy handle and
    // buffers carry the next operation.
    if (finished && rc == CURLM_OK && m_IdleContexts.size() < kMaxIdleContexts)
    {
        finished->Release();
        m_IdleContexts.push_back(std::move(finished));
    }
}

void CurlPool::CompleteCancelled()
{
    std::vector<CURL*> handles;
    {
        std::lock_guard lock(m_ActiveLock);
        for (auto& [key, entry] : m_ActiveOps)
            if (entry.context->IsCancelled())
                handles.push_back(entry.context->GetHandle());
    }
    for (CURL* handle : handles)
        Complete(handle, CURLM_OK, CURLE_ABORTED_BY_CALLBACK);
}

void CurlPool::CompleteAll(CURLMcode multiResult)
{
    std::vector<CURL*> handles;
    {
        std::lock_guard lock(m_ActiveLock);
        for (auto& [key, entry] : m_ActiveOps)
            handles.push_back(entry.context->GetHandle());
    }
    for (CURL* handle : handles)
        Complete(handle, multiResult, CURLE_OK);
}

} // namespace netlib
