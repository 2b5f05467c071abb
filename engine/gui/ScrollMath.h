#pragma once
// The value arithmetic of the scroll bar, kept apart from its parts so that every rule can be
// checked on its own: the range (value, maximum, page), the thumb's length and offset along the
// track, dragging and the one-page step of a track click.
//
// The range keeps 0 <= value <= maxValue - pageSize through every setter except SetMax, which keeps
// the value's proportion of the range instead (an owner that shrinks the range sets the value next).

namespace ob::gui
{

struct ScrollRange
{
    float value = 0.0f;
    float maxValue = 1.0f; // never below 1
    float pageSize = 1.0f; // between 1 and maxValue

    // v clamped to [0, maxValue - pageSize] (0 wins when the page exceeds the range).
    float Clamp(float v) const;
    void SetValue(float v) { value = Clamp(v); }
    // Below 1 becomes 1; the value is rescaled by new / old maximum without clamping; a larger page
    // is cut to the new maximum.
    void SetMax(float m);
    // Below 1 becomes 1, above the maximum the maximum.
    void SetPage(float p);
};

// ceil(page / max * trackLength): the thumb's length along the bar.
float ScrollThumbLength(const ScrollRange& range, float trackLength);
// The thumb's coordinate along the bar: value / max * trackLength + trackStart.
float ScrollThumbOffset(const ScrollRange& range, float trackStart, float trackLength);

// The value a drag gives: (pointer - dragOffset - trackStart) * (max - page) / (trackLength -
// thumbLength), clamped. False (nothing to store) when the thumb fills the track (|travel| < 0.01).
bool ScrollDragValue(const ScrollRange& range, float pointer, float dragOffset, float trackStart,
                     float trackLength, float thumbLength, float& out);

// A track click: one page down when the pointer lies before the thumb, else one page up; clamped.
float ScrollPageStep(const ScrollRange& range, float pointer, float thumbStart);

} // namespace ob::gui
