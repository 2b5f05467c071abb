#pragma once
// game::CHogStartAdventureWindow: the start window of a round in a hidden-object entry of the map,
// and the base of the chest and decor quest start windows. Over the base it shows the scene's level
// and its progress towards the next one and the artefacts the scene can drop; it takes the price
// when the round starts and gives a borrowed friend hint its one charge; and it turns missing
// resources into an offer: the sale window when every missing resource is on sale, else the shop
// ("add_resource_button") or the resources deficit window ("search_button").
//
// The opener builds it, calls Open(parent) and then connects its own handler to startSignal:
//
//     auto window = ob::misc::MakeRef<game::CHogStartAdventureWindow>(description, state, price,
//                                                                   shownPrice, rewards);
//     window->Open(mapWindow);
//     window->startSignal.Connect(this, [..] { /* read GetChosenFriend, GetChosenHint */ });
//     window->closed.Connect(this, [..](int result) { if (result == 1) /* open the round */ });

#include "Game/Hog/Start/CHogStartWindow.h"
#include "Game/Services/HogStartSales.h"

#include <functional>
#include <vector>

namespace game
{

class CHogStartAdventureWindow : public CHogStartWindow
{
public:
    // Copies the price, the shown price and the scene's reward table; the layout defaults to
    // "hog_start_window_02".
    CHogStartAdventureWindow(const HogDescription& description, CHogState& state, const CFundRates& price,
                             const CFundRates& shownPrice, const CFundRates& rewards,
                             const char* layout = HogStartWindowLayout());

    // Init, centred over the parent, the parent's modal child; the price is taken on the start signal
    // before any handler the opener connects afterwards.
    virtual void Open(ob::gui::CWindow& parent);

    // The close button: the sale window when every missing resource is on sale (closing it without
    // buying closes this window too); otherwise true, the window closes.
    bool CanClose() override;
    bool AllowsNullPrice() const override { return true; }
    bool IsEventWindow() const override { return false; }
    bool IsChestWindow() const override { return false; }
    bool IsDecorQuestWindow() const override { return false; }
    void OnArtefactPressed(const ob::ShortString& artefact) override;
    void OnAddResource() override;
    void OnNotEnoughResources() override;
    void InitExtra() override {}
    void ShowLevel(CHogState& state) override;
    void ShowProgress(CHogState& state) override;
    void ShowProgressLabel(CHogState& state) override;
    ob::WString FormatAmount(const CGameResource& resource) const override;
    void ShowRewards() override;
    ResourceList GetPlayerResources() const override;
    ob::WString GetBoostersTitle() const override { return u"$4978"; }
    // "energy_resource" closed, then the base.
    void ShowRequirements() override;

    // Takes the price's resources and artefacts from the player and gives the friend hint its charge.
    void PayPrice();

    // What the price lacks against the player's stock (copies of the price's resources with the
    // missing amounts, those above 0). With 1 to 3 missing, "lack_resource_adv" is sent. When every
    // missing resource is on sale, onSales gets the sales and the answer is true; otherwise onNoSales
    // gets the missing resources (none when nothing is missing) and the answer is false.
    bool SplitMissingIntoSales(const std::function<void(const std::vector<HogSalePtr>&)>& onSales,
                               const std::function<void(const ResourceList&)>& onNoSales);

    const CFundRates& GetRewards() const { return m_Rewards; }

protected:
    // The sale window over this one; when it closes the handler gets its result (0 at once when none
    // opens).
    void OpenSaleWindow(const std::vector<HogSalePtr>& sales, std::function<void(int)> onClosed);
    // The progress bar "one_fire_score_progress" at the fraction, and "one_fire_score_label" as
    // "score string-203 needed".
    void SetProgress(float fraction);
    void SetProgressLabel(int32_t score, int32_t needed);

private:
    CFundRates m_Rewards;
};

} // namespace game
