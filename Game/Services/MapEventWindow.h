#pragma once
// What the map window's event button, its timer and its notices need of the events beyond the running
// event (IEventsSchedule), the event screen (IEventScreen) and the event tutorial (IEventTutorial):
// the schedule's state and time left, whether the current event's content is complete and has a
// notice, and the windows the map opens for an event: the event window itself, the wait window, the
// reminder and the event's info window.
//
// Its test double (testing/services): schedule state 0 with no time left, no content, no
// notice; nothing opens, and an info window counts as closed at once with result 0.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace game
{

class CWindow;

class IMapEventWindow
{
public:
    // The schedule's state in which its running countdown is the time left to the event's end.
    static constexpr int kStateRunning = 5;

    virtual ~IMapEventWindow() = default;
    static std::shared_ptr<IMapEventWindow> CreateDouble();
    inline static const CServiceDeclaration<IMapEventWindow> kServiceDeclaration{};

    virtual int GetScheduleState() = 0;
    // Milliseconds; in state 5 the remaining time of the schedule's running countdown.
    virtual int64_t GetScheduleTimeLeftMs() = 0;
    // The current event's loaded parts are all its expected parts; false without an event.
    virtual bool IsCurrentEventContentComplete() = 0;
    // The current event's notice flag; false without an event.
    virtual bool HasCurrentEventNotice() = 0;

    // Creates the event window for the current event and opens it over the map with the full-screen
    // fade; `closed` runs once when it has closed. False when no window was opened (`closed` never runs).
    virtual bool OpenEventWindow(CWindow& map, std::function<void()> closed) = 0;
    // The wait window, centred over the map.
    virtual void OpenWaitWindow(CWindow& map) = 0;
    // When the wait window exists: its owner closes its modal child and fades its dark layer out
    // over 10 ms.
    virtual void CloseWaitWindow() = 0;
    // With a current event: the reminder window with the event's reminder data, queued on the map and
    // centred on it.
    virtual void ShowReminder(CWindow& map) = 0;
    // The current event's info window; `closed` gets its result (1: go to the event).
    virtual void OpenEventInfo(CWindow& map, std::function<void(int result)> closed) = 0;
};

} // namespace game
