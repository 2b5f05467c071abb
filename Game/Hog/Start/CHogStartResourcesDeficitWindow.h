#pragma once
// game::CHogStartResourcesDeficitWindow ("buy_in_addition_window"): what a round's price lacks of
// gold, food and wood, offered for gems. "find_button" shows on the map where the first missing
// resource comes from (result 1); "buy_button" buys the shown rows (result 2); "close_button" gives 0.
//
// Buying goes through the funds holder's one gem payment: all or nothing, and only the priced rows
// are granted. Too few gems (before or after the confirmation) keep the window open, and closing it
// afterwards opens the crystals bank over its owner, once however often the player pressed.

#include "Game/Economy/CFund.h"
#include "Game/Windows/Base/CWindow.h"

#include <cstdint>

namespace game
{

// Gems for the quantity at the unit price: the product in single precision, rounded up.
int32_t DeficitPrice(int32_t quantity, float unitPrice);

class CHogStartResourcesDeficitWindow : public CWindow
{
public:
    static constexpr int kResultClosed = 0;
    static constexpr int kResultFind = 1;
    static constexpr int kResultBought = 2;

    // Copies the missing resources; rows "gold", "food" and "wood" show what is missing of them.
    explicit CHogStartResourcesDeficitWindow(const ResourceList& missing);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Once the close effect has ended: the crystals bank over the owner when the gems fell short.
    void Update() override;

    // The gem payment of the shown rows; paid: result 2 and the window closes, else the too-few path.
    void Buy();

    int32_t GetPrice() const { return m_Price; }
    const ResourceList& GetMissing() const { return m_Missing; }
    // The rows the price covers: gold, food and wood above 0.
    const ResourceList& GetPricedRows() const { return m_Priced; }

private:
    void OnTooFewGems();

    ResourceList m_Missing;
    ResourceList m_Priced;
    int32_t m_Price = 0;
    bool m_BankOnClose = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Builds the window, lays it out, centres it in the parent and opens it as the parent's modal child.
CHogStartResourcesDeficitWindow* OpenResourcesDeficitWindow(const ResourceList& missing,
                                                            ob::gui::CWindow& parent);

} // namespace game
