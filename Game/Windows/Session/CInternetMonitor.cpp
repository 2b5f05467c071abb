/*
 * Runs reachability checks on a background thread and hands the outcomes to the main thread
 * through a queue guarded by m_Mutex. Poll appends a value when a check differs from the one
 * before it, and DispatchChanges turns queued values into flag updates and signals. m_Started is
 * read and written without the lock, so starting and stopping belong to the main thread.
 */
#include "Game/Windows/Session/CInternetMonitor.h"

#include "Game/Services/ServiceRegistry.h"
#include "engine/diag/CLog.h"

namespace game
{

CInternetMonitor& CInternetMonitor::Instance()
{
    static CInternetMonitor monitor;
    return monitor;
}

CInternetMonitor::CInternetMonitor(Resolver resolver, std::chrono::milliseconds interval)
    : m_Resolver(std::move(resolver)), m_Interval(interval)
{
}

CInternetMonitor::~CInternetMonitor()
{
    Stop();
}

void CInternetMonitor::StartPolling()
{
    if (m_Started)
        return;
    StartPolling(Service<IEntryAddress>()->GetEntryHostPort());
}

void CInternetMonitor::StartPolling(EntryHostPort entry)
{
    if (m_Started)
        return;
    // Set before the host test, so even a start that finds an empty host uses up the single start.
    m_Started = true;
    if (entry.host.empty())
    {
        ob::diag::CLog::Instance().Write("game", 2, "Internet monitor: no entry host, nothing to check");
        return;
    }
    m_Thread = std::thread([this, entry = std::move(entry)] { Poll(entry); });
}

void CInternetMonitor::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Changed under the lock so the thread cannot test the flag, miss the notification and
        // sleep a full interval.
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Started = true;
    if (m_Thread.joinable())
        m_Thread.join();
}

bool CInternetMonitor::Check(const std::string& host, const std::string& port) const
{
    std::vector<os::StreamAddress> addresses;
    if (!m_Resolver || !m_Resolver(host, port, addresses) || addresses.empty())
        return false;
    return os::CanOpenSocket(addresses.front());
}

void CInternetMonitor::Poll(EntryHostPort entry)
{
    // Matches the initial m_Available: results true, false, false, true queue just false and true.
    bool last = true;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        if (m_Wake.wait_for(lock, m_Interval, [this] { return m_Stopping; }))
            return;
        // Resolving can block, so the lock is released; otherwise DispatchChanges would stall the
        // frame.
        lock.unlock();
        const bool ok = Check(entry.host, entry.port);
        lock.lock();
        if (ok != last)
        {
            last = ok;
            m_Changes.push_back(ok);
        }
    }
}

void CInternetMonitor::DispatchChanges()
{
    std::vector<bool> changes;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Swapping keeps the lock short and lets subscribers run without it.
        changes.swap(m_Changes);
    }
    for (const bool value : changes)
    {
        if (value == m_Available)
            continue;
        m_Available = value;
        changed.Emit(value);
    }
}

} // namespace game
