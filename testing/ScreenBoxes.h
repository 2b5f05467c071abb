#pragma once
// Where a window's parts are drawn on the screen, for the tests that check what a player reads on the
// sample's templates: no text over another, no part outside its box. Header only; the test target
// links the engine's GUI.
//
// A label's box is its text's, measured in the sample font's cells (tools/contentgen draws every
// glyph in a cell of 12 x 16 at scale 1) at the label's font scale, from its left edge; a label
// without text draws nothing and has no box. Other parts take their laid-out size.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CLabelWidget.h"

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace testing_support
{

inline constexpr float kSampleCellW = 12.0f, kSampleCellH = 16.0f;

struct ScreenBox
{
    std::string name;
    float left = 0, top = 0, right = 0, bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Overlaps(const ScreenBox& other) const
    {
        return !Empty() && !other.Empty() && left < other.right && other.left < right && top < other.bottom &&
               other.top < bottom;
    }
    bool Holds(const ScreenBox& inner) const
    {
        return inner.left >= left && inner.right <= right && inner.top >= top && inner.bottom <= bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const ScreenBox& box)
{
    return out << box.name << " [" << box.left << ", " << box.top << " .. " << box.right << ", " << box.bottom
               << "]";
}

// The width of a label's text on the screen.
inline float SampleTextWidth(const ob::gui::CLabelWidget& label)
{
    return static_cast<float>(label.GetText().size()) * kSampleCellW * label.GetFontScale();
}

inline ScreenBox DrawnBox(const ob::gui::CBaseWidget& part)
{
    const ob::misc::FloatVector at = part.GetAbsolutePosition(false);
    ScreenBox box{std::string(part.GetName().View()), at.x, at.y, at.x, at.y};
    if (const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(&part))
    {
        if (!label->GetText().empty())
        {
            box.right = at.x + SampleTextWidth(*label);
            box.bottom = at.y + kSampleCellH * label->GetFontScale();
        }
        return box;
    }
    box.right = at.x + part.GetSize().x;
    box.bottom = at.y + part.GetSize().y;
    return box;
}

// The boxes of the shown parts directly under root whose names are listed, in that order; a
// missing or hidden part has none.
inline std::vector<ScreenBox> DrawnBoxes(const ob::gui::CBaseWidget& root, const std::vector<std::string>& names)
{
    std::vector<ScreenBox> boxes;
    for (const std::string& name : names)
        for (const ob::gui::WidgetPtr& child : root.GetChildren())
            if (child->GetName().View() == name && !child->HasFlags(ob::gui::kWidgetHidden))
                boxes.push_back(DrawnBox(*child));
    return boxes;
}

// Pairs of boxes that overlap, one line each ("" when none does).
inline std::string Overlapping(const std::vector<ScreenBox>& boxes)
{
    std::string lines;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].Overlaps(boxes[j]))
            {
                std::ostringstream line;
                line << boxes[i] << " overlaps " << boxes[j] << "\n";
                lines += line.str();
            }
    return lines;
}

} // namespace testing_support
