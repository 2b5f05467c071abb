/*
 * Writes text onto buttons and labels alike, and puts a balance check and an optional confirmation
 * window in front of a crystal payment that the caller supplies as a callback.
 */
#include "Game/Windows/Collections/CollectionParts.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"

namespace game::collections
{

void SetLabel(ob::gui::CBaseWidget* widget, const std::u16string& text)
{
    // A button is swapped for its inner label, so both kinds end in the same SetText; null or
    // another widget changes nothing.
    if (auto* button = dynamic_cast<ob::gui::CButtonWidget*>(widget))
        widget = button->GetLabel().get();
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget))
        label->SetText(text);
}

void AskToPay(ob::gui::CWindow& over, int32_t price, const std::weak_ptr<int>& alive,
              std::function<void()> pay)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    // A balance equal to the price is enough: 50 pays 50, while 49 opens the bank and drops pay.
    if (holder == nullptr || holder->GetGems() < price)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(over);
        return;
    }
    if (!Service<IGameSession>()->GetProofPurchase())
    {
        pay();
        return;
    }
    CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(over, price);
    confirm->closed.Connect(nullptr,
                            [alive, pay = std::move(pay)](int result)
                            {
                                // The caller may be gone by now, so its token is tested before pay
                                // runs.
                                if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                                    pay();
                            });
}

} // namespace game::collections
