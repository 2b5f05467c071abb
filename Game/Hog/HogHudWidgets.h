#pragma once
// The game's own widget types of the hidden-object window and the windows around a round, beside
// the hint button (CHogHintButton.h): the booster list and booster views of the start window, the
// panel that draws the round's HUD, the time-freezing indicator, and the resource and reward views,
// which take their layout from a template of their own type. Registered by name through
// ProvideHogWidgetCreators. Main thread only.

#include "Game/Windows/Common/CCustomWidget.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/gui/CWidget.h"
#include "qe/actions/CAction.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace game
{

class CHogBooster;
class CHogBoostersList;
class IHogHud;
class IHogWindow;

// The type names, each an engine string built on first use.
const ob::ShortString& HogBoostersListTypeName(); // "hog_boosters_list_widget"
const ob::ShortString& HogBoosterViewTypeName();  // "hog_booster_widget"
const ob::ShortString& HogHudWidgetTypeName();    // "gui_hog_panel_list_widget"
const ob::ShortString& ResourceViewTypeName();    // "resource_view_widget"
const ob::ShortString& ResourceVViewTypeName();   // "resource_v_view_widget"
const ob::ShortString& RewardViewTypeName();      // "reward_view_widget"
// "hint_button": the name prefix of the hint buttons.
const ob::ShortString& HintButtonName();
// "booster_widget_1" to "booster_widget_3" for 0 to 2; any other index gives the first.
const ob::ShortString& BoosterWidgetName(int index);

// The instance's value, or the empty text when it has none.
void CopyTemplateAttribute(ob::core::CSettingsGroup& clone, const ob::core::CSettingsGroup& instance,
                           const char* key);
// The template named templateName (null: the instance's own element name) among the children of the
// nearest "GUI" above the instance element, cloned, with the listed attributes of the instance; null
// when a lookup fails.
ob::core::SettingsGroupPtr ExpandWidgetTemplate(const ob::core::CSettingsGroup& instance,
                                                const char* templateName,
                                                std::initializer_list<const char*> copied);

class CHogBoosterView;

class CHogBoostersListView : public CCustomWidget
{
public:
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    // Up to three boosters offered in the play kind and unlocked go into "booster_widget_1" to "_3";
    // of those never started only the first, with the booster tutorial. Unused widgets are removed.
    void Fill(CHogBoostersList& boosters, ob::gui::CBaseWidget* owner, int playKind);
};

class CHogBoosterView : public CCustomWidget
{
public:
    CHogBoosterView() = default;
    ~CHogBoosterView() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    // Forgets its booster; the layout is the start window's template of the instance's name.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    void Update() override;

    void Setup(CHogBooster& booster, ob::gui::CBaseWidget* owner, int playKind);
    void Refresh(bool animate);
    void ShowSelected(bool animate);
    void ShowUnselected();
    void ToggleSelected();
    void OpenPurchase();

    CHogBooster* GetBooster() const { return m_Booster; }
    int GetPlayKind() const { return m_PlayKind; }
    const qe::actions::CActionRunner& GetRunner() const { return m_Runner; }

private:
    CHogBooster* m_Booster = nullptr;
    int m_PlayKind = 5;
    ob::gui::CBaseWidget* m_Owner = nullptr;
    qe::actions::CActionRunner m_Runner;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

// Draws the round's HUD (not owned); the window sets it.
class CHogHudWidget : public ob::gui::CWidget
{
public:
    CHogHudWidget();
    void Draw(ob::graphics::CRenderer& renderer) override;
    void SetHud(IHogHud* hud) { m_Hud = hud; }
    IHogHud* GetHud() const { return m_Hud; }

private:
    IHogHud* m_Hud = nullptr;
};

// "resource_view_widget" and "resource_v_view_widget": the template of the instance's name with its
// "id", "abs_pos" and "layout".
class CResourceView : public CCustomWidget
{
public:
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
};

// Always the template "reward_view_widget", with the instance's "id", "abs_pos" and "layout".
class CRewardView : public CCustomWidget
{
public:
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
};

// Shows a running time freeze ("timer_freezing") for the booster's freezing time, then plays
// "timer_unfreezing" once; at its end the window's time-frozen flag clears and the widget goes.
// It stands still while the round is paused.
class CHogTimeFreezingWidget : public ob::gui::CWidget
{
public:
    CHogTimeFreezingWidget(IHogWindow& window, int32_t freezingTimeMs);
    ~CHogTimeFreezingWidget() override;
    void Update() override;

    int32_t GetTimeLeft() const { return m_TimeLeft; }
    bool IsUnfreezing() const { return m_Unfreezing; }

private:
    static void OnUnfrozen(void* self, qe::actions::CAction& action);

    qe::actions::CActionRunner m_Runner;
    IHogWindow& m_Window;
    int32_t m_TimeLeft = 0;
    bool m_Unfreezing = false;
};

// Provides "hog_hint_button", the list and booster views, the HUD panel and the resource and reward
// views to the game's registrations, and the concrete boosters to the funds holder's list.
void ProvideHogCreators();

} // namespace game
