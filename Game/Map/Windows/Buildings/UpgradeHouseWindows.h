#pragma once
// The two windows that ask the player to pay for a building's next level. Both show the price in
// their requirements strip, follow every funds change, and close with result 1 when the player
// confirms; the building pays and starts the upgrade from their closed signal.
//
// game::CUpgradeGoalHouseWindow ("upgrade_goal_house_window"): a goal house's next level, the hearts
// it needs and a row of level markers. It keeps refreshing its rows during the payment flight; the
// pressed upgrade button stays disabled.
//
// game::CUpgradeHouseWindow ("upgrade_house_window"): a production house's next level, the product
// amount now and after, and the build time. The first press of any button stops its refreshes, so
// a funds change during the payment flight cannot re-enable "ok_button".

#include "Game/Windows/Base/CWindow.h"

#include <memory>

namespace game
{

class CGoalHouse;
class CHouse;
class CHouseLevel;

class CUpgradeGoalHouseWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "upgrade_goal_house_window";
    static constexpr char kMarkerTemplate[] = "upgrade_goal_house_state_widget";

    explicit CUpgradeGoalHouseWindow(CGoalHouse& goalHouse);
    ~CUpgradeGoalHouseWindow() override;

    void Refresh();

private:
    void HandleEvent(const char* name, ob::gui::CBaseWidget* sender);
    void Upgrade();
    const CHouseLevel* NextLevel() const;

    CGoalHouse* m_GoalHouse; // not owned; used only while its alive token lasts
    std::weak_ptr<char> m_GoalHouseAlive;
    bool m_Upgrading = false;
};

class CUpgradeHouseWindow : public CWindow
{
public:
    static constexpr char kTemplate[] = "upgrade_house_window";

    explicit CUpgradeHouseWindow(CHouse& house);
    ~CUpgradeHouseWindow() override;

    void Refresh();
    bool IsPressed() const { return m_Pressed; }

private:
    void HandleEvent(const char* name, ob::gui::CBaseWidget* sender);
    void Upgrade();
    const CHouseLevel* NextLevel() const;

    CHouse* m_House; // not owned; used only while its alive token lasts
    std::weak_ptr<char> m_HouseAlive;
    bool m_Pressed = false;
};

} // namespace game
