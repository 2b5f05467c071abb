#pragma once
// One sent HTTP request: its state, progress, response and error, waiting and cancelling.

#include "netlib/HttpRequest.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace netlib
{

class IHttpOperation;
using HttpStateCallback = std::function<void(const std::shared_ptr<IHttpOperation>&)>;

class IHttpOperation
{
public:
    virtual ~IHttpOperation() = default;
    virtual bool IsFinished() const = 0;  // succeeded, failed or cancelled
    virtual bool IsSucceeded() const = 0; // the exchange completed, whatever the HTTP code
    virtual bool IsFailed() const = 0;    // failed or cancelled
    virtual const HttpRequest& GetRequest() const = 0;
    virtual HttpState GetState() const = 0;
    virtual HttpProgress GetProgress() const = 0;
    virtual HttpResponse GetResponse() const = 0; // a copy; the body shares its bytes
    virtual HttpError GetError() const = 0;
    // True once finished. 0 waits without limit; a negative limit does not wait.
    virtual bool Wait(const int64_t& timeout) = 0;
    // Stops the transfer (or drops it unstarted); the operation then ends cancelled, without callback.
    virtual void Cancel() = 0;
};

// The transfer pool: cancels running transfers and marks waiting ones.
class IHttpOperationCancelHandler
{
public:
    virtual ~IHttpOperationCancelHandler() = default;
    virtual void Cancel(const std::shared_ptr<IHttpOperation>& operation) = 0;
};

class HttpOperation : public IHttpOperation, public std::enable_shared_from_this<HttpOperation>
{
public:
    HttpOperation() = default;
    // Made whole by its session before anyone else sees it, so no lock is taken.
    HttpOperation(HttpRequest request, HttpStateCallback callback,
                  std::weak_ptr<IHttpOperationCancelHandler> cancelHandler)
        : m_Request(std::move(request)), m_StateCallback(std::move(callback)),
          m_CancelHandler(std::move(cancelHandler))
    {
    }
    HttpOperation(const HttpOperation&) = delete;
    HttpOperation& operator=(const HttpOperation&) = delete;

    bool IsFinished() const override;
    bool IsSucceeded() const override;
    bool IsFailed() const override;
    const HttpRequest& GetRequest() const override;
    HttpState GetState() const override;
    HttpProgress GetProgress() const override;
    HttpResponse GetResponse() const override;
    HttpError GetError() const override;
    bool Wait(const int64_t& timeout) override;
    void Cancel() override;

    // Set-up and updates by the session, the pool and the transfer context.
    void SetRequest(const HttpRequest& request);
    void SetStateCallback(HttpStateCallback callback);
    void SetCancelHandler(std::weak_ptr<IHttpOperationCancelHandler> handler);
    void SetProgress(const HttpProgress& progress);
    // Ignored once finished. Stores the state, calls the state callback (not for cancelled) with no
    // lock held, then wakes a waiter when the new state is final. Never call it holding StateLock().
    void SetState(HttpState state);
    // Ignored once finished; otherwise stores the error and fails the operation.
    void SetError(HttpError error);

    // The transfer context changes the response and reads the state under this lock.
    std::recursive_mutex& StateLock() const { return m_StateLock; }
    HttpResponse& MutableResponse() { return m_Response; }
    // Under the state lock: the transfer context hands the response's header lines over as they
    // arrive (each ending in LF); they are split into the headers map when it is first read
    // (GetResponse, or TakeInHeaderLines before MutableResponse().headers), so the worker builds
    // no map that nobody reads. A later line of a name replaces an earlier one, in any case.
    void AddHeaderLines(std::string_view lines) { m_HeaderLines.append(lines); }
    void TakeInHeaderLines();
    HttpState m_State = kQueuedHttpState;

private:
    static bool IsFinal(HttpState state) { return state >= kSucceededHttpState; }
    // Under the state lock: false when already finished; otherwise stores the state (and the error) and
    // copies the callback to call for it.
    bool StoreState(HttpState state, const HttpError* error, HttpStateCallback& callback);
    void Announce(HttpState state, const HttpStateCallback& callback);

    HttpProgress m_Progress;
    HttpRequest m_Request;
    HttpResponse m_Response;
    std::string m_HeaderLines; // not yet in m_Response.headers
    HttpError m_Error = kNoHttpError;
    HttpStateCallback m_StateCallback;
    std::weak_ptr<IHttpOperationCancelHandler> m_CancelHandler;
    std::mutex m_WaitMutex;
    std::condition_variable m_WaitCondition;
    bool m_Done = false; // under m_WaitMutex, so a wake-up between check and wait is never lost
    mutable std::recursive_mutex m_StateLock;
};

} // namespace netlib
