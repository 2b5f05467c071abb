#pragma once
// game::CConditionIndex: the owners (triggers, quests) that hold a condition of a given type and id,
// each once, in the order they were added. An event reaches only the owners it can change, so a
// walk over the index gives the same result as a walk over every owner in list order. Look-ups take
// the event's views as they are: no key is built per event.
//
// A look-up answers a shared, frozen list: a walk holds it (and so every owner on it) with one
// count, however the index is cleared or rebuilt while the walk runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game
{

template <class T> class CConditionIndex
{
public:
    using Owners = std::vector<std::shared_ptr<T>>;
    using OwnersPtr = std::shared_ptr<const Owners>;

    void Clear()
    {
        m_ByType.clear();
        m_Built = false;
    }
    bool IsBuilt() const { return m_Built; }
    // Every owner is added once, after the ones added before it; an owner naming one type and id
    // twice is listed once for it. Nothing is added once built, until the next Clear.
    void MarkBuilt() { m_Built = true; }
    void Add(std::string_view type, std::string_view id, const std::shared_ptr<T>& owner)
    {
        std::shared_ptr<Owners>& owners = Slot(Slot(m_ByType, type), id);
        if (!owners)
            owners = std::make_shared<Owners>();
        if (owners->empty() || owners->back() != owner)
            owners->push_back(owner);
    }
    // Null when no owner holds such a condition.
    OwnersPtr Find(std::string_view type, std::string_view id) const
    {
        const auto byType = m_ByType.find(type);
        if (byType == m_ByType.end())
            return nullptr;
        const auto byId = byType->second.find(id);
        return byId == byType->second.end() ? nullptr : byId->second;
    }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    template <class V> using Map = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

    template <class V> static V& Slot(Map<V>& map, std::string_view key)
    {
        auto at = map.find(key);
        if (at == map.end())
            at = map.emplace(std::string(key), V()).first;
        return at->second;
    }

    Map<Map<std::shared_ptr<Owners>>> m_ByType;
    bool m_Built = false;
};

} // namespace game
