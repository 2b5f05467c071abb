#pragma once
// The two halves of a game window's close effect, run together in the window's own action runner:
// game::CScaleWidgetAction shrinks the window from scale 1 to 0 about its centre, and
// game::CWindowAlphaAction fades its colour's alpha. Both hold the window by plain pointer: the
// window's runner owns them, so a counted hold would keep a window that its owner drops in the
// middle of the effect alive for ever.

#include "engine/graphics/Vectors.h"
#include "qe/actions/CAction.h"

#include <cstdint>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class CScaleWidgetAction : public qe::actions::CAction
{
public:
    // Remembers the window's current position.
    CScaleWidgetAction(ob::gui::CBaseWidget* window, int32_t durationMs);

    // Advances by the frame step; finishes when nothing remains.
    void Update() override;
    // The end scale (0).
    void ApplyEnd() override;

private:
    void ApplyScale(float scale);

    ob::gui::CBaseWidget* m_Window;
    int32_t m_Remaining;
    int32_t m_DurationMs;
    ob::misc::FloatVector m_StartPosition;
    float m_From = 1.0f;
    float m_To = 0.0f;
};

// A linear fade of a widget's colour alpha on the "qe_actions" timer, from and to values 0 to 1.
class CWindowAlphaAction : public qe::actions::CAction
{
public:
    CWindowAlphaAction(ob::gui::CBaseWidget* window, float from, float to, int32_t durationMs);
    void ApplyEnd() override;

protected:
    void ApplyStart() override;
    void ApplyAt(uint32_t t) override;

private:
    void SetAlpha(float value);

    ob::gui::CBaseWidget* m_Window;
    float m_From;
    float m_To;
};

} // namespace game
