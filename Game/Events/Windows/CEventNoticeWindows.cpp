/*
 * Runs three small event notices: a reminder with its reward, a reload notice, and a wait window
 * that resolves itself. The reminder and the reload notice are filled when constructed and then
 * react only to presses, while the wait window polls the schedule, the connection and the download
 * in Update. Work that opens another window is mostly hung on the closed signal, so it happens
 * after the notice has gone. The reminder and the wait window share OpenEventScreen and the search
 * for a reward's decoration. Widgets a case does not need are removed, and a member pointer to
 * such a widget is set to null so that later updates skip it.
 */
#include "Game/Events/Windows/CEventNoticeWindows.h"

#include "Game/Decor/CDecorStore.h"
#include "Game/Decor/DecorMapDecorations.h"
#include "Game/Dlc/CDownloadingItem.h"
#include "Game/Dlc/CDownloadingProfile.h"
#include "Game/Dlc/CDownloadingProfiles.h"
#include "Game/Events/EventData.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Windows/EventWindowParts.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "Game/Windows/Session/CInternetMonitor.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CProgressBarWidget.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "engine/res/CStringsFactory.h"
#include "os/text.h"

#include <algorithm>
#include <string_view>

namespace game
{

namespace
{

// Set at the end of the wait window's constructor and cleared by its destructor; it does not own
// the window.
CWaitEventWindow* g_WaitWindow = nullptr;

// An open map window takes precedence; the event screen service is the way in when there is no
// map.
void OpenEventScreen()
{
    if (CMapWindow* map = CMapWindow::Current())
        map->OpenEventWindow();
    else
        Service<IEventScreen>()->OpenEventWindow();
}

void ShowBannerDecoration(const ob::gui::CBaseWidget& root, const CDecorItem* decor)
{
    // A decoration with id "lamp" selects the image "banner_decoration_lamp"; without a decoration
    // the image stays as laid out.
    if (decor != nullptr)
        SetPartImage(root, "banner_decoration",
                     ob::ShortString(("banner_decoration_" + std::string(decor->GetId().c_str())).c_str()));
}

} // namespace

const CDecorItem* FindRewardDecoration(const EventData& description)
{
    const CDecorStore* store = CurrentDecorStore();
    const CDecorItem* decor = nullptr;
    // The loops run to the end, so a later decor resource replaces an earlier result even when the
    // store does not know it: a known one followed by an unknown one gives null. The store keeps
    // ownership of the result.
    for (const EventRewardData& reward : description.m_Rewards)
        for (const CGameResource& resource : reward.m_Reward.m_Resources)
            if (IsDecorResource(resource))
                decor = store != nullptr ? store->FindDecor(resource.GetName().c_str()) : nullptr;
    return decor;
}

// ---- the reminder

CEventRemindWindow::CEventRemindWindow(const EventData& description, int position) : m_Position(position)
{
    LoadWindowTemplate(kLayout, kLayout);
    SetPartText(*this, "title_label", description.m_Name);
    SetPartImage(*this, "banner", ob::ShortString(("100_" + std::string(description.m_Id.c_str())).c_str()));

    // Has to run before the branches below, since it sets m_DecorReward and fills the texts that
    // they may replace or whose widgets they may remove.
    for (size_t reward = 0; reward < description.m_Rewards.size(); ++reward)
        RemindReward(description, reward);
    // Not the same test as m_DecorReward: that flag says a reward names a decoration, this pointer
    // says the decor store also knows it. With a named but unknown decoration the flag is true and
    // the pointer null.
    const CDecorItem* decor = FindRewardDecoration(description);
    if (decor != nullptr)
    {
        ShowBannerDecoration(*this, decor);
        RemoveChildWidget(*this, "hints_widget");
    }
    else
    {
        RemoveChildWidget(*this, "decor_icon");
        SetWidgetHidden(FindChildWidget(*this, "hints_widget"), false);
        // Without a reward there is no place bound to show: the texts stay as laid out.
        if (!description.m_Rewards.empty())
        {
            const ob::WString to = ToWStringInt(description.m_Rewards.front().m_End);
            // Replaces the marker in the text the label already shows. If RemindReward has filled
            // it in before, there is no "%i" left and the label keeps that number.
            SetPartText(*this, "places_label", ReplaceAll(PartText(*this, "places_label"), u"%i", to));
            if (ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance())
                if (const ob::WChar* text = strings->GetString(kNoDecorText))
                    SetPartText(*this, "desc_decor", ReplaceAll(ob::WString(text), u"%i", to));
        }
    }

    const std::shared_ptr<CGameEvent> event = RunningEvent();
    if (event != nullptr && event->GetScore() != 0)
        SetPartText(*this, "subtitle_label", u"$4236");

    // Both conditions are needed: a position of 0 or less, or a front entry without places,
    // removes the label and the image behind it instead of showing a number.
    if (FrontEntryHasPlace() && m_Position > 0)
        SetPartText(*this, "your_place", PartText(*this, "your_place") + ToWStringInt(m_Position));
    else
    {
        RemoveChildWidget(*this, "your_place");
        RemoveChildWidget(*this, "substrate_image");
    }

    if (m_DecorReward)
        RemoveChildWidget(*this, "hints_widget");
    else
    {
        RemoveChildWidget(*this, "decor_super_widget");
        SetWidgetHidden(FindChildWidget(*this, "hints_widget"), false);
    }
}

CEventRemindWindow::~CEventRemindWindow() = default;

// Uses the first decor resource of this reward, and a reward without one changes nothing. The flag
// is set before the store lookup, so it does not depend on the store knowing the decoration.
void CEventRemindWindow::RemindReward(const EventData& description, size_t index)
{
    const EventRewardData& reward = description.m_Rewards[index];
    const auto found =
        std::find_if(reward.m_Reward.m_Resources.begin(), reward.m_Reward.m_Resources.end(), IsDecorResource);
    if (found == reward.m_Reward.m_Resources.end())
        return;
    m_DecorReward = true;
    const CDecorStore* store = CurrentDecorStore();
    if (const CDecorItem* decor = store != nullptr ? store->FindDecor(found->GetName().c_str()) : nullptr)
        SetPartImage(*this, "decor_icon", decor->GetImage());
    // What the decoration's info button opens.
    if (ob::gui::CBaseWidget* button = FindChildWidget(*this, "artefact_button"))
        SetPartText(*button, "artefact_id", os::Utf8ToUtf16(found->GetName().c_str()));
    // Place 0 is no place, so it never makes a reward available.
    if (!(FrontEntryHasPlace() && m_Position > 0 && m_Position <= reward.m_End))
        RemoveChildWidget(*this, "check_availability");
    const ob::WString to = ToWStringInt(reward.m_End);
    SetPartText(*this, "places_label", ReplaceAll(PartText(*this, "places_label"), u"%i", to));
    // "%s" is replaced last, so a title that happens to contain "%i" is inserted unchanged.
    SetPartText(*this, "desc_decor",
                ReplaceAll(ReplaceAll(PartText(*this, "desc_decor"), u"%i", to), u"%s", found->GetTitle()));
}

void CEventRemindWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view id = sender->GetName().View();
    if (id == "ok_button")
    {
        // Connected before Close, so that the event screen opens from the closed signal and not
        // while the reminder is still up.
        closed.Connect([](int) { OpenEventScreen(); });
        Close();
    }
    else if (id == "artefact_button")
    {
        // The id travels in the button's own child text: RemindReward stored the resource name
        // there as UTF-16, and it is turned back into UTF-8 for the store. This press leaves the
        // reminder open, unlike one on any other widget.
        const std::string decorId = os::Utf16ToUtf8(PartText(*sender, "artefact_id"));
        if (const CDecorStore* store = CurrentDecorStore())
            ShowDecorInfoWindow(*store, decorId);
    }
    else
        Close();
}

// ---- the reload notice

CEventReloadWindow::CEventReloadWindow()
{
    LoadWindowTemplate(kLayout, kLayout);
}

CEventReloadWindow::~CEventReloadWindow() = default;

void CEventReloadWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    // The sender is not examined, so a press on any widget dismisses the notice.
    if (std::string_view(name) != "pressed")
        return;
    // At once, without the close effect: the owner's dark layer fades instead.
    SetFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval);
    if (auto* owner = dynamic_cast<CWindow*>(GetOwner()))
    {
        // The owner is made visible again before its dark layer starts to fade.
        owner->ClearFlags(ob::gui::kWidgetHidden);
        owner->FadeDarkLayerOut(100);
    }
    // Clears the schedule's reopen state as part of the dismissal; without an active schedule
    // there is nothing to clear.
    if (CEventsSchedule* schedule = CEventsSchedule::Active())
        schedule->ClearReopen();
}

// ---- the wait window

CWaitEventWindow::CWaitEventWindow(CInternetMonitor* internet) : m_Internet(internet)
{
    // m_Item stays null when there is no profile holder, no current profile or no "event" item;
    // the code below and Update both allow for that.
    if (CDownloadingProfiles* holder = CDownloadingProfiles::Get())
        if (const std::shared_ptr<CDownloadingProfile> profile = holder->GetCurrentProfile())
        {
            m_Item = profile->FindItem("event");
            // The window shows the download's progress: have an idle holder look for the content.
            holder->ContinueDownloadCheck();
        }
    LoadWindowTemplate(kLayout, kLayout);
    m_Progress = dynamic_cast<ob::gui::CProgressBarWidget*>(FindChildWidget(*this, "progress"));
    m_TimerTime = FindChildWidget(*this, "timer_time");
    FitLabelBoxToText(*this, "label_small_fest");

    const CEventsSchedule* schedule = CEventsSchedule::Active();
    if (schedule != nullptr && schedule->GetState() == CEventsSchedule::kScheduleContentMissing)
    {
        RemoveChildWidget(*this, "timer_fest");
        // Nulled along with the removed timer, so Update does not go on writing a time.
        m_TimerTime = nullptr;
    }
    // The emptiness test must stand before front(), which is undefined on an empty list. An
    // enabled download item alone is not enough: the front entry's content has to be available
    // too.
    const bool ready = m_Item != nullptr && m_Item->IsEnabled() && schedule != nullptr &&
                       !schedule->GetEntries().empty() &&
                       schedule->IsContentAvailable(schedule->GetEntries().front());
    if (!ready)
        RemoveChildWidget(*this, "banner_small_fest");
    else
    {
        // Once the content is there the banner takes the place of the progress display, and the
        // null pointer keeps Update from driving the bar.
        RemoveChildWidget(*this, "progess_fest");
        m_Progress = nullptr;
        SetPartImage(*this, "banner_small_fest",
                     ob::ShortString(schedule->GetFrontSmallBannerName().c_str()));
        SetPartText(*this, "name_fest_small", schedule->GetFrontEventName());
        if (const std::shared_ptr<EventData> front = schedule->GetFrontEventData())
            ShowBannerDecoration(*this, FindRewardDecoration(*front));
    }
    g_WaitWindow = this;
}

CWaitEventWindow::~CWaitEventWindow()
{
    // The comparison matters if a second wait window was created meanwhile: destroying the older
    // one must not erase the newer one's entry.
    if (g_WaitWindow == this)
        g_WaitWindow = nullptr;
    m_Item = nullptr;
}

CWaitEventWindow* CWaitEventWindow::Current()
{
    return g_WaitWindow;
}

void CWaitEventWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    // m_Done makes the first press count once. Setting it also stops Update, so a window the
    // player dismisses connects no handler and neither opens the event nor shows a message.
    if (std::string_view(name) != "pressed" || m_Done)
        return;
    m_Done = true;
    Close();
}

// Looks for a reason to leave in a fixed order: a running event, then no connection, then an empty
// schedule. Offline with an empty schedule therefore gives "$3874", not "$3875". While none
// applies, the progress bar and timer are refreshed.
void CWaitEventWindow::Update()
{
    CWindow::Update();
    if (m_Done)
        return;
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    ob::WString message;
    // A running event is entered by the closed handler below, once this window has left the map's
    // modal slot; entering it here as well would ask the map for the event window twice.
    if (schedule != nullptr && schedule->GetCurrentEvent() != nullptr)
        m_Done = true;
    else if (!(m_Internet != nullptr ? *m_Internet : CInternetMonitor::Instance()).IsAvailable())
    {
        message = u"$3874";
        m_Done = true;
    }
    else if (schedule == nullptr || schedule->GetEntries().empty())
    {
        message = u"$3875";
        m_Done = true;
    }
    if (m_Done)
    {
        // Runs once the window is gone, so neither the event nor the box competes with this window.
        closed.Connect(
            [message](int)
            {
                // Asked again at closing time, so an event that has started since then is entered
                // and the stored message is dropped.
                if (RunningEvent() != nullptr)
                {
                    OpenEventScreen();
                    return;
                }
                if (message.empty())
                    return;
                // The box needs an owner other than this closing window: the map if there is one,
                // otherwise the top window, and with neither no box is shown.
                ob::gui::CWindow* parent = CMapWindow::Current();
                if (parent == nullptr)
                    parent = ob::core::GetTopWindow();
                if (parent != nullptr)
                    ShowMessageBox(*parent, ob::WString(), message, 0, true);
            });
        Close();
        return;
    }
    if (m_Progress != nullptr)
    {
        // No item counts as 0 and an enabled item as complete, whatever progress it reports; other
        // values are clamped to the bar's range, so 1.2 is drawn as 1.
        const float progress = m_Item == nullptr ? 0.0f : m_Item->IsEnabled() ? 1.0f : m_Item->GetProgress();
        m_Progress->SetProgress(std::clamp(progress, 0.0f, 1.0f));
    }
    if (m_TimerTime != nullptr && schedule != nullptr)
        SetPartText(*this, "timer_time", FormatDaysHours(schedule->GetTimeToNextEvent() / 1000));
}

} // namespace game
