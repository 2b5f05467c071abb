#pragma once
// The shop window: the offers of the shop catalogue in three rows (food, gold, wood), the player's
// gems and basic resources, a way to the crystals bank and one to close.
//
// game::CShopItemWidget shows one offer ("shop_item_widget": amount, price, the bonus when there is
// one) and buys it when pressed: the crystals bank when the gems fall short, the confirmation first
// when the player asked for one, and the bargain window once it was paid.

#include "Game/Economy/Windows/ShopCatalogue.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CWidget.h"

#include <memory>

namespace game
{

class CShopWindow;

class CShopItemWidget : public ob::gui::CWidget
{
public:
    // The offer is copied; the shop window is the widget's owner and outlives it.
    CShopItemWidget(const CShopItem& offer, CShopWindow& shopWindow);
    ~CShopItemWidget() override;

    // "pressed" from any part of the widget buys the offer.
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Pays; when paid, the bargain window over the shop window, else the crystals bank.
    void Buy();

    const CShopItem& GetOffer() const { return m_Offer; }

private:
    CShopItem m_Offer;
    CShopWindow* m_ShopWindow;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

class CShopWindow : public CWindow
{
public:
    CShopWindow() = default;
    // Leaves the funds-changed signal.
    ~CShopWindow() override;

    // Reads the template "shop_window", follows the funds and places the offers.
    void Init();
    // The window base's template, then the rows of offers from "left_offset", "top_offset", "dx", "dy".
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    // "gems_count" and "resources_food", "resources_wood", "resources_gold".
    void UpdateCounters();

    // Opens the crystals bank over the shop.
    void OpenCrystalsBank();

private:
    bool m_Following = false;
};

// A new shop window, initialised, laid out, centred over the parent and opened as its modal child.
CShopWindow* OpenShopWindow(ob::gui::CWindow& parent);

} // namespace game
