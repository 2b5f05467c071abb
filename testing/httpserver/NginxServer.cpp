/*
 * Runs a real nginx as a child process for as long as the object lives. The constructor makes a
 * temporary prefix folder and has StartOn write a configuration into it, spawn nginx and wait
 * until the port takes a connection, with up to five attempts. Afterwards the class and nginx meet
 * through that folder: Requests parses the access log, and ClearRequests just moves a byte offset
 * into it. The destructor stops the process before it removes the folder.
 */
#include "testing/httpserver/NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testing_support
{
namespace
{

// A file that cannot be opened reads as "", so a log that nginx has not created yet means no text
// rather than an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A port nobody listens on at the moment; nginx may still lose it to another process, so the start
// tries again on another one.
uint16_t FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    uint16_t port = 0;
    // Binding to port 0 makes the kernel pick a free port, and getsockname tells which one. If
    // either call fails the result stays 0, which StartOn reports as "no free port".
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

bool Accepts(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

// An empty field and a lone "-" both come out as "", the form in which NginxLoggedRequest reports
// an absent header.
std::string Field(const std::string& value)
{
    return value == "-" ? std::string() : value;
}

} // namespace

std::string NginxServer::Program()
{
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx", "/usr/bin/nginx"})
        if (::access(candidate, X_OK) == 0)
            return candidate;
    return {};
}

// The root is made absolute because nginx would resolve a relative one against its prefix, here
// the temporary folder.
NginxServer::NginxServer(const std::string& root, std::string serverLines, unsigned workers)
    : m_Root(std::filesystem::absolute(root).string()), m_ServerLines(std::move(serverLines)), m_Workers(workers)
{
    if (Program().empty())
        throw std::runtime_error("nginx is not installed (scripts/install-deps installs it)");
    std::string pattern = (std::filesystem::temp_directory_path() / "nginx-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the nginx prefix folder");
    m_Prefix = pattern;
    std::string why;
    // Each failed attempt has already reaped its child, so the next can write its files over the
    // same folder. `why` is overwritten each time, so the exception below carries the last reason.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (StartOn(FreePort(), why))
            return;
    // The destructor does not run when a constructor throws, so the folder has to go here.
    std::error_code ec;
    std::filesystem::remove_all(m_Prefix, ec);
    throw std::runtime_error("nginx did not start: " + why);
}

NginxServer::~NginxServer()
{
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_Prefix, ec);
}

// Sets m_Pid and m_Port just on success, so after a failed attempt Stop finds nothing to end.
bool NginxServer::StartOn(uint16_t port, std::string& why)
{
    if (port == 0)
    {
        why = "no free port";
        return false;
    }
    const std::string conf = m_Prefix + "/nginx.conf";
    {
        // The enclosing block closes the stream, which flushes the file before nginx is spawned to
        // read it.
        std::ofstream out(conf, std::ios::trunc);
        // In the foreground the spawned pid stays the serving process. A daemon would fork and let
        // that pid exit, which the waitpid below would take for a failed start.
        out << "daemon off;\n";
        if (m_Workers > 0)
        {
            out << "master_process on;\nworker_processes " << m_Workers << ";\n";
            // A master started by root gives its workers nobody's rights, which cannot read the
            // caller's private folders: they keep the caller's.
            if (::geteuid() == 0)
                if (const passwd* self = ::getpwuid(0))
                    out << "user " << self->pw_name << ";\n";
        }
        else
            out << "master_process off;\n";
        // The log format writes eight values parted by tabs; Requests relies on their number and
        // order.
        out << "worker_rlimit_nofile 8192;\n"
               "pid "
            << m_Prefix << "/nginx.pid;\n"
            << "error_log " << m_Prefix << "/error.log warn;\n"
            << "events { worker_connections 4096; }\n"
               "http {\n"
               "  log_format t escape=none '$request_method\\t$request_uri\\t$status\\t$body_bytes_sent\\t"
               "$http_range\\t$http_if_range\\t$msec\\t$request_time';\n"
            << "  access_log " << m_Prefix << "/access.log t;\n";
        for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            out << "  " << temp << "_temp_path " << m_Prefix << "/" << temp << ";\n";
        out << "  default_type application/octet-stream;\n"
               "  sendfile on;\n"
               "  tcp_nopush on;\n"
               "  keepalive_requests 100000;\n"
               "  server {\n"
               "    listen 127.0.0.1:"
            << port << ";\n"
            << "    root " << m_Root << ";\n"
            << "    " << m_ServerLines << "\n"
            << "    location / { }\n"
               "  }\n"
               "}\n";
    }
    const std::string program = Program();
    const std::string errorLog = m_Prefix + "/error.log";
    std::vector<std::string> args = {program, "-p", m_Prefix, "-c", conf, "-e", errorLog};
    // The pointers lead into the strings of `args`, which must stay unchanged until posix_spawn
    // returns.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = m_Prefix + "/output.log";
    // Standard output is opened first, then standard error is made a copy of it, so the order of
    // the two actions matters.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        why = "cannot run " + program;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        int status = 0;
        // nginx ended before it answered, for instance over a bad line in m_ServerLines. waitpid
        // has reaped it, so its logs are complete and there is nothing to kill.
        if (::waitpid(pid, &status, WNOHANG) == pid)
        {
            why = ReadAll(errorLog) + ReadAll(output);
            return false;
        }
        if (Accepts(port))
        {
            m_Pid = pid;
            m_Port = port;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    why = "no answer on port " + std::to_string(port) + ": " + ReadAll(errorLog);
    return false;
}

// Can be called again, since m_Pid is back at -1 afterwards. SIGTERM gets five seconds, then
// SIGKILL follows. The folder stays, so Requests still works after a stop.
void NginxServer::Stop()
{
    if (m_Pid < 0)
        return;
    ::kill(m_Pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (::waitpid(m_Pid, &status, WNOHANG) != m_Pid)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_Pid = -1;
}

std::string NginxServer::Url(const std::string& target) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + target;
}

std::vector<NginxLoggedRequest> NginxServer::Requests() const
{
    const std::string log = ReadAll(m_Prefix + "/access.log");
    std::vector<NginxLoggedRequest> requests;
    std::istringstream lines(log.size() > m_LogSkip ? log.substr(m_LogSkip) : std::string());
    std::string line;
    while (std::getline(lines, line))
    {
        std::vector<std::string> fields;
        size_t from = 0;
        // Takes the text before each tab; what follows the last tab is added after the loop, so
        // seven tabs give eight fields.
        for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            fields.push_back(line.substr(from, tab - from));
        fields.push_back(line.substr(from));
        // The log is written unescaped, so a tab inside a header value makes a ninth field. Such a
        // line is left out rather than read shifted.
        if (fields.size() != 8)
            continue;
        NginxLoggedRequest r;
        r.method = fields[0];
        r.target = fields[1];
        r.status = std::atoi(fields[2].c_str());
        r.bodyBytes = std::atoll(fields[3].c_str());
        r.range = Field(fields[4]);
        r.ifRange = Field(fields[5]);
        // nginx logs both times in seconds with a millisecond fraction. A line logged at 1000.250
        // with a request time of 0.200 gives endMs 1000250 and startMs 1000050.
        r.endMs = std::atof(fields[6].c_str()) * 1000;
        r.startMs = r.endMs - std::atof(fields[7].c_str()) * 1000;
        requests.push_back(std::move(r));
    }
    return requests;
}

void NginxServer::ClearRequests()
{
    std::error_code ec;
    // On an error file_size returns the largest value of its type, which would hide all later
    // lines, hence the reset to 0 below.
    m_LogSkip = static_cast<size_t>(std::filesystem::file_size(m_Prefix + "/access.log", ec));
    if (ec)
        m_LogSkip = 0;
}

} // namespace testing_support
