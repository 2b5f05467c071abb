#pragma once
// Small pieces the hint views share: the pressed hint button's timer image, the objects a single-object round
// asks for right now, the HUD panels' corners, and the rectangle arithmetic of views that cut the scene. Main
// thread only.

#include "engine/graphics/Vectors.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <vector>

namespace qe
{
class CSceneObject;
} // namespace qe

namespace game
{

class CHogMechanicsController;
class IHogWindow;

// The "timer_image" of the window's pressed hint button; null without one.
ob::gui::WidgetPtr TimerImage(IHogWindow* window);
// A view that goes shows the pressed button's "timer_image" while the button still has an active
// view, and hides it otherwise.
void ShowTimerImageForActiveView(IHogWindow* window);

// The first (at most six) targets of single-object mechanics; none for other mechanics or none.
std::vector<qe::CSceneObject*> AskedSingleObjects(const CHogMechanicsController* mechanics);

// The top-left on the screen, truncated, of the window's widget of that name (searched through the
// tree); 0, logged under the view's name, without the widget.
ob::misc::IntVector HintPanelCorner(IHogWindow* window, const char* name, const char* view);

struct HintRect
{
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const HintRect&) const = default;
};

// The overlap of two rectangles; all zeros when they do not overlap.
HintRect IntersectHintRects(const HintRect& a, const HintRect& b);
// The parts of outer around inner (inner lies inside outer): the three above inner (left of it, over
// it, right of it), the two beside it and the three below, those of positive size only.
std::vector<HintRect> RectsAround(const HintRect& outer, const HintRect& inner);

} // namespace game
