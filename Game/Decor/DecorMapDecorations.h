#pragma once
// The map window's decorations as the decor library provides them: while a map window exists, its
// decor store, the decor seam over the window (IDecorScreen) and the rewards' decor hooks (a
// collected decor reaches its record, its drop slot is the panel's), the decor panel and the decor
// quest's button. `rest` answers the chest's part; the chest's own wrapper is installed over this
// one.

#include "Game/Services/MapDecorations.h"

#include <memory>

namespace game
{

class CDecorStore;

std::shared_ptr<IMapDecorations> MakeDecorMapDecorations();
// Makes the map window's decor panel over the store (the panel registers itself with the store);
// without a factory the map window has no panel.
using DecorPanelFactory = ob::gui::WidgetPtr (*)(CDecorStore& store);
void SetDecorPanelFactory(DecorPanelFactory factory);
inline constexpr char kDecorHogInfoPath[] = "properties/decor_hog_info.xml";
// The store of the map window that exists now; null without one.
CDecorStore* CurrentDecorStore();
// Tests without a map window: the store CurrentDecorStore answers until the next one is set (null:
// none).
void SetCurrentDecorStoreForTests(CDecorStore* store);

} // namespace game
