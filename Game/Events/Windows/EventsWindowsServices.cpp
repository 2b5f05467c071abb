/*
 * Connects the rest of the game to the event window, the map window and the event tutorial through
 * service interfaces. The classes keep no window pointers: each call asks for the current window
 * or schedule and does nothing, or returns a neutral value, when there is none. CMapEventWindow
 * opens the event window over the map, CEventScreen then works on whichever event window is
 * current, and the smaller services cover the tutorial, closing and start-up.
 * InstallEventsWindowsServices registers them all, may be called again without effect, and
 * finishes with the event dialogs.
 */
#include "Game/Events/Windows/EventsWindowsServices.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Events/Windows/CEventButtonWidget.h"
#include "Game/Events/Windows/CEventDescriptionWindow.h"
#include "Game/Events/Windows/CEventNoticeWindows.h"
#include "Game/Events/Windows/CEventTutorial.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Events/Windows/EventDialogsServices.h"
#include "Game/Events/Windows/EventWindowsService.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Map/Windows/CServicesList.h"
#include "Game/Services/CollectionsScreen.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindowClose.h"
#include "Game/Services/EventWindows.h"
#include "Game/Services/EventsStartup.h"
#include "Game/Services/MapEventWindow.h"
#include "Game/Services/MapServicesList.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/gui/CToolTipHelperWidget.h"
#include "qe/CScene.h"

#include <utility>

namespace game
{

namespace
{

CServicesList* MapServicesList()
{
    // The interface does not expose the list itself, so the service is cast to its concrete class.
    // Another implementation of IMapServicesList gives null, and the event button calls then do
    // nothing.
    auto* list = dynamic_cast<CMapServicesList*>(Service<IMapServicesList>().get());
    return list != nullptr ? list->GetList() : nullptr;
}

// The event window and the map window's way into it and back; without a map window there is no
// event screen to open or leave.
class CEventScreen final : public IEventScreen
{
public:
    bool IsEventWindowOpen() override { return CEventWindow::Current() != nullptr; }
    void CloseEventWindow(std::function<void()> onClosed) override
    {
        CEventWindow* window = CEventWindow::Current();
        if (window == nullptr)
        {
            // With no window to wait for, the callback runs before this call returns. Callers must
            // be ready for it to run either at once or later.
            if (onClosed)
                onClosed();
            return;
        }
        // Connected before the close is started, so the callback cannot miss the signal.
        if (onClosed)
            window->closed.Connect([onClosed = std::move(onClosed)](int) { onClosed(); });
        window->CloseFullscreen();
    }
    void FinishEventWindowDrops() override
    {
        if (CEventWindow* window = CEventWindow::Current())
            window->FinishDrops();
    }
    void DropFundAtScreenCentre(const CFund& fund) override
    {
        if (CEventWindow* window = CEventWindow::Current())
        {
            window->GetDropManager().DropFundAtScreenCentre(fund);
            // DropFundAtScreenCentre and ThrowAll go together on both paths of this method: the
            // fund is first handed to the manager, then thrown.
            window->GetDropManager().ThrowAll();
            return;
        }
        // Else the visited friend's map's, else the player's map's.
        const std::shared_ptr<IRewardsMap> map = Service<IRewardsMap>();
        CDropManager* drops =
            map->IsVisitShown() ? map->GetFriendMapDropManager() : map->GetCurrentMapDropManager();
        // The pointer comes from the map service and is tested through IsLive, not merely against
        // null. When it is not live the fund is not shown dropping at all.
        if (!CDropManager::IsLive(drops))
            return;
        drops->DropFundAtScreenCentre(fund);
        drops->ThrowAll();
    }
    bool HasDropsInFlight() override
    {
        CEventWindow* window = CEventWindow::Current();
        // Both lists count: items that have dropped and items already flying. Only when the two
        // are empty, or no event window is open, is the answer false.
        return window != nullptr && (!window->GetDropManager().DroppedItems().empty() ||
                                     !window->GetDropManager().FlyingItems().empty());
    }
    void OpenEventWindow() override
    {
        if (CMapWindow* map = CMapWindow::Current())
            map->OpenEventWindow();
    }
    void ReturnFromEvent(bool silent) override
    {
        if (CMapWindow* map = CMapWindow::Current())
            map->ReturnFromEvent(silent);
    }
    void AddEventButton(const std::string& eventId) override
    {
        if (CServicesList* list = MapServicesList())
            list->SetEventButton(true, eventId);
    }
    void RemoveEventButton() override
    {
        // Removal goes through the same setter as adding, with false and an empty id.
        if (CServicesList* list = MapServicesList())
            list->SetEventButton(false, std::string());
    }
    CDropManager* GetDropManager() override
    {
        CEventWindow* window = CEventWindow::Current();
        return window != nullptr ? &window->GetDropManager() : nullptr;
    }
    std::pair<float, float> GetSceneCentre() override
    {
        CEventWindow* window = CEventWindow::Current();
        const qe::CScene* scene = window != nullptr ? window->GetScene() : nullptr;
        // Without a window or a scene the centre is the origin, which callers cannot tell apart
        // from a real position.
        if (scene == nullptr)
            return {0.0f, 0.0f};
        // Converted to float before halving, so an odd size keeps its half: a scene 1025 wide has
        // its centre at 512.5, not 512.
        return {static_cast<float>(scene->m_Width) / 2.0f, static_cast<float>(scene->m_Height) / 2.0f};
    }
    void PlayClipAt(const std::string& clip, float x, float y, const std::string& textObject,
                    const std::u16string& text) override
    {
        if (CEventWindow* window = CEventWindow::Current())
            window->PlayClipAtScreen(clip, {x, y}, textObject, text);
    }
    void RequestPosition() override
    {
        if (CEventWindow* window = CEventWindow::Current())
            window->RequestPosition();
    }
    void UpdateInfo() override
    {
        if (CEventWindow* window = CEventWindow::Current())
            window->UpdateInfo();
    }
    void ShowMessage(const std::u16string& message) override
    {
        if (CEventWindow* window = CEventWindow::Current())
            ShowMessageBox(*window, ob::WString(), message, 0, true);
    }
    CWindow* GetEventWindow() override { return CEventWindow::Current(); }
};

// The map window's way into the event screen, its wait window and the event's reminder. The info
// window is the event description.
class CMapEventWindow final : public IMapEventWindow
{
public:
    int GetScheduleState() override
    {
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        // The schedule's state is passed on as a plain number; 0 is also the answer when no
        // schedule is active.
        return schedule != nullptr ? static_cast<int>(schedule->GetState()) : 0;
    }
    int64_t GetScheduleTimeLeftMs() override
    {
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        return schedule != nullptr ? schedule->GetTimeToNextEvent() : 0;
    }
    // The schedule starts an event only once its content is installed.
    bool IsCurrentEventContentComplete() override { return CurrentEvent() != nullptr; }
    bool HasCurrentEventNotice() override
    {
        const std::shared_ptr<CGameEvent> event = CurrentEvent();
        return event != nullptr && event->IsRemindDue();
    }
    bool OpenEventWindow(CWindow& map, std::function<void()> closed) override
    {
        const std::shared_ptr<CGameEvent> event = CurrentEvent();
        // Only one event window may be open at a time, so a second request is refused. On each
        // false return closed is left uncalled, and the caller must not wait for it.
        if (event == nullptr || CEventWindow::Current() != nullptr)
            return false;
        const ob::misc::CRefPtr<CEventWindow> window = CEventWindow::Open(event);
        if (!window)
            return false;
        // The callback is connected before the window is shown, and the signal's int result is
        // dropped because the callback takes none.
        if (closed)
            window->closed.Connect([closed = std::move(closed)](int) { closed(); });
        map.ShowModalFullscreen(window);
        return true;
    }
    void OpenWaitWindow(CWindow& map) override { OpenCenteredWindow<CWaitEventWindow>(map); }
    void CloseWaitWindow() override
    {
        CWaitEventWindow* window = CWaitEventWindow::Current();
        // The wait window is closed through the window that owns it, because the dark layer to
        // fade out belongs to that owner. If the owner is missing or is not a game CWindow,
        // nothing is closed.
        auto* owner = window != nullptr ? dynamic_cast<CWindow*>(window->GetOwner()) : nullptr;
        if (owner == nullptr)
            return;
        owner->CloseModalChild();
        owner->FadeDarkLayerOut(10);
    }
    void ShowReminder(CWindow& map) override
    {
        const std::shared_ptr<CGameEvent> event = CurrentEvent();
        if (event != nullptr)
            QueueCenteredNotice<CEventRemindWindow>(map, event->GetDescription(), event->GetPosition());
    }
    // The running event's description, else the front run's, which has no place yet.
    void OpenEventInfo(CWindow& map, std::function<void(int result)> closed) override
    {
        if (const std::shared_ptr<CGameEvent> event = CurrentEvent())
        {
            // Opened at once and not queued (false), with the map as the parent. The callback is
            // handed over together with the window request, so this branch must return before the
            // fallback below uses closed again.
            OpenEventDescriptionWindow(event->GetDescription(), event->GetPosition(), false, &map,
                                       std::move(closed));
            return;
        }
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        const std::shared_ptr<EventData> front =
            schedule != nullptr ? schedule->GetFrontEventData() : nullptr;
        if (front == nullptr)
        {
            // There is nothing to describe, so the caller gets its answer at once with result 0.
            if (closed)
                closed(0);
            return;
        }
        OpenEventDescriptionWindow(*front, CEventDescriptionWindow::kNoPosition, false, &map,
                                   std::move(closed));
    }

private:
    static std::shared_ptr<CGameEvent> CurrentEvent()
    {
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        return schedule != nullptr ? schedule->GetCurrentEvent() : nullptr;
    }
};

class CEventTutorialService final : public IEventTutorial
{
public:
    // Over the event window while it is open, else over the map window, else the top window.
    void SetStage(const std::string& stage) override
    {
        // Held as the engine's base window type because the three candidates come from different
        // sources. The order is by preference, and if even the top window is null the requested
        // stage is dropped.
        ob::gui::CWindow* parent = CEventWindow::Current();
        if (parent == nullptr)
            parent = Service<ICollectionsScreen>()->GetMapWindow();
        if (parent == nullptr)
            parent = ob::core::GetTopWindow();
        if (parent != nullptr)
            CEventTutorial::Instance().RequestStep(*parent, stage);
    }
    void SetServerStep(const std::string& step) override
    {
        // An empty step means there is nothing to advance to, so the tutorial stays where it is.
        if (!step.empty())
            CEventTutorial::Instance().AdvanceTo(step);
    }
    bool IsActive() override
    {
        const CEventTutorial& tutorial = CEventTutorial::Instance();
        // Steps that were requested but are not yet on screen count too, so this can be true while
        // IsShowingStep is false.
        return tutorial.IsShowing() || tutorial.PendingCount() != 0;
    }
    bool IsShowingStep() override { return CEventTutorial::Instance().IsShowing(); }
};

class CEventWindowClose final : public IEventWindowClose
{
public:
    void CloseOpenEventWindow() override
    {
        if (CEventWindow* window = CEventWindow::Current())
            window->CloseFullscreen();
    }
};

class CEventsStartup final : public IEventsStartup
{
public:
    // The result tells whether an event window was open, not whether it had any drops left to
    // finish.
    bool FinishEventWindowDrops() override
    {
        CEventWindow* window = CEventWindow::Current();
        if (window == nullptr)
            return false;
        window->FinishDrops();
        return true;
    }
    void ReleaseTutorial() override { CEventTutorial::Instance().Release(); }
};

// Keeps an implementation that is already registered and discards the new one, so these interfaces
// can be supplied earlier by other code. The new object is constructed by the caller either way.
template <class I> void InstallUnlessPresent(std::shared_ptr<I> impl)
{
    if (!CServiceRegistry::Instance().IsInstalled<I>())
        InstallService<I>(std::move(impl));
}

} // namespace

void InstallEventsWindowsServices()
{
    // The registered IEventScreen doubles as the mark that this function has run: if it is already
    // a CEventScreen, everything below has been set up and a repeat call changes nothing.
    // IsInstalled is asked first so that the service is fetched only when there is one. A
    // different implementation does not stop the installation and is replaced.
    if (CServiceRegistry::Instance().IsInstalled<IEventScreen>() &&
        dynamic_cast<CEventScreen*>(Service<IEventScreen>().get()) != nullptr)
        return;
    // These three replace whatever was registered before, while the next three give way to an
    // existing implementation.
    InstallService<IEventScreen>(std::make_shared<CEventScreen>());
    InstallService<IMapEventWindow>(std::make_shared<CMapEventWindow>());
    InstallService<IEventWindows>(MakeEventWindows());
    InstallUnlessPresent<IEventTutorial>(std::make_shared<CEventTutorialService>());
    InstallUnlessPresent<IEventWindowClose>(std::make_shared<CEventWindowClose>());
    InstallUnlessPresent<IEventsStartup>(std::make_shared<CEventsStartup>());
    // The services list gets a maker function and so can create event buttons without knowing
    // their class.
    CServicesList::RegisterEventButtonMaker([](const std::string& eventId)
                                            { return MakeEventButton(eventId); });
    InstallEventDialogsServices();
}

} // namespace game
