/*
 * Runs the lamp through its phases in Update: kShow, kIdle, kDissolve, then kSettle, with
 * kTimedOut passed through within a single call. A rub, the end of the lifetime or a tap leads to
 * Release, which fills m_Selections, one entry per object to fly to. From then on UpdateSelections
 * moves each entry through its own states by m_FlightTime, and the view finishes when all of them
 * are done. Layout must follow each PlayLamp, because it sizes the lamp and the rub rectangle from
 * the loaded clip.
 */
#include "Game/Hog/Hints/CHogHintJinoLampView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogHintButton.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/Hints/HintViewHelpers.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Misc/Misc.h"

#include "engine/core/CTimeSystem.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "engine/misc/anim/CClipObject.h"
#include "qe/CSceneObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;
using ob::misc::IntVector;

namespace
{

FloatVector ScreenOf(CHogView* view)
{
    return view != nullptr ? view->GetCamera().m_ViewSize : FloatVector{2732.0f, 1536.0f};
}

bool Contains(const std::vector<qe::CSceneObject*>& objects, const qe::CSceneObject* object)
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

} // namespace

CHogHintJinoLampView::CHogHintJinoLampView(const ParamsT& params) : CHogHintView(params)
{
    // Without a hint the count stays 0: Release then makes no selections, and the view finishes in
    // the first dissolve step, since all_of is true for an empty map.
    if (m_Hint != nullptr)
        m_ObjectsAllowed =
            HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), m_Hint->GetUpgradeLevel()));
    m_RubClip.Load(ob::ShortString(kRubClip));
    m_RubClip.m_Color = {255, 255, 255, 0};
    m_RubClip.ResumeAll();
    PlayLamp(kShowClip);
    m_BackClip.Load(ob::ShortString(kBackClip));
    m_BackClip.ResumeAll();
    m_BackClip.m_Color.a = 0;
    Layout();
    // Undone when the lamp dissolves, and again in the destructor in case the view goes before
    // that.
    if (m_Window != nullptr)
        m_Window->SetTapsNotJudged(true);
    if (m_SceneView != nullptr)
        m_SceneView->ResetAndLockCamera();
}

CHogHintJinoLampView::~CHogHintJinoLampView()
{
    if (m_Window == nullptr)
        return;
    m_Window->SetTapsNotJudged(false);
    ShowTimerImageForActiveView(m_Window);
}

void CHogHintJinoLampView::PlayLamp(const char* clip)
{
    m_Lamp.ClearAll();
    m_Lamp.Load(ob::ShortString(clip));
    m_Lamp.ResumeAll();
}

void CHogHintJinoLampView::Layout()
{
    const FloatVector screen = ScreenOf(m_SceneView);
    const IntVector home{static_cast<int32_t>(screen.x) / 2,
                         static_cast<int32_t>(screen.y) * kLampHeightPercent / 100};
    m_LampPosition = m_SceneView != nullptr ? m_SceneView->ScreenToStartSceneI(home) : home;
    const FloatVector at{static_cast<float>(m_LampPosition.x), static_cast<float>(m_LampPosition.y)};
    m_Lamp.SetPosition(at);
    // The size is built from the clip's own m_Rect, so repeated layouts do not enlarge the lamp
    // further. m_LampSize is read after it, as the rub rectangle needs the scaled size.
    m_Lamp.SetScale({m_Lamp.m_Rect.w * kLampScale, m_Lamp.m_Rect.h * kLampScale});
    m_LampSize = {static_cast<int32_t>(m_Lamp.m_Size.x), static_cast<int32_t>(m_Lamp.m_Size.y)};
    m_RubClip.SetPosition(at);
    m_RubClip.SetScale({m_RubClip.m_Rect.w * kLampScale, m_RubClip.m_Rect.h * kLampScale});

    const auto left = static_cast<float>(m_LampPosition.x - m_LampSize.x / 2);
    const auto top = static_cast<float>(m_LampPosition.y - m_LampSize.y / 2);
    const auto w = static_cast<float>(m_LampSize.x);
    const auto h = static_cast<float>(m_LampSize.y);
    // A lamp 1000 wide gives a rub rectangle from 300 to 700 inside it. The min and fabs below
    // keep the corner top-left and the size from going negative even for an inset above 50.
    const float x1 = left + w * kRubInset / 100.0f;
    const float x2 = left + w - w * kRubInset / 100.0f;
    const float y1 = top + h * kRubInset / 100.0f;
    const float y2 = top + h - h * kRubInset / 100.0f;
    m_RubCorner = {std::min(x1, x2), std::min(y1, y2)};
    m_RubSize = {std::fabs(x2 - x1), std::fabs(y2 - y1)};
    m_Rub.SetRect(m_RubCorner.x, m_RubCorner.y, m_RubSize.x, m_RubSize.y);

    m_BackClip.SetScale(screen);
    m_BackClip.SetPosition({static_cast<float>(static_cast<int32_t>(screen.x) / 2),
                            static_cast<float>(static_cast<int32_t>(screen.y) / 2)});
}

void CHogHintJinoLampView::Release()
{
    // The reason is read from m_Phase, so the log must be written before the phase changes.
    ob::diag::CLog::Instance().Write("hint", 1, "The lamp is released (%s)",
                                     m_Phase == kTimedOut                 ? "its time is up"
                                     : m_Rub.GetActiveTime() > kRubLength ? "rubbed"
                                                                          : "tapped");
    m_EffectShown = true;
    if (const ob::gui::WidgetPtr timer = TimerImage(m_Window))
        timer->SetFlags(ob::gui::kWidgetHidden);
    m_Phase = kDissolve;
    m_PhaseTime = 0;
    m_FlightTime = 0;
    PlayLamp(kDissolveClip);
    m_DissolveLength = GetClipLength(m_Lamp);
    Layout();
    const auto lx = static_cast<float>(m_LampPosition.x);
    const auto ly = static_cast<float>(m_LampPosition.y);
    // One speed for all trails, in scene units per ms: the lamp's distance from the scene's origin
    // is covered in 500 ms. A lamp at (1366, 768) is about 1567 away, which gives 3.13, so an
    // object 940 units off is reached after about 300 ms.
    m_Speed = std::sqrt(lx * lx + ly * ly) / 500.0f;

    const std::vector<qe::CSceneObject*> asked = AskedSingleObjects(m_Mechanics);
    // A negative count becomes 0 before the cast, which would turn it into a huge number.
    const size_t allowed = static_cast<size_t>(std::max(m_ObjectsAllowed, 0));
    for (size_t i = 0; i < asked.size() && i < allowed; ++i)
    {
        qe::CSceneObject* object = asked[i];
        // An object listed twice gets one trail, but its repeat still uses up a place in the
        // count.
        if (m_Selections.count(object) != 0)
            continue;
        auto selection = std::make_shared<SelectionT>();
        selection->object = object;
        selection->start = selection->position = {lx, ly};
        GetObjectMarkFrame(object, selection->goal, selection->hintSize);
        const FloatVector delta{selection->goal.x - lx, selection->goal.y - ly};
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        // An object right at the lamp gets a zero direction instead of a division by zero, and
        // with distance 0 it is reached in the first step.
        selection->direction =
            length > 0.0f ? FloatVector{delta.x / length, delta.y / length} : FloatVector{};
        selection->distance = static_cast<int32_t>(length);
        for (size_t k = 0; k < 3; ++k)
        {
            selection->particles[k] = std::make_unique<ob::graphics::CParticleSystem>(
                ob::core::CTimeSystem::Instance().CreateTimer(nullptr));
            selection->particles[k]->Load(ob::ShortString(kParticles[k]));
            selection->particles[k]->SetEmitterPosition(lx, ly);
        }
        m_Selections.emplace(object, std::move(selection));
        ob::diag::CLog::Instance().Write("hint", 1, "The lamp's smoke flies to '%s'",
                                         object != nullptr ? object->GetName().c_str() : "");
    }
}

void CHogHintJinoLampView::Update()
{
    const int32_t dt = FrameStepMs();
    if (m_Phase == kShow)
    {
        m_PhaseTime += dt;
        // Rises from 0 to 255 over kBackFadeMs: 250 ms gives 127. The clamp covers a frame that
        // overshoots.
        m_BackClip.m_Color.a = static_cast<int16_t>(std::min(255, m_PhaseTime * 255 / kBackFadeMs));
        if (m_PhaseTime > kShowMs)
        {
            m_Phase = kIdle;
            PlayLamp(kIdleClip);
            Layout();
        }
    }
    else if (m_Phase == kIdle)
    {
        const int32_t rubbed = m_Rub.GetActiveTime();
        m_RubClip.m_Color.a =
            static_cast<int16_t>(std::min<int64_t>(255, int64_t{rubbed} * 255 / kRubLength));
        m_RubClip.Update();
        m_Rub.Update();
        // kRubLength is 1, so the active time must reach 2. A rub is checked before the lifetime
        // and wins when both happen in one frame.
        if (m_Rub.GetActiveTime() > kRubLength)
            Release();
        else if (m_Lifetime == 0)
        {
            m_Phase = kTimedOut;
            m_PhaseTime = 0;
        }
    }
    // kTimedOut lasts no longer than this: it tells Release which reason to log. The checks below
    // are not chained with else, so the dissolve starts in the same frame.
    if (m_Phase == kTimedOut)
        Release();
    if (m_Phase == kDissolve)
    {
        if (m_Window != nullptr)
            m_Window->SetTapsNotJudged(false);
        m_PhaseTime += dt;
        m_BackClip.m_Color.a = static_cast<int16_t>(255 - std::min(255, m_PhaseTime * 255 / kBackFadeMs));
        if (m_PhaseTime >= m_DissolveLength)
        {
            m_Phase = kSettle;
            if (m_SceneView != nullptr)
                m_SceneView->RefreshCameraLock();
        }
    }
    if (m_Phase == kDissolve || m_Phase == kSettle)
    {
        m_FlightTime += dt;
        UpdateSelections();
        if (std::all_of(m_Selections.begin(), m_Selections.end(),
                        [](const auto& entry) { return entry.second->state == SelectionT::kDone; }))
            m_Finished = true;
    }
    m_Lamp.Update();
    m_BackClip.Update();
}

void CHogHintJinoLampView::UpdateSelections()
{
    const int32_t dt = FrameStepMs();
    const std::vector<qe::CSceneObject*> asked = AskedSingleObjects(m_Mechanics);
    for (auto& [object, selection] : m_Selections)
    {
        SelectionT& s = *selection;
        if (s.state != SelectionT::kFlying)
            s.clip.Update();
        if (s.state == SelectionT::kFlying)
        {
            // The position is worked out from the whole flight time, not added up frame by frame.
            // At speed 3, 100 ms make 300 units: short of a distance of 400, but past one of 250,
            // where the trail is set on the goal itself.
            const float travelled = m_Speed * static_cast<float>(m_FlightTime);
            if (travelled < static_cast<float>(s.distance))
            {
                s.position = {s.start.x + s.direction.x * travelled, s.start.y + s.direction.y * travelled};
                for (auto& system : s.particles)
                    system->SetEmitterPosition(s.position.x, s.position.y);
            }
            else
            {
                s.state = SelectionT::kShown;
                s.position = s.goal;
                for (auto& system : s.particles)
                    system->SetEmission(0.0f);
                s.clip.Load(ob::ShortString(kSelectionClip));
                s.clip.SetPosition(s.goal);
                s.clip.SetScale(s.hintSize);
                s.clip.ResumeAll();
            }
        }
        for (auto& system : s.particles)
        {
            const ob::core::CTimer* timer = system->GetTimer();
            system->Update(timer != nullptr ? timer->m_Delta : 0);
        }
        // Comes before the dissolve is started below, so a new timeLeft is first reduced in the
        // next frame.
        if (s.state == SelectionT::kDissolving)
        {
            s.timeLeft -= dt;
            if (s.timeLeft < 0)
            {
                s.state = SelectionT::kDone;
                s.clip.ClearAll();
            }
        }
        // The object is no longer asked for. A trail still in flight ends without a selection; one
        // that has arrived, even in this step, dissolves.
        if ((s.state == SelectionT::kFlying || s.state == SelectionT::kShown) && !Contains(asked, s.object))
        {
            if (s.state == SelectionT::kFlying)
            {
                s.state = SelectionT::kDone;
                for (auto& system : s.particles)
                    system->SetEmission(0.0f);
            }
            else
            {
                // Read before Load replaces the clip, so that the dissolve plays in the same place
                // and size.
                const FloatVector at = s.clip.m_Position;
                const FloatVector size = s.clip.m_Size;
                s.clip.Load(ob::ShortString(kSelectionDissolveClip));
                s.clip.SetPosition(at);
                s.clip.SetScale(size);
                s.clip.ResumeAll();
                // A clip of 600 ms is given 1000, one of 1800 keeps 1800.
                s.timeLeft = std::max(kSelectionMinMs, GetClipLength(s.clip));
                s.state = SelectionT::kDissolving;
            }
        }
    }
}

void CHogHintJinoLampView::Draw(ob::graphics::CRenderer& renderer)
{
    m_BackClip.Draw(renderer);
    if (!PushSceneTransform(renderer))
        return;
    m_Lamp.Draw(renderer);
    if (m_Phase == kIdle)
        m_RubClip.Draw(renderer);
    for (auto& [object, selection] : m_Selections)
    {
        for (auto& system : selection->particles)
            system->Draw(renderer);
        if (selection->state == SelectionT::kShown || selection->state == SelectionT::kDissolving)
            selection->clip.Draw(renderer);
    }
    renderer.PopTransform();
}

bool CHogHintJinoLampView::OnDragBegin(const IntVector&)
{
    // Drags are taken anywhere on the screen until the lamp dissolves; OnDragMove uses them for
    // rubbing in kIdle alone.
    return m_Phase != kDissolve && m_Phase != kSettle;
}

bool CHogHintJinoLampView::OnDragMove(const IntVector& point)
{
    // The rub rectangle lies in the scene, where the lamp is.
    if (m_Phase == kIdle)
        m_Rub.OnPointer(m_SceneView != nullptr ? m_SceneView->ScreenToSceneI(point) : point);
    return m_Phase != kDissolve && m_Phase != kSettle;
}

bool CHogHintJinoLampView::OnDragEnd(const IntVector&)
{
    return m_Phase != kDissolve && m_Phase != kSettle;
}

bool CHogHintJinoLampView::OnTap(const IntVector&, int32_t)
{
    if (m_Phase != kShow && m_Phase != kIdle)
        return false;
    // Release sets up the dissolve; the trails start moving in the next Update.
    Release();
    return true;
}

void CHogHintJinoLampView::SetPaused(bool paused)
{
    if (paused)
        m_Lamp.PauseAll();
    else
        m_Lamp.ResumeAll();
}

} // namespace game
