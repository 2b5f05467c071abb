#pragma once
// The slider's thumb arithmetic. W is the slider's width, L and R its left and right insets (the
// ends of the thumb's travel), T the thumb's width; the value runs from 0 (left) to 1 (right).

namespace ob::gui
{

// x = L + value * (W - L - R - T).
inline float SliderThumbX(float value, float width, float left, float right, float thumbWidth)
{
    return left + value * (width - left - right - thumbWidth);
}

// The value for a pointer at x: the thumb's centre follows the pointer, clamped to the travel (in
// either order when the travel is negative); a travel of 0 gives 0.
inline float SliderValueFromPosition(float x, float width, float left, float right, float thumbWidth)
{
    const float travel = width - left - right - thumbWidth;
    float m = x - left - thumbWidth * 0.5f;
    const float lo = travel < 0.0f ? travel : 0.0f;
    const float hi = travel < 0.0f ? 0.0f : travel;
    m = m < lo ? lo : (m > hi ? hi : m);
    if (travel == 0.0f)
        return 0.0f;
    const float v = m / travel;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

inline float ClampUnit(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

} // namespace ob::gui
