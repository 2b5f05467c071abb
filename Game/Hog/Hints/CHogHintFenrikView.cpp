/*
 * Flies a particle trail through the scene from one target to the next and leaves a mark clip on
 * each. Update moves the trail along the current segment, and on arrival NextTarget picks another
 * object or stops the flight. The base class owns the flight, the marks and the ending, while the
 * two derived views decide through GetTargets which objects qualify. The view ends only when the
 * flight is over, the marks are gone and the last particle has died.
 */
#include "Game/Hog/Hints/CHogHintFenrikView.h"

#include "Game/Economy/CHogHint.h"
#include "Game/Hog/CHogMechMultiObjects.h"
#include "Game/Hog/CHogMechSingleObjects.h"
#include "Game/Hog/CHogView.h"
#include "Game/Hog/IHogWindow.h"
#include "Game/Services/RandomSource.h"
#include "Game/Services/ServiceRegistry.h"
#include "engine/core/CTimeSystem.h"
#include "engine/graphics/CRenderer.h"
#include "engine/graphics/CViewCamera.h"
#include "engine/gui/CBaseWidget.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CClipObject.h"

#include <algorithm>
#include <cmath>

namespace game
{

using ob::misc::FloatVector;

namespace
{

// Each system gets a timer of its own, and Update reads the step from it.
std::unique_ptr<ob::graphics::CParticleSystem> MakeTrail(const char* name)
{
    auto system = std::make_unique<ob::graphics::CParticleSystem>(
        ob::core::CTimeSystem::Instance().CreateTimer(nullptr));
    system->Load(ob::ShortString(name));
    return system;
}

} // namespace

CHogHintFenrikView::CHogHintFenrikView(const ParamsT& params) : CHogHintView(params)
{
    if (m_Hint != nullptr)
        m_VisitsLeft =
            HintParamToInt(m_Hint->GetParam(ob::ShortString("obj_count"), m_Hint->GetUpgradeLevel()));
    m_Trail[0] = MakeTrail(kSmokeParticles);
    m_Trail[1] = MakeTrail(kSmoke2Particles);
    m_Trail[2] = MakeTrail(kSparksParticles);
    // The start point is stored as the target because NextTarget begins each segment where the
    // last target was.
    if (m_SceneView != nullptr)
        m_Target = m_SceneView->ScreenToStartSceneF(m_StartPoint);
    m_EffectShown = true;
    if (m_SceneView != nullptr)
        m_SceneView->ResetAndLockCamera();
}

CHogHintFenrikView::~CHogHintFenrikView() = default;

void CHogHintFenrikView::MoveEmitters(const FloatVector& point)
{
    for (auto& system : m_Trail)
        system->SetEmitterPosition(point.x, point.y);
}

bool CHogHintFenrikView::TrailAlive() const
{
    return std::any_of(std::begin(m_Trail), std::end(m_Trail),
                       [](const auto& system) { return system->LiveCount() > 0; });
}

void CHogHintFenrikView::StopFlight()
{
    m_Flying = false;
    // The particles in the air live on; only the emission stops.
    for (auto& system : m_Trail)
        system->SetEmission(0.0f);
    if (m_SceneView != nullptr)
        m_SceneView->RefreshCameraLock();
}

// Starts the next segment, or stops the flight when the visits are used up or no unvisited target
// is left.
void CHogHintFenrikView::NextTarget()
{
    if (m_Window != nullptr)
        if (ob::gui::CBaseWidget* button = m_Window->GetPressedHintButton())
            if (const ob::gui::WidgetPtr timer = button->FindChild(ob::ShortString("timer_image"), true))
                timer->SetFlags(ob::gui::kWidgetHidden);
    if (m_VisitsLeft == 0)
    {
        StopFlight();
        return;
    }
    // The list is read anew for each segment, since it can change while the trail is in the air.
    // Removing the visited objects keeps any of them from being marked twice.
    GetTargets(m_Targets);
    std::erase_if(m_Targets, [this](const qe::CSceneObject* object)
                  { return std::find(m_Visited.begin(), m_Visited.end(), object) != m_Visited.end(); });
    if (m_Targets.empty())
    {
        StopFlight();
        return;
    }
    // The old target must be copied first, because GetObjectMarkFrame overwrites m_Target below.
    m_SegmentStart = m_Target;
    const int pick = Service<IRandomSource>()->Below(static_cast<int>(m_Targets.size()));
    m_TargetObject = m_Targets[static_cast<size_t>(pick)];
    // The object counts as visited from take-off, not from arrival.
    m_Visited.push_back(m_TargetObject);
    GetObjectMarkFrame(m_TargetObject, m_Target, m_MarkSize);
    m_Travelled = 0.0f;
    const FloatVector delta{m_Target.x - m_SegmentStart.x, m_Target.y - m_SegmentStart.y};
    // From (100, 100) to (400, 500) the length is 500 and the direction (0.6, 0.8). A zero length
    // gets a zero direction instead of a division by zero, and the next step arrives at once.
    m_SegmentLength = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    m_Direction = m_SegmentLength > 0.0f ? FloatVector{delta.x / m_SegmentLength, delta.y / m_SegmentLength}
                                         : FloatVector{0.0f, 0.0f};
    m_Position = m_SegmentStart;
    --m_VisitsLeft;
}

void CHogHintFenrikView::Update()
{
    const int32_t d = FrameStepMs();
    for (auto& system : m_Trail)
    {
        const ob::core::CTimer* timer = system->GetTimer();
        system->Update(timer != nullptr ? timer->m_Delta : 0);
    }
    // The first target is picked here and not in the constructor, where a call to GetTargets would
    // not reach the derived class and the pair view would not yet have set its visit count.
    if (!m_Started)
    {
        m_Started = true;
        NextTarget();
    }
    if (m_Flying)
    {
        // The trail covers one scene unit per millisecond: 250 ms into a segment of 500 it is
        // halfway.
        m_Travelled += static_cast<float>(d);
        if (m_SegmentLength > m_Travelled)
        {
            m_Position = {m_SegmentStart.x + m_Direction.x * m_Travelled,
                          m_SegmentStart.y + m_Direction.y * m_Travelled};
            MoveEmitters(m_Position);
        }
        else
        {
            // The position snaps to the target, and any distance flown past it is dropped when
            // NextTarget resets m_Travelled.
            m_Position = m_Target;
            MoveEmitters(m_Position);
            MarkT mark;
            mark.object = m_TargetObject;
            mark.clip = std::make_shared<ob::misc::anim::CClip>();
            mark.clip->Load(ob::ShortString(kMarkClip));
            mark.clip->ResumeAll();
            // In absolute mode the clip moves its objects with its position.
            mark.clip->SetPosition(m_Position);
            mark.clip->SetScale(m_MarkSize);
            m_Marks.push_back(std::move(mark));
            // This comes after the mark is stored, as it replaces the target object, the position
            // and the mark size the mark was built from.
            NextTarget();
        }
    }
    // NextTarget leaves m_Targets without the visited objects, so the full list is fetched again
    // before the marks are checked against it.
    GetTargets(m_Targets);
    const bool marksGone = UpdateMarks(m_Marks, m_Targets);
    if (!m_Flying && marksGone && !TrailAlive())
    {
        IHogWindow* window = m_Window;
        m_Finished = true;
        if (window != nullptr)
        {
            window->SetHintButtonsDisabled(false);
            // May release the last reference to this view: nothing of it is touched afterwards.
            window->ClearActiveHint();
        }
    }
}

void CHogHintFenrikView::Draw(ob::graphics::CRenderer& renderer)
{
    // Both the trail and the marks use scene coordinates, so nothing is drawn without the
    // transform. The marks come last and lie over the trail.
    if (!PushSceneTransform(renderer))
        return;
    for (auto& system : m_Trail)
        system->Draw(renderer);
    for (MarkT& mark : m_Marks)
        if (mark.clip)
            mark.clip->Draw(renderer);
    renderer.PopTransform();
}

// Only starts the fade of the marks being shown; marks already fading keep their remaining time.
// m_Finished is left to Update.
void CHogHintFenrikView::Finish()
{
    for (MarkT& mark : m_Marks)
        if (mark.state == MarkT::kShown)
        {
            mark.state = MarkT::kFading;
            mark.fadeLeft = kMarkFadeMs;
        }
}

void CHogHintFenrikView::SetPaused(bool paused)
{
    for (MarkT& mark : m_Marks)
    {
        if (!mark.clip)
            continue;
        const auto& objects = mark.clip->Objects();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        {
            if (paused)
                (*it)->Pause();
            else
                (*it)->Resume();
        }
    }
}

void CHogHintFenrikStandardView::GetTargets(std::vector<qe::CSceneObject*>& out) const
{
    out.clear();
    const auto* single = dynamic_cast<const CHogMechSingleObjects*>(m_Mechanics);
    if (single == nullptr)
        return;
    const std::vector<qe::CSceneObject*>& targets = single->Targets();
    // The list may be shorter than the visible count, and the smaller number keeps the copy in
    // range. Any other mechanics gives an empty list, which ends the flight.
    const size_t asked = std::min(targets.size(), CHogMechanicsController::kVisibleCount);
    out.assign(targets.begin(), targets.begin() + static_cast<std::ptrdiff_t>(asked));
}

CHogHintFenrikPairView::CHogHintFenrikPairView(const ParamsT& params) : CHogHintFenrikView(params)
{
    // Runs after the base constructor and so overrides "obj_count": one visit for each object of a
    // pair.
    m_VisitsLeft = 2;
}

void CHogHintFenrikPairView::GetTargets(std::vector<qe::CSceneObject*>& out) const
{
    out.clear();
    const auto* pairs = dynamic_cast<const CHogMechMultiObjects*>(m_Mechanics);
    if (pairs == nullptr || pairs->TaskObjects().empty())
        return;
    // Only the first pair is offered, so the trail does not choose among objects of different
    // pairs.
    out = pairs->TaskObjects().front();
}

} // namespace game
