/*
 * Models a game with no current map: lookups answer null, nullopt or an empty set whatever key
 * they are given. The map double takes its booster manager from the booster factory below, so both
 * interfaces agree that no booster exists.
 */
#include "Game/Services/EconomyMap.h"

namespace game
{
namespace
{

class CNoMapBoosters final : public IEconomyMapBoosters
{
public:
    std::shared_ptr<const MapBoosterRecord> FindActiveByType(int) const override { return nullptr; }
    std::shared_ptr<const MapBoosterRecord> FindBooster(std::string_view) const override { return nullptr; }
};

class CNoCurrentMap final : public IEconomyMap
{
public:
    std::optional<EconomyChestView> GetCurrentChest() const override { return std::nullopt; }
    std::set<std::string> GetChestDropArtefacts(std::string_view) const override { return {}; }
    std::shared_ptr<IEconomyMapBoosters> CreateMapBoosterManager() override
    {
        // The manager itself is not null, only its lookups are, and each call builds a new one.
        return IEconomyMapBoosters::CreateDouble();
    }
};

} // namespace

std::shared_ptr<IEconomyMapBoosters> IEconomyMapBoosters::CreateDouble()
{
    return std::make_shared<CNoMapBoosters>();
}

std::shared_ptr<IEconomyMap> IEconomyMap::CreateDouble()
{
    return std::make_shared<CNoCurrentMap>();
}

} // namespace game
