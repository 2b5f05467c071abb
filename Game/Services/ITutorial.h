#pragma once
// What the game windows need of the tutorial: whether a step holds the windows open, and the overlay
// each window puts behind its widgets, which learns the centre of every button pressed in it.
//
// Until the tutorial is installed: no step runs, and the overlay is an empty widget that ignores presses.

#include "Game/Services/ServiceRegistry.h"
#include "engine/gui/CWidget.h"

#include <memory>

namespace ob::gui
{
class CWindow;
}

namespace game
{

// The tutorial overlay of one window (a child of the window, layer -1, the window's size).
class ITutorialWidget : public ob::gui::CWidget
{
public:
    explicit ITutorialWidget(const ob::ShortString& name) : CWidget(name, 0, 0u) {}
    // A button of the window was pressed; the point is its centre in window coordinates.
    virtual void OnButtonPressed(const ob::misc::IntVector& pointInWindow) = 0;
};

class ITutorial
{
public:
    virtual ~ITutorial() = default;
    static std::shared_ptr<ITutorial> CreateDouble();
    inline static const CServiceDeclaration<ITutorial> kServiceDeclaration{};

    // True while a tutorial step runs and the tutorial is not suspended.
    virtual bool IsActive() = 0;
    // The overlay for a window of that name; the window owns what it gets.
    virtual ob::misc::CRefPtr<ITutorialWidget> CreateTutorialWidget(const ob::ShortString& windowName,
                                                                    ob::gui::CWindow& window) = 0;
    // The tutorial's saved key-input switch ("enable_key"). Without a tutorial nothing holds keys back.
    virtual bool IsKeyInputEnabled() { return true; }
};

} // namespace game
