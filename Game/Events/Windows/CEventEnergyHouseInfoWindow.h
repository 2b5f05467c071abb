#pragma once
// game::CEventEnergyHouseInfoWindow ("description_box_resource_window"): the event's energy house
// when it cannot be collected. While the house is empty it counts down to its next unit of energy;
// once energy is stored the countdown stops for good.

#include "Game/Windows/Base/CWindow.h"

#include <cstdint>
#include <memory>

namespace game
{

struct EventEnergyHouseData;

class CEventEnergyHouseInfoWindow : public CWindow
{
public:
    static constexpr const char* kLayout = "description_box_resource_window";
    static constexpr int32_t kBarWidth = 160;

    explicit CEventEnergyHouseInfoWindow(std::shared_ptr<const EventEnergyHouseData> data);
    ~CEventEnergyHouseInfoWindow() override;

    void OnEvent(const char* name, ob::gui::CBaseWidget* sender) override;
    void Update() override;

    // Seconds until the next unit at that server time, and the share of the tick still to run.
    struct Countdown
    {
        int64_t left = 0;
        int64_t percent = 0;
    };
    static Countdown ComputeCountdown(const EventEnergyHouseData& data, int64_t serverTime);

private:
    void RunCountdown();

    // Null once the house holds energy.
    ob::gui::CBaseWidget* m_ProgressTime = nullptr;
    ob::gui::CBaseWidget* m_ProgressBar = nullptr;
    std::shared_ptr<const EventEnergyHouseData> m_Data;
    bool m_Empty = false;
};

} // namespace game
