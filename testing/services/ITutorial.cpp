/*
 * Supplies an inactive tutorial that can still create widgets. Callers get a real, non-null widget
 * they can place in a window, but it ignores button presses.
 */
#include "Game/Services/ITutorial.h"

namespace game
{

namespace
{

class CTutorialWidgetDouble : public ITutorialWidget
{
public:
    CTutorialWidgetDouble() : ITutorialWidget(ob::ShortString("tutorial_widget")) {}
    void OnButtonPressed(const ob::misc::IntVector&) override {}
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override
    {
        // Builds a fresh widget instead of copying this one, so changes made to the original do
        // not carry over.
        return ob::misc::MakeRef<CTutorialWidgetDouble>();
    }
};

class CTutorialDouble : public ITutorial
{
public:
    bool IsActive() override { return false; }
    ob::misc::CRefPtr<ITutorialWidget> CreateTutorialWidget(const ob::ShortString&,
                                                            ob::gui::CWindow&) override
    {
        // The requested name is ignored, so the widget is built with "tutorial_widget" whatever
        // the caller asked for.
        return ob::misc::MakeRef<CTutorialWidgetDouble>();
    }
};

} // namespace

std::shared_ptr<ITutorial> ITutorial::CreateDouble()
{
    return std::make_shared<CTutorialDouble>();
}

} // namespace game
