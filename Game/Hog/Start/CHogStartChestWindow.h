#pragma once
// game::CHogStartChestWindow ("hog_start_chest_window"): the start window of the chest's round. Over
// the adventure window it shows the chest's prize booster and the round's score against the score the
// chest asks for; it shows no level. The chest opens it like the adventure window (Open, then its own
// start handler).

#include "Game/Hog/Start/CHogStartAdventureWindow.h"

namespace game
{

class CMapBooster;

class CHogStartChestWindow : public CHogStartAdventureWindow
{
public:
    // The prize booster (or null) is read here and not kept.
    CHogStartChestWindow(const CMapBooster* prizeBooster, const HogDescription& description, CHogState& state,
                         const CFundRates& price, const CFundRates& shownPrice, const CFundRates& rewards,
                         int32_t requiredScore);

    bool IsChestWindow() const override { return true; }
    void ShowLevel(CHogState&) override {}
    // The score against the required score, limited to 0..1.
    void ShowProgress(CHogState& state) override;
    void ShowProgressLabel(CHogState& state) override;
    ob::WString GetBoostersTitle() const override { return u"$4980"; }

    int32_t GetRequiredScore() const { return m_RequiredScore; }

private:
    int32_t m_RequiredScore = 0;
};

// "booster_descr" of the chest window: string 4985 with the booster's title as its one placeholder
// (cut at 256 characters), a blank, then the booster's description.
ob::WString ChestBoosterDescription(const ob::WString& format, const ob::WString& title,
                                    const ob::WString& description);

} // namespace game
