#pragma once
// game::IHogWindow: the hidden-object window as the parts of a round (score, mechanics, interface
// changer, boosters, HUD widgets) reach it. The window owns the round and everything in it; the parts
// hold it by plain reference because they never outlive it. Main thread only.
//
// The window itself comes with the round's windows; until then tests host the parts in a stand-in
// that implements this interface.

#include "engine/graphics/Vectors.h"
#include "engine/gui/CWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ob::gui
{
class CBaseWidget;
} // namespace ob::gui

namespace game
{

class CHogBooster;
class CHogHint;
class CHogHintView;
class CHogInterfaceChanger;
class CHogMechanicsController;
class CHogScore;
class CHogState;
class CHogView;

class IHogHud;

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

    // ---- used by the interface changers, the HUD widgets and the boosters (each does nothing, or
    // answers none, until the window implements it)

    // The round's parts; null while the window has none (the score exists after the changer).
    virtual CHogScore* GetScore() { return nullptr; }
    virtual CHogMechanicsController* GetMechanics() { return nullptr; }
    virtual CHogInterfaceChanger* GetInterfaceChanger() { return nullptr; }
    // The round's HUD; null while there is none.
    virtual IHogHud* GetHud() const { return nullptr; }
    // The hint view the player is running; empty when none.
    virtual std::shared_ptr<CHogHintView> GetActiveHintView() const { return {}; }
    // Ends the running hint view: the window lets go of it, the score and its button forget it. A view
    // that calls this from its own update must not touch itself afterwards.
    virtual void ClearActiveHint() {}
    // The hint button last pressed (the one whose view runs); null when none.
    virtual ob::gui::CBaseWidget* GetPressedHintButton() const { return nullptr; }
    // While set, a tap on the scene is offered to the running hint view and the scene only: the
    // mechanics do not judge it.
    virtual void SetTapsNotJudged(bool /*value*/) {}
    // Whether the window point lies on one of the round's visible HUD panels.
    virtual bool HitsHudPanel(const ob::misc::IntVector& /*point*/) { return false; }
    // The length of the current frame in ms (the engine time system's frame delta).
    virtual int32_t GetFrameDeltaMs() const { return 0; }
    // Shows the first-use tutorial of the hint on its button; false when not shown (a paused round).
    virtual bool ShowHintTutorial(ob::gui::CBaseWidget& /*button*/, const std::string& /*hintName*/)
    {
        return false;
    }
    // Set by the freeze booster, cleared when the freezing widget's unfreezing clip ends.
    virtual void SetTimeFrozen(bool /*frozen*/) {}
    // After bought time: the player's freeze booster joins the used boosters, freezes the clock, applies
    // and costs one.
    virtual void ApplyTimeFreeze() {}
    // Adds to the time limit of the round's standard score (timed rounds).
    virtual void AddToTimeLimit(int32_t /*ms*/) {}
    // Dim pauses the view and darkens the scene; undim resumes and lightens it.
    virtual void DimScene() {}
    virtual void UndimScene() {}
    // Ends the round as failed with its score and bonuses.
    virtual void FailRound() {}
    // The boosters used in this round, in launch order.
    virtual std::vector<CHogBooster*> GetUsedBoosters() const { return {}; }
    virtual void AddUsedBooster(CHogBooster& /*booster*/) {}
};

} // namespace game
