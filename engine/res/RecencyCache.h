#pragma once
// ob::res::RecencyCache: the least-recently-used order of the resources a factory may drop when
// its cache grows too large. Most recently used first; every operation is constant time.

#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace ob::res
{

template <typename Resource> class RecencyCache
{
public:
    static constexpr size_t kMaxEntries = 1000;
    static constexpr uint64_t kMaxBytes = 0x40000000; // 1 GiB

    void PushFront(Resource* resource, uint64_t bytes)
    {
        Remove(resource);
        m_List.emplace_front(resource, bytes);
        m_Nodes[resource] = m_List.begin();
        m_Total += bytes;
    }
    // Moves a known resource to the front (only worth doing with more than one entry).
    void Touch(Resource* resource)
    {
        if (m_List.size() < 2)
            return;
        auto it = m_Nodes.find(resource);
        if (it != m_Nodes.end())
            m_List.splice(m_List.begin(), m_List, it->second);
    }
    void Remove(Resource* resource)
    {
        auto it = m_Nodes.find(resource);
        if (it == m_Nodes.end())
            return;
        m_Total -= it->second->second;
        m_List.erase(it->second);
        m_Nodes.erase(it);
    }
    void Clear()
    {
        m_List.clear();
        m_Nodes.clear();
        m_Total = 0;
    }
    bool OverLimit() const { return m_Nodes.size() > kMaxEntries || m_Total > kMaxBytes; }
    Resource* Back() const { return m_List.empty() ? nullptr : m_List.back().first; }
    Resource* Front() const { return m_List.empty() ? nullptr : m_List.front().first; }
    size_t Size() const { return m_Nodes.size(); }
    uint64_t TotalBytes() const { return m_Total; }

private:
    std::list<std::pair<Resource*, uint64_t>> m_List;
    std::unordered_map<Resource*, typename std::list<std::pair<Resource*, uint64_t>>::iterator> m_Nodes;
    uint64_t m_Total = 0;
};

} // namespace ob::res
