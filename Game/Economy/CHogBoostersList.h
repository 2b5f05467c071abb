#pragma once
// game::CHogBoostersList: the player's hidden-object boosters, one per element of
// "properties/HogBoosters.xml" in file order, owned by the funds holder. The concrete boosters are
// the hidden-object round's: it hands the list its creator before the funds are made, and without
// one the list stays empty. Main thread only.

#include "Game/Economy/CHogBooster.h"

#include <functional>
#include <memory>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CHogBoostersCollectionState;

inline constexpr char kHogBoostersPath[] = "properties/HogBoosters.xml";

// A booster of the element's kind, its trigger bound to states (may be null).
using HogBoosterCreator = std::function<std::unique_ptr<CHogBooster>(const ob::core::CSettingsGroup&,
                                                                     CHogBoostersCollectionState*)>;

class CHogBoostersList
{
public:
    static void SetBoosterCreator(HogBoosterCreator creator);

    // Replaces the boosters with those of the document's "HogBoosters" element (none without it).
    void Load(const ob::core::CSettingsGroup& document, CHogBoostersCollectionState* states);
    // Load from "properties/HogBoosters.xml" through the file access points; a missing file gives
    // an empty list.
    void LoadFile(CHogBoostersCollectionState* states);

    // The saved switches of each booster; a booster the player neither holds nor has ever started
    // gets its initial count from the configuration's "game" element.
    void LoadStates(const CHogBoostersCollectionState& states, const ob::core::CSettingsGroup* gameElement);
    // Each booster's selected and introduced flags into the state of its name.
    void SaveStates(CHogBoostersCollectionState& states) const;

    CHogBooster* Find(const ob::ShortString& name) const;
    // Some booster has no unlock trigger or a complete one.
    bool AnyUnlocked() const;
    // Pays one of each booster usable in the play kind and answers them, in list order.
    std::vector<CHogBooster*> TakeForRound(int playKind);

    bool IsEmpty() const { return m_Boosters.empty(); }
    const std::vector<std::unique_ptr<CHogBooster>>& GetBoosters() const { return m_Boosters; }

private:
    std::vector<std::unique_ptr<CHogBooster>> m_Boosters;
};

} // namespace game
