/*
 * Turns the number of hint collections ready to assemble into a window's badge; the overload
 * without a number fetches the current count and passes it to the other.
 */
#include "Game/Windows/Collections/HintsBadge.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

namespace game
{

int32_t CountAvailableHints()
{
    const CFundsHolder* funds = CFundsHolder::Instance();
    return funds != nullptr ? funds->GetCollections().GetAssemblableHintCount() : 0;
}

void UpdateHintsCountBadge(const ob::gui::CBaseWidget& window, int32_t hints)
{
    SetPartText(window, "hints_count_text", ToWStringInt(hints));
    // Both parts follow the same test, so the circle isn't left behind without its number.
    for (const char* name : {"hints_count_text", "hints_count_circle"})
        SetWidgetHidden(FindChildWidget(window, name), hints == 0);
}

void UpdateHintsCountBadge(const ob::gui::CBaseWidget& window)
{
    UpdateHintsCountBadge(window, CountAvailableHints());
}

} // namespace game
