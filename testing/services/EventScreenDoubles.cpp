/*
 * Stands in for the event's screens, windows, tutorial, statistics and saved states with objects
 * that show and record nothing. Methods that take a close callback run it at once, inside the
 * call, as if the window had been closed immediately, so a flow that waits for the callback can go
 * on without any UI. State queries answer that nothing is open, active or in flight. The objects
 * hold no data, so calls may come in any order and instances are interchangeable.
 */
#include "Game/Services/EventMapWindows.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/EventStatistics.h"
#include "Game/Services/EventTutorial.h"
#include "Game/Services/EventWindows.h"

namespace game
{

namespace
{

class CNoEventScreen final : public IEventScreen
{
public:
    // Stays false even after OpenEventWindow, because opening is not recorded.
    bool IsEventWindowOpen() override { return false; }
    // The callback runs before this method returns, so a caller has to finish its own setup before
    // the call rather than after it.
    void CloseEventWindow(std::function<void()> onClosed) override
    {
        // Calling an empty std::function throws std::bad_function_call, so a caller that passes no
        // callback is skipped here.
        if (onClosed)
            onClosed();
    }
    void FinishEventWindowDrops() override {}
    void DropFundAtScreenCentre(const CFund&) override {}
    bool HasDropsInFlight() override { return false; }
    void OpenEventWindow() override {}
    void ReturnFromEvent(bool) override {}
    void AddEventButton(const std::string&) override {}
    void RemoveEventButton() override {}
};

class CNoEventMapWindows final : public IEventMapWindows
{
public:
    void OpenEnergyHouseInfo() override {}
    // Closes with result 0 whatever entity was asked for.
    void OpenEntityInfo(int, std::function<void(int)> onClosed) override
    {
        if (onClosed)
            onClosed(0);
    }
    void QueueStageComplete(const CFund&, int, std::function<void(int)> onClosed) override
    {
        // Passes 1 here, unlike the 0 from OpenEntityInfo, so a handler that branches on the
        // result takes its path for 1 after a stage completes.
        if (onClosed)
            onClosed(1);
    }
};

class CNoEventWindows final : public IEventWindows
{
public:
    // This callback carries no result, so the caller learns only that the window is done.
    void QueueEventComplete(const std::string&, const std::u16string&, const CFund&, int,
                            std::function<void()> onClosed) override
    {
        if (onClosed)
            onClosed();
    }
    void OpenEventReload() override {}
    void OpenEventReminder(const EventData&, int) override {}
    void OpenEventDescription(const EventData&, int, bool) override {}
};

class CNoEventTutorial final : public IEventTutorial
{
public:
    void SetStage(const std::string&) override {}
    void SetServerStep(const std::string&) override {}
    bool IsActive() override { return false; }
    bool IsShowingStep() override { return false; }
};

class CNoEventStatistics final : public IEventStatistics
{
public:
    void SendShowEvent(const std::string&, const std::string&, const std::string&) override {}
    void SendStepEvent(const std::string&, const std::string&, bool) override {}
    void SendEventArtAndRes(const std::string&, const std::string&,
                            const std::vector<std::pair<std::string, int>>&) override
    {
    }
};

} // namespace

std::shared_ptr<IEventScreen> IEventScreen::CreateDouble()
{
    return std::make_shared<CNoEventScreen>();
}

std::shared_ptr<IEventMapWindows> IEventMapWindows::CreateDouble()
{
    return std::make_shared<CNoEventMapWindows>();
}

std::shared_ptr<IEventWindows> IEventWindows::CreateDouble()
{
    return std::make_shared<CNoEventWindows>();
}

std::shared_ptr<IEventTutorial> IEventTutorial::CreateDouble()
{
    return std::make_shared<CNoEventTutorial>();
}

std::shared_ptr<IEventStatistics> IEventStatistics::CreateDouble()
{
    return std::make_shared<CNoEventStatistics>();
}

} // namespace game

#include "Game/Services/EventStates.h"

namespace game
{

namespace
{
class CNoEventStates final : public IEventStates
{
public:
    // Gives null for any name, so callers must be ready for an event without state.
    CEventState* GetEventState(const std::string&) override { return nullptr; }
    void Save() override {}
};
} // namespace

std::shared_ptr<IEventStates> IEventStates::CreateDouble()
{
    return std::make_shared<CNoEventStates>();
}

} // namespace game
