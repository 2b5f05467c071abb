/*
 * Sells a building's artefacts for fire: it lists them in a carousel, prices the one in front and
 * carries out the purchase. The constructor reads the list from the current map, Show turns the
 * available entries into carousel items, and Update copies the artefact that comes to the front
 * into the selection and refreshes the texts and buttons. The price methods build on
 * GetNeededFire, so they give 0 until Update has made a first selection. Missing fire can be
 * bought with crystals; PayFire then takes the fire and hands out the artefact.
 */
#include "Game/Map/Windows/Buildings/CStoreArtefactsWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Map/Building.h"
#include "Game/Map/CMap.h"
#include "Game/Map/Windows/Buildings/BuildingWindowParts.h"
#include "Game/Services/BuildingStatistics.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactsScrollWidget.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "Game/Windows/Widgets/CCarouselWidget.h"
#include "engine/diag/CLog.h"

#include <algorithm>

namespace game
{
namespace
{

const ob::ShortString kFire("fire");

// Looks through the regular collections first and the hint collections only when those have no
// match. An artefact in no collection counts as unavailable, as does every artefact while there is
// no funds holder, and Show leaves it out.
bool IsCollectionAvailable(const CGameArtefact& artefact)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return false;
    CArtefactCollections& collections = holder->GetCollections();
    const CArtefactsCollection* collection =
        CArtefactCollections::FindByArtefact(collections.GetRegular(), artefact.GetName());
    if (collection == nullptr)
        collection = CArtefactCollections::FindByArtefact(collections.GetHints(), artefact.GetName());
    return collection != nullptr && collection->IsAvailable();
}

// Gives null both for a null item and for a carousel item of another type, so callers need one
// check only.
const CArtefactWidget* AsArtefactWidget(const ob::gui::CBaseWidget* item)
{
    return dynamic_cast<const CArtefactWidget*>(item);
}

} // namespace

// Without a current map the artefact list stays empty and the window is built with nothing to
// sell.
CStoreArtefactsWindow::CStoreArtefactsWindow(Building& building)
    : m_Building(&building), m_BuildingAlive(building.GetAliveToken())
{
    if (CMap* map = CMap::Current())
    {
        const ob::ShortString& list = building.GetArtefactsList();
        // The list named by the building comes first; when that name is empty, the building's own
        // name is used as the list name.
        m_StoreArtefacts = map->GetArtefactsLists().GetArtefacts(
            std::string(list.Empty() ? building.GetName().View() : list.View()));
    }
    LoadWindowTemplate(kTemplate, kTemplate);
    FitLabelBoxToText(*this, "title_image");
    SetPartText(*this, "title", u"$" + ToWStringInt(building.GetNameId()));
    // These pointers are looked up once and may be null if the template lacks the part, so later
    // code tests them before use.
    m_Carousel = FindWindowPart<CCarouselWidget>(*this, "artefacts_list");
    m_LeftButton = FindChildWidget(*this, "left_button");
    m_RightButton = FindChildWidget(*this, "right_button");
    FitLabelBoxToText(*this, "subtitle");
    if (FireCost() <= 0)
        ob::diag::ShowMessage(1, "game", "The artefact store's \"fire_cost\" is %d: one fire per artefact",
                              FireCost());
}

CStoreArtefactsWindow::~CStoreArtefactsWindow()
{
    // The token goes first, so a callback that still holds its weak copy finds the window gone
    // before the lists are emptied.
    m_Alive.reset();
    m_ArtefactWidgets.clear();
    m_StoreArtefacts.clear();
}

int CStoreArtefactsWindow::FireCost()
{
    // The cost is read from the service at each call and not stored, so every price derived from
    // it uses the current value.
    return Service<ICollectionsScreen>()->GetFireCost();
}

void CStoreArtefactsWindow::Show()
{
    CWindow::Show();
    // Items already present mean an earlier Show filled the carousel, and filling it again would
    // double them. If no artefact was available then, the next Show tries again.
    if (m_Carousel == nullptr || !m_ArtefactWidgets.empty())
        return;
    for (const CGameArtefact& artefact : m_StoreArtefacts)
    {
        if (!IsCollectionAvailable(artefact))
            continue;
        const auto widget = ob::misc::MakeRef<CArtefactWidget>(artefact);
        // The window keeps its own reference beside the carousel's, because RefreshNames walks
        // this list.
        m_ArtefactWidgets.push_back(widget);
        m_Carousel->AddItem(widget);
    }
    if (!m_ArtefactWidgets.empty())
        m_Carousel->Arrange();
}

void CStoreArtefactsWindow::Update()
{
    CWindow::Update();
    if (m_Carousel == nullptr)
        return;
    const std::vector<ob::gui::WidgetPtr>& items = m_Carousel->GetItems();
    const ob::gui::CWidget* current = m_Carousel->GetCurrentItem();
    const auto at = std::find_if(items.begin(), items.end(),
                                 [current](const ob::gui::WidgetPtr& item) { return item.get() == current; });
    // With fewer than two items, or none in front, both arrows end up disabled.
    const bool several = items.size() >= 2 && at != items.end();
    const auto update = [](ob::gui::CBaseWidget* button, bool enabled)
    {
        // A disabled state equal to the wanted enabled state means the button is wrong, and only
        // then is it changed.
        if (button != nullptr && building_windows::IsWidgetDisabled(button) == enabled)
            SetWidgetDisabled(button, !enabled);
    };
    // The left button leads towards the end of the list and the right one towards its start, as in
    // OnEvent. With three items and the first in front, left is enabled and right is disabled.
    update(m_LeftButton, several && at + 1 != items.end());
    update(m_RightButton, several && at != items.begin());

    const CArtefactWidget* front = AsArtefactWidget(current);
    // The work below runs only when a different item comes to the front. Code that changes the
    // fire while the same item stays there has to call the refresh methods itself, as
    // BuyMissingFire does.
    if (m_ArtefactWidgets.empty() || front == nullptr || current == m_SelectedItem)
        return;
    m_SelectedItem = current;
    // The selection is a copy and must be set before the refresh calls, which compute their
    // numbers from it.
    m_Selected = front->GetArtefact();
    m_HasSelected = true;
    RefreshPayButton();
    RefreshNames();
    RefreshScore();
    SetPartText(*this, "skip_price", ToWStringInt(GetSkipPrice()));
    SetWidgetDisabled(FindChildWidget(*this, "skip_button"), GetSkipPrice() <= 0);
}

// Adding 0.5 before the cut rounds to the nearest whole fire. At a cost of 10, a price of 25 gives
// 3 and a price of 24 gives 2; a price of 4 would give 0 and is raised to 1, so no artefact is
// free.
int CStoreArtefactsWindow::NeededFire(int price, int fireCost)
{
    if (fireCost <= 0)
        return 1;
    const float needed = static_cast<float>(price) / static_cast<float>(fireCost) + 0.5f;
    return std::max(1, static_cast<int>(needed));
}

int CStoreArtefactsWindow::GetNeededFire() const
{
    return m_HasSelected ? NeededFire(m_Selected.GetPrice(), FireCost()) : 0;
}

int CStoreArtefactsWindow::GetPayableFire() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const int held = holder != nullptr ? holder->GetResource(kFire).GetCount() : 0;
    // Fire beyond the need does not count, and a negative holding counts as 0. With 5 needed,
    // holding 3 gives 3 payable and 2 missing, while holding 8 gives 5 payable and none missing.
    return std::max(0, std::min(GetNeededFire(), held));
}

int CStoreArtefactsWindow::GetSkipPrice() const
{
    const int cost = FireCost();
    // Two missing fires at a cost of 10 make 20 crystals. Since the need is rounded, buying all of
    // it can differ from the artefact's price: a price of 24 needs 2 fires, which is 20 crystals.
    return cost > 0 ? GetMissingFire() * cost : 0;
}

void CStoreArtefactsWindow::RefreshPayButton()
{
    ob::gui::CBaseWidget* ok = FindChildWidget(*this, "ok_button");
    // Paying is possible only when nothing is missing; PayFire tests the same condition again.
    SetWidgetDisabled(ok, GetMissingFire() > 0);
    if (ok != nullptr)
        SetPartText(*ok, "price_label", ToWStringInt(GetNeededFire()));
}

void CStoreArtefactsWindow::RefreshNames()
{
    const ob::gui::CWidget* current = m_Carousel != nullptr ? m_Carousel->GetCurrentItem() : nullptr;
    // Only the front item shows its name; with no item in front all names are hidden.
    for (const auto& widget : m_ArtefactWidgets)
        SetWidgetHidden(FindChildWidget(*widget, "artefact_name"), widget.get() != current);
}

void CStoreArtefactsWindow::RefreshScore()
{
    // Reads as payable over needed, such as "3/5". The first number never passes the second,
    // however much fire the player holds.
    SetPartText(*this, "score", ToWStringInt(GetPayableFire()) + u"/" + ToWStringInt(GetNeededFire()));
    ob::gui::CBaseWidget* info = FindChildWidget(*this, "buy_info");
    ob::gui::CBaseWidget* search = info != nullptr ? FindChildWidget(*info, "search_button") : nullptr;
    const int missing = GetMissingFire();
    // The offer to get more fire is shown, and its search button enabled, only while some is
    // missing.
    SetWidgetHidden(info, missing <= 0);
    SetWidgetDisabled(search, missing <= 0);
    if (missing > 0)
        SetPartText(*this, "buy_fires_label", ToWStringInt(missing));
}

void CStoreArtefactsWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
    {
        SetResult(0);
        PlayCloseEffect();
    }
    else if (pressed == "ok_button")
        PayFire();
    else if (pressed == "search_button")
    {
        // Leaving to search for fire closes the window with result 0, the same as closing it
        // without a purchase.
        Service<ICollectionsScreen>()->GoToSuggestedHogEntry();
        SetResult(0);
        PlayCloseEffect();
    }
    else if (pressed == "right_button" && m_Carousel != nullptr)
        m_Carousel->SelectPrevious();
    else if (pressed == "left_button" && m_Carousel != nullptr)
        m_Carousel->SelectNext();
    else if (pressed == "skip_button")
        AskToBuyMissingFire();
}

void CStoreArtefactsWindow::AskToBuyMissingFire()
{
    const int price = GetSkipPrice();
    if (!m_HasSelected || price <= 0)
        return;
    // The player may answer after this window is destroyed, so the weak token goes along with the
    // callback, which uses the window. The price is captured by value, so the amount asked about
    // is the amount charged.
    const std::weak_ptr<int> alive = m_Alive;
    collections::AskToPay(*this, price, alive, [this, price] { BuyMissingFire(price); });
}

void CStoreArtefactsWindow::BuyMissingFire(int crystals)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr || !m_HasSelected)
        return;
    // The gap is measured again at the time of payment, and nothing is charged if it has closed
    // meanwhile. It is kept in a variable because granting the fire changes what GetMissingFire
    // returns, and the statistics need the earlier number.
    const int missing = GetMissingFire();
    if (missing <= 0)
        return;
    // All or nothing: a payment that does not go through grants nothing and opens the bank.
    const CGemPayment payment = holder->PayGems(crystals, [holder, missing] { holder->AddFire(missing); });
    if (!payment.paid)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    RefreshPayButton();
    RefreshNames();
    RefreshScore();
    const std::shared_ptr<IBuildingStatistics> statistics = Service<IBuildingStatistics>();
    // The building may have gone while the question was open; its names are then sent empty.
    const Building* building = m_BuildingAlive.expired() ? nullptr : m_Building;
    statistics->SendLightsBuyEvent(missing, building_windows::ClusterName(building),
                                   building_windows::BuildingName(building));
    statistics->SendLightsGemsSpent(Service<IQuestManager>()->GetCurrentStoryQuestId(),
                                    m_Selected.GetName().View(), payment.earned, payment.bought);
}

void CStoreArtefactsWindow::PayFire()
{
    // The button is disabled while fire is missing; a press that slips through pays nothing.
    if (!m_HasSelected || GetMissingFire() > 0)
        return;
    // This is read before the fire is taken, since the holding it depends on drops with AddFire.
    // As nothing is missing here, it equals the full need.
    const int payable = GetPayableFire();
    ob::gui::CBaseWidget* ok = FindChildWidget(*this, "ok_button");
    // The button is disabled before anything is paid, so a second press cannot buy again while the
    // window is still open.
    SetWidgetDisabled(ok, true);
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder != nullptr)
        holder->AddFire(-payable);

    const Building* building = m_BuildingAlive.expired() ? nullptr : m_Building;
    CDropManager* drops = building_windows::ActiveDropManager();
    if (drops != nullptr && payable > 0)
    {
        CGameResource fire(kFire, payable);
        const CDropEntry entry(fire, drops);
        ob::misc::FloatVector from{0.0f, 0.0f};
        ob::misc::FloatVector size{0.0f, 0.0f};
        ob::gui::CBaseWidget* currency = ok != nullptr ? FindChildWidget(*ok, "currency") : nullptr;
        // The flight starts at the currency icon if it is there and not about to be removed;
        // otherwise position and size stay zero.
        if (currency != nullptr && !currency->HasFlags(ob::gui::kWidgetPendingRemoval))
        {
            const ob::misc::FloatVector at = currency->GetAbsolutePosition(false);
            const ob::misc::FloatVector window = GetAbsolutePosition(false);
            // Both positions are absolute, so the difference is the place inside the window: an
            // icon at x 340 in a window at x 300 starts at 40.
            from = {at.x - window.x, at.y - window.y};
            size = currency->GetSize();
        }
        drops->FlyFromWindow(payable, from, size, entry, *this);
    }
    Service<IBuildingStatistics>()->SendLightsChangeEvent(payable, building_windows::ClusterName(building),
                                                          building_windows::BuildingName(building));
    // Dropping the artefact needs both a drop manager and a living building to drop it from.
    if (drops != nullptr && building != nullptr)
    {
        CGameArtefact artefact = m_Selected;
        // One purchase gives one artefact, whatever count the list entry carries.
        artefact.SetCount(1);
        drops->Drop(GetObjectCenter(*building), CDropEntry(artefact, drops));
        drops->ThrowAll();
    }
    else if (holder != nullptr)
    {
        // No map to drop it on: the artefact is given as it is, so the paid fire is not lost.
        CGameArtefact artefact = m_Selected;
        artefact.SetCount(1);
        holder->AddArtefact(artefact);
    }
    SetResult(1);
    // This holds exactly when no fire flight was started. With a flight, the window was handed to
    // FlyFromWindow and is not closed here.
    if (payable == 0 || drops == nullptr)
        PlayCloseEffect();
}

// Searches only the carousel's items, so an artefact that Show left out as unavailable is not
// found and the front item stays.
void CStoreArtefactsWindow::SelectArtefact(const std::string& name)
{
    if (m_Carousel == nullptr)
        return;
    for (const ob::gui::WidgetPtr& item : m_Carousel->GetItems())
        if (const CArtefactWidget* widget = AsArtefactWidget(item.get());
            widget != nullptr && widget->GetArtefact().GetName().View() == name)
        {
            // This only scrolls; the selection and prices follow in Update once the item is the
            // current one.
            m_Carousel->ScrollToItem(item.get());
            return;
        }
}

bool CStoreArtefactsWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                         uint32_t modifiers, bool broadcast)
{
    // A broadcast wheel event goes to the base class alone and does not turn the carousel.
    if (broadcast)
        return CWindow::OnMouseWheel(point, notches, modifiers, broadcast);
    // The base class comes first, so an event it handles does not also move the carousel.
    if (CWindow::OnMouseWheel(point, notches, modifiers, false))
        return true;
    if (m_Carousel != nullptr)
    {
        // Wheel up goes the way of the left button; everything else, 0 included, goes the way of
        // the right one. The event then counts as handled even without a carousel.
        if (notches > 0)
            m_Carousel->SelectNext();
        else
            m_Carousel->SelectPrevious();
    }
    return true;
}

} // namespace game
