/*
 * Lets a test feed window input to the application and read what reached the root widget. The test
 * drives the shell through its fake window layer and sets the message time by hand. The root turns
 * each input call into a line of text in its log, then gives the test's callback a chance to act
 * in the middle of the event.
 */
#pragma once
// Test doubles of the application side (header-only; the test program links ob_app): a shell over the fake
// window layer whose message time the test sets, and a root widget that records every input call.

#include "engine/core/app/CInputManager.h"
#include "engine/core/app/CStandaloneApplicationWindows.h"
#include "engine/gui/CWidget.h"
#include "os/fake_window_system.h"

#include <string>
#include <vector>

namespace testing_support
{

class TestShell : public ob::core::CStandaloneApplicationWindows
{
public:
    // Creates the fake here and hands it to the private constructor, so the window layer is known
    // to be a FakeWindowSystem.
    TestShell() : TestShell(std::make_unique<os::FakeWindowSystem>()) {}
    uint32_t GetLastMessageTime() const override { return time; }
    // Refers to the object the base class owns, so it is valid only as long as the shell.
    os::FakeWindowSystem& fake;
    uint32_t time = 0;

private:
    explicit TestShell(std::unique_ptr<os::FakeWindowSystem> windows)
        : CStandaloneApplicationWindows(std::move(windows)),
          fake(static_cast<os::FakeWindowSystem&>(Windows()))
    {
    }
};

// Input entries go through Note and end in the flag as p0 or p1. Show, Hide and Update write a
// bare word and do not call onInput.
class RecordingRoot : public ob::gui::CWidget, public ob::gui::IRootWindow
{
public:
    explicit RecordingRoot(const char* name = "root") : CWidget(ob::ShortString(name), 0, 0) {}
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override { return nullptr; }

    void Show() override { log.push_back("show"); }
    void Hide() override { log.push_back("hide"); }
    void Update() override { log.push_back("update"); }

    bool OnKeyDown(int32_t key, uint32_t mods, intptr_t data, bool flag) override
    {
        // The data value is logged for key down alone; OnKeyUp and OnChar drop it.
        return Note("keydown " + std::to_string(key) + " m" + std::to_string(mods) + " d" +
                        std::to_string(data),
                    flag);
    }
    bool OnKeyUp(int32_t key, uint32_t mods, intptr_t, bool flag) override
    {
        return Note("keyup " + std::to_string(key) + " m" + std::to_string(mods), flag);
    }
    bool OnChar(uint16_t c, uint32_t mods, intptr_t, bool flag) override
    {
        return Note("char " + std::to_string(c) + " m" + std::to_string(mods), flag);
    }
    bool OnMouseMove(const ob::misc::IntVector& p, uint32_t mods, bool b) override
    {
        return Note("move " + Point(p) + " m" + std::to_string(mods), b);
    }
    bool OnMouseDown(const ob::misc::IntVector& p, int32_t button, uint32_t mods, bool b) override
    {
        return Note("down " + std::to_string(button) + " " + Point(p) + " m" + std::to_string(mods), b);
    }
    bool OnMouseUp(const ob::misc::IntVector& p, int32_t button, uint32_t, bool b) override
    {
        // The modifiers are left out here, as they are for double clicks and the wheel, so a test
        // cannot check them from these entries.
        return Note("up " + std::to_string(button) + " " + Point(p), b);
    }
    bool OnDoubleClick(const ob::misc::IntVector& p, uint32_t, bool b) override
    {
        return Note("dblclk " + Point(p), b);
    }
    bool OnMouseWheel(const ob::misc::IntVector& p, int32_t notches, uint32_t, bool b) override
    {
        return Note("wheel " + std::to_string(notches) + " " + Point(p), b);
    }
    bool OnTap(const ob::misc::IntVector& p, bool b) override { return Note("tap " + Point(p), b); }
    bool OnDoubleTap(const ob::misc::IntVector& p, bool b) override
    {
        return Note("doubletap " + Point(p), b);
    }
    bool OnDrag(const ob::misc::IntVector& p, float, int32_t phase, bool b) override
    {
        return Note("drag " + std::to_string(phase) + " " + Point(p), b);
    }

    static std::string Point(const ob::misc::IntVector& p)
    {
        return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    // Adds the flag and returns false for each input. Pressing button 0 at (5, 7) with no
    // modifiers and the flag set gives "down 0 (5,7) m0 p1".
    bool Note(const std::string& what, bool phase)
    {
        log.push_back(what + " p" + std::to_string(phase ? 1 : 0));
        // Runs after the entry is stored, so the callback can read it as log.back().
        if (onInput)
            onInput(*this);
        return false;
    }

    std::vector<std::string> log;
    std::function<void(RecordingRoot&)> onInput;
};

} // namespace testing_support
