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
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventSideWindows.h"
#include "Game/Services/HogEventEnergyBank.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"

#include <utility>

namespace game
{

namespace
{

std::shared_ptr<CStandardEvent> RunningStandardEvent()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    return schedule != nullptr ? std::dynamic_pointer_cast<CStandardEvent>(schedule->GetCurrentEvent())
                               : nullptr;
}

class CEventDialogMapWindows final : public IEventMapWindows
{
public:
    explicit CEventDialogMapWindows(std::shared_ptr<IEventMapWindows> previous)
        : m_Previous(std::move(previous))
    {
    }

    void OpenEnergyHouseInfo() override
    {
        CEventWindow* eventWindow = CEventWindow::Current();
        const CEventsSchedule* schedule = CEventsSchedule::Active();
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
            const std::vector<CStandardEventEntity*> entities = event->GetEntities();
            if (entityIndex >= 0 && static_cast<size_t>(entityIndex) < entities.size())
                entity = entities[static_cast<size_t>(entityIndex)];
        }
        if (eventWindow == nullptr || entity == nullptr)
        {
            if (onClosed)
                onClosed(0);
            return;
        }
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
        if (onClosed)
            window->closed.Connect(std::move(onClosed));
        QueueCenteredWindow(*eventWindow, window);
    }

private:
    std::shared_ptr<IEventMapWindows> m_Previous;
};

class CEventDialogSideWindows final : public IEventSideWindows
{
public:
    explicit CEventDialogSideWindows(std::shared_ptr<IEventSideWindows> previous)
        : m_Previous(std::move(previous))
    {
    }

    void OpenLeaderboard(CWindow& eventWindow) override
    {
        OpenCenteredWindow<CEventLeaderboardWindowPC>(eventWindow);
    }
    void OpenCollections(CWindow& eventWindow) override
    {
        if (const std::shared_ptr<CStandardEvent> event = RunningStandardEvent())
            OpenCenteredWindow<CStandardEventCollectionsWindow>(eventWindow, event);
    }
    void OpenEnergyBank(CWindow& eventWindow) override
    {
        OpenCenteredWindow<CEventEnergyBankWindow>(eventWindow);
    }
    void OpenNextReward(CWindow& eventWindow, bool hasNextStage) override
    {
        if (!hasNextStage)
            OpenCenteredWindow<CEventNoRewardWindow>(eventWindow);
        else if (const std::shared_ptr<CStandardEvent> event = RunningStandardEvent())
            OpenCenteredWindow<CStandardEventNextRewardWindow>(eventWindow, event);
    }
    void ConnectMapCheats(CWindow& panel) override { m_Previous->ConnectMapCheats(panel); }

private:
    std::shared_ptr<IEventSideWindows> m_Previous;
};

class CEventDialogEnergyBank final : public IHogEventEnergyBank
{
public:
    bool Open(ob::gui::CWindow& parent, std::function<void(int)> onClosed) override
    {
        CEventEnergyBankWindow* window = OpenCenteredWindow<CEventEnergyBankWindow>(parent);
        if (window == nullptr)
            return false;
        if (onClosed)
            window->closed.Connect(std::move(onClosed));
        return true;
    }
};

template <class I> std::shared_ptr<I> Installed()
{
    return CServiceRegistry::Instance().IsInstalled<I>() ? Service<I>() : I::CreateInert();
}

} // namespace

void InstallEventDialogsServices()
{
    // Asked only once installed: a look at the inert default would count as a missing connection.
    if (dynamic_cast<CEventDialogMapWindows*>(Installed<IEventMapWindows>().get()) == nullptr)
        InstallService<IEventMapWindows>(
            std::make_shared<CEventDialogMapWindows>(Installed<IEventMapWindows>()));
    if (dynamic_cast<CEventDialogSideWindows*>(Installed<IEventSideWindows>().get()) == nullptr)
        InstallService<IEventSideWindows>(
            std::make_shared<CEventDialogSideWindows>(Installed<IEventSideWindows>()));
    InstallService<IHogEventEnergyBank>(std::make_shared<CEventDialogEnergyBank>());
}

} // namespace game
