#pragma once
// gamestate::CSavableMap<K, V>: a map stored as a JSON array of {"first", "second"} pairs, in
// insertion order. Keys compare exactly; look-ups are linear scans.

#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavablePair.h"

namespace gamestate
{

template <typename K, typename V> class CSavableMap : public CSavableContainer<CSavablePair<K, V>>
{
public:
    using Pair = CSavablePair<K, V>;
    using Base = CSavableContainer<Pair>;
    using typename Base::ElementList;

    CSavableMap(ISavable* parent, const ob::ShortString& name) : Base(parent, name) {}

    // The first pair whose "first" equals key, or end().
    typename ElementList::const_iterator FindByKey(const K& key) const
    {
        auto at = this->begin();
        for (; at != this->end(); ++at)
            if ((*at)->m_First.Get() == key)
                break;
        return at;
    }

    // The "second" of the pair with that key; a new pair (key, default value) is appended when
    // there is none.
    CSavable<V>& GetOrAdd(const K& key)
    {
        const auto at = FindByKey(key);
        if (at != this->end())
            return (*at)->m_Second;
        Pair& pair = this->Append();
        pair.m_First.Set(key);
        return pair.m_Second;
    }
};

} // namespace gamestate
