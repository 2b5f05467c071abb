#pragma once
// The booster tutorial as the round's start window's booster list drives it: reset when the list is
// filled, started on the view of a booster the player has never used, told when a view was used, and
// offered the start window's presses first.
// The inert default shows nothing.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace ob::gui
{
class CBaseWidget;
}

namespace game
{

class IHogBoosterTutorial
{
public:
    virtual ~IHogBoosterTutorial() = default;
    // State 0: no booster, view or clip.
    virtual void Reset() = 0;
    virtual void Start(ob::gui::CBaseWidget& view) = 0;
    virtual void OnViewShown(ob::gui::CBaseWidget& view, ob::gui::CBaseWidget* owner) = 0;
    // A press in the start window: true when the tutorial takes it (the window ignores it); while
    // the tutorial points at a booster it hides the window's "tutorial_research_arrow" and lets the
    // press through.
    virtual bool HideArrow(ob::gui::CBaseWidget& /*startWindow*/) { return false; }

    static std::shared_ptr<IHogBoosterTutorial> CreateDouble();
    inline static const CServiceDeclaration<IHogBoosterTutorial> kServiceDeclaration{};
};

} // namespace game
