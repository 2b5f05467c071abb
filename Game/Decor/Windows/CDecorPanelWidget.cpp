/*
 * Builds the decor panel and the small widgets around it from templates, and keeps the panel's
 * list in step with the decor store. A press on an item climbs to the owning panel, whose Select
 * moves the mark and then tells the store; the panel's own buttons start a slide, which Update
 * carries on frame by frame, or page the list. Refresh is where items and empty slots come and go,
 * and Relayout fits everything to the window's size before it calls Refresh. The store can go
 * first, so both the panel and the place's buttons test its alive token before they use it.
 */
#include "Game/Decor/Windows/CDecorPanelWidget.h"

#include "Game/Decor/CDecorPlace.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Map/Building.h"
#include "Game/Services/DecorScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/WindowEnvironment.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game
{

namespace
{

constexpr char kPanelAsset[] = "decor_panel_window";
constexpr char kPanelTemplate[] = "decor_panel_widget";
constexpr char kItemTemplate[] = "decor_panel_item_widget";
constexpr char kEmptySlotTemplate[] = "decor_panel_empty_slot_widget";
constexpr char kButtonsTemplate[] = "decor_place_buttons_widget";

// A null a compares unequal, but b goes straight to strcmp and must not be null; the callers here
// pass literals for it.
bool Is(const char* a, const char* b)
{
    return a != nullptr && std::strcmp(a, b) == 0;
}

// Both the event and the sender must match, because OnEvent receives other events and the presses
// of other children too. A null sender or name gives false.
bool IsPressedBy(const char* name, const ob::gui::CBaseWidget* sender, const char* widget)
{
    return sender != nullptr && Is(name, "pressed") && Is(sender->GetName().c_str(), widget);
}

// Reads the named template into the widget; false (logged) when no loaded layout has it.
bool ApplyTemplate(ob::gui::CBaseWidget& widget, const char* id)
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    const ob::ShortString name(id);
    if (factory == nullptr || factory->FindTemplate(name) == nullptr ||
        !factory->ApplyTemplate(name, &widget))
    {
        // On failure the widget stays in the tree without its children. The constructors here
        // ignore the result and go on, so a lookup made after this may find nothing.
        ob::diag::ShowMessage(1, "CDecorPanelWidget", "Widget template '%s' is missing or does not read", id);
        return false;
    }
    return true;
}

// A child that is absent, or is not a label, is skipped without a log entry.
void SetLabel(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name)))
        label->SetText(text);
}

// The panel an item or a slot lies in.
CDecorPanelWidget* OwningPanel(const ob::gui::CBaseWidget& widget)
{
    // The climb covers several levels, because an item hangs below the list and not directly below
    // the panel. It ends in null for an item that is detached at the moment, and its press then
    // selects nothing.
    for (ob::gui::CBaseWidget* at = widget.GetParent(); at != nullptr; at = at->GetParent())
        if (auto* panel = dynamic_cast<CDecorPanelWidget*>(at))
            return panel;
    return nullptr;
}

// Takes the left and top edges in and leaves the right and bottom edges out, so a point between
// two touching widgets counts for one of them. With x 100 and width 50, 100 is inside and 150 is
// not. Only the widget's own hidden flag is read, not those of its parents.
bool Contains(const ob::gui::CBaseWidget* widget, const ob::misc::FloatVector& absolute)
{
    if (widget == nullptr || widget->HasFlags(ob::gui::kWidgetHidden))
        return false;
    const ob::misc::FloatVector at = widget->GetPosition(true);
    const ob::misc::FloatVector size = widget->GetSize();
    return absolute.x >= at.x && absolute.x < at.x + size.x && absolute.y >= at.y &&
           absolute.y < at.y + size.y;
}

ob::gui::WidgetPtr MakePanel(CDecorStore& store)
{
    return ob::misc::MakeRef<CDecorPanelWidget>(store);
}

ob::gui::WidgetPtr MakePlaceButtons(CDecorPlace& place)
{
    return ob::misc::MakeRef<CDecorPlaceButtonsWidget>(place);
}

} // namespace

// ---- an item ----

CDecorPanelItemWidget::CDecorPanelItemWidget(CDecorItem& decor)
    : ob::gui::CWidget(ob::ShortString(kItemTemplate), 0, 0u), m_DecorId(decor.GetId())
{
    ApplyTemplate(*this, kItemTemplate);
    // A title of 0 means the decor has none; the labels are then set to an empty text instead of
    // keeping the template's.
    const ob::WString title = decor.GetTitle() != 0 ? MapString(decor.GetTitle()) : ob::WString();
    SetLabel(*this, "title", title);
    SetLabel(*this, "title02", title);
    if (auto* icon = dynamic_cast<ob::gui::CImageWidget*>(FindChildWidget(*this, "icon")))
    {
        icon->SetImage(decor.GetImage());
        icon->ApplyStretch();
    }
    SetMarked(false);
}

void CDecorPanelItemWidget::SetMarked(bool marked)
{
    SetWidgetHidden(FindChildWidget(*this, "board_decor"), !marked);
    SetWidgetHidden(FindChildWidget(*this, "title"), marked);
}

// Either button of the item selects it. The item does not mark itself: Select on the panel does
// that, because the mark of the item chosen before has to go as well.
void CDecorPanelItemWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    ob::gui::CWidget::OnEvent(name, sender);
    if (!IsPressedBy(name, sender, "icon_button") && !IsPressedBy(name, sender, "install_button"))
        return;
    if (CDecorPanelWidget* panel = OwningPanel(*this))
        panel->Select(m_DecorId);
}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CDecorPanelItemWidget::Clone()
{
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(new CDecorPanelItemWidget(*this));
}

// ---- the panel ----

CDecorPanelWidget::CDecorPanelWidget(CDecorStore& store)
    : ob::gui::CWidget(ob::ShortString(kPanelTemplate), 0, 0u), m_Store(&store),
      m_StoreAlive(store.GetAliveToken())
{
    // The asset has to be loaded before the template is applied, since ApplyTemplate finds only
    // templates of loaded layouts. The children looked up below come from that template.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(kPanelAsset));
    ApplyTemplate(*this, kPanelTemplate);
    // The template names the widget; the map window finds it by this name.
    SetName(kPanelTemplate);
    m_SlidePart = Child("slide_part_widget");
    m_List = dynamic_cast<CScrolledList*>(Child("list"));
    m_UpButton = dynamic_cast<ob::gui::CButtonWidget*>(Child("up_button"));
    m_DownButton = dynamic_cast<ob::gui::CButtonWidget*>(Child("down_button"));
    m_RightButton = dynamic_cast<ob::gui::CButtonWidget*>(Child("right_button"));
    m_LeftButton = dynamic_cast<ob::gui::CButtonWidget*>(Child("left_button"));
    m_ListPatchRight = Child("list_patch_right");
    m_SlideWidget = Child("slide_widget");
    m_Panel = Child("panel");

    // These distances are taken at the template's own width, before any Relayout changes the size.
    // Relayout reuses them each time, so repeated resizing adds up no drift. A missing widget gets
    // 0, which keepRight never applies because it checks the pointer.
    const float width = GetSize().x;
    auto right = [width](const ob::gui::CBaseWidget* widget)
    { return widget != nullptr ? width - widget->GetPosition().x : 0.0f; };
    m_ListRight = right(m_List);
    m_RightButtonRight = right(m_RightButton);
    m_PatchRight = right(m_ListPatchRight);
    m_SlideWidgetRight = right(m_SlideWidget);
    // Until Relayout sets the real ends, both are the template's y, so a slide started earlier has
    // no distance to cover and leaves the part where it is.
    if (m_SlidePart != nullptr)
        m_OpenY = m_ClosedY = m_SlidePart->GetPosition().y;

    // The store learns of the panel here, and the destructor takes that back. Refresh comes last
    // because it needs m_List.
    store.SetPanel(this);
    ApplyButtons();
    Refresh();
}

CDecorPanelWidget::~CDecorPanelWidget()
{
    // Clears the store's pointer only if it is still this panel, so the destruction of an old
    // panel does not unregister one that has since replaced it.
    if (CDecorStore* store = Store(); store != nullptr && store->GetPanel() == this)
        store->SetPanel(nullptr);
}

// Past the constructor, m_Store is read only through this method. The raw pointer dangles once the
// store has gone; the expired token turns it into null, so callers must test the result on each
// use.
CDecorStore* CDecorPanelWidget::Store() const
{
    return m_StoreAlive.expired() ? nullptr : m_Store;
}

ob::gui::CBaseWidget* CDecorPanelWidget::Child(const char* name) const
{
    ob::gui::CBaseWidget* child = FindChildWidget(*this, name);
    if (child == nullptr)
        ob::diag::CLog::Instance().Write("CDecorPanelWidget", 1, "no widget '%s'", name);
    return child;
}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CDecorPanelWidget::Clone()
{
    // A panel belongs to one store and one window; a copy would have neither.
    return {};
}

// The widget's box is larger than what it shows, above all when closed. A point in the box that
// lies on neither the plate nor the slide widget is no hit, which leaves it to whatever lies
// below.
bool CDecorPanelWidget::HitTest(const ob::misc::IntVector& point)
{
    if (!ob::gui::CWidget::HitTest(point))
        return false;
    // The point arrives relative to the panel, while Contains compares absolute positions, so the
    // panel's origin is added first. A point (10, 20) in a panel at (0, 500) is tested as (10,
    // 520).
    const ob::misc::FloatVector origin = GetPosition(true);
    const ob::misc::FloatVector at{origin.x + static_cast<float>(point.x),
                                   origin.y + static_cast<float>(point.y)};
    return Contains(m_Panel, at) || Contains(m_SlideWidget, at);
}

bool CDecorPanelWidget::OnMouseDown(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                    bool broadcast)
{
    // The children get the press first. A press aimed at the panel is reported as taken even when
    // no child wanted it, so it goes no further; a broadcast one reports what the children did.
    // The release, tap and drag below follow the same rule.
    const bool taken = DispatchMouseDown(point, button, modifiers, broadcast);
    return broadcast ? taken : true;
}

bool CDecorPanelWidget::OnMouseUp(const ob::misc::IntVector& point, int32_t button, uint32_t modifiers,
                                  bool broadcast)
{
    const bool taken = DispatchMouseUp(point, button, modifiers, broadcast);
    return broadcast ? taken : true;
}

bool CDecorPanelWidget::OnTap(const ob::misc::IntVector& point, bool broadcast)
{
    const bool taken = DispatchTap(point, broadcast);
    return broadcast ? taken : true;
}

bool CDecorPanelWidget::OnDrag(const ob::misc::IntVector& point, float velocity, int32_t phase,
                               bool broadcast)
{
    const bool taken = DispatchDrag(point, velocity, phase, broadcast);
    return broadcast ? taken : true;
}

void CDecorPanelWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    ob::gui::CWidget::OnEvent(name, sender);
    if (sender != nullptr && Is(name, "pressed"))
        OnPressed(sender->GetName().c_str());
}

void CDecorPanelWidget::OnPressed(const char* name)
{
    if (Is(name, "down_button"))
    {
        // The direction changes only when no slide is running, so a second press cannot turn a
        // moving panel round halfway. m_Open already holds the new state while the part is still
        // moving.
        if (m_SlideLeft == 0 && m_Open)
        {
            m_Open = false;
            m_SlideLeft = kSlideMs;
        }
        Service<IDecorScreen>()->SetDecorMode(false);
    }
    else if (Is(name, "up_button"))
    {
        Open();
    }
    else if (Is(name, "left_button"))
    {
        if (m_List != nullptr)
            m_List->ScrollToPreviousPage();
    }
    else if (Is(name, "right_button"))
    {
        if (m_List != nullptr)
            m_List->ScrollToNextPage();
    }
}

// Also the path of "up_button". The slide starts only from rest and from the closed state; on a
// panel that is already open, the call still raises it and switches decor mode on.
void CDecorPanelWidget::Open()
{
    if (m_SlideLeft == 0 && !m_Open)
    {
        m_Open = true;
        m_SlideLeft = kSlideMs;
    }
    BringToFront();
    Service<IDecorScreen>()->SetDecorMode(true);
}

void CDecorPanelWidget::Update()
{
    ob::gui::CWidget::Update();
    if (m_SlideLeft > 0)
    {
        // The inner max keeps a negative frame step from lengthening the slide, and the outer one
        // ends it exactly at 0 after a long frame: with 20 ms left and a step of 33, m_SlideLeft
        // becomes 0 and the part lands on its end position.
        m_SlideLeft = std::max(0, m_SlideLeft - std::max(0, GetFrameStepMs()));
        PlaceSlidePart();
        // The up and down buttons swap only once the part has arrived. Until then the one that
        // fitted the old state stays visible.
        if (m_SlideLeft == 0)
        {
            ApplyButtons();
            if (!m_Open)
                BringToFront();
        }
    }
    // Asked anew on each frame, so the paging buttons follow the list however it was scrolled or
    // refilled. Without a list both stay disabled.
    if (m_RightButton != nullptr)
        m_RightButton->SetDisabled(m_List == nullptr || !m_List->HasNextPage());
    if (m_LeftButton != nullptr)
        m_LeftButton->SetDisabled(m_List == nullptr || !m_List->HasPreviousPage());
}

void CDecorPanelWidget::PlaceSlidePart()
{
    if (m_SlidePart == nullptr)
        return;
    // d is the distance still to go, and it shrinks to 0 with m_SlideLeft. With m_OpenY 0,
    // m_ClosedY 200 and 125 ms left of 500, d is 50: an opening part stands at 50, a closing one
    // at 150.
    const float d = (m_ClosedY - m_OpenY) * static_cast<float>(m_SlideLeft) / static_cast<float>(kSlideMs);
    const float y = m_Open ? m_OpenY + d : m_ClosedY - d;
    m_SlidePart->SetPosition(m_SlidePart->GetPosition().x, y);
}

void CDecorPanelWidget::ApplyButtons()
{
    SetWidgetHidden(m_UpButton, m_Open);
    SetWidgetHidden(m_DownButton, !m_Open);
}

void CDecorPanelWidget::BringToFront()
{
    ob::gui::CBaseWidget* parent = GetParent();
    if (parent == nullptr)
        return;
    // Finds the lowest layer above all siblings without ever lowering the panel. With its own
    // layer 2 and siblings on 1 and 4 it moves to 5; called again, the result equals its layer and
    // SetLayer is skipped. A sibling on the same layer also counts as in the way.
    int32_t front = GetLayer();
    for (const ob::gui::WidgetPtr& sibling : parent->GetChildren())
        if (sibling.get() != this)
            front = std::max(front, sibling->GetLayer() + 1);
    if (front != GetLayer())
        SetLayer(front);
}

void CDecorPanelWidget::Relayout()
{
    // Without a parent the panel's own size stands in for the window's, so the width stays as it
    // is.
    const ob::gui::CBaseWidget* window = GetParent();
    const ob::misc::FloatVector windowSize =
        window != nullptr ? window->GetSize() : ob::misc::FloatVector{GetSize().x, GetSize().y};
    const float height = GetSize().y;
    SetSize(windowSize.x, height);
    // The part that slides, and its plate, span the panel at any screen width: what keeps its place
    // at the right edge below stays on them.
    for (ob::gui::CBaseWidget* spans : {m_SlidePart, m_Panel})
        if (spans != nullptr)
            spans->SetSize(windowSize.x, spans->GetSize().y);
    // Restores the distance between a widget's left edge and the panel's right edge. A button at x
    // 950 in a template 1000 wide has distance 50, so in a window 1300 wide it moves to 1250.
    auto keepRight = [&](ob::gui::CBaseWidget* widget, float distance)
    {
        if (widget != nullptr)
            widget->SetPosition(windowSize.x - distance, widget->GetPosition().y);
    };
    keepRight(m_List, m_ListRight);
    keepRight(m_RightButton, m_RightButtonRight);
    keepRight(m_ListPatchRight, m_PatchRight);
    keepRight(m_SlideWidget, m_SlideWidgetRight);
    m_OpenY = 0.0f;
    // When closed, the part is pushed down by all but the height of the slide widget. With a panel
    // 300 high and a slide widget 60 high, m_ClosedY is 240, and a strip of 60 remains within the
    // panel.
    m_ClosedY = height - (m_SlideWidget != nullptr ? m_SlideWidget->GetSize().y : 0.0f);
    if (m_SlidePart != nullptr)
        m_SlidePart->SetPosition(m_SlidePart->GetPosition().x, m_Open ? m_OpenY : m_ClosedY);
    ApplyButtons();
    // Puts the panel's bottom edge on the window's. This needs the unchanged height, as only the
    // width was altered above.
    SetPosition(GetPosition().x, windowSize.y - height);
    Refresh();
}

void CDecorPanelWidget::Refresh()
{
    CDecorStore* store = Store();
    if (m_List == nullptr)
        return;
    // Records whether any item or slot came or went. Only then are the list's children detached
    // and added again; a mere change of the mark leaves them in place.
    bool changed = false;
    std::vector<ob::misc::CRefPtr<CDecorPanelItemWidget>> order;
    if (store != nullptr)
        for (const std::unique_ptr<CDecorItem>& decor : store->GetDecors())
        {
            // The list shows decors that are acquired and lie in no place. Placing one therefore
            // removes its item on the next Refresh, and taking it back creates a new one.
            const bool belongs = decor->IsAcquired() && decor->GetPlaceId().Empty();
            auto item = m_Items.find(decor->GetId());
            if (belongs && item == m_Items.end())
            {
                item =
                    m_Items.emplace(decor->GetId(), ob::misc::MakeRef<CDecorPanelItemWidget>(*decor)).first;
                changed = true;
            }
            else if (!belongs && item != m_Items.end())
            {
                // The selection is compared before the erase, because erasing invalidates the
                // iterator. A later item with the same id then starts unmarked.
                if (item->first == m_Selected)
                    m_Selected = ob::ShortString();
                m_Items.erase(item);
                changed = true;
                continue;
            }
            if (belongs)
            {
                item->second->SetMarked(item->first == m_Selected);
                order.push_back(item->second);
            }
        }
    // Items of decors the store no longer lists (the store went).
    if (order.size() != m_Items.size())
    {
        // With the store gone, order is empty and every item is dropped here.
        std::erase_if(m_Items,
                      [&](const auto& entry)
                      {
                          return std::none_of(order.begin(), order.end(),
                                              [&](const auto& kept)
                                              { return kept.get() == entry.second.get(); });
                      });
        changed = true;
    }

    // Rounds the list's width to the nearest whole number of slots, so a list slightly narrower
    // than four slots still counts as four: 1000 / 255 is 3.92 and gives 4, while 850 / 255 is
    // 3.33 and gives 3.
    const auto slots = static_cast<int>(std::floor(m_List->GetSize().x / kSlotWidth + 0.5f));
    // Items use up the slots first. Four slots and three items leave one empty slot; with six
    // items the difference is -2, and the max turns it into 0 before the cast to an unsigned type
    // could make it huge.
    const size_t wanted = static_cast<size_t>(std::max(0, slots - static_cast<int>(m_Items.size())));
    while (m_EmptySlots.size() < wanted)
    {
        auto slot = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(kEmptySlotTemplate), 0, 0u);
        ApplyTemplate(*slot, kEmptySlotTemplate);
        m_EmptySlots.push_back(slot);
        changed = true;
    }
    if (m_EmptySlots.size() > wanted)
    {
        m_EmptySlots.resize(wanted);
        changed = true;
    }

    if (changed)
    {
        // Children are listed front first and each new child goes to the front, so the wanted order
        // (items in store order, then the slots) is added from its end.
        m_List->DetachAllChildren();
        for (auto slot = m_EmptySlots.rbegin(); slot != m_EmptySlots.rend(); ++slot)
            m_List->AddChild(*slot);
        for (auto item = order.rbegin(); item != order.rend(); ++item)
            m_List->AddChild(ob::gui::WidgetPtr(item->get()));
        m_List->Arrange();
    }
    // Tests the items and not the list's children, since empty slots are children as well.
    SetWidgetHidden(FindChildWidget(*this, "problem_net"), !m_Items.empty());
}

std::vector<ob::gui::WidgetPtr> CDecorPanelWidget::GetListChildren() const
{
    return m_List != nullptr ? m_List->GetChildren() : std::vector<ob::gui::WidgetPtr>{};
}

CDecorPanelItemWidget* CDecorPanelWidget::FindItem(const ob::ShortString& decorId) const
{
    const auto item = m_Items.find(decorId);
    return item != m_Items.end() ? item->second.get() : nullptr;
}

ob::gui::WidgetPtr CDecorPanelWidget::FindItemIcon(const ob::ShortString& decorId)
{
    CDecorPanelItemWidget* item = FindItem(decorId);
    return item != nullptr ? item->FindChild(ob::ShortString("icon"), true) : ob::gui::WidgetPtr();
}

// An empty id clears the selection. m_Selected is set before the store is told, so a call back
// into this method with the same id ends at the first check.
void CDecorPanelWidget::Select(const ob::ShortString& decorId)
{
    if (decorId == m_Selected)
        return;
    if (CDecorPanelItemWidget* old = FindItem(m_Selected))
        old->SetMarked(false);
    m_Selected = ob::ShortString();
    if (!decorId.Empty())
    {
        if (CDecorPanelItemWidget* item = FindItem(decorId))
            item->SetMarked(true);
        // The id is kept even if no item carries it yet; when Refresh creates that item later, it
        // marks it.
        m_Selected = decorId;
    }
    if (CDecorStore* store = Store())
        store->Select(decorId);
}

ob::gui::WidgetPtr CDecorPanelWidget::GetDropSlot()
{
    // m_Open changes at the start of a slide, so during the movement this already names the slot
    // of the state the panel is heading for.
    return FindChild(ob::ShortString(m_Open ? "slot_for_drop" : "button_for_drop"), true);
}

ob::misc::FloatVector CDecorPanelWidget::GetDropTarget() const
{
    const ob::gui::WidgetPtr slot =
        FindChild(ob::ShortString(m_Open ? "slot_for_drop" : "button_for_drop"), true);
    // If the slot is not found, the panel's own position serves as the target.
    return slot ? slot->GetAbsolutePosition(false) : GetAbsolutePosition(false);
}

// ---- the place's buttons ----

CDecorPlaceButtonsWidget::CDecorPlaceButtonsWidget(CDecorPlace& place)
    : ob::gui::CWidget(ob::ShortString(kButtonsTemplate), 0, 0u), m_Store(nullptr),
      m_PlaceId(place.GetPlaceId())
{
    // A place without a decor leaves m_Store null; GetPlace then returns null, and neither button
    // does anything.
    if (CDecorItem* decor = place.GetDecor())
    {
        m_Store = &decor->GetStore();
        m_StoreAlive = m_Store->GetAliveToken();
        m_DecorId = decor->GetId();
    }
    ApplyTemplate(*this, kButtonsTemplate);
}

// The widget keeps ids, not pointers to the decor or the place, and looks both up again on each
// call. A store, decor or place that has gone in the meantime gives null instead of a stale
// pointer.
CDecorPlace* CDecorPlaceButtonsWidget::GetPlace() const
{
    if (m_Store == nullptr || m_StoreAlive.expired())
        return nullptr;
    const CDecorItem* decor = m_Store->FindDecor(m_DecorId.c_str());
    if (decor == nullptr)
        return nullptr;
    const auto place = decor->GetPlaces().find(m_PlaceId);
    return place != decor->GetPlaces().end() ? place->second : nullptr;
}

void CDecorPlaceButtonsWidget::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    ob::gui::CWidget::OnEvent(name, sender);
    // Two buttons share one path: accept hands false to OnPlaceButton and cancel hands true. Any
    // other event is left to the base class.
    const bool accept = IsPressedBy(name, sender, "decor_accept_button");
    if (!accept && !IsPressedBy(name, sender, "decor_cancel_button"))
        return;
    CDecorPlace* place = GetPlace();
    if (place != nullptr && place->GetDecor() != nullptr)
        place->GetDecor()->OnPlaceButton(*place, !accept);
}

ob::misc::CRefPtr<ob::gui::CBaseWidget> CDecorPlaceButtonsWidget::Clone()
{
    return ob::misc::CRefPtr<ob::gui::CBaseWidget>(new CDecorPlaceButtonsWidget(*this));
}

// Hands over two plain functions and creates no widget itself. The factories take their store or
// place only when they are called.
void InstallDecorPanel()
{
    CDecorPlace::SetButtonsFactory(&MakePlaceButtons);
    SetDecorPanelFactory(&MakePanel);
}

} // namespace game
