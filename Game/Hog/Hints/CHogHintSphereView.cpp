/*
 * Sends particle trails from a start point to randomly picked HUD slots, then waits for the slot
 * highlights to go out. The constructor finds the HUD and its panel, adds the front widget and
 * lets SetUpFlights prepare one flight per picked slot. Update moves the flights on one shared
 * clock and steps m_Phase from 0 (flying) to 1 (highlights shown) and, once the lifetime is over,
 * to 2 (highlights fading). The front widget reads the flights through a raw pointer to the view,
 * which End cuts. With no HUD of the right kind there are no flights, and the first Update ends
 * the view.
 */
#include "Game/Hog/Hints/CHogHintSphereView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/HogHuds.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Services/GameClock.h"
#include "Game/Windows/Common/WidgetHelpers.h"

#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CRenderer.h"
#include "engine/gui/CBaseWidget.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace game
{

using ob::misc::FloatVector;

namespace
{

// By level 0, 1, 2.
const char* const kTrails[3][2] = {{"hint_sphere_trail03", "hint_sphere_trail"},
                                   {"hint_sphere_trail05", "hint_sphere_trail04"},
                                   {"hint_sphere_trail07", "hint_sphere_trail06"}};
const char* const kGlows[3] = {"hint_sphere_object_glow01", "hint_sphere_object_glow02",
                               "hint_sphere_object_glow03"};
const char* const kFlashes[3] = {"sphere_flash01", "sphere_flash02", "sphere_flash03"};

} // namespace

// ---- the front widget

CFrontWidget::CFrontWidget(CHogHintSphereView* view)
    : ob::gui::CWidget(ob::ShortString(), 0, 0u), m_View(view)
{
}

void CFrontWidget::Draw(ob::graphics::CRenderer& renderer)
{
    if (m_View == nullptr)
        return;
    for (const CHogHintSphereView::Flight& flight : m_View->GetFlights())
        for (const auto& particles : flight.particles)
            if (particles)
            {
                // The state is saved around each system so that what one sets in the renderer does
                // not carry over into the next.
                renderer.PushState();
                particles->Draw(renderer);
                renderer.PopState();
            }
}

// ---- the view

CHogHintSphereView::CHogHintSphereView(const ParamsT& params) : CHogHintView(params)
{
    m_Start = m_StartPoint;
    const int level = m_Hint != nullptr ? m_Hint->GetUpgradeLevel() : 0;
    // The level indexes the three-entry name tables, so a value outside 0 to 2 falls back to 0
    // instead of reading past them.
    m_Level = level >= 0 && level <= 2 ? level : 0;
    if (m_Window != nullptr)
    {
        ob::gui::CBaseWidget& window = m_Window->GetWidget();
        m_PanelList = window.FindChild(ob::ShortString("gui_hog_panel_list_widget"), true);
        // The cast gives null for a HUD of another kind, which is why the methods that use m_Hud
        // test it first.
        m_Hud = dynamic_cast<CHogHudShapes*>(m_Window->GetHud());
        if (ob::gui::CBaseWidget* buttons = FindChildWidget(window, "buttons_panel"))
            if (!buttons->GetChildren().empty() &&
                !buttons->GetChildren().front()->HasFlags(ob::gui::kWidgetPendingRemoval))
            {
                const FloatVector size = buttons->GetChildren().front()->GetSize();
                // Shifts the start by half the button's size: (100, 200) with a 160 x 120 button
                // becomes (180, 260).
                m_Start = {m_Start.x + size.x / 2.0f, m_Start.y + size.y / 2.0f};
            }
        m_Front = ob::misc::MakeRef<CFrontWidget>(this);
        m_Front->SetSize(window.GetSize().x, window.GetSize().y);
        window.AddChild(m_Front);
    }
    // Comes last because it reads m_Hud, m_PanelList, m_Start and m_Level.
    SetUpFlights();
}

CHogHintSphereView::~CHogHintSphereView()
{
    // A view that ended by itself has no front widget left; after Finish, or when the view goes
    // early, the widget is still there and must be cut loose here.
    if (m_Front)
        End();
}

void CHogHintSphereView::SetUpFlights()
{
    if (m_Hud == nullptr)
        return;
    std::vector<size_t> slots = m_Hud->GetFilledSlots();
    // Its own generator, seeded by the wall clock's whole seconds: the shared random source is not
    // disturbed, and two uses within one second shuffle alike.
    std::mt19937 random(static_cast<uint32_t>(WallClockSeconds()));
    std::shuffle(slots.begin(), slots.end(), random);
    const int32_t wanted =
        m_Hint != nullptr
            ? HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), m_Hint->GetUpgradeLevel()))
            : 0;
    // A negative count becomes 0 before the cast, since as size_t it would be huge. With obj_count
    // 3 and 2 filled slots, k is 2.
    const size_t k = std::min<size_t>(static_cast<size_t>(std::max(wanted, 0)), slots.size());
    const FloatVector panel = m_PanelList ? m_PanelList->GetAbsolutePosition(false) : FloatVector{0.0f, 0.0f};
    const float n = static_cast<float>(m_Hud->SlotCount());
    for (size_t i = 0; i < k; ++i)
    {
        Flight flight;
        flight.slot = slots[i];
        flight.start = flight.position = m_Start;
        // The row of n cells is centred in the panel and then shifted. With 5 slots, 1418 - 750 -
        // 80 = 588 is free and half of it is 294, so slot 2 has its centre at panel.x + 294 + 60 +
        // 340 + 75 = panel.x + 769 and panel.y + 145.
        flight.goal = {panel.x + (kPanelWidth - n * kCell - (n - 1.0f) * kGap) * 0.5f + kOffsetX +
                           (kCell + kGap) * static_cast<float>(flight.slot) + kCell * 0.5f,
                       panel.y + kOffsetY + kCell * 0.5f};
        const float dx = flight.goal.x - flight.start.x;
        const float dy = flight.goal.y - flight.start.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // A flight of no length gets a zero direction instead of a division by zero; its duration
        // is 0 as well, so it arrives on the first Update.
        flight.direction = length > 0.0f ? FloatVector{dx / length, dy / length} : FloatVector{0.0f, 0.0f};
        // At 1.366 pixels per ms, 683 pixels take about 500 ms.
        flight.duration = static_cast<int32_t>(length / kSpeed);
        for (int p = 0; p < 2; ++p)
        {
            flight.particles[p] = std::make_unique<ob::graphics::CParticleSystem>(
                ob::core::CTimeSystem::Instance().CreateTimer(nullptr));
            flight.particles[p]->Load(ob::ShortString(kTrails[m_Level][p]));
            flight.particles[p]->SetEmitterPosition(flight.position.x, flight.position.y);
        }
        m_Flights.push_back(std::move(flight));
    }
}

bool CHogHintSphereView::AnyHighlight() const
{
    if (m_Hud == nullptr)
        return false;
    // Looks at every slot of the HUD, not just those of this view's flights, so a flash started
    // elsewhere also keeps the view waiting.
    for (size_t i = 0; i < m_Hud->SlotCount(); ++i)
        if (const CHogHudShapes::SlotFlash* flash = m_Hud->Flash(i); flash != nullptr && flash->active)
            return true;
    return false;
}

void CHogHintSphereView::FadeHighlights()
{
    // StopSlotFlash leaves a slot alone that is not flashing or is already fading.
    if (m_Hud != nullptr)
        for (const Flight& flight : m_Flights)
            m_Hud->StopSlotFlash(flight.slot);
}

void CHogHintSphereView::Finish()
{
    FadeHighlights();
    m_Finished = true;
}

void CHogHintSphereView::End()
{
    if (m_Front)
    {
        // The window may keep the widget after it is marked for removal, even when the view is
        // gone, so its pointer to the view is cleared first.
        m_Front->Forget();
        if (m_Window != nullptr && m_Front->GetParent() == &m_Window->GetWidget())
            m_Front->SetFlags(ob::gui::kWidgetPendingRemoval);
        m_Front.reset();
    }
    m_Finished = true;
}

void CHogHintSphereView::Update()
{
    m_FlightTime += FrameStepMs();
    if (m_Phase == 0)
    {
        if (m_Flights.empty())
        {
            m_Phase = 1;
            m_EffectShown = true;
        }
        else
        {
            bool all = true;
            for (Flight& flight : m_Flights)
            {
                // The position is worked out from the start each frame, so rounding errors do not
                // add up along the way.
                if (!flight.arrived && m_FlightTime < flight.duration)
                    flight.position = {
                        flight.start.x + flight.direction.x * kSpeed * static_cast<float>(m_FlightTime),
                        flight.start.y + flight.direction.y * kSpeed * static_cast<float>(m_FlightTime)};
                else if (!flight.arrived)
                {
                    // The duration was cut to whole ms and a frame can overshoot it, so the exact
                    // goal is set here.
                    flight.position = flight.goal;
                    flight.arrived = true;
                    // The emission stops, but the system is still updated below and drawn by the
                    // front widget, so the trail need not vanish at once.
                    for (const auto& particles : flight.particles)
                        particles->SetEmission(0.0f);
                    if (m_Hud != nullptr)
                        m_Hud->StartSlotFlash(flight.slot, ob::ShortString(kFlashes[m_Level]),
                                              ob::ShortString(kGlows[m_Level]));
                }
                for (const auto& particles : flight.particles)
                    particles->SetEmitterPosition(flight.position.x, flight.position.y);
                all = all && flight.arrived;
            }
            if (all)
            {
                m_Phase = 1;
                m_EffectShown = true;
            }
        }
    }
    // The phases follow each other within one frame: a view with nothing to fly ends at once.
    if (m_Phase == 1)
    {
        // A lifetime that ran out during the flights is noticed only here, after the last arrival.
        if (HasTimer() && m_Lifetime == 0)
        {
            FadeHighlights();
            m_Phase = 2;
        }
        else if (!AnyHighlight())
            End();
    }
    if (m_Phase == 2 && !AnyHighlight())
        End();
    for (Flight& flight : m_Flights)
        for (const auto& particles : flight.particles)
        {
            const ob::core::CTimer* timer = particles->GetTimer();
            particles->Update(timer != nullptr ? timer->m_Delta : 0);
        }
}

} // namespace game
