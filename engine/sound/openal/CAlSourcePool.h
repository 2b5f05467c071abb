#pragma once
// The fixed pool of 64 sources and the streaming thread that refills them every 20 ms.
//
// Locks: the pool lock is taken by the streaming thread for one pass and by the device switch from
// SuspendAll to the end of RestoreAll; always before any source lock. The main thread takes source
// locks only.

#include "engine/sound/openal/CAlSource.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace ob::sound
{

class CAlSourcePool
{
public:
    static constexpr int kSourceCount = 64;
    static constexpr uint32_t kStreamPeriodMs = 20;

    // Creates the pool once; later calls return the same pool.
    static CAlSourcePool* Create();
    // The pool, or null before Create and after Destroy.
    static CAlSourcePool* Instance();
    // Stops the device-change source and the streaming thread, then frees the sources.
    static void Destroy();

    ~CAlSourcePool();
    CAlSourcePool(const CAlSourcePool&) = delete;
    CAlSourcePool& operator=(const CAlSourcePool&) = delete;

    // The first free source, opened on the stream; null without a context, when the stream does not
    // open, or when all 64 are busy (logged).
    CAlSource* Acquire(const void* data, uint32_t size);

    // The device switch: SuspendAll takes and keeps the pool lock and every source lock, remembers
    // what was playing and deletes the OpenAL objects; RestoreAll re-creates them on the current
    // context (if any), continues what was playing and releases exactly those locks.
    void SuspendAll();
    void RestoreAll();

    CAlSource& Source(int index) { return m_Sources[index]; }
    bool IsStreaming() const { return m_StreamingStarted.load(); }

    // What the streaming thread has done so far: PCM bytes refilled and its CPU time (benchmarks).
    uint64_t StreamedBytes() const { return m_StreamedBytes.load(); }
    uint64_t StreamThreadCpuNs() const { return m_StreamCpuNs.load(); }

private:
    CAlSourcePool();
    void StartStreaming();
    void StopStreaming();
    static void StreamThread(void* pool);
    void StreamLoop();

    std::array<CAlSource, kSourceCount> m_Sources;
    std::recursive_mutex m_Lock;
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_StreamingStarted{false};
    // The streaming thread is detached (the engine's thread start); it says here when it has left
    // its loop and will not touch the pool again.
    std::mutex m_ExitLock;
    std::condition_variable m_Exited;
    bool m_ThreadRunning = false;
    std::atomic<uint64_t> m_StreamedBytes{0};
    std::atomic<uint64_t> m_StreamCpuNs{0};
};

} // namespace ob::sound
