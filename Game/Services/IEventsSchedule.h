#pragma once
// What the game needs of the timed events: the running event, if any, its name and its stage.
//
// Until the events are installed no event runs.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game
{

// A running event.
class IGameEvent
{
public:
    virtual ~IGameEvent() = default;
    virtual std::string GetName() const = 0;
    // "stage_" and the threshold of the stage the score has reached; "stage_0" before the first.
    virtual std::string GetStageName() const { return "stage_0"; }
    // The first number of each entry of the description's "hog_fires", in order.
    virtual std::vector<int32_t> GetHogFireThresholds() const { return {}; }
};

class IEventsSchedule
{
public:
    virtual ~IEventsSchedule() = default;
    static std::shared_ptr<IEventsSchedule> CreateDouble();
    inline static const CServiceDeclaration<IEventsSchedule> kServiceDeclaration{};

    // The running event; empty when none runs.
    virtual std::shared_ptr<IGameEvent> GetCurrentEvent() = 0;
};

// "event_" followed by the event's name.
inline std::string MakeEventPrefixedName(const IGameEvent& event)
{
    return "event_" + event.GetName();
}

} // namespace game
