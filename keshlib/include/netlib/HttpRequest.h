#pragma once
// What a caller hands netlib for one HTTP exchange and what it gets back. Durations are signed 64-bit
// counts of 100-nanosecond ticks (10 seconds = 100000000).

#include "netlib/NetworkData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace netlib
{

// HTTP header names are case-insensitive, and HTTP/2 delivers them in lower case: both header maps order
// names without regard to case, so "content-length" and "Content-Length" are one entry.
struct CaseInsensitiveLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};
using HttpHeaders = std::map<std::string, std::string, CaseInsensitiveLess>;

enum HttpMethod : int32_t
{
    kGetHttpMethod = 0,
    kPostHttpMethod = 1,
    kHeadHttpMethod = 2,
};

struct TcpKeepalive
{
    bool enable = false;
    int64_t idleDelay = 0;
    int64_t interval = 0;
};

struct HttpRequest
{
    HttpMethod method = kGetHttpMethod;
    std::string url;
    HttpHeaders headers;
    NetworkData query;    // without "?"; appended to url by the session when not empty
    NetworkData postData; // POST body unless onReadData is set
    // Reply code and headers, once, before the first body byte (or at the end); false aborts.
    std::function<bool(int, const HttpHeaders&)> onHeaders;
    // Fills the buffer with the next POST bytes; returns how many were written.
    std::function<unsigned(void*, unsigned)> onReadData;
    // Receives the reply body piecewise (at most 16384 bytes a call) instead of collecting it; false aborts.
    std::function<bool(const void*, unsigned)> onData;
    int64_t postDataSize = 0;   // announced length when onReadData is set
    int64_t rangeFrom = -1;     // -1 = open
    int64_t rangeTo = -1;       // inclusive; -1 = open
    int64_t timeout = 0;        // whole transfer; 0 = none
    int64_t connectTimeout = 0; // 0 = libcurl's default
    int32_t lowSpeedLimit = 0;  // bytes per second; 0 = off
    int64_t lowSpeedTime = 0;
    bool followLocation = true;
    bool gzipPostData = false; // gzip postData when that makes it smaller
    TcpKeepalive tcpKeepalive;
};

enum HttpState : int32_t
{
    kQueuedHttpState = 0,
    kConnectingHttpState = 1,
    kExecutingHttpState = 2,
    kSucceededHttpState = 3,
    kFailedHttpState = 4,
    kCancelledHttpState = 5,
};

enum HttpError : int32_t
{
    kNoHttpError = 0,
    kAbortedHttpError = 1,  // write error, or a callback of the request said stop
    kTimeoutHttpError = 3,  // whole-transfer, connect or low-speed limit
    kTransferHttpError = 4, // name resolution, connection, TLS, protocol, bad gzip reply
    kInternalHttpError = 5, // easy or multi handle failed, or the pool shut down
};

struct HttpProgress
{
    uint64_t downloaded = 0;
    uint64_t expected = 0; // 0 when the reply announces no length
    float speed = 0;       // bytes per second
};

struct HttpResponse
{
    int code = 0; // 0 until a status line arrives
    HttpHeaders headers;
    NetworkData body;
    int64_t timeToFirstByte = 0; // from the end of name resolution, millisecond precision
};

} // namespace netlib
