/*
 * Both constructors start CWidget with an empty name and zeros.
 */
#include "Game/App/CCustomWidget.h"

namespace game
{

CCustomWidget::CCustomWidget() : CWidget(ob::ShortString(), 0, 0) {}

CHogHudWidget::CHogHudWidget() : CWidget(ob::ShortString(), 0, 0) {}

} // namespace game
