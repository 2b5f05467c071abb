/*
 * Shows the regular artefact collections in a scrolling list and hands over to another window
 * after it closes. The constructor loads the template and connects the signals, while the panels
 * are made in Show from the funds holder's collections, then sorted and scrolled to the focus
 * name. Drags are translated and passed to the list. What happens after the close runs in slots
 * that use no member of the window, because they fire when this class's part is already destroyed.
 */
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactsScrollWidget.h"
#include "Game/Windows/Rewards/CDropEntry.h"
#include "Game/Windows/Rewards/CDropManager.h"

#include <string_view>

namespace game
{
namespace
{

constexpr char kTemplate[] = "artefact_collections_window";
// A longer focus name is cut, so one of 100 characters keeps its first 88; a shorter one is kept
// whole.
constexpr size_t kFocusLimit = 88;

void ThrowActiveDrops()
{
    if (CDropManager* manager = CDropEntry().GetManager())
        manager->ThrowAll();
}

} // namespace

CArtefactCollectionsWindow::CArtefactCollectionsWindow(const std::string& focus)
    : m_Focus(focus.substr(0, kFocusLimit))
{
    BuildContent();
}

CArtefactCollectionsWindow::~CArtefactCollectionsWindow()
{
    // The connected slot captures this window, so without the disconnect the next change of funds
    // would call into a destroyed object. The holder is looked up again because it may no longer
    // exist.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

void CArtefactCollectionsWindow::BuildContent()
{
    LoadWindowTemplate(kTemplate, kTemplate);
    // The cast gives null both for a missing child and for one of another type. The window then
    // works without a list, and later uses of m_Scroll check for that.
    m_Scroll = dynamic_cast<CArtefactsScrollWidget*>(FindChildWidget(*this, "scroll_widget"));
    if (m_Scroll == nullptr)
        ob::diag::ShowMessage(1, "game", "Window '%s' has no collections list", kTemplate);
    RefreshGems();
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Connect(this, [this] { RefreshGems(); });
    closed.Connect(nullptr, [](int) { ThrowActiveDrops(); });
    // The closed signal comes from the base's destructor: the slot keeps its own hold of the window.
    closed.Connect(nullptr, [next = m_Next](int) { OpenNextWindow(*next); });
    m_MainContainer = FindChildWidget(*this, "main_container");
    CenterMainContainer();
    LayOut(*this);
}

void CArtefactCollectionsWindow::RefreshGems()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetPartText(*this, "score_number", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
}

// Writes into the shared cell instead of replacing it. The slot connected in BuildContent holds
// the same cell, so it sees a window set at any time before the close.
void CArtefactCollectionsWindow::SetNextWindow(const ob::gui::WindowPtr& window)
{
    *m_Next = window;
}

void CArtefactCollectionsWindow::OpenNextWindow(const ob::gui::WindowPtr& window)
{
    ob::gui::CWindow* map = Service<ICollectionsScreen>()->GetMapWindow();
    if (!window || map == nullptr)
        return;
    // A window that was closed earlier may still be marked for removal, and the mark has to go
    // before it is opened again.
    window->ClearFlags(ob::gui::kWidgetPendingRemoval);
    LayOut(*window);
    // This runs while the map window drops this one: a later frame opens it.
    if (CWindow* game = AsGameWindow(map))
        game->QueueWindow(window);
    else
        map->ShowModal(window);
}

void CArtefactCollectionsWindow::Show()
{
    CWindow::Show();
    if (GetOwner() != nullptr)
        GetOwner()->UpdateTree();
    if (m_Scroll == nullptr)
        return;
    if (CFundsHolder* holder = CFundsHolder::Instance())
    {
        CollectionRefs regular;
        for (CArtefactsCollection& collection : holder->GetCollections().GetRegular())
            regular.emplace_back(collection);
        m_Scroll->Fill(this, regular, false);
    }
    // Sorting restacks the panels, and Focus computes its scroll from their positions, so it has
    // to come last.
    m_Scroll->SortAndArrange();
    m_Scroll->Focus(m_Focus);
}

void CArtefactCollectionsWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
    {
        SetResult(1);
        PlayCloseEffect();
        Service<ICollectionsScreen>()->UpdateArtefactsBadge();
    }
    else if (pressed == "add_gems")
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
}

bool CArtefactCollectionsWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                                        bool broadcast)
{
    // An open modal child takes the drag, even a broadcast one, and the list below stays still
    // whatever the child returns.
    if (const ob::gui::WindowPtr child = GetModalChild())
    {
        child->OnDrag(child->ParentToLocal(point), velocity, phase, broadcast);
        return true;
    }
    if (broadcast)
        return false;
    if (m_Scroll == nullptr)
        return true;
    const ob::misc::IntVector local =
        m_MainContainer != nullptr ? m_MainContainer->ParentToLocal(point) : point;
    switch (phase)
    {
    case 1:
        // Only the start of a drag is tested against the visible window. Moves and releases go
        // straight to the handler, so a drag that leaves the list still continues and ends
        // properly.
        m_Scroll->OnTouchDown(local);
        break;
    case 2:
        m_Scroll->GetDragHandler().OnTouchMove(local);
        break;
    case 3:
        m_Scroll->GetDragHandler().OnTouchUp(local);
        break;
    default:
        break;
    }
    return true;
}

} // namespace game
