/*
 * Serves scripted HTTP/1.1 replies on a loopback port, plain or over TLS. AcceptLoop has its own
 * thread and starts a Serve thread for each connection it admits; Serve reads a request, logs it,
 * asks Find for the reply, plays that reply with its delays and faults, and completes the log
 * entry. m_Mutex guards the routes, the log, the workers and the stop flag, while m_Changed wakes
 * both WaitForAnswered and threads that sleep in a delay. Handlers and the observer run without
 * the lock. Stop joins all threads before the destructor frees what they use.
 */
#include "testing/httpserver/TestHttpServer.h"

#include "os/file.h"
#include "os/thread.h"
#include "testing/httpserver/TestCertificates.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support
{
namespace
{

// The casts matter: std::tolower is undefined for a negative char, which a byte above 0x7F can be.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Trailing CR and LF go too, but at the front just blanks and tabs. A string of blanks gives "".
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

// A status not listed, such as 413, gets the neutral word "Status" unless the reply brings its own
// reason.
const char* Reason(int status)
{
    switch (status)
    {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Throws instead of returning "", so that a wrong certificate path is named in the error.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Expects the server certificate first in certPem, with its chain behind it. The caller owns the
// returned context.
SSL_CTX* MakeServerContext(const TestIdentity& identity)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx)
        throw std::runtime_error("SSL_CTX_new failed");
    BIO* certs = BIO_new_mem_buf(identity.certPem.data(), static_cast<int>(identity.certPem.size()));
    X509* leaf = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr);
    bool ok = leaf && SSL_CTX_use_certificate(ctx, leaf) == 1;
    // The context holds its own reference to the certificate, so this one is released; freeing
    // null does nothing.
    X509_free(leaf);
    while (X509* extra = PEM_read_bio_X509(certs, nullptr, nullptr, nullptr))
        SSL_CTX_add_extra_chain_cert(ctx, extra); // takes ownership
    // The loop ends when no further PEM block is found, which leaves an error in the thread's
    // OpenSSL queue. It is cleared so that it is not mistaken for the failure of a later call.
    ERR_clear_error();
    BIO_free(certs);
    BIO* keyBio = BIO_new_mem_buf(identity.keyPem.data(), static_cast<int>(identity.keyPem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The certificate is loaded before the key because OpenSSL then also refuses a key that does
    // not belong to it.
    ok = ok && key && SSL_CTX_use_PrivateKey(ctx, key) == 1;
    EVP_PKEY_free(key);
    BIO_free(keyBio);
    if (!ok)
    {
        SSL_CTX_free(ctx);
        throw std::runtime_error("cannot load the test server certificate");
    }
    return ctx;
}

// Single range "bytes=a-b", "bytes=a-" or "bytes=-n" against `size`; false when unsatisfiable or bad.
bool ParseRange(const std::string& header, size_t size, size_t& first, size_t& last)
{
    // With a size of 10, "bytes=2-4" gives 2 and 4, "bytes=7-" and "bytes=-3" both give 7 and 9,
    // and "bytes=5-99" is cut to 5 and 9. Both bounds are inclusive.
    const std::string prefix = "bytes=";
    if (header.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string spec = Trim(header.substr(prefix.size()));
    const size_t dash = spec.find('-');
    if (dash == std::string::npos || spec.find(',') != std::string::npos)
        return false;
    const std::string a = spec.substr(0, dash), b = spec.substr(dash + 1);
    auto number = [](const std::string& s, unsigned long long& out)
    {
        // Digits are checked first because strtoull would also take leading blanks and a sign.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::strtoull(s.c_str(), nullptr, 10);
        return true;
    };
    unsigned long long x = 0, y = 0;
    if (a.empty())
    {
        // The last y bytes: "bytes=-0" and an empty resource have none to give, while a y beyond
        // the size means the whole.
        if (!number(b, y) || y == 0 || size == 0)
            return false;
        first = y >= size ? 0 : size - static_cast<size_t>(y);
        last = size - 1;
        return true;
    }
    // This also refuses any start in an empty resource, so `size - 1` below cannot wrap.
    if (!number(a, x) || x >= size)
        return false;
    // `first` may be set although the end then proves bad, so the results count just when true is
    // returned.
    first = static_cast<size_t>(x);
    if (b.empty())
        last = size - 1;
    else if (!number(b, y) || y < x)
        return false;
    else
        last = std::min<size_t>(static_cast<size_t>(y), size - 1);
    return true;
}

// "METHOD target HTTP/1.x": a token, a target and the version, single spaces between them.
bool ParseRequestLine(const std::string& line, std::string& method, std::string& target)
{
    // For "GET /a HTTP/1.1" a is 3 and b is 6, so the target starts at 4 and is 6 - 3 - 1 = 2
    // long. An empty method, an empty target or a third space fails.
    const size_t a = line.find(' ');
    const size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (a == std::string::npos || b == std::string::npos || a == 0 || b == a + 1 ||
        line.find(' ', b + 1) != std::string::npos)
        return false;
    // The signs that HTTP allows in a method name besides letters and digits.
    static const std::string kTokenSigns = "!#$%&'*+-.^_`|~";
    for (size_t i = 0; i < a; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (!std::isalnum(c) && kTokenSigns.find(static_cast<char>(c)) == std::string::npos)
            return false;
    }
    const std::string version = line.substr(b + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return false;
    method = line.substr(0, a);
    target = line.substr(a + 1, b - a - 1);
    return true;
}

} // namespace

bool HttpLoggedRequest::HasHeader(const std::string& name) const
{
    return HeaderCount(name) > 0;
}

// The first of several equal names wins. An absent header and an empty one both give ""; HasHeader
// tells them apart.
std::string HttpLoggedRequest::Header(const std::string& name) const
{
    for (const auto& [n, v] : headers)
        if (EqualNoCase(n, name))
            return v;
    return {};
}

int HttpLoggedRequest::HeaderCount(const std::string& name) const
{
    int count = 0;
    for (const auto& h : headers)
        count += EqualNoCase(h.first, name) ? 1 : 0;
    return count;
}

// One client's stream, with the bytes read ahead of the parser. The Worker and the Serve thread
// share it, so the descriptor stays open, and its number cannot be reused, until both have let go;
// the one exception is a reset reply, which closes it under the lock.
struct TestHttpServer::Connection
{
    int fd = -1;
    SSL* ssl = nullptr;
    std::string pending;            // bytes read but not yet consumed
    std::atomic<bool> ended{false}; // its thread has nothing left to do but return
    int idleTimeoutMs = 0;          // a read that waits longer ends the connection; 0: no limit
    bool lineTooLong = false;       // the last ReadLine failed on its limit, not on the stream

    ~Connection()
    {
        // SSL_set_fd does not hand over the descriptor, so it is closed separately, after the TLS
        // state that refers to it.
        if (ssl)
            SSL_free(ssl);
        if (fd >= 0)
            ::close(fd);
    }

    // Appends what arrives to `pending`; false at the end of the stream or on an error.
    bool ReadMore()
    {
        // OpenSSL may already hold decrypted bytes of an earlier record. The socket would show
        // nothing then, and poll would wait for data that is already here.
        if (idleTimeoutMs > 0 && !(ssl && SSL_pending(ssl) > 0))
        {
            pollfd p{fd, POLLIN, 0};
            int n;
            do
                n = ::poll(&p, 1, idleTimeoutMs);
            while (n < 0 && errno == EINTR);
            if (n <= 0)
                return false; // idle too long (or the socket failed)
        }
        char buffer[16384];
        long n = ssl ? SSL_read(ssl, buffer, sizeof buffer) : ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        pending.append(buffer, static_cast<size_t>(n));
        return true;
    }

    // Loops because one call may take just a part. SSL_write has an int length, hence pieces of at
    // most 1 MiB. A size of 0 succeeds without a call.
    bool Write(const char* data, size_t size)
    {
        while (size > 0)
        {
            long n = ssl ? SSL_write(ssl, data, static_cast<int>(std::min<size_t>(size, 1 << 20)))
                         : ::send(fd, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }
    bool Write(const std::string& s) { return Write(s.data(), s.size()); }

    // Takes exactly `size` bytes into `out`.
    bool ReadExactly(size_t size, std::string& out)
    {
        // Bytes beyond `size`, such as the start of the next request, stay in `pending`. `out` is
        // appended to, which lets the chunked reader collect a body over several calls, and it is
        // untouched on failure.
        while (pending.size() < size)
            if (!ReadMore())
                return false;
        out.append(pending, 0, size);
        pending.erase(0, size);
        return true;
    }

    // A line of at most `limit` bytes, CR LF not counted.
    bool ReadLine(std::string& line, size_t limit = 65536)
    {
        lineTooLong = false;
        size_t end;
        while ((end = pending.find("\r\n")) == std::string::npos)
        {
            // One byte over the limit may still be a CR whose LF has not arrived. With a limit of
            // 10, 11 bytes can be a full line and its CR, but 12 bytes without CR LF cannot be a
            // permitted line.
            if (pending.size() > limit + 1)
            {
                lineTooLong = true;
                return false;
            }
            if (!ReadMore())
                return false;
        }
        // A line that arrived whole in one read never met the check in the loop.
        if (end > limit)
        {
            lineTooLong = true;
            return false;
        }
        line = pending.substr(0, end);
        pending.erase(0, end + 2);
        return true;
    }

    // True when the peer has closed its side (for stalls, which otherwise wait for the server's stop).
    bool PeerGone()
    {
        // A zero time-out makes this a mere look: nothing to read means that the peer is still
        // there.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            return false;
        char c;
        // Peeking leaves the byte for a later read. A result of 0 is an orderly close, and an
        // error other than "nothing there yet" counts as gone too.
        const long n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }
};

namespace
{
TestHttpServer::Options MakeOptions(TestHttpServer::Tls tls)
{
    TestHttpServer::Options options;
    options.tls = tls;
    return options;
}
} // namespace

// Ties a thread to its connection. It stays in m_Workers until ReapFinished or Stop takes it out
// and joins the thread.
struct TestHttpServer::Worker
{
    std::shared_ptr<Connection> conn;
    std::thread thread;
};

TestHttpServer::TestHttpServer(Tls tls) : TestHttpServer(MakeOptions(tls)) {}

// SIGPIPE is ignored for the whole process, because SSL_write and sendfile have no flag to
// suppress it per call. The acceptor thread starts last, since it uses the port, the TLS context
// and the limits at once.
TestHttpServer::TestHttpServer(const Options& options)
    : m_Tls(options.tls), m_Start(std::chrono::steady_clock::now())
{
    ::signal(SIGPIPE, SIG_IGN);
    m_KeepRequests = options.keepRequests;
    m_MaxBody = options.maxBodyBytes;
    m_MaxHeaderLines = options.maxHeaderLines;
    m_MaxHeaderBytes = options.maxHeaderBytes;
    m_IdleTimeoutMs = options.idleTimeoutMs;
    m_MaxConnections = options.maxConnections;
    // Both files are needed: if just one path is given, ReadTextFile throws on the empty other
    // one.
    if (!options.certificateFile.empty() || !options.keyFile.empty())
    {
        TestIdentity own{ReadTextFile(options.certificateFile), ReadTextFile(options.keyFile)};
        m_SslCtx = MakeServerContext(own);
        m_Tls = Tls::Trusted; // only marks the server as TLS; the identity is the given one
    }
    else if (options.tls != Tls::None)
    {
        const TestCertificates& certs = TestCertificates::Get();
        const TestIdentity& id = options.tls == Tls::Trusted     ? certs.trusted
                                 : options.tls == Tls::WrongHost ? certs.wrongHost
                                                                 : certs.untrusted;
        m_SslCtx = MakeServerContext(id);
    }
    // A constructor that throws runs no destructor, so the TLS context made above is freed by hand
    // here and again when mkdtemp fails.
    try
    {
        Listen(options);
    }
    catch (...)
    {
        if (m_SslCtx)
            SSL_CTX_free(static_cast<SSL_CTX*>(m_SslCtx));
        throw;
    }
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so the string
    // must be writable.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/obhttp-XXXXXX";
    if (!::mkdtemp(pattern.data()))
    {
        ::close(m_ListenFd);
        if (m_SslCtx)
            SSL_CTX_free(static_cast<SSL_CTX*>(m_SslCtx));
        throw std::runtime_error("mkdtemp failed");
    }
    m_Folder = pattern;
    m_CaFile = m_Folder + "/test-ca.pem";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server starts. It holds the test CA even when the server uses a given identity or no TLS.
    std::ofstream(m_CaFile, std::ios::binary) << TestCertificates::Get().caPem;
    m_Acceptor = std::thread([this] { AcceptLoop(); });
}

// Port 0 lets the kernel choose; getsockname then reads back the real number for m_Port.
void TestHttpServer::Listen(const Options& options)
{
    m_ListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_ListenFd < 0)
        throw std::runtime_error(std::string("cannot make a socket: ") + std::strerror(errno));
    // Lets a fixed port be bound again while old connections on it are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(m_ListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(options.port);
    socklen_t len = sizeof addr;
    if (::bind(m_ListenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(m_ListenFd, SOMAXCONN) != 0 ||
        ::getsockname(m_ListenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(m_ListenFd);
        m_ListenFd = -1;
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options.port) + ": " +
                                 std::strerror(error));
    }
    m_Port = ntohs(addr.sin_port);
}

// Stop comes first: it joins the threads that use the TLS context.
TestHttpServer::~TestHttpServer()
{
    Stop();
    if (m_SslCtx)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_SslCtx));
    std::error_code ec;
    std::filesystem::remove_all(m_Folder, ec);
}

std::string TestHttpServer::Url(const std::string& target) const
{
    return std::string(m_Tls == Tls::None ? "http" : "https") + "://127.0.0.1:" + std::to_string(m_Port) +
           target;
}

// The reply is captured by value, so each request gets a fresh copy that Serve can alter.
void TestHttpServer::Route(const std::string& path, HttpReply reply)
{
    Route(path, HttpHandler([reply](const HttpLoggedRequest&) { return reply; }));
}

// Replaces an earlier handler for the same path, also while the server runs. A request that has
// passed Find keeps the old one, since Find copies it.
void TestHttpServer::Route(const std::string& path, HttpHandler handler)
{
    std::lock_guard lock(m_Mutex);
    m_Routes[path] = std::move(handler);
}

void TestHttpServer::RoutePrefix(const std::string& prefix, HttpHandler handler)
{
    std::lock_guard lock(m_Mutex);
    m_PrefixRoutes[prefix] = std::move(handler);
}

void TestHttpServer::SetObserver(HttpObserver observer)
{
    std::lock_guard lock(m_Mutex);
    m_Observer = std::move(observer);
}

// Returns a copy, which stays valid while connections go on adding to the log.
std::vector<HttpLoggedRequest> TestHttpServer::Requests() const
{
    std::lock_guard lock(m_Mutex);
    return m_Log;
}

size_t TestHttpServer::RequestCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_Log.size();
}

// An entry counts once its endMs is no longer negative, which `finish` in Serve brings about. Just
// entries still in the log count, so with a keepRequests limit of 5 waiting for 6 runs into the
// time-out, and ClearRequests starts the count anew.
bool TestHttpServer::WaitForAnswered(size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&]
                              {
                                  return std::count_if(m_Log.begin(), m_Log.end(),
                                                       [](const auto& r)
                                                       { return r.endMs >= 0; }) >= static_cast<long>(count);
                              });
}

// The request numbers go on from where they were, so a request still being answered finds no entry
// with its id and cannot mark another one.
void TestHttpServer::ClearRequests()
{
    std::lock_guard lock(m_Mutex);
    m_Log.clear();
}

int TestHttpServer::ConnectionCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_ConnectionSerial;
}

// Milliseconds since the server was made, on a steady clock, so that a change of the system time
// does not distort differences.
double TestHttpServer::NowMs() const
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_Start).count();
}

// True when the whole time passed, false as soon as the server stops. m_Changed is also notified
// for log changes; the predicate makes those wake-ups go back to waiting.
bool TestHttpServer::SleepUnlessStopped(int ms)
{
    std::unique_lock lock(m_Mutex);
    return !m_Changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_Stopping; });
}

// The order matters. The flag and the notification end running delays, the shutdown of the
// listener wakes accept4, and joining the acceptor ensures that no new worker appears. Then the
// connections are shut down, which ends blocked reads and writes, and their threads are joined.
void TestHttpServer::Stop()
{
    {
        std::lock_guard lock(m_Mutex);
        // A second call, such as the destructor's after an explicit Stop, has nothing left to do.
        if (m_Stopping && !m_Acceptor.joinable())
            return;
        m_Stopping = true;
    }
    m_Changed.notify_all();
    if (m_ListenFd >= 0)
        ::shutdown(m_ListenFd, SHUT_RDWR);
    if (m_Acceptor.joinable())
        m_Acceptor.join();
    if (m_ListenFd >= 0)
        ::close(m_ListenFd);
    m_ListenFd = -1;
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(m_Mutex);
        // The descriptors are still open or -1 here: the workers keep their connections alive, and
        // a reset reply closes its own under this same lock.
        for (auto& w : m_Workers)
            ::shutdown(w->conn->fd, SHUT_RDWR);
        // Swapped out so that the joins run without the lock, which the Serve threads need to
        // finish their log entries.
        workers.swap(m_Workers);
    }
    for (auto& w : workers)
        w->thread.join();
}

// Joins the threads whose connections are over, so that a long run does not pile them up. They are
// moved out under the lock and joined outside it; as `ended` is the last thing Serve sets, the
// wait is short.
void TestHttpServer::ReapFinished()
{
    std::vector<std::unique_ptr<Worker>> ended;
    {
        std::lock_guard lock(m_Mutex);
        // Workers still running go to the front and the ended ones to the back; their order does
        // not matter.
        auto keep = std::partition(m_Workers.begin(), m_Workers.end(),
                                   [](const std::unique_ptr<Worker>& w) { return !w->conn->ended; });
        std::move(keep, m_Workers.end(), std::back_inserter(ended));
        m_Workers.erase(keep, m_Workers.end());
    }
    for (auto& w : ended)
        w->thread.join();
}

void TestHttpServer::AcceptLoop()
{
    os::SetCurrentThreadName("testsrv-accept");
    for (;;)
    {
        // Reaping follows each return of accept4, so an ended worker may stay until the next
        // connection or until Stop.
        const int fd = ::accept4(m_ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        ReapFinished();
        std::lock_guard lock(m_Mutex);
        // Stop wakes accept4 by shutting the listener down, so the flag is checked before the
        // result is judged. A connection that slipped in at that moment is closed unserved.
        if (m_Stopping)
        {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        if (fd < 0)
        {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        // The ended workers were reaped just above, so this counts connections that were still in
        // use a moment ago.
        if (m_MaxConnections > 0 && m_Workers.size() >= m_MaxConnections)
        {
            // Refused without a thread; the connections already served go on. A TLS peer gets no
            // plain-text answer, only the close.
            if (!m_SslCtx)
            {
                static const char kBusy[] =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                ::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            ::close(fd);
            continue;
        }
        // Without this, small pieces of a reply could be held back until the client acknowledges
        // earlier ones, which would blur the scripted delays.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto worker = std::make_unique<Worker>();
        worker->conn = std::make_shared<Connection>();
        worker->conn->fd = fd;
        worker->conn->idleTimeoutMs = m_IdleTimeoutMs;
        // The lambda holds its own share of the connection. Serve needs m_Mutex at its start and
        // so waits until the worker is stored and this pass has released the lock.
        worker->thread = std::thread([this, conn = worker->conn] { Serve(conn); });
        m_Workers.push_back(std::move(worker));
    }
}

// An exact path goes before any prefix. The handler is copied under the lock and called after it
// is released, so it may itself call Route or Requests, and a slow one does not hold up other
// connections.
HttpReply TestHttpServer::Find(const HttpLoggedRequest& request)
{
    HttpHandler handler;
    {
        std::lock_guard lock(m_Mutex);
        auto it = m_Routes.find(request.path);
        if (it != m_Routes.end())
            handler = it->second;
        else
        {
            size_t best = 0;
            // The longest matching prefix wins: with "/a" and "/a/b", a request for "/a/b/c" goes
            // to "/a/b". Testing `!handler` lets an empty prefix match as well, whose length 0 is
            // never greater than `best`.
            for (const auto& [prefix, h] : m_PrefixRoutes)
                if (request.path.compare(0, prefix.size(), prefix) == 0 && (!handler || prefix.size() > best))
                {
                    handler = h;
                    best = prefix.size();
                }
        }
    }
    if (!handler)
        return HttpReply(404, "not found");
    return handler(request);
}

// Runs one connection from its first byte to its end, with several requests on it if both sides
// keep it open. Early exits jump to `done`. Once a request is logged, each way out calls `finish`
// first, as WaitForAnswered would otherwise miss it.
void TestHttpServer::Serve(std::shared_ptr<Connection> conn)
{
    os::SetCurrentThreadName("testsrv-conn");
    int serial;
    {
        std::lock_guard lock(m_Mutex);
        serial = ++m_ConnectionSerial;
    }
    if (m_SslCtx)
    {
        conn->ssl = SSL_new(static_cast<SSL_CTX*>(m_SslCtx));
        SSL_set_fd(conn->ssl, conn->fd);
        // A client that refuses the certificate ends here. It has its connection number already,
        // so ConnectionCount includes it although no request is logged.
        if (SSL_accept(conn->ssl) != 1)
        {
            ERR_clear_error();
            ::shutdown(conn->fd, SHUT_RDWR);
            conn->ended = true;
            return;
        }
    }

    for (;;)
    {
        // Request line and headers, within the header bounds.
        HttpLoggedRequest req;
        std::string line;
        size_t headerBytes = 0, headerLines = 0;
        const auto headersTooLarge = [&]
        {
            conn->Write("HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n");
        };
        do
        {
            // When the client closed the stream or stayed idle too long there is nobody to answer,
            // so just the exceeded limit gets a reply.
            if (!conn->ReadLine(line, m_MaxHeaderBytes))
            {
                if (conn->lineTooLong)
                    headersTooLarge();
                goto done;
            }
        } while (line.empty()); // tolerate stray CR LF between requests
        if (!ParseRequestLine(line, req.method, req.target))
        {
            conn->Write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            goto done;
        }
        // The request line counts towards the header limit, with 2 bytes for its CR LF.
        headerBytes = line.size() + 2;
        for (;;)
        {
            // Each line gets what is left of the limit. With a maximum of 100, a request line of
            // 99 bytes counts as 101, and a plain subtraction would wrap to a huge limit; clamped,
            // 0 is left and just the empty line that ends the headers still passes.
            if (!conn->ReadLine(line, m_MaxHeaderBytes - std::min(headerBytes, m_MaxHeaderBytes)))
            {
                if (conn->lineTooLong)
                    headersTooLarge();
                goto done;
            }
            if (line.empty())
                break;
            headerBytes += line.size() + 2;
            if (++headerLines > m_MaxHeaderLines || headerBytes > m_MaxHeaderBytes)
            {
                headersTooLarge();
                goto done;
            }
            const size_t colon = line.find(':');
            // A line without a colon is dropped. Repeated names are kept in order, which
            // HeaderCount relies on.
            if (colon != std::string::npos)
                req.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
        // Without a "?" q is npos, and substr then takes the whole target as the path.
        const size_t q = req.target.find('?');
        req.path = req.target.substr(0, q);
        req.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);

        // Body.
        bool tooLarge = false;
        // Such a client holds its body back until it sees this answer, so it must go out before
        // the body is read.
        if (EqualNoCase(req.Header("Expect"), "100-continue") &&
            !conn->Write("HTTP/1.1 100 Continue\r\n\r\n"))
            goto done;
        if (EqualNoCase(req.Header("Transfer-Encoding"), "chunked"))
        {
            for (;;)
            {
                if (!conn->ReadLine(line))
                    goto done;
                // The size is hexadecimal, and strtoul stops at the first other sign, so an
                // extension is ignored: "1a;x=y" means 26 bytes.
                const size_t size = std::strtoul(line.c_str(), nullptr, 16);
                if (size == 0)
                {
                    // Trailer lines after the last chunk are read and dropped up to the empty
                    // line, or they would be taken for the next request.
                    do
                        if (!conn->ReadLine(line))
                            goto done;
                    while (!line.empty());
                    break;
                }
                // The chunk's size is compared alone first, so that a huge declared one cannot
                // wrap the sum. A maximum of 0 means no limit.
                if (m_MaxBody > 0 && (size > m_MaxBody || req.body.size() + size > m_MaxBody))
                {
                    tooLarge = true;
                    req.body.clear();
                    break;
                }
                // The CR LF behind each chunk goes into a string of its own to keep it out of the
                // body.
                std::string crlf;
                if (!conn->ReadExactly(size, req.body) || !conn->ReadExactly(2, crlf))
                    goto done;
            }
        }
        else if (req.HasHeader("Content-Length"))
        {
            const size_t size = std::strtoull(req.Header("Content-Length").c_str(), nullptr, 10);
            // An oversized body is not read at all, just refused by what it declares.
            if (m_MaxBody > 0 && size > m_MaxBody)
                tooLarge = true;
            else if (!conn->ReadExactly(size, req.body))
                goto done;
        }

        long long id;
        {
            // Logged before the handler runs, so a handler that calls Requests finds its own
            // request there, still unfinished.
            std::lock_guard lock(m_Mutex);
            req.connection = serial;
            req.startMs = NowMs();
            id = req.id = ++m_RequestSerial;
            m_Log.push_back(req);
            // Drops the oldest entries so that the newest m_KeepRequests remain.
            if (m_KeepRequests > 0 && m_Log.size() > m_KeepRequests)
                m_Log.erase(m_Log.begin(), m_Log.end() - static_cast<long>(m_KeepRequests));
        }
        m_Changed.notify_all();

        HttpReply reply = tooLarge ? HttpReply(413, "request body too large") : Find(req);
        // The rest of the refused body is still in the stream and would be parsed as the next
        // request, so the connection must close.
        if (tooLarge)
            reply.close = true;
        // A stall behind "Content-Length: 0" would be a complete reply: leave the length open instead.
        if (reply.stall && reply.body.empty() && reply.file.empty())
            reply.contentLength = false;
        // Without a declared length the end of the stream marks the end of the body, so such a
        // connection cannot be kept.
        bool keep = !reply.close && reply.contentLength;
        bool ok = true;
        int sentStatus = 0;
        long long sentBytes = 0;
        // Completes the request's log entry, wakes the waiters and tells the observer. sentStatus
        // and sentBytes are captured by reference and thus show what had gone out when it is
        // called. The observer is copied under the lock and called outside it, so it may call back
        // into the server.
        auto finish = [&]
        {
            HttpLoggedRequest done = req;
            HttpObserver observer;
            {
                std::lock_guard lock(m_Mutex);
                done.endMs = NowMs();
                done.status = sentStatus;
                done.bytes = sentBytes;
                // Found by id: ClearRequests or the limit may have removed it meanwhile.
                for (auto it = m_Log.rbegin(); it != m_Log.rend(); ++it)
                    if (it->id == id)
                    {
                        it->endMs = done.endMs;
                        it->status = done.status;
                        it->bytes = done.bytes;
                        break;
                    }
                observer = m_Observer;
            }
            m_Changed.notify_all();
            if (observer)
            {
                done.id = id;
                observer(done);
            }
        };

        if (reply.silent)
        {
            // Checks every 20 ms whether the server stops or the client leaves. Nothing was sent,
            // so the entry is finished with status 0.
            while (SleepUnlessStopped(20) && !conn->PeerGone())
            {
            }
            finish();
            goto done;
        }
        if (reply.reset)
        {
            {
                // Under the lock that Stop takes to shut the connections down, so that it never
                // meets the number of a closed descriptor reused.
                std::lock_guard lock(m_Mutex);
                // Lingering switched on with a time of 0 makes close send a reset instead of an
                // orderly end.
                const linger abort{1, 0};
                ::setsockopt(conn->fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                ::close(conn->fd);
                // Tells the destructor and the code at `done` that there is no descriptor left to
                // touch.
                conn->fd = -1;
            }
            finish();
            goto done;
        }
        if (reply.headerDelayMs > 0 && !SleepUnlessStopped(reply.headerDelayMs))
        {
            finish();
            goto done;
        }

        // The body is either the scripted text or a window [offset, offset + size) of a file, sent
        // piece by piece: over plain TCP the kernel moves the file's pages into the socket
        // (sendfile), as a deployed server does; over TLS each piece is read and written.
        std::string body = reply.body;
        std::ifstream file;
        os::File sentFile; // the file sendfile reads
        bool fromFile = false;
        size_t bodyOffset = 0, bodySize = body.size();
        std::vector<std::string> extra;
        if (!reply.file.empty())
        {
            std::error_code ec;
            const bool regular = std::filesystem::is_regular_file(reply.file, ec);
            if (regular && conn->ssl == nullptr)
                sentFile.Open(reply.file, os::OpenMode::Read);
            else if (regular)
                file.open(reply.file, std::ios::binary);
            const auto size = regular ? std::filesystem::file_size(reply.file, ec) : 0;
            if ((sentFile.IsOpen() || file.is_open()) && !ec)
            {
                fromFile = true;
                body.clear();
                bodySize = static_cast<size_t>(size);
                if (reply.ranges)
                    extra.push_back("Accept-Ranges: bytes");
            }
            else
            {
                // The script's reason belonged to its own status, so it is cleared and Reason
                // supplies the one for 404.
                reply.status = 404;
                reply.reason.clear();
                body = "no such file";
                bodySize = body.size();
            }
        }
        // If-Range: a range of another version than the one the client names is answered whole.
        bool rangeOfThisVersion = true;
        if (reply.ifRange && req.HasHeader("If-Range"))
        {
            // The client's value must equal the scripted ETag or Last-Modified line as text; dates
            // are not compared by time. If neither matches, the Range header is ignored and the
            // whole body goes out with the scripted status.
            const std::string wanted = req.Header("If-Range");
            rangeOfThisVersion = false;
            for (const auto& l : reply.headerLines)
            {
                const size_t colon = l.find(':');
                if (colon == std::string::npos)
                    continue;
                const std::string name = Trim(l.substr(0, colon));
                if ((EqualNoCase(name, "ETag") || EqualNoCase(name, "Last-Modified")) &&
                    Trim(l.substr(colon + 1)) == wanted)
                    rangeOfThisVersion = true;
            }
        }
        // Applies to scripted text and files alike, but not to a reply whose status is something
        // other than 200, such as the 404 set above.
        if (reply.ranges && reply.status == 200 && req.HasHeader("Range") && rangeOfThisVersion)
        {
            size_t first = 0, last = 0;
            const size_t total = bodySize;
            if (ParseRange(req.Header("Range"), total, first, last))
            {
                reply.status = 206;
                // For "bytes=200-299" of 1000 bytes the window starts at 200 and is 299 - 200 + 1
                // = 100 long, announced as "bytes 200-299/1000".
                bodyOffset = first;
                bodySize = last - first + 1;
                extra.push_back("Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) +
                                "/" + std::to_string(total));
            }
            else
            {
                reply.status = 416;
                fromFile = false;
                body.clear();
                bodySize = 0;
                extra.push_back("Content-Range: bytes */" + std::to_string(total));
            }
            reply.reason.clear();
        }
        // Replies with these statuses have no body by the HTTP rules, so neither a computed length
        // nor a body is sent.
        const bool noBody =
            reply.status == 204 || reply.status == 304 || (reply.status >= 100 && reply.status < 200);
        // A HEAD reply still declares the length that a GET would have; just the body is left out.
        const bool head = req.method == "HEAD";

        std::string headers = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                              (reply.reason.empty() ? Reason(reply.status) : reply.reason) + "\r\n";
        // A Content-Length among the scripted lines replaces the computed one, so the declared
        // length can differ from what is sent.
        bool hasLength = false;
        for (const auto& l : reply.headerLines)
        {
            headers += l + "\r\n";
            const size_t colon = l.find(':');
            if (colon != std::string::npos && EqualNoCase(Trim(l.substr(0, colon)), "Content-Length"))
                hasLength = true;
        }
        for (const auto& l : extra)
            headers += l + "\r\n";
        if (reply.contentLength && !hasLength && !noBody)
            headers += "Content-Length: " + std::to_string(bodySize) + "\r\n";
        if (!keep)
            headers += "Connection: close\r\n";
        headers += "\r\n";
        // If the headers cannot be written sentStatus stays 0, and the log shows that no reply
        // went out.
        ok = conn->Write(headers);
        if (ok)
            sentStatus = reply.status;

        // The headers are out and the body is withheld until the client leaves or the server
        // stops.
        if (ok && reply.stall)
        {
            while (SleepUnlessStopped(20) && !conn->PeerGone())
            {
            }
            finish();
            goto done;
        }
        if (ok && !head && !noBody)
        {
            if (reply.bodyDelayMs > 0 && !SleepUnlessStopped(reply.bodyDelayMs))
            {
                finish();
                goto done;
            }
            size_t limit = bodySize;
            bool drop = false;
            // A negative dropAfter means no drop, and a value at or beyond the body's size changes
            // nothing. With 10 bytes and dropAfter 4, four bytes follow headers that declare 10.
            if (reply.dropAfter >= 0 && static_cast<size_t>(reply.dropAfter) < limit)
            {
                limit = static_cast<size_t>(reply.dropAfter);
                drop = true;
            }
            constexpr size_t kFilePiece = 256 * 1024;
            // Without a chunkSize a file goes out in pieces of 256 KiB and text in a single one. A
            // body of 10 bytes with chunkSize 4 goes out as 4, 4 and 2.
            const size_t piece = reply.chunkSize > 0 ? reply.chunkSize
                                 : fromFile          ? kFilePiece
                                                     : std::max<size_t>(limit, 1);
            if (fromFile && !sentFile.IsOpen())
                file.seekg(static_cast<std::streamoff>(bodyOffset));
            std::string buffer;
            for (size_t sent = 0; ok && sent < limit; sent += piece)
            {
                const size_t n = std::min(piece, limit - sent);
                // The delay lies between pieces, so none comes before the first. A stop during it
                // ends the reply like a failed write.
                if (sent > 0 && reply.chunkDelayMs > 0 && !SleepUnlessStopped(reply.chunkDelayMs))
                    ok = false;
                else if (fromFile && sentFile.IsOpen())
                {
                    off_t at = static_cast<off_t>(bodyOffset + sent);
                    // sendfile may move less than asked and advances `at` by what it moved. A
                    // result of 0, as from a file that has shrunk, ends the reply instead of
                    // looping for ever.
                    for (size_t left = n; ok && left > 0;)
                    {
                        const ssize_t moved = ::sendfile(conn->fd, sentFile.Descriptor(), &at, left);
                        ok = moved > 0;
                        left -= ok ? static_cast<size_t>(moved) : 0;
                    }
                }
                else if (fromFile)
                {
                    buffer.resize(n);
                    ok = static_cast<bool>(file.read(buffer.data(), static_cast<std::streamsize>(n))) &&
                         conn->Write(buffer.data(), n);
                }
                else
                    ok = conn->Write(body.data() + bodyOffset + sent, n);
                // Counts whole pieces, so one that broke off midway is missing from the logged
                // bytes.
                if (ok)
                    sentBytes += static_cast<long long>(n);
            }
            // Makes the connection close below even when it was to be kept, which the client sees
            // as a body cut short.
            if (drop)
                ok = false;
        }
        finish();
        if (!ok || !keep)
            break;
    }
done:
    // The descriptor itself is closed later, when the worker is reaped, so the shutdown is what
    // lets the client see the end now. After a reset it is -1.
    if (conn->fd >= 0)
        ::shutdown(conn->fd, SHUT_RDWR);
    // Must come last: from here on ReapFinished may join this thread.
    conn->ended = true;
}

std::string GzipForTest(const std::string& data)
{
    z_stream zs{};
    // The window bits of 31 are 15, the largest window, plus 16, which asks zlib for a gzip header
    // and trailer.
    if (deflateInit2(&zs, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives the worst case for this input, so a single deflate call with Z_FINISH has
    // room enough. The string is then cut to the bytes really written.
    std::string out(deflateBound(&zs, static_cast<uLong>(data.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int ret = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (ret != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

} // namespace testing_support
