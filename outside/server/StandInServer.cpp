#include "outside/server/StandInServer.h"

#include "Game/Online/GameServerActions.h"
#include "outside/sales/SaleNotice.h"

#include "os/calendar.h"
#include "os/clock.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace outside
{

namespace
{

constexpr size_t kMaxRequestBody = 16u << 20;
constexpr size_t kKeptRequests = 1000;

std::string UtcNow()
{
    // This is the system's clock, not ServerConfig::clock, so log times stay real when a caller
    // sets the server's time.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // gmtime_r fills this call's own tm; the shared one of gmtime could be overwritten by another
    // connection thread.
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Log fields never hold spaces or control bytes: a hostile path cannot forge a second line.
std::string Printable(const std::string& text)
{
    std::string out;
    // Unsigned, so bytes from 0x80 up are not negative and pass unchanged. A line feed (0x0A)
    // becomes %0A and a space %20.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f)
        {
            static const char* kHex = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        else
            out += static_cast<char>(c);
    return out.empty() ? "-" : out;
}

// The query's "action" ("" when it has none or does not decode).
std::string QueryAction(const std::string& query)
{
    if (const auto pairs = ParseQuery(query))
        for (const auto& [key, value] : *pairs)
            if (key == "action")
                return value;
    return {};
}

} // namespace

// Picks the best line, counts its use, then turns its settings into reply fields. False can still
// mean that delays or limits were set: the service must answer, and Dispatch carries those fields
// over.
bool Faults::Apply(const HttpLoggedRequest& request, HttpReply& reply)
{
    std::ifstream in(m_File);
    if (!in)
        return false;
    const std::string& path = request.path;
    // A query that does not decode counts as empty: lines with conditions then fail, lines without
    // them still match.
    const QueryPairs query = ParseQuery(request.query).value_or(QueryPairs());
    std::string line, best;
    size_t bestLength = 0, bestConditions = 0;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string prefix, word;
        if (!(words >> prefix) || prefix[0] == '#' || path.compare(0, prefix.size(), prefix) != 0)
            continue;
        // when=KEY:VALUE holds for a request whose query has KEY with that value (action=NAME is
        // when=action:NAME); a line holds when all of its conditions do, and among equal prefixes the
        // line with more conditions wins.
        size_t conditions = 0;
        bool holds = true;
        while (words >> word)
        {
            std::string key, value;
            if (word.rfind("action=", 0) == 0)
            {
                key = "action";
                value = word.substr(7);
            }
            else if (word.rfind("when=", 0) == 0)
            {
                // For when=class:event the first colon is at 10, so the key is the 5 characters
                // from 5, "class", and the value is "event". Later colons belong to the value;
                // without a colon the value is empty.
                const size_t colon = word.find(':');
                key = word.substr(5, colon == std::string::npos ? std::string::npos : colon - 5);
                value = colon == std::string::npos ? std::string() : word.substr(colon + 1);
            }
            else
                continue;
            ++conditions;
            holds = holds &&
                    std::any_of(query.begin(), query.end(),
                                [&](const auto& pair) { return pair.first == key && pair.second == value; });
        }
        if (!holds)
            continue;
        // "/content/files/" (15 characters) beats "/content/" (9) in either order, even when the
        // shorter one has conditions. On a full tie the earlier line stays.
        if (best.empty() || prefix.size() > bestLength ||
            (prefix.size() == bestLength && conditions > bestConditions))
        {
            best = line;
            bestLength = prefix.size();
            bestConditions = conditions;
        }
    }
    if (best.empty())
        return false;
    std::map<std::string, std::string> settings;
    {
        std::istringstream words(best);
        std::string word;
        words >> word; // the prefix
        while (words >> word)
        {
            const size_t eq = word.find('=');
            settings[word.substr(0, eq)] = eq == std::string::npos ? "" : word.substr(eq + 1);
        }
    }
    // Gives -1 for text that is not a number or is 2^40 or more. settings[key] creates a missing
    // key, so callers test count() first.
    auto number = [&](const char* key) -> long long
    {
        const auto value = ParseUnsigned(settings[key]);
        return value && *value < (1ull << 40) ? static_cast<long long>(*value) : -1;
    };
    {
        // The test and the increment share one lock, so two threads cannot both take the last of N
        // uses. The count belongs to the line's whole text, so a line with new text starts at
        // zero. A used-up line ends the search: no shorter prefix takes its place.
        std::lock_guard lock(m_Mutex);
        if (settings.count("times"))
        {
            if (m_Used[best] >= number("times"))
                return false;
        }
        ++m_Used[best];
    }
    // A status outside 100 to 599 is ignored and the line's other settings still apply; a valid
    // one wins over them.
    if (settings.count("status") && number("status") >= 100 && number("status") <= 599)
    {
        reply = HttpReply(static_cast<int>(number("status")), "fault switch\n");
        return true;
    }
    if (settings.count("drop_after") && number("drop_after") >= 0)
        reply.dropAfter = number("drop_after");
    if (settings.count("delay_ms") && number("delay_ms") >= 0)
        reply.headerDelayMs = static_cast<int>(std::min<long long>(number("delay_ms"), 600000));
    // rate=2000000 gives pieces of 100,000 bytes, 50 ms apart. The lower bound of 1 prevents empty
    // pieces for small rates.
    if (settings.count("rate") && number("rate") > 0)
    {
        // Pieces of 1/20 s: smooth enough for progress, few enough wake-ups.
        reply.chunkSize = static_cast<size_t>(std::max<long long>(number("rate") / 20, 1));
        reply.chunkDelayMs = 50;
    }
    if (settings.count("stall"))
        reply.stall = true;
    if (settings.count("silent"))
        reply.silent = true;
    return false;
}

StandInServer::StandInServer(const ServerConfig& config)
{
    std::error_code ec;
    if (config.dataFolder.empty() || !std::filesystem::is_directory(config.dataFolder, ec))
        throw std::runtime_error("data folder \"" + config.dataFolder + "\" does not exist");
    m_Context.dataFolder = std::filesystem::absolute(config.dataFolder, ec).lexically_normal().string();
    if (!m_Context.dataFolder.empty() && m_Context.dataFolder.back() == '/')
        m_Context.dataFolder.pop_back();

    std::vector<std::string> errors;
    auto settings = ReadSettingsFile(m_Context.dataFolder + "/server.conf", errors);
    if (!errors.empty())
        throw std::runtime_error(errors.front());
    // A missing setting takes its default, but one that is present and empty is refused below.
    m_Context.syncSecret = settings.count("sync_secret") ? settings["sync_secret"] : kDefaultSyncSecret;
    m_Context.leaderboardSecret =
        settings.count("leaderboard_secret") ? settings["leaderboard_secret"] : m_Context.syncSecret;
    m_Context.requestSalt = settings.count("request_salt") ? settings["request_salt"] : kDefaultRequestSalt;
    m_Context.statToken = settings.count("stat_token") ? settings["stat_token"] : kDefaultStatToken;
    m_Context.salesSecret = settings.count("sales_secret") ? settings["sales_secret"] : kDefaultSalesSecret;
    if (m_Context.statToken.empty() || m_Context.syncSecret.empty() || m_Context.leaderboardSecret.empty() ||
        m_Context.requestSalt.empty() || m_Context.salesSecret.empty())
        throw std::runtime_error("server.conf: a secret must not be empty");

    m_LogPath = config.logFile.empty() ? m_Context.dataFolder + "/requests.log" : config.logFile;
    m_Log.open(m_LogPath, std::ios::app);
    if (!m_Log)
        throw std::runtime_error("cannot open the log file \"" + m_LogPath + "\"");

    // The services keep a reference to m_Context and their constructors read nothing from it, so
    // the clock and the base URL can be filled in later, as long as that happens before the first
    // request.
    m_Faults = std::make_unique<Faults>(m_Context.dataFolder + "/faults.txt");
    m_Content = std::make_unique<ContentService>(m_Context);
    m_Sync = std::make_unique<SyncService>(m_Context);
    m_Leaderboard = std::make_unique<LeaderboardService>(m_Context);
    m_Update = std::make_unique<UpdateService>(m_Context);
    m_Context.clock = config.clock ? config.clock : [] { return os::UnixTimeSeconds(); };
    m_Game = std::make_unique<GameService>(m_Context);
    m_Events = std::make_unique<EventService>(m_Context);
    m_Statistics = std::make_unique<StatisticsService>(m_Context);

    testing_support::TestHttpServer::Options options;
    options.port = config.port;
    options.certificateFile = config.certificateFile;
    options.keyFile = config.keyFile;
    options.keepRequests = kKeptRequests;
    options.maxBodyBytes = kMaxRequestBody;
    m_Http = std::make_unique<testing_support::TestHttpServer>(options);
    m_Context.baseUrl = m_Http->Url("");
    m_Http->SetObserver([this](const HttpLoggedRequest& request) { Log(request); });
    // Installed last, because Dispatch needs the services and the base URL from its first request
    // on.
    m_Http->RoutePrefix("/", [this](const HttpLoggedRequest& request) { return Dispatch(request); });
}

StandInServer::~StandInServer()
{
    // The handlers hold a pointer to this object, so the server stops while the log, mutexes and
    // services still exist.
    m_Http->Stop();
}

HttpReply StandInServer::Dispatch(const HttpLoggedRequest& request)
{
    HttpReply reply;
    if (m_Faults->Apply(request, reply))
        return reply;
    const HttpReply faults = reply;
    try
    {
        reply = Route(request);
    }
    catch (const std::exception& e)
    {
        reply = ErrorReply(500, std::string("internal error: ") + e.what());
    }
    // Route returned a new reply, so the fault fields are put back, on a 500 as well. They replace
    // whatever a service set there, and a field newly set in Faults::Apply needs a line here to
    // take effect.
    reply.dropAfter = faults.dropAfter;
    reply.headerDelayMs = faults.headerDelayMs;
    reply.chunkSize = faults.chunkSize;
    reply.chunkDelayMs = faults.chunkDelayMs;
    reply.stall = faults.stall;
    // Answered by the service (what it stores stays), but the reply never goes out.
    reply.silent = faults.silent;
    return reply;
}

HttpReply StandInServer::Route(const HttpLoggedRequest& request)
{
    const std::string& path = request.path;
    if (path.rfind("/content/", 0) == 0)
        return m_Content->Handle(request, path.substr(std::string("/content/").size()));
    if (path == "/entry.php")
    {
        // The game's actions go to the game servers; the sync server answers every other one.
        const auto query = ParseQuery(request.query);
        const std::string action = query ? QueryValue(*query, "action") : std::string();
        // Comes before the game's action table and gets the whole query, since the action name
        // alone is not enough: "get-leaderboard" is an event request only without "hog_id".
        if (query && EventService::Handles(*query))
            return m_Events->Handle(request);
        if (game::FindGameServerAction(action) != nullptr)
            return m_Game->Handle(request);
        return m_Sync->Handle(request);
    }
    if (GameService::HandlesFile(path))
        return m_Game->File(request);
    if (GameService::HandlesPicture(path))
        return m_Game->Picture(request);
    if (path == "/stat")
        return m_Statistics->Handle(request);
    if (path == kSalesPath)
        return m_Events->HandleSale(request);
    if (path == "/leaderboard.php")
        return m_Leaderboard->Handle(request);
    if (m_Update->Handles(path))
        return m_Update->Handle(request);
    return ErrorReply(404, "not found");
}

void StandInServer::Log(const HttpLoggedRequest& request)
{
    std::string line = UtcNow() + " " + Printable(request.method) + " " + Printable(request.path) + " " +
                       std::to_string(request.status) + " " + std::to_string(request.bytes);
    if (request.HasHeader("Range"))
        line += " range=" + Printable(request.Header("Range"));
    // The game's action is the one query parameter logged: the rest may carry signatures.
    if (const std::string action = QueryAction(request.query); !action.empty())
        line += " action=" + Printable(action);
    // The finished line is written whole under the lock, so parallel requests do not mix; the
    // flush makes it readable at once.
    std::lock_guard lock(m_LogMutex);
    m_Log << line << '\n';
    m_Log.flush();
}

} // namespace outside
