/*
 * Finds widgets of the round's layout and stops or restarts what moves in it. HoldRound works on
 * whatever the window has at that moment, be it score, hint view or progress clip, and passes over
 * what it lacks.
 */
#include "Game/Hog/HogWidgetParts.h"

#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/diag/CLog.h"

namespace game
{

ob::gui::CBaseWidget* FindLayoutWidget(const ob::gui::CBaseWidget& root, const char* name)
{
    ob::gui::CBaseWidget* widget = FindChildWidget(root, name);
    if (widget == nullptr)
        ob::diag::ShowMessage(1, "hog_window", "Widget '%s' is missing from the layout", name);
    return widget;
}

void PauseClipRootObjects(ob::misc::anim::CClip& clip, bool paused)
{
    const auto& objects = clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        if (paused)
            (*it)->Pause();
        else
            (*it)->Resume();
    }
}

void RestartClipRootObjects(ob::misc::anim::CClip& clip)
{
    const auto& objects = clip.Objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    {
        (*it)->Stop();
        (*it)->Resume();
    }
}

void HoldRound(IHogWindow& window, bool hold, bool dim)
{
    if (CHogScore* score = window.GetScore())
        score->SetPaused(hold);
    if (const std::shared_ptr<CHogHintView> view = window.GetActiveHintView())
    {
        view->m_Paused = hold;
        view->SetPaused(hold);
    }
    // Looked up with FindChildWidget, so a layout without the clip does not raise
    // FindLayoutWidget's missing-widget message. The cast also gives null for a widget of another
    // type, which is then left alone.
    if (auto* progress =
            dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(window.GetWidget(), "progress_clip")))
        PauseClipRootObjects(progress->GetClip(), hold);
    if (!dim)
        return;
    if (hold)
        window.DimScene();
    else
        window.UndimScene();
}

} // namespace game
