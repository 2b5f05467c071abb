#pragma once
// game::CHogHintButton ("hog_hint_button"): the button of one hint in the hidden-object window's
// "buttons_panel", with its charge counter ("count_image", "count_label"), its buy button and the
// recharge timer of the running hint ("timer_image", "timer_label"). The interface changer gives it
// its hint and builds it from the hint buttons' template of "hog_window"; the window sets the hint
// view the player runs. A press of the button itself goes to the window; the buy button opens the
// hint purchase. Main thread only.

#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CButtonWidget.h"

#include <memory>
#include <string>

namespace game
{

class CHogHint;
class CHogHintView;
class IHogWindow;

class CHogHintButton : public ob::gui::CButtonWidget
{
public:
    static const char* TypeName() { return "hog_hint_button"; }

    CHogHintButton();
    CHogHintButton(const CHogHintButton& other);
    ~CHogHintButton() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Keeps the element's "id" as the template id, then reads the element as a button.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    void SetHint(CHogHint* hint, IHogWindow* window);
    // Rebuilds the button from the hint buttons' template with the hint kind's look and upgrade image.
    void Build();
    void Refresh();
    void SetActiveView(std::shared_ptr<CHogHintView> view);
    void SetTimerHidden(bool hide);
    // Holds the round (clock, hint view, progress clip, scene dimmed) while the hint purchase is open.
    void OpenHintPurchase();

    CHogHint* GetHint() const { return m_Hint; }
    const std::string& GetTemplateId() const { return m_TemplateId; }
    const std::shared_ptr<CHogHintView>& GetActiveView() const { return m_ActiveView; }
    // The style templates the last build read (the kind's image with its upgrade suffix).
    const ob::core::SettingsGroupPtr& GetBuildStyles() const { return m_BuildStyles; }

private:
    void FindParts();
    void OnHintPurchaseClosed();

    CHogHint* m_Hint = nullptr;
    std::string m_TemplateId;
    ob::gui::WidgetPtr m_BuyButton;
    ob::gui::WidgetPtr m_CountImage;
    ob::gui::WidgetPtr m_CountLabel;
    ob::gui::WidgetPtr m_TimerImage;
    ob::gui::WidgetPtr m_TimerLabel;
    std::shared_ptr<CHogHintView> m_ActiveView;
    IHogWindow* m_Window = nullptr;
    // The clones a build reads, kept with the button it built.
    ob::core::SettingsGroupPtr m_BuildElement;
    ob::core::SettingsGroupPtr m_BuildStyles;
    // The purchase's close callback holds this weakly: a button gone by then changes nothing.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace game
