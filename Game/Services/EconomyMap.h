#pragma once
// What the economy needs of the map model: the current map's chest and the map boosters. The map
// model owns both; the economy reads copies (the chest) or shared records (the boosters), never
// pointers into the map. The inert default has no current map, so no chest, and a booster manager
// without boosters.

#include "Game/Services/ServiceRegistry.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class CFundsState;

// Kinds of map booster, as numbered in the map's booster file.
enum MapBoosterType : int
{
    kMapBoosterHogScore = 0,     // "hog_score"
    kMapBoosterHogCost = 1,      // "hog_cost"
    kMapBoosterHogX5 = 2,        // "hog_x5"
    kMapBoosterEnergy = 3,       // "energy"
    kMapBoosterAdvNullPrice = 4, // "adv_null_price"
    kMapBoosterOther = 5,
};

// One map booster as the map model keeps it; shared, so a holder keeps it after the manager changes.
struct MapBoosterRecord
{
    std::string id;
    int type = kMapBoosterOther;
    int value = 0;
    bool active = false;
};

// The player's map boosters, filled by the map model from "properties/map_boosters.xml".
class IEconomyMapBoosters
{
public:
    virtual ~IEconomyMapBoosters() = default;
    // The first booster of that type, in list order, whose active flag is set; null when none.
    virtual std::shared_ptr<const MapBoosterRecord> FindActiveByType(int type) const = 0;
    virtual std::shared_ptr<const MapBoosterRecord> FindBooster(std::string_view id) const = 0;
    // The funds holder hands over the funds state it loaded: the boosters' saved states live there.
    virtual void BindFundsState(CFundsState& /*funds*/) {}

    // No boosters: what the test double of IEconomyMap hands out. Not a service of its own: the
    // funds holder owns the manager the map model makes.
    static std::shared_ptr<IEconomyMapBoosters> CreateDouble();
};

// A copy of what the economy reads of the current map's chest.
struct EconomyChestView
{
    // A collection the chest names is usable only while the mode is 6.
    int mode = 0;
    std::set<std::string> collections;
    // The rate-0 artefacts of the chest's fund rates: its prize artefacts, by name.
    std::vector<std::string> prizeArtefacts;
};

inline constexpr int kChestModeOpen = 6;

class IEconomyMap
{
public:
    virtual ~IEconomyMap() = default;
    // The current map's chest; none without a current map or when the map has no chest.
    virtual std::optional<EconomyChestView> GetCurrentChest() const = 0;
    // The artefacts the chest lets that hidden-object scene drop; empty unless the mode is 6.
    virtual std::set<std::string> GetChestDropArtefacts(std::string_view sceneId) const = 0;
    // A new map booster manager, read from the map's booster file; the funds holder owns it.
    virtual std::shared_ptr<IEconomyMapBoosters> CreateMapBoosterManager() = 0;

    static std::shared_ptr<IEconomyMap> CreateDouble();
    inline static const CServiceDeclaration<IEconomyMap> kServiceDeclaration{};
};

} // namespace game
