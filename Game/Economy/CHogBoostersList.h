#pragma once
// The player's hidden-object boosters as the funds holder keeps them. The boosters themselves are
// built with the hidden-object round; until then the list is empty, so loading and saving it change
// nothing.

#include <vector>

namespace game
{

class CHogBoostersCollectionState;

class CHogBoostersList
{
public:
    void LoadStates(const CHogBoostersCollectionState&) {}
    void SaveStates(CHogBoostersCollectionState&) const {}
    bool IsEmpty() const { return true; }
};

} // namespace game
