/*
 * A test queues replies on ScriptedServer, gives a client its Url, and drives that client with
 * Pump until a condition holds. RecordingHandler turns the data, synchronized and error callbacks
 * into Event entries in arrival order, so the condition passed to Pump can simply look at the
 * handler's events. Requests then returns what the server logged, for checks on the sending side.
 */
#pragma once
// Shared pieces of the sync client tests: a recording handler, a scripted sync server, query parsing,
// MD5 computed with OpenSSL directly.

#include "netlib/converters/JsonObject.h"
#include "os/clock.h"
#include "profilelib/SyncServerClient.h"
#include "testing/HttpQueryForTest.h"
#include "testing/httpserver/TestHttpServer.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sync_test
{

using netlib::converters::JsonObject;
using profilelib::PackageInfo;

inline JsonObject ParseJson(const std::string& text)
{
    return JsonObject(netlib::NetworkData(text));
}

using testing_support::ParseQuery;
using testing_support::QueryValue;

inline std::string Md5Hex(const std::string& text)
{
    return testing_support::Md5HexForTest(text);
}

// One flat record serves three callbacks. Fields that a kind has no value for keep a neutral one:
// a "data" event has type -1 and error -1, and an "error" event has version 0 and empty JSON
// objects.
struct Event
{
    std::string kind; // "data", "synchronized", "error"
    int type = -1;
    int error = -1;
    std::string message;
    JsonObject local;
    JsonObject server;
    uint64_t version = 0;
};

class RecordingHandler : public profilelib::ISyncEventsHandler
{
public:
    // The ampersand separates parameters in a query string, so this name survives there only if it
    // is escaped.
    JsonObject localData = ParseJson(R"({"coins":5,"name":"a&b"})");
    std::vector<Event> events;
    // Kept apart from events: a request for local data adds a version here but does not run
    // onEvent.
    std::vector<uint64_t> localDataVersions;
    int started = 0;
    std::function<void()> onEvent; // runs after each recorded event

    void OnSyncStarted(const PackageInfo&, int) override { ++started; }
    JsonObject GetLocalData(const PackageInfo&, uint64_t version) override
    {
        localDataVersions.push_back(version);
        return localData;
    }
    void OnDataReceived(const PackageInfo&, const JsonObject& local, const JsonObject& server,
                        uint64_t version) override
    {
        Record({"data", -1, -1, "", local, server, version});
    }
    void OnSynchronized(const PackageInfo&, int type, uint64_t version) override
    {
        Record({"synchronized", type, -1, "", {}, {}, version});
    }
    void OnError(const PackageInfo&, int type, profilelib::Error error, const std::string& message) override
    {
        Record({"error", type, static_cast<int>(error), message, {}, {}, 0});
    }

private:
    // The event is stored before onEvent runs, so the callback finds it at events.back(). An unset
    // onEvent is skipped, because calling an empty std::function throws.
    void Record(Event event)
    {
        events.push_back(std::move(event));
        if (onEvent)
            onEvent();
    }
};

// Replies taken in order; the last one repeats.
class ScriptedServer
{
public:
    ScriptedServer()
    {
        // The route captures this, so the object has to stay at one address; the mutex member
        // already rules out copying and moving.
        m_Server.Route("/sync",
                       [this](const testing_support::HttpLoggedRequest&)
                       {
                           std::lock_guard<std::mutex> lock(m_Mutex);
                           // The reply is copied out before the pop destroys the front element.
                           // With A and B queued, requests get A, B, B and so on. If A alone has
                           // already been served and B is then added, the next request still gets
                           // A and the one after it gets B. An empty queue answers 500.
                           testing_support::HttpReply reply =
                               m_Replies.empty() ? testing_support::HttpReply(500, "") : m_Replies.front();
                           if (m_Replies.size() > 1)
                               m_Replies.pop_front();
                           return reply;
                       });
    }
    void Reply(testing_support::HttpReply reply)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Replies.push_back(std::move(reply));
    }
    void Reply(const std::string& json) { Reply(testing_support::HttpReply(200, json)); }
    std::string Url() const { return m_Server.Url("/sync"); }
    testing_support::TestHttpServer& Server() { return m_Server; }
    std::vector<testing_support::HttpLoggedRequest> Requests() const { return m_Server.Requests(); }

private:
    testing_support::TestHttpServer m_Server;
    std::mutex m_Mutex;
    std::deque<testing_support::HttpReply> m_Replies;
};

// Calls Update until `done` holds or 10 s pass.
inline bool Pump(profilelib::ISyncServerClient& client, const std::function<bool()>& done)
{
    // The condition is tested before the clock, so a result from the last Update still counts, and
    // one that already holds returns true without any Update. The deadline is checked only between
    // calls, so a slow Update can run past it.
    const uint64_t deadline = os::MonotonicMs() + 10000;
    while (!done())
    {
        if (os::MonotonicMs() > deadline)
            return false;
        client.Update();
        os::SleepMs(2);
    }
    return true;
}

} // namespace sync_test
