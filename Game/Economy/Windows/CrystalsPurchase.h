#pragma once
// A price in crystals paid from the window that offers it (a time-out window's extra time): too few
// crystals open the crystals bank as the window's child, and the window stays; with the local
// setting "proof_purchase" on, the purchase confirmation asks first and only its "buy" pays; off,
// the payment runs at once. Main thread only.

#include <functional>
#include <memory>

namespace game
{

class CWindow;

struct CrystalsPurchase
{
    int m_Price = 0;
    // What is bought is still there; when it is not, nothing is paid and nothing opens.
    std::function<bool()> m_Available;
    // Takes the whole price or nothing and answers whether it was taken; refused (crystals that fell
    // while the confirmation was open), the bank opens.
    std::function<bool()> m_Pay;
    // After the whole price was taken.
    std::function<void()> m_Paid;
};

// `alive` is the window's own liveness token: a confirmation answering after the window went pays
// nothing.
void BuyWithCrystals(CWindow& window, std::weak_ptr<char> alive, CrystalsPurchase purchase);

} // namespace game
