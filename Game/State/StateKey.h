#pragma once
// Keyed state records: most element classes carry their key ("id", "sid", ...) as a scalar member.
// Their containers are searched in order for the first exact match; find-or-create appends a new
// element at its defaults with only the key set when none matches.

#include "Game/State/CSavable.h"
#include "Game/State/CSavableContainer.h"
#include "Game/State/CSavableGameState.h"

#include <type_traits>

namespace gamestate
{

// The first element whose key member equals key, or null. A narrow key given as a zero-terminated
// text is cut to 87 characters first, as every short string is.
template <typename T, typename Owner, typename K>
T* FindElement(const CSavableContainer<T>& list, CSavable<K> Owner::*keyMember,
               const std::type_identity_t<K>& key)
{
    static_assert(std::is_base_of_v<Owner, T>, "the key is a member of the element");
    for (const auto& element : list)
        if ((element.get()->*keyMember).Get() == key)
            return element.get();
    return nullptr;
}

template <typename T, typename Owner, typename K>
T& FindOrCreateElement(CSavableContainer<T>& list, CSavable<K> Owner::*keyMember,
                       const std::type_identity_t<K>& key)
{
    if (T* found = FindElement(list, keyMember, key))
        return *found;
    T& created = list.Append();
    (created.*keyMember).Set(key);
    return created;
}

} // namespace gamestate

namespace game
{

// Copies key into the record's first member, its key. False (nothing changes) when that member is
// not a short-string scalar.
bool SetStateKey(gamestate::CSavableGameState& record, const ob::ShortString& key);

} // namespace game
