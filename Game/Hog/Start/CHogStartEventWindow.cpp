/*
 * Runs the start window for an event's round, with the price judged on the event's resources and
 * the rewards taken from its artefacts. The constructor stores the artefacts and the event and
 * then calls Init, whose virtual steps come back to the overrides here. Presses go through
 * OnEvent, which either starts the search, closes the window or opens the energy bank. The bank
 * answers through callbacks that may arrive later, so they test a weak token of the window before
 * touching it.
 */
#include "Game/Hog/Start/CHogStartEventWindow.h"

#include "Game/Services/HogBoosterTutorial.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/TextConv.h"
#include "engine/gui/CLabelWidget.h"

#include <string_view>

namespace game
{

CHogStartEventWindow::CHogStartEventWindow(const HogDescription& description, CHogState& state,
                                           const CFundRates& price, const CFundRates& shownPrice,
                                           const std::vector<CEventArtefact>& artefacts,
                                           std::shared_ptr<const IHogStartEvent> event)
    : CHogStartWindow(description, state, price, shownPrice, HogStartWindowLayout()), m_Artefacts(artefacts),
      m_Event(std::move(event))
{
    // Init has to wait for this body: m_Artefacts and m_Event are set by now, and virtual calls
    // reach this class's overrides, which they would not do from the base constructor.
    Init();
}

// Layout goes first because centring needs the final size. The window is passed on as a counted
// pointer made from this, so it must be a heap object under reference counting, not a local
// variable.
void CHogStartEventWindow::Open(ob::gui::CWindow& parent)
{
    LayOut(*this);
    CenterOver(*this, parent);
    parent.ShowModal(ob::gui::WindowPtr(this));
}

void CHogStartEventWindow::InitExtra()
{
    if (ob::gui::CBaseWidget* progress = FindChildWidget(*this, "one_fire_progress"))
        progress->SetFlags(ob::gui::kWidgetPendingRemoval);
}

ob::WString CHogStartEventWindow::FormatAmount(const CGameResource& resource) const
{
    return ToWStringInt(resource.GetCount());
}

// With no event the list is empty, so ShowPriceItem finds no own amount and marks the priced rows
// as not met.
ResourceList CHogStartEventWindow::GetPlayerResources() const
{
    return m_Event ? m_Event->GetResources() : ResourceList{};
}

void CHogStartEventWindow::ShowRewards()
{
    // The pointers lead into m_Artefacts, which does not change during the call; ShowRewardIcons
    // reads them and keeps none.
    std::vector<const CFundElement*> elements;
    for (const CEventArtefact& artefact : m_Artefacts)
        elements.push_back(&artefact);
    ShowRewardIcons(elements);
}

// The name is the one ShowRewardIcons hid in the reward's "fake_artefact_name" label. The first
// artefact with that name is shown, and an unknown name does nothing.
void CHogStartEventWindow::OnArtefactPressed(const ob::ShortString& artefact)
{
    for (const CEventArtefact& own : m_Artefacts)
        if (own.GetName() == artefact)
        {
            ShowInfoWindow(*this, own.GetTitle(), own.GetImage(), own.GetDescription());
            return;
        }
}

void CHogStartEventWindow::OnAddResource()
{
    const std::weak_ptr<int> alive = AliveToken();
    // The bank's result is ignored here: the marks are computed again from the event's resources,
    // which is harmless when nothing was bought.
    auto closed = [this, alive](int)
    {
        if (!alive.expired())
            RefreshPriceMarks();
    };
    // If the bank does not open, the callback is run by hand, so the marks are refreshed in that
    // case too.
    if (!Service<IHogEventEnergyBank>()->Open(*this, closed))
        closed(0);
}

void CHogStartEventWindow::OfferEnergy(bool closeAfter)
{
    const std::weak_ptr<int> alive = AliveToken();
    // A result other than 0 counts as a purchase and keeps this window open even with closeAfter,
    // so the player can go on to search. With result 0 the window closes only if the offer came
    // from the close button.
    auto closed = [this, alive, closeAfter](int result)
    {
        if (alive.expired())
            return;
        if (result != 0)
            RefreshPriceMarks();
        else if (closeAfter)
            PlayCloseEffect();
    };
    // No bank to offer: as if the player closed it.
    if (!Service<IHogEventEnergyBank>()->Open(*this, closed))
        closed(0);
}

void CHogStartEventWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // This calls CWindow's handler and not CHogStartWindow's, which handles the same button names;
    // going through it would act twice on one press.
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || name == nullptr || std::string_view(name) != "pressed")
        return;
    // A press that HideArrow reports as handled goes no further, and neither does one that comes
    // after the round was started.
    if (Service<IHogBoosterTutorial>()->HideArrow(*this) || GetResult() != 0)
        return;
    const std::string_view senderName = sender->GetName().View();
    if (senderName == "close_button")
    {
        // With a price of 5 and 3 in stock the first close press offers energy. After an add or a
        // failed search press the flag is set, and the same press closes the window although the
        // stock is still short.
        if (HasEnoughResources(GetPrice()) || m_ResourcesAction)
            PlayCloseEffect();
        else
            OfferEnergy(true);
    }
    else if (senderName == "add_resource_button")
    {
        m_ResourcesAction = true;
        OnAddResource();
    }
    else if (senderName == "search_button")
    {
        if (HasEnoughResources(GetPrice()))
            StartSearch();
        else
        {
            // The flag is set before the offer, and the offer is made without closeAfter: refusing
            // energy after a search press leaves the window open.
            m_ResourcesAction = true;
            OfferEnergy(false);
        }
    }
    else if (senderName == "list_button_left")
        ScrollRewards(true);
    else if (senderName == "list_button_right")
        ScrollRewards(false);
    else if (senderName == "artefact_button")
    {
        auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*sender, "fake_artefact_name"));
        if (label != nullptr)
            OnArtefactPressed(ob::ShortString(ob::WideToUtf8(label->GetText()).c_str()));
    }
    else if (senderName == "change_friend")
        ChangeFriend();
}

} // namespace game
