#pragma once
// The chest's round over the map window: the chest start window, then, once the player has started
// and the start window has closed, the hidden-object window full screen with the chest as its
// observer; and the chest layout of the finish window. Also the chest screen over the map window the
// round's windows use. Main thread only.

#include "Game/Hog/CHogDifficultySettings.h"
#include "Game/Services/ChestRoundWindows.h"
#include "Game/Services/ChestScreen.h"

#include <memory>

namespace game
{

class CChestRoundWindowsHost final : public IChestRoundWindows
{
public:
    void OpenChestRound(const ChestRoundArgs& args) override;
    void OpenFinishWindow(const ChestFinishArgs& args, std::function<void()> closed) override;

private:
    // One round at a time; the hidden-object window reads them while it lives.
    std::shared_ptr<CHogDifficultySettings> m_Settings;
};

// The map window of the hidden-object rounds (IHogMapWindow), the event screen's event window, and
// the chest window's requirements strip (rows with their skip and go-to).
class CChestScreenHost final : public IChestScreen
{
public:
    CWindow* GetMapWindow() override;
    CWindow* GetEventWindow() override;
    void FillRequirements(ob::gui::CBaseWidget& widget, const CFundRates& requirements, CWindow& window,
                          int sourceKind, const std::string& ownerId) override;
};

// Installs the chest's windows, its round's windows and its screen, each unless one is installed.
void InstallChestWindowServices();

} // namespace game
