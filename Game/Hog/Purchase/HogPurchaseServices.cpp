/*
 * Each opening method follows the same path: Over finds the window to open above,
 * OpenCenteredWindow creates the purchase window, and Report hooks the caller's callback to its
 * closing. When there is no window to open above, the callback gets 0 at once, so the caller still
 * receives an answer.
 */
#include "Game/Hog/Purchase/HogPurchaseServices.h"

#include "Game/Economy/CHogBooster.h"
#include "Game/Hog/Purchase/CHogBoosterPurchaseWindow.h"
#include "Game/Hog/Purchase/CPurchaseFreezingWindow.h"
#include "Game/Hog/Purchase/HogPurchaseParts.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Collections/HintWindows.h"

#include "engine/diag/CLog.h"

namespace game
{
namespace
{

class CHogRoundWindows final : public IHogRoundWindows
{
public:
    void OpenTimePurchase(ob::gui::CBaseWidget& parent, int level, bool eventRound, Closed closed) override
    {
        // The callback is only lent to Over and is moved into Report afterwards. When Over returns
        // null it has already called the callback, so nothing more may be reported.
        if (ob::gui::CWindow* window = Over(parent, closed))
            Report(OpenCenteredWindow<CPurchaseFreezingWindow>(*window, level, eventRound),
                   std::move(closed));
    }
    void OpenHintPurchase(ob::gui::CBaseWidget& parent, const std::string& hintName, bool decorQuest,
                          Closed closed) override
    {
        if (ob::gui::CWindow* window = Over(parent, closed))
            Report(OpenCenteredWindow<CHintBuyingHogWindow>(*window, true, hintName, decorQuest),
                   std::move(closed));
    }
    void OpenBoosterPurchase(ob::gui::CBaseWidget& owner, CHogBooster& booster, bool chestRound,
                             bool decorQuest, Closed closed) override
    {
        if (ob::gui::CWindow* window = Over(owner, closed))
            Report(OpenCenteredWindow<CHogBoosterPurchaseWindow>(*window, booster, chestRound, decorQuest),
                   std::move(closed));
    }

private:
    // A widget outside any window has nothing to open over: declined at once.
    static ob::gui::CWindow* Over(ob::gui::CBaseWidget& widget, const Closed& closed)
    {
        ob::gui::CWindow* window = hog_purchase::OwningWindow(widget);
        if (window == nullptr)
        {
            ob::diag::ShowMessage(1, "game", "'%s' is in no window: the purchase window does not open",
                                  widget.GetName().c_str());
            // An empty callback is allowed; calling an empty std::function would throw.
            if (closed)
                closed(0);
        }
        return window;
    }
    static void Report(CWindow* window, Closed closed)
    {
        // Connected once the window exists, and the callback receives the result the window closes
        // with.
        if (closed)
            window->closed.Connect(std::move(closed));
    }
};

} // namespace

// The object has no state of its own, so separate instances behave alike.
std::shared_ptr<IHogRoundWindows> MakeHogRoundWindows()
{
    return std::make_shared<CHogRoundWindows>();
}

} // namespace game
