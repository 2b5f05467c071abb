#pragma once
// A scriptable HTTP/1.1 server for tests, plain or TLS, on 127.0.0.1 and a free port.
//
// Each path (the request target without its query) gets a scripted reply: status, header lines written
// exactly as given, a body or a file (with single byte ranges answered 206 + Content-Range unless
// switched off), delays, a stall, no answer at all, pacing and a connection dropped after N body bytes. A
// handler may also serve every path below a prefix. Every request is logged with its method, target, headers,
// body, connection, times, status and body bytes sent. Nothing is ever compressed by the server
// itself: a test that wants a gzip reply scripts the packed body and its header.
// One thread per connection, up to a limit; connections are kept alive unless the reply says
// otherwise. Files are streamed from disk, so large files cost no memory; threads of closed
// connections are reaped. Requests are bounded (header lines and bytes, an idle time-out), and a
// request line that is not HTTP gets 400.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support
{

struct HttpLoggedRequest
{
    std::string method;
    std::string target;                                       // as sent: path and query
    std::string path;                                         // target up to "?"
    std::string query;                                        // after "?", empty when none
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::string body;                                         // de-chunked
    int connection = 0;                                       // serial of the connection it came on, from 1
    long long id = 0;                                         // serial of the request, from 1
    double startMs = 0;                                       // request complete, since the server started
    double endMs = -1;   // reply fully sent (or dropped); -1 while in progress
    int status = 0;      // status line sent; 0 while in progress or when nothing was sent
    long long bytes = 0; // body bytes sent

    bool HasHeader(const std::string& name) const;     // case-insensitive
    std::string Header(const std::string& name) const; // first value, "" when missing
    int HeaderCount(const std::string& name) const;
};

struct HttpReply
{
    int status = 200;
    std::string reason;                   // default: the usual phrase for `status`
    std::vector<std::string> headerLines; // written verbatim, without CR LF ("X-B:23" stays as it is)
    std::string body;
    std::string file;          // when set, the file's bytes replace `body` (read as they are sent)
    bool ranges = true;        // answer "Range: bytes=..." of body/file with 206 or 416 (a request
                               // whose If-Range is not this reply's ETag or Last-Modified line gets
                               // the whole body)
    bool ifRange = true;       // false: If-Range is ignored, as by a server that does not know it
    bool contentLength = true; // false: no Content-Length, the body ends at the close
    bool close = false;        // "Connection: close" and close after the reply
    int headerDelayMs = 0;     // before the status line
    int bodyDelayMs = 0;       // between the headers and the body
    bool stall = false;        // after the headers, send nothing more until stop or hang-up
                               // (with no body scripted, no Content-Length is announced)
    bool silent = false;       // take the request and send nothing at all, not even the status
                               // line, until stop or hang-up: a server that never answers
    long long dropAfter = -1;  // close the connection after this many body bytes
    bool reset = false;        // answer nothing: the connection is reset (RST), as by a server or a
                               // proxy that is going down; logged with status 0
    size_t chunkSize = 0;      // with chunkDelayMs: send the body in pieces of this size
    int chunkDelayMs = 0;

    HttpReply() = default;
    HttpReply(int status_, std::string body_) : status(status_), body(std::move(body_)) {}
    HttpReply& Header(const std::string& name, const std::string& value)
    {
        headerLines.push_back(name + ": " + value);
        return *this;
    }
};

using HttpHandler = std::function<HttpReply(const HttpLoggedRequest&)>;
// Told of every answered request, on the connection's thread, with no lock of the server held.
using HttpObserver = std::function<void(const HttpLoggedRequest&)>;

class TestHttpServer
{
public:
    enum class Tls
    {
        None,
        Trusted,   // certificate for 127.0.0.1/localhost from the test CA
        WrongHost, // from the test CA, but for another host name
        Untrusted  // for 127.0.0.1/localhost from a CA nobody trusts
    };

    struct Options
    {
        Tls tls = Tls::None;
        uint16_t port = 0;           // 0: a free port
        std::string certificateFile; // with keyFile: serve TLS with this PEM chain (leaf first)
        std::string keyFile;         // PEM private key of the certificate
        size_t keepRequests = 0;     // keep only the last N requests in Requests(); 0: all
        size_t maxBodyBytes = 0;     // a longer request body is answered 413 and closed; 0: no limit
        // Bounds that keep a hostile local peer from stopping or exhausting the server. A request
        // with more header lines or header bytes (request line included) is answered 431 and closed;
        // a connection that sends nothing for idleTimeoutMs while the server waits for a request or
        // its body is closed; a connection beyond maxConnections is answered 503 and closed at once,
        // without a thread of its own.
        size_t maxHeaderLines = 100;
        size_t maxHeaderBytes = 65536;
        int idleTimeoutMs = 30000;
        size_t maxConnections = 1024;
    };

    explicit TestHttpServer(Tls tls = Tls::None);
    // Throws std::runtime_error with the reason (such as "Address already in use") when it cannot
    // listen or load the certificate.
    explicit TestHttpServer(const Options& options);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    uint16_t Port() const { return m_Port; }
    // "http://127.0.0.1:<port>" or "https://..." followed by `target` (which should start with "/").
    std::string Url(const std::string& target = "/") const;
    // A PEM file holding the test CA, for clients that trust it; lives as long as the server.
    const std::string& CaFile() const { return m_CaFile; }

    // Unscripted paths get 404 "not found". An exact route wins over prefix routes; among prefix
    // routes the longest matching prefix wins.
    void Route(const std::string& path, HttpReply reply);
    void Route(const std::string& path, HttpHandler handler);
    void RoutePrefix(const std::string& prefix, HttpHandler handler);
    void SetObserver(HttpObserver observer);

    std::vector<HttpLoggedRequest> Requests() const;
    size_t RequestCount() const;
    // True once at least `count` requests have been fully answered (endMs set) within `timeoutMs`.
    bool WaitForAnswered(size_t count, int timeoutMs) const;
    void ClearRequests();
    int ConnectionCount() const;

    // Closes the listener and every connection and joins their threads; the destructor calls it.
    void Stop();

private:
    struct Connection;
    struct Worker;
    void Listen(const Options& options);
    void ReapFinished();
    void AcceptLoop();
    void Serve(std::shared_ptr<Connection> conn);
    bool SleepUnlessStopped(int ms);
    HttpReply Find(const HttpLoggedRequest& request);
    double NowMs() const;

    Tls m_Tls;
    void* m_SslCtx = nullptr;
    int m_ListenFd = -1;
    uint16_t m_Port = 0;
    std::string m_Folder, m_CaFile;
    std::chrono::steady_clock::time_point m_Start;

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    bool m_Stopping = false;
    std::map<std::string, HttpHandler> m_Routes;
    std::map<std::string, HttpHandler> m_PrefixRoutes;
    HttpObserver m_Observer;
    size_t m_KeepRequests = 0;
    size_t m_MaxBody = 0;
    size_t m_MaxHeaderLines = 0;
    size_t m_MaxHeaderBytes = 0;
    int m_IdleTimeoutMs = 0;
    size_t m_MaxConnections = 0;
    std::vector<HttpLoggedRequest> m_Log;
    std::vector<std::unique_ptr<Worker>> m_Workers;
    int m_ConnectionSerial = 0;
    long long m_RequestSerial = 0;
    std::thread m_Acceptor;
};

// Gzip-packs `data` (the server never does it itself); for scripting compressed replies.
std::string GzipForTest(const std::string& data);

} // namespace testing_support
