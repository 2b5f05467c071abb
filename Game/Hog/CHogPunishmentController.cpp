/*
 * Detects bursts of missed taps from the times of the latest misses and, as a separate step left
 * to the caller, opens the punishment window.
 */
#include "Game/Hog/CHogPunishmentController.h"

#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/HogPunishmentWindows.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/diag/CLog.h"

namespace game
{

CHogPunishmentController::CHogPunishmentController(IHogWindow& window)
    : CHogPunishmentController(window, !IsNotPhoneProfile())
{
}

CHogPunishmentController::CHogPunishmentController(IHogWindow& window, bool phoneProfile)
    : m_Window(window), m_Phone(phoneProfile)
{
}

bool CHogPunishmentController::OnTapGesture()
{
    const int32_t misses = m_Phone ? kPhoneMisses : kDesktopMisses;
    const int32_t span = misses * kMissSpanMs;
    const int32_t now = m_Window.GetApplicationTimeMs();
    ob::diag::CLog::Instance().Write("CHogPunishmentController::OnTapGesture()", 3, "app time = %d", now);
    m_Taps.push_back(now);
    if (m_Taps.size() < static_cast<size_t>(misses))
        return false;
    // Here the queue holds exactly N times, so front to back spans the last N misses. On desktop,
    // misses at 0, 700, 1500, 2200 and 3000 ms span 3000 and punish; with the last at 3001 they
    // don't, and only the oldest is dropped.
    if (m_Taps.back() - m_Taps.front() <= span)
    {
        m_Taps.clear();
        return true;
    }
    while (m_Taps.size() >= static_cast<size_t>(misses))
        m_Taps.pop_front();
    return false;
}

void StartHogPunishment(IHogWindow& window, const HogDescription& description)
{
    ob::diag::CLog::Instance().Write("Punish", 1, "Start Punish");
    ob::gui::WindowPtr punishment =
        Service<IHogPunishmentWindows>()->CreatePunishmentWindow(window, description);
    // When the service makes no window, nothing is shown.
    if (punishment)
        window.ShowModalChild(punishment);
}

} // namespace game
