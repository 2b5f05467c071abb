/*
 * Holds one file's download status for several threads at once: callers query it, wait on it and
 * steer it, while the downloader reports into it. A change is stored under the state lock, then
 * announced without it: first the state handler, then, for a final state, the waiters. While holds
 * are open, changes queue up and go out after the last release. A final state sticks until a
 * restart, so late reports from transfers that are winding down change nothing.
 */
#include "filedownloader/src/DownloadingFile.h"

#include "filedownloader/src/FileDownloader.h"
#include "kesh/log/Log.h"

#include <chrono>
#include <utility>

namespace filedownloader
{

bool DownloadingFile::IsFinished() const
{
    std::lock_guard lock(m_StateLock);
    return IsFinal(m_State);
}

bool DownloadingFile::IsSucceeded() const
{
    std::lock_guard lock(m_StateLock);
    return m_State == kSucceededDownloadState;
}

// A canceled file counts as failed too, yet its error stays kNoDownloadError, since only SetError
// stores a code.
bool DownloadingFile::IsFailed() const
{
    std::lock_guard lock(m_StateLock);
    return m_State == kFailedDownloadState || m_State == kCanceledDownloadState;
}

DownloadState DownloadingFile::GetState() const
{
    std::lock_guard lock(m_StateLock);
    return m_State;
}

netlib::HttpProgress DownloadingFile::GetProgress() const
{
    std::lock_guard lock(m_StateLock);
    return m_Progress;
}

DownloadError DownloadingFile::GetError() const
{
    std::lock_guard lock(m_StateLock);
    return m_Error;
}

kesh::filesystem::Path DownloadingFile::GetTempFilePath() const
{
    std::lock_guard lock(m_StateLock);
    return m_TempFilePath;
}

kesh::filesystem::Path DownloadingFile::GetFileName() const
{
    std::lock_guard lock(m_StateLock);
    return m_FileName;
}

// The duration counts 100-nanosecond ticks, so 15000000 waits at most 1.5 seconds, and 0 waits
// without limit. Returns false only when the deadline passes first. Waiters are released after the
// state handler returns, so a handler that waits here without limit for the final state it is
// being told of would block itself forever.
bool DownloadingFile::Wait(uint64_t duration)
{
    std::unique_lock lock(m_WaitLock);
    if (duration == 0)
    {
        m_WaitCondition.wait(lock, [&] { return m_Done; });
        return true;
    }
    // Beyond a few centuries the deadline would overflow the clock: wait without limit.
    constexpr uint64_t kMaxTicks = uint64_t(1) << 62;
    if (duration >= kMaxTicks)
    {
        m_WaitCondition.wait(lock, [&] { return m_Done; });
        return true;
    }
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<int64_t, std::ratio<1, 10000000>>(static_cast<int64_t>(duration)));
    return m_WaitCondition.wait_until(lock, deadline, [&] { return m_Done; });
}

std::string DownloadingFile::GetValidator() const
{
    std::lock_guard lock(m_StateLock);
    return m_Validator;
}

bool DownloadingFile::IsUnchanged() const
{
    std::lock_guard lock(m_StateLock);
    return m_Unchanged;
}

void DownloadingFile::SetValidator(const std::string& validator, bool unchanged)
{
    std::lock_guard lock(m_StateLock);
    m_Validator = validator;
    m_Unchanged = unchanged;
}

void DownloadingFile::Restart()
{
    Restart(false);
}

void DownloadingFile::RestartIfChanged()
{
    Restart(true);
}

void DownloadingFile::Restart(bool ifChanged)
{
    std::shared_ptr<FileDownloader> downloader;
    {
        std::lock_guard lock(m_StateLock);
        if (!IsFinal(m_State))
        {
            // The check takes the state lock a second time on this thread, which works only
            // because that lock is recursive.
            KESH_CHECK(IsFinished(), "Can't restart download while it is in progress");
            return;
        }
        // The link is weak: with the downloader gone, the restart does nothing and the file keeps
        // its final state.
        downloader = m_Downloader.lock();
        if (!downloader)
            return;
        // Must come before the call to the downloader: SetState ignores changes to a finished
        // file, so the new connecting state would be dropped. It also makes a second, simultaneous
        // restart fail the check above.
        m_State = kQueuedDownloadState;
        m_Error = kNoDownloadError;
        m_Unchanged = false;
        SetDone(false);
    }
    // Called without the state lock, because the downloader takes its own lock first and this
    // file's lock inside it; the reverse order here could deadlock.
    if (ifChanged)
        downloader->RestartIfChanged();
    else
        downloader->Restart();
}

void DownloadingFile::Cancel(bool deleteFile)
{
    std::shared_ptr<FileDownloader> downloader;
    {
        std::lock_guard lock(m_StateLock);
        if (IsFinal(m_State))
            return;
        downloader = m_Downloader.lock();
        if (!downloader)
        {
            // With no downloader to report the cancellation, the final state is stored and the
            // waiters are woken right here, without the state handler.
            m_State = kCanceledDownloadState;
            SetDone(true);
            return;
        }
    }
    // Outside the state lock: the downloader cancels its transfers before taking its own lock.
    downloader->Cancel(deleteFile);
}

void DownloadingFile::SetListener(const DownloadListener& listener)
{
    std::lock_guard lock(m_StateLock);
    m_Listener = listener;
}

DownloadListener DownloadingFile::GetListener() const
{
    std::lock_guard lock(m_StateLock);
    return m_Listener;
}

void DownloadingFile::SetStateHandler(FileStateHandler handler)
{
    std::lock_guard lock(m_StateLock);
    m_StateHandler = std::move(handler);
}

void DownloadingFile::SetTempFilePath(const kesh::filesystem::Path& path)
{
    std::lock_guard lock(m_StateLock);
    m_TempFilePath = path;
}

void DownloadingFile::SetDownloader(const std::weak_ptr<FileDownloader>& downloader)
{
    std::lock_guard lock(m_StateLock);
    m_Downloader = downloader;
}

void DownloadingFile::SetState(DownloadState state)
{
    FileStateHandler handler;
    {
        std::lock_guard lock(m_StateLock);
        if (IsFinal(m_State))
            return;
        m_State = state;
        if (m_Holds > 0)
        {
            m_Held.push_back(state);
            return;
        }
        handler = m_StateHandler;
    }
    Announce(state, handler);
}

void DownloadingFile::SetError(DownloadError error)
{
    FileStateHandler handler;
    {
        std::lock_guard lock(m_StateLock);
        if (IsFinal(m_State))
            return;
        // Code and state change under one lock, so a thread that sees the failed state also finds
        // its error.
        m_Error = error;
        m_State = kFailedDownloadState;
        if (m_Holds > 0)
        {
            m_Held.push_back(kFailedDownloadState);
            return;
        }
        handler = m_StateHandler;
    }
    Announce(kFailedDownloadState, handler);
}

void DownloadingFile::HoldAnnouncements()
{
    std::lock_guard lock(m_StateLock);
    ++m_Holds;
}

std::vector<DownloadState> DownloadingFile::ReleaseAnnouncements()
{
    std::lock_guard lock(m_StateLock);
    // With two nested holds the inner release brings the count to 1 and returns nothing; the outer
    // one hands over the states of both, in order.
    if (--m_Holds > 0)
        return {};
    return std::exchange(m_Held, {});
}

void DownloadingFile::Announce(const std::vector<DownloadState>& states)
{
    if (states.empty())
        return;
    FileStateHandler handler;
    {
        std::lock_guard lock(m_StateLock);
        handler = m_StateHandler;
    }
    // The handler receives the file, not the state: if connecting and failed were both held, its
    // first call already reads failed from GetState.
    for (const DownloadState state : states)
        Announce(state, handler);
}

void DownloadingFile::Announce(DownloadState state, const FileStateHandler& handler)
{
    // Without the state lock: the handler runs the caller's listener, whose own locks may be held by
    // a thread that asks this file for its state.
    if (handler)
        handler(shared_from_this());
    if (IsFinal(state))
        SetDone(true);
}

void DownloadingFile::SetProgress(const netlib::HttpProgress& progress)
{
    std::lock_guard lock(m_StateLock);
    m_Progress = progress;
}

void DownloadingFile::SetFileName(const kesh::filesystem::Path& name)
{
    std::lock_guard lock(m_StateLock);
    m_FileName = name;
}

void DownloadingFile::SetDone(bool done)
{
    {
        std::lock_guard wait(m_WaitLock);
        m_Done = done;
    }
    // Every waiter is woken, as several threads may wait for the same file.
    if (done)
        m_WaitCondition.notify_all();
}

} // namespace filedownloader
