#include "HttpBridge/WebServer.h"

#include "os/calendar.h"
#include "os/clock.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

namespace
{

// The handler slot every connection thread reads.
std::mutex g_HandlerLock;
std::shared_ptr<const RequestHandler> g_Handler;

void SetHandler(RequestHandler handler)
{
    auto slot = std::make_shared<const RequestHandler>(std::move(handler));
    std::lock_guard<std::mutex> lock(g_HandlerLock);
    g_Handler = std::move(slot);
}

std::shared_ptr<const RequestHandler> Handler()
{
    std::lock_guard<std::mutex> lock(g_HandlerLock);
    return g_Handler;
}

bool StartsWith(const std::string& text, const char* prefix, size_t& rest)
{
    const std::string_view p(prefix);
    if (text.compare(0, p.size(), p) != 0)
        return false;
    rest = p.size();
    return true;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string DecodeValue(std::string value)
{
    for (char& c : value)
        if (c == '+')
            c = ' ';
    size_t at = value.find('%');
    while (at != std::string::npos)
    {
        // A "%" without two hexadecimal digits stays as it is.
        if (at + 2 < value.size() && HexValue(value[at + 1]) >= 0 && HexValue(value[at + 2]) >= 0)
        {
            const char byte = static_cast<char>(HexValue(value[at + 1]) * 16 + HexValue(value[at + 2]));
            value.replace(at, 3, 1, byte);
        }
        at = value.find('%', at + 1);
    }
    return value;
}

std::string AscTimeUtc(int64_t unixSeconds)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    os::UtcCalendarTime(unixSeconds, tm);
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[(tm.tm_wday % 7 + 7) % 7],
                  kMonths[(tm.tm_mon % 12 + 12) % 12], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  1900 + tm.tm_year);
    return text;
}

} // namespace

void SplitRequestTarget(std::string text, std::string& path, std::map<std::string, std::string>& params)
{
    for (int i = 0; i < 2; ++i)
        if (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
    if (text.size() >= 8 && text.compare(text.size() - 8, 7, "HTTP/1.") == 0)
        text.erase(text.size() >= 9 ? text.size() - 9 : 0);

    const size_t question = text.find('?');
    if (question == std::string::npos)
    {
        path = text;
        return;
    }
    path = text.substr(0, question);
    std::string query = text.substr(question + 1) + "&";
    size_t start = 0;
    for (size_t amp = query.find('&'); amp != std::string::npos; amp = query.find('&', start))
    {
        const std::string pair = query.substr(start, amp - start);
        start = amp + 1;
        const size_t equals = pair.find('=');
        std::string key = equals == std::string::npos ? pair : pair.substr(0, equals);
        std::string value = equals == std::string::npos ? pair : pair.substr(equals + 1);
        // The first value of a repeated key wins.
        params.emplace(std::move(key), DecodeValue(std::move(value)));
    }
}

std::string DecodeBase64(const std::string& text)
{
    static constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text)
    {
        const size_t value = kAlphabet.find(c);
        if (c == '=' || value == std::string_view::npos)
            break;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8)
        {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

void ParseRequestLine(const std::string& line, WebRequest& request)
{
    size_t from = 3;
    if (line.compare(0, 3, "GET") == 0)
        request.m_Method = "GET";
    else if (line.compare(0, 4, "POST") == 0)
    {
        request.m_Method = "POST";
        from = 4;
    }
    // A line too short to hold a target gives an empty one.
    const size_t target = from < line.size() ? line.find_first_not_of(' ', from) : std::string::npos;
    SplitRequestTarget(target == std::string::npos ? std::string() : line.substr(target), request.m_Path,
                       request.m_Params);
}

void ParseHeaderLine(const std::string& line, WebRequest& request)
{
    size_t rest = 0;
    if (StartsWith(line, "Authorization: Basic ", rest))
    {
        request.m_AuthGiven = true;
        const std::string decoded = DecodeBase64(line.substr(rest));
        const size_t colon = decoded.find(':');
        request.m_Username = colon == std::string::npos ? decoded : decoded.substr(0, colon);
        request.m_Password = colon == std::string::npos ? decoded : decoded.substr(colon + 1);
    }
    else if (StartsWith(line, "Accept: ", rest))
        request.m_Accept = line.substr(rest);
    else if (StartsWith(line, "Accept-Language: ", rest))
        request.m_AcceptLanguage = line.substr(rest);
    else if (StartsWith(line, "Accept-Encoding: ", rest))
        request.m_AcceptEncoding = line.substr(rest);
    else if (StartsWith(line, "User-Agent: ", rest))
        request.m_UserAgent = line.substr(rest);
}

std::vector<std::string> BuildReply(const WebRequest& request, int64_t unixSeconds)
{
    std::vector<std::string> pieces;
    pieces.push_back("HTTP/1.1 ");
    if (request.m_Realm.empty())
        pieces.push_back(request.m_Status + "\n");
    else
    {
        pieces.push_back("401 Unauthorized\n");
        pieces.push_back("WWW-Authenticate: Basic Realm=\"" + request.m_Realm + "\"\n");
    }
    pieces.push_back("Date: " + AscTimeUtc(unixSeconds) + " GMT\n");
    pieces.push_back("Server: BriskWebserver (Windows)\n");
    pieces.push_back("Connection: close\n");
    pieces.push_back("Content-Type: text/html; charset=ISO-8859-1\n");
    pieces.push_back("Content-Length: " + std::to_string(request.m_Answer.size()) + "\n");
    pieces.push_back("\n");
    pieces.push_back(request.m_Answer + "\n");
    return pieces;
}

void ServeConnection(Socket connection, const WebServerLimits& limits)
{
    try
    {
        os::SetReceiveTimeout(connection.Handle(), limits.m_ReceiveTimeoutMs);
        const std::string line = connection.ReceiveLine(limits.m_MaxLineLength);
        if (line.empty())
        {
            connection.Close();
            return;
        }
        WebRequest request;
        ParseRequestLine(line, request);
        request.m_Status = "202 OK";
        request.m_Connection = connection;

        for (int count = 0; count < limits.m_MaxHeaderLines; ++count)
        {
            std::string header = connection.ReceiveLine(limits.m_MaxLineLength);
            if (header.empty())
                break;
            const size_t end = header.find_first_of("\r\n");
            if (end == 0)
                break;
            if (end != std::string::npos)
                header.erase(end);
            ParseHeaderLine(header, request);
        }

        if (const auto handler = Handler(); handler && *handler)
            (*handler)(request);

        for (const std::string& piece : BuildReply(request, os::UnixTimeSeconds()))
            connection.SendBytes(piece);
        os::ShutdownSend(connection.Handle());
    }
    catch (...)
    {
        // Nothing a peer sends may end the program; the connection is dropped.
    }
    connection.Close();
}

void ServeConnections(SocketServer& server, RequestHandler handler, const WebServerLimits& limits)
{
    SetHandler(std::move(handler));
    for (;;)
    {
        Socket connection = server.Accept();
        if (!connection.IsValid())
            continue;
        try
        {
            std::thread(ServeConnection, connection, limits).detach();
        }
        catch (...)
        {
            // No thread for it: the connection is closed unanswered and the server goes on.
            connection.Close();
        }
    }
}

void RunWebServer(int port, RequestHandler handler, const WebServerLimits& limits)
{
    SocketServer server(port);
    ServeConnections(server, std::move(handler), limits);
}
