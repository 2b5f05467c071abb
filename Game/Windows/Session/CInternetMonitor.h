#pragma once
// game::CInternetMonitor: the process-wide guess of whether the internet is reachable. A polling
// thread re-checks, every interval (10 s), that the host of the game's entry address resolves and
// that a socket of its first address can be made (no connection is attempted).
//
// The thread touches no game object: it compares a check with its own last result and queues each
// change under a lock. DispatchChanges, run once per frame on the main thread, takes the queue,
// sets the flag and emits changed, so readers and subscribers only ever run on the main thread.
// The thread sleeps on a condition variable; Stop (and the destructor) wakes and joins it.

#include "Game/Services/EntryAddress.h"
#include "Game/Windows/Common/CSignal.h"
#include "os/socket.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace game
{

class CInternetMonitor
{
public:
    // Resolves host and port into the addresses to try; false when resolution fails.
    using Resolver = std::function<bool(const std::string& host, const std::string& port,
                                        std::vector<os::StreamAddress>& out)>;

    static constexpr std::chrono::milliseconds kDefaultInterval{10000};

    // The monitor of the process, made on first use with the system resolver and 10 s.
    static CInternetMonitor& Instance();

    explicit CInternetMonitor(Resolver resolver = os::ResolveStreamHost,
                              std::chrono::milliseconds interval = kDefaultInterval);
    ~CInternetMonitor();
    CInternetMonitor(const CInternetMonitor&) = delete;
    CInternetMonitor& operator=(const CInternetMonitor&) = delete;

    // Emitted from DispatchChanges with the new value; subscribers connect with their own address.
    CSignal<bool> changed;

    // True from creation until a check fails and DispatchChanges has taken that result.
    bool IsAvailable() const { return m_Available; }

    // Starts the polling thread once, for the entry host and port of the IEntryAddress service
    // (read now). An empty host is nothing to check: no thread runs and the flag stays true.
    void StartPolling();
    // The same for a given host and port.
    void StartPolling(EntryHostPort entry);
    // Wakes the thread and waits for it to end; later StartPolling calls do nothing.
    void Stop();
    // Main thread: applies the changes the thread queued, in order, emitting each.
    void DispatchChanges();

    // One check: resolves and makes (then closes) a socket of the first address. An empty result
    // counts as unreachable.
    bool Check(const std::string& host, const std::string& port) const;

private:
    void Poll(EntryHostPort entry);

    const Resolver m_Resolver;
    const std::chrono::milliseconds m_Interval;
    bool m_Available = true; // main thread only

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;     // under m_Mutex
    std::vector<bool> m_Changes; // under m_Mutex
    bool m_Started = false;      // main thread only
    std::thread m_Thread;
};

} // namespace game
