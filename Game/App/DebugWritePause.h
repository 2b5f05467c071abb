#pragma once
// Debug builds only (OB_TEST_HOOKS): "write_pause.debug.xml" in the game's data folder,
//   <write_pause file="local_state.save" ms="3000"/>
// makes every atomic write of a file of that name wait ms between its temporary file and the rename,
// announced in the log, so that a test can kill the game in the middle of the replace.

#ifdef OB_TEST_HOOKS

#include "engine/fs/CPath.h"

namespace game
{

// Arms the pause when the file is there; nothing otherwise.
void InstallDebugWritePause(const ob::fs::CPath& dataFolder);

} // namespace game

#endif
