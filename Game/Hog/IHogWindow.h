#pragma once
// game::IHogWindow: the hidden-object window as the parts of a round (score, mechanics, interface
// changer, boosters, HUD widgets) reach it. The window owns the round and everything in it; the parts
// hold it by plain reference because they never outlive it. Main thread only.
//
// The window itself comes with the round's windows; until then tests host the parts in a stand-in
// that implements this interface.

#include "engine/gui/CWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
} // namespace ob::gui

namespace game
{

class CHogHint;
class CHogState;
class CHogView;

class IHogWindow
{
public:
    virtual ~IHogWindow() = default;

    // The window's widget, the root below which the round's layout ("hog_window") is found.
    virtual ob::gui::CBaseWidget& GetWidget() = 0;

    // The round state: play kind (0 adventure, 1 event, 3 decoration quest, 4 chest) and search mode.
    virtual CHogState& GetRoundState() = 0;
    virtual CHogView* GetView() = 0;

    // The round's hint objects in the window's order, and the chosen friend hint (may be null).
    virtual std::vector<CHogHint*> GetHints() const = 0;
    virtual CHogHint* GetFriendHint() const = 0;

    virtual bool IsRoundFinished() const = 0;
    virtual bool IsTimeFrozen() const = 0;
    // Non-zero while the round is paused: the clock and the freezing widget stand still.
    virtual int32_t GetPausedCount() const = 0;

    // Disables every hint button of "buttons_panel" and its buy button, or enables them again by
    // their charges.
    virtual void SetHintButtonsDisabled(bool disabled) = 0;

    // ---- the punishment for random tapping
    // The engine's application time in ms, when the taps are stamped.
    virtual int32_t GetApplicationTimeMs() const = 0;
    // Opens the window (the punishment window) as the hidden-object window's modal child.
    virtual void ShowModalChild(const ob::gui::WindowPtr& child) = 0;
};

} // namespace game
