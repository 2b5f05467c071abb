#pragma once
// game::CHogBoosterPurchaseWindow: sells packs of one hidden-object booster for crystals, opened by a
// booster view over its start window. It shows the player's crystals and count of the booster
// (refreshed on every funds change), the booster's title, description and image, and one group per
// pack ("pack_1" ...) whose button, named by the pack's zero-based index, buys it. "close_button"
// gives 1; "add_resource_button" opens the crystals bank. The window stays open after a purchase.
//
// The booster is looked up by name when it is bought, and the window keeps its own copy of the
// packs, so it never points into a boosters list that went away.

#include "Game/Economy/CHogBooster.h"
#include "Game/Windows/Base/CWindow.h"

#include <memory>
#include <vector>

namespace game
{

struct CGemPayment;

class CHogBoosterPurchaseWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "event_hint_buy_window";

    CHogBoosterPurchaseWindow(const CHogBooster& booster, bool forChest, bool forDecorQuest);
    ~CHogBoosterPurchaseWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    // Pack index: too few crystals open the bank; with "proof_purchase" the confirmation first.
    void Buy(size_t pack);

private:
    void Fill();
    void RefreshCounters();
    void CompletePurchase(size_t pack);
    void SendStatistics(const HogBoosterPack& pack, const CGemPayment& payment) const;

    ob::ShortString m_BoosterName;
    std::vector<HogBoosterPack> m_Packs;
    int32_t m_Title = 0;
    int32_t m_Description = 0;
    ob::ShortString m_Image;
    bool m_ForChest = false;
    bool m_ForDecorQuest = false;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
