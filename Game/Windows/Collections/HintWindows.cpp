/*
 * Fills and drives two windows over the collections in CFundsHolder: one frames the collection of
 * a single hint, the other spreads the hint collections over three pages. Both subscribe to the
 * funds signal once their parts exist and disconnect in the destructor, so a change in funds
 * redraws their counters while they are open. In the paged window the build order matters: pages
 * are filled, then the marks are refreshed, then a page is selected, because the fallback choice
 * reads the marks. Wheel and drag input that the base window leaves untaken goes to the selected
 * page.
 */
#include "Game/Windows/Collections/HintWindows.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactsScrollWidget.h"
#include "Game/Windows/Collections/CCollectionWidget.h"
#include "Game/Windows/Collections/CollectionParts.h"
#include "engine/gui/CClipWidget.h"
#include "qe/actions/Actions.h"

#include <string_view>

namespace game
{
namespace
{

constexpr int32_t kWhatAreTokens = 2144;

// An artefact of another class gives kNoKind, so callers can pass a head item without casting it
// first.
int HintKind(const CGameArtefact& artefact)
{
    const auto* hint = dynamic_cast<const CHogHint*>(&artefact);
    return hint != nullptr ? hint->GetHintKind() : CHogHint::kNoKind;
}

// One member with a count of zero fails the whole collection; a collection without members counts
// as ready.
bool IsReady(const CArtefactsCollection& collection)
{
    for (const CGameArtefact& member : collection.GetMembers())
        if (member.GetCount() <= 0)
            return false;
    return true;
}

} // namespace

// ---- hint buying window

CHintBuyingHogWindow::CHintBuyingHogWindow(bool inRound, const std::string& artefact, bool purchaseFlag)
{
    LoadWindowTemplate("hint_buying_hog_window", "hint_buying_hog_window");
    CFundsHolder* holder = CFundsHolder::Instance();
    const CArtefactsCollection* collection = nullptr;
    if (holder != nullptr)
    {
        const ob::ShortString name(artefact.c_str());
        CArtefactCollections& collections = holder->GetCollections();
        // Regular collections are searched first, so the hint collections are consulted only when
        // no regular one holds the artefact.
        collection = CArtefactCollections::FindByArtefact(collections.GetRegular(), name);
        if (collection == nullptr)
            collection = CArtefactCollections::FindByArtefact(collections.GetHints(), name);
    }
    if (collection == nullptr)
        ob::diag::ShowMessage(1, "game", "No collection holds the hint '%s'", artefact.c_str());
    else
    {
        // The price covers only the members the player has none of: counts 0, 2, 0 with prices 30,
        // 40, 50 give 80.
        for (const CGameArtefact& member : collection->GetMembers())
            if (member.GetCount() == 0)
                m_Price += member.GetPrice();
        const auto panel = ob::misc::MakeRef<CCollectionWidget>("hint_buying_widget", *collection, this,
                                                                inRound, purchaseFlag);
        m_Panel = panel.get();
        AddChild(panel);
        SetPartText(*this, "title", collection->GetTitle());
    }
    RefreshGems();
    // The callback captures this, so the connection must not outlive the window; the destructor
    // removes it by the same key.
    if (holder != nullptr)
        holder->GetFundsChanged().Connect(this, [this] { RefreshGems(); });
}

CHintBuyingHogWindow::~CHintBuyingHogWindow()
{
    // Looked up again instead of being kept from the constructor, so a holder that no longer
    // exists is simply skipped.
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

void CHintBuyingHogWindow::RefreshGems()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetPartText(*this, "gems_count", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
}

void CHintBuyingHogWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
    {
        SetResult(1);
        PlayCloseEffect();
    }
    else if (pressed == "add_gems")
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
}

// ---- hint collections window

CHintCollectionsWindow::CHintCollectionsWindow(bool inRound, int tab, const std::string& focus)
    : m_InRound(inRound), m_Focus(focus), m_Tab(tab)
{
    BuildContent();
}

CHintCollectionsWindow::~CHintCollectionsWindow()
{
    if (CFundsHolder* holder = CFundsHolder::Instance())
        holder->GetFundsChanged().Disconnect(this);
}

void CHintCollectionsWindow::BuildContent()
{
    LoadWindowTemplate("hint_collections_window", "hint_collections_window");
    CFundsHolder* holder = CFundsHolder::Instance();
    // A focus hint the holder knows overrides the tab passed to the constructor.
    if (!m_Focus.empty() && holder != nullptr)
        if (const CGameArtefact* artefact = holder->FindArtefact(ob::ShortString(m_Focus.c_str())))
        {
            const CArtefactsCollection* collection = CArtefactCollections::FindByArtefact(
                holder->GetCollections().GetHints(), artefact->GetName());
            // The head item decides the kind, as it does when the pages are filled below, so the
            // chosen tab is the one that lists this collection. Without a collection the
            // artefact's own kind is used.
            const int kind =
                collection != nullptr ? HintKind(collection->GetHeadItem()) : HintKind(*artefact);
            // Kinds 0 to 2 are tab indexes as they stand; anything else becomes kNoTab (3), which
            // leaves the choice to the search for marks below.
            m_Tab = kind >= 0 && kind < kPageCount ? kind : kNoTab;
        }
    for (int k = 1; k <= kPageCount; ++k)
    {
        auto* page = dynamic_cast<CArtefactsScrollWidget*>(
            FindChildWidget(*this, ("page_" + std::to_string(k)).c_str()));
        if (page == nullptr)
            ob::diag::ShowMessage(1, "game", "Window 'hint_collections_window' has no list 'page_%d'", k);
        // A missing page is stored as null too, so that index k - 1 keeps meaning "page_k".
        m_Pages.push_back(page);
        if (page == nullptr || holder == nullptr)
            continue;
        CollectionRefs kind;
        // Page k takes kind k - 1: "page_2" gets the collections whose head item has kind 1. A
        // collection of a kind outside 0 to 2 lands on no page.
        for (CArtefactsCollection& collection : holder->GetCollections().GetHints())
            if (HintKind(collection.GetHeadItem()) == k - 1)
                kind.emplace_back(collection);
        page->Fill(this, kind, m_InRound);
    }
    for (int k = 1; k <= kPageCount; ++k)
        m_TabMarkers.push_back(FindChildWidget(*this, ("tab_select_" + std::to_string(k)).c_str()));
    // Must come after the pages are filled and before the tab is chosen: it sets the hidden flags
    // of the exclamation marks, which are read back below.
    Refresh();
    if (holder != nullptr)
        holder->GetFundsChanged().Connect(this, [this] { Refresh(); });

    // Without a valid tab the first page with a visible mark opens, or page 0 when there is none.
    // With marks on pages 2 and 3 the loop stops at k = 2 and shown becomes 1.
    int shown = m_Tab;
    if (shown < 0 || shown >= kPageCount)
    {
        shown = 0;
        for (int k = 1; k <= kPageCount; ++k)
        {
            const ob::gui::CBaseWidget* marker =
                FindChildWidget(*this, ("exclamation_" + std::to_string(k)).c_str());
            if (marker != nullptr && !marker->HasFlags(ob::gui::kWidgetHidden))
            {
                shown = k - 1;
                break;
            }
        }
    }
    SelectTab(shown);
    CenterMainContainer();
    m_MainContainer = FindChildWidget(*this, "main_container");
    // Works on m_Current, so it has to follow SelectTab, which sets that pointer and sorts the
    // page.
    if (!m_Focus.empty() && m_Current != nullptr)
        m_Current->Focus(m_Focus);
}

void CHintCollectionsWindow::Refresh()
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetPartText(*this, "gems_count", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
    SetPartText(
        *this, "tokens_count",
        ToWStringInt(holder != nullptr ? holder->GetResource(ob::ShortString("event_token")).GetCount() : 0));
    for (int k = 1; k <= kPageCount; ++k)
    {
        // Counts the ready collections of this page, though only zero or not matters: two show the
        // same mark as one. A missing page counts zero and its mark stays hidden.
        int ready = 0;
        if (const CArtefactsScrollWidget* page =
                m_Pages.size() >= static_cast<size_t>(k) ? m_Pages[k - 1] : nullptr)
            for (const CArtefactsCollection* collection : page->GetCollections())
                ready += IsReady(*collection) ? 1 : 0;
        SetWidgetHidden(FindChildWidget(*this, ("exclamation_" + std::to_string(k)).c_str()), ready == 0);
    }
}

void CHintCollectionsWindow::SelectTab(int index)
{
    // Walks over all pages so that the others are hidden and disabled in the same pass; m_Current
    // moves only when the selected page exists.
    for (int k = 0; k < kPageCount && k < static_cast<int>(m_Pages.size()); ++k)
    {
        CArtefactsScrollWidget* page = m_Pages[k];
        ob::gui::CBaseWidget* marker = k < static_cast<int>(m_TabMarkers.size()) ? m_TabMarkers[k] : nullptr;
        const bool selected = k == index;
        SetWidgetHidden(marker, !selected);
        if (page == nullptr)
            continue;
        if (selected)
        {
            page->ClearFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
            m_Current = page;
        }
        else
            page->SetFlags(ob::gui::kWidgetHidden | ob::gui::kWidgetDisabled);
    }
    if (index >= 0 && index < kPageCount)
        m_Tab = index;
    // Sorts at each selection, also when the tab already open is pressed again.
    if (m_Current != nullptr)
        m_Current->SortAndArrange();
}

void CHintCollectionsWindow::ShowUpgradeHint(const std::string& hint)
{
    if (m_Current == nullptr)
        return;
    CCollectionWidget* panel = m_Current->FindPanelByHeadName(hint);
    if (panel == nullptr)
        return;
    const ob::gui::WidgetPtr found = panel->FindChildRecursive(ob::ShortString("upgrade_hint_clip"));
    auto* clip = dynamic_cast<ob::gui::CClipWidget*>(found.get());
    if (clip == nullptr)
        return;
    clip->ClearFlags(ob::gui::kWidgetHidden);
    // Stopped before it is played, so a repeated call starts the clip over.
    clip->GetClip().StopAll();
    clip->GetClip().Play(0);
    const qe::actions::ActionPtr delay(new qe::actions::CDelayAction(3000));
    const qe::actions::ActionPtr fade(new qe::actions::CAlphaAction(found, 1.0f, 0.0f, 500));
    // The sequence holds the fade back until the delay ends: alpha falls from 1 to 0 between 3000
    // and 3500 ms.
    Actions().Enqueue(new qe::actions::CSequenceAction(delay, fade), nullptr, nullptr, true);
}

void CHintCollectionsWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "close_button")
    {
        SetResult(1);
        PlayCloseEffect();
        // The hints badge lives outside this window, and its count may have changed while the
        // window was open.
        Service<ICollectionsScreen>()->UpdateHintsCountBadge();
    }
    else if (pressed == "tab_button_1")
        SelectTab(0);
    else if (pressed == "tab_button_2")
        SelectTab(1);
    else if (pressed == "tab_button_3")
        SelectTab(2);
    else if (pressed == "add_gems")
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
    else if (pressed == "what_are_tokens")
        ShowMessageBox(*this, LocalizedText(kWhatAreTokens), 0, true);
}

bool CHintCollectionsWindow::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    // Taps during the guard are reported as taken and do nothing else.
    if (IsTapGuardRunning())
        return true;
    if (const ob::gui::WindowPtr child = GetModalChild())
    {
        // A modal child that is disabled or about to be removed still blocks the tap, so it
        // doesn't reach the window behind it.
        if (child->HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval))
            return true;
        return child->OnTap(child->ParentToLocal(point), broadcast);
    }
    const bool taken = DispatchTap(point, broadcast);
    // A tap that isn't a broadcast counts as taken even when no part wanted it, so the caller
    // doesn't offer it elsewhere; a broadcast returns the real answer.
    return broadcast ? taken : true;
}

bool CHintCollectionsWindow::OnMouseWheel(const ob::misc::IntVector& point, int32_t notches,
                                          uint32_t modifiers, bool broadcast)
{
    if (broadcast)
        return CWindow::OnMouseWheel(point, notches, modifiers, true);
    // The base goes first; the page gets the wheel only when nothing there took it.
    if (CWindow::OnMouseWheel(point, notches, modifiers, false))
        return true;
    return m_Current != nullptr && m_Current->OnMouseWheel(point, notches, modifiers, false);
}

bool CHintCollectionsWindow::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                                    bool broadcast)
{
    if (broadcast)
        return CWindow::OnDrag(point, velocity, phase, true);
    if (CWindow::OnDrag(point, velocity, phase, false))
        return true;
    if (m_Current == nullptr)
        return false;
    // The page is handed points in the coordinates of "main_container"; without that part the
    // point is passed on unchanged.
    const ob::misc::IntVector local =
        m_MainContainer != nullptr ? m_MainContainer->ParentToLocal(point) : point;
    // Phase 1 is the press and goes through the page itself, while moves (2) and the release (3)
    // go straight to its drag handler. Another phase moves nothing but still counts as taken.
    if (phase == 1)
        m_Current->OnTouchDown(local);
    else if (phase == 2)
        m_Current->GetDragHandler().OnTouchMove(local);
    else if (phase == 3)
        m_Current->GetDragHandler().OnTouchUp(local);
    return true;
}

void CHintCollectionsWindow::Show()
{
    CWindow::Show();
    if (GetOwner() != nullptr)
        GetOwner()->UpdateTree();
}

} // namespace game
