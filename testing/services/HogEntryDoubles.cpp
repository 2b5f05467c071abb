#include "Game/Services/HogChestLoot.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/HogStartWindows.h"

namespace game
{
namespace
{

class CInertStartWindows final : public IHogStartWindows
{
public:
    bool OpenAdventureStartWindow(const HogAdventureStart&, std::function<void(CHogHint*)>) override
    {
        return false;
    }
};

class CInertMapWindow final : public IHogMapWindow
{
public:
    ob::gui::WindowPtr GetMapWindow() override { return nullptr; }
};

class CInertChestLoot final : public IHogChestLoot
{
public:
    void CountDropPassing(std::string_view) override {}
    std::vector<std::pair<std::string, int32_t>> GetArtefactDrops(std::string_view) override { return {}; }
};

} // namespace

std::shared_ptr<IHogStartWindows> IHogStartWindows::CreateInert()
{
    return std::make_shared<CInertStartWindows>();
}

std::shared_ptr<IHogMapWindow> IHogMapWindow::CreateInert()
{
    return std::make_shared<CInertMapWindow>();
}

std::shared_ptr<IHogChestLoot> IHogChestLoot::CreateInert()
{
    return std::make_shared<CInertChestLoot>();
}

} // namespace game
