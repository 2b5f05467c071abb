#pragma once
// The audio manager's view of the sounds factory (ob::res::CSoundsFactory::Instance()): finding a
// description by name (loading it on first use), its name, and all descriptions in name order.

#include "engine/sound/CBaseAudioManager.h"

namespace ob::sound
{

// The process's catalog over the factory; with no factory nothing is found.
ISoundCatalog& SoundsFactoryCatalog();

} // namespace ob::sound
