#pragma once
// game::CBlackoutClip: a clip shown in a hole of a darkened screen, fading in and out (the totem hint
// uses "totem_blackout"). A plain record inside its owner: the owner starts a fade by setting state,
// remaining and total (1 with remaining = total = the fade time to fade in; 3 to fade out), updates
// and draws it every frame. Main thread only.

#include "engine/ObString.h"
#include "engine/graphics/Color.h"
#include "engine/misc/anim/CClip.h"

#include <cstdint>

namespace ob::graphics
{
class CRenderer;
}

namespace game
{

class CBlackoutClip
{
public:
    enum State : int
    {
        kOff = 0,
        kFadingIn = 1,
        kShown = 2,
        kFadingOut = 3,
    };

    // Loads the clip (an id that does not load leaves an empty clip: no hole), takes the colour,
    // clears state and times, reads the screen size; hole scale 1.
    void Init(const ob::ShortString& clipId, const ob::misc::Color& colour);
    // One frame of the fade by the engine's frame step, in integers; returns the time consumed.
    int32_t Update();
    // The clip in its hole, the rest of the screen filled with the colour.
    void Draw(ob::graphics::CRenderer& renderer);

    int m_State = kOff;
    ob::misc::anim::CClip m_Clip;
    ob::misc::Color m_Colour;
    int32_t m_Remaining = 0;
    int32_t m_Total = 0;
    int32_t m_Alpha = 0;
    int32_t m_ScreenWidth = 0;
    int32_t m_ScreenHeight = 0;
    float m_Scale = 1.0f;
};

} // namespace game
