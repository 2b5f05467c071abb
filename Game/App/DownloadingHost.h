#pragma once
// The downloadable content's view of the application (IDownloadingHost): the local state, the game
// state, the folders and configuration, and the packages of the running application.

#include "Game/Services/DownloadingHost.h"

#include <memory>

namespace game
{

class CGameApplication;

std::shared_ptr<IDownloadingHost> MakeDownloadingHost();
// The application whose packages the downloads register and load; null when there is none.
void SetDownloadingApplication(CGameApplication* application);

} // namespace game
