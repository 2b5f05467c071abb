#pragma once
// The trigger manager behind the seams the other subsystems call: the economy's `ITriggerManager`,
// the map's `IMapTriggers`, and the triggers' part of the start-up chain's `IQuestsStartup` (load and
// check the triggers; the quests and tutorial parts stay inert until that subsystem installs its own).

#include <memory>

namespace game
{

class IMapTriggers;
class IQuestsStartup;
class ITriggerManager;

std::shared_ptr<ITriggerManager> MakeTriggerManagerService();
std::shared_ptr<IMapTriggers> MakeMapTriggersService();
std::shared_ptr<IQuestsStartup> MakeTriggersStartup();

} // namespace game
