#pragma once
// The map windows behind the game's seams: the start-up chain's map window (IMapWindowsStartup), the
// tutorial as the map window needs it (IMapWindowTutorial), the decor quest's entry in the quests
// list (IDecorQuestList), the script commands in the chain's
// quests step, and the creator of "house_info_widget_pc" for the game's registrations.

#include <memory>

namespace game
{

class IDecorQuestList;
class IQuestsStartup;

// "house_info_widget_pc" into the game's creator table.
void ProvideMapWindowsCreators();

// Wraps the chain's quests so that RegisterScriptCommands registers the game's script commands
// (then passes on); the other steps go to the given chain.
std::shared_ptr<IQuestsStartup> MakeScriptCommandsStartup(std::shared_ptr<IQuestsStartup> rest);

// The decor quest's entry in the current map window's quests list.
std::shared_ptr<IDecorQuestList> MakeMapDecorQuestList();

// Installs the map window startup, its tutorial seam, the services list, the decor quest's list entry
// and the map model's message boxes, each unless a test installed its own, and the answers of the
// game without a map window (InstallNoMapWindowServices).
void InstallMapWindowsServices();

// What the game answers while no map window is open: no map screen, current map, quests list, decor
// screen, guidance, rewards' map or map level (NoMapWindowServices.h); each unless something is
// installed.
void InstallNoMapWindowServices();

} // namespace game
