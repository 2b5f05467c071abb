#pragma once
// A player's press on a widget, for the window tests: the left button goes down and comes up at the
// widget's centre, delivered to the root of its window tree as the input manager delivers a click
// (hit-test pass, then broadcast pass, to a root that is neither disabled nor pending removal). So
// the press meets what the game's does: whatever covers the widget there (a modal child, a dark
// layer, another widget in front) takes it, a disabled widget or one under a disabled parent
// ignores it, and a button raises "pressed" only through its own press and release.
//
// The root is the widget's last parent, or, for a modal child without one, its owner's root (a
// modal child is placed in its owner's coordinates). Header-only; the test program links ob_gui.

#include "engine/gui/CBaseWidget.h"
#include "engine/gui/CWindow.h"
#include "engine/gui/WidgetEventMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace testing_support
{

// The widget's root and its centre in the root's coordinates.
struct WidgetPlace
{
    ob::gui::CBaseWidget* root = nullptr;
    ob::misc::IntVector centre;
};

inline WidgetPlace PlaceOf(ob::gui::CBaseWidget& widget)
{
    const ob::misc::FloatVector size = widget.GetSize();
    ob::misc::FloatVector point{size.x / 2.0f, size.y / 2.0f};
    ob::gui::CBaseWidget* at = &widget;
    for (;;)
    {
        ob::gui::CBaseWidget* up = at->GetParent();
        // A modal child is placed in its owner's coordinates and reached through it; a window that
        // is only owned (a screen of its own) takes its input as a root.
        if (up == nullptr)
            if (auto* window = dynamic_cast<ob::gui::CWindow*>(at))
                if (ob::gui::CWindow* owner = window->GetOwner();
                    owner != nullptr && owner->GetModalChild().get() == window)
                    up = owner;
        if (up == nullptr)
            break;
        point = at->GetTransform().Transform(point);
        const ob::misc::FloatVector position = at->GetPosition();
        point = {point.x + position.x, point.y + position.y};
        at = up;
    }
    return {at, {static_cast<int32_t>(std::floor(point.x)), static_cast<int32_t>(std::floor(point.y))}};
}

// Press and release of the left button at a point of root's coordinates.
inline void ClickAt(ob::gui::CBaseWidget& root, const ob::misc::IntVector& point)
{
    const ob::misc::CRefPtr<ob::gui::CBaseWidget> hold(&root);
    auto accepts = [&] { return !root.HasFlags(ob::gui::kWidgetDisabled | ob::gui::kWidgetPendingRemoval); };
    for (const bool broadcast : {false, true})
        if (accepts())
            root.OnMouseDown(point, ob::gui::kMouseLeft, 0, broadcast);
    for (const bool broadcast : {false, true})
        if (accepts())
            root.OnMouseUp(point, ob::gui::kMouseLeft, 0, broadcast);
}

// A press at the widget's centre. A widget without a size cannot be pressed by a player: the test
// fails.
inline void PressWidget(ob::gui::CBaseWidget& widget)
{
    const ob::misc::FloatVector size = widget.GetSize();
    if (size.x < 1.0f || size.y < 1.0f)
    {
        ADD_FAILURE() << "\"" << widget.GetName().c_str() << "\" has no size (" << size.x << " x " << size.y
                      << "): nothing a player can press";
        return;
    }
    const WidgetPlace place = PlaceOf(widget);
    ClickAt(*place.root, place.centre);
}

// A test layout with every button tag that lacks a size given one (40 x 20), and, without a place
// of its own, a place of its own (a row from the top left of its parent): buttons a player can
// press, none covering another.
inline std::string PlaceButtons(std::string xml)
{
    int next = 0;
    for (size_t at = xml.find("<button_widget"); at != std::string::npos; at = xml.find("<button_widget", at + 1))
    {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        const std::string tag = xml.substr(at, end - at);
        std::string added;
        if (tag.find(" width=") == std::string::npos)
            added += " width=\"40\" height=\"20\"";
        if (tag.find(" x=") == std::string::npos && tag.find(" y=") == std::string::npos)
        {
            added += " x=\"" + std::to_string(10 + 50 * (next % 10)) + "\" y=\"" + std::to_string(10 + 30 * (next / 10)) +
                     "\"";
            ++next;
        }
        const size_t insert = xml[end - 1] == '/' ? end - 1 : end;
        xml.insert(insert, added);
    }
    return xml;
}

} // namespace testing_support
