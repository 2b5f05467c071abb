#pragma once
// The map window's decorations as the decor library provides them: while a map window exists, its
// decor store, the decor seam over the window (IDecorScreen) and the rewards' decor hooks (a
// collected decor reaches its record). `rest` answers the chest's part; the chest's own wrapper is
// installed over this one.

#include "Game/Services/MapDecorations.h"

#include <memory>

namespace game
{

class CDecorStore;

std::shared_ptr<IMapDecorations> MakeDecorMapDecorations();
// The store of the map window that exists now; null without one.
CDecorStore* CurrentDecorStore();

} // namespace game
