/*
 * Shows an event's stored energy and counts down to the next unit while nothing is stored. The
 * constructor fills the texts and looks up the countdown widgets; Update then re-reads the shared
 * house data and passes it with the schedule's server time to ComputeCountdown, whose result
 * RunCountdown draws. m_ProgressTime doubles as the switch: once it is null, Update does no more
 * than the base's update.
 */
#include "Game/Events/Windows/CEventEnergyHouseInfoWindow.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include <algorithm>
#include <climits>
#include <string_view>

namespace game
{

CEventEnergyHouseInfoWindow::CEventEnergyHouseInfoWindow(std::shared_ptr<const EventEnergyHouseData> data)
    : m_Data(std::move(data))
{
    LoadWindowTemplate(kLayout, kLayout);
    // Missing data counts as an empty house, so the window still opens, with 0 as its energy
    // value.
    m_Empty = m_Data == nullptr || m_Data->m_Stored <= 0;
    SetPartText(*this, "desc_building", m_Empty ? u"$3721" : u"$3847");
    SetPartText(*this, "energy_value", ToWStringInt(m_Data != nullptr ? m_Data->m_Warehouse : 0));
    m_ProgressTime = FindChildWidget(*this, "progress_time");
    m_ProgressBar = FindChildWidget(*this, "progress_bar");
    if (m_Empty)
        SetWidgetHidden(FindChildWidget(*this, "mode_house_empty"), false);
    LayOut(*this);
}

CEventEnergyHouseInfoWindow::~CEventEnergyHouseInfoWindow() = default;

void CEventEnergyHouseInfoWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    if (sender->GetName().View() == "close_button")
    {
        SetResult(0);
        Close();
    }
}

void CEventEnergyHouseInfoWindow::Update()
{
    CWindow::Update();
    if (m_ProgressTime == nullptr)
        return;
    // Evaluated again on each update because the data is shared and may have gained energy since
    // the window opened.
    m_Empty = m_Data == nullptr || m_Data->m_Stored < 1;
    if (!m_Empty)
    {
        SetWidgetHidden(FindChildWidget(*this, "mode_house_empty"), true);
        // Dropping the pointer makes the stop final: a house emptied later does not restart the
        // countdown in this window.
        m_ProgressTime = nullptr;
        return;
    }
    RunCountdown();
}

CEventEnergyHouseInfoWindow::Countdown
CEventEnergyHouseInfoWindow::ComputeCountdown(const EventEnergyHouseData& data, int64_t serverTime)
{
    Countdown countdown;
    // m_EndTime is taken as the moment the last of m_MaxValue units is due, so the next one is due
    // m_MaxValue - 1 ticks earlier. With end 1000, maximum 5, tick 100 and server time 570 that is
    // 1000 - 400 - 570 = 30 left, and 30 percent of the tick. A moment already past gives 0.
    countdown.left = std::max<int64_t>(
        0, data.m_EndTime - (static_cast<int64_t>(data.m_MaxValue) - 1) * data.m_TickTime - serverTime);
    // A zero tick would divide by zero, so it yields 0 percent; the clamp below covers a remainder
    // longer than one tick.
    countdown.percent = data.m_TickTime != 0 ? countdown.left * 100 / data.m_TickTime : 0;
    countdown.percent = std::clamp<int64_t>(countdown.percent, 0, 100);
    return countdown;
}

void CEventEnergyHouseInfoWindow::RunCountdown()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    if (schedule == nullptr || m_Data == nullptr)
        return;
    const Countdown countdown = ComputeCountdown(*m_Data, schedule->GetServerTime());
    // The bar grows as the remaining share falls: 30 percent left gives (100 - 30) * 160 / 100 =
    // 112 wide, and 0 gives the full 160.
    if (m_ProgressBar != nullptr && !m_ProgressBar->HasFlags(ob::gui::kWidgetPendingRemoval))
        m_ProgressBar->SetSize(static_cast<float>((100 - countdown.percent) * kBarWidth / 100),
                               m_ProgressBar->GetSize().y);
    if (!m_ProgressTime->HasFlags(ob::gui::kWidgetPendingRemoval))
        SetPartText(*this, "progress_time",
                    FormatHms(static_cast<int32_t>(std::min<int64_t>(countdown.left, INT32_MAX))));
}

} // namespace game
