/*
 * Shows a scene's level, score progress and possible drops, takes the round's price, and handles a
 * shortage of resources. Closing, adding resources and trying to start without enough all go
 * through SplitMissingIntoSales, which works out what is lacking and calls one of two handlers:
 * one for sales that cover everything missing, one for the rest. The windows opened from there
 * report back later through callbacks, which check the alive token before touching this window.
 * Open has to run before the start signal fires, because it connects PayPrice to that signal.
 */
#include "Game/Hog/Start/CHogStartAdventureWindow.h"

#include "Game/Economy/CArtefactsCollection.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/CHogHint.h"
#include "Game/Economy/Windows/CShopWindow.h"
#include "Game/Hog/Start/CHogStartResourcesDeficitWindow.h"
#include "Game/Services/HogFriends.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/WideFormat.h"
#include "engine/gui/CProgressBarWidget.h"

#include <algorithm>
#include <string>

namespace game
{
namespace
{

constexpr uint32_t kScoreString = 203;
constexpr size_t kLabelLimit = 256;
constexpr int kLastDifficulty = 9;

} // namespace

CHogStartAdventureWindow::CHogStartAdventureWindow(const HogDescription& description, CHogState& state,
                                                   const CFundRates& price, const CFundRates& shownPrice,
                                                   const CFundRates& rewards, const char* layout)
    : CHogStartWindow(description, state, price, shownPrice, layout), m_Rewards(rewards)
{
}

// A WindowPtr is made from this, so the window has to be created through ob::misc::MakeRef, as in
// the header's example, and not on the stack.
void CHogStartAdventureWindow::Open(ob::gui::CWindow& parent)
{
    Init();
    LayOut(*this);
    CenterOver(*this, parent);
    parent.ShowModal(ob::gui::WindowPtr(this));
    startSignal.Connect(this, [this] { PayPrice(); });
}

// Does not check that the player can afford the price; that has to be settled before startSignal
// fires. Without a funds holder nothing is taken and the hint gets no charge either.
void CHogStartAdventureWindow::PayPrice()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    SubtractResources(holder->GetResources(), GetPrice().GetBaseResources());
    // Listeners are notified once the resources are gone and again after the artefact step, the
    // second time even when the price has no artefacts, so a handler must cope with repeated
    // calls.
    holder->GetFundsChanged().Emit();
    const ArtefactList& artefacts = GetPrice().GetBaseArtefacts();
    if (!artefacts.empty())
        holder->RemoveArtefacts(artefacts);
    holder->GetFundsChanged().Emit();
    const HogFriend* person = GetChosenFriend();
    if (const std::shared_ptr<CHogHint> hint = GetChosenHint(); person != nullptr && hint != nullptr)
    {
        Service<IHogFriends>()->SetLastHogFriend(person->guid);
        // Sets the count rather than adding to it: a hint that had 3 charges also ends up with 1.
        hint->SetCount(1);
    }
}

void CHogStartAdventureWindow::ShowLevel(CHogState& state)
{
    // A level of -1 means that none is set and the difficulty stands in. Both count from 0 and are
    // shown from 1: level -1 with difficulty 2 shows "3", level 0 shows "1".
    const int level = state.m_Level.Get() == -1 ? state.m_Difficulty.Get() : state.m_Level.Get();
    SetChildText(*this, "score_label_1", ToWStringInt(level + 1));
}

namespace
{

// Goes by the difficulty, not by m_Level. Difficulty 3 asks for the score of 4; difficulty 9 would
// ask for 10 and is held at 9.
int32_t NeededScore(const CHogState& state)
{
    return state.GetLevelScore(std::min(state.m_Difficulty.Get() + 1, kLastDifficulty));
}

} // namespace

// Accepts a full bar; the cap just below 1 is applied by ShowProgress before it calls this.
void CHogStartAdventureWindow::SetProgress(float fraction)
{
    if (auto* bar =
            dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*this, "one_fire_score_progress")))
    {
        bar->SetProgress(std::clamp(fraction, 0.0f, 1.0f));
        bar->UpdateBar();
    }
}

void CHogStartAdventureWindow::SetProgressLabel(int32_t score, int32_t needed)
{
    SetChildText(
        *this, "one_fire_score_label",
        ob::FormatPlaceholders(kLabelLimit, u"%d %s %d", score, LocalizedText(kScoreString), needed));
}

// A needed score of 0 or less gives an empty bar instead of a division by zero. 150 of 200 gives
// 0.75, while 200 of 200 gives 1.0 and is lowered to 0.99. The label has no such cap and shows
// both numbers as they are.
void CHogStartAdventureWindow::ShowProgress(CHogState& state)
{
    const int32_t needed = NeededScore(state);
    // A full bar would promise a level the round has not reached yet.
    float progress = needed > 0 ? static_cast<float>(state.m_Score.Get()) / static_cast<float>(needed) : 0.0f;
    if (progress > 0.99f)
        progress = 0.99f;
    SetProgress(progress);
}

void CHogStartAdventureWindow::ShowProgressLabel(CHogState& state)
{
    SetProgressLabel(state.m_Score.Get(), NeededScore(state));
}

ob::WString CHogStartAdventureWindow::FormatAmount(const CGameResource& resource) const
{
    return ToWStringInt(resource.GetCount());
}

void CHogStartAdventureWindow::ShowRequirements()
{
    MarkWidgetRemoved(FindChildWidget(*this, "energy_resource"));
    CHogStartWindow::ShowRequirements();
}

// Returns a copy of the stock. Without a funds holder it is empty, so SplitMissingIntoSales counts
// the full price as missing.
ResourceList CHogStartAdventureWindow::GetPlayerResources() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResources() : ResourceList{};
}

void CHogStartAdventureWindow::ShowRewards()
{
    // The set holds each name once and in sorted order, so an artefact gets a single icon however
    // often the reward table lists it.
    const std::set<std::string> names = CollectDropArtefacts(m_Rewards, GetState().m_Difficulty.Get(),
                                                             std::string_view(GetState().GetHogId().View()));
    std::vector<CGameArtefact> artefacts;
    artefacts.reserve(names.size());
    for (const std::string& name : names)
        artefacts.emplace_back(ob::ShortString(name.c_str()), 1);
    // These pointers lead into the local vector above, so they are taken only once it is full:
    // growing it afterwards could move the artefacts. They are valid only until this method
    // returns.
    std::vector<const CFundElement*> elements;
    for (const CGameArtefact& artefact : artefacts)
        elements.push_back(&artefact);
    ShowRewardIcons(elements);
}

void CHogStartAdventureWindow::OnArtefactPressed(const ob::ShortString& artefact)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const CGameArtefact* own = holder != nullptr ? holder->FindArtefact(artefact) : nullptr;
    if (own != nullptr)
        ShowInfoWindow(*this, own->GetTitle(), own->GetImage(), own->GetDescription());
}

// Calls exactly one of the handlers, and does so before returning. Only the price's resources are
// examined, not its artefacts.
bool CHogStartAdventureWindow::SplitMissingIntoSales(
    const std::function<void(const std::vector<HogSalePtr>&)>& onSales,
    const std::function<void(const ResourceList&)>& onNoSales)
{
    const ResourceList player = GetPlayerResources();
    ResourceList missing;
    for (const CGameResource& needed : GetPrice().GetBaseResources())
    {
        const CGameResource* own = FindResource(player, needed.GetName());
        // With 50 needed, owning 20 lacks 30, owning none lacks 50, and owning 70 gives -20, which
        // is skipped.
        const int32_t lack = needed.GetCount() - (own != nullptr ? own->GetCount() : 0);
        if (lack <= 0)
            continue;
        CGameResource copy(needed);
        copy.SetCount(lack);
        missing.push_back(copy);
    }
    // One missing resource sends "res01" and three send "res03"; four or more send nothing. This
    // happens on each call, so an attempt to close the window is counted too.
    if (!missing.empty() && missing.size() <= 3)
        Service<IStatistics>()->SendLackResource("res0" + std::to_string(missing.size()));
    // The handler is called with an empty list here, so onNoSales must not assume that something
    // is missing.
    if (missing.empty())
    {
        onNoSales(missing);
        return false;
    }
    const std::shared_ptr<IHogStartSales> manager = Service<IHogStartSales>();
    std::vector<HogSalePtr> sales;
    // All or nothing: the first resource without a sale drops the sales found so far, and the full
    // missing list goes to onNoSales.
    for (const CGameResource& resource : missing)
    {
        HogSalePtr sale = manager->FindSaleForResource(resource.GetName().View());
        if (!sale)
        {
            onNoSales(missing);
            return false;
        }
        sales.push_back(std::move(sale));
    }
    onSales(sales);
    return true;
}

void CHogStartAdventureWindow::OpenSaleWindow(const std::vector<HogSalePtr>& sales,
                                              std::function<void(int)> onClosed)
{
    // The sale window may report after this window is gone, and the handlers passed in capture
    // this, so the token is tested before they are called.
    const std::weak_ptr<int> alive = AliveToken();
    auto guarded = [alive, onClosed = std::move(onClosed)](int result)
    {
        if (!alive.expired())
            onClosed(result);
    };
    // The wrapper is not moved into the call, because it is still needed here to report 0 when no
    // window opens. In that case the handler runs before this method returns.
    if (!Service<IHogStartSales>()->OpenSaleWindow(*this, sales, guarded))
        guarded(0);
}

// While a sale is on offer the answer is false and closing is left to the sale's result: 0 plays
// the close effect, anything else keeps this window open with fresh price marks. If the sale
// window does not open, the 0 arrives at once and the window still closes.
bool CHogStartAdventureWindow::CanClose()
{
    const bool onSale = SplitMissingIntoSales(
        [this](const std::vector<HogSalePtr>& sales)
        {
            OpenSaleWindow(sales,
                           [this](int result)
                           {
                               if (result == 0)
                                   PlayCloseEffect();
                               else
                                   RefreshPriceMarks();
                           });
        },
        [](const ResourceList&) {});
    return !onSale;
}

// The shop also opens when nothing is missing. Whatever result the sale window or the shop closes
// with, the price marks are refreshed, since the player's stock may have changed.
void CHogStartAdventureWindow::OnAddResource()
{
    const std::weak_ptr<int> alive = AliveToken();
    SplitMissingIntoSales([this](const std::vector<HogSalePtr>& sales)
                          { OpenSaleWindow(sales, [this](int) { RefreshPriceMarks(); }); },
                          [this, alive](const ResourceList&)
                          {
                              CShopWindow* shop = OpenShopWindow(*this);
                              if (shop == nullptr)
                                  return;
                              shop->closed.Connect(this,
                                                   [this, alive](int)
                                                   {
                                                       if (!alive.expired())
                                                           RefreshPriceMarks();
                                                   });
                          });
}

// After a sale only the price marks are refreshed and the player has to start the round again.
// After a purchase in the deficit window the round starts by itself if the whole price is now
// covered. Closing that window with a result other than the two tested leaves this one as it is.
void CHogStartAdventureWindow::OnNotEnoughResources()
{
    const std::weak_ptr<int> alive = AliveToken();
    SplitMissingIntoSales(
        [this](const std::vector<HogSalePtr>& sales)
        { OpenSaleWindow(sales, [this](int) { RefreshPriceMarks(); }); },
        [this, alive](const ResourceList& missing)
        {
            CHogStartResourcesDeficitWindow* deficit = OpenResourcesDeficitWindow(missing, *this);
            if (deficit == nullptr)
                return;
            deficit->closed.Connect(this,
                                    [this, alive](int result)
                                    {
                                        if (alive.expired())
                                            return;
                                        if (result == CHogStartResourcesDeficitWindow::kResultBought)
                                        {
                                            // Only what the window sells was bought: the
                                            // round starts only when it covers the price.
                                            if (HasEnoughResources(GetPrice()))
                                                StartSearch();
                                            else
                                                RefreshPriceMarks();
                                        }
                                        else if (result == CHogStartResourcesDeficitWindow::kResultFind)
                                            PlayCloseEffect();
                                    });
        });
}

} // namespace game
