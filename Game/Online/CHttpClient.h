#pragma once
// game::CHttpClient: the sender of game-server requests. It queues each request, starts its transfer,
// takes the finished request back from the HTTP worker thread and, when its owner polls it on the main
// thread, calls the request's reply hook and completion signal. Replies reach callers only through
// Poll.
//
// The lists, their mutex and the log live in a core shared with the requests, which hold it weakly: a
// request never calls into a destroyed client, and a client may be destroyed with transfers running
// (their requests are released and never delivered).

#include "Game/Online/CHttpRequest.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace game
{

namespace detail
{

// What a client shares with its requests.
struct HttpClientCore
{
    // Guards the lists and `closed` only; nothing is called and no request is released under it.
    std::mutex mutex;
    std::vector<std::shared_ptr<CHttpRequest>> pending;   // sent, not yet delivered, in sending order
    std::vector<std::shared_ptr<CHttpRequest>> completed; // finished, waiting for Poll, in completion order
    bool closed = false; // the client is gone; set on the main thread, which may read it unlocked
    // Taken from `completed` by Poll and not yet delivered; main thread only, no lock.
    std::vector<std::shared_ptr<CHttpRequest>> delivering;
    size_t nextDelivery = 0; // the first of `delivering` not yet handed out

    // Fixed at construction: the "log" setting then.
    bool logEnabled = false;
    std::mutex logMutex; // one line at a time in the client's file
    std::ofstream log;

    // From the HTTP worker: moves the request to the completed list when it is still pending.
    void OnRequestFinished(CHttpRequest* request);
    bool IsClosed();
    // One line to the client's file (when open) and to standard output, each atomic.
    void WriteLine(const std::string& line);
};

} // namespace detail

class CHttpClient
{
public:
    // `logFileName` is opened in the game's log folder, replacing an earlier file, when the "log"
    // setting is on; a file that cannot be opened leaves the client working unlogged.
    CHttpClient(std::string baseUrl, const std::string& logFileName);
    // Releases every pending and completed request; transfers still running end unseen.
    virtual ~CHttpClient();
    CHttpClient(const CHttpClient&) = delete;
    CHttpClient& operator=(const CHttpClient&) = delete;

    // Queue, then dispatch (outside the lock) to `url`, or to the base URL. With the HTTP-off switch
    // set, or when the transfer cannot start, nothing goes out: the request is finished with status 0
    // and delivered at the next Poll. The tag names the kind of request for derived clients.
    virtual void SendTo(const std::string& url, const std::shared_ptr<CHttpRequest>& request,
                        const std::string& tag);
    virtual void Send(const std::shared_ptr<CHttpRequest>& request, const std::string& tag);
    // The same for a statistics request (CHttpRequest::DispatchStatistics); the HTTP-off switch holds.
    void SendStatistics(const std::string& url, const std::shared_ptr<CHttpRequest>& request,
                        const std::string& tag);
    // Main thread: delivers every completed request, in completion order: the finished requests are
    // taken under the lock in one go and delivered with it let go, so reply hooks and completion
    // functions may Send, Poll, CancelAll or destroy the client; requests finishing meanwhile are
    // delivered by the same call.
    virtual void Poll();
    // Forgets every pending and completed request; none is delivered. Running transfers go on unseen.
    virtual void CancelAll();

    // Called by a request on the HTTP worker when its transfer finished.
    void OnRequestFinished(CHttpRequest* request) { m_Core->OnRequestFinished(request); }
    // Writes "HTTP Request: " and the text (logging on only).
    void LogRequest(const std::string& text);
    bool IsLogging() const { return m_Core->logEnabled; }

    const std::string& GetBaseUrl() const { return m_BaseUrl; }
    // Requests sent and not yet delivered or cancelled.
    size_t PendingCount() const;
    // Requests whose transfer finished and that wait for Poll.
    size_t CompletedCount() const;

private:
    friend class CHttpRequest;
    // Queues the request, then starts it with `dispatch` outside the lock.
    void Queue(const std::shared_ptr<CHttpRequest>& request,
               bool (*dispatch)(CHttpRequest&, const std::string&), const std::string& url);
    const std::shared_ptr<detail::HttpClientCore>& Core() const { return m_Core; }

    std::string m_BaseUrl;
    std::shared_ptr<detail::HttpClientCore> m_Core;
};

// "HTTP Response: code=<code>, payload: <bytes>" and a line break, flushed.
void LogHttpResponse(std::ostream& stream, int32_t code, const char* payload, uint32_t length);

// The process-wide HTTP-off switch: while set, no game request goes out (each fails at the next Poll).
// A change shows the message box "HttpClient is OFF" or "HttpClient is ON"; setting the value it
// already has shows nothing.
void SetHttpClientOff(bool off);
bool IsHttpClientOff();

} // namespace game
