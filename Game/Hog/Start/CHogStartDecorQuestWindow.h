#pragma once
// game::CHogStartDecorQuestWindow ("hog_start_decor_quest_window"): the start window of the decor
// quest's round. Over the adventure window it shows the decor the quest leads to and the player's
// greenfires against the fires the decor asks for; it shows no level or progress.

#include "Game/Hog/Start/CHogStartAdventureWindow.h"

#include <optional>

namespace game
{

// What the window reads of the decor quest, once, while it is built.
class IHogStartDecorQuest
{
public:
    struct Decor
    {
        int32_t titleId = 0; // the decor's "title" string; 0 for none
        ob::ShortString image;
    };

    virtual ~IHogStartDecorQuest() = default;
    // The quest's decor; none when the decor store does not hold it.
    virtual std::optional<Decor> GetDecor() const = 0;
    virtual int32_t GetFiresForDecor() const = 0;
};

class CHogStartDecorQuestWindow : public CHogStartAdventureWindow
{
public:
    CHogStartDecorQuestWindow(const IHogStartDecorQuest& quest, const HogDescription& description,
                              CHogState& state, const CFundRates& price, const CFundRates& shownPrice,
                              const CFundRates& rewards);

    bool IsDecorQuestWindow() const override { return true; }
    void ShowLevel(CHogState&) override {}
    void ShowProgress(CHogState&) override {}
    void ShowProgressLabel(CHogState&) override {}
    ob::WString GetBoostersTitle() const override { return u"$6133"; }
};

} // namespace game
