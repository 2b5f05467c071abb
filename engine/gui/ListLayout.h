#pragma once
// The list widget's line arithmetic: line height, how many lines fit, where line i sits, what the
// scroll bar shows and which template selection is taken.

#include <cmath>
#include <cstdint>

namespace ob::gui
{

// h = the font's line height + the label insets top and bottom.
inline float ListLineHeight(float fontLineHeight, float labelTop, float labelBottom)
{
    return fontLineHeight + labelTop + labelBottom;
}

// (height - top - bottom) / h: a fraction.
inline float ListLinesThatFit(float height, float top, float bottom, float lineHeight)
{
    return (height - top - bottom) / lineHeight;
}

// The y of line i: i * h + top - scroll offset.
inline float ListLineY(int32_t index, float lineHeight, float top, float scrollOffset)
{
    return static_cast<float>(index) * lineHeight + top - scrollOffset;
}

// The scroll bar's state for n lines of which `fit` fit.
struct ListScrollRule
{
    bool shown = false;
    float maxValue = 0.0f; // n
    float pageSize = 1.0f; // whole lines that fit, at least 1, at most the bar's maximum
};

// The bar's maximum is n (SetMaxValue keeps it at 1 or more), so the page is clamped to that.
inline ListScrollRule ListScrollBarRule(int32_t lines, float fit)
{
    ListScrollRule rule;
    if (fit > static_cast<float>(lines))
        return rule;
    rule.shown = true;
    rule.maxValue = static_cast<float>(lines);
    const float barMax = rule.maxValue < 1.0f ? 1.0f : rule.maxValue;
    float page = std::trunc(fit);
    if (page < 1.0f)
        page = 1.0f;
    if (page > barMax)
        page = barMax;
    rule.pageSize = page;
    return rule;
}

// The scroll offset in pixels for the bar's value: h * value, not below 0.
inline float ListScrollOffset(float lineHeight, float barValue)
{
    const float offset = lineHeight * barValue;
    return offset < 0.0f ? 0.0f : offset;
}

// A template's "selected" is taken only when it names a line or is -1 (none); anything else,
// including the indices below -1 that would name a line before the first, is no selection.
inline bool ListSelectionIsValid(int32_t selected, int32_t lines)
{
    return selected >= -1 && selected < lines;
}

} // namespace ob::gui
