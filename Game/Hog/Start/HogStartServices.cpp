#include "Game/Hog/Start/HogStartServices.h"

#include "Game/Hog/Start/CHogStartAdventureWindow.h"
#include "Game/Services/HogMapWindow.h"
#include "Game/Services/ServiceRegistry.h"

#include "engine/diag/CLog.h"

namespace game
{
namespace
{

class CHogStartWindows final : public IHogStartWindows
{
public:
    bool OpenAdventureStartWindow(const HogAdventureStart& request,
                                  std::function<void(CHogHint* friendHint)> start) override
    {
        const ob::gui::WindowPtr map = Service<IHogMapWindow>()->GetMapWindow();
        if (!map || request.description == nullptr || request.state == nullptr || request.price == nullptr ||
            request.shownPrice == nullptr || request.rewards == nullptr)
        {
            ob::diag::CLog::Instance().Write("game", 1,
                                             "no start window: no map window or an incomplete request");
            return false;
        }
        // The window copies the price and the rewards; the description and the state belong to the
        // entry's map, which outlives its modal children.
        const auto window = ob::misc::MakeRef<CHogStartAdventureWindow>(
            *request.description, *request.state, *request.price, *request.shownPrice, *request.rewards,
            request.layout.empty() ? HogStartWindowLayout() : request.layout.c_str());
        window->Open(*map);
        // The chosen hint is read when the search starts and handed on once the window has closed.
        auto chosen = std::make_shared<std::shared_ptr<CHogHint>>();
        CHogStartAdventureWindow* raw = window.get();
        window->startSignal.Connect([raw, chosen] { *chosen = raw->GetChosenHint(); });
        window->closed.Connect(
            [chosen, start = std::move(start)](int result)
            {
                if (result == 1 && start)
                    start(chosen->get());
            });
        return true;
    }
};

} // namespace

std::shared_ptr<IHogStartWindows> MakeHogStartWindows()
{
    return std::make_shared<CHogStartWindows>();
}

} // namespace game
