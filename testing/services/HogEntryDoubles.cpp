#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/HogStartWindows.h"

namespace game
{
namespace
{

class CStartWindowsDouble final : public IHogStartWindows
{
public:
    bool OpenAdventureStartWindow(const HogAdventureStart&, std::function<void(CHogHint*)>) override
    {
        return false;
    }
};

class CMapWindowDouble final : public IHogMapWindow
{
public:
    ob::gui::WindowPtr GetMapWindow() override { return nullptr; }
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

std::shared_ptr<IHogMapWindow> IHogMapWindow::CreateDouble()
{
    return std::make_shared<CMapWindowDouble>();
}

std::shared_ptr<IHogChestLoot> IHogChestLoot::CreateDouble()
{
    return std::make_shared<CChestLootDouble>();
}

} // namespace game
