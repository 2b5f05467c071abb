/*
 * Hands out sources from a fixed set and keeps those with a stream supplied with data from a
 * background thread. Acquire claims a source by opening a stream on it, and the thread then calls
 * StreamUpdate on it in each pass until the stream is released. A device switch calls SuspendAll
 * and then RestoreAll, and the locks held between them keep the thread out while OpenAL objects
 * are replaced. Destruction ends device-change handling first, then the thread, then the sources.
 */
#include "engine/sound/openal/CAlSourcePool.h"

#include "engine/mt/ThreadStart.h"
#include "engine/sound/DeviceChangeNotifier.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/openal/OpenAlDevice.h"
#include "os/clock.h"
#include "os/thread.h"

#include <cmath>
#include <memory>

namespace ob::sound
{

namespace
{

// Serialises Create and the pointer read in Destroy; Instance reads the atomic pointer without it.
std::mutex g_PoolLifetime;
std::atomic<CAlSourcePool*> g_Pool{nullptr};

} // namespace

CAlSourcePool* CAlSourcePool::Create()
{
    std::lock_guard<std::mutex> lock(g_PoolLifetime);
    if (CAlSourcePool* pool = g_Pool.load())
        return pool;
    CAlSourcePool* pool = new CAlSourcePool();
    g_Pool.store(pool);
    return pool;
}

CAlSourcePool* CAlSourcePool::Instance()
{
    return g_Pool.load();
}

void CAlSourcePool::Destroy()
{
    std::unique_ptr<CAlSourcePool> pool;
    {
        std::lock_guard<std::mutex> lock(g_PoolLifetime);
        pool.reset(g_Pool.load());
    }
    // The pool stays findable until the device-change source has stopped (in the destructor), so a
    // switch already running finishes on a whole pool; only then does it go.
    pool.reset();
}

// The thread starts only when there is a context. Otherwise RestoreAll starts it after a switch
// that finds one.
CAlSourcePool::CAlSourcePool()
{
    if (HasAlContext())
        StartStreaming();
}

CAlSourcePool::~CAlSourcePool()
{
    // No switch may run from here on: it would use the sources being destroyed.
    DestroyDeviceChangeNotifier();
    g_Pool.store(nullptr);
    // The thread walks m_Sources, so it must have left its loop before they are stopped and
    // destroyed.
    StopStreaming();
    for (CAlSource& source : m_Sources)
        source.Stop();
}

void CAlSourcePool::StartStreaming()
{
    // The exchange lets only one caller start the thread; later calls return at once.
    if (m_StreamingStarted.exchange(true))
        return;
    m_Stop.store(false);
    {
        std::lock_guard<std::mutex> lock(m_ExitLock);
        // Set before the thread starts, so StopStreaming cannot see false and return while a new
        // thread is about to use the pool.
        m_ThreadRunning = true;
    }
    if (!core::StartThread(&CAlSourcePool::StreamThread, this))
    {
        SoundLog("OpenAL", 3, "Cannot start the streaming thread.");
        std::lock_guard<std::mutex> lock(m_ExitLock);
        m_ThreadRunning = false;
        m_StreamingStarted.store(false);
    }
}

// Waits until the thread has finished its current pass and sleep. If no thread was started, the
// wait ends at once.
void CAlSourcePool::StopStreaming()
{
    m_Stop.store(true);
    std::unique_lock<std::mutex> lock(m_ExitLock);
    m_Exited.wait(lock, [this] { return !m_ThreadRunning; });
}

void CAlSourcePool::StreamThread(void* pool)
{
    auto* self = static_cast<CAlSourcePool*>(pool);
    self->StreamLoop();
    // Notified under the lock: the pool may be freed as soon as the lock is released.
    std::lock_guard<std::mutex> lock(self->m_ExitLock);
    self->m_ThreadRunning = false;
    self->m_Exited.notify_all();
}

void CAlSourcePool::StreamLoop()
{
    os::SetCurrentThreadName("OpenAL stream");
    while (!m_Stop.load())
    {
        uint64_t bytes = 0;
        {
            // Held for the pass but not for the sleep, which gives SuspendAll its chance to take
            // the lock.
            std::lock_guard<std::recursive_mutex> pool(m_Lock);
            for (CAlSource& source : m_Sources)
            {
                std::lock_guard<std::recursive_mutex> lock(source.m_Lock);
                if (source.m_Decoder.HasStream())
                    bytes += source.StreamUpdate();
            }
        }
        m_StreamedBytes.fetch_add(bytes);
        m_StreamCpuNs.store(os::CurrentThreadCpuNs());
        // Four full buffers of 44100 Hz stereo hold about 186 ms, so several passes fit in before
        // the queue runs dry.
        os::SleepMs(kStreamPeriodMs);
    }
}

CAlSource* CAlSourcePool::Acquire(const void* data, uint32_t size)
{
    if (!HasAlContext())
        return nullptr;
    for (CAlSource& source : m_Sources)
    {
        // Held from the check to the end of Open, so two callers cannot claim the same source.
        std::lock_guard<std::recursive_mutex> lock(source.m_Lock);
        if (source.m_Decoder.HasStream())
            continue;
        // A stream that does not open ends the search, since another source would meet the same
        // data.
        return source.Open(data, size) ? &source : nullptr;
    }
    SoundLog("OpenAL", 2, "Total number of concurrently playing sounds exceeded allowed maximum (%i).",
             kSourceCount);
    return nullptr;
}

// Returns with the locks held, so RestoreAll must follow on the same thread. Nothing else can use
// the sources in between.
void CAlSourcePool::SuspendAll()
{
    m_Lock.lock();
    const uint64_t now = SoundClock().NowMs();
    for (CAlSource& source : m_Sources)
    {
        source.m_Lock.lock();
        if (source.m_State == CAlSource::kStopped)
        {
            source.m_WasPlaying = false;
            source.m_WasPaused = false;
        }
        else
        {
            source.m_WasPlaying = true;
            source.m_WasPaused = source.m_State == CAlSource::kPaused;
            // Saved before Stop, which sets it to 0. It counts whole finished buffers, not the
            // part already heard of the current one.
            source.m_SavedPosition = source.m_PlayedSeconds;
            source.m_SavedTime = now;
            source.Stop();
        }
        source.DeleteAlObjects();
    }
}

void CAlSourcePool::RestoreAll()
{
    const bool hasContext = HasAlContext();
    const uint64_t now = SoundClock().NowMs();
    for (CAlSource& source : m_Sources)
    {
        if (hasContext)
        {
            source.CreateAlObjects();
            if (source.m_WasPlaying && source.m_Decoder.HasStream())
            {
                // Playback goes on as if time had not stopped: saved at 10.0 s with a switch of
                // 500 ms, it continues at 10.5 s.
                double target =
                    source.m_SavedPosition + static_cast<double>(now - source.m_SavedTime) / 1000.0;
                // A length of 0 means it could not be determined; the target is then used
                // unchecked. For a loop of 8 s, a target of 17 s becomes 1 s.
                const double length = source.m_Decoder.GetLength();
                bool play = true;
                if (length > 0 && target >= length)
                {
                    // The sound would have ended during the switch: a loop goes on where it would be,
                    // anything else stays ended instead of starting over.
                    if (source.m_IsLooping)
                        target = std::fmod(target, length);
                    else
                        play = false;
                }
                if (play)
                {
                    // SetPosition also starts playback, so a source that was paused has to be
                    // paused again afterwards.
                    source.SetPosition(target);
                    if (source.m_WasPaused)
                        source.Pause();
                }
            }
        }
        source.m_WasPlaying = false;
        source.m_WasPaused = false;
    }
    if (hasContext)
        StartStreaming();
    for (CAlSource& source : m_Sources)
        source.m_Lock.unlock();
    m_Lock.unlock();
}

} // namespace ob::sound
