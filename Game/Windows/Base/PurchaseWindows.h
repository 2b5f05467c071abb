#pragma once
// The two small windows of the purchase flows. The bargain window shows what the player just got
// (an image and an amount); "ok_button" gives 1, "close_button" (or any other close) 0. The
// purchase-confirmation window asks before crystals are spent: "buy_button" gives 2 (spend),
// "no_button" 3, any other close 0; its check box switches these questions off, which the local
// setting "proof_purchase" keeps and which is saved at every change.

#include "Game/Windows/Base/CWindow.h"

namespace ob::gui
{
class CCheckboxWidget;
}

namespace game
{

class CBargainWindow : public CWindow
{
public:
    CBargainWindow(const ob::ShortString& image, int amount);
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
};

class CPurchaseConfirmWindow : public CWindow
{
public:
    static constexpr int kResultBuy = 2;
    static constexpr int kResultNo = 3;

    // The price in crystals.
    explicit CPurchaseConfirmWindow(int price);
    // The event signal is not emitted: the window answers only through its result.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

private:
    ob::gui::CCheckboxWidget* m_Checkbox = nullptr; // a child of the window
};

} // namespace game
