#pragma once
// Debian's nginx serving a folder on 127.0.0.1 at a free port, with a configuration, logs and pid file
// of its own in a temporary prefix folder: a real server for the tests and benchmarks whose outcome
// depends on how a server answers (ranges, validators, If-Range, what a request costs).
//
// One process (no master) unless worker processes are asked for, so it runs with the caller's rights
// and reads the caller's folders; it ends with the object, workers and all. Every answered request is
// in the access log, read back by Requests().

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{

struct NginxLoggedRequest
{
    std::string method;
    std::string target;
    int status = 0;
    long long bodyBytes = 0; // body bytes sent (up to where the client hung up)
    std::string range;       // the request's Range header, "" when none
    std::string ifRange;     // the request's If-Range header, "" when none
    double startMs = 0;      // when its first byte arrived, ms of the system clock (ms resolution)
    double endMs = 0;        // when it was logged (its reply sent or the client gone)
};

class NginxServer
{
public:
    // The nginx program, "" when it is not installed (scripts/install-deps installs it).
    static std::string Program();

    // Serves the files below `root`; `serverLines` are added to the server block as they stand (such
    // as "limit_rate 1m;"). `workers` > 0 runs a master with that many worker processes, as a
    // deployed nginx does (Debian's configuration has one per core), instead of the one process.
    // Throws std::runtime_error with nginx's own error log when it cannot start.
    explicit NginxServer(const std::string& root, std::string serverLines = std::string(), unsigned workers = 0);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    uint16_t Port() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by `target` (which should start with "/").
    std::string Url(const std::string& target) const;

    // The requests answered so far, in the order nginx finished them.
    std::vector<NginxLoggedRequest> Requests() const;
    // Forgets the requests logged so far.
    void ClearRequests();

    void Stop();

private:
    bool StartOn(uint16_t port, std::string& why);

    std::string m_Root;
    std::string m_ServerLines;
    unsigned m_Workers = 0;
    std::string m_Prefix;
    uint16_t m_Port = 0;
    int m_Pid = -1;
    size_t m_LogSkip = 0; // bytes of the access log already cleared
};

} // namespace testing_support
