/*
 * Shows one artefact and lets the player buy a piece or search for its source. The window keeps
 * only the artefact's name and looks the item up again for each use, so the count and price are
 * current. A purchase runs through Buy, which updates the count, tells the listeners of bought,
 * starts the close and leaves a slot on closed to open the purchase notice. Both the listeners and
 * the search can end the window, so the code after them relies on locals.
 */
#include "Game/Windows/Collections/CArtefactInfoWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CollectionParts.h"

#include <string_view>

namespace game
{
namespace
{

constexpr char kTemplate[] = "artefact_info_window";

// Null means no funds holder or an unknown name. Callers handle both alike: the constructor leaves
// the template's texts, the count shows 0 and Buy does nothing.
const CGameArtefact* Find(const std::string& name)
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->FindArtefact(ob::ShortString(name.c_str())) : nullptr;
}

} // namespace

CArtefactInfoWindow::CArtefactInfoWindow(const std::string& artefact, bool findDisabled, bool purchaseFlag)
    : m_Name(artefact), m_PurchaseFlag(purchaseFlag)
{
    LoadWindowTemplate(kTemplate, kTemplate);
    const CGameArtefact* own = Find(m_Name);
    if (own != nullptr)
    {
        SetPartText(*this, "title_label", own->GetTitle());
        SetPartText(*this, "desc", own->GetDescription());
        SetPartImage(*this, "icon", own->GetImage());
        SetPartText(*this, "price", ToWStringInt(own->GetPrice()));
    }
    // The map is asked for a source only when the caller has not already disabled the search.
    if (!findDisabled)
        findDisabled = !Service<ICollectionsScreen>()->HasArtefactSource(m_Name);
    SetWidgetDisabled(FindChildWidget(*this, "find_button"), findDisabled);
    const CFundsHolder* holder = CFundsHolder::Instance();
    // Runs after the find button's state was set and overrides it: for a collection's own item
    // just the ok button remains.
    if (own != nullptr && holder != nullptr && holder->GetCollections().IsCollection(*own))
    {
        SetWidgetShownAndEnabled(FindChildWidget(*this, "find_button"), false);
        SetWidgetShownAndEnabled(FindChildWidget(*this, "buy_button"), false);
        SetWidgetShownAndEnabled(FindChildWidget(*this, "ok_button"), true);
    }
    RefreshCount();
}

CArtefactInfoWindow::~CArtefactInfoWindow()
{
    // Expires the weak pointer that Buy holds across its signal, before the members and the base
    // are torn down.
    m_Alive.reset();
}

void CArtefactInfoWindow::RefreshCount()
{
    const CGameArtefact* own = Find(m_Name);
    SetPartText(*this, "count_text", ToWStringInt(own != nullptr ? own->GetCount() : 0));
}

void CArtefactInfoWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button" || pressed == "ok_button")
        PlayCloseEffect();
    else if (pressed == "buy_button")
        Buy();
    else if (pressed == "find_button")
    {
        SetResult(1);
        // The service and the name are held in locals because the search closes this window, and
        // m_Name would go with it.
        const std::shared_ptr<ICollectionsScreen> screen = Service<ICollectionsScreen>();
        const std::string name = m_Name;
        // With an event screen open, this window and that screen are closed first and the search
        // starts from the map window. Otherwise it starts from this window, or without a map there
        // is just the close.
        if (screen->IsEventScreenOpen())
        {
            PlayCloseEffect();
            screen->CloseEventScreen();
            screen->GoToArtefactSourceAfterClose(name, screen->GetMapWindow());
        }
        else if (screen->GetMapWindow() != nullptr)
            // The search closes this window and those under it before it looks.
            screen->GoToArtefactSourceAfterClose(name, this);
        else
            PlayCloseEffect();
    }
}

void CArtefactInfoWindow::Buy()
{
    const CGameArtefact* own = Find(m_Name);
    const CFundsHolder* holder = CFundsHolder::Instance();
    if (own == nullptr || holder == nullptr)
        return;
    // At a price of 10, 9 crystals open the bank and 10 go on to the purchase.
    if (holder->GetGems() < own->GetPrice())
    {
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    const InfoWindowOpener notice = BuyArtefact(*own, GetOwner(), m_PurchaseFlag);
    if (!notice)
    {
        // Nothing was taken: the window stays, with the bank to top the crystals up.
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
        return;
    }
    RefreshCount();
    // A listener of bought may destroy this window. The weak pointer is a local, so it can be
    // checked afterwards without touching a member.
    const std::weak_ptr<int> alive = m_Alive;
    bought.Emit();
    if (alive.expired())
        return;
    SetResult(1);
    PlayCloseEffect();
    // Position and size are copied now because the slot runs when the window is going away and
    // cannot ask it.
    const ob::misc::FloatVector position = GetPosition();
    const ob::misc::FloatVector size = GetSize();
    closed.Connect(nullptr,
                   [notice, position, size](int)
                   {
                       const ob::misc::CRefPtr<ob::gui::CWindow> window = notice();
                       if (!window)
                           return;
                       const ob::misc::FloatVector own = window->GetSize();
                       // Centres the notice on the old place: a window at x 100 and 400 wide, with
                       // a notice 200 wide, gives 100 + (400 - 200) / 2 = 200.
                       window->SetPosition(position.x + (size.x - own.x) / 2.0f,
                                           position.y + (size.y - own.y) / 2.0f);
                   });
}

} // namespace game
