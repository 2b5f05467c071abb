#include "Game/Services/ChestFeeds.h"
#include "Game/Services/ChestRoundWindows.h"
#include "Game/Services/ChestScreen.h"
#include "Game/Services/ChestWindows.h"

namespace game
{

namespace
{

// The Closed arguments are dropped unused, so whatever a caller leaves to be done after a window
// closes does not happen here.
class CNoChestWindows : public IChestWindows
{
public:
    void OpenStartWindow(CChest&, Closed) override {}
    void OpenTimeoutWindow(CChest&, Closed) override {}
    void OpenChestWindow(CChest&) override {}
    void OpenAppearWindow(Closed) override {}
    void OpenOfflineInfo(const std::string&, Closed) override {}
};

class CNoChestRoundWindows : public IChestRoundWindows
{
public:
    void OpenChestRound(const ChestRoundArgs&) override {}
    // The function passed in is not called, so a round's finish does not go on past this point.
    void OpenFinishWindow(const ChestFinishArgs&, std::function<void()>) override {}
};

class CNoChestFeeds : public IChestFeeds
{
public:
    void OnHogSearch(const std::string&) override {}
    void SendOpenChest(const std::string&) override {}
    void SendExtendGemsSpent(int, int) override {}
};

class CNoChestScreen : public IChestScreen
{
public:
    // Both window getters give null, so code run on this double has to cope with having no window.
    CWindow* GetMapWindow() override { return nullptr; }
    CWindow* GetEventWindow() override { return nullptr; }
    void FillRequirements(ob::gui::CBaseWidget&, const CFundRates&, CWindow&, int,
                          const std::string&) override
    {
    }
};

} // namespace

std::shared_ptr<IChestScreen> IChestScreen::CreateDouble()
{
    return std::make_shared<CNoChestScreen>();
}

std::shared_ptr<IChestWindows> IChestWindows::CreateDouble()
{
    return std::make_shared<CNoChestWindows>();
}

std::shared_ptr<IChestRoundWindows> IChestRoundWindows::CreateDouble()
{
    return std::make_shared<CNoChestRoundWindows>();
}

std::shared_ptr<IChestFeeds> IChestFeeds::CreateDouble()
{
    return std::make_shared<CNoChestFeeds>();
}

} // namespace game
