/*
 * Runs a crystal purchase for a window through the callbacks of CrystalsPurchase. BuyWithCrystals
 * checks availability and balance, then reaches Settle at once or from the confirmation's answer.
 * Settle checks availability again and calls m_Paid only after m_Pay returned true.
 */
#include "Game/Economy/Windows/CrystalsPurchase.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "Game/Windows/Base/WindowParts.h"

namespace game
{

namespace
{

void Settle(CWindow& window, const CrystalsPurchase& purchase)
{
    // An empty m_Available skips this check, while an empty m_Pay below counts as refused.
    if (purchase.m_Available && !purchase.m_Available())
        return;
    if (!purchase.m_Pay || !purchase.m_Pay())
    {
        // Over this window: opened over the map it would replace this window, and the offer with it.
        ShowChildWindow<CCrystalsBankWindow>(window);
        return;
    }
    if (purchase.m_Paid)
        purchase.m_Paid();
}

} // namespace

void BuyWithCrystals(CWindow& window, std::weak_ptr<char> alive, CrystalsPurchase purchase)
{
    if (purchase.m_Available && !purchase.m_Available())
        return;
    const CFundsHolder* holder = CFundsHolder::Instance();
    // A missing holder counts as 0 crystals, so only a price of 0 or less passes.
    if ((holder != nullptr ? holder->GetGems() : 0) < purchase.m_Price)
    {
        ShowChildWindow<CCrystalsBankWindow>(window);
        return;
    }
    if (!Service<IMapLocalSettings>()->IsProofPurchase())
    {
        Settle(window, purchase);
        return;
    }
    auto confirm = ob::misc::MakeRef<CPurchaseConfirmWindow>(purchase.m_Price);
    // The window is captured by reference, so the token must be tested before Settle uses it.
    confirm->closed.Connect(
        [&window, alive = std::move(alive), purchase = std::move(purchase)](int result)
        {
            if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                Settle(window, purchase);
        });
    LayOut(*confirm);
    CenterOver(*confirm, window);
    window.ShowModal(confirm);
}

} // namespace game
