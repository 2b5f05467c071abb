#pragma once
// game::CConditionIndex: the owners (triggers, quests) that hold a condition of a given type and id,
// each once, in the order they were added. An event reaches only the owners it can change, so a
// walk over the index gives the same result as a walk over every owner in list order. Look-ups take
// the event's views as they are: no key is built per event.
//
// A look-up answers a shared, frozen list: a walk holds it (and so every owner on it) with one
// count, however the index is cleared or rebuilt while the walk runs.
//
// Each entry also names which of the owner's conditions hold that type and id, by position, so the
// owner can feed them without comparing names again: bit p for position p below 63; bit 63 when a
// condition at 63 or later does (those positions are matched by name).

#include <cstdint>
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
    struct Entry
    {
        std::shared_ptr<T> owner;
        uint64_t positions = 0;
    };
    using Owners = std::vector<Entry>;
    using OwnersPtr = std::shared_ptr<const Owners>;

    void Clear()
    {
        m_ByKey.clear();
        m_Built = false;
    }
    bool IsBuilt() const { return m_Built; }

    // Positions at or past this one share the last bit and are matched by name.
    static constexpr size_t kNamedPositions = 63;
    static constexpr uint64_t kMatchByName = uint64_t{1} << kNamedPositions;
    static bool HoldsPosition(uint64_t positions, size_t position)
    {
        return position < kNamedPositions && (positions >> position & 1) != 0;
    }

    // Every owner is added once, after the ones added before it; an owner naming one type and id
    // twice is listed once for it, with both positions. Nothing is added once built, until the
    // next Clear. Owners that do not count positions pass none: their conditions match by name.
    void MarkBuilt() { m_Built = true; }
    void Add(std::string_view type, std::string_view id, const std::shared_ptr<T>& owner,
             size_t position = kNamedPositions)
    {
        auto at = m_ByKey.find(KeyView{type, id});
        if (at == m_ByKey.end())
            at = m_ByKey.emplace(Key{std::string(type), std::string(id)}, std::make_shared<Owners>()).first;
        Owners& owners = *at->second;
        if (owners.empty() || owners.back().owner != owner)
            owners.push_back({owner, 0});
        owners.back().positions |= position < kNamedPositions ? uint64_t{1} << position : kMatchByName;
    }
    // Null when no owner holds such a condition.
    OwnersPtr Find(std::string_view type, std::string_view id) const
    {
        const auto at = m_ByKey.find(KeyView{type, id});
        return at == m_ByKey.end() ? nullptr : at->second;
    }

private:
    struct Key
    {
        std::string type;
        std::string id;
    };
    struct KeyView
    {
        std::string_view type;
        std::string_view id;
    };
    // One probe per event over both names; FNV-1a, as the names are short.
    struct Hash
    {
        using is_transparent = void;
        static size_t Of(std::string_view type, std::string_view id)
        {
            uint64_t hash = 14695981039346656037u;
            const auto mix = [&hash](std::string_view text)
            {
                for (const char c : text)
                    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
            };
            mix(type);
            hash = (hash ^ 0xffu) * 1099511628211u; // keeps "ab", "c" apart from "a", "bc"
            mix(id);
            return static_cast<size_t>(hash);
        }
        size_t operator()(const Key& key) const { return Of(key.type, key.id); }
        size_t operator()(const KeyView& key) const { return Of(key.type, key.id); }
    };
    struct Equal
    {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            return std::string_view(a.type) == std::string_view(b.type) &&
                   std::string_view(a.id) == std::string_view(b.id);
        }
    };

    std::unordered_map<Key, std::shared_ptr<Owners>, Hash, Equal> m_ByKey;
    bool m_Built = false;
};

} // namespace game
