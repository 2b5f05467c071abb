/*
 * Counts down a building's remaining work and turns the player's press into a result code. The
 * constructor fills in the icon, title and first price, and Update rewrites the time and price
 * from the building's progress while its alive token holds. When progress reaches 1, Update
 * switches the window once to its close-only form.
 */
#include "Game/Map/Windows/Buildings/CBoostWindow.h"

#include "Game/Map/Building.h"
#include "Game/Map/Windows/Buildings/BuildingWindowParts.h"
#include "Game/Windows/Base/WindowParts.h"

namespace game
{

CBoostWindow::CBoostWindow(Building& building)
    : m_Building(&building), m_BuildingAlive(building.GetAliveToken())
{
    LoadWindowTemplate(kTemplate, kTemplate);
    FitLabelBoxToText(*this, "title_image");
    SetPartImage(*this, "avatar", building.GetIcon());
    SetPartText(*this, "title_label", building.GetTitle());
    SetPartText(*this, "price", ToWStringInt(building.GetBoostCost()));
}

int32_t CBoostWindow::SecondsLeft(int32_t buildTimeMs, float progress)
{
    // For example, 90000 ms at progress 0.25 leaves 67.5 seconds, cut to 67 and shown as 0 hours,
    // 1 minute and 7 seconds.
    const float seconds = static_cast<float>(buildTimeMs) * (1.0f - progress) * 0.001f;
    // This also turns a negative rest, from a progress above 1, into 0.
    return seconds < 1.0f ? 0 : static_cast<int32_t>(seconds);
}

void CBoostWindow::Update()
{
    CWindow::Update();
    // The building is gone, so its pointer must not be used; the last time and price stay on show.
    if (m_BuildingAlive.expired())
        return;
    const float progress = m_Building->GetProgress();
    const int32_t s = SecondsLeft(m_Building->GetBuildTime(), progress);
    SetPartText(*this, "hours", ToWStringInt(s / 3600));
    SetPartText(*this, "minutes", ToWStringInt(s % 3600 / 60));
    SetPartText(*this, "seconds", ToWStringInt(s % 60));
    SetPartText(*this, "price", ToWStringInt(m_Building->GetBoostCost()));
    ob::gui::CBaseWidget* close = FindChildWidget(*this, "close_button");
    // The switch waits for finished work and needs a close button that is still disabled; the
    // member keeps it from running twice.
    if (progress < 1.0f || close == nullptr || !building_windows::IsWidgetDisabled(close) || m_CloseOnly)
        return;
    m_CloseOnly = true;
    SetWidgetDisabled(close, false);
    SetWidgetHidden(close, false);
    for (const char* name : {"continue_button", "end_button"})
    {
        ob::gui::CBaseWidget* button = FindChildWidget(*this, name);
        SetWidgetHidden(button, true);
        SetWidgetDisabled(button, true);
    }
    SetWidgetHidden(FindChildWidget(*this, "desc_1"), true);
    SetWidgetHidden(FindChildWidget(*this, "desc"), true);
    SetWidgetHidden(FindChildWidget(*this, "desc_2"), false);
    // The visible parts have changed, so the window is laid out again after all of them are set.
    LayOut(*this);
}

void CBoostWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    const std::string_view pressed = sender->GetName().View();
    if (pressed == "continue_button")
    {
        SetResult(1);
        PlayCloseEffect();
    }
    else if (pressed == "close_button" || pressed == "end_button")
    {
        SetResult(0);
        PlayCloseEffect();
    }
}

} // namespace game
