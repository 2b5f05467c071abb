/*
 * Shows a clip in a rectangular hole while filled quads cover the rest of the screen. The owner
 * sets state and times; Update turns them into an alpha and then spends the frame's time, and Draw
 * applies that alpha during the two fades. When a countdown runs out, a fade-in ends in the shown
 * state and a fade-out in the off state, where nothing is drawn.
 */
#include "Game/Windows/Rewards/CBlackoutClip.h"

#include "Game/Windows/Base/WindowEnvironment.h"
#include "engine/graphics/CRenderer.h"

#include <algorithm>

namespace game
{

using ob::misc::FloatVector;

void CBlackoutClip::Init(const ob::ShortString& clipId, const ob::misc::Color& colour)
{
    m_Clip.ClearAll();
    m_Clip = ob::misc::anim::CClip();
    m_Clip.Load(clipId);
    m_Colour = colour;
    m_State = kOff;
    m_Remaining = 0;
    m_Total = 0;
    m_Alpha = 0;
    const ob::misc::IntVector screen = GetScreenSize();
    m_ScreenWidth = screen.x;
    m_ScreenHeight = screen.y;
    m_Scale = 1.0f;
}

int32_t CBlackoutClip::Update()
{
    if (m_State != kOff)
        m_Clip.Update();
    if (m_State == kFadingIn)
    {
        // The test comes before the time is spent, so the state changes on the Update after the
        // countdown reaches zero. With 75 of 300 left, a fade-in gives 225 * 255 / 300 = 191 and a
        // fade-out 63.
        if (m_Remaining <= 0)
            m_State = kShown;
        else if (m_Total != 0)
            m_Alpha = (m_Total - m_Remaining) * 255 / m_Total;
    }
    else if (m_State == kFadingOut)
    {
        if (m_Remaining <= 0)
            m_State = kOff;
        else if (m_Total != 0)
            m_Alpha = m_Remaining * 255 / m_Total;
    }
    // The result stays between zero and the time left: with 10 left and a step of 16, 10 is
    // consumed. A negative remainder consumes nothing.
    const int32_t consumed = std::max(0, std::min(m_Remaining, GetFrameStepMs()));
    m_Remaining -= consumed;
    return consumed;
}

void CBlackoutClip::Draw(ob::graphics::CRenderer& renderer)
{
    const bool fading = m_State == kFadingIn || m_State == kFadingOut;
    if (fading)
    {
        renderer.PushColor();
        ob::misc::Color top = renderer.StateStack().GetColor();
        top.Modulate(ob::misc::Color{255, 255, 255, static_cast<int16_t>(m_Alpha)});
        renderer.SetColor(top);
    }
    if (m_State != kOff)
    {
        const FloatVector centre = m_Clip.m_Position;
        const float w = m_Clip.m_Size.x * m_Scale;
        const float h = m_Clip.m_Size.y * m_Scale;
        const float left = centre.x - w * 0.5f;
        const float top = centre.y - h * 0.5f;
        const float right = left + w;
        const float bottom = top + h;

        ob::misc::FloatMatrix about;
        about.m00 = m_Scale;
        about.m11 = m_Scale;
        // The shift keeps the centre in place while scaling: at scale 2 and centre 100 it is -100,
        // so 100 maps to 200 - 100 = 100.
        about.m20 = centre.x - m_Scale * centre.x;
        about.m21 = centre.y - m_Scale * centre.y;
        renderer.PushTransform();
        renderer.StateStack().MultiplyTransform(about);
        m_Clip.Draw(renderer);
        renderer.PopTransform();

        const auto sw = static_cast<float>(m_ScreenWidth);
        const auto sh = static_cast<float>(m_ScreenHeight);
        auto fill = [&](float x0, float y0, float x1, float y1)
        {
            const FloatVector quad[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            renderer.FillQuad(quad, m_Colour);
        };
        // The side quads take the full height and the other two just the hole's width. They must
        // not overlap, or a translucent colour would be laid on twice there.
        fill(0.0f, 0.0f, left, sh);    // left of the hole
        fill(right, 0.0f, sw, sh);     // right of it
        fill(left, 0.0f, right, top);  // above
        fill(left, bottom, right, sh); // below
    }
    if (fading)
        renderer.PopColor();
}

} // namespace game
