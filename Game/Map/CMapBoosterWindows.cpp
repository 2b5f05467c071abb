/*
 * Shows a booster as a services-list button and as an info window, and opens that window over the
 * event or map window. Both widgets hold the booster by shared pointer and poll its running flag
 * in their per-frame Update, so a start or stop shows without a signal. Refresh switches between
 * the waiting and the running widgets, while Update writes the changing time. Pressing start in
 * the window activates the booster and closes the window.
 */
#include "Game/Map/CMapBoosterWindows.h"

#include "Game/Map/Building.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/EventScreen.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/MapScreen.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Base/MessageBoxes.h"
#include "Game/Windows/Base/WindowParts.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CButtonWidget.h"
#include "engine/gui/CImageWidget.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <algorithm>
#include <string_view>

namespace game
{

// The base class is initialized before m_Booster, so the name is read from the parameter before it
// is moved from. A null booster gives an unnamed widget.
CMapBoosterButtonWidget::CMapBoosterButtonWidget(std::shared_ptr<CMapBooster> booster)
    : ob::gui::CWidget(ob::ShortString(booster ? booster->m_Button.c_str() : ""), 0, 0u),
      m_Booster(std::move(booster))
{
    // The template is a GUI asset of its name, loaded on first use as the column's other buttons are.
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance();
        manager != nullptr && m_Booster && !m_Booster->m_Button.Empty())
        manager->LoadAsset(m_Booster->m_Button);
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    // A missing template is reported, but the widget stays usable: the later lookups of its
    // children are by name.
    if (m_Booster && (factory == nullptr || !factory->ApplyTemplate(m_Booster->m_Button, this)))
        ob::diag::ShowMessage(1, "game", "Booster button template '%s' is missing",
                              m_Booster->m_Button.c_str());
    m_ShownRunning = m_Booster && m_Booster->active;
    Refresh();
}

// Exactly one of the two parts is meant to show; a null booster counts as waiting. Recording the
// flag here keeps Update from refreshing again until it changes.
void CMapBoosterButtonWidget::Refresh()
{
    const bool running = m_Booster && m_Booster->active;
    SetWidgetHidden(FindChildWidget(*this, "start"), running);
    SetWidgetHidden(FindChildWidget(*this, "timer"), !running);
    m_ShownRunning = running;
}

void CMapBoosterButtonWidget::Update()
{
    ob::gui::CWidget::Update();
    if (m_Booster && m_Booster->active != m_ShownRunning)
        Refresh();
    // Rewritten on each update while the booster runs; a template without a "timer" part is simply
    // left alone.
    if (m_Booster && m_Booster->active)
        if (FindChildWidget(*this, "timer") != nullptr)
            SetPartText(*this, "timer", FormatHms(static_cast<int32_t>(m_Booster->GetRemaining())));
}

// A booster that its manager no longer lists finds no shared pointer to itself, and then no window
// opens.
void CMapBooster::ShowInfoWindow()
{
    // The window shares the booster with its manager.
    std::shared_ptr<CMapBooster> self;
    for (const std::shared_ptr<CMapBooster>& booster : m_Manager.GetBoosters())
        if (booster.get() == this)
            self = booster;
    // The event window takes precedence as parent, with the map window as the fallback. With
    // neither, the request is dropped.
    ob::gui::CWindow* parent = Service<IEventScreen>()->GetEventWindow();
    if (parent == nullptr)
        if (const std::shared_ptr<IWindowHandle> map = Service<IMapScreen>()->Window())
            parent = map->GetWindow();
    if (self && parent != nullptr)
        QueueCenteredWindow<CMapBoosterInfoWindow>(*parent, self);
}

CMapBoosterInfoWindow::CMapBoosterInfoWindow(std::shared_ptr<CMapBooster> booster)
    : m_Booster(std::move(booster))
{
    // The template comes first, since the part lookups below search the widgets it creates.
    LoadWindowTemplate(kTemplate, kTemplate);
    if (!m_Booster)
        return;
    SetPartText(*this, "title", MapString(m_Booster->m_Title));
    SetPartText(*this, "desc", m_Booster->GetDescription());
    SetPartImage(*this, "icon", m_Booster->m_Image);
    // The template's own text stays as a prefix and the duration is appended to it. This belongs
    // in the constructor, because repeating it would append again.
    if (auto* duration = FindWindowPart<ob::gui::CLabelWidget>(*this, "duration_value"))
        duration->SetText(duration->GetText() + u"  " + FormatDaysHours(m_Booster->m_Duration));
    // Looked up only for a running booster. For a waiting one both pointers stay null, which makes
    // Update return early.
    if (m_Booster->active)
        FindCountdown();
    Refresh();
}

void CMapBoosterInfoWindow::FindCountdown()
{
    m_ProgressTime = FindWindowPart<ob::gui::CBaseWidget>(*this, "progress_time");
    m_ProgressBar = FindWindowPart<ob::gui::CBaseWidget>(*this, "progress_bar");
}

// The duration and start button show while the booster waits, the time left and OK button while it
// runs. The counter appears from a quantity of 2, and at 0 the start button is disabled.
void CMapBoosterInfoWindow::Refresh()
{
    if (!m_Booster)
        return;
    const bool running = m_Booster->active;
    SetWidgetHidden(FindChildWidget(*this, "duration"), running);
    SetWidgetHidden(FindChildWidget(*this, "start_button"), running);
    SetWidgetHidden(FindChildWidget(*this, "timeleft"), !running);
    SetWidgetHidden(FindChildWidget(*this, "ok_button"), !running);
    const int32_t quantity = m_Booster->GetQuantity();
    SetWidgetHidden(FindChildWidget(*this, "counter"), quantity < 2);
    if (quantity >= 2)
        SetPartText(*this, "counter_value", ToWStringInt(quantity));
    if (auto* start = dynamic_cast<ob::gui::CButtonWidget*>(FindChildWidget(*this, "start_button")))
        start->SetDisabled(quantity == 0);
}

// The bar fills as time passes, in whole per cent. With 45 of 60 seconds left, pct is 75 and the
// width (100 - 75) * 160 / 100 = 40.
int32_t CMapBoosterInfoWindow::BarWidthFor(int64_t remaining, int32_t duration)
{
    // A duration of 0 or below has nothing left to count.
    if (duration <= 0)
        return kBarWidth;
    // Limiting the time first bounds the product below and keeps the percentage between 0 and 100.
    remaining = std::clamp<int64_t>(remaining, 0, duration);
    const int64_t pct = std::clamp<int64_t>(remaining * 100 / duration, 0, 100);
    return static_cast<int32_t>((100 - pct) * kBarWidth / 100);
}

void CMapBoosterInfoWindow::Update()
{
    CWindow::Update();
    if (!m_Booster || (m_ProgressTime == nullptr && m_ProgressBar == nullptr))
        return;
    // Clearing the pointers makes this branch run once: the next Update stops at the check above.
    if (!m_Booster->active)
    {
        m_ProgressTime = nullptr;
        m_ProgressBar = nullptr;
        Refresh();
        return;
    }
    // The duration is tested first because std::clamp needs its upper bound to be no lower than
    // its lower one.
    const int64_t remaining = m_Booster->m_Duration > 0
                                  ? std::clamp<int64_t>(m_Booster->GetRemaining(), 0, m_Booster->m_Duration)
                                  : 0;
    // Only the width changes; the height is read back from the widget.
    if (m_ProgressBar != nullptr)
        m_ProgressBar->SetSize(static_cast<float>(BarWidthFor(remaining, m_Booster->m_Duration)),
                               m_ProgressBar->GetSize().y);
    if (auto* label = dynamic_cast<ob::gui::CLabelWidget*>(m_ProgressTime))
        label->SetText(FormatHms(static_cast<int32_t>(remaining)));
}

void CMapBoosterInfoWindow::OnEvent(const char* name, ob::gui::CBaseWidget* sender)
{
    CWindow::OnEvent(name, sender);
    if (sender == nullptr || std::string_view(name) != "pressed")
        return;
    // The press of any other button skips this block and just closes the window.
    if (m_Booster && sender->GetName().View() == "start_button")
    {
        // The energy booster acts on the current event, so without one the player gets a message,
        // nothing is activated and the window stays open.
        if (m_Booster->id == kMapBoosterEnergyId && Service<IEventsSchedule>()->GetCurrentEvent() == nullptr)
        {
            ShowMessageBox(*this, u"$5884", 0, false);
            return;
        }
        m_Booster->Activate();
    }
    PlayCloseEffect();
}

} // namespace game
