/*
 * Supplies start windows that refuse to open and chest loot that is empty. Passed drops are not
 * counted, so CountDropPassing has no influence on later answers.
 */
#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogStartWindows.h"

namespace game
{
namespace
{

class CStartWindowsDouble final : public IHogStartWindows
{
public:
    // The handler is dropped without being called, so false is the only signal that no hint choice
    // will follow.
    bool OpenAdventureStartWindow(const HogAdventureStart&, std::function<void(CHogHint*)>) override
    {
        return false;
    }
};

class CChestLootDouble final : public IHogChestLoot
{
public:
    void CountDropPassing(std::string_view) override {}
    std::vector<std::pair<std::string, int32_t>> GetArtefactDrops(std::string_view) override { return {}; }
};

} // namespace

std::shared_ptr<IHogStartWindows> IHogStartWindows::CreateDouble()
{
    return std::make_shared<CStartWindowsDouble>();
}

std::shared_ptr<IHogChestLoot> IHogChestLoot::CreateDouble()
{
    return std::make_shared<CChestLootDouble>();
}

} // namespace game
