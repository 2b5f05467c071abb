/*
 * Resets the progress clips and hint buttons when gold mode ends and skips the gold intro.
 */
#include "Game/Hog/CHogInterfaceChanger.h"

#include "Game/Hog/IHogWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CBaseWidget.h"

#include <utility>

namespace game
{

CHogInterfaceChanger::CHogInterfaceChanger(IHogWindow& window) : m_Window(window) {}

void CHogInterfaceChanger::SetGoldMode(bool on)
{
    if (on)
        return;
    ob::gui::CBaseWidget& root = m_Window.GetWidget();
    if (ob::gui::CBaseWidget* clip = FindChildWidget(root, "progress_clip"))
        clip->ClearFlags(ob::gui::kWidgetHidden);
    for (const char* name : {"progress_clip_gold", "progress_clip_glow"})
    {
        // Each clip is looked up by name and tested, so a layout without one of them works too.
        if (ob::gui::CBaseWidget* clip = FindChildWidget(root, name))
            clip->SetFlags(ob::gui::kWidgetHidden);
    }
    m_Window.SetHintButtonsDisabled(false);
}

void CHogInterfaceChanger::PlayGoldModeIntro(std::function<void()> callback)
{
    // Calling an empty std::function would throw, so it is tested first.
    if (callback)
        std::move(callback)();
}

} // namespace game
