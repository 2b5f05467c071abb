/*
 * Passes the base widget an empty name and two zeros.
 */
#include "Game/Windows/Common/CCustomWidget.h"

namespace game
{

CCustomWidget::CCustomWidget() : CWidget(ob::ShortString(), 0, 0) {}

} // namespace game
