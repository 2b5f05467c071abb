/*
 * Holds the state of one HTTP operation, shared between the thread that runs it and those that
 * watch, wait for or cancel it, along with the process-wide trust store path and hold limit. State
 * changes go through StoreState, which records them under m_StateLock and refuses any after a
 * final one, and then Announce, which runs the callback and wakes waiters without that lock.
 * Header lines are gathered as text and parsed into the map when somebody needs them.
 */
#include "netlib/HttpOperation.h"

#include "netlib/HttpSettings.h"

#include <atomic>
#include <chrono>
#include <strings.h>

namespace netlib
{

// Orders header names without regard to case, so "ETag" and "etag" are the same key.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return ::strcasecmp(a.c_str(), b.c_str()) < 0;
}

namespace
{
// 10^15 ticks of 100 ns are 10^8 seconds; times 100 that is 10^17 ns, well within int64_t.
constexpr int64_t kEndlessTicks = 1'000'000'000'000'000;
std::mutex g_SettingsMutex;
std::string g_TrustStore = kSystemTrustStorePath;
std::atomic<unsigned long> g_TrustStoreGeneration{0};
std::atomic<int64_t> g_RequestHoldLimitUs{kDefaultRequestHoldLimit.count()};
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
    // Raised after the path is stored, so whoever sees the new number and then asks for the path
    // gets the new path or a later one.
    ++g_TrustStoreGeneration;
}

unsigned long TrustStoreGeneration()
{
    return g_TrustStoreGeneration;
}

std::chrono::microseconds GetRequestHoldLimit()
{
    return std::chrono::microseconds(g_RequestHoldLimitUs.load());
}

void SetRequestHoldLimit(std::chrono::microseconds limit)
{
    g_RequestHoldLimitUs = limit.count();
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
    // Read once, so both comparisons judge the same moment.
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

namespace
{

// Adds "Name: value" lines, each ending in LF, to a headers map; lines without a colon are skipped.
void SplitHeaderLines(std::string_view lines, HttpHeaders& headers)
{
    for (size_t at = 0; at < lines.size();)
    {
        size_t next = lines.find('\n', at);
        next = next == std::string_view::npos ? lines.size() : next + 1;
        std::string_view line = lines.substr(at, next - at);
        at = next;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        // Blanks after the colon are optional in HTTP; the line ends in CR LF (or a bare LF).
        size_t begin = colon + 1;
        while (begin < line.size() && (line[begin] == ' ' || line[begin] == '\t'))
            ++begin;
        size_t end = line.size();
        if (end > begin && line[end - 1] == '\n')
            --end;
        if (end > begin && line[end - 1] == '\r')
            --end;
        // For "ETag: abc\r\n" the colon is at 4, begin moves to 6 and end from 11 to 9, leaving
        // "abc". A later line of the same name replaces the earlier value.
        headers.insert_or_assign(std::string(line.substr(0, colon)),
                                 std::string(line.substr(begin, end - begin)));
    }
}

} // namespace

void HttpOperation::TakeInHeaderLines()
{
    std::lock_guard lock(m_StateLock);
    if (m_HeaderLines.empty())
        return;
    // Clearing the text afterwards keeps the same lines from being parsed again over newer
    // entries.
    SplitHeaderLines(m_HeaderLines, m_Response.headers);
    m_HeaderLines.clear();
}

HttpResponse HttpOperation::GetResponse() const
{
    std::lock_guard lock(m_StateLock);
    // Parses into the copy, so this const call leaves the gathered lines in place.
    HttpResponse response = m_Response;
    SplitHeaderLines(m_HeaderLines, response.headers);
    return response;
}

HttpError HttpOperation::GetError() const
{
    std::lock_guard lock(m_StateLock);
    return m_Error;
}

bool HttpOperation::Wait(const int64_t& timeout)
{
    std::unique_lock lock(m_WaitMutex);
    // A negative timeout just polls, 0 waits without limit, and 5000000 waits half a second.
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
    // An operation that finishes right after this check is no problem: StoreState drops the late
    // cancellation.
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
    // The first final state wins. Error and state change under one lock, so a reader who sees the
    // failed state also finds its error.
    if (IsFinal(m_State))
        return false;
    if (error)
        m_Error = *error;
    m_State = state;
    // On cancellation the callback stays empty, so Announce wakes the waiters without calling the
    // receiver.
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
        // Null when no shared_ptr owns the operation any more; the callback is then skipped, but
        // waiters are still released.
        std::shared_ptr<HttpOperation> self = weak_from_this().lock();
        if (self)
            callback(self);
    }
    if (IsFinal(state))
    {
        {
            // Set under the waiters' mutex, or a waiter between its check and its sleep could miss
            // the wake-up. As this follows the callback, Wait returns after the receiver is done,
            // and an unlimited Wait inside the final callback would never return.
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
    // The callback is copied out under the lock and called after it is released.
    if (StoreState(kFailedHttpState, &error, callback))
        Announce(kFailedHttpState, callback);
}

} // namespace netlib
