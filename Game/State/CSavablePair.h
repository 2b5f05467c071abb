#pragma once
// gamestate::CSavablePair<K, V>: a composite of two scalars, "first" and "second", the element of a
// stored map.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableGameState.h"

namespace gamestate
{

template <typename K, typename V> class CSavablePair : public CSavableGameState
{
public:
    using KeyType = K;
    using ValueType = V;

    CSavablePair(ISavable* parent, const ob::ShortString& name)
        : CSavableGameState(parent, name), m_First(this, "first"), m_Second(this, "second")
    {
    }

    CSavable<K> m_First;
    CSavable<V> m_Second;
};

} // namespace gamestate
