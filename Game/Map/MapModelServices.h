#pragma once
// What the map model answers the subsystems that reach it through their seams in Game/Services: the
// trigger manager's view of the current map's buildings, the event client's count of open
// hidden-object entries and the application's part of the current map (live save, drops at close). Each
// answer looks up the current map (CMap::Current) when it is asked, so the game installs these once; with no
// current map they answer as the inert defaults do.

#include <memory>

namespace game
{

class IEventsMapHogs;
class IMapModelStartup;
class ITriggerMapBuildings;

std::shared_ptr<ITriggerMapBuildings> MakeTriggerMapBuildings();
std::shared_ptr<IEventsMapHogs> MakeEventsMapHogs();
std::shared_ptr<IMapModelStartup> MakeMapModelStartup();

} // namespace game
