/*
 * Implements the two services through which other code reaches the windows of a hidden-object
 * round. One builds a punishment window over a given window, the other reports on the round now
 * open. Neither keeps state: CHogWindow::Current() is asked afresh on each call, so an answer
 * holds just for that moment.
 */
#include "Game/Hog/Windows/HogWindowsServices.h"

#include "Game/Data/HogDescription.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Hog/Windows/CHogPunishmentWindow.h"
#include "Game/Hog/Windows/CHogWindow.h"
#include "Game/Hog/Windows/IHogPunishmentHost.h"
#include "Game/State/Classes/CHogState.h"
#include "engine/diag/CLog.h"

namespace game
{

namespace
{

class CHogPunishmentWindows final : public IHogPunishmentWindows
{
public:
    ob::gui::WindowPtr CreatePunishmentWindow(IHogWindow& window, const HogDescription& description) override
    {
        // Whether the window can be a host is settled at run time by its class; if it cannot, a
        // message is shown and the caller gets an empty pointer.
        auto* host = dynamic_cast<IHogPunishmentHost*>(&window);
        if (host == nullptr)
        {
            ob::diag::ShowMessage(1, "Punish", "The hidden-object window cannot host a punishment");
            return {};
        }
        return ob::misc::MakeRef<CHogPunishmentWindow>(*host, description.GetAvatarId());
    }
};

class CHogWindowsStartup final : public IHogWindowsStartup
{
public:
    ob::misc::CRefPtr<ob::gui::CBaseWidget> OpenHogWindow() override
    {
        return ob::misc::CRefPtr<ob::gui::CBaseWidget>(CHogWindow::Current());
    }
    std::optional<HogRoundFacts> GetOpenRound() override
    {
        CHogWindow* window = CHogWindow::Current();
        if (window == nullptr)
            return std::nullopt;
        // The id is copied out of its view into a string, so the text does not depend on the
        // window's storage.
        return HogRoundFacts{window->GetRoundState().m_Difficulty.Get(), window->GetSearchMode(),
                             std::string(window->GetHogId().View())};
    }
};

} // namespace

std::shared_ptr<IHogWindowsStartup> MakeHogWindowsStartup()
{
    return std::make_shared<CHogWindowsStartup>();
}

std::shared_ptr<IHogPunishmentWindows> MakeHogPunishmentWindows()
{
    return std::make_shared<CHogPunishmentWindows>();
}

} // namespace game
