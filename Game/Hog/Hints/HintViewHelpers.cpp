/*
 * Turns a window, a mechanics controller or two rectangles into the small answers hint views ask
 * for, and keeps no state of its own. The widget lookups accept a null window and fall back to
 * null, to doing nothing or to the corner (0, 0). The rectangle functions fit together:
 * IntersectHintRects gives the part of one rectangle that lies inside another, which is the kind
 * of inner rectangle RectsAround expects.
 */
#include "Game/Hog/Hints/HintViewHelpers.h"

#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogMechSingleObjects.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CBaseWidget.h"

#include <algorithm>

namespace game
{

ob::gui::WidgetPtr TimerImage(IHogWindow* window)
{
    ob::gui::CBaseWidget* button = window != nullptr ? window->GetPressedHintButton() : nullptr;
    return button != nullptr ? button->FindChild(ob::ShortString("timer_image"), true) : ob::gui::WidgetPtr();
}

void ShowTimerImageForActiveView(IHogWindow* window)
{
    const ob::gui::WidgetPtr timer = TimerImage(window);
    if (!timer)
        return;
    // A timer that was found proves that the window and its pressed button exist, so the window is
    // used here without another test. A pressed widget that is no CHogHintButton fails the cast
    // and gets its timer hidden.
    const auto* button = dynamic_cast<const CHogHintButton*>(window->GetPressedHintButton());
    if (button != nullptr && button->GetActiveView())
        timer->ClearFlags(ob::gui::kWidgetHidden);
    else
        timer->SetFlags(ob::gui::kWidgetHidden);
}

std::vector<qe::CSceneObject*> AskedSingleObjects(const CHogMechanicsController* mechanics)
{
    const auto* single = dynamic_cast<const CHogMechSingleObjects*>(mechanics);
    if (single == nullptr)
        return {};
    const std::vector<qe::CSceneObject*>& targets = single->Targets();
    const size_t asked = std::min(targets.size(), CHogMechanicsController::kVisibleCount);
    return {targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(asked)};
}

ob::misc::IntVector HintPanelCorner(IHogWindow* window, const char* name, const char* view)
{
    ob::gui::CBaseWidget* widget = window != nullptr ? FindChildWidget(window->GetWidget(), name) : nullptr;
    if (widget == nullptr)
    {
        ob::diag::CLog::Instance().Write("game", 1, "%s: the window has no '%s'", view, name);
        return {0, 0};
    }
    const ob::misc::FloatVector at = widget->GetAbsolutePosition(false);
    return {static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)};
}

HintRect IntersectHintRects(const HintRect& a, const HintRect& b)
{
    // The far edges are summed in 64 bits, so x + width cannot overflow. Edges that merely touch
    // count as no overlap: (0, 0, 10, 10) and (10, 0, 5, 5) give left 10 and right 10.
    const int64_t left = std::max(a.x, b.x);
    const int64_t top = std::max(a.y, b.y);
    const int64_t right = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}

std::vector<HintRect> RectsAround(const HintRect& outer, const HintRect& inner)
{
    // These values cut outer into a 3 x 3 grid. For (0, 0, 100, 60) around (40, 20, 20, 20) they
    // are 0, 40, 60, 100 across and 0, 20, 40, 60 down.
    const int32_t xs[4] = {outer.x, inner.x, inner.x + inner.width, outer.x + outer.width};
    const int32_t ys[4] = {outer.y, inner.y, inner.y + inner.height, outer.y + outer.height};
    std::vector<HintRect> out;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            if (row == 1 && column == 1)
                continue;
            const HintRect r{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            if (r.width > 0 && r.height > 0)
                out.push_back(r);
        }
    return out;
}

} // namespace game
