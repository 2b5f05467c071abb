#pragma once
// The event screen's registrations: the event window behind the event screen seam (IEventScreen's
// event-window parts, IEventWindowClose, IEventsStartup) and the map window's way into it
// (IMapEventWindow), the schedule's and the running event's windows (IEventWindows), the event
// tutorial behind IEventTutorial,
// and the event button of the services lists. Run by the game's start-up before the events'
// own services.

namespace game
{

void InstallEventsWindowsServices();

} // namespace game
