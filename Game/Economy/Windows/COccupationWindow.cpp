/*
 * Shows what an occupier requires and lets the player confirm, go and look for the artefact, or
 * pay gems for what is missing. The constructor copies the requirement and picks its first
 * artefact; Refresh then compares the requirement with the funds holder and switches the buttons,
 * and runs again when an artefact window reports back. Buying goes from Buy, through an optional
 * confirmation, to CompletePurchase, and falls back to the crystals bank when gems are short.
 * Callbacks hold a weak pointer to m_Alive, because they may run after the window is destroyed.
 */
#include "Game/Economy/Windows/COccupationWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/IGameSession.h"
#include "Game/Services/OccupationWindows.h"
#include "Game/Services/QuestManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/Statistics.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/PurchaseWindows.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace game
{
namespace
{

constexpr char kTemplate[] = "occupier_info_window";

// Logs a missing part.
ob::gui::CBaseWidget* Part(const ob::gui::CBaseWidget& window, const char* name)
{
    return FindWindowPart<ob::gui::CBaseWidget>(window, name);
}

} // namespace

COccupationWindow::COccupationWindow(std::shared_ptr<const IOccupier> occupier)
    : m_Occupier(std::move(occupier))
{
    // The asset is loaded before the factory is asked, since the template can be found only once
    // it is registered there.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kTemplate));
    const ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->FindTemplate(ob::ShortString(kTemplate)) != nullptr)
        LoadWindowTemplate(kTemplate, kTemplate);
    else
        ob::diag::ShowMessage(1, "game", "Window template '%s' is missing", kTemplate);

    if (m_Occupier)
    {
        SetPartText(*this, "title_label", m_Occupier->GetTitle());
        SetPartText(*this, "desc", m_Occupier->GetDescription());
        // Kept as a member for the window's whole life: later refreshes and the purchase work from
        // this one, not from the occupier. Without an occupier it stays default-constructed.
        m_Requirement = m_Occupier->GetCurrentLevelRequirement();
    }

    const ArtefactList& required = m_Requirement.GetBaseArtefacts();
    const CFundsHolder* holder = CFundsHolder::Instance();
    // The emptiness test must come first, because front() on an empty list is undefined.
    const CGameArtefact* own =
        !required.empty() && holder != nullptr ? holder->FindArtefact(required.front().GetName()) : nullptr;
    if (required.empty())
        ob::diag::ShowMessage(1, "OccupationWindow", "The occupier requires no artefact");
    else if (own == nullptr)
        ob::diag::ShowMessage(1, "OccupationWindow", "The required artefact '%s' is in no collection",
                              required.front().GetName().c_str());
    if (own != nullptr)
    {
        // Two sources are combined: the name, image and needed count come from the requirement,
        // the gem price from the holder's own artefact. m_HasArtefact marks these fields as
        // usable, and the button handlers test it.
        m_RequiredArtefact = required.front();
        m_HasArtefact = true;
        m_Price = own->GetPrice();
        SetPartImage(*this, "icon", m_RequiredArtefact.GetImage());
    }
    else
    {
        // Nothing to show, buy or look up: the resources are all the window can offer.
        SetWidgetHidden(Part(*this, "icon"), true);
        SetWidgetHidden(Part(*this, "artefact_desc"), true);
        for (const char* name : {"buy_button", "get_button", "patch_button"})
            SetWidgetShownAndEnabled(Part(*this, name), false);
    }
    Refresh();
}

COccupationWindow::~COccupationWindow()
{
    // Expires the weak pointers in the callbacks, which then leave this window alone.
    m_Alive.reset();
}

void COccupationWindow::Refresh()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (m_HasArtefact)
    {
        const int32_t need = m_RequiredArtefact.GetCount();
        // Looked up again on each refresh instead of keeping the constructor's pointer, so the
        // count is the present one and no pointer into the holder outlives the call.
        const CGameArtefact* own =
            holder != nullptr ? holder->FindArtefact(m_RequiredArtefact.GetName()) : nullptr;
        const int32_t have = own != nullptr ? own->GetCount() : 0;
        // The owned count is capped at the needed one: owning 7 of 5 shows "5/5", owning 2 shows
        // "2/5".
        SetPartText(*this, "artefact_desc", ToWStringInt(std::min(have, need)) + u"/" + ToWStringInt(need));
    }
    // Stays false without a holder, so missing funds data never enables the OK button.
    bool covered = false;
    // Tests the complete lists of resources and artefacts, while the label above counts only the
    // first artefact. The label can therefore read "5/5" with the requirement still not covered.
    if (holder != nullptr)
        covered = HasEnoughResources(holder->GetResources(), m_Requirement.GetBaseResources()) &&
                  HasArtefacts(holder->GetArtefacts(), m_Requirement.GetBaseArtefacts());

    // Once hidden, the OK button stays hidden when the requirements are met later: only the check
    // mark shows it.
    SetWidgetDisabled(Part(*this, "ok_button"), !covered);
    if (!covered)
        SetWidgetHidden(Part(*this, "ok_button"), true);
    if (covered)
    {
        // With everything covered there is nothing left to look for or pay for, so both offers
        // give way to the check mark.
        for (const char* name : {"get_button", "buy_button"})
            SetWidgetShownAndEnabled(Part(*this, name), false);
        SetWidgetHidden(Part(*this, "check_mark"), false);
    }
    else
    {
        SetPartText(*this, "price_label", ToWStringInt(m_Price));
        SetWidgetHidden(Part(*this, "check_mark"), true);
    }
}

void COccupationWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view senderName = sender->GetName().View();
    // Copied into the callbacks as a weak pointer: a strong one would keep the token alive and
    // hide the window's destruction.
    const std::weak_ptr<int> alive = m_Alive;
    if (senderName == "ok_button")
    {
        SetResult(1);
        PlayCloseEffect();
    }
    else if (senderName == "close_button")
    {
        SetResult(0);
        PlayCloseEffect();
    }
    else if (senderName == "patch_button" && m_HasArtefact)
    {
        Service<IOccupationWindows>()->OpenArtefactInfo(*this,
                                                        std::string(m_RequiredArtefact.GetName().View()),
                                                        [this, alive](int result)
                                                        {
                                                            // The order matters: the liveness test guards the
                                                            // call on this. A result of 0 leaves the window as
                                                            // it was.
                                                            if (!alive.expired() && result != 0)
                                                                Refresh();
                                                        });
    }
    else if (senderName == "get_button" && m_HasArtefact)
    {
        const std::shared_ptr<IOccupationWindows> windows = Service<IOccupationWindows>();
        // Hidden before the collections open. Exactly one of two paths is meant to bring it back:
        // the callback when they opened, or the direct call below when they did not.
        windows->SetMapWindowHidden(true);
        const bool opened =
            windows->OpenArtefactCollections(*this, std::string(m_RequiredArtefact.GetName().View()),
                                             [this, alive](int)
                                             {
                                                 // The map window comes back even when this window is already
                                                 // gone.
                                                 Service<IOccupationWindows>()->SetMapWindowHidden(false);
                                                 // Any result leads to a refresh, unlike the artefact
                                                 // info window, where 0 is skipped.
                                                 if (!alive.expired())
                                                     Refresh();
                                             });
        if (!opened)
            windows->SetMapWindowHidden(false);
    }
    else if (senderName == "buy_button" && m_HasArtefact)
        Buy();
}

void COccupationWindow::Buy()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    const int32_t gems = holder != nullptr ? holder->GetGems() : 0;
    // Having exactly the price is enough. With 30 gems and a price of 50 the bank opens and this
    // purchase ends; the player has to press the button again afterwards.
    if (gems < m_Price)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    // With the proof setting on, nothing is paid here: payment waits for the confirm window to
    // close with the buy result, and any other result drops the purchase.
    if (Service<IGameSession>()->GetProofPurchase())
    {
        CPurchaseConfirmWindow* confirm = OpenCenteredWindow<CPurchaseConfirmWindow>(*this, m_Price);
        confirm->closed.Connect(this,
                                [this, alive = std::weak_ptr<int>(m_Alive)](int result)
                                {
                                    if (!alive.expired() && result == CPurchaseConfirmWindow::kResultBuy)
                                        CompletePurchase();
                                });
        return;
    }
    CompletePurchase();
}

void COccupationWindow::CompletePurchase()
{
    CFundsHolder* holder = CFundsHolder::Instance();
    const CFundRates& requirement = m_Requirement;
    // The step that adds the missing funds is handed to PayGems together with the price, so paying
    // and receiving are arranged in one call instead of two separate steps here.
    const CGemPayment payment =
        holder != nullptr ? holder->PayGems(m_Price, [&requirement] { requirement.AddMissingToFunds(); })
                          : CGemPayment{};
    // Buy compared the gems earlier, and a confirm window may have been open since, so the
    // payment's own outcome decides. A failed one leads to the bank and leaves this window open.
    if (!payment.paid)
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    // Sent only after a successful payment, with the gems split into earned and bought as the
    // payment reported them.
    Service<IStatistics>()->SendOccupiersGemsSpent(Service<IQuestManager>()->GetCurrentStoryQuestId(),
                                                   m_RequiredArtefact.GetName().View(), payment.earned,
                                                   payment.bought);
    // The same result as the OK button, so whoever reads it sees a purchase as an accepted
    // requirement.
    SetResult(1);
    PlayCloseEffect();
}

} // namespace game
