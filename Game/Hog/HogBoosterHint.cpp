/*
 * Steps the hint through three states held in m_State: 0 idle, 1 clip showing on a booster's view,
 * 2 arrow stage in the window. Start enters state 1 from any state, OnViewShown moves 1 to 2 for
 * the remembered view alone, and HideArrow goes from 2 back to 0 through Reset. OnViewShown and
 * HideArrow do nothing in other states.
 */
#include "Game/Hog/HogBoosterHint.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Hog/HogHudWidgets.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/gui/CClipWidget.h"

namespace game
{
namespace
{

class CHogBoosterHint final : public IHogBoosterTutorial
{
public:
    void Reset() override
    {
        m_State = 0;
        m_View = nullptr;
    }

    void Start(ob::gui::CBaseWidget& widget) override
    {
        // A widget that is no booster view, or a view without a booster, leaves the hint's state
        // and remembered view as they were.
        auto* view = dynamic_cast<CHogBoosterView*>(&widget);
        CHogBooster* booster = view != nullptr ? view->GetBooster() : nullptr;
        if (booster == nullptr)
            return;
        m_State = 1;
        m_View = view;
        // A booster the player has never started carries no selected mark until he picks it.
        if (CFundsHolder* holder = CFundsHolder::Instance())
            for (const std::unique_ptr<CHogBooster>& each : holder->GetHogBoosters().GetBoosters())
                if (!each->IsIntroduced())
                    each->SetUserSelected(false);
        // Set after the loop, which may just have cleared this very booster's selected mark.
        if (booster->CanUse(view->GetPlayKind()))
            view->ShowSelected(true);
        else
            view->ShowUnselected();
        if (auto* clip = dynamic_cast<ob::gui::CClipWidget*>(FindChildWidget(*view, "tutorial_clip")))
        {
            clip->SetClip(ob::ShortString(("tutorial_" + std::string(booster->GetName().View())).c_str()));
            clip->ClearFlags(ob::gui::kWidgetHidden);
        }
    }

    void OnViewShown(ob::gui::CBaseWidget& view, ob::gui::CBaseWidget* window) override
    {
        // The remembered view is compared, never used: it may be gone by now.
        if (m_State != 1 || &view != m_View)
            return;
        SetWidgetHidden(FindChildWidget(view, "tutorial_clip"), true);
        if (window != nullptr)
            SetWidgetHidden(FindChildWidget(*window, "tutorial_research_arrow"), false);
        // Reached with a null window too: no arrow is shown then, but the next HideArrow still
        // ends the hint.
        m_State = 2;
    }

    bool HideArrow(ob::gui::CBaseWidget& window) override
    {
        if (m_State == 2)
        {
            SetWidgetHidden(FindChildWidget(window, "tutorial_research_arrow"), true);
            Reset();
        }
        // False in each case, so the result does not tell whether an arrow was hidden.
        return false;
    }

private:
    int m_State = 0;
    const ob::gui::CBaseWidget* m_View = nullptr;
};

} // namespace

std::shared_ptr<IHogBoosterTutorial> MakeHogBoosterHint()
{
    return std::make_shared<CHogBoosterHint>();
}

} // namespace game
