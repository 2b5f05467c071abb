/*
 * Puts one hint of the hidden-object round on screen as a button with a charge count, a buy button
 * and a recharge timer. SetHint has to come before Build, which without a hint returns at once;
 * Build makes the child widgets from patched copies of the layout data, looks the parts up again
 * and ends in Refresh. Refresh decides which parts show, while Update writes the numbers each
 * frame and drops the running view once it has finished. The buy button leads through OnEvent to
 * the purchase window, which holds the round until its close callback releases it.
 */
#include "Game/Hog/CHogHintButton.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintView.h"
#include "Game/Hog/CHogInterfaceChanger.h"
#include "Game/Hog/CHogScore.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Hog/HogWidgetParts.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Services/HogRoundWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CHogState.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/gui/CLayoutBox.h"
#include "engine/res/CGuiFactory.h"

#include <cstring>
#include <string>

namespace game
{

namespace
{

const ob::ShortString kHogWindowAsset("hog_window");

// Null for an empty pointer as well as for a widget of another type, so callers need just one
// test.
ob::gui::CButtonWidget* AsButton(const ob::gui::WidgetPtr& widget)
{
    return dynamic_cast<ob::gui::CButtonWidget*>(widget.get());
}

void SetButtonDisabled(const ob::gui::WidgetPtr& widget, bool disabled)
{
    if (ob::gui::CButtonWidget* button = AsButton(widget))
        button->SetDisabled(disabled);
}

void SetLabelText(const ob::gui::WidgetPtr& widget, int32_t value)
{
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(widget.get()))
    {
        // Update comes here every frame, so the text is compared first and SetText runs only when
        // the number has changed.
        const ob::WString text = ToWStringInt(value);
        if (label->GetText() != text)
            label->SetText(text);
    }
}

} // namespace

CHogHintButton::CHogHintButton()
    : CButtonWidget(ob::graphics::CImage(), ob::gui::WidgetPtr(), ob::ShortString(), 0, 0)
{
}

// A copy shares the hint and the window but starts without parts, active view and build clones, so
// it needs its own Build. It also gets an m_Alive of its own: a purchase callback of the original
// does not depend on the copy's life.
CHogHintButton::CHogHintButton(const CHogHintButton& other)
    : CButtonWidget(other), m_Hint(other.m_Hint), m_TemplateId(other.m_TemplateId), m_Window(other.m_Window)
{
}

CHogHintButton::~CHogHintButton() = default;

ob::misc::CRefPtr<ob::gui::CBaseWidget> CHogHintButton::Clone()
{
    return ob::misc::MakeRef<CHogHintButton>(*this);
}

void CHogHintButton::ReadTemplate(const ob::core::CSettingsGroup& element,
                                  const ob::core::CSettingsGroup& templates)
{
    // Build starts from a shared element and writes this id into its copy, so the rebuilt button
    // can still be found under the id the layout gave it.
    element.ReadAttributeString(ob::ShortString("id"), m_TemplateId);
    CButtonWidget::ReadTemplate(element, templates);
}

void CHogHintButton::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    // The null test matters before the first Build: m_BuyButton is empty then, and a null sender
    // would compare equal to it.
    if (std::strcmp(name, "pressed") == 0 && sender != nullptr && sender == m_BuyButton.get())
        OpenHintPurchase();
}

void CHogHintButton::SetHint(CHogHint* hint, IHogWindow* window)
{
    m_Hint = hint;
    m_Window = window;
}

void CHogHintButton::Build()
{
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // Both early returns come before anything is changed, so a button built earlier keeps its
    // parts.
    if (factory == nullptr || m_Hint == nullptr)
        return;
    const ob::core::CSettingsGroup* element = factory->FindHintButtonElement(kHogWindowAsset);
    const ob::core::CSettingsGroup* templates = factory->GetTemplatesGroup(kHogWindowAsset);
    if (element == nullptr || templates == nullptr)
        return;
    const int kind = m_Hint->GetHintKind();
    const char* buttonTemplate = HogHintButtonTemplate(kind);
    ob::core::SettingsGroupPtr button = ob::core::CSettingsGroup::MakeEmpty();
    element->Clone(*button);
    button->SetAttribute(ob::ShortString("button_template"), buttonTemplate);
    button->SetAttribute(ob::ShortString("id"), m_TemplateId);
    // The styles are patched in a copy because the image name gets a suffix. Written into the
    // factory's own group, the suffix would be added again to an already suffixed name at the next
    // build.
    ob::core::SettingsGroupPtr styles = ob::core::CSettingsGroup::MakeEmpty();
    templates->Clone(*styles);
    // Kind 0 keeps the image of its template whatever the upgrade level.
    if (kind != 0)
        if (ob::core::CSettingsGroup* style = styles->FindGroupWithAttribute(
                ob::ShortString("button_template"), ob::ShortString("id"), buttonTemplate))
        {
            const ob::ShortString image = style->GetFixedString(ob::ShortString("image"));
            style->SetAttribute(ob::ShortString("image"),
                                MakeHintUpgradeName(image, m_Hint->GetUpgradeLevel()).View());
        }
    // The button keeps the place the window's layout gave it: the style element has none, and read
    // as it stands it would put the button into the panel's flow, at the panel's start.
    if (const LayoutBoxPtr box = GetLayoutBox(); box && box->IsAbsolute())
    {
        const ob::misc::FloatVector at = GetPosition();
        button->SetAttribute(ob::ShortString("abs_pos"), "true");
        button->SetAttribute(ob::ShortString("x"), std::to_string(at.x));
        button->SetAttribute(ob::ShortString("y"), std::to_string(at.y));
    }
    // The parts of an earlier build go first, so that each name stays one widget.
    DetachAllChildren();
    m_BuildElement = button;
    m_BuildStyles = styles;
    CButtonWidget::ReadTemplate(*button, *styles);
    // The order is fixed: ReadTemplate creates the children, FindParts looks them up, and Refresh
    // shows or hides what was found.
    FindParts();
    Refresh();
}

// Needed after each build, since the members would otherwise still hold the detached widgets of
// the build before. A part the template lacks leaves its member null.
void CHogHintButton::FindParts()
{
    auto find = [this](const char* name)
    { return ob::gui::WidgetPtr(FindChild(ob::ShortString(name), true)); };
    m_BuyButton = find(kPartBuyButton);
    m_CountImage = find("count_image");
    m_CountLabel = find("count_label");
    m_TimerImage = find("timer_image");
    m_TimerLabel = find("timer_label");
}

void CHogHintButton::Refresh()
{
    if (m_Hint == nullptr)
        return;
    const int32_t charges = m_Hint->GetCount();
    // Refresh only ever disables the button itself. With charges left it does not touch the state,
    // so a disabling made elsewhere stays in force.
    if (charges == 0 && GetState() != ob::gui::kButtonDisabled)
        SetDisabled(true);
    SetWidgetHidden(m_TimerImage.get(), !(m_ActiveView && m_ActiveView->HasTimer()));
    // The window's friend hint shows neither a count nor a buy button, whatever its number of
    // charges, so this case is tested before the charges.
    const bool friendHint = m_Window != nullptr && m_Window->GetFriendHint() == m_Hint;
    if (friendHint)
    {
        SetWidgetHidden(m_CountImage.get(), true);
        SetWidgetHidden(m_BuyButton.get(), true);
        SetButtonDisabled(m_BuyButton, true);
    }
    else if (charges > 0)
    {
        SetWidgetHidden(m_CountImage.get(), false);
        SetWidgetHidden(m_BuyButton.get(), true);
        SetButtonDisabled(m_BuyButton, true);
    }
    else
    {
        SetWidgetHidden(m_CountImage.get(), true);
        SetWidgetHidden(m_BuyButton.get(), false);
        // Without charges the buy button stays visible in gold mode but cannot be pressed. With no
        // window or no score it is enabled.
        const CHogScore* score = m_Window != nullptr ? m_Window->GetScore() : nullptr;
        SetButtonDisabled(m_BuyButton, score != nullptr && score->IsGoldMode());
    }
}

void CHogHintButton::Update()
{
    CButtonWidget::Update();
    // Only the number follows the charges each frame. Which parts are visible changes in Refresh,
    // so whoever spends or adds charges has to call that too.
    if (m_Hint != nullptr)
        SetLabelText(m_CountLabel, m_Hint->GetCount());
    if (m_ActiveView)
    {
        // Whole seconds, rounded down: 1999 ms shows 1, and the last 999 ms show 0.
        if (m_ActiveView->HasTimer())
            SetLabelText(m_TimerLabel, m_ActiveView->m_Lifetime / 1000);
        if (m_ActiveView->m_Finished)
        {
            // The view goes before Refresh, which would otherwise still find its timer and leave
            // the timer image on screen.
            m_ActiveView.reset();
            Refresh();
        }
    }
}

// A null view is allowed and hides the timer image through Refresh.
void CHogHintButton::SetActiveView(std::shared_ptr<CHogHintView> view)
{
    m_ActiveView = std::move(view);
    Refresh();
}

void CHogHintButton::SetTimerHidden(bool hide)
{
    // Passing false brings the image back only while a view is set.
    SetWidgetHidden(m_TimerImage.get(), hide || !m_ActiveView);
}

void CHogHintButton::OpenHintPurchase()
{
    if (m_Window == nullptr || m_Hint == nullptr)
        return;
    IHogWindow& window = *m_Window;
    // A round already over is not held, and OnHintPurchaseClosed does not release one either.
    if (!window.IsRoundFinished())
        HoldRound(window, true);
    const bool decorQuest = window.GetRoundState().GetPlayMode() == 3;
    // The callback may run after the button is destroyed. The weak pointer expires together with
    // m_Alive, so it is tested before this is touched, and holding it does not prolong the
    // button's life.
    std::weak_ptr<int> alive = m_Alive;
    Service<IHogRoundWindows>()->OpenHintPurchase(window.GetWidget(), HogHintName(m_Hint->GetHintKind()),
                                                  decorQuest,
                                                  [this, alive](int)
                                                  {
                                                      if (!alive.expired())
                                                          OnHintPurchaseClosed();
                                                  });
}

// Runs for every way the purchase window closes, as the callback's number is not read. If the
// round ended meanwhile, it is neither released nor are its buttons rebuilt.
void CHogHintButton::OnHintPurchaseClosed()
{
    if (m_Window == nullptr)
        return;
    IHogWindow& window = *m_Window;
    if (window.IsRoundFinished())
        return;
    // Undoes the hold taken in OpenHintPurchase, before the changer rebuilds the buttons.
    HoldRound(window, false);
    if (CHogInterfaceChanger* changer = window.GetInterfaceChanger())
        changer->RebuildHintButtons();
}

} // namespace game
