// The map window's HUD: its counters and badges, which of its widgets stop taps from reaching the
// map, what its buttons and counter images open, the event button with its timer and notices, and
// the cheats window.
#include "Game/Map/Windows/CMapWindow.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Economy/Windows/CBankWindow.h"
#include "Game/Economy/Windows/CShopWindow.h"
#include "Game/Map/Windows/Buildings/BlockerWindows.h"
#include "Game/Map/Windows/CServicesList.h"
#include "Game/Misc/Misc.h"
#include "Game/Online/CHttpClient.h"
#include "Game/Quests/Windows/CQuestsListWidget.h"
#include "Game/Services/DecorQuestButton.h"
#include "Game/Services/DownloadingHost.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/GameClock.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapEventWindow.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/MapVisit.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Services/UserIdentity.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Collections/CArtefactCollectionsWindow.h"
#include "Game/Windows/Collections/HintWindows.h"
#include "Game/Windows/Collections/HintsBadge.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "Game/Windows/Session/SystemWindows.h"
#include "Game/Windows/Widgets/CScrolledList.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/TextConv.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CGraphicsFactory.h"
#include "engine/graphics/CSurface.h"
#include "engine/graphics/CTexture.h"
#include "engine/gui/CLabelWidget.h"
#include "os/file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string_view>

namespace game
{

namespace
{

// A missing widget or one that is not a label is skipped silently, so the counters can be set
// whichever labels the window's template has.
void SetLabel(const ob::gui::CBaseWidget& root, const char* name, const ob::WString& text)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(root, name)))
        label->SetText(text);
}

// Without a funds holder the quantity reads as 0, so the HUD can be refreshed before there is one.
int32_t ResourceQuantity(const CFundsHolder* holder, const char* name)
{
    return holder != nullptr ? holder->GetResource(ob::ShortString(name)).GetCount() : 0;
}

// A depth-first search that stops at the first widget of that name.
ob::gui::CBaseWidget* FindPanel(ob::gui::CBaseWidget& root, const char* name)
{
    return FindChildWidget(root, name);
}

// The point (in the window's coordinates) in the widget's own, through every parent's transform.
ob::misc::IntVector WindowToWidget(const ob::gui::CBaseWidget& window, const ob::gui::CBaseWidget& widget,
                                   const ob::misc::IntVector& point)
{
    // The chain is collected from the widget upwards and applied in reverse, because each step
    // needs the point in its parent's coordinates. With plain offsets, a group at (100, 50) and in
    // it a panel at (10, 20), the point (130, 90) becomes (30, 40) and then (20, 20). The window
    // itself is left out, as the point is already in its coordinates.
    std::vector<const ob::gui::CBaseWidget*> chain;
    for (const ob::gui::CBaseWidget* at = &widget; at != nullptr && at != &window; at = at->GetParent())
        chain.push_back(at);
    ob::misc::IntVector local = point;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        local = (*it)->ParentToLocal(local);
    return local;
}

// Looked up only among the direct children of the panels that IsOverHud walks. A child that is not
// named here does not stop a tap, so a new HUD widget that should must be added, with the array's
// size raised to match.
constexpr std::array<std::string_view, 11> kHudStoppers = {"resources_image",
                                                           "gems_image",
                                                           "add_resources",
                                                           "add_gems",
                                                           "buttons_panel_image",
                                                           "map_level_image",
                                                           "fire_image",
                                                           "decor_quest_widget",
                                                           "services_list_arrow_up",
                                                           "services_list_arrow_down",
                                                           "services_list"};

// A message box without a title over the window (the first template, green).
void ShowNotice(ob::gui::CWindow& window, const char16_t* text)
{
    ShowMessageBox(window, ob::WString(), ob::WString(text), 0, true);
}

} // namespace

// ---- Counters ----

void CMapWindow::UpdateHud()
{
    UpdateResourcePanel();
    const CFundsHolder* holder = CFundsHolder::Instance();
    SetLabel(*this, "label_gems", ToWStringInt(holder != nullptr ? holder->GetGems() : 0));
    SetLabel(*this, "label_fire", ToWStringInt(ResourceQuantity(holder, "fire")));
    SetLabel(*this, "label_hearts", ToWStringInt(ResourceQuantity(holder, "heart")));

    // The number of sets that can be assembled now. Text and circle are hidden together at 0, so
    // the badge never shows an empty count.
    const int32_t sets = holder != nullptr ? holder->GetCollections().GetAssemblableCount() : 0;
    SetLabel(*this, "artefacts_count_text", ToWStringInt(sets));
    for (const char* name : {"artefacts_count_text", "artefacts_count_circle"})
        SetWidgetHidden(FindChildWidget(*this, name), sets <= 0);
    game::UpdateHintsCountBadge(*this);
}

// ---- Taps ----

bool CMapWindow::IsOverHud(const ob::misc::IntVector& point)
{
    // The services list is asked first and judges the point by itself; the named panels are
    // searched only if it says no.
    if (Service<IMapServicesList>()->IsPointOver(point))
        return true;
    for (const char* panelName : {"one", "two_pc", "second_one", "right_panel"})
    {
        ob::gui::CBaseWidget* panel = FindPanel(*this, panelName);
        // A panel that this window's template does not have is no error, the others are still
        // tested.
        if (panel == nullptr)
            continue;
        // Converted once for each panel, so that every child below needs just its own transform
        // before its hit test.
        const ob::misc::IntVector inPanel = WindowToWidget(*this, *panel, point);
        for (const ob::gui::WidgetPtr& child : panel->GetChildren())
        {
            const std::string_view name = child->GetName().View();
            if (std::find(kHudStoppers.begin(), kHudStoppers.end(), name) == kHudStoppers.end())
                continue;
            // A hidden stopper lets the tap through to the map.
            if (child->HasFlags(ob::gui::kWidgetHidden))
                continue;
            if (child->HitTest(child->ParentToLocal(inPanel)))
                return true;
        }
    }
    return false;
}

// ---- Buttons ----

bool CMapWindow::OnHudPressed(std::string_view name)
{
    // True means that the press was used up here. The caller gets false for names that are not in
    // this chain, so a new button needs its own branch.
    if (name == "event_button")
        OpenEventWindow();
    else if (name == "decor_quest_button")
        Service<IDecorQuestButton>()->OnDecorQuestButton();
    else if (name == "event_info_button")
        Service<IMapEventWindow>()->OpenEventInfo(*this,
                                                  [this, alive = std::weak_ptr<char>(m_Alive)](int result)
                                                  {
                                                      // The callback may come after the window is gone, so
                                                      // the weak token is tested before anything touches
                                                      // this. The event window must not be open either,
                                                      // because OpenEventWindow would then close that
                                                      // window's child instead of opening anything.
                                                      if (!alive.expired() && result == 1 &&
                                                          !Service<IEventScreen>()->IsEventWindowOpen())
                                                          OpenEventWindow();
                                                  });
    else if (name == "collection_button")
        OpenCenteredWindow<CArtefactCollectionsWindow>(*this, std::string());
    else if (name == "hints_collection_button")
        OpenCenteredWindow<CHintCollectionsWindow>(*this, false, 0, std::string());
    else if (name == "add_resources")
        OpenShopWindow(*this);
    else if (name == "add_gems")
        OpenCenteredWindow<CCrystalsBankWindow>(*this);
    else if (name == "show_cheats")
    {
        // The report is made before the cheats window opens and its result is ignored, so a failed
        // write does not keep the window from opening.
        WriteVideoMemoryReport(Service<IDownloadingHost>()->GetRootFolder(), std::cout);
        OpenCheatsWindow();
    }
    else if (name == "megaphone_button_iphone")
        OpenCenteredWindow<CCommunityWindow>(*this);
    else if (name == "settings_button")
        OpenCenteredWindow<CSettingsPCWindow>(*this);
    else if (name == "button_friend_location")
        Service<IMapVisit>()->VisitRandomFriend();
    else
        // "upgraded_hint_button" does nothing; the services list took its own names before.
        return false;
    return true;
}

void CMapWindow::ConnectHudImages()
{
    struct ImageAction
    {
        const char* image;
        void (*action)(CMapWindow&);
    };
    // The lambdas capture nothing, which lets them convert to plain function pointers and stand in
    // a constexpr table. The window reaches them as their argument.
    static constexpr ImageAction kImages[] = {
        {"resources_image", [](CMapWindow& window) { OpenShopWindow(window); }},
        {"gems_image", [](CMapWindow& window) { OpenCenteredWindow<CCrystalsBankWindow>(window); }},
        {"resources_heart", [](CMapWindow& window) { ShowNotice(window, u"$3935"); }},
        {"fire_image", [](CMapWindow& window) { ShowNotice(window, u"$3698"); }},
    };
    // An image that is missing or of another class is left out. The handler copies the function
    // pointer and does not refer to the loop's entry; where and how the image was tapped does not
    // matter.
    for (const ImageAction& entry : kImages)
        if (auto* image = dynamic_cast<CCustomImageWidget*>(FindChildWidget(*this, entry.image)))
            image->TapSignal().Connect(this, [this, action = entry.action](ob::misc::IntVector, int32_t)
                                       { action(*this); });
}

// ---- The quest list ----

bool CMapWindow::CanShowNotice()
{
    // The slider has to rest at one of its ends, fully shown or fully hidden; while it moves no
    // notice may appear.
    const int32_t slider = m_Slider.GetState();
    if (slider != CWidgetSlider::kShown && slider != CWidgetSlider::kHidden)
        return false;
    const auto* quests = dynamic_cast<const CQuestsListWidget*>(m_QuestsWidget);
    // Quests waiting in either queue hold the notice back. Without a quest list there is nothing
    // to wait for, so the answer is true.
    return quests == nullptr || (quests->NewQueueSize() == 0 && quests->CompleteQueueSize() == 0);
}

void CMapWindow::RemoveQuestListItem(ob::gui::CBaseWidget* item)
{
    auto* quests = dynamic_cast<CQuestsListWidget*>(m_QuestsWidget);
    if (quests == nullptr)
        return;
    // Unpinned before the list is looked at, so the pin is gone even if there is no list or the
    // item is null.
    quests->SetPinnedWidget({});
    CScrolledList* list = quests->GetList();
    if (list == nullptr)
        return;
    // Only a direct child of the list is marked for removal. An item that sits elsewhere is left
    // alone, and a null one still gets the list updated and arranged.
    if (item != nullptr && item->GetParent() == list)
        item->SetFlags(ob::gui::kWidgetPendingRemoval);
    // The mark alone does not change the layout: the tree is updated first, then the remaining
    // items are arranged without the removed one.
    list->UpdateTree();
    list->Arrange();
}

// ---- Events ----

void CMapWindow::OpenEventWindow()
{
    const auto screen = Service<IEventScreen>();
    // With the event window already open the button only closes that window's modal child, if it
    // has one, and nothing new is opened.
    if (screen->IsEventWindowOpen())
    {
        if (CWindow* eventWindow = screen->GetEventWindow())
            if (auto* child = dynamic_cast<CWindow*>(eventWindow->GetModalChild().get()))
                child->CloseFullscreen();
        return;
    }
    const auto events = Service<IMapEventWindow>();
    const std::shared_ptr<IGameEvent> current = Service<IEventsSchedule>()->GetCurrentEvent();
    // The first reason that applies wins. Without a connection the player sees $3874 even if there
    // is also no event and the schedule state is 0, because that case comes last. The content is
    // asked about only when there is a current event.
    const char16_t* notice = nullptr;
    if (current && !events->IsCurrentEventContentComplete())
        notice = u"$3873";
    else if (!m_Monitor->IsAvailable())
        notice = u"$3874";
    else if (!current && events->GetScheduleState() == 0)
        notice = u"$3875";
    if (notice != nullptr)
    {
        ShowNotice(*this, notice);
        return;
    }
    const std::string player = Service<IUserIdentity>()->GetUserId();
    ob::diag::CLog::Instance().Write("CUserInfo", 1, "CUserInfo: %s", player.c_str());
    // Without a user id the press ends here, with no window and no notice.
    if (player.empty())
        return;
    // No event is running, but the schedule state is not 0, or the checks above would have ended
    // in a notice. The wait window is shown for that case.
    if (!current)
    {
        events->OpenWaitWindow(*this);
        return;
    }
    // Disabled before the window is requested, so a second press cannot request another one. Doing
    // it after the call could undo the callback's enabling if the callback ran during the call.
    ob::gui::CBaseWidget* button = FindChildWidget(*this, "event_button");
    if (button != nullptr)
        button->SetFlags(ob::gui::kWidgetDisabled);
    const bool opened =
        events->OpenEventWindow(*this,
                                [alive = std::weak_ptr<char>(m_Alive), this]
                                {
                                    if (alive.expired())
                                        return;
                                    // The button is searched for again instead of being captured,
                                    // since the widget found earlier may no longer exist when this
                                    // runs.
                                    if (ob::gui::CBaseWidget* again = FindChildWidget(*this, "event_button"))
                                        again->ClearFlags(ob::gui::kWidgetDisabled);
                                });
    // When nothing was opened the button is enabled here, without counting on the callback to do
    // it.
    if (!opened && button != nullptr)
        button->ClearFlags(ob::gui::kWidgetDisabled);
}

// Undoes what an event left on the map: the event window is closed if open, the services list
// loses its event button, and the wait window is closed in any case. Silent leaves out only the
// notice.
void CMapWindow::ReturnFromEvent(bool silent)
{
    if (!silent)
        ShowNotice(*this, u"$3693");
    const auto screen = Service<IEventScreen>();
    if (screen->IsEventWindowOpen())
        screen->CloseEventWindow({});
    // The list is reachable only through the concrete CMapServicesList, so with another
    // implementation of the service or without a list this step is skipped.
    if (auto* services = dynamic_cast<CMapServicesList*>(Service<IMapServicesList>().get()))
        if (CServicesList* list = services->GetList())
            list->SetEventButton(false, std::string());
    Service<IMapEventWindow>()->CloseWaitWindow();
}

// The counterpart of ReturnFromEvent for the services list: it sets the event button that the
// other clears, then moves the event tutorial to its stage.
void CMapWindow::OnEventStarted(const std::string& eventName)
{
    if (auto* services = dynamic_cast<CMapServicesList*>(Service<IMapServicesList>().get()))
        if (CServicesList* list = services->GetList())
            list->SetEventButton(true, eventName);
    Service<IEventTutorial>()->SetStage("stage_1a");
}

void CMapWindow::ShowEventReminder()
{
    if (Service<IEventsSchedule>()->GetCurrentEvent())
        Service<IMapEventWindow>()->ShowReminder(*this);
}

// Meant to be called repeatedly: it compares the event's state with what the HUD shows and
// switches widgets when the two differ. While the timer runs, its text is renewed on each call.
void CMapWindow::StepEventTimer()
{
    const auto events = Service<IMapEventWindow>();
    const bool hasEvent = Service<IEventsSchedule>()->GetCurrentEvent() != nullptr;
    // The tests build on each other, so the content is asked about only for an existing event, and
    // the notice only once that content is complete.
    const bool complete = hasEvent && events->IsCurrentEventContentComplete();
    const bool exclaim = complete && events->HasCurrentEventNotice();
    // The last state is remembered so that the icon is searched for only when it has to change.
    if (exclaim != m_EventExclaim)
    {
        m_EventExclaim = exclaim;
        SetWidgetHidden(FindChildWidget(*this, "event_exclaim_icon"), !exclaim);
    }

    if (events->GetScheduleState() == IMapEventWindow::kStateRunning && complete)
    {
        // A null m_EventTimer means that the button's label is showing. The switch to the timer is
        // made when the pointer is still null, and later calls go straight to the text.
        if (m_EventTimer == nullptr)
        {
            m_EventTimer = FindChildWidget(*this, "timer_event_map");
            SetWidgetHidden(m_EventTimer, false);
            SetWidgetHidden(FindChildWidget(*this, "event_button_label"), true);
        }
        // The time left is in milliseconds and the formatter gets seconds: 90000000 ms are passed
        // as 90000, which is 25 hours.
        if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(m_EventTimer))
            label->SetText(FormatDaysHours(events->GetScheduleTimeLeftMs() / 1000));
    }
    else if (m_EventTimer != nullptr)
    {
        SetWidgetHidden(m_EventTimer, true);
        // Reset to null so that the next running event finds the widget and makes the switch
        // again.
        m_EventTimer = nullptr;
        SetWidgetHidden(FindChildWidget(*this, "event_button_label"), false);
    }
}

// ---- Cheats ----

bool CMapWindow::WriteVideoMemoryReport(const std::string& folder, std::ostream& out)
{
    struct Entry
    {
        uint32_t size;
        std::string name;
    };
    std::vector<Entry> entries;
    // The sizes are 32-bit but their sum is kept in 64 bits, so many large textures cannot
    // overflow it.
    uint64_t total = 0;
    if (const ob::res::CGraphicsFactory* factory = ob::res::CGraphicsFactory::Instance())
        for (const auto& texture : factory->Resources())
        {
            const ob::graphics::CSurface* surface = texture != nullptr ? texture->m_Surface : nullptr;
            // Surfaces of size 0 are left out. Every listed entry therefore has a size above 0,
            // and the total that the shares are divided by cannot be 0 when there is an entry.
            if (surface == nullptr || surface->m_MemorySize == 0)
                continue;
            entries.push_back({surface->m_MemorySize, std::string(surface->GetName().View())});
            total += surface->m_MemorySize;
        }
    // Ascending, so the largest textures stand at the end of the output. Entries of equal size
    // keep the factory's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.size < b.size; });
    std::ostringstream text;
    text << "all: " << total << "\n";
    // One line for each texture with size, share and name. For sizes of 1024 and 3072 the total is
    // 4096 and the shares are 25% and 75%.
    for (const Entry& entry : entries)
        text << entry.size << "\t\t\t"
             << static_cast<float>(static_cast<double>(entry.size) * 100.0 / static_cast<double>(total))
             << "%\t\t\t" << entry.name << "\n";
    // The stream gets the report in any case. The file needs a folder, and without one the result
    // is false; otherwise the result is that of the file write.
    out << text.str();
    out.flush();
    if (folder.empty())
        return false;
    const std::string report = text.str();
    return os::WriteFileAtomic(folder + "/videomem.txt", report.data(), report.size());
}

void CMapWindow::OpenCheatsWindow()
{
    ob::misc::CRefPtr<CWindow> window(new CWindow());
    // If the template does not load, the counted pointer frees the window on return and nothing is
    // shown.
    if (!window->LoadWindowTemplate("map_cheats_window", "map_cheats_window"))
        return;
    // The handler captures nothing and works on the cheats window that the signal passes, so it
    // holds no pointer to the map window. RunCheat has to stay static for that.
    window->event.Connect(window.get(),
                          [](CWindow* cheats, const char* name, ob::gui::CBaseWidget* sender)
                          {
                              if (sender != nullptr && std::string_view(name) == "pressed")
                                  RunCheat(*cheats, sender->GetName().View());
                          });
    // The order matters: the window is laid out first, so that it has its size when it is centred,
    // and it is shown last.
    LayOut(*window);
    CenterOver(*window, *this);
    ShowModal(window);
}

// The widget's name selects the cheat, and an unknown name does nothing. The branches before the
// holder test work without a funds holder, so a cheat that uses the holder belongs after it.
void CMapWindow::RunCheat(CWindow& cheats, std::string_view name)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (name == "close")
        cheats.PlayCloseEffect();
    else if (name == "user_info")
        ShowMessageBox(cheats, ob::WString(), ob::Utf8ToWide(Service<IUserIdentity>()->GetUserId()), 0, true);
    else if (name == "httpclient_off")
        SetHttpClientOff(true);
    else if (name == "httpclient_on")
        SetHttpClientOff(false);
    else if (name == "crash_game")
        CrashGame();
    else if (holder == nullptr)
        return;
    else if (name == "add_token")
        holder->AddResource(CGameResource("event_token", 5));
    else if (name == "add_fire")
        holder->AddFire(1);
    else if (name == "add_gems")
        holder->AddGems(1000);
    else if (name == "add_resources")
    {
        for (const char* resource : {"wood", "food", "gold"})
            holder->AddResource(CGameResource(resource, 10000));
    }
    else if (name == "clear_resources")
    {
        // The counts are set directly on the resources and not through AddResource, so the change
        // signal is emitted by hand, once after all of them are 0.
        for (CGameResource& resource : holder->GetResources())
            resource.SetCount(0);
        holder->GetFundsChanged().Emit();
    }
    else if (name == "clear_gems")
        holder->SpendGems(holder->GetGems());
    else if (name == "add_hearts")
        holder->AddResource(CGameResource("heart", 10));
}

// The write is meant to fault: a store to an address no object lies at, kept from the sanitizers
// so that the game's own crash handler is the one that catches it.
__attribute__((noinline, no_sanitize("address", "undefined"))) void CMapWindow::CrashGame()
{
    // Volatile keeps the compiler from dropping a store whose result nobody reads.
    volatile int* bad = reinterpret_cast<volatile int*>(uintptr_t(0x10));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    *bad = 1;
#pragma GCC diagnostic pop
    // Ends the process even if the store above did not fault, so this function never returns.
    __builtin_trap();
}

} // namespace game
