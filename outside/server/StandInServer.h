#pragma once
// The stand-in server: one HTTP(S) server on 127.0.0.1 answering content lists and files, save sync,
// leaderboards, the update service and the game servers from a data folder, with one log line per request.

#include "outside/server/Services.h"
#include "testing/httpserver/TestHttpServer.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace outside
{

// The default of the "sync_secret" setting: the game's request-signing salt, which the game hands its
// sync client as the secret.
inline constexpr const char* kDefaultSyncSecret = "7c4e1a9d03b5";
// The default of the "request_salt" setting, which checks the game's actions: the game's own default.
inline constexpr const char* kDefaultRequestSalt = "7c4e1a9d03b5";

// The default of the "stat_token" setting, which checks the statistics signature: the game's own.
inline constexpr const char* kDefaultStatToken = "5d2b8e0f7a6c41939e4d0b27c8f1a356/fenrik_pc.log";

struct ServerConfig
{
    std::string dataFolder;
    uint16_t port = 0;           // 0: a free port
    std::string logFile;         // "": <data folder>/requests.log
    std::string certificateFile; // with keyFile: https
    std::string keyFile;
    // The server's time in UTC seconds ("time", the event windows); empty: the system's clock.
    std::function<int64_t()> clock;
};

// Fault switches from <data folder>/faults.txt, read again at every request. Each line is a path
// prefix and settings:
//   /content/files/big.bin rate=2000000 times=1
// status=N answers N (body "fault switch"); drop_after=N closes after N body bytes; delay_ms=N
// waits before the status line; rate=N sends N bytes a second; stall sends the headers and nothing
// more; silent sends nothing at all (the request is still served); times=N applies the line to the
// first N matching requests only; when=KEY:VALUE (repeatable) limits the line to requests whose query
// holds KEY=VALUE, such as one game action of "/entry.php" (when=action:time when=class:event), and
// action=NAME is when=action:NAME. The longest prefix wins, and among equal prefixes the line with more
// conditions.
class Faults
{
public:
    explicit Faults(std::string file) : m_File(std::move(file)) {}
    // Applies the matching line to `reply`; true when it replaced the reply by an error status.
    bool Apply(const HttpLoggedRequest& request, HttpReply& reply);

private:
    std::string m_File;
    std::mutex m_Mutex;
    std::map<std::string, long long> m_Used; // line text -> requests it applied to
};

class StandInServer
{
public:
    // Throws std::runtime_error with a message for a data folder that does not exist, an unusable
    // settings file, a port in use, an unreadable certificate or a log file that cannot be opened.
    explicit StandInServer(const ServerConfig& config);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    uint16_t Port() const { return m_Http->Port(); }
    std::string Url(const std::string& target = "/") const { return m_Http->Url(target); }
    const std::string& LogFile() const { return m_LogPath; }
    void Stop() { m_Http->Stop(); }

private:
    HttpReply Dispatch(const HttpLoggedRequest& request);
    HttpReply Route(const HttpLoggedRequest& request);
    void Log(const HttpLoggedRequest& request);

    ServiceContext m_Context;
    std::string m_LogPath;
    std::mutex m_LogMutex;
    std::ofstream m_Log;
    std::unique_ptr<Faults> m_Faults;
    std::unique_ptr<ContentService> m_Content;
    std::unique_ptr<SyncService> m_Sync;
    std::unique_ptr<LeaderboardService> m_Leaderboard;
    std::unique_ptr<UpdateService> m_Update;
    std::unique_ptr<StatisticsService> m_Statistics;
    std::unique_ptr<GameService> m_Game;
    std::unique_ptr<EventService> m_Events;
    std::unique_ptr<testing_support::TestHttpServer> m_Http; // last: stopped first
};

} // namespace outside
