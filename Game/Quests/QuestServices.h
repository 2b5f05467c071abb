#pragma once
// The quest manager behind the seams the other subsystems call: the economy's `IQuestManager`, the
// map's `IMapQuests`, the trigger manager's quest sink `ITriggerQuestSink`, and the start-up chain's
// `IQuestsStartup` (the quests' part; the triggers' part comes from the triggers' own start-up, the
// tutorial's stays as it is given).

#include <memory>

namespace game
{

class IMapQuests;
class IQuestManager;
class IQuestsStartup;
class ITriggerQuestSink;

std::shared_ptr<IQuestManager> MakeQuestManagerService();
std::shared_ptr<IMapQuests> MakeMapQuestsService();
std::shared_ptr<ITriggerQuestSink> MakeTriggerQuestSink();
// Loads, starts and answers the intro quest itself; everything else goes to the given start-up.
std::shared_ptr<IQuestsStartup> MakeQuestsStartup(std::shared_ptr<IQuestsStartup> rest);

} // namespace game
