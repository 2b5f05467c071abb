#pragma once
// game::CHouseWidget ("house_info_widget_pc"): the small panel the map window opens over a production
// house. It shows the stored product against the level's figure and the boost price, and offers to
// collect, boost, upgrade or unlock; buttons that cannot act are disabled, and a blocked upgrade
// shows the red button whose press explains why ("$1726"). The panel follows its house 100 scene
// pixels above its "center" while the camera moves. Quest conditions point an arrow at one of its
// buttons for a few seconds. Main thread only.

#include "engine/gui/CWidget.h"
#include "qe/actions/CAction.h"

#include <memory>
#include <string>

namespace game
{

class CHouse;

class CHouseWidget : public ob::gui::CWidget
{
public:
    static constexpr const char* kTemplate = "house_info_widget_pc";

    CHouseWidget();
    // Records itself in its house's released panels.
    ~CHouseWidget() override;

    // A panel for the house with the template applied, placed over the house on the current map
    // window and attached to it.
    static ob::misc::CRefPtr<CHouseWidget> Create(CHouse& house);

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;
    ob::misc::CRefPtr<ob::gui::CBaseWidget> Clone() override;

    // Both texts every time; the buttons only when their figure changed.
    void Refresh();
    // Centres the panel on the window point and attaches it to the window.
    void PlaceAt(ob::gui::CBaseWidget& window, const ob::misc::IntVector& point);
    // Over the house on the current map window, then Refresh.
    void Follow();
    ob::gui::CBaseWidget* GetCollectButton() const;
    ob::gui::CBaseWidget* GetBoostButton() const;
    // Shows the named descendant for 3000 ms, then fades it out over 500 ms; every call runs its own
    // delay and fade.
    void ShowArrowHint(const std::string& name);

    // Null once the house has gone (or the map window let it go).
    CHouse* GetHouse() const;
    void ForgetHouse();
    bool IsUpgradeBlocked() const { return m_UpgradeBlocked; }
    ob::gui::CBaseWidget* GetArrowHint() const { return m_ArrowHint.get(); }
    qe::actions::CActionRunner& Actions() { return m_Actions; }

private:
    void ApplyTemplate();

    CHouse* m_House = nullptr; // not owned; valid while m_HouseAlive holds
    std::weak_ptr<char> m_HouseAlive;
    int32_t m_LastStored = -1;
    int32_t m_LastBoostPrice = -1;
    ob::gui::WidgetPtr m_ArrowHint;
    qe::actions::CActionRunner m_Actions;
    bool m_UpgradeBlocked = false;
};

} // namespace game
