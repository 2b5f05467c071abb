#pragma once
// The cloud saves in the game's start-up: an IOnlineStartup that runs the save manager and the visit
// synchroniser itself and hands every other call to `rest` (inert when null), and the save
// interfaces the other subsystems save through, all filled by the save manager.

#include "Game/Services/OnlineStartup.h"

#include <memory>

namespace game
{

class CSaveSynchronizationManager;

// Creating the save manager also fills the user manager's hooks: the sync client's user id, the new
// login, and the close-and-quit without a shell.
std::shared_ptr<IOnlineStartup> CreateSavesOnlineStartup(std::shared_ptr<IOnlineStartup> rest);

// The visit synchroniser, the second plain manager (null before it is made and after it is deleted).
CSaveSynchronizationManager* GetVisitSynchronizer();

// ISaveManager, IMapSaveManager and IPurchaseSaveManager over the save manager, each kept when a
// stand-in was installed before. Without a save manager the calls save nothing.
void InstallSaveServices();

} // namespace game
