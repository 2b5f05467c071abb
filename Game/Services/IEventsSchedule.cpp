/*
 * Builds the prefixed name of an event: "fair" gives "event_fair", an empty name just "event_".
 */
#include "Game/Services/IEventsSchedule.h"

namespace game
{

std::string MakeEventPrefixedName(const IGameEvent& event)
{
    return "event_" + event.GetName();
}

} // namespace game
