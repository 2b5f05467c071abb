#pragma once
// What the game windows read of the running engine: the frame step, the screen size and the
// application's root window. Each comes from the engine (the time system, the application's
// renderer and input manager) unless a source is set, which tests do to drive frames by hand.

#include "engine/graphics/Vectors.h"
#include "engine/gui/CWindow.h"

#include <cstdint>
#include <functional>

namespace game
{

// The length of the last frame in whole milliseconds.
int32_t GetFrameStepMs();
// The screen size in pixels: the application's render size; (0, 0) without an application.
ob::misc::IntVector GetScreenSize();
// Hands the window to the application as its new root (the switch happens at the next frame).
void SetApplicationRootWindow(const ob::gui::WindowPtr& window);
// A new root was handed over and is not in place yet: a window opened over the top window now would
// open over the one that goes.
bool IsRootWindowChanging();

struct WindowEnvironment
{
    std::function<int32_t()> frameStep;
    std::function<ob::misc::IntVector()> screenSize;
    std::function<void(const ob::gui::WindowPtr&)> setRootWindow;
};

// Replaces the sources; an empty member restores the engine's.
void SetWindowEnvironment(WindowEnvironment environment);

} // namespace game
