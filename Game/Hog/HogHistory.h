#pragma once
// The usage histories a hidden-object scene keeps between rounds, as views over its saved
// game::CHogState:
// - game::CRelaxingHiddenObjects: rest counters ("relaxing_hidden_objects") of objects used in recent
//   rounds, with the rest lengths of the scene's description. A generator sets a target's counter to
//   hidden_obj_sessions_restriction + 1 and a decoy's to noise_obj_sessions_restriction + 1; the
//   round's owner lowers every counter once per round with DecrementAll.

#include "Game/Data/HogDescription.h"

#include "Game/State/CSavable.h"
#include "engine/ObString.h"

#include <cstdint>
#include <vector>

namespace game
{

class CHogState;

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
