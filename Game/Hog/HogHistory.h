#pragma once
// The usage histories a hidden-object scene keeps between rounds, as views over its saved
// game::CHogState:
// - game::CHogAwards: artefact-drop counters ("hog_awards") per artefact collection; a round's owner
//   raises them and takes an award from a collection once its counter is ready.
// - game::CRelaxingHiddenObjects: rest counters ("relaxing_hidden_objects") of objects used in recent
//   rounds, with the rest lengths of the scene's description. A generator sets a target's counter to
//   hidden_obj_sessions_restriction + 1 and a decoy's to noise_obj_sessions_restriction + 1; the
//   round's owner lowers every counter once per round with DecrementAll.

#include "Game/Data/HogDescription.h"

#include "Game/State/CSavable.h"
#include "Game/State/CSavableMap.h"
#include "engine/ObString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game
{

class CHogState;
class CGameArtefact;

// A copy of an artefact drawn from the player's collection of that name (regular collections
// first, then hint collections) by one draw against the members' running chances; null when there
// is no such collection or the chances add up to less than the draw.
std::unique_ptr<CGameArtefact> PickCollectionArtefact(const ob::ShortString& collection);

class CHogAwards
{
public:
    // Makes sure every collection of the player has a counter (regular ones first); existing
    // counters keep their values.
    explicit CHogAwards(CHogState& state);
    // Over counters kept elsewhere (a quest's loot sessions), as they are.
    explicit CHogAwards(gamestate::CSavableMap<ob::ShortString, int>& counters);

    // Adds 1 to each name's counter (a missing one ends at 1).
    void Increment(const std::vector<ob::ShortString>& names);
    // No counter: false without a draw. Below the threshold: one draw, ready when
    // counter * (100 / threshold) >= draw % 100 + 1. Otherwise one draw, discarded, and true.
    bool IsReady(const ob::ShortString& name, uint32_t threshold) const;
    // When ready, an artefact of the collection; a drawn one resets the counter to 0.
    std::unique_ptr<CGameArtefact> TakeAward(const ob::ShortString& name, uint32_t threshold);
    // The collection with the highest counter (the first wins ties; names without a counter never
    // replace the choice), then as TakeAward without the readiness test.
    std::unique_ptr<CGameArtefact> TakeBestAward(const std::vector<ob::ShortString>& names);
    // A missing counter is created at 1; below the threshold false, else the counter is removed
    // and true.
    bool TakeIfReady(const ob::ShortString& name, uint32_t threshold);

    // -1 without a counter.
    int Counter(const ob::ShortString& name) const;

private:
    gamestate::CSavableMap<ob::ShortString, int>& m_Counters;
};

class CRelaxingHiddenObjects
{
public:
    CRelaxingHiddenObjects(CHogState& state, const HogDescription& description);

    // The counter of a name, created with 0 when missing.
    gamestate::CSavable<int>& GetOrCreate(const ob::ShortString& name);
    // Every counter above 0 goes down by 1.
    void DecrementAll();
    // How many of the first n names rest (counter above 0); missing names count as 0.
    uint32_t CountResting(const std::vector<ob::ShortString>& names, size_t n) const;
    // The counter of a is below that of b: least rested first.
    bool RestLess(const ob::ShortString& a, const ob::ShortString& b) const;
    int Counter(const ob::ShortString& name) const;

    uint32_t NoiseRestriction() const { return m_Description.GetNoiseObjSessionsRestriction(); }
    uint32_t HiddenRestriction() const { return m_Description.GetHiddenObjSessionsRestriction(); }

private:
    CHogState& m_State;
    HogDescription m_Description;
};

} // namespace game
