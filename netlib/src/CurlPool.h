#pragma once
// Runs the transfers of every session of one pool key on one worker thread over one multi handle.
// Within a session operations run one after another in queue order; sessions run side by side.

#include "netlib/HttpOperation.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace netlib
{

class HttpSession;
class HttpOperationContext;

class CurlPool : public IHttpOperationCancelHandler
{
public:
    // Starts the worker, which holds a reference to the pool until it has stopped: call Shutdown to let
    // it go.
    static std::shared_ptr<CurlPool> Create();
    ~CurlPool() override;
    CurlPool(const CurlPool&) = delete;
    CurlPool& operator=(const CurlPool&) = delete;

    void AddOperation(std::weak_ptr<HttpSession> session, std::shared_ptr<HttpOperation> op);
    void Cancel(const std::shared_ptr<IHttpOperation>& operation) override;
    void RemoveSession(const HttpSession* session);
    // Stops and joins the worker: running transfers end with kInternalHttpError (or cancelled), waiting
    // ones end cancelled and wake their waiters. Later operations fail at once with kInternalHttpError.
    // From a completion handler it only asks: the worker stops once the handler has returned.
    void Shutdown();

    std::thread& WorkerThread() { return m_Thread; }

    // From a transfer's body callback: true when this thread's pool is inside its perform and a
    // callback of it queued an operation meanwhile. The transfer is then paused (the callback
    // answers CURL_WRITEFUNC_PAUSE, keeping the bytes for later), so the perform ends at once, the
    // queued operation starts, and the pool lets the transfer go on.
    static bool PauseForPassBreak(HttpOperationContext& context);

private:
    CurlPool();
    // The worker's last step: finishes what runs and what waits, and frees the handles.
    void WindUp();

    struct Queue
    {
        std::weak_ptr<HttpSession> session;
        std::list<std::shared_ptr<HttpOperation>> ops;
    };
    struct ActiveOperation
    {
        std::weak_ptr<HttpSession> session;
        std::shared_ptr<HttpOperationContext> context;
    };

    bool Init();
    void Run();
    bool HasQueued() const;
    void RemoveGoneSessions();
    bool StartPass();
    // Operations that could not start; they are failed after the pass has let go of the pool locks,
    // because failing runs their handlers, which may queue or cancel.
    struct FailedStart
    {
        std::shared_ptr<HttpOperation> op;
        std::shared_ptr<HttpOperationContext> context; // set when the transfer was set up
        CURLMcode multiResult = CURLM_OK;
    };
    // Entered with both pool locks; lets go of the queue lock once the queues are read.
    void StartPassLocked(std::unique_lock<std::recursive_mutex>& queueLock, std::vector<FailedStart>& failed,
                         std::vector<std::shared_ptr<HttpOperationContext>>& started);
    // The queue's first operation that was not cancelled while it waited; the cancelled ones are dropped.
    static std::shared_ptr<HttpOperation> TakeLive(Queue& queue);
    struct Taken
    {
        const HttpSession* key;
        std::weak_ptr<HttpSession> session;
        std::shared_ptr<HttpOperation> op;
    };
    void CollectFinished();
    void Complete(CURL* handle, CURLMcode multiResult, CURLcode transferResult);
    void CompleteAll(CURLMcode multiResult);
    // Ends the running transfers that were cancelled: one that is waiting for the server makes no
    // callback that could notice the cancel.
    void CompleteCancelled();
    // Wakes a worker waiting for work or on sockets.
    void Wake();

    std::thread m_Thread;
    std::atomic<std::thread::id> m_WorkerId{};
    // Contexts of finished transfers with their easy handles, reused by the next ones (worker only).
    std::vector<std::shared_ptr<HttpOperationContext>> m_IdleContexts;
    CURLM* m_MultiHandle = nullptr;
    std::recursive_mutex m_QueueLock;
    std::recursive_mutex m_ActiveLock;
    std::map<const HttpSession*, Queue> m_Queues;
    std::map<const HttpSession*, ActiveOperation> m_ActiveOps;
    // Nodes of finished entries of m_ActiveOps, for the next ones (under m_ActiveLock).
    std::vector<std::map<const HttpSession*, ActiveOperation>::node_type> m_SpareActiveNodes;
    // The start pass's lists, kept for their storage (worker only).
    std::vector<std::pair<const HttpSession*, ActiveOperation>> m_Prepared;
    std::vector<Taken> m_Taken;
    std::vector<FailedStart> m_FailedScratch;
    std::vector<std::shared_ptr<HttpOperationContext>> m_StartedScratch;
    std::condition_variable_any m_Condition;
    bool m_StartedInPass = false; // worker thread only
    // Worker only: inside curl_multi_perform; a callback queued an operation meanwhile; the
    // transfers paused for that, resumed once it has started.
    bool m_Performing = false;
    bool m_PassBreak = false;
    bool m_PerformNext = false;
    std::vector<std::shared_ptr<HttpOperationContext>> m_PausedForBreak;
    void ResumeAfterPassBreak();
    // The transfers a break started that may not have sent their request yet, and the performs
    // that wait for them with every writing transfer paused.
    std::vector<std::shared_ptr<HttpOperationContext>> m_StartedInBreak;
    bool m_HoldingForRequests = false;
    void HoldUntilRequestsSent();
    // A perform in which every transfer that writes is paused for the break.
    CURLMcode PerformHolding();
    // The connection cache's size: set with the multi handle, grown by start passes.
    std::atomic<long> m_CacheSize{0};
    // Something may start: an operation was queued, one ended or a session went. A pass that finds
    // it clear walks no queue, so a pool of many sessions costs nothing per pass while they run.
    std::atomic<bool> m_StartNeeded{true};
    std::atomic<bool> m_CancelNeeded{false}; // a running transfer was cancelled
    // A session went (or an operation came for one already gone): its queue is due for removal.
    std::atomic<bool> m_SessionGone{false};
    bool m_WorkerWaiting = false; // on m_Condition for work; under m_QueueLock
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Stopped{false}; // the worker is gone; AddOperation fails at once
    std::mutex m_ShutdownMutex;
};

} // namespace netlib
