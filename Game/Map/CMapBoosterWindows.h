#pragma once
// The map boosters on screen: the button of an owned booster in a services list, and the info
// window that describes a booster, counts down a running one and starts an owned one. Both share
// the booster with its manager, so they stay valid when the manager lets it go.

#include "Game/Map/CMapBoosters.h"
#include "Game/Windows/Base/CWindow.h"
#include "engine/gui/CWidget.h"

#include <cstdint>
#include <memory>

namespace game
{

// The booster's services-list button: the GUI template its "button" names, with "start" shown while
// it waits and "timer" while it runs.
class CMapBoosterButtonWidget : public ob::gui::CWidget
{
public:
    explicit CMapBoosterButtonWidget(std::shared_ptr<CMapBooster> booster);

    // Refreshes only when the running flag differs from the one shown last.
    void Update() override;
    void Refresh();

    const std::shared_ptr<CMapBooster>& GetBooster() const { return m_Booster; }

private:
    std::shared_ptr<CMapBooster> m_Booster;
    bool m_ShownRunning = false;
};

class CMapBoosterInfoWindow : public CWindow
{
public:
    static constexpr const char* kTemplate = "map_booster_info_window";
    static constexpr int32_t kBarWidth = 160;

    explicit CMapBoosterInfoWindow(std::shared_ptr<CMapBooster> booster);

    // Which widgets show for the running flag and the quantity.
    void Refresh();
    // Counts a running booster down; once it has stopped, refreshes.
    void Update() override;
    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;

    const std::shared_ptr<CMapBooster>& GetBooster() const { return m_Booster; }

    // (100 − the per cent left) × 160 / 100; a duration of 0 or below gives the full bar.
    static int32_t BarWidthFor(int64_t remaining, int32_t duration);

private:
    void FindCountdown();

    std::shared_ptr<CMapBooster> m_Booster;
    ob::gui::CBaseWidget* m_ProgressTime = nullptr;
    ob::gui::CBaseWidget* m_ProgressBar = nullptr;
};

} // namespace game
