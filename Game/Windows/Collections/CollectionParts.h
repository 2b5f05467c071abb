#pragma once
// Small helpers the collection windows share: the labels of named parts, and the one
// crystals purchase (too few: the bank; "proof_purchase": the confirmation first; then pay).

#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CBaseWidget.h"

#include <functional>
#include <memory>

namespace ob::gui
{
class CWindow;
}

namespace game::collections
{

void SetLabel(ob::gui::CBaseWidget* widget, const std::u16string& text);

// Asks for a crystal purchase of price over the window: fewer crystals open the crystals bank;
// with "proof_purchase" on the confirmation window asks and only its "buy" result pays; otherwise
// pays at once. Pay runs later (the confirmation) only while alive has not expired.
void AskToPay(ob::gui::CWindow& over, int32_t price, const std::weak_ptr<int>& alive,
              std::function<void()> pay);

} // namespace game::collections
