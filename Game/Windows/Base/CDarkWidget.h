#pragma once
// game::CDarkWidget: the dark layer of a game window. It fills its rectangle with "black_back" at an
// opacity it animates itself, frame by frame: a fade-in from 0 to the target, or a fade-out from the
// target (not from what is shown) to 0. Fully transparent, it draws nothing.
//
// game::CDarkAction starts such a fade and finishes, with its finished signal, once the layer reports
// the fade done; windows run it in their action runner to hang completions on it.

#include "Game/Windows/Common/CSignal.h"
#include "engine/graphics/Color.h"
#include "engine/gui/CWidget.h"
#include "qe/actions/CAction.h"

#include <cstdint>

namespace game
{

class CDarkWidget : public ob::gui::CWidget
{
public:
    // Transparent and finished.
    CDarkWidget();

    void Update() override;
    void Draw(ob::graphics::CRenderer& renderer) override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // A fade-in from 0 towards the target, or (fadeIn false) a fade-out from the target to 0.
    void StartFade(int32_t durationMs, bool fadeIn);
    // Sets everything at once (the full-screen opening puts the child's layer at opaque, finished).
    void SetState(int32_t alpha, int32_t target, bool fadeIn, bool finished);

    int32_t GetAlpha() const { return m_Colour.a; }
    int32_t GetTarget() const { return m_Target; }
    void SetTarget(int32_t target) { m_Target = target; }
    bool IsFinished() const { return m_Finished; }
    bool IsFadingIn() const { return m_FadingIn; }
    int32_t GetRemaining() const { return m_Remaining; }

private:
    int32_t m_Duration = 0;
    int32_t m_Remaining = 0;
    ob::misc::Color m_Colour{0, 0, 0, 0}; // not the widget colour: that would modulate the subtree
    int32_t m_Target = 0;
    bool m_Finished = true;
    bool m_FadingIn = false;
};

using DarkWidgetPtr = ob::misc::CRefPtr<CDarkWidget>;

class CDarkAction : public qe::actions::CAction
{
public:
    // Fade-in to the target alpha; the layer starts fading at once, whether the action runs or not.
    CDarkAction(const DarkWidgetPtr& layer, int32_t targetAlpha, int32_t durationMs);
    // Fade-out from the layer's target.
    CDarkAction(const DarkWidgetPtr& layer, int32_t durationMs);

    // Emits finished and finishes once the layer's fade is done; no timing of its own.
    void Update() override;

    CSignal<> finished;

private:
    // Counted: the layer may be replaced (a template read again) while a fade of the old one runs.
    DarkWidgetPtr m_Layer;
};

} // namespace game
