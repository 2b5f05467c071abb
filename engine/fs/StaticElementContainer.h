#pragma once
// A pool of records of one type, so that opening a file or mapping allocates nothing in the usual
// case. Records are never returned to the heap while the pool lives: after a peak it stays larger.
// Addresses stay valid while a record moves between the lists (list nodes are spliced, not copied).

#include "engine/diag/CLog.h"

#include <cstddef>
#include <list>
#include <mutex>

namespace ob::fs
{

template <typename T> class StaticElementContainer
{
public:
    StaticElementContainer(const char* typeName, size_t count) : m_TypeName(typeName) { Resize(count); }

    // A free record, made on the spot (with a warning) when the pool has none left.
    T* Acquire()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Free.empty())
        {
            diag::CLog::Instance().Write(
                "StaticElementContainer", 2,
                "no free element for type \"%s\", consider resize StaticElementContainer "
                "for this type. Now creating element manually",
                m_TypeName);
            m_Free.emplace_back();
        }
        m_InUse.splice(m_InUse.begin(), m_Free, m_Free.begin());
        return &m_InUse.front();
    }

    // Puts a record in use back, reset to a new one's state; a record not in use is ignored.
    void Release(T* record)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (auto it = m_InUse.begin(); it != m_InUse.end(); ++it)
        {
            if (&*it == record)
            {
                *it = T{};
                m_Free.splice(m_Free.end(), m_InUse, it);
                return;
            }
        }
    }

    // Grows or shrinks the free list to count records.
    void Resize(size_t count)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        while (m_Free.size() < count)
            m_Free.emplace_back();
        while (m_Free.size() > count)
            m_Free.pop_back();
    }

    // The first record in use for which match is true, or nullptr.
    template <typename Match> T* FindInUse(Match match)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        for (T& record : m_InUse)
            if (match(record))
                return &record;
        return nullptr;
    }

    size_t FreeCount() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Free.size();
    }
    size_t InUseCount() const
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_InUse.size();
    }

private:
    const char* m_TypeName;
    mutable std::mutex m_Lock;
    std::list<T> m_Free;
    std::list<T> m_InUse;
};

} // namespace ob::fs
