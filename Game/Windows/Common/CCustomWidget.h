#pragma once
// game::CCustomWidget, the game's plain widget: a CWidget with an empty name, layer 0, event mask 0,
// anchored left and top, not focused. The game's own widget types that need no more derive from it.

#include "engine/gui/CWidget.h"

namespace game
{

class CCustomWidget : public ob::gui::CWidget
{
public:
    CCustomWidget();
};

} // namespace game
