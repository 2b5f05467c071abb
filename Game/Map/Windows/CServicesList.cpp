/*
 * Keeps the map window's scrolled column of service buttons in step with sales, map boosters,
 * registered sources, a download and an event. CServicesList looks up its widgets in the owner
 * window, fills them once when built and then follows signals; buttons are added to and taken out
 * of one scrolled list, with a key map for those that callers refer to later. Its destructor has
 * to undo the signal connections, as their handlers point back at it. CMapServicesList wraps it
 * and holds button requests until Fill creates the list. Presses come in through OnEvent, which
 * tells by the sender what to open or scroll.
 */
#include "Game/Map/Windows/CServicesList.h"

#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Map/CMapBoosterWindows.h"
#include "Game/Map/CMapBoosters.h"
#include "Game/Misc/Misc.h"
#include "Game/Sales/CSalesManager.h"
#include "Game/Services/SaleWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Triggers/CTrigger.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CClipWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include <boost/make_shared.hpp>

#include <algorithm>
#include <utility>

namespace game
{

namespace
{

// A static inside a function is built on first call, so code that registers during another file's
// static initialisation finds the map ready. The same holds for the two holders below.
std::map<std::string, CServicesList::ButtonMaker>& Makers()
{
    static std::map<std::string, CServicesList::ButtonMaker> makers;
    return makers;
}

std::vector<CServicesList::SourceGetter>& Sources()
{
    static std::vector<CServicesList::SourceGetter> sources;
    return sources;
}

// There is one slot, so a later registration replaces the earlier maker.
CServicesList::EventButtonMaker& EventButtonMakerSlot()
{
    static CServicesList::EventButtonMaker maker;
    return maker;
}

// Loads the asset before applying it, as the factory is asked for the same id. On failure it logs
// and returns false; the callers here ignore that and still add the widget, so a missing template
// gives a bare button and not a stop.
bool ApplyButtonTemplate(ob::gui::CBaseWidget& widget, const char* id)
{
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(id));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory != nullptr && factory->ApplyTemplate(ob::ShortString(id), &widget))
        return true;
    ob::diag::CLog::Instance().Write("game", 3, "Services list: template '%s' is missing or does not read",
                                     id);
    return false;
}

// A widget marked for removal counts as closed even though it is still in the tree.
bool IsClosed(const ob::gui::CBaseWidget* widget)
{
    return widget == nullptr || widget->HasFlags(ob::gui::kWidgetPendingRemoval);
}

// Gives zero for an absent widget, so IsPointOver can add arrow heights without testing for null.
// A hidden widget still reports its full size.
ob::misc::FloatVector SizeOf(const ob::gui::CBaseWidget* widget)
{
    return IsClosed(widget) ? ob::misc::FloatVector{0.0f, 0.0f} : widget->GetSize();
}

// The direct child group of the templates named `kind` whose "id" is `id`; null when none.
const ob::core::CSettingsGroup* FindStyle(const ob::core::CSettingsGroup& templates, const char* kind,
                                          const std::string& id)
{
    for (const auto& child : templates.GetChildren())
        if (child->GetName().View() == kind && child->GetAttributeValue(ob::ShortString("id")) == id)
            return child.get();
    return nullptr;
}

} // namespace

// ---- sale button ----

CSaleButtonWidget::CSaleButtonWidget(CServicesList& list, std::shared_ptr<CSale> sale)
    : ob::gui::CButtonWidget(ob::graphics::CImage(), ob::gui::WidgetPtr(), ob::ShortString(kTemplate), 0, 0u),
      m_Sale(std::move(sale)), m_List(&list)
{
    // The handler captures `this`, so the connection has to end with the button; the destructor
    // and the list's destructor both see to that.
    if (m_Sale)
        m_Sale->ended.Connect(this,
                              [this](CSale*)
                              {
                                  // The list lets go of the button: it lives until this call ends.
                                  const ob::misc::CRefPtr<CSaleButtonWidget> self(this);
                                  // m_List is cleared before the removal, so a repeated signal
                                  // finds null and does not remove the button twice.
                                  CServicesList* list = std::exchange(m_List, nullptr);
                                  if (list != nullptr)
                                      list->RemoveButton(this);
                              });
}

CSaleButtonWidget::~CSaleButtonWidget()
{
    // The button shares ownership of the sale, so the signal is still there to disconnect from.
    if (m_Sale)
        m_Sale->ended.Disconnect(this);
}

// Builds a small template set of its own and lets the base class read the element against that.
// The styles are cloned because the image differs from sale to sale and the shared templates must
// stay as they are. A style that is not found leaves an empty group under the expected name.
void CSaleButtonWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                     const ob::core::CSettingsGroup& templates)
{
    ob::core::CSettingsGroup composed;
    auto button = boost::make_shared<ob::core::CSettingsGroup>(ob::ShortString("button_template"));
    if (const ob::core::CSettingsGroup* style = FindStyle(
            templates, "button_template", element.GetAttributeString(ob::ShortString("button_template"))))
        style->Clone(*button);
    auto label = boost::make_shared<ob::core::CSettingsGroup>(ob::ShortString("label_template"));
    if (const ob::core::CSettingsGroup* style = FindStyle(templates, "label_template", "font_number_timer"))
        style->Clone(*label);
    // Set after the clone, so the sale's picture prevails over whatever image the style carried.
    // Without a sale the name is empty.
    button->SetAttribute(ob::ShortString("image"),
                         m_Sale ? m_Sale->GetButtonImage().View() : std::string_view());
    button->SetAttribute(ob::ShortString("states_mask"), "nopd");
    composed.AddGroup(ob::ShortString(), button);
    composed.AddGroup(ob::ShortString(), label);
    ob::gui::CButtonWidget::ReadTemplate(element, composed);
    // Looked up after the base class has read the template, since the label is one of the children
    // made there. It stays null if the template has no such label, and Update then skips the text.
    m_TimeLabel = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "time_label"));
}

void CSaleButtonWidget::Update()
{
    ob::gui::CButtonWidget::Update();
    // The remaining time comes in milliseconds and is formatted from seconds: 90000 becomes 90.
    if (m_TimeLabel != nullptr && m_Sale)
        m_TimeLabel->SetText(FormatDaysHours(m_Sale->GetRemainingMs() / 1000));
}

void CSaleButtonWidget::OpenSaleWindow(ob::gui::CWindow& window)
{
    if (m_Sale)
        Service<ISaleWindows>()->OpenSaleFromButton(window, m_Sale);
}

// ---- list ----

void CServicesList::RegisterButtonMaker(const std::string& name, ButtonMaker maker)
{
    // Registering a name again replaces its maker. The map is consulted when a button is added, so
    // a maker registered after the list was built still counts for later buttons.
    Makers()[name] = std::move(maker);
}

void CServicesList::RegisterButtonSource(SourceGetter getter)
{
    // Sources are read once, in the constructor, so a getter has to be registered before the list
    // is built to take part in it. Repeated getters are not filtered out.
    Sources().push_back(std::move(getter));
}

void CServicesList::RegisterEventButtonMaker(EventButtonMaker maker)
{
    EventButtonMakerSlot() = std::move(maker);
}

// The owner's child widgets must exist by now, because the list and arrows are searched for here
// and not again. If the list is not found, m_List stays null and the methods below turn into
// no-ops.
CServicesList::CServicesList(ob::gui::CWindow& owner) : m_Owner(owner)
{
    m_List = dynamic_cast<CScrolledList*>(FindChildWidget(owner, "services_list"));
    if (m_List != nullptr)
        m_List->SetNoClip(false);
    m_ArrowUp = FindChildWidget(owner, "services_list_arrow_up");
    m_ArrowDown = FindChildWidget(owner, "services_list_arrow_down");
    UpdateArrows();
    if (CSalesManager* sales = CSalesManager::Instance())
    {
        // Sales already running are added first; the signal then brings those shown later.
        // AddSaleButton does not look for duplicates.
        for (const SalePtr& sale : sales->GetActiveInappSales())
            AddSaleButton(sale);
        sales->saleShown.Connect(this, [this](const SalePtr& sale) { AddSaleButton(sale); });
    }
    // m_Boosters has to be set before the update call, because UpdateMapBoosterButtons does
    // nothing unless the current manager equals it.
    if ((m_Boosters = CMapBoosterManager::Current()) != nullptr)
    {
        UpdateMapBoosterButtons();
        m_Boosters->GetChanged().Connect(this, [this] { UpdateMapBoosterButtons(); });
    }
    // Both an empty getter and one that returns null are skipped. The source's pointer is kept so
    // that the destructor can disconnect from it.
    for (const SourceGetter& getter : Sources())
        if (IServiceButtonSource* source = getter ? getter() : nullptr)
        {
            m_Sources.push_back(source);
            source->UpdateServiceButtons(*this);
            source->ServiceButtonsChanged().Connect(this,
                                                    [this, source] { source->UpdateServiceButtons(*this); });
        }
    Arrange();
}

// m_List is a plain pointer into the owner's widget tree, so this has to run while that tree still
// exists.
CServicesList::~CServicesList()
{
    if (CSalesManager* sales = CSalesManager::Instance())
        sales->saleShown.Disconnect(this);
    // Only while the funds holder still has that manager: one that went took its signal along.
    if (m_Boosters != nullptr && CMapBoosterManager::Current() == m_Boosters)
        m_Boosters->GetChanged().Disconnect(this);
    // The sources live for the rest of the run.
    for (IServiceButtonSource* source : m_Sources)
        source->ServiceButtonsChanged().Disconnect(this);
    // The sale buttons stay in the owner's tree; they must not call back into a list that is gone.
    if (m_List != nullptr)
        for (const ob::gui::WidgetPtr& child : m_List->GetChildren())
            if (auto* button = dynamic_cast<CSaleButtonWidget*>(child.get()))
                if (button->GetSale())
                    button->GetSale()->ended.Disconnect(button);
}

void CServicesList::Arrange()
{
    if (m_List != nullptr)
        m_List->Arrange();
    UpdateArrows();
}

// A null key adds a button that cannot be found by key later, as for sales. m_Keys keeps a plain
// pointer, so a keyed button has to leave through RemoveButton, which also clears its entry.
void CServicesList::AddButton(const ob::gui::WidgetPtr& button, const void* key)
{
    if (!button || m_List == nullptr)
        return;
    m_List->AddChild(button);
    Arrange();
    if (key != nullptr)
        m_Keys[key] = button.get();
}

void CServicesList::RemoveButton(ob::gui::CBaseWidget* button)
{
    if (button == nullptr || m_List == nullptr)
        return;
    // The flag is set only on a direct child of this list; a widget that sits elsewhere is left in
    // place.
    if (button->GetParent() == m_List)
        button->SetFlags(ob::gui::kWidgetPendingRemoval);
    // The purge may release the last reference and destroy the button, so below this line the
    // pointer is compared but not followed.
    m_List->PurgeRemovedChildrenNow();
    Arrange();
    // The map is searched by value because the caller passes the button and not its key; each key
    // that leads to it is erased. Taking the iterator from erase keeps the loop valid.
    for (auto it = m_Keys.begin(); it != m_Keys.end();)
        it = it->second == button ? m_Keys.erase(it) : std::next(it);
}

void CServicesList::AddKeyedButton(const void* key, const std::string& name, int layer)
{
    // A second request for a key already present is ignored, even if it names another button or
    // layer.
    if (key == nullptr || HasKey(key))
        return;
    ob::gui::WidgetPtr button;
    // A registered maker builds the button from the key; otherwise `name` serves both as the
    // widget's name and as its template id. A maker that returns null means no button is added,
    // with no fall back to the plain one.
    if (const auto maker = Makers().find(name); maker != Makers().end())
        button = maker->second(key);
    else
    {
        auto plain = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString(name.c_str()), 0, 0u);
        ApplyButtonTemplate(*plain, name.c_str());
        button = plain;
    }
    if (!button)
        return;
    // The layer is set before AddButton, because that call arranges the list.
    if (auto* widget = dynamic_cast<ob::gui::CWidget*>(button.get()))
        widget->SetLayer(layer);
    AddButton(button, key);
}

void CServicesList::RemoveKeyedButton(const void* key)
{
    if (ob::gui::CBaseWidget* button = FindByKey(key))
        RemoveButton(button);
}

ob::gui::CBaseWidget* CServicesList::FindByKey(const void* key) const
{
    const auto found = m_Keys.find(key);
    return found != m_Keys.end() ? found->second : nullptr;
}

// Falls back in steps: the button's position, then the list's own when the key is unknown, then
// nothing when there is no list. A result therefore does not prove that the button exists.
std::optional<ob::misc::FloatVector> CServicesList::GetButtonPosition(const void* key) const
{
    if (const ob::gui::CBaseWidget* button = FindByKey(key))
        return button->GetAbsolutePosition(false);
    if (m_List != nullptr)
        return m_List->GetAbsolutePosition(false);
    return std::nullopt;
}

void CServicesList::ShowButtonArrow(const void* key)
{
    ob::gui::CBaseWidget* button = FindByKey(key);
    ob::gui::CBaseWidget* arrow = button != nullptr ? FindChildWidget(*button, "arrow") : nullptr;
    if (arrow == nullptr)
        return;
    // The arrow is made visible first, then the clips directly beneath it start again from their
    // beginning.
    SetWidgetHidden(arrow, false);
    for (const ob::gui::WidgetPtr& child : arrow->GetChildren())
        if (auto* clip = dynamic_cast<ob::gui::CClipWidget*>(child.get()))
            clip->Restart();
}

void CServicesList::UpdateMapBoosterButtons()
{
    CMapBoosterManager* manager = CMapBoosterManager::Current();
    // Stops when the current manager is not the one this list connected to, because the keys in
    // the map are addresses of the first manager's boosters.
    if (manager == nullptr || manager != m_Boosters)
        return;
    for (const std::shared_ptr<CMapBooster>& booster : manager->GetBoosters())
    {
        const void* key = booster.get();
        // Quantity decides whether a button exists, IsButtonShown whether it is visible. With a
        // quantity of 2 and not shown, the button is in the list but hidden; at 0 it is removed.
        const bool owned = booster->GetQuantity() > 0;
        // A hidden button keeps its place: a prize flying to it finds it there.
        if (HasKey(key))
        {
            if (!owned)
                RemoveKeyedButton(key);
            else
                SetWidgetHidden(FindByKey(key), !booster->IsButtonShown());
        }
        else if (owned)
        {
            auto button = ob::misc::MakeRef<CMapBoosterButtonWidget>(booster);
            button->SetLayer(kMapBoosterButtonLayer);
            // Hidden before it is added, so it does not appear first and vanish afterwards.
            SetWidgetHidden(button.get(), !booster->IsButtonShown());
            AddButton(button, key);
        }
    }
}

void CServicesList::AddSaleButton(const std::shared_ptr<CSale>& sale)
{
    if (!sale || m_List == nullptr)
        return;
    auto button = ob::misc::MakeRef<CSaleButtonWidget>(*this, sale);
    ApplyButtonTemplate(*button, CSaleButtonWidget::kTemplate);
    button->SetLayer(kSaleButtonLayer);
    // No key is given: the button removes itself when its sale ends.
    AddButton(button, nullptr);
}

void CServicesList::UpdateDownloadWidget()
{
    CDownloadingProfiles* holder = CDownloadingProfiles::Get();
    const std::shared_ptr<CDownloadingProfile> profile =
        holder != nullptr ? holder->GetCurrentProfile() : nullptr;
    bool shown = false;
    if (profile)
    {
        const std::shared_ptr<CTrigger>& trigger = profile->GetEnableTrigger();
        // The widget shows when the enabling trigger is complete or a download is offered, and in
        // either case only while some item is not installed. Without a profile it is hidden.
        shown = ((trigger && trigger->IsComplete()) || profile->IsDownloadOffered()) &&
                !profile->AreAllItemsInstalled();
    }
    if (!shown)
    {
        if (m_DownloadWidget)
        {
            // m_DownloadWidget still holds a reference during the removal, so the widget outlives
            // the call. m_DownloadProgress points inside that widget, so both are cleared
            // together.
            RemoveButton(m_DownloadWidget.get());
            m_DownloadWidget = nullptr;
            m_DownloadProgress = nullptr;
        }
    }
    else
    {
        // Created once and kept; later calls just refresh the bar.
        if (!m_DownloadWidget && m_List != nullptr)
        {
            auto widget = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("download_widget"), 0, 0u);
            ApplyButtonTemplate(*widget, "download_widget");
            m_DownloadProgress =
                dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*widget, "download_progress"));
            widget->SetLayer(kDownloadWidgetLayer);
            m_DownloadWidget = widget;
            m_List->AddChild(widget);
            m_List->Arrange();
        }
        // Progress is held within 0 to 1, so 1.2 fills the bar exactly. The profile cannot be null
        // here, since `shown` is set only when there is one.
        if (m_DownloadProgress != nullptr)
            m_DownloadProgress->SetProgress(std::clamp(profile->GetProgress(), 0.0f, 1.0f));
    }
    UpdateArrows();
}

void CServicesList::ShowDownloadProgress()
{
    if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
        if (const std::shared_ptr<CDownloadingProfile>& profile = holder->GetCurrentProfile())
            profile->ShowProgressDialog(&m_Owner);
}

void CServicesList::SetEventButton(bool show, const std::string& eventName)
{
    if (!show)
    {
        if (m_EventButton)
        {
            RemoveButton(m_EventButton.get());
            m_EventButton = nullptr;
        }
        return;
    }
    // While a button is present a further show request changes nothing, even for another event
    // name; it has to be hidden first.
    if (m_EventButton || m_List == nullptr)
        return;
    ob::gui::WidgetPtr button;
    if (const EventButtonMaker& maker = EventButtonMakerSlot())
        button = maker(eventName);
    // Covers both the case of no registered maker and a maker that returned null for this event.
    if (!button)
    {
        button = ob::misc::MakeRef<ob::gui::CWidget>(ob::ShortString("event_info_button"), 0, 0u);
        ApplyButtonTemplate(*button, "event_info_button");
    }
    button->SetLayer(kEventButtonLayer);
    m_EventButton = button;
    m_List->AddChild(button);
    m_List->Arrange();
}

void CServicesList::ScrollToNextPage()
{
    // A press during a scroll animation is ignored and not queued.
    if (m_List != nullptr && m_List->HasNextPage() && m_List->GetState() != CScrolledList::kAnimating)
        m_List->ScrollToNextPage();
}

void CServicesList::ScrollToPreviousPage()
{
    if (m_List != nullptr && m_List->HasPreviousPage() && m_List->GetState() != CScrolledList::kAnimating)
        m_List->ScrollToPreviousPage();
}

void CServicesList::UpdateArrows()
{
    // With no list both arrows are hidden and disabled.
    SetWidgetShownAndEnabled(m_ArrowDown, m_List != nullptr && m_List->HasNextPage());
    SetWidgetShownAndEnabled(m_ArrowUp, m_List != nullptr && m_List->HasPreviousPage());
}

// Tells whether a point in the owner's coordinates lies over the column. With both arrows hidden
// the list itself decides; otherwise a rectangle that includes the arrows is tested.
bool CServicesList::IsPointOver(const ob::misc::IntVector& point) const
{
    if (m_List == nullptr)
        return false;
    const bool upHidden = m_ArrowUp == nullptr || m_ArrowUp->HasFlags(ob::gui::kWidgetHidden);
    const bool downHidden = m_ArrowDown == nullptr || m_ArrowDown->HasFlags(ob::gui::kWidgetHidden);
    if (upHidden && downHidden)
    {
        ob::misc::IntVector local = point;
        for (const ob::gui::WidgetPtr& child : m_Owner.GetChildren())
            if (child->GetName().View() == "second_one")
            {
                // The list is asked in the coordinates of the owner's child "second_one"; if there
                // is no such child the point is passed unchanged.
                local = child->ParentToLocal(point);
                break;
            }
        return m_List->ContainsPoint(local);
    }
    // The list's rectangle with the arrows' heights above and below it, in the owner's coordinates.
    const ob::misc::FloatVector list = m_List->GetPosition(true);
    const ob::misc::FloatVector owner = m_Owner.GetPosition(true);
    // With the list at (100, 200) and the owner at (10, 20) this gives (90, 180). A list of 80 by
    // 300 with arrows 30 high then covers x from 90 up to 170 and y from 150 up to 510, the upper
    // ends excluded. Both arrow heights count here even if one arrow is hidden.
    const ob::misc::FloatVector at{list.x - owner.x, list.y - owner.y};
    const ob::misc::FloatVector size = SizeOf(m_List);
    const float up = SizeOf(m_ArrowUp).y;
    const float down = SizeOf(m_ArrowDown).y;
    const float left = at.x;
    const float top = at.y - up;
    const float x = static_cast<float>(point.x);
    const float y = static_cast<float>(point.y);
    return x >= left && x < left + size.x && y >= top && y < top + up + size.y + down;
}

// Returns true when the press was handled. `name` must not be null, because it is turned into a
// string_view.
bool CServicesList::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    if (sender == nullptr || std::string_view(name) != "pressed")
        return false;
    const std::string_view widget = sender->GetName().View();
    if (widget == "services_list_arrow_down")
        ScrollToNextPage();
    else if (widget == "services_list_arrow_up")
        ScrollToPreviousPage();
    else if (widget == "map_download_button")
        ShowDownloadProgress();
    else if (widget == CSaleButtonWidget::kTemplate && dynamic_cast<CSaleButtonWidget*>(sender) != nullptr)
        static_cast<CSaleButtonWidget*>(sender)->OpenSaleWindow(m_Owner);
    else
    {
        // A press inside a map booster's button opens the booster's info window.
        for (ob::gui::CBaseWidget* at = sender; at != nullptr && at != m_List; at = at->GetParent())
            if (auto* booster = dynamic_cast<CMapBoosterButtonWidget*>(at))
            {
                // The press is consumed even when the button has no booster, so it does not reach
                // anything behind the button.
                if (booster->GetBooster())
                    OpenCenteredWindow<CMapBoosterInfoWindow>(m_Owner, booster->GetBooster());
                return true;
            }
        return false;
    }
    // A scroll may have changed which pages remain, so the arrows are brought up to date.
    UpdateArrows();
    return true;
}

// ---- the map window's list ----

void CMapServicesList::Fill(ob::gui::CWindow& window)
{
    // The list is created before the waiting requests are replayed, so a request made during the
    // replay goes straight to it. The requests move to a local first, which keeps the loop's
    // vector from changing, and are added in the order they were made.
    m_List = std::make_unique<CServicesList>(window);
    const std::vector<Waiting> waiting = std::move(m_Waiting);
    m_Waiting.clear();
    for (const Waiting& entry : waiting)
        m_List->AddKeyedButton(entry.key, entry.name, entry.layer);
}

void CMapServicesList::Update()
{
    if (m_List)
        m_List->UpdateDownloadWidget();
}

void CMapServicesList::AddServiceButton(const void* key, const std::string& buttonName, int order)
{
    if (m_List)
    {
        m_List->AddKeyedButton(key, buttonName, order);
        return;
    }
    // While waiting, the last request for a key wins; once the list exists, the first does. Asking
    // for "a" and then "b" under one key gives "b" before Fill but leaves "a" after it.
    std::erase_if(m_Waiting, [key](const Waiting& entry) { return entry.key == key; });
    m_Waiting.push_back({key, buttonName, order});
}

void CMapServicesList::RemoveServiceButton(const void* key)
{
    // A request still waiting is dropped as well, or Fill would later add a button that was
    // already withdrawn.
    std::erase_if(m_Waiting, [key](const Waiting& entry) { return entry.key == key; });
    if (m_List)
        m_List->RemoveKeyedButton(key);
}

void CMapServicesList::Clear()
{
    // Destroying the list disconnects its signals, which needs the window's widgets, so this
    // belongs before the window's tree goes. Requests still waiting are dropped too.
    m_List.reset();
    m_Waiting.clear();
}

bool CMapServicesList::IsPointOver(const ob::misc::IntVector& point)
{
    return m_List && m_List->IsPointOver(point);
}

bool CMapServicesList::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    return m_List && m_List->OnEvent(name, sender);
}

std::optional<ob::misc::FloatVector> CMapServicesList::GetButtonPosition(const void* key)
{
    // No list gives no position, whereas an unknown key in an existing list gives the list's
    // position.
    return m_List ? m_List->GetButtonPosition(key) : std::nullopt;
}

void CMapServicesList::ShowButtonArrow(const void* key)
{
    if (m_List)
        m_List->ShowButtonArrow(key);
}

} // namespace game
