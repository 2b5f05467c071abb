#pragma once
// The levels of the map's levelled buildings (one record per "Level" element: times, amounts, price,
// texts, icon and its own unlock trigger), and the artefact store's named lists ("StoreArtefacts").

#include "Game/Economy/CFund.h"
#include "Game/State/CSavableContainer.h"
#include "engine/ObString.h"
#include "engine/WChar.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}

namespace game
{

class CHouseLevelState;
class IMapTrigger;

// Where malformed numbers of one configuration file are reported: each is logged, the first one is
// also shown in a message box (level 2).
struct LevelReadReport
{
    std::string m_File;
    bool m_Shown = false;
};

// An integer attribute of a configuration element, read only when present and non-empty; one that
// is no whole number is reported and reads 0.
void ReadConfigInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& out,
                   LevelReadReport* report = nullptr);

class CHouseLevel
{
public:
    // Fills the record from one "Level" element and binds it to the level state (kept, not owned).
    // A number attribute that is absent or empty keeps 0; one that is no whole number is reported
    // and reads 0, and the others still load.
    void Load(const ob::core::CSettingsGroup& element, CHouseLevelState& levelState,
              LevelReadReport* report = nullptr);
    // No unlock trigger, or its trigger is complete.
    bool IsUnlocked() const;

    int32_t m_Time = 0;      // ms of one production cycle
    int32_t m_Value = 0;     // product of one cycle; the house's share of the capacity
    int32_t m_BuildTime = 0; // ms
    int32_t m_BoostCost = 0; // gems
    int32_t m_Xp = 0;
    int32_t m_PushText = 0;
    int32_t m_PushButton = 0;
    int32_t m_Hearts = 0;  // "heart" the player must own to upgrade to this level
    ob::WString m_TitleId; // string-table references: "$" + the attribute
    ob::WString m_Descr;
    ob::ShortString m_Icon;
    CFundRates m_Requirements;
    CHouseLevelState* m_LevelState = nullptr;
    std::shared_ptr<IMapTrigger> m_UnlockTrigger;
};

// Level number -> record; level 0 (before the first build) is always there.
using HouseLevelTable = std::map<int32_t, CHouseLevel>;

// Reads every "Level" child of a building's configuration element into a table. The key of a level's
// saved state is the decimal text of its "id"; a later level of the same id replaces the earlier.
// The table is cut at the first missing number (logged once with the building and the number), so
// the size - 1 is always a reachable last level.
HouseLevelTable LoadHouseLevels(const ob::core::CSettingsGroup& config,
                                gamestate::CSavableContainer<CHouseLevelState>& states,
                                const std::string& building, LevelReadReport* report = nullptr);

// The artefact store's lists: list id -> artefact names, and the store's "fire_cost".
class CArtefactsLists
{
public:
    // Reads a "StoreArtefacts" group; a later list of the same id replaces the earlier.
    void Load(const ob::core::CSettingsGroup& group);
    // The player's artefacts (the funds holder's records, count 1) for the names of one list, in list
    // order; unknown names are skipped, an unknown id gives an empty list.
    ArtefactList GetArtefacts(const std::string& listId) const;

    int32_t m_FireCost = 0;
    std::map<std::string, std::vector<ob::ShortString>, std::less<>> m_Lists;
};

} // namespace game
