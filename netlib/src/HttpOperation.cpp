#include "netlib/HttpOperation.h"

#include "netlib/HttpSettings.h"

#include <atomic>
#include <chrono>
#include <strings.h>

namespace netlib
{

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace
{
constexpr int64_t kEndlessTicks = 1'000'000'000'000'000;
std::mutex g_SettingsMutex;
std::string g_TrustStore = kSystemTrustStorePath;
std::atomic<unsigned long> g_TrustStoreGeneration{0};
} // namespace

std::string GetTrustStorePath()
{
    std::lock_guard lock(g_SettingsMutex);
    return g_TrustStore;
}

void SetTrustStorePath(const std::string& path)
{
    std::lock_guard lock(g_SettingsMutex);
    g_TrustStore = path;
    ++g_TrustStoreGeneration;
}

unsigned long TrustStoreGeneration()
{
    return g_TrustStoreGeneration;
}

bool HttpOperation::IsFinished() const
{
    return IsFinal(GetState());
}

bool HttpOperation::IsSucceeded() const
{
    return GetState() == kSucceededHttpState;
}

bool HttpOperation::IsFailed() const
{
    const HttpState state = GetState();
    return state == kFailedHttpState || state == kCancelledHttpState;
}

const HttpRequest& HttpOperation::GetRequest() const
{
    return m_Request;
}

HttpState HttpOperation::GetState() const
{
    std::lock_guard lock(m_StateLock);
    return m_State;
}

HttpProgress HttpOperation::GetProgress() const
{
    std::lock_guard lock(m_StateLock);
    return m_Progress;
}

HttpResponse HttpOperation::GetResponse() const
{
    std::lock_guard lock(m_StateLock);
    return m_Response;
}

HttpError HttpOperation::GetError() const
{
    std::lock_guard lock(m_StateLock);
    return m_Error;
}

bool HttpOperation::Wait(const int64_t& timeout)
{
    std::unique_lock lock(m_WaitMutex);
    if (m_Done || timeout < 0)
        return m_Done;
    // Beyond about three years a limit is no limit (and the tick conversion below cannot overflow).
    if (timeout == 0 || timeout > kEndlessTicks)
    {
        m_WaitCondition.wait(lock, [&] { return m_Done; });
        return true;
    }
    // 100-nanosecond ticks.
    return m_WaitCondition.wait_for(lock, std::chrono::nanoseconds(timeout) * 100, [&] { return m_Done; });
}

void HttpOperation::Cancel()
{
    if (IsFinished())
        return;
    if (auto handler = m_CancelHandler.lock())
        handler->Cancel(shared_from_this());
    else
        SetState(kCancelledHttpState);
}

void HttpOperation::SetRequest(const HttpRequest& request)
{
    std::lock_guard lock(m_StateLock);
    m_Request = request;
}

void HttpOperation::SetStateCallback(HttpStateCallback callback)
{
    std::lock_guard lock(m_StateLock);
    m_StateCallback = std::move(callback);
}

void HttpOperation::SetCancelHandler(std::weak_ptr<IHttpOperationCancelHandler> handler)
{
    std::lock_guard lock(m_StateLock);
    m_CancelHandler = std::move(handler);
}

void HttpOperation::SetProgress(const HttpProgress& progress)
{
    std::lock_guard lock(m_StateLock);
    m_Progress = progress;
}

bool HttpOperation::StoreState(HttpState state, const HttpError* error, HttpStateCallback& callback)
{
    std::lock_guard lock(m_StateLock);
    if (IsFinal(m_State))
        return false;
    if (error)
        m_Error = *error;
    m_State = state;
    if (state != kCancelledHttpState)
        callback = m_StateCallback;
    return true;
}

void HttpOperation::Announce(HttpState state, const HttpStateCallback& callback)
{
    // The callback runs with no lock of ours held: receivers take their own locks in it, and the same
    // receivers ask operations for their state while holding those locks.
    if (callback)
    {
        std::shared_ptr<HttpOperation> self = weak_from_this().lock();
        if (self)
            callback(self);
    }
    if (IsFinal(state))
    {
        {
            std::lock_guard waitLock(m_WaitMutex);
            m_Done = true;
        }
        m_WaitCondition.notify_all();
    }
}

void HttpOperation::SetState(HttpState state)
{
    HttpStateCallback callback;
    if (StoreState(state, nullptr, callback))
        Announce(state, callback);
}

void HttpOperation::SetError(HttpError error)
{
    HttpStateCallback callback;
    if (StoreState(kFailedHttpState, &error, callback))
        Announce(kFailedHttpState, callback);
}

} // namespace netlib
