/*
 * Requests pass through three lists: Queue puts one on the pending list and starts its transfer,
 * OnRequestFinished adds it to the completed list from the worker, and Poll drops it from pending
 * and hands it to its reply functions through the delivering list. The first two lists are shared
 * under the core's mutex, while the delivering list and its index belong to the polling thread. A
 * request that cannot start takes the same route, so its sender also hears of the failure from
 * Poll.
 */
#include "Game/Online/CHttpClient.h"

#include "Game/Misc/Misc.h"
#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"
#include "Game/Services/ServiceRegistry.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace game
{

namespace
{

std::atomic<bool> s_HttpOff{false};

// Lines of every client reach standard output one at a time.
std::mutex& StdoutMutex()
{
    static std::mutex s_Mutex;
    return s_Mutex;
}

using RequestList = std::vector<std::shared_ptr<CHttpRequest>>;

} // namespace

namespace detail
{

// Looks the raw pointer up in `pending` to obtain an owning reference; a request that was
// cancelled meanwhile is not found and is dropped. The entry also stays in `pending` until Poll
// takes it, so PendingCount still includes it.
void HttpClientCore::OnRequestFinished(CHttpRequest* request)
{
    std::lock_guard lock(mutex);
    if (closed)
        return;
    for (const auto& entry : pending)
        if (entry.get() == request)
        {
            // A request reported twice before the next Poll is listed once, so it is not delivered
            // twice.
            for (const auto& done : completed)
                if (done.get() == request)
                    return;
            completed.push_back(entry);
            return;
        }
}

bool HttpClientCore::IsClosed()
{
    std::lock_guard lock(mutex);
    return closed;
}

void HttpClientCore::WriteLine(const std::string& line)
{
    {
        std::lock_guard lock(logMutex);
        if (log.is_open())
        {
            log << line << '\n';
            log.flush();
        }
    }
    std::lock_guard lock(StdoutMutex());
    // Written by length, so zero bytes inside a logged payload do not cut the line short.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace detail

CHttpClient::CHttpClient(std::string baseUrl, const std::string& logFileName)
    : m_BaseUrl(std::move(baseUrl)), m_Core(std::make_shared<detail::HttpClientCore>())
{
    m_Core->logEnabled = IsLogEnabled();
    if (!m_Core->logEnabled || logFileName.empty())
        return;
    const std::string folder = Service<IOnlineLogFolder>()->GetLogFolder();
    if (!folder.empty())
        m_Core->log.open(folder + "/" + logFileName, std::ios::out | std::ios::trunc | std::ios::binary);
}

CHttpClient::~CHttpClient()
{
    RequestList pending, completed;
    RequestList delivering;
    {
        std::lock_guard lock(m_Core->mutex);
        // Set under the same lock as the swaps: a worker finishing now either gets its request
        // into the lists before they are emptied or sees `closed` and leaves them alone.
        m_Core->closed = true;
        pending.swap(m_Core->pending);
        completed.swap(m_Core->completed);
    }
    delivering.swap(m_Core->delivering);
    m_Core->nextDelivery = 0;
    // Released here, outside the lock: a request's destructor waits for its running completion,
    // which takes that lock.
}

void CHttpClient::Queue(const std::shared_ptr<CHttpRequest>& request,
                        bool (*dispatch)(CHttpRequest&, const std::string&), const std::string& url)
{
    if (!request)
        return;
    {
        std::lock_guard lock(m_Core->mutex);
        m_Core->pending.push_back(request);
    }
    // Queued before the transfer starts, so one that finishes at once still finds it pending.
    if (!IsHttpClientOff() && dispatch(*request, url))
        return;
    request->MarkFailed();
    m_Core->OnRequestFinished(request.get());
}

void CHttpClient::SendTo(const std::string& url, const std::shared_ptr<CHttpRequest>& request,
                         const std::string&)
{
    // Dispatch returns 0 when the transfer was started and -1 when there is no session; the lambda
    // turns that into the bool Queue expects. It captures nothing, so it converts to a plain
    // function pointer.
    Queue(
        request, [](CHttpRequest& r, const std::string& u) { return r.Dispatch(u) == 0; }, url);
}

void CHttpClient::SendStatistics(const std::string& url, const std::shared_ptr<CHttpRequest>& request,
                                 const std::string&)
{
    Queue(
        request, [](CHttpRequest& r, const std::string& u) { return r.DispatchStatistics(u) == 0; }, url);
}

void CHttpClient::Send(const std::shared_ptr<CHttpRequest>& request, const std::string& tag)
{
    SendTo(m_BaseUrl, request, tag);
}

void CHttpClient::Poll()
{
    // The core outlives a completion function that destroys this client.
    const std::shared_ptr<detail::HttpClientCore> core = m_Core;
    // Each round takes what has finished and delivers it, then looks again, because requests may
    // complete while reply functions run. The call ends when a round finds nothing left to deliver
    // or the client closed.
    for (;;)
    {
        {
            std::lock_guard lock(core->mutex);
            if (core->closed)
                return;
            if (!core->completed.empty())
            {
                // Taken in one go; the requests stay referenced, so nothing is destroyed under the lock.
                for (const auto& request : core->completed)
                    request->m_Taken = true;
                // The marks let one pass clean the list without a search per request: with A, B, C
                // pending and C, A completed, only B stays, and C is still delivered before A.
                std::erase_if(core->pending,
                              [](const std::shared_ptr<CHttpRequest>& entry) { return entry->m_Taken; });
                for (auto& request : core->completed)
                {
                    request->m_Taken = false;
                    core->delivering.push_back(std::move(request));
                }
                core->completed.clear();
            }
        }
        if (core->nextDelivery == core->delivering.size())
            return;
        // A nested Poll goes on with the same list, so the order of completion holds.
        while (!core->closed && core->nextDelivery < core->delivering.size())
        {
            // Moved out and the index advanced before anything is called, so a nested Poll starts
            // at the following request. The local reference keeps this one alive through its own
            // functions, even if they cancel everything or destroy the client.
            const std::shared_ptr<CHttpRequest> request = std::move(core->delivering[core->nextDelivery++]);
            if (core->nextDelivery == core->delivering.size())
            {
                // Reset before the last request's functions run, so a nested Poll can append to an
                // empty list and start at index 0. With three entries the index goes 1, 2, then 3,
                // which equals the size, and back to 0.
                core->delivering.clear();
                core->nextDelivery = 0;
            }
            const CHttpResponse* response = &request->m_Response;
            request->HandleResponse(response);
            request->m_Completed.Emit(response);
        }
    }
}

void CHttpClient::CancelAll()
{
    // These locals release the requests when the function returns, after the mutex is let go, as
    // the destructor does. `closed` stays false, so the client can go on sending.
    RequestList pending, completed;
    RequestList delivering;
    {
        std::lock_guard lock(m_Core->mutex);
        pending.swap(m_Core->pending);
        completed.swap(m_Core->completed);
    }
    delivering.swap(m_Core->delivering);
    m_Core->nextDelivery = 0;
}

size_t CHttpClient::PendingCount() const
{
    std::lock_guard lock(m_Core->mutex);
    return m_Core->pending.size();
}

size_t CHttpClient::CompletedCount() const
{
    std::lock_guard lock(m_Core->mutex);
    return m_Core->completed.size();
}

void CHttpClient::LogRequest(const std::string& text)
{
    if (m_Core->logEnabled)
        m_Core->WriteLine("HTTP Request: " + text);
}

void LogHttpResponse(std::ostream& stream, int32_t code, const char* payload, uint32_t length)
{
    stream << "HTTP Response: code=" << code << ", payload: ";
    if (payload != nullptr)
        stream.write(payload, length);
    stream << '\n';
    stream.flush();
}

void SetHttpClientOff(bool off)
{
    // The exchange sets the flag and returns the old value in one step, so of two threads making
    // the same change only one shows the message.
    if (s_HttpOff.exchange(off) == off)
        return;
    Service<IOnlineMessageBox>()->Show(off ? "HttpClient is OFF" : "HttpClient is ON", {});
}

bool IsHttpClientOff()
{
    return s_HttpOff.load();
}

} // namespace game
