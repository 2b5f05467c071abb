#pragma once
// A reader/writer lock: many readers at once, or one writer. A writer that has entered keeps new
// readers out, so a steady stream of readers cannot starve it.

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kesh::common
{

class SharedMutex
{
public:
    SharedMutex() = default;
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

private:
    static constexpr uint32_t kWriterEntered = 0x80000000u;
    static constexpr uint32_t kMaxReaders = 0x7FFFFFFFu;

    std::mutex m_Mutex;
    std::condition_variable m_Gate1; // readers (and writers) waiting to enter
    std::condition_variable m_Gate2; // an entered writer waiting for the readers to leave
    uint32_t m_State = 0;
};

} // namespace kesh::common
