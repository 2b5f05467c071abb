#pragma once
// A minimal HTTP/1.1 server: one detached thread per connection, one request per connection, a
// handler callback that fills in the answer, and a reply of fixed form with LF-only lines.

#include "HttpBridge/Socket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct WebRequest
{
    Socket m_Connection;
    std::string m_Method; // "GET", "POST" or empty
    std::string m_Path;   // the target up to its first "?", never decoded
    std::map<std::string, std::string> m_Params;
    std::string m_Accept;
    std::string m_AcceptLanguage;
    std::string m_AcceptEncoding;
    std::string m_UserAgent;
    std::string m_Status = "202 OK";
    std::string m_Realm; // a non-empty realm turns the reply into "401 Unauthorized"
    std::string m_Answer;
    bool m_AuthGiven = false;
    std::string m_Username;
    std::string m_Password;
};

using RequestHandler = std::function<void(WebRequest&)>;

// What one connection may cost: the longest line, the most header lines, and how long the server
// waits for each byte before it gives the connection up.
struct WebServerLimits
{
    size_t m_MaxLineLength = Socket::kMaxLineLength;
    int m_MaxHeaderLines = 100;
    uint32_t m_ReceiveTimeoutMs = 10000;
};

// Listens on 127.0.0.1:port and serves for ever. Ends only by a thrown text: "INVALID_SOCKET" when
// the port cannot be bound, "Invalid Socket" when accepting fails.
[[noreturn]] void RunWebServer(int port, RequestHandler handler, const WebServerLimits& limits = {});
// The accept loop of RunWebServer on a server made by the caller.
[[noreturn]] void ServeConnections(SocketServer& server, RequestHandler handler,
                                   const WebServerLimits& limits = {});
// Reads one request, calls the handler and replies; closes the connection on every path.
void ServeConnection(Socket connection, const WebServerLimits& limits = {});

// The method, path and parameters of a request line (line end included).
void ParseRequestLine(const std::string& line, WebRequest& request);
// Reads one header line (already cut at its line end) into the request.
void ParseHeaderLine(const std::string& line, WebRequest& request);
// Splits "path?k=v&k2=v2 HTTP/1.1\r\n" into the path and the decoded parameters.
void SplitRequestTarget(std::string text, std::string& path, std::map<std::string, std::string>& params);
// Standard Base64; stops at the first "=" or character outside the alphabet.
std::string DecodeBase64(const std::string& text);
// The pieces of the reply, each sent with its own send, for the given UTC time.
std::vector<std::string> BuildReply(const WebRequest& request, int64_t unixSeconds);
