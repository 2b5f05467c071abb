/*
 * Answers requests from the event map, the event window and the energy bank by building dialogs
 * and centring them over a parent window. The service classes hold no state of their own: the map
 * dialogs look up the event window at the time of the call, while the side windows and the energy
 * bank get their parent from the caller. The running event comes from the active schedule. Callers
 * that wait for a result pass onClosed, which is connected to the new window's closed signal.
 * InstallEventDialogsServices registers the three services.
 */
#include "Game/Events/Windows/EventDialogsServices.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CStandardEvent.h"
#include "Game/Events/Running/CStandardEventEntity.h"
#include "Game/Events/Windows/CEventEnergyBankWindow.h"
#include "Game/Events/Windows/CEventEnergyHouseInfoWindow.h"
#include "Game/Events/Windows/CEventLeaderboardWindowPC.h"
#include "Game/Events/Windows/CEventStageWindows.h"
#include "Game/Events/Windows/CEventWindow.h"
#include "Game/Events/Windows/CStandardEventCollectionsWindow.h"
#include "Game/Events/Windows/StandardEntityInfoWindow.h"
#include "Game/Map/Windows/CMapWindow.h"
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"

#include <string_view>
#include <utility>

namespace game
{

namespace
{

// The cast gives null when the current event is of another kind, so callers get one null for three
// cases: no schedule, no current event, or an event that is not a CStandardEvent.
std::shared_ptr<CStandardEvent> RunningStandardEvent()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    return schedule != nullptr ? std::dynamic_pointer_cast<CStandardEvent>(schedule->GetCurrentEvent())
                               : nullptr;
}

class CEventDialogMapWindows final : public IEventMapWindows
{
public:
    void OpenEnergyHouseInfo() override
    {
        CEventWindow* eventWindow = CEventWindow::Current();
        const CEventsSchedule* schedule = CEventsSchedule::Active();
        // Any kind of running event will do here, so the schedule is asked directly and not
        // through RunningStandardEvent, which would drop events of other kinds.
        const std::shared_ptr<CGameEvent> event = schedule != nullptr ? schedule->GetCurrentEvent() : nullptr;
        if (eventWindow == nullptr || event == nullptr)
            return;
        OpenCenteredWindow<CEventEnergyHouseInfoWindow>(
            *eventWindow, std::shared_ptr<const EventEnergyHouseData>(event->GetEnergyHouseData()));
    }
    void OpenEntityInfo(int entityIndex, std::function<void(int)> onClosed) override
    {
        CEventWindow* eventWindow = CEventWindow::Current();
        const std::shared_ptr<CStandardEvent> event = RunningStandardEvent();
        CStandardEventEntity* entity = nullptr;
        if (event != nullptr)
        {
            // The index comes from the caller and is checked at both ends. With 3 entities, 0 to 2
            // select one, while -1 and 3 leave entity null and take the early exit below.
            const std::vector<CStandardEventEntity*> entities = event->GetEntities();
            if (entityIndex >= 0 && static_cast<size_t>(entityIndex) < entities.size())
                entity = entities[static_cast<size_t>(entityIndex)];
        }
        if (eventWindow == nullptr || entity == nullptr)
        {
            // A caller waiting on the dialog still gets its answer: 0, the same result the info
            // window gives when it is cancelled before paying.
            if (onClosed)
                onClosed(0);
            return;
        }
        // The window receives the shared event as well as the entity reference, so the event stays
        // alive for as long as the dialog uses it.
        StandardEntityInfoWindow* window =
            OpenCenteredWindow<StandardEntityInfoWindow>(*eventWindow, event, *entity);
        if (onClosed)
            window->closed.Connect(std::move(onClosed));
    }
    // Without the event screen or its event nothing opens, and the window counts as closed at once so
    // that the stage's rewards still drop.
    void QueueStageComplete(const CFund& reward, int stage, std::function<void(int)> onClosed) override
    {
        CWindow* eventWindow = Service<IEventScreen>()->GetEventWindow();
        const std::shared_ptr<CStandardEvent> event = RunningStandardEvent();
        if (eventWindow == nullptr || event == nullptr)
        {
            if (onClosed)
                onClosed(0);
            return;
        }
        const auto window = ob::misc::MakeRef<CStandardEventStageCompleteWindow>(*event, reward, stage);
        // Connected before the window is queued, so the handler is already in place whenever the
        // queue gets round to showing and closing it.
        if (onClosed)
            window->closed.Connect(std::move(onClosed));
        QueueCenteredWindow(*eventWindow, window);
    }
};

class CEventDialogSideWindows final : public IEventSideWindows
{
public:
    void OpenLeaderboard(CWindow& eventWindow) override
    {
        OpenCenteredWindow<CEventLeaderboardWindowPC>(eventWindow);
    }
    void OpenCollections(CWindow& eventWindow) override
    {
        // The collections exist only for a standard event; with another kind running, or none, the
        // call does nothing.
        if (const std::shared_ptr<CStandardEvent> event = RunningStandardEvent())
            OpenCenteredWindow<CStandardEventCollectionsWindow>(eventWindow, event);
    }
    void OpenEnergyBank(CWindow& eventWindow) override
    {
        OpenCenteredWindow<CEventEnergyBankWindow>(eventWindow);
    }
    void OpenNextReward(CWindow& eventWindow, bool hasNextStage) override
    {
        // The no-reward window needs no event data, so it opens even when no standard event is
        // running. With a next stage but no standard event, neither window opens.
        if (!hasNextStage)
            OpenCenteredWindow<CEventNoRewardWindow>(eventWindow);
        else if (const std::shared_ptr<CStandardEvent> event = RunningStandardEvent())
            OpenCenteredWindow<CStandardEventNextRewardWindow>(eventWindow, event);
    }
    // The map's cheats, run from the panel over the event window as from the map's own.
    void ConnectMapCheats(CWindow& panel) override
    {
        // The panel is passed as the object handed back to the handler, so the lambda captures
        // nothing. The event name is compared by its text, not by pointer, and the pressed
        // widget's own name selects the cheat.
        panel.event.Connect(&panel,
                            [](CWindow* cheats, const char* name, ob::gui::CBaseWidget* sender)
                            {
                                if (sender != nullptr && std::string_view(name) == "pressed")
                                    CMapWindow::RunCheat(*cheats, sender->GetName().View());
                            });
    }
};

class CEventDialogEnergyBank final : public IHogEventEnergyBank
{
public:
    bool Open(ob::gui::CWindow& parent, std::function<void(int)> onClosed) override
    {
        CEventEnergyBankWindow* window = OpenCenteredWindow<CEventEnergyBankWindow>(parent);
        // On false onClosed has not been connected and will not be called, unlike the map dialogs,
        // which answer with 0. The caller has to act on the return value.
        if (window == nullptr)
            return false;
        if (onClosed)
            window->closed.Connect(std::move(onClosed));
        return true;
    }
};

} // namespace

void InstallEventDialogsServices()
{
    InstallService<IEventMapWindows>(std::make_shared<CEventDialogMapWindows>());
    InstallService<IEventSideWindows>(std::make_shared<CEventDialogSideWindows>());
    InstallService<IHogEventEnergyBank>(std::make_shared<CEventDialogEnergyBank>());
}

} // namespace game
